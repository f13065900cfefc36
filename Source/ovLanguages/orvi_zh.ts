<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>QObject</name>
        <message>
            <source>The administrator password store %1 is damaged (%2); it was set aside as %3.</source>
            <translation>管理员密码存储 %1 已损坏（%2），已另存为 %3。</translation>
        </message>
        <message>
            <source>(could not be moved)</source>
            <translation>（无法移动）</translation>
        </message>
    </context>
    <context>
        <name>VTask</name>
        <message>
            <source>Image %1 was not judged with template %2</source>
            <translation>图像 %1 未使用模板 %2 判定</translation>
        </message>
        <message>
            <source>[UDP] Refused: the void result picture %1 %2</source>
            <translation>[UDP] 已拒绝：空洞结果图像 %1 %2</translation>
        </message>
        <message>
            <source>[UDP] No void inspection: the voids of %1 were not inspected.</source>
            <translation>[UDP] 无空洞检测：%1 的空洞未被检测。</translation>
        </message>
        <message>
            <source>Total inspection time: %1 ms</source>
            <translation>总检测时间：%1 ms</translation>
        </message>
        <message>
            <source>[UDP] %1 was not inspected: template %2 is not loaded or no inspection is available</source>
            <translation>[UDP] %1 未检测：模板 %2 未加载或没有可用的检测</translation>
        </message>
        <message>
            <source>[UDP] Capture refused: %1 %2</source>
            <translation>[UDP] 截图被拒绝：%1 %2</translation>
        </message>
        <message>
            <source>[UDP] Capture refused: no picture type for %1</source>
            <translation>[UDP] 截图被拒绝：%1 没有图像类型</translation>
        </message>
        <message>
            <source>[UDP] Capture not written [%1]</source>
            <translation>[UDP] 截图未写入 [%1]</translation>
        </message>
        <message>
            <source>[UDP] No template library: the folder stays as it was.</source>
            <translation>[UDP] 没有模板库：文件夹保持不变。</translation>
        </message>
        <message>
            <source>[UDP] Report refused: %1 %2</source>
            <translation>[UDP] 报告被拒绝：%1 %2</translation>
        </message>
        <message>
            <source>[UDP] Report integration refused: %1 %2</source>
            <translation>[UDP] 报告合并被拒绝：%1 %2</translation>
        </message>
        <message>
            <source>[UDP] No statistics database: the statistics tables were not refreshed.</source>
            <translation>[UDP] 没有统计数据库：统计表未刷新。</translation>
        </message>
        <message>
            <source>[UDP] Feedback %1 for %2 is neither GOOD nor NG: nothing changed.</source>
            <translation>[UDP] %2 的反馈 %1 既不是 GOOD 也不是 NG：未做任何更改。</translation>
        </message>
        <message>
            <source>[UDP] No statistics database: the judgement of %1 is not recorded in the statistics.</source>
            <translation>[UDP] 没有统计数据库：%1 的判定未记录到统计中。</translation>
        </message>
        <message>
            <source>[UDP] Template folder refused: %1 %2. The folder stays as it was.</source>
            <translation>[UDP] 模板文件夹被拒绝：%1 %2。文件夹保持不变。</translation>
        </message>
        <message>
            <source>[UDP] Template folder refused: its library index %1 is not a plain file. The folder stays as it was.</source>
            <translation>[UDP] 模板文件夹被拒绝：其库索引 %1 不是普通文件。文件夹保持不变。</translation>
        </message>
        <message>
            <source>[UDP] The template library is being built: the folder stays as it was.</source>
            <translation>[UDP] 正在构建模板库：文件夹保持不变。</translation>
        </message>
        <message>
            <source>[UDP] The template library is being built: its templates are not listed yet.</source>
            <translation>[UDP] 正在构建模板库：暂时无法列出其模板。</translation>
        </message>
        <message>
            <source>[UDP] Template %1 cannot be read: the request is not carried out.</source>
            <translation>[UDP] 无法读取模板 %1：未执行该请求。</translation>
        </message>
        <message>
            <source>[UDP] The template library is built: its %1 templates are listed.</source>
            <translation>[UDP] 模板库已建立：已列出其 %1 个模板。</translation>
        </message>
        <message>
            <source>[UDP] Refused: %1 is a template, which a request does not change.</source>
            <translation>[UDP] 已拒绝：%1 是模板，请求不会更改模板。</translation>
        </message>
        <message>
            <source>[UDP] %1 was added but not judged with template %2</source>
            <translation>[UDP] 已添加 %1，但未使用模板 %2 判定</translation>
        </message>
        <message>
            <source>[UDP] Request %1 (command %2) was not carried out to its end: ORVI is closing.</source>
            <translation>[UDP] 请求 %1（命令 %2）未执行完毕：ORVI 正在关闭。</translation>
        </message>
        <message>
            <source>[UDP] The voids of %1 were not inspected to the end.</source>
            <translation>[UDP] %1 的空洞检测未完成。</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1：%2</translation>
        </message>
        <message>
            <source>[UDP] Request %1 (command %2) added no image: %3</source>
            <translation>[UDP] 请求 %1（命令 %2）未添加任何图像：%3</translation>
        </message>
        <message>
            <source>[UDP] Results could be neither written nor kept for the next start: the request is answered as failed.</source>
            <translation>[UDP] 结果既无法写入，也无法为下次启动保留：该请求以失败答复。</translation>
        </message>
        <message>
            <source>[UDP] Capture</source>
            <translation>[UDP] 截图</translation>
        </message>
    </context>
    <context>
        <name>VTreeRootItem</name>
        <message>
            <source>unknown</source>
            <translation>未知</translation>
        </message>
    </context>
    <context>
        <name>VUDPServer</name>
        <message>
            <source>Remote control not available: port %1 is in use (%2).</source>
            <translation>远程控制不可用：端口 %1 已被占用（%2）。</translation>
        </message>
        <message>
            <source>Datagram size error (%1 bytes)</source>
            <translation>数据报大小错误（%1 字节）</translation>
        </message>
        <message>
            <source>[Magic Verify] Datagram is not for ORVI: %1</source>
            <translation>[Magic Verify] 数据报不是发给 ORVI 的：%1</translation>
        </message>
        <message>
            <source>Datagram of %1 bytes with a payload length that does not fit it</source>
            <translation>%1 字节的数据报，其有效载荷长度与之不符</translation>
        </message>
        <message>
            <source>Datagram from %1 port %2: not a socket of this user, or the sender has closed it already</source>
            <translation>来自 %1 端口 %2 的数据报：不是该用户的套接字，或发送方已将其关闭</translation>
        </message>
        <message>
            <source>[UDP] Dropped: %1. Further datagrams of this kind are dropped without a message.</source>
            <translation>[UDP] 已丢弃：%1。此类后续数据报将被静默丢弃。</translation>
        </message>
        <message>
            <source>[UDP] The reply to request %1 was not sent: %2</source>
            <translation>[UDP] 请求 %1 的应答未发送：%2</translation>
        </message>
        <message>
            <source>[UDP] Request %1 (command %2) answered busy: %3 requests wait already. Further ones are answered busy until there is room.</source>
            <translation>[UDP] 请求 %1（命令 %2）已答复为忙：已有 %3 个请求在等待。在有空位之前，之后的请求也答复为忙。</translation>
        </message>
        <message>
            <source>[UDP] Requests are taken again; %1 were answered busy meanwhile.</source>
            <translation>[UDP] 重新接收请求；期间有 %1 个请求被答复为忙。</translation>
        </message>
        <message>
            <source>[UDP] %1 requests that waited were answered as not carried out: ORVI is closing.</source>
            <translation>[UDP] %1 个等待中的请求已答复为未执行：ORVI 正在关闭。</translation>
        </message>
    </context>
    <context>
        <name>ovAbout</name>
        <message>
            <source>About</source>
            <translation>关于</translation>
        </message>
        <message>
            <source>Version : </source>
            <translation>版本 : </translation>
        </message>
        <message>
            <source>Download : </source>
            <translation>下载 : </translation>
        </message>
    </context>
    <context>
        <name>ovAnalyst</name>
        <message>
            <source>The statistics database is in use by another program; the results are kept and written once it is free.</source>
            <translation>统计数据库正被其他程序使用；结果将被保留，待其空闲后写入。</translation>
        </message>
        <message>
            <source>The kept statistics results were written to the database.</source>
            <translation>保留的统计结果已写入数据库。</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be written (%2); the results are kept and written once it can be.</source>
            <translation>无法写入统计数据库 %1（%2）；结果已保留，可写入时即写入。</translation>
        </message>
        <message>
            <source>%1 statistics results kept by the last run are written to the database now.</source>
            <translation>上次运行保留的 %1 条统计结果现在写入数据库。</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be written yet (%2); the results kept by the last run are written once it can be.</source>
            <translation>暂时无法写入统计数据库 %1（%2）；上次运行保留的结果将在可写入时写入。</translation>
        </message>
        <message>
            <source>%1 statistics results could not be written to the database %2 and are lost at quit: neither the database nor a file to keep them can be written.</source>
            <translation>%1 条统计结果无法写入数据库 %2，退出时将丢失：数据库和保留文件都无法写入。</translation>
        </message>
        <message>
            <source>%1 statistics results are not yet written to the database %2; they are kept in %3 and written at the next start.</source>
            <translation>%1 条统计结果尚未写入数据库 %2；它们保留在 %3 中，下次启动时写入。</translation>
        </message>
        <message>
            <source>The statistics results kept by the last run were damaged (%1); the file was kept as %2 and the %3 results that could be read are written.</source>
            <translation>上次运行保存的统计结果已损坏（%1）；该文件已保存为 %2，可读取的 %3 条结果将被写入。</translation>
        </message>
        <message>
            <source>The statistics results kept by the last run in %1 are damaged and it cannot be set aside.</source>
            <translation>上次运行保存在 %1 中的统计结果已损坏，且无法将其另行保存。</translation>
        </message>
        <message>
            <source>Statistics results not written and not kept in a file: %1</source>
            <translation>未写入且未保存到文件的统计结果：%1</translation>
        </message>
        <message>
            <source>Statistics results not written yet: %1 (kept until they can be written)</source>
            <translation>尚未写入的统计结果：%1（保留至可以写入为止）</translation>
        </message>
        <message>
            <source>The statistics database %1 is in use by another program.</source>
            <translation>统计数据库 %1 正被其他程序使用。</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be written.</source>
            <translation>无法写入统计数据库 %1。</translation>
        </message>
    </context>
    <context>
        <name>ovAnalystDataBase</name>
        <message>
            <source>Statistics DB open error: %1</source>
            <translation>统计数据库打开错误：%1</translation>
        </message>
        <message>
            <source>Statistics DB open error</source>
            <translation>统计数据库打开错误</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>统计</translation>
        </message>
        <message>
            <source>the file is cut short</source>
            <translation>文件被截断</translation>
        </message>
        <message>
            <source>The statistics database %1 is open again.</source>
            <translation>统计数据库 %1 已重新打开。</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be read (%2) and could not be set aside; the results are kept until it can.</source>
            <translation>无法读取统计数据库 %1（%2），也无法将其移到一旁；结果将保留到可以处理为止。</translation>
        </message>
        <message>
            <source>The statistics database %1 could not be read (%2). It was kept as %3 and a new, empty one was started.</source>
            <translation>无法读取统计数据库 %1（%2）。已将其保留为 %3，并新建了一个空数据库。</translation>
        </message>
        <message>
            <source>%1 was replaced and the file in its place cannot be moved</source>
            <translation>%1 已被替换，且无法移动其位置上的文件</translation>
        </message>
        <message>
            <source>The statistics database %1 was removed while ORVI was running and cannot be written again (%2); the results are kept until it can.</source>
            <translation>ORVI 运行期间统计数据库 %1 被删除，且无法重新写入（%2）；结果将保留到可以写入为止。</translation>
        </message>
        <message>
            <source>The statistics database %1 was removed while ORVI was running; it was written again with every result.</source>
            <translation>ORVI 运行期间统计数据库 %1 被删除；已连同全部结果重新写入。</translation>
        </message>
        <message>
            <source>The statistics database %1 was replaced while ORVI was running; it was written again with every result and the file found in its place was kept as %2.</source>
            <translation>ORVI 运行期间统计数据库 %1 被替换；已连同全部结果重新写入，其位置上的文件保留为 %2。</translation>
        </message>
        <message>
            <source>The statistics database %1 was damaged while ORVI was running (%2). It was kept as %3 and a new one was started with the results of this run.</source>
            <translation>ORVI 运行期间统计数据库 %1 已损坏（%2）。已将其保留为 %3，并以本次运行的结果新建了数据库。</translation>
        </message>
        <message>
            <source>the tables cannot be made</source>
            <translation>无法创建数据表</translation>
        </message>
        <message>
            <source>%1; it could not be set aside</source>
            <translation>%1；无法另行保存</translation>
        </message>
        <message>
            <source>The statistics database %1 is not of the shape ORVI writes (%2). It was kept as %3 and a new one was started with the %4 records that could be read from it.</source>
            <translation>统计数据库 %1 的结构与 ORVI 写入的结构不同（%2）。它已保存为 %3，并用从中可读取的 %4 条记录新建了数据库。</translation>
        </message>
        <message>
            <source>The statistics database %1 had the journal of another database beside it; the journal was kept as %2 and not played back.</source>
            <translation>统计数据库 %1 旁边有另一个数据库的日志；该日志已保留为 %2，未被回放。</translation>
        </message>
    </context>
    <context>
        <name>ovAnalystViewTab</name>
        <message>
            <source>TrayID</source>
            <translation>料盘 ID</translation>
        </message>
        <message>
            <source>Start Time</source>
            <translation>开始时间</translation>
        </message>
        <message>
            <source>End Time</source>
            <translation>结束时间</translation>
        </message>
        <message>
            <source>Total(M)</source>
            <translation>总数(M)</translation>
        </message>
        <message>
            <source>Good(M)</source>
            <translation>良品(M)</translation>
        </message>
        <message>
            <source>NG(M)</source>
            <translation>NG(M)</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>良品</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>OverKill</source>
            <translation>过杀</translation>
        </message>
        <message>
            <source>UnderKill</source>
            <translation>漏杀</translation>
        </message>
        <message>
            <source>AlignmentError</source>
            <translation>对齐错误</translation>
        </message>
        <message>
            <source>NoObject</source>
            <translation>无对象</translation>
        </message>
    </context>
    <context>
        <name>ovAnalystViewer</name>
        <message>
            <source>Analyst Viewer</source>
            <translation>统计查看器</translation>
        </message>
        <message>
            <source>Statistical  Period :</source>
            <translation>统计周期：</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>今天</translation>
        </message>
        <message>
            <source>Last 7 Days</source>
            <translation>最近 7 天</translation>
        </message>
        <message>
            <source>Last 30 Days</source>
            <translation>最近 30 天</translation>
        </message>
        <message>
            <source>This Week</source>
            <translation>本周</translation>
        </message>
        <message>
            <source>This Month</source>
            <translation>本月</translation>
        </message>
        <message>
            <source>From:</source>
            <translation>从：</translation>
        </message>
        <message>
            <source>To:</source>
            <translation>到：</translation>
        </message>
        <message>
            <source>Update Statistics</source>
            <translation>更新统计</translation>
        </message>
        <message>
            <source>Export Current</source>
            <translation>导出当前</translation>
        </message>
        <message>
            <source>Export All</source>
            <translation>全部导出</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Start date time is larger than end date time, please check it.</source>
            <translation>开始时间晚于结束时间，请检查。</translation>
        </message>
        <message>
            <source>Do you want to delete all records in database?</source>
            <translation>是否删除数据库中的所有记录？</translation>
        </message>
        <message>
            <source>Reducing data keeping period may delete records beyond this period.</source>
            <translation>缩短数据保留期限可能会删除超出该期限的记录。</translation>
        </message>
        <message>
            <source>There is no statistics table to export.</source>
            <translation>没有可导出的统计表。</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>无法写入 %1：%2</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>保存为 CSV 文件</translation>
        </message>
        <message>
            <source>CSV (*.csv)</source>
            <translation>CSV (*.csv)</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>扩展名应为 CSV。</translation>
        </message>
        <message>
            <source>Total(M)</source>
            <translation>总数(M)</translation>
        </message>
        <message>
            <source>Good(M)</source>
            <translation>良品(M)</translation>
        </message>
        <message>
            <source>NG(M)</source>
            <translation>NG(M)</translation>
        </message>
        <message>
            <source>Ng(M)</source>
            <translation>NG(M)</translation>
        </message>
        <message>
            <source>Total Images:</source>
            <translation>图像总数:</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>良品</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>Overkill</source>
            <translation>过杀</translation>
        </message>
        <message>
            <source>Underkill</source>
            <translation>漏杀</translation>
        </message>
        <message>
            <source>Alignment</source>
            <translation>对齐错误</translation>
        </message>
        <message>
            <source>NoObject</source>
            <translation>无对象</translation>
        </message>
        <message>
            <source>Updating...</source>
            <translation>正在更新...</translation>
        </message>
    </context>
    <context>
        <name>ovAssistant_ImageLoading</name>
        <message>
            <source>ImageLoading Assistant</source>
            <translation>图像加载助手</translation>
        </message>
        <message>
            <source>Images In Current Folder</source>
            <translation>当前文件夹中的图像</translation>
        </message>
        <message>
            <source>Load All Other Images</source>
            <translation>加载所有其他图像</translation>
        </message>
        <message>
            <source>Cancel (in %1 secs)</source>
            <translation>取消（%1 秒后）</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>ovAutoUpdater</name>
        <message>
            <source>ORVI Auto Updater</source>
            <translation>ORVI 自动更新程序</translation>
        </message>
        <message>
            <source>A new version of ORVI is available !</source>
            <translation>ORVI 有新版本可用！</translation>
        </message>
        <message>
            <source>ORVI 1.0.xxx is now available (you have 1.0.xxx).</source>
            <translation>ORVI 1.0.xxx 现已推出（您的版本为 1.0.xxx）。</translation>
        </message>
        <message>
            <source>Release Notes:</source>
            <translation>发行说明：</translation>
        </message>
        <message>
            <source>Remind Me Later</source>
            <translation>稍后提醒</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>下载</translation>
        </message>
        <message>
            <source>Update</source>
            <translation>更新</translation>
        </message>
        <message>
            <source>A new version of %1 is available ! </source>
            <translation>%1 有新版本可用！ </translation>
        </message>
        <message>
            <source>%1 %2.%3.%4 is now available (You have %5.%6.%7).</source>
            <translation>%1 %2.%3.%4 现已推出（您的版本为 %5.%6.%7）。</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Download Completed!</source>
            <translation>下载完成！</translation>
        </message>
        <message>
            <source>Do you want to install new version? </source>
            <translation>是否安装新版本？ </translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>保存文件</translation>
        </message>
        <message>
            <source>Save &amp;&amp; Install</source>
            <translation>保存 &amp;&amp; 安装</translation>
        </message>
        <message>
            <source>Install</source>
            <translation>安装</translation>
        </message>
        <message>
            <source>Check Update Failed</source>
            <translation>检查更新失败</translation>
        </message>
        <message>
            <source>Please goto </source>
            <translation>请访问 </translation>
        </message>
        <message>
            <source> to get latest version</source>
            <translation> 获取最新版本</translation>
        </message>
        <message>
            <source>URL Error</source>
            <translation>URL 错误</translation>
        </message>
        <message>
            <source>Please directly download ORVI from </source>
            <translation>请直接从以下地址下载 ORVI：</translation>
        </message>
        <message>
            <source>The installer could not be saved as %1.</source>
            <translation>无法将安装程序保存为 %1。</translation>
        </message>
        <message>
            <source>No program on this desktop opens the installer. It was saved as %1; run it from there.</source>
            <translation>此桌面上没有可以打开安装程序的程序。安装程序已保存为 %1，请从那里运行。</translation>
        </message>
        <message>
            <source>The new version could not be downloaded.</source>
            <translation>无法下载新版本。</translation>
        </message>
    </context>
    <context>
        <name>ovCore_DisplayFramework</name>
        <message>
            <source>Web image not loaded [%1]: %2</source>
            <translation>网络图像未加载 [%1]：%2</translation>
        </message>
        <message>
            <source>Display Frameowork</source>
            <translation>显示框架</translation>
        </message>
        <message>
            <source>Draw a %1 for %2. [Press &apos;ESC&apos; to cancel it.]</source>
            <translation>为 %2 绘制 %1。[按“ESC”键取消。]</translation>
        </message>
        <message>
            <source>unknown file format</source>
            <translation>未知的文件格式</translation>
        </message>
        <message>
            <source>Scene file not loaded [%1]</source>
            <translation>场景文件未加载 [%1]</translation>
        </message>
        <message>
            <source>Draw a %1. [Press &apos;ESC&apos; to cancel it.]</source>
            <translation>绘制 %1。[按“ESC”键取消。]</translation>
        </message>
        <message>
            <source> [... %1 more characters]</source>
            <translation> [... 另有 %1 个字符]</translation>
        </message>
        <message>
            <source>%1 gives no grey values to tools (%2): profiles, outlines and inspections need 8- or 16-bit grey.</source>
            <translation>%1 不向工具提供灰度值（%2）：轮廓曲线、外形拟合和检测需要 8 位或 16 位灰度。</translation>
        </message>
    </context>
    <context>
        <name>ovCore_ImageManager</name>
        <message>
            <source>Cannot create an image of %1 x %2</source>
            <translation>无法创建 %1 x %2 的图像</translation>
        </message>
        <message>
            <source>Select one or more files to open</source>
            <translation>选择要打开的一个或多个文件</translation>
        </message>
        <message>
            <source>Image Loading Error</source>
            <translation>图像加载错误</translation>
        </message>
        <message>
            <source>Image resolution and File size doesn&apos;t Match</source>
            <translation>图像分辨率与文件大小不匹配</translation>
        </message>
        <message>
            <source>Image not shown [%1]: %2</source>
            <translation>图像未显示 [%1]：%2</translation>
        </message>
        <message>
            <source>Scene file not loaded [%1]</source>
            <translation>场景文件未加载 [%1]</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: %2</source>
            <translation>图像未加载 [%1]：%2</translation>
        </message>
        <message>
            <source>Cannot load image [%1]: not enough memory</source>
            <translation>无法加载图像 [%1]：内存不足</translation>
        </message>
        <message>
            <source>Cannot load image [%1]: %2</source>
            <translation>无法加载图像 [%1]：%2</translation>
        </message>
        <message>
            <source>not enough memory</source>
            <translation>内存不足</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Alignment needs two 8-bit grey images</source>
            <translation>[对齐工具错误] 对齐需要两幅 8 位灰度图像</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Template size %1 x %2 differs from image size %3 x %4</source>
            <translation>[对齐工具错误] 模板尺寸 %1 x %2 与图像尺寸 %3 x %4 不同</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] %1</source>
            <translation>[对齐工具错误] %1</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Large-angle pre-alignment found no match</source>
            <translation>[对齐工具错误] 大角度预对齐未找到匹配</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Alignment ROI too small %1,%2,%3,%4</source>
            <translation>[对齐工具错误] 对齐 ROI 过小 %1,%2,%3,%4</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] The registration found a degenerate transform</source>
            <translation>[对齐工具错误] 配准得到退化变换</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
        <message>
            <source>The preprocessing script cannot run: image %1 has no pixels</source>
            <translation>无法运行预处理脚本：图像 %1 没有像素</translation>
        </message>
        <message>
            <source>Preprocessing line skipped: %1</source>
            <translation>已跳过预处理行：%1</translation>
        </message>
        <message>
            <source>No inspection is available to inspect image %1</source>
            <translation>没有可用于检测图像 %1 的检测</translation>
        </message>
        <message>
            <source>No inspection is available to load image %1</source>
            <translation>没有可用于加载图像 %1 的检测</translation>
        </message>
        <message>
            <source>No report writer for %1 files is installed.</source>
            <translation>未安装 %1 文件的报告生成器。</translation>
        </message>
        <message>
            <source>[Help] The user manual is not installed.</source>
            <translation>[帮助] 未安装用户手册。</translation>
        </message>
        <message>
            <source>There is no PDF Reader installed.</source>
            <translation>未安装 PDF 阅读器。</translation>
        </message>
        <message>
            <source>Please go to </source>
            <translation>请访问 </translation>
        </message>
        <message>
            <source> to download one.</source>
            <translation> 下载一个。</translation>
        </message>
        <message>
            <source>Clipboard-Image</source>
            <translation>剪贴板图像</translation>
        </message>
        <message>
            <source>The desktop cannot be captured on this display.</source>
            <translation>无法在此显示器上截取桌面。</translation>
        </message>
        <message>
            <source>Save Captured Image</source>
            <translation>保存截取的图像</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.tif)</source>
            <translation>图像 (*.png *.xpm *.jpg *.bmp *.tif)</translation>
        </message>
        <message>
            <source>Cannot save the captured desktop to %1</source>
            <translation>无法将截取的桌面保存到 %1</translation>
        </message>
        <message>
            <source>Images (*.bmp)</source>
            <translation>图像 (*.bmp)</translation>
        </message>
        <message>
            <source>Images (*.jpg)</source>
            <translation>图像 (*.jpg)</translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>保存文件</translation>
        </message>
        <message>
            <source>Select folder to save images</source>
            <translation>选择保存图像的文件夹</translation>
        </message>
        <message>
            <source>Save Scene</source>
            <translation>保存场景</translation>
        </message>
        <message>
            <source>Scene (*.xml)</source>
            <translation>场景 (*.xml)</translation>
        </message>
        <message>
            <source>Select folder to save scenes</source>
            <translation>选择保存场景的文件夹</translation>
        </message>
        <message>
            <source>%1 holds more than %2 measurement tools, the most an image can hold; it is not loaded.</source>
            <translation>%1 包含超过 %2 个测量工具，超出了一张图像可容纳的上限；未加载该文件。</translation>
        </message>
        <message>
            <source>Image loading refused: %1</source>
            <translation>图像加载被拒绝：%1</translation>
        </message>
        <message>
            <source>[%1] current memory usage : %2 MB</source>
            <translation>[%1] 当前内存使用量 : %2 MB</translation>
        </message>
        <message>
            <source>[%1] memory allocate : %2 MB / %3 MB (used)</source>
            <translation>[%1] 内存分配 : %2 MB / %3 MB (已用)</translation>
        </message>
        <message>
            <source>[%1] memory released : %2 MB / %3 MB (used)</source>
            <translation>[%1] 内存释放 : %2 MB / %3 MB (已用)</translation>
        </message>
        <message>
            <source>Template Source Image: %1</source>
            <translation>模板源图像: %1</translation>
        </message>
        <message>
            <source>Function Debug mode!</source>
            <translation>功能调试模式!</translation>
        </message>
        <message>
            <source>Normal mode!</source>
            <translation>普通模式!</translation>
        </message>
        <message>
            <source>Update Template file (%1) %2</source>
            <translation>更新模板文件 (%1) %2</translation>
        </message>
        <message>
            <source>Image file [%1] changed since it was read: it is loaded again as a new image</source>
            <translation>图像文件 [%1] 在读取后已更改：将作为新图像重新加载</translation>
        </message>
        <message>
            <source>Template is not printable.</source>
            <translation>模板无法打印。</translation>
        </message>
        <message>
            <source>No image(s) loaded, please load image(s) first.</source>
            <translation>未加载图像，请先加载图像。</translation>
        </message>
        <message>
            <source>IM: Can not find template file (%1)</source>
            <translation>IM: 找不到模板文件（%1）</translation>
        </message>
        <message>
            <source>IM: Template file is invalid (%1)</source>
            <translation>IM: 模板文件无效（%1）</translation>
        </message>
        <message>
            <source>IM: Can not open Template file (%1)</source>
            <translation>IM: 无法打开模板文件（%1）</translation>
        </message>
        <message>
            <source>IM: Cannot find measurement tool node</source>
            <translation>IM: 找不到测量工具节点</translation>
        </message>
        <message>
            <source>Template %1 cannot be read; it is not used.</source>
            <translation>无法读取模板 %1，不使用该模板。</translation>
        </message>
        <message>
            <source>The files of template %1 are gone from the template folder; it is taken out of the library.</source>
            <translation>模板 %1 的文件已不在模板文件夹中；已将其从模板库中移除。</translation>
        </message>
        <message>
            <source>The picture of template %1 was not replaced.</source>
            <translation>模板 %1 的图片未被替换。</translation>
        </message>
        <message>
            <source>Template %1 keeps its new picture as %2, which holds its pixels as they are.</source>
            <translation>模板 %1 将新图片保存为 %2 格式，以原样保留其像素。</translation>
        </message>
        <message>
            <source>the file does not exist</source>
            <translation>文件不存在</translation>
        </message>
        <message>
            <source>it is not a regular file (a pipe, a device or a folder)</source>
            <translation>它不是普通文件（管道、设备或文件夹）</translation>
        </message>
        <message>
            <source>the file cannot be opened for reading</source>
            <translation>无法打开该文件进行读取</translation>
        </message>
        <message>
            <source>The picture %1 of the template cannot be read: %2</source>
            <translation>无法读取模板的图片 %1：%2</translation>
        </message>
        <message>
            <source>Template %1 cannot be read; it is not used: %2</source>
            <translation>无法读取模板 %1，不使用该模板：%2</translation>
        </message>
        <message>
            <source>Image %1 is not judged: its pixels cannot be read</source>
            <translation>未判定图像 %1：无法读取其像素</translation>
        </message>
        <message>
            <source>Image %1 is not judged: %2</source>
            <translation>未判定图像 %1：%2</translation>
        </message>
        <message>
            <source>File [%1] is not exist</source>
            <translation>文件 [%1] 不存在</translation>
        </message>
        <message>
            <source>Template is Locked</source>
            <translation>模板已锁定</translation>
        </message>
        <message>
            <source>it is a link that leads back to itself</source>
            <translation>它是指回自身的链接</translation>
        </message>
        <message>
            <source>Current memory usage: %1 MB</source>
            <translation>当前内存使用量：%1 MB</translation>
        </message>
        <message>
            <source>Report</source>
            <translation>报告</translation>
        </message>
        <message>
            <source>Image Save</source>
            <translation>图像保存</translation>
        </message>
    </context>
    <context>
        <name>ovCore_TemplateFile</name>
        <message>
            <source>%1 is a link; files in the template folder are not written through links.</source>
            <translation>%1 是一个链接；模板文件夹中的文件不会通过链接写入。</translation>
        </message>
    </context>
    <context>
        <name>ovCore_ViewshotManager</name>
        <message>
            <source>[Viewshot] take view short %1 ms</source>
            <translation>[Viewshot] 视图截图用时 %1 ms</translation>
        </message>
        <message>
            <source>[Viewshot] %1 pictures of inspected views could not be written to the cache folder %2 and ORVI is past its memory limit: they are not kept, and the reports show the images without them.</source>
            <translation>[Viewshot] 无法将 %1 张检测视图的图片写入缓存文件夹 %2，且 ORVI 已超过其内存上限：这些图片不予保留，报告中将显示不含这些图片的图像。</translation>
        </message>
        <message>
            <source>it is not the picture that was written there</source>
            <translation>它不是写入那里的图片</translation>
        </message>
        <message>
            <source>[Viewshot] The picture of the inspected view cannot be read back from %1: %2. The report shows the image without it.</source>
            <translation>[Viewshot] 无法从 %1 读回已检查视图的图片：%2。报告中将显示不带该图片的图像。</translation>
        </message>
    </context>
    <context>
        <name>ovDamagedFile</name>
        <message>
            <source>it holds NUL bytes</source>
            <translation>其中含有 NUL 字节</translation>
        </message>
        <message>
            <source>%1 line(s) of it are no settings</source>
            <translation>其中 %1 行不是设置</translation>
        </message>
    </context>
    <context>
        <name>ovDatabase</name>
        <message>
            <source>DB open error</source>
            <translation>数据库打开错误</translation>
        </message>
        <message>
            <source>DB open error: %1</source>
            <translation>数据库打开错误：%1</translation>
        </message>
        <message>
            <source>The images could not be added to the group %1.</source>
            <translation>无法将图像添加到组 %1。</translation>
        </message>
        <message>
            <source>The comments could not be saved.</source>
            <translation>无法保存备注。</translation>
        </message>
        <message>
            <source>The image library %1 is open again.</source>
            <translation>图像库 %1 已重新打开。</translation>
        </message>
        <message>
            <source>The image library %1 could not be read (%2). It was kept as %3 and a new, empty one was started.</source>
            <translation>无法读取图像库 %1（%2）。已将其保留为 %3，并新建了一个空图像库。</translation>
        </message>
        <message>
            <source>%1; it could not be set aside</source>
            <translation>%1；无法将其移到一旁</translation>
        </message>
        <message>
            <source>the file is cut short</source>
            <translation>文件被截断</translation>
        </message>
        <message>
            <source>%1 was replaced and the file in its place cannot be moved</source>
            <translation>%1 已被替换，且无法移动其位置上的文件</translation>
        </message>
        <message>
            <source>The image library %1 was removed while ORVI was running and cannot be written again (%2); new images are kept until it can.</source>
            <translation>ORVI 运行期间图像库 %1 被删除，且无法重新写入（%2）；新图像将保留到可以写入为止。</translation>
        </message>
        <message>
            <source>The image library %1 was removed while ORVI was running; it was written again with every image.</source>
            <translation>ORVI 运行期间图像库 %1 被删除；已连同全部图像重新写入。</translation>
        </message>
        <message>
            <source>The image library %1 was replaced while ORVI was running; it was written again with every image and the file found in its place was kept as %2.</source>
            <translation>ORVI 运行期间图像库 %1 被替换；已连同全部图像重新写入，其位置上的文件保留为 %2。</translation>
        </message>
        <message>
            <source>The image library %1 was damaged while ORVI was running (%2). It was kept as %3 and a new one was started with the images of this run.</source>
            <translation>ORVI 运行期间图像库 %1 已损坏（%2）。已将其保留为 %3，并以本次运行的图像新建了图像库。</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written (%2); new images are kept and written once it can be.</source>
            <translation>无法写入图像库 %1（%2）；新图像已保留，可写入时即写入。</translation>
        </message>
        <message>
            <source>The kept images were written to the image library.</source>
            <translation>保留的图像已写入图像库。</translation>
        </message>
        <message>
            <source>%1 images kept by the last run are written to the image library now.</source>
            <translation>上次运行保留的 %1 张图像现在写入图像库。</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written yet (%2); the images kept by the last run are written once it can be.</source>
            <translation>暂时无法写入图像库 %1（%2）；上次运行保留的图像将在可写入时写入。</translation>
        </message>
        <message>
            <source>%1 images could not be written to the image library %2 and are lost at quit: neither the library nor a file to keep them can be written.</source>
            <translation>%1 张图像无法写入图像库 %2，退出时将丢失：图像库和保留文件都无法写入。</translation>
        </message>
        <message>
            <source>%1 images are not yet written to the image library %2; they are kept in %3 and written at the next start.</source>
            <translation>%1 张图像尚未写入图像库 %2；它们保留在 %3 中，下次启动时写入。</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written (%2); the changes are kept and written once it can be.</source>
            <translation>无法写入图像库 %1（%2）；更改已保留，可写入时将被写入。</translation>
        </message>
        <message>
            <source>The kept changes were written to the image library.</source>
            <translation>保留的更改已写入图像库。</translation>
        </message>
        <message>
            <source>%1 changes kept by the last run are written to the image library now.</source>
            <translation>上次运行保留的 %1 项更改现在写入图像库。</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written yet (%2); the changes kept by the last run are written once it can be.</source>
            <translation>图像库 %1 暂时无法写入（%2）；上次运行保留的更改将在可写入时写入。</translation>
        </message>
        <message>
            <source>%1 changes could not be written to the image library %2 and are lost at quit: neither the library nor a file to keep them can be written.</source>
            <translation>%1 项更改无法写入图像库 %2，退出时将丢失：图像库和用于保留它们的文件都无法写入。</translation>
        </message>
        <message>
            <source>%1 changes are not yet written to the image library %2; they are kept in %3 and written at the next start.</source>
            <translation>%1 项更改尚未写入图像库 %2；它们保留在 %3 中，并在下次启动时写入。</translation>
        </message>
        <message>
            <source>The image library %1 is not of the shape ORVI writes (%2). It was kept as %3 and a new one was started with the %4 records that could be read from it.</source>
            <translation>图像库 %1 的结构与 ORVI 写入的结构不同（%2）。它已保存为 %3，并用从中可读取的 %4 条记录新建了图像库。</translation>
        </message>
        <message>
            <source>The images and changes of the image library kept by the last run were damaged (%1); the file was kept as %2 and the %3 that could be read are written.</source>
            <translation>上次运行保存的图像库图像和更改已损坏（%1）；该文件已保存为 %2，可读取的 %3 项将被写入。</translation>
        </message>
        <message>
            <source>The images and changes of the image library kept by the last run in %1 are damaged and it cannot be set aside.</source>
            <translation>上次运行保存在 %1 中的图像库图像和更改已损坏，且无法将其另行保存。</translation>
        </message>
        <message>
            <source>Image library changes not written and not kept in a file: %1</source>
            <translation>未写入且未保存到文件的图像库更改：%1</translation>
        </message>
        <message>
            <source>Image library pictures not written yet: %1 (kept until they can be written)</source>
            <translation>尚未写入的图像库图片：%1（保留至可以写入为止）</translation>
        </message>
        <message>
            <source>Image library changes not written yet: %1 (kept until they can be written)</source>
            <translation>尚未写入的图像库更改：%1（保留至可以写入为止）</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written.</source>
            <translation>无法写入图像库 %1。</translation>
        </message>
        <message>
            <source>The image library %1 had the journal of another database beside it; the journal was kept as %2 and not played back.</source>
            <translation>图像库 %1 旁边有另一个数据库的日志；该日志已保留为 %2，未被回放。</translation>
        </message>
    </context>
    <context>
        <name>ovDatabase_MainUI</name>
        <message>
            <source>Last Import</source>
            <translation>上次导入</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>今天</translation>
        </message>
        <message>
            <source>Yesterday</source>
            <translation>昨天</translation>
        </message>
        <message>
            <source>This Week</source>
            <translation>本周</translation>
        </message>
        <message>
            <source>Last Week</source>
            <translation>上周</translation>
        </message>
        <message>
            <source>This Month</source>
            <translation>本月</translation>
        </message>
        <message>
            <source>Last Month</source>
            <translation>上月</translation>
        </message>
        <message>
            <source>This Year</source>
            <translation>今年</translation>
        </message>
        <message>
            <source>VDatabaseUI</source>
            <translation>VDatabaseUI</translation>
        </message>
        <message>
            <source>Import Images</source>
            <translation>导入图像</translation>
        </message>
        <message>
            <source>All Images</source>
            <translation>所有图像</translation>
        </message>
        <message>
            <source>Recent</source>
            <translation>最近</translation>
        </message>
        <message>
            <source>Favorites</source>
            <translation>收藏夹</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Templates</source>
            <translation>模板</translation>
        </message>
        <message>
            <source>Inspected</source>
            <translation>已检测</translation>
        </message>
        <message>
            <source>Time </source>
            <translation>时间 </translation>
        </message>
        <message>
            <source>Customized Groups</source>
            <translation>自定义组</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>添加组</translation>
        </message>
        <message>
            <source>Remove Group</source>
            <translation>删除组</translation>
        </message>
        <message>
            <source>Rename Group</source>
            <translation>重命名组</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>重命名</translation>
        </message>
        <message>
            <source>Thumbnails</source>
            <translation>缩略图</translation>
        </message>
        <message>
            <source>Folders only</source>
            <translation>仅文件夹</translation>
        </message>
        <message>
            <source>Add a Group</source>
            <translation>添加组</translation>
        </message>
        <message>
            <source>Group Name: </source>
            <translation>组名： </translation>
        </message>
        <message>
            <source>Group Exists</source>
            <translation>组已存在</translation>
        </message>
        <message>
            <source>The group name already exists</source>
            <translation>该组名已存在</translation>
        </message>
        <message>
            <source>Delete group [ %1 ] ? </source>
            <translation>删除组 [ %1 ]？ </translation>
        </message>
        <message>
            <source>Delete Selected Groups ?</source>
            <translation>删除所选组？</translation>
        </message>
        <message>
            <source>Rename a Group</source>
            <translation>重命名组</translation>
        </message>
        <message>
            <source>New Group Name: </source>
            <translation>新组名： </translation>
        </message>
        <message>
            <source>Recent Images</source>
            <translation>最近的图像</translation>
        </message>
        <message>
            <source>Favorite Images</source>
            <translation>收藏的图像</translation>
        </message>
        <message>
            <source>Inspected Images</source>
            <translation>已检测的图像</translation>
        </message>
        <message>
            <source>Good Images</source>
            <translation>良品图像</translation>
        </message>
        <message>
            <source>Defect Images</source>
            <translation>不良图像</translation>
        </message>
        <message>
            <source>Last Imported</source>
            <translation>最近导入</translation>
        </message>
        <message>
            <source>This week</source>
            <translation>本周</translation>
        </message>
        <message>
            <source>ORVI Library</source>
            <translation>ORVI 图库</translation>
        </message>
        <message>
            <source>COMMENTS</source>
            <translation>备注</translation>
        </message>
        <message>
            <source>Display %1/%2 | Selected %3 %4</source>
            <translation>显示 %1/%2 | 已选 %3 %4</translation>
        </message>
        <message>
            <source>This file could not be read and was not imported:</source>
            <translation>无法读取此文件，未导入：</translation>
        </message>
        <message>
            <source>%1 of the %2 files chosen could not be read and were not imported:</source>
            <translation>所选的 %2 个文件中有 %1 个无法读取，未导入：</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1：%2</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>还有 %1 个</translation>
        </message>
        <message>
            <source>Images not imported</source>
            <translation>未导入的图像</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Importing %1 images...</source>
            <translation>正在导入 %1 张图像...</translation>
        </message>
    </context>
    <context>
        <name>ovDatabase_View</name>
        <message>
            <source>Rename Image</source>
            <translation>重命名图像</translation>
        </message>
        <message>
            <source>New Filename: </source>
            <translation>新文件名： </translation>
        </message>
        <message>
            <source>Add to Group</source>
            <translation>添加到组</translation>
        </message>
        <message>
            <source>[%1 images]</source>
            <translation>[%1 张图像]</translation>
        </message>
        <message>
            <source>Open Image</source>
            <translation>打开图像</translation>
        </message>
        <message>
            <source>Select Folder</source>
            <translation>选择文件夹</translation>
        </message>
        <message>
            <source>Copy Path</source>
            <translation>复制路径</translation>
        </message>
        <message>
            <source>Show in Explorer</source>
            <translation>在文件管理器中显示</translation>
        </message>
        <message>
            <source>Remove from Favorite</source>
            <translation>从收藏中移除</translation>
        </message>
        <message>
            <source>Add to Favorite</source>
            <translation>添加到收藏</translation>
        </message>
        <message>
            <source>Remove from Library</source>
            <translation>从图库中移除</translation>
        </message>
        <message>
            <source>Remove Folder</source>
            <translation>移除文件夹</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_Calibration</name>
        <message>
            <source>Calibration Dialog</source>
            <translation>校准对话框</translation>
        </message>
        <message>
            <source>Related Properties</source>
            <translation>相关属性</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Image is not calibrated</source>
            <translation>图像未校准</translation>
        </message>
        <message>
            <source>Image is calibrated</source>
            <translation>图像已校准</translation>
        </message>
        <message>
            <source>Image Properties</source>
            <translation>图像属性</translation>
        </message>
        <message>
            <source>Item :</source>
            <translation>项目：</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>宽度</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高度</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>面积</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>长度</translation>
        </message>
        <message>
            <source>%1 (pixels)</source>
            <translation>%1（像素）</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_ImageProperty</name>
        <message>
            <source>CaliSource</source>
            <translation>校准源单位</translation>
        </message>
        <message>
            <source>CaliSourceValue</source>
            <translation>校准源值</translation>
        </message>
        <message>
            <source>CaliTarget</source>
            <translation>校准目标单位</translation>
        </message>
        <message>
            <source>CaliTargetValue</source>
            <translation>校准目标值</translation>
        </message>
        <message>
            <source>Calibrated</source>
            <translation>已校准</translation>
        </message>
        <message>
            <source>DefaultMax</source>
            <translation>默认最大值</translation>
        </message>
        <message>
            <source>DefaultMin</source>
            <translation>默认最小值</translation>
        </message>
        <message>
            <source>DisplayMax</source>
            <translation>显示最大值</translation>
        </message>
        <message>
            <source>DisplayMin</source>
            <translation>显示最小值</translation>
        </message>
        <message>
            <source>FilterSizePatch</source>
            <translation>滤波块大小</translation>
        </message>
        <message>
            <source>Resolution</source>
            <translation>分辨率</translation>
        </message>
        <message>
            <source>Scaled</source>
            <translation>缩放比例</translation>
        </message>
        <message>
            <source>ScenePosX</source>
            <translation>场景位置 X</translation>
        </message>
        <message>
            <source>ScenePosY</source>
            <translation>场景位置 Y</translation>
        </message>
        <message>
            <source>UseRegistration</source>
            <translation>使用配准</translation>
        </message>
        <message>
            <source>Image Property</source>
            <translation>图像属性</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_LoadRawImage</name>
        <message>
            <source>Load Raw Image</source>
            <translation>加载 RAW 图像</translation>
        </message>
        <message>
            <source>Image Type : </source>
            <translation>图像类型： </translation>
        </message>
        <message>
            <source>8-bit</source>
            <translation>8 位</translation>
        </message>
        <message>
            <source>16-bit Unsigned</source>
            <translation>16 位无符号</translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>宽度：</translation>
        </message>
        <message>
            <source>Height : </source>
            <translation>高度： </translation>
        </message>
        <message>
            <source>Apply to next images</source>
            <translation>应用于后续图像</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_MTSettings</name>
        <message>
            <source>MT Settings</source>
            <translation>MT 设置</translation>
        </message>
        <message>
            <source>Drawing Mode</source>
            <translation>绘制模式</translation>
        </message>
        <message>
            <source>Draw Measurement Tool Continuously</source>
            <translation>连续绘制测量工具</translation>
        </message>
        <message>
            <source>Radius Inspection</source>
            <translation>半径检测</translation>
        </message>
        <message>
            <source>Enable</source>
            <translation>启用</translation>
        </message>
        <message>
            <source>GOOD if radius is between:</source>
            <translation>半径在以下范围内为 GOOD：</translation>
        </message>
        <message>
            <source>px</source>
            <translation>px</translation>
        </message>
        <message>
            <source>~</source>
            <translation>~</translation>
        </message>
        <message>
            <source>GOOD/NG annotation scale:</source>
            <translation>GOOD/NG 标注比例：</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_MrgReport</name>
        <message>
            <source>Report integrator</source>
            <translation>报告合并器</translation>
        </message>
        <message>
            <source>IO</source>
            <translation>输入/输出</translation>
        </message>
        <message>
            <source>Load</source>
            <translation>加载</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>保存</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>编辑</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>上移</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>下移</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>清除</translation>
        </message>
        <message>
            <source>Progress</source>
            <translation>进度</translation>
        </message>
        <message>
            <source>File</source>
            <translation>文件</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>错误</translation>
        </message>
        <message>
            <source>The merge ended without writing %1. The error list says why.</source>
            <translation>合并结束，但未写入 %1。原因见错误列表。</translation>
        </message>
        <message>
            <source>The reports were merged into %1, with %2 error(s) in the error list.</source>
            <translation>报告已合并到 %1，错误列表中有 %2 个错误。</translation>
        </message>
        <message>
            <source>The reports were merged into %1.</source>
            <translation>报告已合并到 %1。</translation>
        </message>
        <message>
            <source>Report integration</source>
            <translation>报告合并</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_NewImage</name>
        <message>
            <source>Create New Image</source>
            <translation>创建新图像</translation>
        </message>
        <message>
            <source>Name :</source>
            <translation>名称：</translation>
        </message>
        <message>
            <source>Untitled</source>
            <translation>未命名</translation>
        </message>
        <message>
            <source>Image Type : </source>
            <translation>图像类型： </translation>
        </message>
        <message>
            <source>8-bit Unsigned</source>
            <translation>8 位无符号</translation>
        </message>
        <message>
            <source>16-bit Unsigned</source>
            <translation>16 位无符号</translation>
        </message>
        <message>
            <source>RGB</source>
            <translation>RGB</translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>宽度：</translation>
        </message>
        <message>
            <source>Height : </source>
            <translation>高度： </translation>
        </message>
        <message>
            <source>Fill Color:</source>
            <translation>填充颜色：</translation>
        </message>
        <message>
            <source>Black</source>
            <translation>黑色</translation>
        </message>
        <message>
            <source>Gray</source>
            <translation>灰色</translation>
        </message>
        <message>
            <source>White</source>
            <translation>白色</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_getTemplateAndROI</name>
        <message>
            <source>Get Template And ROI</source>
            <translation>获取模板和 ROI</translation>
        </message>
        <message>
            <source>Choose Template and ROI</source>
            <translation>选择模板和 ROI</translation>
        </message>
        <message>
            <source>Template:</source>
            <translation>模板：</translation>
        </message>
        <message>
            <source>ROI ID:</source>
            <translation>ROI ID：</translation>
        </message>
    </context>
    <context>
        <name>ovDicomFile</name>
        <message>
            <source>the file is damaged: its DICOM data nest deeper, or hold more parts, than any picture file does</source>
            <translation>文件已损坏：其 DICOM 数据的嵌套层次或包含的部分多于任何图像文件</translation>
        </message>
        <message>
            <source>the file is damaged: its DICOM data are cut short or do not hold the picture its header describes</source>
            <translation>文件已损坏：其 DICOM 数据被截断，或不包含文件头所描述的图像</translation>
        </message>
        <message>
            <source>its DICOM pixel data are of a kind that is not supported</source>
            <translation>其 DICOM 像素数据的类型不受支持</translation>
        </message>
        <message>
            <source>its picture is too large for the memory left</source>
            <translation>其图像对于剩余内存而言过大</translation>
        </message>
        <message>
            <source>the file is damaged: its DICOM pixel data claim more frames, or are split into more fragments, than any picture has</source>
            <translation>文件已损坏：其 DICOM 像素数据声明的帧数或分成的片段数多于任何图片</translation>
        </message>
        <message>
            <source>the file is damaged: its colour palette holds fewer entries than it claims</source>
            <translation>文件已损坏：其调色板的条目少于其声明的数量</translation>
        </message>
    </context>
    <context>
        <name>ovDirectoryWatcher</name>
        <message>
            <source>skipped</source>
            <translation>已跳过</translation>
        </message>
        <message>
            <source>ORVI answers again.</source>
            <translation>ORVI 已恢复响应。</translation>
        </message>
        <message>
            <source>The reply port is in use by another program: ORVI&apos;s answers cannot be received.</source>
            <translation>应答端口已被其他程序占用：无法接收 ORVI 的应答。</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>停止</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>开始</translation>
        </message>
        <message>
            <source>Model Name</source>
            <translation>型号名称</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>Modified</source>
            <translation>修改时间</translation>
        </message>
        <message>
            <source>Template</source>
            <translation>模板</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>%1 could not be read; it was kept as %2.</source>
            <translation>无法读取 %1，已保留为 %2。</translation>
        </message>
        <message>
            <source>%1 cannot be opened; it will not be overwritten.</source>
            <translation>无法打开 %1，不会覆盖它。</translation>
        </message>
        <message>
            <source>The models could not be saved: %1</source>
            <translation>无法保存型号：%1</translation>
        </message>
        <message>
            <source>Saved to %1.</source>
            <translation>已保存到 %1。</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Model name already exist, please choose another one.</source>
            <translation>型号名称已存在，请选择其他名称。</translation>
        </message>
        <message>
            <source>A name may not contain &quot;;&quot; or control characters.</source>
            <translation>名称中不能包含“;”或控制字符。</translation>
        </message>
        <message>
            <source>Template name already exist, please choose another one.</source>
            <translation>模板名称已存在，请选择其他名称。</translation>
        </message>
        <message>
            <source>Select folder to save images</source>
            <translation>选择保存图像的文件夹</translation>
        </message>
        <message>
            <source>Directory does not exist, please choose another one.</source>
            <translation>目录不存在，请选择其他目录。</translation>
        </message>
        <message>
            <source>Report file path is not correct, please check it.</source>
            <translation>报告文件路径不正确，请检查。</translation>
        </message>
        <message>
            <source>Images listed by more than one template (the last template is used): %1</source>
            <translation>被多个模板列出的图像（使用最后一个模板）：%1</translation>
        </message>
        <message>
            <source>Watching %1.</source>
            <translation>正在监视 %1。</translation>
        </message>
        <message>
            <source>%1 image(s) could not be deleted.</source>
            <translation>%1 幅图像无法删除。</translation>
        </message>
        <message>
            <source>ORVI has not answered yet; its answer is still awaited. %1 image(s) wait.</source>
            <translation>ORVI 尚未应答，仍在等待其应答。等待中的图像：%1 张。</translation>
        </message>
        <message>
            <source>Watching %1. The list of recent folders could not be saved to %2.</source>
            <translation>正在监视 %1。最近文件夹列表无法保存到 %2。</translation>
        </message>
        <message>
            <source>English</source>
            <translation>英语</translation>
        </message>
        <message>
            <source>Waiting for room in ORVI: %1</source>
            <translation>等待 ORVI 空间的图像：%1</translation>
        </message>
    </context>
    <context>
        <name>ovDirectoryWatcherClass</name>
        <message>
            <source>ORVI - Auto Inspection Assistant</source>
            <translation>ORVI - 自动检测助手</translation>
        </message>
        <message>
            <source>Inspection Mode</source>
            <translation>检测模式</translation>
        </message>
        <message>
            <source>View Mode</source>
            <translation>查看模式</translation>
        </message>
        <message>
            <source>Clear ORVI</source>
            <translation>清空 ORVI</translation>
        </message>
        <message>
            <source>Clear Images in Path</source>
            <translation>清除路径中的图像</translation>
        </message>
        <message>
            <source>Path : </source>
            <translation>路径： </translation>
        </message>
        <message>
            <source>New Model</source>
            <translation>新建型号</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>删除</translation>
        </message>
        <message>
            <source>Duplicate</source>
            <translation>复制</translation>
        </message>
        <message>
            <source>New Template</source>
            <translation>新建模板</translation>
        </message>
        <message>
            <source>Save </source>
            <translation>保存 </translation>
        </message>
        <message>
            <source>Turn to Post Inspection After Inspected </source>
            <translation>检测后转入复检 </translation>
        </message>
        <message>
            <source>Images</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>Image Settings</source>
            <translation>图像设置</translation>
        </message>
        <message>
            <source>Calibrate Each Image</source>
            <translation>逐幅图像校准</translation>
        </message>
        <message>
            <source>pixel(s)</source>
            <translation>像素</translation>
        </message>
        <message>
            <source>Inspection Settings</source>
            <translation>检测设置</translation>
        </message>
        <message>
            <source>Capture Inspected Image</source>
            <translation>截取已检测图像</translation>
        </message>
        <message>
            <source>Capture NG Image</source>
            <translation>截取 NG 图像</translation>
        </message>
        <message>
            <source>Capture Good Image</source>
            <translation>截取良品图像</translation>
        </message>
        <message>
            <source>Saving Path:</source>
            <translation>保存路径：</translation>
        </message>
        <message>
            <source>Post Inspection Settings</source>
            <translation>复检设置</translation>
        </message>
        <message>
            <source>Generate Report</source>
            <translation>生成报告</translation>
        </message>
        <message>
            <source>File Name:</source>
            <translation>文件名：</translation>
        </message>
        <message>
            <source>DateTime</source>
            <translation>日期时间</translation>
        </message>
        <message>
            <source>Clear Operation</source>
            <translation>清除操作</translation>
        </message>
        <message>
            <source>Delete All Images In Folder</source>
            <translation>删除文件夹中的所有图像</translation>
        </message>
    </context>
    <context>
        <name>ovDock_Histogram</name>
        <message>
            <source>Histogram</source>
            <translation>直方图</translation>
        </message>
        <message>
            <source>Min:</source>
            <translation>最小：</translation>
        </message>
        <message>
            <source>Max:</source>
            <translation>最大：</translation>
        </message>
        <message>
            <source>Mean:</source>
            <translation>平均：</translation>
        </message>
        <message>
            <source>StdDev:</source>
            <translation>标准差：</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>剖面图</translation>
        </message>
    </context>
    <context>
        <name>ovDock_ImageFilters</name>
        <message>
            <source>Image Filters</source>
            <translation>图像滤镜</translation>
        </message>
    </context>
    <context>
        <name>ovDock_Images</name>
        <message>
            <source>Load Images</source>
            <translation>加载图像</translation>
        </message>
        <message>
            <source>Show Assistant</source>
            <translation>显示助手</translation>
        </message>
        <message>
            <source>Create Template</source>
            <translation>创建模板</translation>
        </message>
        <message>
            <source>Duplicate</source>
            <translation>复制</translation>
        </message>
        <message>
            <source>Save Image(s)</source>
            <translation>保存图像</translation>
        </message>
        <message>
            <source>Save All Images</source>
            <translation>保存所有图像</translation>
        </message>
        <message>
            <source>Load Scenes</source>
            <translation>加载场景</translation>
        </message>
        <message>
            <source>Save Scene(s)</source>
            <translation>保存场景</translation>
        </message>
        <message>
            <source>Recent Images</source>
            <translation>最近的图像</translation>
        </message>
        <message>
            <source>Clear History</source>
            <translation>清除历史记录</translation>
        </message>
        <message>
            <source>All</source>
            <translation>全部</translation>
        </message>
        <message>
            <source>Time Interval</source>
            <translation>时间间隔</translation>
        </message>
        <message>
            <source> Second</source>
            <translation> 秒</translation>
        </message>
        <message>
            <source>Image List</source>
            <translation>图像列表</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>图像</translation>
        </message>
        <message>
            <source> Seconds</source>
            <translation> 秒</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>筛选</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>良品</translation>
        </message>
    </context>
    <context>
        <name>ovDock_MTReport</name>
        <message>
            <source>Measurement Tools</source>
            <translation>测量工具</translation>
        </message>
        <message>
            <source>Export Setting</source>
            <translation>导出设置</translation>
        </message>
        <message>
            <source>MT Info</source>
            <translation>MT 信息</translation>
        </message>
        <message>
            <source>Measurement Tools (in %1)</source>
            <translation>测量工具 (%1)</translation>
        </message>
    </context>
    <context>
        <name>ovDock_MTUsage</name>
        <message>
            <source>Please Select One MT</source>
            <translation>请选择一个 MT</translation>
        </message>
        <message>
            <source>No Usage</source>
            <translation>无用途</translation>
        </message>
        <message>
            <source>Tool1 ( Image Alignment )</source>
            <translation>工具1（图像对齐）</translation>
        </message>
        <message>
            <source>Tool for helping image alignment</source>
            <translation>辅助图像对齐的工具</translation>
        </message>
        <message>
            <source>Tool2 ( Void Inspection )</source>
            <translation>工具2（空洞检测）</translation>
        </message>
        <message>
            <source>Tool for Void inspection</source>
            <translation>用于空洞检测的工具</translation>
        </message>
        <message>
            <source>Tool3 ( BGA Detection )</source>
            <translation>工具3（BGA 检出）</translation>
        </message>
        <message>
            <source>Tool for detecting BGA inside it</source>
            <translation>检出其内部 BGA 的工具</translation>
        </message>
        <message>
            <source>Mask1 ( Entire Area as No Void )</source>
            <translation>掩膜1（整个区域视为非空洞）</translation>
        </message>
        <message>
            <source>Set entire area as No Void area</source>
            <translation>将整个区域设为非空洞区域</translation>
        </message>
        <message>
            <source>Mask2 ( Entire Area as Void )</source>
            <translation>掩膜2（整个区域视为空洞）</translation>
        </message>
        <message>
            <source>Set entire area as a Void</source>
            <translation>将整个区域设为空洞</translation>
        </message>
        <message>
            <source>Mask3 ( Segmented Area as Void )</source>
            <translation>掩膜3（分割区域视为空洞）</translation>
        </message>
        <message>
            <source>Set segmented area as Void</source>
            <translation>将分割区域设为空洞</translation>
        </message>
        <message>
            <source>Mask4 ( X-Ray Attenuation Mask )</source>
            <translation>掩膜4（X 射线衰减掩膜）</translation>
        </message>
        <message>
            <source>Mask5 ( Segmented Area as Base )</source>
            <translation>掩膜5（分割区域作为基准）</translation>
        </message>
        <message>
            <source>Mask6 ( Segmented Area as Mask )</source>
            <translation>掩膜6（分割区域作为掩膜）</translation>
        </message>
        <message>
            <source>Grouping1 ( Void Results Grouping )</source>
            <translation>分组1（空洞结果分组）</translation>
        </message>
        <message>
            <source>Voids results will be recalculate and base area is grouping tool&apos;s area</source>
            <translation>空洞结果将重新计算，基准面积为分组工具的面积</translation>
        </message>
        <message>
            <source>Grouping2 ( MT Evaluation Grouping )</source>
            <translation>分组2（MT 评估分组）</translation>
        </message>
        <message>
            <source>If any ROI is NG, the grouping tool is NG. If all Good, the grouping tool is Good.</source>
            <translation>任一 ROI 为 NG 时分组工具为 NG；全部为良品时分组工具为良品。</translation>
        </message>
        <message>
            <source>Grouping3 ( PCB Evaluation Grouping )</source>
            <translation>分组3（PCB 评估分组）</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 用途</translation>
        </message>
        <message>
            <source>MT ID: </source>
            <translation>MT 编号：</translation>
        </message>
        <message>
            <source>Based On Groupg ROI Area</source>
            <translation>基于分组 ROI 面积</translation>
        </message>
    </context>
    <context>
        <name>ovDock_Templates</name>
        <message>
            <source>Template folder</source>
            <translation>模板文件夹</translation>
        </message>
        <message>
            <source>Unlock template editing</source>
            <translation>解锁模板编辑</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>筛选</translation>
        </message>
        <message>
            <source>Templates</source>
            <translation>模板</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>添加组</translation>
        </message>
        <message>
            <source>Move to Group</source>
            <translation>移动到组</translation>
        </message>
        <message>
            <source>%1 needs administrator rights: unlock the template library first.</source>
            <translation>%1 需要管理员权限：请先解锁模板库。</translation>
        </message>
        <message>
            <source>Template library unlocked without password (allowed by the administrator).</source>
            <translation>已无密码解锁模板库（管理员已允许）。</translation>
        </message>
        <message>
            <source>Lock template editing</source>
            <translation>锁定模板编辑</translation>
        </message>
        <message>
            <source>Changing the template folder</source>
            <translation>更改模板文件夹</translation>
        </message>
        <message>
            <source>Can&apos;t copy a file.</source>
            <translation>无法复制文件。</translation>
        </message>
        <message>
            <source>Can&apos;t write a file.</source>
            <translation>无法写入文件。</translation>
        </message>
        <message>
            <source>Export template</source>
            <translation>导出模板</translation>
        </message>
        <message>
            <source>Select template files to export.</source>
            <translation>选择要导出的模板文件。</translation>
        </message>
        <message>
            <source>Select a directory to save files</source>
            <translation>选择保存文件的目录</translation>
        </message>
        <message>
            <source>Replacing a template&apos;s image</source>
            <translation>替换模板图像</translation>
        </message>
        <message>
            <source>The picture %1 is too large.</source>
            <translation>图片 %1 过大。</translation>
        </message>
        <message>
            <source>The picture %1 cannot be used: %2</source>
            <translation>无法使用图片 %1：%2</translation>
        </message>
        <message>
            <source>The template library index %1 is damaged; it was set aside as %2 and is rebuilt.</source>
            <translation>模板库索引 %1 已损坏，已另存为 %2 并重建。</translation>
        </message>
        <message>
            <source>(could not be moved)</source>
            <translation>（无法移动）</translation>
        </message>
        <message>
            <source>The template library is being built; the request is ignored.</source>
            <translation>正在构建模板库，已忽略该请求。</translation>
        </message>
        <message>
            <source>Change Template Folder</source>
            <translation>更改模板文件夹</translation>
        </message>
        <message>
            <source>OpenCV Error: Insufficient memory</source>
            <translation>OpenCV 错误：内存不足</translation>
        </message>
        <message>
            <source>The template name %1 in the library index is not a file name; it is skipped.</source>
            <translation>库索引中的模板名称 %1 不是文件名，已跳过。</translation>
        </message>
        <message>
            <source>The template library is being built; the folder stays %1.</source>
            <translation>正在构建模板库，文件夹保持为 %1。</translation>
        </message>
        <message>
            <source>%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>Apply Template</source>
            <translation>应用模板</translation>
        </message>
        <message>
            <source>New Template(s)</source>
            <translation>新建模板</translation>
        </message>
        <message>
            <source>New Template From Current</source>
            <translation>从当前图像新建模板</translation>
        </message>
        <message>
            <source>New Group</source>
            <translation>新建组</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>重命名</translation>
        </message>
        <message>
            <source>Remove Group</source>
            <translation>删除组</translation>
        </message>
        <message>
            <source>Remove Template</source>
            <translation>移除模板</translation>
        </message>
        <message>
            <source>Import Template</source>
            <translation>导入模板</translation>
        </message>
        <message>
            <source>Export Template</source>
            <translation>导出模板</translation>
        </message>
        <message>
            <source>Show in Explorer</source>
            <translation>在资源管理器中显示</translation>
        </message>
        <message>
            <source>Replace Image</source>
            <translation>替换图像</translation>
        </message>
        <message>
            <source>Replacing template %1</source>
            <translation>替换模板 %1</translation>
        </message>
        <message>
            <source>Adding a group</source>
            <translation>添加组</translation>
        </message>
        <message>
            <source>Renaming</source>
            <translation>重命名</translation>
        </message>
        <message>
            <source>File Exists</source>
            <translation>文件已存在</translation>
        </message>
        <message>
            <source>Template %1 exists, please choose another name</source>
            <translation>模板 %1 已存在，请选择其他名称</translation>
        </message>
        <message>
            <source>Group Exists</source>
            <translation>组已存在</translation>
        </message>
        <message>
            <source>Group name exists, please choose another name</source>
            <translation>组名已存在，请选择其他名称</translation>
        </message>
        <message>
            <source>Removing a group</source>
            <translation>移除组</translation>
        </message>
        <message>
            <source>Choose Remove to remove %1, templates will be moved to </source>
            <translation>选择“移除”以移除 %1，模板将被移到 </translation>
        </message>
        <message>
            <source>Choose Delete to permanently delete all templates in %1</source>
            <translation>选择“删除”将永久删除 %1 中的所有模板</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>删除</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>These templates could not be deleted: %1</source>
            <translation>以下模板无法删除：%1</translation>
        </message>
        <message>
            <source>Removing a template</source>
            <translation>移除模板</translation>
        </message>
        <message>
            <source>Remove Template File %1 ?</source>
            <translation>移除模板文件 %1？</translation>
        </message>
        <message>
            <source>Remove template will remove template file from Hard Drive</source>
            <translation>移除模板会从硬盘删除模板文件</translation>
        </message>
        <message>
            <source>Moving a template</source>
            <translation>移动模板</translation>
        </message>
        <message>
            <source>The template library index %1 could not be saved; it keeps its previous contents.</source>
            <translation>无法保存模板库索引 %1，其保留原有内容。</translation>
        </message>
        <message>
            <source>The template file %1 leads out of the template folder; it is skipped.</source>
            <translation>模板文件 %1 指向模板文件夹之外，已跳过。</translation>
        </message>
        <message>
            <source>Default Group</source>
            <translation>默认组</translation>
        </message>
        <message>
            <source>The template library index %1 has been replaced by a link; ORVI does not write through links, so the index was not saved.</source>
            <translation>模板库索引 %1 已被替换为链接；ORVI 不通过链接写入，因此未保存索引。</translation>
        </message>
        <message>
            <source>The template library index %1 is a link to %2; ORVI does not write through links. The link was set aside as %3 and the index is rebuilt.</source>
            <translation>模板库索引 %1 是指向 %2 的链接；ORVI 不通过链接写入。该链接已移至 %3，索引将重新生成。</translation>
        </message>
        <message>
            <source>The template folder %1 could not be saved in the settings; the library stays in %2.</source>
            <translation>无法在设置中保存模板文件夹 %1；模板库仍位于 %2。</translation>
        </message>
        <message>
            <source>The template library index %1 is not a regular file; it was set aside as %2 and is rebuilt.</source>
            <translation>模板库索引 %1 不是普通文件；已将其移至 %2 并重新建立索引。</translation>
        </message>
        <message>
            <source>Template editing is unlocked.</source>
            <translation>模板编辑已解锁。</translation>
        </message>
        <message>
            <source>Template editing is locked.</source>
            <translation>模板编辑已锁定。</translation>
        </message>
        <message>
            <source>Only an administrator can change the template folder.
Open the editing lock (the padlock beside this button) first, then click the gear again.</source>
            <translation>只有管理员才能更改模板文件夹。
请先打开编辑锁（此按钮旁的锁），然后再次单击齿轮。</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: %2</source>
            <translation>图像未加载 [%1]：%2</translation>
        </message>
        <message>
            <source>Not readable: %1</source>
            <translation>无法读取：%1</translation>
        </message>
    </context>
    <context>
        <name>ovDock_VoidPlotting</name>
        <message>
            <source>VoidPlotting</source>
            <translation>VoidPlotting</translation>
        </message>
        <message>
            <source>Void Plotting</source>
            <translation>空洞图表</translation>
        </message>
        <message>
            <source>Plottings</source>
            <translation>图表</translation>
        </message>
        <message>
            <source>Void Area Ratio (ROI)</source>
            <translation>空洞面积比 (ROI)</translation>
        </message>
        <message>
            <source>Void Area Box Plot (ROI)</source>
            <translation>空洞面积箱线图 (ROI)</translation>
        </message>
        <message>
            <source>Void Diameter Ratio (ROI)</source>
            <translation>空洞直径比 (ROI)</translation>
        </message>
        <message>
            <source>Void Diameter Box Plot (ROI)</source>
            <translation>空洞直径箱线图 (ROI)</translation>
        </message>
        <message>
            <source>Total Void Area (Image)</source>
            <translation>总空洞面积（图像）</translation>
        </message>
        <message>
            <source>Total Void Diameter (Image)</source>
            <translation>总空洞直径（图像）</translation>
        </message>
        <message>
            <source>Void Area Ratio (Batch)</source>
            <translation>空洞面积比（批次）</translation>
        </message>
        <message>
            <source>Void Diameter Ratio (Batch)</source>
            <translation>空洞直径比（批次）</translation>
        </message>
        <message>
            <source>View</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>Show Legend</source>
            <translation>显示图例</translation>
        </message>
        <message>
            <source>Show Only Selected ROIs</source>
            <translation>仅显示所选 ROI</translation>
        </message>
        <message>
            <source>Auto Update After Inspection</source>
            <translation>检测后自动更新</translation>
        </message>
        <message>
            <source>Update</source>
            <translation>更新</translation>
        </message>
        <message>
            <source>Template = %1, ROI = %2</source>
            <translation>模板 = %1，ROI = %2</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>面积</translation>
        </message>
        <message>
            <source>Diameter</source>
            <translation>直径</translation>
        </message>
        <message>
            <source>Non-Voids %1 Ratio</source>
            <translation>非空洞 %1 比例</translation>
        </message>
        <message>
            <source>Voids %1 Ratio</source>
            <translation>空洞 %1 比例</translation>
        </message>
        <message>
            <source>Void Area Ratio</source>
            <translation>空洞面积比</translation>
        </message>
        <message>
            <source>Void Diameter Ratio</source>
            <translation>空洞直径比</translation>
        </message>
        <message>
            <source>ROI %1</source>
            <translation>ROI %1</translation>
        </message>
        <message>
            <source>Void Area Statistics</source>
            <translation>空洞面积统计</translation>
        </message>
        <message>
            <source>Void Diameter Statistics</source>
            <translation>空洞直径统计</translation>
        </message>
        <message>
            <source>Void Count</source>
            <translation>空洞数量</translation>
        </message>
        <message>
            <source>Void Area Distribution</source>
            <translation>空洞面积分布</translation>
        </message>
        <message>
            <source>Void Diameter Distribution</source>
            <translation>空洞直径分布</translation>
        </message>
        <message>
            <source>Statistics for ROI ID = %1</source>
            <translation>ROI ID = %1 的统计</translation>
        </message>
        <message>
            <source>NO Image Displaying.</source>
            <translation>没有正在显示的图像。</translation>
        </message>
        <message>
            <source>Image [%1] Was NOT Inspected Yet.</source>
            <translation>图像 [%1] 尚未检测。</translation>
        </message>
        <message>
            <source>Image Statistics[%1]</source>
            <translation>图像统计[%1]</translation>
        </message>
        <message>
            <source>Total Measurement Tool Count : %1</source>
            <translation>测量工具总数：%1</translation>
        </message>
        <message>
            <source>NO Inspected Measurement Tool</source>
            <translation>没有已检测的测量工具</translation>
        </message>
        <message>
            <source>Inspected Measurement Tool Count : %1</source>
            <translation>已检测测量工具数：%1</translation>
        </message>
        <message>
            <source>Total Void Ratio: %1%</source>
            <translation>总空洞比例：%1%</translation>
        </message>
        <message>
            <source>Total Diameter Ratio: %1%</source>
            <translation>总直径比例：%1%</translation>
        </message>
        <message>
            <source>[ROI ID = %1]:</source>
            <translation>[ROI ID = %1]：</translation>
        </message>
        <message>
            <source>Area =%1%2</source>
            <translation>面积 =%1%2</translation>
        </message>
        <message>
            <source>Void Count = %1</source>
            <translation>空洞数量 = %1</translation>
        </message>
        <message>
            <source>ratio=%5%, min=%1%6, max=%2%6, mean=%3%6, stddev=%4%6</source>
            <translation>比例=%5%，最小=%1%6，最大=%2%6，平均=%3%6，标准差=%4%6</translation>
        </message>
        <message>
            <source>area</source>
            <translation>面积</translation>
        </message>
        <message>
            <source>dia. </source>
            <translation>直径 </translation>
        </message>
    </context>
    <context>
        <name>ovEzSensorP</name>
        <message>
            <source>Initialization error code %1</source>
            <translation>初始化错误代码 %1</translation>
        </message>
        <message>
            <source>X-ray detector library&apos;s load error: %1</source>
            <translation>X 射线探测器库加载错误：%1</translation>
        </message>
        <message>
            <source>The detector reports no usable frame size</source>
            <translation>探测器未报告可用的帧尺寸</translation>
        </message>
        <message>
            <source>The folder %1 cannot be created</source>
            <translation>无法创建文件夹 %1</translation>
        </message>
        <message>
            <source>The frame could not be written to %1: %2</source>
            <translation>无法将帧写入 %1：%2</translation>
        </message>
        <message>
            <source>The image could not be written to %1: %2</source>
            <translation>无法将图像写入 %1：%2</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_CmdEdgeDetection</name>
        <message>
            <source>sobel kernel size : %1</source>
            <translation>Sobel 核大小：%1</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaAutoContrast</name>
        <message>
            <source>Auto Contrast</source>
            <translation>自动对比度</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaContrast</name>
        <message>
            <source>Contrast</source>
            <translation>对比度</translation>
        </message>
        <message>
            <source>Adjust contrast &amp; brightness</source>
            <translation>调整对比度和亮度</translation>
        </message>
        <message>
            <source>Contrast : </source>
            <translation>对比度： </translation>
        </message>
        <message>
            <source>Brightness : </source>
            <translation>亮度： </translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaConvert</name>
        <message>
            <source>Conversion</source>
            <translation>转换</translation>
        </message>
        <message>
            <source>Image conversion</source>
            <translation>图像转换</translation>
        </message>
        <message>
            <source>Current image info </source>
            <translation>当前图像信息 </translation>
        </message>
        <message>
            <source>Target image type </source>
            <translation>目标图像类型 </translation>
        </message>
        <message>
            <source>Convert</source>
            <translation>转换</translation>
        </message>
        <message>
            <source>Convert to 8bit gray </source>
            <translation>转换为 8 位灰度 </translation>
        </message>
        <message>
            <source>Convert to RGB</source>
            <translation>转换为 RGB</translation>
        </message>
        <message>
            <source>Convert to 16bit</source>
            <translation>转换为 16 位</translation>
        </message>
        <message>
            <source>8Bit Gray Image</source>
            <translation>8 位灰度图像</translation>
        </message>
        <message>
            <source>16bit unsigned short</source>
            <translation>16 位无符号整数</translation>
        </message>
        <message>
            <source>16Bit short</source>
            <translation>16 位有符号整数</translation>
        </message>
        <message>
            <source>32Bit</source>
            <translation>32 位</translation>
        </message>
        <message>
            <source>RGB Image</source>
            <translation>RGB 图像</translation>
        </message>
        <message>
            <source>RGBA Image</source>
            <translation>RGBA 图像</translation>
        </message>
        <message>
            <source>Unknow Type</source>
            <translation>未知类型</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaCrop</name>
        <message>
            <source>Crop</source>
            <translation>裁剪</translation>
        </message>
        <message>
            <source>Crop image</source>
            <translation>裁剪图像</translation>
        </message>
        <message>
            <source>X : </source>
            <translation>X： </translation>
        </message>
        <message>
            <source>Y : </source>
            <translation>Y： </translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>宽度：</translation>
        </message>
        <message>
            <source>Height :</source>
            <translation>高度：</translation>
        </message>
        <message>
            <source>This image is calibrarted</source>
            <translation>此图像已校准</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaEdgeDetection</name>
        <message>
            <source>Edge Detection</source>
            <translation>边缘检测</translation>
        </message>
        <message>
            <source>Note: Image will be changed to 8bit.</source>
            <translation>注意：图像将被转换为 8 位。</translation>
        </message>
        <message>
            <source>Edge linking :</source>
            <translation>边缘连接：</translation>
        </message>
        <message>
            <source>Edge contrast intensity : </source>
            <translation>边缘对比强度： </translation>
        </message>
        <message>
            <source>Kernel size :</source>
            <translation>核大小：</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaGaussian</name>
        <message>
            <source>Gaussian</source>
            <translation>高斯</translation>
        </message>
        <message>
            <source>Gaussian Blur</source>
            <translation>高斯模糊</translation>
        </message>
        <message>
            <source>Gaussian kernel size :</source>
            <translation>高斯核大小：</translation>
        </message>
        <message>
            <source>Gaussian kernel standard deviation :</source>
            <translation>高斯核标准差：</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaInvert</name>
        <message>
            <source>Invert</source>
            <translation>反相</translation>
        </message>
        <message>
            <source>Invert Image</source>
            <translation>图像反相</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaLocalThresholding</name>
        <message>
            <source>LocalThresholding</source>
            <translation>局部阈值</translation>
        </message>
        <message>
            <source>Local Thresholding</source>
            <translation>局部阈值化</translation>
        </message>
        <message>
            <source>Radius : </source>
            <translation>半径： </translation>
        </message>
        <message>
            <source>Update</source>
            <translation>更新</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaRescale</name>
        <message>
            <source>Rescale</source>
            <translation>缩放</translation>
        </message>
        <message>
            <source>Rescale image</source>
            <translation>缩放图像</translation>
        </message>
        <message>
            <source>X Scale : </source>
            <translation>X 比例： </translation>
        </message>
        <message>
            <source>Y Scale : </source>
            <translation>Y 比例： </translation>
        </message>
        <message>
            <source>Width (pixels) : </source>
            <translation>宽度（像素）： </translation>
        </message>
        <message>
            <source>Height (pixels) :</source>
            <translation>高度（像素）：</translation>
        </message>
        <message>
            <source>Interpolation : </source>
            <translation>插值： </translation>
        </message>
        <message>
            <source>Nearest neighbor</source>
            <translation>最近邻</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>双线性</translation>
        </message>
        <message>
            <source>Bicubic</source>
            <translation>双三次</translation>
        </message>
        <message>
            <source>Area-based</source>
            <translation>基于面积</translation>
        </message>
        <message>
            <source>Lanczos (8x8)</source>
            <translation>Lanczos (8x8)</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>宽度</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高度</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaRotation</name>
        <message>
            <source>Rotation</source>
            <translation>旋转</translation>
        </message>
        <message>
            <source>Rotate image</source>
            <translation>旋转图像</translation>
        </message>
        <message>
            <source>Rotate Clockwise 90°</source>
            <translation>顺时针旋转 90°</translation>
        </message>
        <message>
            <source>Rotate Counterclockwise 90°</source>
            <translation>逆时针旋转 90°</translation>
        </message>
        <message>
            <source>Input degree ( 0° ~ 360° ) :</source>
            <translation>输入角度（0° ~ 360°）：</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaSharpen</name>
        <message>
            <source>Sharpen</source>
            <translation>锐化</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaStraighten</name>
        <message>
            <source>Straighten</source>
            <translation>拉直</translation>
        </message>
        <message>
            <source>Straighten image</source>
            <translation>拉直图像</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaThreshold</name>
        <message>
            <source>Threshold</source>
            <translation>阈值</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>选项</translation>
        </message>
        <message>
            <source>Threshold value :</source>
            <translation>阈值：</translation>
        </message>
        <message>
            <source>Thresholded value :</source>
            <translation>阈值化后的值：</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>反相</translation>
        </message>
    </context>
    <context>
        <name>ovGraphicsView</name>
        <message>
            <source>Switch to Main view</source>
            <translation>切换到主视图</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>捕获图像</translation>
        </message>
        <message>
            <source>Plot 3D surface</source>
            <translation>绘制 3D 曲面</translation>
        </message>
        <message>
            <source>Pixel Preview</source>
            <translation>像素预览</translation>
        </message>
        <message>
            <source>value</source>
            <translation>值</translation>
        </message>
        <message>
            <source>Calibrated</source>
            <translation>已校准</translation>
        </message>
        <message>
            <source>Not Calibrated</source>
            <translation>未校准</translation>
        </message>
        <message>
            <source>(template)</source>
            <translation>（模板）</translation>
        </message>
    </context>
    <context>
        <name>ovIFParaDialog</name>
        <message>
            <source>Parameter Dialog</source>
            <translation>参数对话框</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Contrast</name>
        <message>
            <source>Contrast</source>
            <translation>对比度</translation>
        </message>
        <message>
            <source>Auto Contrast</source>
            <translation>自动对比度</translation>
        </message>
        <message>
            <source>Contrast : </source>
            <translation>对比度： </translation>
        </message>
        <message>
            <source>Brightness : </source>
            <translation>亮度： </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Crop</name>
        <message>
            <source>Crop</source>
            <translation>裁剪</translation>
        </message>
        <message>
            <source>X : </source>
            <translation>X： </translation>
        </message>
        <message>
            <source>Y : </source>
            <translation>Y： </translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>宽度：</translation>
        </message>
        <message>
            <source>Height :</source>
            <translation>高度：</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Curves</name>
        <message>
            <source>Curves</source>
            <translation>曲线</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>默认</translation>
        </message>
        <message>
            <source>Lighter</source>
            <translation>变亮</translation>
        </message>
        <message>
            <source>Darker</source>
            <translation>变暗</translation>
        </message>
        <message>
            <source>Negative</source>
            <translation>负片</translation>
        </message>
        <message>
            <source>Increase Contrast</source>
            <translation>增加对比度</translation>
        </message>
        <message>
            <source>Medium Contrast</source>
            <translation>中等对比度</translation>
        </message>
        <message>
            <source>Strong Contrast</source>
            <translation>强对比度</translation>
        </message>
        <message>
            <source>Custom</source>
            <translation>自定义</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>自动</translation>
        </message>
        <message>
            <source>Intensity :</source>
            <translation>强度：</translation>
        </message>
        <message>
            <source>Output : </source>
            <translation>输出： </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_EdgeDetection</name>
        <message>
            <source>Edge Detection</source>
            <translation>边缘检测</translation>
        </message>
        <message>
            <source>Edge linking :</source>
            <translation>边缘连接：</translation>
        </message>
        <message>
            <source>Edge contrast intensity : </source>
            <translation>边缘对比强度： </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Gamma</name>
        <message>
            <source>Gamma</source>
            <translation>伽马</translation>
        </message>
        <message>
            <source>Auto Gamma Correction</source>
            <translation>自动伽马校正</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Gaussian</name>
        <message>
            <source>Gaussian</source>
            <translation>高斯</translation>
        </message>
        <message>
            <source>Gaussian kernel size :</source>
            <translation>高斯核大小：</translation>
        </message>
        <message>
            <source>Gaussian kernel standard deviation :</source>
            <translation>高斯核标准差：</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_HDR</name>
        <message>
            <source>HDR</source>
            <translation>HDR</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Rescale</name>
        <message>
            <source>Rescale</source>
            <translation>缩放</translation>
        </message>
        <message>
            <source>Nearest neighbor</source>
            <translation>最近邻</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>双线性</translation>
        </message>
        <message>
            <source>Bicubic</source>
            <translation>双三次</translation>
        </message>
        <message>
            <source>Area-based</source>
            <translation>基于面积</translation>
        </message>
        <message>
            <source>Lanczos (8x8)</source>
            <translation>Lanczos (8x8)</translation>
        </message>
        <message>
            <source>X Scale : </source>
            <translation>X 比例： </translation>
        </message>
        <message>
            <source>Y Scale : </source>
            <translation>Y 比例： </translation>
        </message>
        <message>
            <source>Width (pixels) : </source>
            <translation>宽度（像素）： </translation>
        </message>
        <message>
            <source>Height (pixels) :</source>
            <translation>高度（像素）：</translation>
        </message>
        <message>
            <source>Interpolation : </source>
            <translation>插值： </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Rotate</name>
        <message>
            <source>Rotate</source>
            <translation>旋转</translation>
        </message>
        <message>
            <source>Rotate AntiClockwise 90°</source>
            <translation>逆时针旋转 90°</translation>
        </message>
        <message>
            <source>Rotate Clockwise 90°</source>
            <translation>顺时针旋转 90°</translation>
        </message>
        <message>
            <source>Advanced Transformation</source>
            <translation>高级变换</translation>
        </message>
        <message>
            <source>Rotate Center X : </source>
            <translation>旋转中心 X： </translation>
        </message>
        <message>
            <source>Rotate Center Y : </source>
            <translation>旋转中心 Y： </translation>
        </message>
        <message>
            <source>Rotate Degree ( -360° ~ 360° ) :</source>
            <translation>旋转角度（-360° ~ 360°）：</translation>
        </message>
        <message>
            <source>Image Scale ( 0.1 ~ 100 ) :</source>
            <translation>图像比例（0.1 ~ 100）：</translation>
        </message>
        <message>
            <source>Translation X ：</source>
            <translation>平移 X：</translation>
        </message>
        <message>
            <source>Translation Y ：</source>
            <translation>平移 Y：</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>重置</translation>
        </message>
        <message>
            <source>Note: 
   1. Wheel -&gt; Scale
   2. Control + Wheel -&gt; Rotation
   3. Middle button -&gt; Translation</source>
            <translation>注意：
   1. 滚轮 -&gt; 缩放
   2. Control + 滚轮 -&gt; 旋转
   3. 中键 -&gt; 平移</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Sharpen</name>
        <message>
            <source>Sharpen</source>
            <translation>锐化</translation>
        </message>
        <message>
            <source>Amount:</source>
            <translation>数量：</translation>
        </message>
        <message>
            <source>Sigma:</source>
            <translation>西格玛：</translation>
        </message>
        <message>
            <source>Threshold: </source>
            <translation>阈值： </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Straighten</name>
        <message>
            <source>Straighten</source>
            <translation>拉直</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Thresholding</name>
        <message>
            <source>Thresholding</source>
            <translation>阈值化</translation>
        </message>
        <message>
            <source>Threshold value :</source>
            <translation>阈值：</translation>
        </message>
        <message>
            <source>Thresholded Value :</source>
            <translation>阈值化后的值：</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>选项</translation>
        </message>
        <message>
            <source>Binary</source>
            <translation>二值</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>反相</translation>
        </message>
    </context>
    <context>
        <name>ovIFUndoCommand</name>
        <message>
            <source>%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>Undo %1</source>
            <translation>撤销 %1</translation>
        </message>
    </context>
    <context>
        <name>ovImage</name>
        <message>
            <source>Cannot read image file [%1]</source>
            <translation>无法读取图像文件 [%1]</translation>
        </message>
        <message>
            <source>Calibration refused: values must be greater than 0 (%1 pixel = %2 %3)</source>
            <translation>校准被拒绝：数值必须大于 0（%1 像素 = %2 %3）</translation>
        </message>
        <message>
            <source>New calibration : %1%2 = %3%4</source>
            <translation>新校准：%1%2 = %3%4</translation>
        </message>
        <message>
            <source>not enough memory</source>
            <translation>内存不足</translation>
        </message>
        <message>
            <source>Cannot read image file [%1]: %2</source>
            <translation>无法读取图像文件 [%1]：%2</translation>
        </message>
        <message>
            <source>its pixels cannot be read</source>
            <translation>无法读取其像素</translation>
        </message>
        <message>
            <source>pixel</source>
            <translation>像素</translation>
        </message>
        <message>
            <source>%1-bit floating-point grey</source>
            <translation>%1 位浮点灰度</translation>
        </message>
        <message>
            <source>%1-bit floating-point colour</source>
            <translation>%1 位浮点彩色</translation>
        </message>
        <message>
            <source>16-bit colour</source>
            <translation>16 位彩色</translation>
        </message>
        <message>
            <source>%1-bit, %2-channel</source>
            <translation>%1 位、%2 通道</translation>
        </message>
        <message>
            <source>%1 pixels are held but not drawn</source>
            <translation>%1 像素已保留但不显示</translation>
        </message>
        <message>
            <source>Image file [%1]: %2</source>
            <translation>图像文件 [%1]：%2</translation>
        </message>
        <message>
            <source>the file is empty</source>
            <translation>文件为空</translation>
        </message>
        <message>
            <source>the file is damaged: its picture data cannot be decoded</source>
            <translation>文件已损坏：无法解码其图像数据</translation>
        </message>
        <message>
            <source>it is a link that leads back to itself</source>
            <translation>它是指回自身的链接</translation>
        </message>
    </context>
    <context>
        <name>ovImageHeader</name>
        <message>
            <source>the file is damaged: the size of its picture cannot be read</source>
            <translation>文件已损坏：无法读取其图像的尺寸</translation>
        </message>
        <message>
            <source>the file is damaged: a part of it claims more bytes than the file holds</source>
            <translation>文件已损坏：其中一部分声明的字节数超过了文件所含的字节数</translation>
        </message>
        <message>
            <source>the file is damaged: it is cut short</source>
            <translation>文件已损坏：文件被截断</translation>
        </message>
    </context>
    <context>
        <name>ovIniFile</name>
        <message>
            <source>%1 could not be saved; the file keeps its previous contents.</source>
            <translation>无法保存 %1;文件保留其先前的内容。</translation>
        </message>
    </context>
    <context>
        <name>ovKeptJournal</name>
        <message>
            <source>it is a symbolic link</source>
            <translation>它是符号链接</translation>
        </message>
        <message>
            <source>%1 of its entries cannot be written</source>
            <translation>其中 %1 个条目无法写入</translation>
        </message>
        <message>
            <source>it is empty</source>
            <translation>它是空的</translation>
        </message>
        <message>
            <source>it is no list of kept entries (%1)</source>
            <translation>它不是已保存条目的列表（%1）</translation>
        </message>
        <message>
            <source>%1 part(s) of it are cut short or no kept entries</source>
            <translation>其中 %1 部分被截断或不是已保存的条目</translation>
        </message>
        <message>
            <source>it is a folder</source>
            <translation>它是一个文件夹</translation>
        </message>
        <message>
            <source>it is no file (a device, a pipe or a socket)</source>
            <translation>它不是文件（设备、管道或套接字）</translation>
        </message>
        <message>
            <source>it belongs to another user</source>
            <translation>它属于另一个用户</translation>
        </message>
        <message>
            <source>The file %1, which kept results that could not be written, cannot be removed now that they are written; they are not taken up again from it, and it can be removed by hand.</source>
            <translation>保存了未能写入的结果的文件 %1 在结果写入后无法删除；不会再从中读取这些结果，可以手动删除该文件。</translation>
        </message>
        <message>
            <source>Kept results written, but their file cannot be removed: %1</source>
            <translation>保留的结果已写入，但其文件无法删除：%1</translation>
        </message>
        <message>
            <source>The file or its folder cannot be changed.</source>
            <translation>无法更改该文件或其文件夹。</translation>
        </message>
    </context>
    <context>
        <name>ovLibraryImport</name>
        <message>
            <source>Import cancelled: %1 of the %2 files chosen were imported into the library.</source>
            <translation>导入已取消：所选的 %2 个文件中有 %1 个已导入图像库。</translation>
        </message>
        <message>
            <source>%1 of the %2 files chosen were imported into the library.</source>
            <translation>所选的 %2 个文件中有 %1 个已导入图像库。</translation>
        </message>
    </context>
    <context>
        <name>ovMTBase</name>
        <message>
            <source>Void Width (</source>
            <translation>空洞宽度（</translation>
        </message>
        <message>
            <source>Void Height (</source>
            <translation>空洞高度（</translation>
        </message>
        <message>
            <source>Void Area (</source>
            <translation>空洞面积（</translation>
        </message>
        <message>
            <source>Void Dia. (</source>
            <translation>空洞直径（</translation>
        </message>
        <message>
            <source>Total Voids Count (</source>
            <translation>空洞总数（</translation>
        </message>
        <message>
            <source>Biggest Void Area Ratio (</source>
            <translation>最大空洞面积比（</translation>
        </message>
        <message>
            <source>Biggest Void Dia. Ratio (</source>
            <translation>最大空洞直径比（</translation>
        </message>
        <message>
            <source>Total Voids Area Ratio (</source>
            <translation>空洞总面积比（</translation>
        </message>
        <message>
            <source>Total Voids Dia. Ratio (</source>
            <translation>空洞总直径比（</translation>
        </message>
        <message>
            <source>[BGA] Image format is not supported yet</source>
            <translation>[BGA] 尚不支持该图像格式</translation>
        </message>
        <message>
            <source>[MT] %1 selected</source>
            <translation>[MT] 已选中 %1</translation>
        </message>
        <message>
            <source>[MT] %1 deselected</source>
            <translation>[MT] 已取消选中 %1</translation>
        </message>
        <message>
            <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
            <translation>MT 不可移动。右键单击它可查看“可移动”选项</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
    </context>
    <context>
        <name>ovMTBoardReportFormat</name>
        <message>
            <source>Name</source>
            <translation>名称</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>类型</translation>
        </message>
        <message>
            <source>X(px)</source>
            <translation>X(px)</translation>
        </message>
        <message>
            <source>Y(px)</source>
            <translation>Y(px)</translation>
        </message>
        <message>
            <source>W(px)</source>
            <translation>W(px)</translation>
        </message>
        <message>
            <source>H(px)</source>
            <translation>H(px)</translation>
        </message>
        <message>
            <source>Result</source>
            <translation>结果</translation>
        </message>
        <message>
            <source>Defect</source>
            <translation>缺陷</translation>
        </message>
        <message>
            <source>Pin_ID</source>
            <translation>引脚_ID</translation>
        </message>
        <message>
            <source>Image Path</source>
            <translation>图像路径</translation>
        </message>
        <message>
            <source>Overhang(side)</source>
            <translation>偏移（侧面）</translation>
        </message>
        <message>
            <source>Overhang(end)</source>
            <translation>偏移（端部）</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>长度</translation>
        </message>
        <message>
            <source>Angle</source>
            <translation>角度</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>面积</translation>
        </message>
        <message>
            <source>Area(%)</source>
            <translation>面积(%)</translation>
        </message>
        <message>
            <source>Area(target)</source>
            <translation>面积（目标）</translation>
        </message>
        <message>
            <source>Volume</source>
            <translation>体积</translation>
        </message>
        <message>
            <source>Volume(%)</source>
            <translation>体积(%)</translation>
        </message>
        <message>
            <source>Volume(target)</source>
            <translation>体积（目标）</translation>
        </message>
        <message>
            <source>Short</source>
            <translation>短路</translation>
        </message>
        <message>
            <source>Solder Edge</source>
            <translation>焊料边缘</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高度</translation>
        </message>
        <message>
            <source>Roundness</source>
            <translation>圆度</translation>
        </message>
        <message>
            <source>Solder Balls</source>
            <translation>锡球</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>尺寸</translation>
        </message>
        <message>
            <source>Moro</source>
            <translation>Moro</translation>
        </message>
        <message>
            <source>Manhattan</source>
            <translation>立碑</translation>
        </message>
        <message>
            <source>Count</source>
            <translation>数量</translation>
        </message>
        <message>
            <source>Boundary</source>
            <translation>边界</translation>
        </message>
        <message>
            <source>Void(%)</source>
            <translation>空洞(%)</translation>
        </message>
        <message>
            <source>Pin ID</source>
            <translation>引脚 ID</translation>
        </message>
        <message>
            <source>X</source>
            <translation>X</translation>
        </message>
        <message>
            <source>Y</source>
            <translation>Y</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>宽度</translation>
        </message>
        <message>
            <source>Diameter</source>
            <translation>直径</translation>
        </message>
        <message>
            <source>Void Area(%)</source>
            <translation>空洞面积(%)</translation>
        </message>
        <message>
            <source>Void Diameter(%)</source>
            <translation>空洞直径(%)</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>状态</translation>
        </message>
        <message>
            <source>NG Reasons</source>
            <translation>NG 原因</translation>
        </message>
        <message>
            <source>Export Setting</source>
            <translation>导出设置</translation>
        </message>
        <message>
            <source>Data Export</source>
            <translation>数据导出</translation>
        </message>
        <message>
            <source>Include Inspected Image</source>
            <translation>包含已检测图像</translation>
        </message>
        <message>
            <source>Image Size Ratio</source>
            <translation>图像尺寸比例</translation>
        </message>
        <message>
            <source>Property Setting</source>
            <translation>属性设置</translation>
        </message>
        <message>
            <source>PCB Evaluation Setting</source>
            <translation>PCB 评估设置</translation>
        </message>
        <message>
            <source>Void Property Setting</source>
            <translation>空洞属性设置</translation>
        </message>
        <message>
            <source>Area(%1%2)</source>
            <translation>面积(%1%2)</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>良品</translation>
        </message>
    </context>
    <context>
        <name>ovMTParaBase</name>
        <message>
            <source>ovMTParaBase</source>
            <translation>MT 参数</translation>
        </message>
    </context>
    <context>
        <name>ovMTParaDlg</name>
        <message>
            <source>ovMTParaDlg</source>
            <translation>MT 参数对话框</translation>
        </message>
    </context>
    <context>
        <name>ovMTPara_RectAuto</name>
        <message>
            <source>ovMTPara_RectAuto</source>
            <translation>自动矩形参数</translation>
        </message>
        <message>
            <source>Thresholding offset =</source>
            <translation>阈值偏移 =</translation>
        </message>
        <message>
            <source>Intensity range from 0 ~ </source>
            <translation>强度范围 0 ~ </translation>
        </message>
    </context>
    <context>
        <name>ovMTReportFormat</name>
        <message>
            <source>V.Big Area</source>
            <translation>最大空洞面积</translation>
        </message>
        <message>
            <source>V. Big Ratio(%)</source>
            <translation>最大空洞比例(%)</translation>
        </message>
        <message>
            <source>Void Count</source>
            <translation>空洞数量</translation>
        </message>
        <message>
            <source>V. Dia.(%)</source>
            <translation>空洞直径(%)</translation>
        </message>
        <message>
            <source>V. Big Dia.</source>
            <translation>最大空洞直径</translation>
        </message>
        <message>
            <source>V. Total Dia.</source>
            <translation>空洞总直径</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>状态</translation>
        </message>
        <message>
            <source>Comments</source>
            <translation>备注</translation>
        </message>
        <message>
            <source>Index</source>
            <translation>序号</translation>
        </message>
        <message>
            <source>Template</source>
            <translation>模板</translation>
        </message>
        <message>
            <source>V. Area(%)</source>
            <translation>空洞面积(%)</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>类型</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名称</translation>
        </message>
        <message>
            <source>X</source>
            <translation>X</translation>
        </message>
        <message>
            <source>X(%1)</source>
            <translation>X(%1)</translation>
        </message>
        <message>
            <source>Y</source>
            <translation>Y</translation>
        </message>
        <message>
            <source>Y(%1)</source>
            <translation>Y(%1)</translation>
        </message>
        <message>
            <source>W</source>
            <translation>W</translation>
        </message>
        <message>
            <source>W(%1)</source>
            <translation>W(%1)</translation>
        </message>
        <message>
            <source>H</source>
            <translation>H</translation>
        </message>
        <message>
            <source>H(%1)</source>
            <translation>H(%1)</translation>
        </message>
        <message>
            <source>Len</source>
            <translation>长度</translation>
        </message>
        <message>
            <source>Len(%1)</source>
            <translation>长度(%1)</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>面积</translation>
        </message>
        <message>
            <source>Area(%1%2)</source>
            <translation>面积(%1%2)</translation>
        </message>
        <message>
            <source>ROI ID</source>
            <translation>ROI ID</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>宽度</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高度</translation>
        </message>
        <message>
            <source>Diameter</source>
            <translation>直径</translation>
        </message>
        <message>
            <source>Dia.(%1)</source>
            <translation>直径(%1)</translation>
        </message>
        <message>
            <source>Void Area(%)</source>
            <translation>空洞面积(%)</translation>
        </message>
        <message>
            <source>Void Diameter(%)</source>
            <translation>空洞直径(%)</translation>
        </message>
        <message>
            <source>NG Reasons</source>
            <translation>NG 原因</translation>
        </message>
        <message>
            <source>Export Setting</source>
            <translation>导出设置</translation>
        </message>
        <message>
            <source>Data Export</source>
            <translation>数据导出</translation>
        </message>
        <message>
            <source>Include Inspected Image</source>
            <translation>包含已检测图像</translation>
        </message>
        <message>
            <source>Image Size Ratio</source>
            <translation>图像尺寸比例</translation>
        </message>
        <message>
            <source>MT Property Setting</source>
            <translation>MT 属性设置</translation>
        </message>
        <message>
            <source>Void Property Setting</source>
            <translation>空洞属性设置</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>良品</translation>
        </message>
    </context>
    <context>
        <name>ovMTTypeName</name>
        <message>
            <source>Angle_2Lines</source>
            <translation>两线角度</translation>
        </message>
        <message>
            <source>Angle_3Points</source>
            <translation>三点角度</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>箭头</translation>
        </message>
        <message>
            <source>Arrow_Hor</source>
            <translation>水平箭头</translation>
        </message>
        <message>
            <source>Arrow_Ver</source>
            <translation>垂直箭头</translation>
        </message>
        <message>
            <source>AutoRectangle</source>
            <translation>自动矩形</translation>
        </message>
        <message>
            <source>Chord</source>
            <translation>弦</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>圆</translation>
        </message>
        <message>
            <source>Circle2Circle</source>
            <translation>圆心距</translation>
        </message>
        <message>
            <source>Circle_3Points</source>
            <translation>三点圆</translation>
        </message>
        <message>
            <source>Circle_Center</source>
            <translation>圆心</translation>
        </message>
        <message>
            <source>Ellipse</source>
            <translation>椭圆</translation>
        </message>
        <message>
            <source>FitPoints</source>
            <translation>点拟合</translation>
        </message>
        <message>
            <source>GridLines</source>
            <translation>网格线</translation>
        </message>
        <message>
            <source>HorizontalLine</source>
            <translation>水平线</translation>
        </message>
        <message>
            <source>ImageLayer</source>
            <translation>图像图层</translation>
        </message>
        <message>
            <source>KardoBGA</source>
            <translation>BGA/引脚机器人</translation>
        </message>
        <message>
            <source>KardoChip</source>
            <translation>芯片机器人</translation>
        </message>
        <message>
            <source>KardoMLCC</source>
            <translation>R/L 芯片机器人</translation>
        </message>
        <message>
            <source>KardoNSection</source>
            <translation>N 段芯片机器人</translation>
        </message>
        <message>
            <source>KardoPolygon</source>
            <translation>通用（多边形）机器人</translation>
        </message>
        <message>
            <source>KardoQFP</source>
            <translation>QFP/QFN 机器人</translation>
        </message>
        <message>
            <source>KardoRectangle</source>
            <translation>通用（矩形）机器人</translation>
        </message>
        <message>
            <source>KardoRing</source>
            <translation>环形机器人</translation>
        </message>
        <message>
            <source>LED</source>
            <translation>LED</translation>
        </message>
        <message>
            <source>Line</source>
            <translation>直线</translation>
        </message>
        <message>
            <source>LiveWire</source>
            <translation>智能剪刀线</translation>
        </message>
        <message>
            <source>MTBase</source>
            <translation>测量工具</translation>
        </message>
        <message>
            <source>ParaLine</source>
            <translation>平行线</translation>
        </message>
        <message>
            <source>Perpendicular</source>
            <translation>垂线</translation>
        </message>
        <message>
            <source>PinGame</source>
            <translation>引脚游戏</translation>
        </message>
        <message>
            <source>Point</source>
            <translation>点</translation>
        </message>
        <message>
            <source>Polygon</source>
            <translation>多边形</translation>
        </message>
        <message>
            <source>Rectangle</source>
            <translation>矩形</translation>
        </message>
        <message>
            <source>Ruler_Hor</source>
            <translation>水平标尺</translation>
        </message>
        <message>
            <source>Ruler_Ver</source>
            <translation>垂直标尺</translation>
        </message>
        <message>
            <source>SolderFill</source>
            <translation>焊料填充</translation>
        </message>
        <message>
            <source>Spline</source>
            <translation>样条曲线</translation>
        </message>
        <message>
            <source>Star</source>
            <translation>星形</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>文本</translation>
        </message>
        <message>
            <source>VerticalLine</source>
            <translation>垂直线</translation>
        </message>
        <message>
            <source>WPolygon</source>
            <translation>滚轮多边形</translation>
        </message>
        <message>
            <source>iAutoLine</source>
            <translation>自动线机器人</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Circle3Points</name>
        <message>
            <source>[Circle] The three points lie on one line: no circle goes through them.</source>
            <translation>[圆] 三点共线：不存在经过它们的圆。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_CircleCircle</name>
        <message>
            <source>[Circle] The three points lie on one line: no circle goes through them.</source>
            <translation>[圆] 三点共线：不存在经过它们的圆。</translation>
        </message>
        <message>
            <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
            <translation>MT 不可移动。右键单击它可查看“可移动”选项</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_LiveWire</name>
        <message>
            <source>[LiveWire] Only 8-bit grey pixels can be traced.</source>
            <translation>[LiveWire] 只能追踪 8 位灰度像素。</translation>
        </message>
        <message>
            <source>[LiveWire] The path search is slow to stop; waiting for it.</source>
            <translation>[LiveWire] 路径搜索停止较慢，正在等待。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Perpendicular</name>
        <message>
            <source>Len = </source>
            <translation>长度 = </translation>
        </message>
        <message>
            <source>Length of the base line</source>
            <translation>基准线的长度</translation>
        </message>
        <message>
            <source>This tool doesn&apos;t support moving, you can only move hover points.</source>
            <translation>此工具不支持移动，只能移动控制点。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Polygon</name>
        <message>
            <source>[Polygon] Double clicked on %1</source>
            <translation>[多边形] 在 %1 处双击</translation>
        </message>
    </context>
    <context>
        <name>ovMT_PolygonWheelROI</name>
        <message>
            <source>ROI is out of range</source>
            <translation>ROI 超出范围</translation>
        </message>
        <message>
            <source>[WPolygon] The flaws cannot be searched (%1).</source>
            <translation>[WPolygon] 无法搜索缺陷（%1）。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Spline</name>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Text</name>
        <message>
            <source>Double Click Again to Enable Multiline Editor</source>
            <translation>再次双击以启用多行编辑器</translation>
        </message>
    </context>
    <context>
        <name>ovMainWindow</name>
        <message>
            <source>Message</source>
            <translation>消息</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>就绪</translation>
        </message>
        <message>
            <source>[Release Version] %1 %2.%3 (Built %4 Time: %5)</source>
            <translation>[发布版本] %1 %2.%3（构建 %4 时间：%5）</translation>
        </message>
        <message>
            <source>Are you sure to quit ORVI?</source>
            <translation>确定要退出 ORVI 吗？</translation>
        </message>
        <message>
            <source>Calibration refused, not a pixel size above 0: %1 %2</source>
            <translation>校准被拒绝，像素尺寸不大于 0：%1 %2</translation>
        </message>
        <message>
            <source>No view to save [%1]</source>
            <translation>没有可保存的视图 [%1]</translation>
        </message>
        <message>
            <source>View not saved, unknown picture type [%1]</source>
            <translation>视图未保存，未知的图片类型 [%1]</translation>
        </message>
        <message>
            <source>View not saved [%1]</source>
            <translation>视图未保存 [%1]</translation>
        </message>
        <message>
            <source>View saved [%1]</source>
            <translation>视图已保存 [%1]</translation>
        </message>
        <message>
            <source>Printing and reports are not available.</source>
            <translation>打印和报告不可用。</translation>
        </message>
        <message>
            <source>PCB INSPECTION</source>
            <translation>PCB 检测</translation>
        </message>
        <message>
            <source>VOID INSPECTION</source>
            <translation>空洞检测</translation>
        </message>
        <message>
            <source>The command line waits for the template library to be built.</source>
            <translation>命令行正在等待模板库构建完成。</translation>
        </message>
        <message>
            <source>Image %1 was not judged with template %2</source>
            <translation>图像 %1 未使用模板 %2 判定</translation>
        </message>
        <message>
            <source>Template %1 is not in the template library</source>
            <translation>模板 %1 不在模板库中</translation>
        </message>
        <message>
            <source>No void inspection tab: %1 was applied without void inspection.</source>
            <translation>没有空洞检测选项卡：%1 已在未进行空洞检测的情况下应用。</translation>
        </message>
        <message>
            <source>No report written to %1 (result %2).</source>
            <translation>未向 %1 写入报告（结果 %2）。</translation>
        </message>
        <message>
            <source>the changed settings (%1), which are lost</source>
            <translation>已更改的设置（%1），这些将丢失</translation>
        </message>
        <message>
            <source>the tray records %1, which are kept and written at the next start</source>
            <translation>托盘记录 %1，它们被保留并在下次启动时写入</translation>
        </message>
        <message>
            <source>Not everything could be written before ORVI ends: %1.</source>
            <translation>ORVI 结束前未能全部写入：%1。</translation>
        </message>
        <message>
            <source>the changed settings (%1), which are kept in %2 and saved at the next start</source>
            <translation>已更改的设置（%1）：保留在 %2 中，并在下次启动时保存</translation>
        </message>
        <message>
            <source>ORVI was asked to end by the system or a script: it ends without asking.</source>
            <translation>系统或脚本要求 ORVI 退出：不经询问即退出。</translation>
        </message>
        <message>
            <source>Saving the view</source>
            <translation>保存视图</translation>
        </message>
    </context>
    <context>
        <name>ovMemoryManager</name>
        <message>
            <source>ORVI uses %1 KB of memory, more than its limit of %2 KB: remove images first</source>
            <translation>ORVI 已使用 %1 KB 内存，超过上限 %2 KB：请先移除图像</translation>
        </message>
        <message>
            <source>its %1 x %2 pixels need %3 KB, more than the memory limit of %4 KB: it cannot be opened</source>
            <translation>其 %1 x %2 像素需要 %3 KB，超过内存上限 %4 KB：无法打开</translation>
        </message>
        <message>
            <source>its %1 x %2 pixels need %3 KB, more than the %4 KB left below the memory limit of %5 KB: remove images first</source>
            <translation>其 %1 x %2 像素需要 %3 KB，超过内存上限 %5 KB 以下剩余的 %4 KB：请先移除图像</translation>
        </message>
    </context>
    <context>
        <name>ovModel_DockTemplate</name>
        <message>
            <source>Invalid Name</source>
            <translation>名称无效</translation>
        </message>
        <message>
            <source>%1 cannot be used as a name: it must not be empty and must not hold path separators, &quot;..&quot; or any of : * ? &quot; &lt; &gt; |</source>
            <translation>%1 不能用作名称：名称不能为空，且不能包含路径分隔符、“..”或以下任一字符 : * ? &quot; &lt; &gt; |</translation>
        </message>
        <message>
            <source>File Exists</source>
            <translation>文件已存在</translation>
        </message>
        <message>
            <source>Template %1 exists, please choose another name</source>
            <translation>模板 %1 已存在，请选择其他名称</translation>
        </message>
    </context>
    <context>
        <name>ovPictureCheck</name>
        <message>
            <source>the file is damaged: part of its picture data is missing</source>
            <translation>文件已损坏：部分图像数据缺失</translation>
        </message>
        <message>
            <source>the file is damaged: its picture data are corrupt</source>
            <translation>文件已损坏：图像数据已损坏</translation>
        </message>
        <message>
            <source>the file is damaged: a part of it does not match its checksum</source>
            <translation>文件已损坏：部分内容与其校验和不符</translation>
        </message>
        <message>
            <source>its ancillary chunk %1 does not match its checksum and is skipped</source>
            <translation>其辅助块 %1 与校验和不符，已跳过</translation>
        </message>
        <message>
            <source>its compression is not supported</source>
            <translation>其压缩方式不受支持</translation>
        </message>
        <message>
            <source>its compression (%1) is not supported</source>
            <translation>其压缩方式（%1）不受支持</translation>
        </message>
        <message>
            <source>the file is damaged: it is split into more parts (scans, chunks, fragments) than any picture is</source>
            <translation>文件已损坏：它被分成的部分（扫描、数据块、片段）多于任何图片</translation>
        </message>
        <message>
            <source>the file is damaged: it changed while it was read</source>
            <translation>文件已损坏：读取期间文件发生了变化</translation>
        </message>
    </context>
    <context>
        <name>ovPinEditor</name>
        <message>
            <source>BGA Pin Editor</source>
            <translation>BGA 引脚编辑器</translation>
        </message>
        <message>
            <source>Select All Rows</source>
            <translation>选择所有行</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Invert Selection</source>
            <translation>反向选择</translation>
        </message>
        <message>
            <source>Clear All Selection</source>
            <translation>清除所有选择</translation>
        </message>
    </context>
    <context>
        <name>ovPixelItemPreview</name>
        <message>
            <source>Pixel Item Preview</source>
            <translation>像素项预览</translation>
        </message>
    </context>
    <context>
        <name>ovProgressDialog</name>
        <message>
            <source>Device Initialization</source>
            <translation>设备初始化</translation>
        </message>
        <message>
            <source>No Device</source>
            <translation>无设备</translation>
        </message>
        <message>
            <source>Please Expose the X-ray</source>
            <translation>请进行 X 射线曝光</translation>
        </message>
        <message>
            <source>Image capturing. Please wait for a while.</source>
            <translation>正在采集图像，请稍候。</translation>
        </message>
        <message>
            <source>Optimizing captured image</source>
            <translation>正在优化采集的图像</translation>
        </message>
        <message>
            <source>Double click to Stop Acquisition</source>
            <translation>双击停止采集</translation>
        </message>
    </context>
    <context>
        <name>ovRefusedReplies</name>
        <message>
            <source>Replies refused: %1 (not sent by ORVI from its server port %2 on 127.0.0.1); the last came from %3.</source>
            <translation>已拒绝的回复：%1（并非由 ORVI 从 127.0.0.1 上的服务器端口 %2 发送）；最后一条来自 %3。</translation>
        </message>
    </context>
    <context>
        <name>ovRegularFile</name>
        <message>
            <source>%1 does not exist.</source>
            <translation>%1 不存在。</translation>
        </message>
        <message>
            <source>%1 is not a regular file (a pipe, a device or a folder); it is not opened.</source>
            <translation>%1 不是普通文件（管道、设备或文件夹）；不会打开它。</translation>
        </message>
        <message>
            <source>%1 cannot be opened for reading.</source>
            <translation>无法打开 %1 进行读取。</translation>
        </message>
        <message>
            <source>%1 is too large to be read.</source>
            <translation>%1 太大，无法读取。</translation>
        </message>
        <message>
            <source>%1 could not be read.</source>
            <translation>无法读取 %1。</translation>
        </message>
        <message>
            <source>%1 is a link that leads back to itself; it is not opened.</source>
            <translation>%1 是指回自身的链接；不会打开它。</translation>
        </message>
    </context>
    <context>
        <name>ovRemote</name>
        <message>
            <source>port %1</source>
            <translation>端口 %1</translation>
        </message>
        <message>
            <source>[UDP] Add Image names %1 files; the IDs of more than %2 do not fit one reply: refused, nothing loaded.</source>
            <translation>[UDP] Add Image 指定了 %1 个文件；超过 %2 个的 ID 无法放入一个答复：已拒绝，未加载任何内容。</translation>
        </message>
    </context>
    <context>
        <name>ovReportPageSetup</name>
        <message>
            <source>Print</source>
            <translation>打印</translation>
        </message>
        <message>
            <source>No printer is installed: nothing was printed.</source>
            <translation>未安装打印机：未打印任何内容。</translation>
        </message>
    </context>
    <context>
        <name>ovReportWidgetManager</name>
        <message>
            <source>The PDF report %1 could not be written whole; an earlier file of that name is kept as it was.</source>
            <translation>无法完整写入 PDF 报告 %1；同名的旧文件保持原样。</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_File</name>
        <message>
            <source>Load Images</source>
            <translation>加载图像</translation>
        </message>
        <message>
            <source>Load Raw Image</source>
            <translation>加载 RAW 图像</translation>
        </message>
        <message>
            <source>Load Dicom Images</source>
            <translation>加载 DICOM 图像</translation>
        </message>
        <message>
            <source>Load Scenes</source>
            <translation>加载场景</translation>
        </message>
        <message>
            <source>New Image</source>
            <translation>新建图像</translation>
        </message>
        <message>
            <source>New Image from Clipboard</source>
            <translation>从剪贴板新建图像</translation>
        </message>
        <message>
            <source>Save Selected Images</source>
            <translation>保存所选图像</translation>
        </message>
        <message>
            <source>Save Selected Scenes</source>
            <translation>保存所选场景</translation>
        </message>
        <message>
            <source>Save All Images</source>
            <translation>保存所有图像</translation>
        </message>
        <message>
            <source>Save All Scenes</source>
            <translation>保存所有场景</translation>
        </message>
        <message>
            <source>Export to CSV(Selected Image)</source>
            <translation>导出为 CSV（所选图像）</translation>
        </message>
        <message>
            <source>Export to CSV(All Images)</source>
            <translation>导出为 CSV（所有图像）</translation>
        </message>
        <message>
            <source>Export to Excel(Selected Image)</source>
            <translation>导出为 Excel（所选图像）</translation>
        </message>
        <message>
            <source>Export to Excel(All Images)</source>
            <translation>导出为 Excel（所有图像）</translation>
        </message>
        <message>
            <source>Export Settings</source>
            <translation>导出设置</translation>
        </message>
        <message>
            <source>Integrate Report</source>
            <translation>合并报告</translation>
        </message>
        <message>
            <source>FILE</source>
            <translation>文件</translation>
        </message>
        <message>
            <source>IO</source>
            <translation>输入/输出</translation>
        </message>
        <message>
            <source>Load File</source>
            <translation>加载文件</translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>保存文件</translation>
        </message>
        <message>
            <source>Recent</source>
            <translation>最近</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>打印</translation>
        </message>
        <message>
            <source>Report</source>
            <translation>报告</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>导出</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>捕获</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>捕获图像</translation>
        </message>
        <message>
            <source>Capture Screen</source>
            <translation>截取屏幕</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>校准</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>帮助</translation>
        </message>
        <message>
            <source>About</source>
            <translation>关于</translation>
        </message>
        <message>
            <source>Recent Images</source>
            <translation>最近的图像</translation>
        </message>
        <message>
            <source>Clear History</source>
            <translation>清除历史记录</translation>
        </message>
        <message>
            <source>Recent file [%1] could not be opened and was removed from the recent files.</source>
            <translation>无法打开最近的文件 [%1]，已将其从最近文件列表中删除。</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>保存为 CSV 文件</translation>
        </message>
        <message>
            <source>Save to XLS File</source>
            <translation>保存为 XLS 文件</translation>
        </message>
        <message>
            <source>CSV (*.csv)</source>
            <translation>CSV (*.csv)</translation>
        </message>
        <message>
            <source>XLS (*.xls)</source>
            <translation>XLS (*.xls)</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>扩展名应为 CSV。</translation>
        </message>
        <message>
            <source>Extension should be XLS.</source>
            <translation>扩展名应为 XLS。</translation>
        </message>
        <message>
            <source>No image(s) loaded, please load image(s) first.</source>
            <translation>未加载图像，请先加载图像。</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_Image</name>
        <message>
            <source>IMAGE</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>Acquisition</source>
            <translation>采集</translation>
        </message>
        <message>
            <source>Sensor</source>
            <translation>传感器</translation>
        </message>
        <message>
            <source>Revert</source>
            <translation>还原</translation>
        </message>
        <message>
            <source>Revert Image</source>
            <translation>还原图像</translation>
        </message>
        <message>
            <source>Revert Image to Original</source>
            <translation>将图像还原为原始图像</translation>
        </message>
        <message>
            <source>Convert</source>
            <translation>转换</translation>
        </message>
        <message>
            <source>Convert Selected Image(s) to:</source>
            <translation>将所选图像转换为：</translation>
        </message>
        <message>
            <source>Viewing Adjustment</source>
            <translation>显示调整</translation>
        </message>
        <message>
            <source>Bright</source>
            <translation>亮度</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>对比度</translation>
        </message>
        <message>
            <source>Gamma</source>
            <translation>伽马</translation>
        </message>
        <message>
            <source>Level:</source>
            <translation>窗位：</translation>
        </message>
        <message>
            <source>Window:</source>
            <translation>窗宽：</translation>
        </message>
        <message>
            <source>Change Level value</source>
            <translation>更改窗位值</translation>
        </message>
        <message>
            <source>Change Window value</source>
            <translation>更改窗宽值</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>自动</translation>
        </message>
        <message>
            <source>Auto set window/level value</source>
            <translation>自动设置窗宽/窗位</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>应用</translation>
        </message>
        <message>
            <source>Apply viewing effect to current image</source>
            <translation>将显示效果应用到当前图像</translation>
        </message>
        <message>
            <source>Plotting</source>
            <translation>绘图</translation>
        </message>
        <message>
            <source>Plot 3D Surface</source>
            <translation>绘制 3D 曲面</translation>
        </message>
        <message>
            <source>Plot 2D image as 3D surface</source>
            <translation>将 2D 图像绘制为 3D 曲面</translation>
        </message>
        <message>
            <source>Adjustment</source>
            <translation>调整</translation>
        </message>
        <message>
            <source>Equalization</source>
            <translation>均衡化</translation>
        </message>
        <message>
            <source>8-Bit</source>
            <translation>8 位</translation>
        </message>
        <message>
            <source>16-Bit</source>
            <translation>16 位</translation>
        </message>
        <message>
            <source>RGB Color</source>
            <translation>RGB 彩色</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_ImageFilters</name>
        <message>
            <source>Flip Vertical</source>
            <translation>垂直翻转</translation>
        </message>
        <message>
            <source>Flip Horizontal</source>
            <translation>水平翻转</translation>
        </message>
        <message>
            <source>Rotate Anti-Clock</source>
            <translation>逆时针旋转</translation>
        </message>
        <message>
            <source>Rotate Clockwise</source>
            <translation>顺时针旋转</translation>
        </message>
        <message>
            <source>Invert Image</source>
            <translation>图像反相</translation>
        </message>
        <message>
            <source>IMAGE FILTERS</source>
            <translation>图像滤镜</translation>
        </message>
        <message>
            <source>Revert</source>
            <translation>还原</translation>
        </message>
        <message>
            <source>View</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>尺寸</translation>
        </message>
        <message>
            <source>Adjustment</source>
            <translation>调整</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>滤镜</translation>
        </message>
        <message>
            <source>Revert Image to Original</source>
            <translation>将图像还原为原始图像</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>撤销</translation>
        </message>
        <message>
            <source>Undo </source>
            <translation>撤销 </translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>重做</translation>
        </message>
        <message>
            <source>History Panel</source>
            <translation>历史面板</translation>
        </message>
        <message>
            <source>Show Comparison View</source>
            <translation>显示对比视图</translation>
        </message>
        <message>
            <source>Crop</source>
            <translation>裁剪</translation>
        </message>
        <message>
            <source>Crop Image</source>
            <translation>裁剪图像</translation>
        </message>
        <message>
            <source>Rescale</source>
            <translation>缩放</translation>
        </message>
        <message>
            <source>Rescale Image</source>
            <translation>缩放图像</translation>
        </message>
        <message>
            <source>Straighten</source>
            <translation>拉直</translation>
        </message>
        <message>
            <source>Slightly Change Image Rotation</source>
            <translation>微调图像旋转</translation>
        </message>
        <message>
            <source>Affine Transformation</source>
            <translation>仿射变换</translation>
        </message>
        <message>
            <source>Do Advanced Transformation</source>
            <translation>执行高级变换</translation>
        </message>
        <message>
            <source>Rotate Anti-ClockWise</source>
            <translation>逆时针旋转</translation>
        </message>
        <message>
            <source>Rotate ClockWise</source>
            <translation>顺时针旋转</translation>
        </message>
        <message>
            <source>Flip Horizontally</source>
            <translation>水平翻转</translation>
        </message>
        <message>
            <source>Flip Vertically</source>
            <translation>垂直翻转</translation>
        </message>
        <message>
            <source>Curves</source>
            <translation>曲线</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>反相</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>对比度</translation>
        </message>
        <message>
            <source>threshold</source>
            <translation>阈值</translation>
        </message>
        <message>
            <source>Threshold</source>
            <translation>阈值</translation>
        </message>
        <message>
            <source>Gaussian</source>
            <translation>高斯</translation>
        </message>
        <message>
            <source>Gaussian Blur</source>
            <translation>高斯模糊</translation>
        </message>
        <message>
            <source>Sharpen</source>
            <translation>锐化</translation>
        </message>
        <message>
            <source>Edge Detection</source>
            <translation>边缘检测</translation>
        </message>
        <message>
            <source>Gamma</source>
            <translation>伽马</translation>
        </message>
        <message>
            <source>Gamma Correction</source>
            <translation>伽马校正</translation>
        </message>
        <message>
            <source>HDR</source>
            <translation>HDR</translation>
        </message>
        <message>
            <source>Revert Image</source>
            <translation>还原图像</translation>
        </message>
        <message>
            <source>This operation will restore image as original, and lost all undo/redo history.
Are you sure to restore image?</source>
            <translation>此操作会将图像还原为原始图像，并丢失所有撤销/重做历史记录。
确定要还原图像吗？</translation>
        </message>
        <message>
            <source>Affine Transform</source>
            <translation>仿射变换</translation>
        </message>
        <message>
            <source>GaussianBlur</source>
            <translation>高斯模糊</translation>
        </message>
        <message>
            <source>EdgeDetection</source>
            <translation>边缘检测</translation>
        </message>
        <message>
            <source>History</source>
            <translation>历史</translation>
        </message>
        <message>
            <source>Comparison View</source>
            <translation>对比视图</translation>
        </message>
        <message>
            <source>The filter &quot;%1&quot; works on 8- and 16-bit grey and 8-bit colour pixels: %2 is left unchanged (%3).</source>
            <translation>滤波器“%1”仅适用于 8 位和 16 位灰度及 8 位彩色像素：%2 保持不变（%3）。</translation>
        </message>
        <message>
            <source>%1 cannot be reverted: it has no picture file to read again and no pixels kept from when it was made. Its pixels and the undo history stay as they are.</source>
            <translation>无法还原 %1：没有可重新读取的图片文件，也没有保留创建时的像素。其像素和撤销历史保持不变。</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_Measurement</name>
        <message>
            <source>MEASURE</source>
            <translation>测量</translation>
        </message>
        <message>
            <source>Current MT</source>
            <translation>当前 MT</translation>
        </message>
        <message>
            <source>ID :</source>
            <translation>ID：</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>编辑</translation>
        </message>
        <message>
            <source>Type : </source>
            <translation>类型： </translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名称</translation>
        </message>
        <message>
            <source>Geometry</source>
            <translation>几何</translation>
        </message>
        <message>
            <source>Rotation:</source>
            <translation>旋转：</translation>
        </message>
        <message>
            <source>Auto Adjust Position</source>
            <translation>自动调整位置</translation>
        </message>
        <message>
            <source>Coordinates</source>
            <translation>坐标</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Center</source>
            <translation>中心</translation>
        </message>
        <message>
            <source>Bounding</source>
            <translation>外接矩形</translation>
        </message>
        <message>
            <source>Annotation</source>
            <translation>标注</translation>
        </message>
        <message>
            <source>Font</source>
            <translation>字体</translation>
        </message>
        <message>
            <source>Precision</source>
            <translation>精度</translation>
        </message>
        <message>
            <source>Precision:</source>
            <translation>精度：</translation>
        </message>
        <message>
            <source>View</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>Show MT Info</source>
            <translation>显示 MT 信息</translation>
        </message>
        <message>
            <source>Show MT Usage</source>
            <translation>显示 MT 用途</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>参数</translation>
        </message>
        <message>
            <source>Plotting</source>
            <translation>绘图</translation>
        </message>
        <message>
            <source>Plot 3D Surface</source>
            <translation>绘制 3D 曲面</translation>
        </message>
        <message>
            <source>Plot 3D Surface, only support Rectangle tool</source>
            <translation>绘制 3D 曲面仅支持矩形工具</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
        <message>
            <source>No Selection</source>
            <translation>未选择</translation>
        </message>
        <message>
            <source>Multiple Selection</source>
            <translation>多选</translation>
        </message>
        <message>
            <source>Font size error</source>
            <translation>字体大小错误</translation>
        </message>
        <message>
            <source>Font size can&apos;t be larger than 128 pt</source>
            <translation>字体大小不能大于 128 pt</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>完成</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_PCBInspection</name>
        <message>
            <source>Template</source>
            <translation>模板</translation>
        </message>
        <message>
            <source>New Template</source>
            <translation>新建模板</translation>
        </message>
        <message>
            <source>Create a new Template</source>
            <translation>创建新模板</translation>
        </message>
        <message>
            <source>Alignment</source>
            <translation>对齐</translation>
        </message>
        <message>
            <source>Alignment Settings for Template</source>
            <translation>模板的对齐设置</translation>
        </message>
        <message>
            <source>Chip Tools</source>
            <translation>片式元件工具</translation>
        </message>
        <message>
            <source>Add Tool</source>
            <translation>添加工具</translation>
        </message>
        <message>
            <source>Add PCB Inspection Tool</source>
            <translation>添加 PCB 检测工具</translation>
        </message>
        <message>
            <source>Arranges</source>
            <translation>排列</translation>
        </message>
        <message>
            <source>Adjust Arranges of Selected MTs</source>
            <translation>调整所选 MT 的排列</translation>
        </message>
        <message>
            <source>Sizes</source>
            <translation>尺寸</translation>
        </message>
        <message>
            <source>Adjust Sizes of Selected MTs</source>
            <translation>调整所选 MT 的尺寸</translation>
        </message>
        <message>
            <source>Preprocessing Tool</source>
            <translation>预处理工具</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Load Image</source>
            <translation>加载图像</translation>
        </message>
        <message>
            <source>Load an Image with Current Selected Template</source>
            <translation>使用当前所选模板加载图像</translation>
        </message>
        <message>
            <source>Clear All</source>
            <translation>全部清除</translation>
        </message>
        <message>
            <source>Inspect</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Inspect Current Image with Selected Template</source>
            <translation>使用所选模板检测当前图像</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>停止</translation>
        </message>
        <message>
            <source>Stop the running inspection (Esc)</source>
            <translation>停止正在运行的检测（Esc）</translation>
        </message>
        <message>
            <source>View</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>Properties</source>
            <translation>属性</translation>
        </message>
        <message>
            <source>Show PCB Properties (Dock Panel)</source>
            <translation>显示 PCB 属性（停靠面板）</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Show Tool ID</source>
            <translation>显示工具 ID</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名称</translation>
        </message>
        <message>
            <source>Show Tool Name</source>
            <translation>显示工具名称</translation>
        </message>
        <message>
            <source>Fix ViewPort</source>
            <translation>固定视口</translation>
        </message>
        <message>
            <source>Fix Current Viewport Size</source>
            <translation>固定当前视口大小</translation>
        </message>
        <message>
            <source>Focus</source>
            <translation>聚焦</translation>
        </message>
        <message>
            <source>Focus On A Selected Tool Type</source>
            <translation>聚焦于所选工具类型</translation>
        </message>
        <message>
            <source>Set as Mask</source>
            <translation>设为掩膜</translation>
        </message>
        <message>
            <source>Set Selected MT as Mask Tool</source>
            <translation>将所选 MT 设为掩膜工具</translation>
        </message>
        <message>
            <source>Review</source>
            <translation>复查</translation>
        </message>
        <message>
            <source>Font</source>
            <translation>字体</translation>
        </message>
        <message>
            <source>Set the Charactor Font Size of Selected MT</source>
            <translation>设置所选 MT 的字体大小</translation>
        </message>
        <message>
            <source>Increase Font Size of Selected Tools</source>
            <translation>增大所选工具的字体</translation>
        </message>
        <message>
            <source>Decrease Font Size of Selected Tools</source>
            <translation>减小所选工具的字体</translation>
        </message>
        <message>
            <source>Current Template</source>
            <translation>当前模板</translation>
        </message>
        <message>
            <source>(Empty)</source>
            <translation>（空）</translation>
        </message>
        <message>
            <source>Current Selected Template</source>
            <translation>当前所选模板</translation>
        </message>
        <message>
            <source>From Current Image</source>
            <translation>从当前图像</translation>
        </message>
        <message>
            <source>Align Left</source>
            <translation>左对齐</translation>
        </message>
        <message>
            <source>Align Center</source>
            <translation>水平居中</translation>
        </message>
        <message>
            <source>Align Right</source>
            <translation>右对齐</translation>
        </message>
        <message>
            <source>Align Top</source>
            <translation>顶端对齐</translation>
        </message>
        <message>
            <source>Align Middle</source>
            <translation>垂直居中</translation>
        </message>
        <message>
            <source>Align Bottom</source>
            <translation>底端对齐</translation>
        </message>
        <message>
            <source>Distribute Horizontally</source>
            <translation>水平等距分布</translation>
        </message>
        <message>
            <source>Distribute Vertically</source>
            <translation>垂直等距分布</translation>
        </message>
        <message>
            <source>Same Width</source>
            <translation>相同宽度</translation>
        </message>
        <message>
            <source>Same Height</source>
            <translation>相同高度</translation>
        </message>
        <message>
            <source>Same Size</source>
            <translation>相同尺寸</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
        <message>
            <source>An inspection is running: press Stop or Esc first.</source>
            <translation>检测正在运行：请先按“停止”或 Esc。</translation>
        </message>
        <message>
            <source>Inspecting %v / %m robots</source>
            <translation>正在检测机器人 %v / %m</translation>
        </message>
        <message>
            <source>Aligning to the template</source>
            <translation>正在与模板对齐</translation>
        </message>
        <message>
            <source>[Inspection] %1: stopped, the board is not judged</source>
            <translation>[检测] %1：已停止，未判定电路板</translation>
        </message>
        <message>
            <source>[Inspection] %1: No Object</source>
            <translation>[检测] %1：无对象</translation>
        </message>
        <message>
            <source>[Inspection] %1: Alignment Error</source>
            <translation>[检测] %1：对齐错误</translation>
        </message>
        <message>
            <source>Choose a Template</source>
            <translation>选择模板</translation>
        </message>
        <message>
            <source>Please choose a Template first...</source>
            <translation>请先选择模板...</translation>
        </message>
        <message>
            <source>Select one or more files to open</source>
            <translation>选择要打开的一个或多个文件</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif *.raw)</source>
            <translation>图像 (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif *.raw)</translation>
        </message>
        <message>
            <source>Image Number Error</source>
            <translation>图像数量错误</translation>
        </message>
        <message>
            <source>Images Number is NOT EQUAL to &quot;%1&quot;, Please check the setting again.</source>
            <translation>图像数量不等于“%1”，请再次检查设置。</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: its pixels cannot be read</source>
            <translation>图像未加载 [%1]：无法读取其像素</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: another image or template was chosen, or the images removed, while it was read</source>
            <translation>未加载图像 [%1]：读取期间选择了其他图像或模板，或图像已被移除</translation>
        </message>
        <message>
            <source>Template is Locked</source>
            <translation>模板已锁定</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</source>
            <translation>图像 (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</translation>
        </message>
        <message>
            <source>Batch</source>
            <translation>批处理</translation>
        </message>
        <message>
            <source>Run Inline Simulation Tool</source>
            <translation>运行在线模拟工具</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>统计</translation>
        </message>
        <message>
            <source>Show Statistics Information</source>
            <translation>显示统计信息</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>导出</translation>
        </message>
        <message>
            <source>Export Report</source>
            <translation>导出报告</translation>
        </message>
        <message>
            <source>Export to CSV(Selected Image)</source>
            <translation>导出为 CSV（所选图像）</translation>
        </message>
        <message>
            <source>Export to CSV(All Images)</source>
            <translation>导出为 CSV（所有图像）</translation>
        </message>
        <message>
            <source>Export to Excel(Selected Image)</source>
            <translation>导出为 Excel（所选图像）</translation>
        </message>
        <message>
            <source>Export to Excel(All Images)</source>
            <translation>导出为 Excel（所有图像）</translation>
        </message>
        <message>
            <source>Export Images/Templates</source>
            <translation>导出图像/模板</translation>
        </message>
        <message>
            <source>Export Settings</source>
            <translation>导出设置</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>扩展名应为 CSV。</translation>
        </message>
        <message>
            <source>Extension should be XLS.</source>
            <translation>扩展名应为 XLS。</translation>
        </message>
        <message>
            <source>No report writer for %1 files is installed.</source>
            <translation>未安装 %1 文件的报告生成器。</translation>
        </message>
        <message>
            <source>The report %1 could not be written</source>
            <translation>无法写入报告 %1</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>保存为 CSV 文件</translation>
        </message>
        <message>
            <source>Save to XLS File</source>
            <translation>保存为 XLS 文件</translation>
        </message>
        <message>
            <source>CSV (*.csv)</source>
            <translation>CSV (*.csv)</translation>
        </message>
        <message>
            <source>XLS (*.xls)</source>
            <translation>XLS (*.xls)</translation>
        </message>
        <message>
            <source>General (Rectangle)</source>
            <translation>通用（矩形）</translation>
        </message>
        <message>
            <source>R/L Chip</source>
            <translation>R/L 片式元件</translation>
        </message>
        <message>
            <source>N-Section Chip</source>
            <translation>N 段片式元件</translation>
        </message>
        <message>
            <source>Ring</source>
            <translation>环形</translation>
        </message>
        <message>
            <source>BGA/Pins</source>
            <translation>BGA/引脚</translation>
        </message>
        <message>
            <source>QFP/QFN</source>
            <translation>QFP/QFN</translation>
        </message>
        <message>
            <source>Set MT As:</source>
            <translation>将MT设为:</translation>
        </message>
        <message>
            <source>Results</source>
            <translation>结果</translation>
        </message>
        <message>
            <source>Hide MTs</source>
            <translation>隐藏 MT</translation>
        </message>
        <message>
            <source>Creating a template needs administrator rights: unlock template editing in the Templates dock first.</source>
            <translation>创建模板需要管理员权限：请先在模板停靠窗中解锁模板编辑。</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>[Inspection] %1 is not inspected: robots work on 8- and 16-bit grey and 8-bit colour pictures (%2).</source>
            <translation>[Inspection] %1 未检测：机器人仅适用于 8 位和 16 位灰度及 8 位彩色图像（%2）。</translation>
        </message>
        <message>
            <source>No template is chosen: image %1 is not inspected</source>
            <translation>未选择模板：未检测图像 %1</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_Tutorials</name>
        <message>
            <source>Tutorials</source>
            <translation>教程</translation>
        </message>
        <message>
            <source>Mouse</source>
            <translation>鼠标</translation>
        </message>
        <message>
            <source>Zoom Images</source>
            <translation>缩放图像</translation>
        </message>
        <message>
            <source>Switch Images</source>
            <translation>切换图像</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_View</name>
        <message>
            <source>VIEW</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>Dock Panels</source>
            <translation>停靠面板</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>Templates</source>
            <translation>模板</translation>
        </message>
        <message>
            <source>Image Filters</source>
            <translation>图像滤镜</translation>
        </message>
        <message>
            <source>Histogram</source>
            <translation>直方图</translation>
        </message>
        <message>
            <source>MT Info</source>
            <translation>MT 信息</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 用途</translation>
        </message>
        <message>
            <source>Voids Info</source>
            <translation>空洞信息</translation>
        </message>
        <message>
            <source>Tool</source>
            <translation>工具</translation>
        </message>
        <message>
            <source>Show Grid</source>
            <translation>显示网格</translation>
        </message>
        <message>
            <source>Mouse</source>
            <translation>鼠标</translation>
        </message>
        <message>
            <source>Zoom Images</source>
            <translation>缩放图像</translation>
        </message>
        <message>
            <source>Switch Images</source>
            <translation>切换图像</translation>
        </message>
        <message>
            <source>Display Framework</source>
            <translation>显示框架</translation>
        </message>
        <message>
            <source>main</source>
            <translation>主</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_VoidInspection</name>
        <message>
            <source>Apply Template &amp;&amp; Inspect</source>
            <translation>应用模板 &amp;&amp; 检测</translation>
        </message>
        <message>
            <source>Export to CSV(Selected Image)</source>
            <translation>导出为 CSV（所选图像）</translation>
        </message>
        <message>
            <source>Export to CSV(All Images)</source>
            <translation>导出为 CSV（所有图像）</translation>
        </message>
        <message>
            <source>Export to Excel(Selected Image)</source>
            <translation>导出为 Excel（所选图像）</translation>
        </message>
        <message>
            <source>Export to Excel(All Images)</source>
            <translation>导出为 Excel（所有图像）</translation>
        </message>
        <message>
            <source>Export Settings</source>
            <translation>导出设置</translation>
        </message>
        <message>
            <source>Doesn&apos;t inspect this area</source>
            <translation>不检测此区域</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 用途</translation>
        </message>
        <message>
            <source>MT ID: </source>
            <translation>MT 编号：</translation>
        </message>
        <message>
            <source>Set Entire Area as Mask</source>
            <translation>将整个区域设为掩膜</translation>
        </message>
        <message>
            <source>Set Entire Area as Void</source>
            <translation>将整个区域设为空洞</translation>
        </message>
        <message>
            <source>Set Segmented Area as Void</source>
            <translation>将分割区域设为空洞</translation>
        </message>
        <message>
            <source>White Background</source>
            <translation>白色背景</translation>
        </message>
        <message>
            <source>Smooth ROI</source>
            <translation>平滑 ROI</translation>
        </message>
        <message>
            <source>Size: </source>
            <translation>大小： </translation>
        </message>
        <message>
            <source>Iteration:</source>
            <translation>迭代：</translation>
        </message>
        <message>
            <source>Kernel size of Gaussian smoothing</source>
            <translation>高斯平滑的核大小</translation>
        </message>
        <message>
            <source>Iteration of Gaussian smoothing</source>
            <translation>高斯平滑的迭代次数</translation>
        </message>
        <message>
            <source>Void is white</source>
            <translation>空洞为白色</translation>
        </message>
        <message>
            <source>Flatten BG</source>
            <translation>背景平坦化</translation>
        </message>
        <message>
            <source>Flatten  Background</source>
            <translation>背景  平坦化</translation>
        </message>
        <message>
            <source>Algorithm:</source>
            <translation>算法：</translation>
        </message>
        <message>
            <source>Local</source>
            <translation>局部</translation>
        </message>
        <message>
            <source>Global</source>
            <translation>全局</translation>
        </message>
        <message>
            <source>Kenel Size:</source>
            <translation>核大小：</translation>
        </message>
        <message>
            <source>Kernel size of flatten unit</source>
            <translation>平坦化单元的核大小</translation>
        </message>
        <message>
            <source>Intensity From:</source>
            <translation>强度起始：</translation>
        </message>
        <message>
            <source>Minimum value of BG map</source>
            <translation>背景图的最小值</translation>
        </message>
        <message>
            <source>Intensity To:</source>
            <translation>强度结束：</translation>
        </message>
        <message>
            <source>Maximum value of BG map</source>
            <translation>背景图的最大值</translation>
        </message>
        <message>
            <source>Threshold</source>
            <translation>阈值</translation>
        </message>
        <message>
            <source>Fixed:</source>
            <translation>固定：</translation>
        </message>
        <message>
            <source>Use fixed thresholding</source>
            <translation>使用固定阈值</translation>
        </message>
        <message>
            <source>Fixed thresholding value</source>
            <translation>固定阈值</translation>
        </message>
        <message>
            <source>Auto:</source>
            <translation>自动：</translation>
        </message>
        <message>
            <source>Use auto thresholding</source>
            <translation>使用自动阈值</translation>
        </message>
        <message>
            <source>Sigma value to control auto thresholding offset</source>
            <translation>控制自动阈值偏移的西格玛值</translation>
        </message>
        <message>
            <source>Contour Indent</source>
            <translation>轮廓内缩</translation>
        </message>
        <message>
            <source>Thickness: </source>
            <translation>厚度： </translation>
        </message>
        <message>
            <source>Border size of masking area</source>
            <translation>掩膜区域的边框大小</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>自动</translation>
        </message>
        <message>
            <source>Void Filter</source>
            <translation>空洞过滤</translation>
        </message>
        <message>
            <source>Max Size:</source>
            <translation>最大尺寸：</translation>
        </message>
        <message>
            <source>Min Size:</source>
            <translation>最小尺寸：</translation>
        </message>
        <message>
            <source>Verify ROI</source>
            <translation>验证 ROI</translation>
        </message>
        <message>
            <source>Gray Difference</source>
            <translation>灰度差</translation>
        </message>
        <message>
            <source>Min</source>
            <translation>最小</translation>
        </message>
        <message>
            <source>Standard Deviation</source>
            <translation>标准差</translation>
        </message>
        <message>
            <source>Max</source>
            <translation>最大</translation>
        </message>
        <message>
            <source>Black Boundary</source>
            <translation>黑色边界</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Pixel :&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;像素：&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Inspect</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Batch</source>
            <translation>批处理</translation>
        </message>
        <message>
            <source>Editor</source>
            <translation>编辑器</translation>
        </message>
        <message>
            <source>Clear All</source>
            <translation>全部清除</translation>
        </message>
        <message>
            <source>Erase</source>
            <translation>擦除</translation>
        </message>
        <message>
            <source>View</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>Defects Color</source>
            <translation>缺陷颜色</translation>
        </message>
        <message>
            <source>Non-Defects Color</source>
            <translation>非缺陷颜色</translation>
        </message>
        <message>
            <source>Non-Defects Alpha</source>
            <translation>非缺陷透明度</translation>
        </message>
        <message>
            <source>Sum Info</source>
            <translation>汇总信息</translation>
        </message>
        <message>
            <source>Void Label</source>
            <translation>空洞标签</translation>
        </message>
        <message>
            <source>Void Contour</source>
            <translation>空洞轮廓</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>统计</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>Evaluation</source>
            <translation>评估</translation>
        </message>
        <message>
            <source>Void evaluation settings</source>
            <translation>空洞评估设置</translation>
        </message>
        <message>
            <source>Create a Template from current displaying image</source>
            <translation>从当前显示的图像创建模板</translation>
        </message>
        <message>
            <source>Restore</source>
            <translation>恢复</translation>
        </message>
        <message>
            <source>Restore Parameters as default</source>
            <translation>将参数恢复为默认值</translation>
        </message>
        <message>
            <source>Alignment</source>
            <translation>对齐</translation>
        </message>
        <message>
            <source>Alignment settings for Template</source>
            <translation>模板的对齐设置</translation>
        </message>
        <message>
            <source>(Select a Template to enable this option)</source>
            <translation>（选择模板以启用此选项）</translation>
        </message>
        <message>
            <source>Results</source>
            <translation>结果</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>导出</translation>
        </message>
        <message>
            <source>Color Conflict</source>
            <translation>颜色冲突</translation>
        </message>
        <message>
            <source>You cannot set the similar color with Non-Defect color</source>
            <translation>不能设置与非缺陷颜色相近的颜色</translation>
        </message>
        <message>
            <source>You cannot set the similar color with Defect color</source>
            <translation>不能设置与缺陷颜色相近的颜色</translation>
        </message>
        <message>
            <source>Parameters will only apply to selected ROIs</source>
            <translation>参数仅应用于所选 ROI</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
        <message>
            <source>Smoothing value is too High</source>
            <translation>平滑值过高</translation>
        </message>
        <message>
            <source>Flatten BG should be in range 0 ~ 99</source>
            <translation>背景平坦化值应在 0 ~ 99 范围内</translation>
        </message>
        <message>
            <source>Contour Indent Thickness is too High</source>
            <translation>轮廓内缩厚度过高</translation>
        </message>
        <message>
            <source>Intensity Value Error</source>
            <translation>强度值错误</translation>
        </message>
        <message>
            <source>Check Input value. Minimum value can&apos;t be higher than Maximum value.</source>
            <translation>请检查输入值。最小值不能大于最大值。</translation>
        </message>
        <message>
            <source>Parameters changed.</source>
            <translation>参数已更改。</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Invalid value</source>
            <translation>无效值</translation>
        </message>
        <message>
            <source>Restore all parameters ? </source>
            <translation>恢复所有参数？ </translation>
        </message>
        <message>
            <source>1. Restore All Parameters in User Interface</source>
            <translation>1. 恢复用户界面中的所有参数</translation>
        </message>
        <message>
            <source>2. Restore All Defect Settings</source>
            <translation>2. 恢复所有缺陷设置</translation>
        </message>
        <message>
            <source>No Selected MTs</source>
            <translation>未选择 MT</translation>
        </message>
        <message>
            <source>Please select MT.</source>
            <translation>请选择 MT。</translation>
        </message>
        <message>
            <source>Too much selection</source>
            <translation>选择过多</translation>
        </message>
        <message>
            <source>Please select 1 MT.</source>
            <translation>请选择 1 个 MT。</translation>
        </message>
        <message>
            <source>Invalid Input value</source>
            <translation>无效的输入值</translation>
        </message>
        <message>
            <source>Inspecting voids...</source>
            <translation>正在检测空洞...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Void Inspection time: %1 ms</source>
            <translation>空洞检测时间：%1 ms</translation>
        </message>
        <message>
            <source>Void inspection cancelled: the ROIs were left without results.</source>
            <translation>空洞检测已取消：ROI 没有结果。</translation>
        </message>
        <message>
            <source>CSV (*.csv)</source>
            <translation>CSV (*.csv)</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>保存为 CSV 文件</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>扩展名应为 CSV。</translation>
        </message>
        <message>
            <source>Void results written: %1</source>
            <translation>已写入空洞结果：%1</translation>
        </message>
        <message>
            <source>Width </source>
            <translation>宽度 </translation>
        </message>
        <message>
            <source>Height </source>
            <translation>高度 </translation>
        </message>
        <message>
            <source>Area </source>
            <translation>面积 </translation>
        </message>
        <message>
            <source>Dia. </source>
            <translation>直径 </translation>
        </message>
        <message>
            <source>MaxVoid </source>
            <translation>最大空洞 </translation>
        </message>
        <message>
            <source>MaxDia. </source>
            <translation>最大直径 </translation>
        </message>
        <message>
            <source>Condition %1 : </source>
            <translation>条件 %1： </translation>
        </message>
        <message>
            <source>Width = </source>
            <translation>宽度 = </translation>
        </message>
        <message>
            <source>Height = </source>
            <translation>高度 = </translation>
        </message>
        <message>
            <source>Area = </source>
            <translation>面积 = </translation>
        </message>
        <message>
            <source>Dia. = </source>
            <translation>直径 = </translation>
        </message>
        <message>
            <source>The void filter bound %1 of %2 is not a number: &quot;%3&quot;.</source>
            <translation>%2 的空洞过滤界限 %1 不是数字：“%3”。</translation>
        </message>
        <message>
            <source>XLS (*.xls)</source>
            <translation>XLS (*.xls)</translation>
        </message>
        <message>
            <source>Save to XLS File</source>
            <translation>保存为 XLS 文件</translation>
        </message>
        <message>
            <source>Extension should be XLS.</source>
            <translation>扩展名应为 XLS。</translation>
        </message>
        <message>
            <source>[Void] %1 is not inspected: voids are found in 8- and 16-bit grey and 8-bit colour pictures (%2).</source>
            <translation>[Void] %1 未检测：空洞仅在 8 位和 16 位灰度及 8 位彩色图像中检测（%2）。</translation>
        </message>
        <message>
            <source>Create
Template</source>
            <translation>创建
模板</translation>
        </message>
        <message>
            <source>[Void] The voids of %1 were not inspected: the image was closed or another one shown.</source>
            <translation>[Void] 未检测 %1 的空洞：图像已关闭或已显示另一图像。</translation>
        </message>
    </context>
    <context>
        <name>ovSceneProcessingBase</name>
        <message>
            <source>Auto &amp;Fit Shape</source>
            <translation>自动适配形状(&amp;F)</translation>
        </message>
        <message>
            <source>Copy MT</source>
            <translation>复制测量工具</translation>
        </message>
        <message>
            <source>Paste MT</source>
            <translation>粘贴测量工具</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard</source>
            <translation>复制ROI图像到剪贴板</translation>
        </message>
        <message>
            <source>Duplicate ROI Image</source>
            <translation>创建ROI图像副本</translation>
        </message>
        <message>
            <source>Delete MT</source>
            <translation>删除测量工具</translation>
        </message>
        <message>
            <source>Duplicate Image</source>
            <translation>创建图像副本</translation>
        </message>
        <message>
            <source>Remove Image</source>
            <translation>移除图像</translation>
        </message>
        <message>
            <source>Bring to Front</source>
            <translation>置于顶层</translation>
        </message>
        <message>
            <source>Bring Forward</source>
            <translation>上移一层</translation>
        </message>
        <message>
            <source>Send to Back</source>
            <translation>置于底层</translation>
        </message>
        <message>
            <source>Send Backward</source>
            <translation>下移一层</translation>
        </message>
        <message>
            <source>Selection</source>
            <translation>选择</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>校准</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>捕获</translation>
        </message>
        <message>
            <source>Movable</source>
            <translation>可移动</translation>
        </message>
        <message>
            <source>MT Bounding is not valid</source>
            <translation>MT 边界无效</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard...Succeed.</source>
            <translation>将 ROI 图像复制到剪贴板...成功。</translation>
        </message>
        <message>
            <source>Duplicate ROI Image to ORVI...Succeed.</source>
            <translation>将 ROI 图像复制到 ORVI...成功。</translation>
        </message>
        <message>
            <source>[Calibration] No image selected.</source>
            <translation>[校准] 未选择图像。</translation>
        </message>
        <message>
            <source>Save Captured Image</source>
            <translation>保存截取的图像</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.tif)</source>
            <translation>图像 (*.png *.xpm *.jpg *.bmp *.tif)</translation>
        </message>
        <message>
            <source>[Scene] Drawing canceled</source>
            <translation>[场景] 已取消绘制</translation>
        </message>
        <message>
            <source>Measurement Tools</source>
            <translation>测量工具</translation>
        </message>
        <message>
            <source>Too many measurement tools in a image.
ORVI supports maximum 2560 measurement tools in an image</source>
            <translation>一幅图像中的测量工具过多。
ORVI 每幅图像最多支持 2560 个测量工具</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard failed: the image has no pixels to copy.</source>
            <translation>将 ROI 图像复制到剪贴板失败：图像没有可复制的像素。</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard failed: the pixel type cannot be copied.</source>
            <translation>将 ROI 图像复制到剪贴板失败：无法复制该像素类型。</translation>
        </message>
        <message>
            <source>Move MT</source>
            <translation>移动 MT</translation>
        </message>
        <message>
            <source>[Scene] %1 drawn</source>
            <translation>[场景] 已绘制 %1</translation>
        </message>
        <message>
            <source>memory usage : %1</source>
            <translation>内存使用量 : %1</translation>
        </message>
        <message>
            <source>Alignment Error</source>
            <translation>对齐错误</translation>
        </message>
        <message>
            <source>No Object</source>
            <translation>无对象</translation>
        </message>
        <message>
            <source>No Template</source>
            <translation>无模板</translation>
        </message>
        <message>
            <source>Manually set GOOD</source>
            <translation>手动设为良品</translation>
        </message>
        <message>
            <source>Manually set NG</source>
            <translation>手动设为 NG</translation>
        </message>
        <message>
            <source>Unknown Error</source>
            <translation>未知错误</translation>
        </message>
        <message>
            <source>GOOD</source>
            <translation>良品</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>捕获图像</translation>
        </message>
    </context>
    <context>
        <name>ovScreenCapture</name>
        <message>
            <source>ESC</source>
            <translation>ESC</translation>
        </message>
        <message>
            <source>%1 x %2</source>
            <translation>%1 x %2</translation>
        </message>
        <message>
            <source>Save Image</source>
            <translation>保存图像</translation>
        </message>
        <message>
            <source>.PNG</source>
            <translation>.PNG</translation>
        </message>
        <message>
            <source>The capture could not be written to %1</source>
            <translation>无法将截图写入 %1</translation>
        </message>
    </context>
    <context>
        <name>ovScreenCaptureMenu</name>
        <message>
            <source>Return</source>
            <translation>Return</translation>
        </message>
        <message>
            <source>Ctrl+S</source>
            <translation>Ctrl+S</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>保存</translation>
        </message>
        <message>
            <source>Send to ORVI</source>
            <translation>发送到 ORVI</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>关闭</translation>
        </message>
        <message>
            <source>Copy to clipboard</source>
            <translation>复制到剪贴板</translation>
        </message>
    </context>
    <context>
        <name>ovSettings</name>
        <message>
            <source>The settings file %1 was removed while ORVI ran; it is written again with every setting.</source>
            <translation>ORVI 运行时设置文件 %1 被删除；已用全部设置重新写入。</translation>
        </message>
        <message>
            <source>The settings are saved again to %1.</source>
            <translation>设置已重新保存到 %1。</translation>
        </message>
        <message>
            <source>The settings could not be saved to %1; the file keeps its previous contents, and the changes are kept and saved as soon as they can be.</source>
            <translation>无法将设置保存到 %1；文件保留其原有内容，更改被保留并将在可能时立即保存。</translation>
        </message>
        <message>
            <source>The changed settings could not be saved to %1 before ORVI ended and are lost.</source>
            <translation>ORVI 结束前无法将更改的设置保存到 %1，这些更改已丢失。</translation>
        </message>
        <message>
            <source>The changed settings could not be saved to %1 before ORVI ended; they are kept in %2 and saved at the next start.</source>
            <translation>ORVI 结束前无法将更改的设置保存到 %1；它们保留在 %2 中，并在下次启动时保存。</translation>
        </message>
        <message>
            <source>The settings kept by the last run in %1 cannot be read (%2); the file was kept as %3.</source>
            <translation>无法读取上次运行保留在 %1 中的设置（%2）；该文件已保留为 %3。</translation>
        </message>
        <message>
            <source>The settings the last run could not save were taken up from %1 and saved to %2.</source>
            <translation>上次运行未能保存的设置已从 %1 取回并保存到 %2。</translation>
        </message>
        <message>
            <source>The settings the last run could not save were taken up from %1; they stay kept there until %2 can be written.</source>
            <translation>上次运行未能保存的设置已从 %1 取回；在 %2 可写入之前，它们仍保留在那里。</translation>
        </message>
        <message>
            <source>The changed settings are not saved yet; they are kept.</source>
            <translation>更改的设置尚未保存；已保存在别处。</translation>
        </message>
        <message>
            <source>The settings file %1 cannot be written.</source>
            <translation>无法写入设置文件 %1。</translation>
        </message>
        <message>
            <source>The settings kept by the last run in %1 were taken up, but %2; it was kept as %3.</source>
            <translation>已读取上次运行保存在 %1 中的设置，但%2；它已保留为 %3。</translation>
        </message>
    </context>
    <context>
        <name>ovSettingsDialog</name>
        <message>
            <source>ORVI Settings</source>
            <translation>ORVI 设置</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>捕获图像</translation>
        </message>
        <message>
            <source>Default image capturing quality : </source>
            <translation>默认图像截取质量： </translation>
        </message>
        <message>
            <source>Open image after capturing</source>
            <translation>截取后打开图像</translation>
        </message>
        <message>
            <source>Capture Screen</source>
            <translation>截取屏幕</translation>
        </message>
        <message>
            <source>Keyboard Hook</source>
            <translation>键盘钩子</translation>
        </message>
        <message>
            <source>Display</source>
            <translation>显示</translation>
        </message>
        <message>
            <source>Show Image Status</source>
            <translation>显示图像状态</translation>
        </message>
        <message>
            <source>Show the image inspection status on top-left corner. (NG, Good, Alignment Error, No Object etc.)</source>
            <translation>在左上角显示图像检测状态。（NG、良品、对齐错误、无对象等）</translation>
        </message>
        <message>
            <source>Memory &amp;&amp; Performance</source>
            <translation>内存 &amp;&amp; 性能</translation>
        </message>
        <message>
            <source>Capture Resulting Image After Inspection</source>
            <translation>检测后截取结果图像</translation>
        </message>
        <message>
            <source>If disabled, the excel/pdf report will only show the original image.
If disabled, ORVI can load about 1000 images. 
If enabled, ORVI can load and inspect about 400 images.</source>
            <translation>禁用时，Excel/PDF 报告只显示原始图像。
禁用时，ORVI 约可加载 1000 幅图像。 
启用时，ORVI 约可加载并检测 400 幅图像。</translation>
        </message>
        <message>
            <source>[Clear All] function</source>
            <translation>[全部清除] 功能</translation>
        </message>
        <message>
            <source>If checked, [Clear All] button will also clear the inspection result of the image.</source>
            <translation>勾选后，[全部清除] 按钮也会清除图像的检测结果。</translation>
        </message>
        <message>
            <source>General</source>
            <translation>常规</translation>
        </message>
        <message>
            <source>Return Value Strings</source>
            <translation>返回值字符串</translation>
        </message>
        <message>
            <source>if alignement error, return :</source>
            <translation>对齐错误时返回：</translation>
        </message>
        <message>
            <source>if no object exists, return :</source>
            <translation>无对象时返回：</translation>
        </message>
        <message>
            <source>UDP</source>
            <translation>UDP</translation>
        </message>
        <message>
            <source>Default Calibration Unit </source>
            <translation>默认校准单位 </translation>
        </message>
        <message>
            <source>Set default calibration unit from UDP or Command line :</source>
            <translation>设置来自 UDP 或命令行的默认校准单位：</translation>
        </message>
        <message>
            <source>Calibrate un-calibrated  image using last calibration information</source>
            <translation>使用上次的校准信息校准未校准的图像</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>校准</translation>
        </message>
        <message>
            <source>Database</source>
            <translation>数据库</translation>
        </message>
        <message>
            <source>One Day</source>
            <translation>一天</translation>
        </message>
        <message>
            <source>One Week</source>
            <translation>一周</translation>
        </message>
        <message>
            <source>One Month</source>
            <translation>一个月</translation>
        </message>
        <message>
            <source>Update Database</source>
            <translation>更新数据库</translation>
        </message>
        <message>
            <source>Delete All Records</source>
            <translation>删除所有记录</translation>
        </message>
        <message>
            <source>Data Keep Options:</source>
            <translation>数据保留选项：</translation>
        </message>
        <message>
            <source>Kardo</source>
            <translation>Kardo</translation>
        </message>
        <message>
            <source>Functions</source>
            <translation>功能</translation>
        </message>
        <message>
            <source>Affected User Interface</source>
            <translation>受影响的用户界面</translation>
        </message>
        <message>
            <source>Enable &quot;Height &amp;&amp; Volume Inspection&quot;</source>
            <translation>启用“高度 &amp;&amp; 体积检测”</translation>
        </message>
        <message>
            <source>Enable &quot;Check Solder Ball&quot;</source>
            <translation>启用“锡球检查”</translation>
        </message>
        <message>
            <source>Enable &quot;ASTM Evaluation Approach&quot;</source>
            <translation>启用“ASTM 评估方法”</translation>
        </message>
        <message>
            <source>ORVI - Kardo (BGA Tool)</source>
            <translation>ORVI - Kardo（BGA 工具）</translation>
        </message>
        <message>
            <source>ORVI - Casting (Void Evaluation)</source>
            <translation>ORVI - Casting（空洞评估）</translation>
        </message>
        <message>
            <source>Enable Functions</source>
            <translation>启用功能</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Do you want to delete all records in database?</source>
            <translation>是否删除数据库中的所有记录？</translation>
        </message>
        <message>
            <source>Reducing data keeping period may delete records beyond this period.</source>
            <translation>缩短数据保留期限可能会删除超出该期限的记录。</translation>
        </message>
    </context>
    <context>
        <name>ovSettingsReader</name>
        <message>
            <source>settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>earlier settings</source>
            <translation>早期设置</translation>
        </message>
        <message>
            <source>The %1 file %2 is damaged (%3); it was set aside as %4 and a new one is started.</source>
            <translation>%1 文件 %2 已损坏（%3）；已另存为 %4，并开始使用新文件。</translation>
        </message>
        <message>
            <source>(could not be moved)</source>
            <translation>（无法移动）</translation>
        </message>
        <message>
            <source>The %1 file %2 held values that cannot be read (%3): %4 dropped, %5; the file as it was is kept as %6.</source>
            <translation>%1 文件 %2 含有无法读取的值（%3）：已丢弃 %4，%5；原文件保存为 %6。</translation>
        </message>
        <message>
            <source>every value</source>
            <translation>所有值</translation>
        </message>
        <message>
            <source>every other value kept</source>
            <translation>其他值均已保留</translation>
        </message>
        <message>
            <source>a new file is started</source>
            <translation>已开始新文件</translation>
        </message>
        <message>
            <source>(could not be copied)</source>
            <translation>（无法复制）</translation>
        </message>
        <message>
            <source>ORVI&apos;s setting %1 in %2 cannot be read (%3); %4 is used instead.</source>
            <translation>无法读取 %2 中的 ORVI 设置 %1（%3）；改用 %4。</translation>
        </message>
        <message>
            <source>The %1 file %2 cannot be read (%3) and could not be set aside; the defaults are used.</source>
            <translation>无法读取 %1 文件 %2（%3），也无法将其移到一旁；将使用默认值。</translation>
        </message>
        <message>
            <source>The %1 file %2 cannot be read (%3); it was kept as %4 and a new one is started (%5).</source>
            <translation>无法读取 %1 文件 %2（%3）；已将其保留为 %4 并新建一个文件（%5）。</translation>
        </message>
        <message>
            <source>the values that could be read are kept, the defaults fill the rest</source>
            <translation>可读取的值被保留，其余用默认值补齐</translation>
        </message>
        <message>
            <source>with the defaults</source>
            <translation>使用默认值</translation>
        </message>
    </context>
    <context>
        <name>ovSettingsUDP</name>
        <message>
            <source>Dialog</source>
            <translation>对话框</translation>
        </message>
        <message>
            <source>Return Strings</source>
            <translation>返回字符串</translation>
        </message>
        <message>
            <source>if alignement error, return :</source>
            <translation>对齐错误时返回：</translation>
        </message>
        <message>
            <source>if no object exists, return :</source>
            <translation>无对象时返回：</translation>
        </message>
    </context>
    <context>
        <name>ovSideLanguage</name>
        <message>
            <source>English</source>
            <translation>英语</translation>
        </message>
    </context>
    <context>
        <name>ovStatistics</name>
        <message>
            <source>Image</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>defect</source>
            <translation>defect</translation>
        </message>
        <message>
            <source>%1 does not fit into one .xls sheet (at most %2 rows and %3 columns); choose CSV for it.</source>
            <translation>%1 无法放入一个 .xls 工作表（最多 %2 行、%3 列），请选择 CSV。</translation>
        </message>
        <message>
            <source>Exporting results...</source>
            <translation>正在导出结果...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Export cancelled; %1 was not changed.</source>
            <translation>导出已取消；%1 未更改。</translation>
        </message>
        <message>
            <source>unable to save file(%1) in %2</source>
            <translation>无法在 %2 中保存文件(%1)</translation>
        </message>
        <message>
            <source>Unable to save file</source>
            <translation>无法保存文件</translation>
        </message>
        <message>
            <source>Measurement Tools</source>
            <translation>测量工具</translation>
        </message>
        <message>
            <source>Image Defects</source>
            <translation>图像缺陷</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>导出</translation>
        </message>
    </context>
    <context>
        <name>ovStatusBar</name>
        <message>
            <source>Preparing the picture...</source>
            <translation>正在准备图像...</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1：%2</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>还有 %1 个</translation>
        </message>
        <message>
            <source>%1 was not loaded: %2</source>
            <translation>%1 未加载：%2</translation>
        </message>
        <message>
            <source>%1 of the %2 files chosen were not loaded: %3</source>
            <translation>所选的 %2 个文件中有 %1 个未加载：%3</translation>
        </message>
        <message>
            <source>%1 (and %2 more)</source>
            <translation>%1（另有 %2 项）</translation>
        </message>
    </context>
    <context>
        <name>ovStoreFile</name>
        <message>
            <source>it is a symbolic link to %1</source>
            <translation>它是指向 %1 的符号链接</translation>
        </message>
        <message>
            <source>it is a folder</source>
            <translation>它是文件夹</translation>
        </message>
        <message>
            <source>it is no file</source>
            <translation>它不是文件</translation>
        </message>
        <message>
            <source>no table %1</source>
            <translation>没有表 %1</translation>
        </message>
        <message>
            <source>its table %1 has the columns (%2)</source>
            <translation>其表 %1 的列为（%2）</translation>
        </message>
        <message>
            <source>a table %1 of another program</source>
            <translation>另一个程序的表 %1</translation>
        </message>
        <message>
            <source>what was written could not be read back as written</source>
            <translation>写入的内容无法按写入时的样子读回</translation>
        </message>
        <message>
            <source>its table %1 has an index or a constraint of another program (%2)</source>
            <translation>其表 %1 带有另一个程序的索引或约束（%2）</translation>
        </message>
        <message>
            <source>a trigger %1 of another program</source>
            <translation>另一个程序的触发器 %1</translation>
        </message>
        <message>
            <source>a view %1 of another program</source>
            <translation>另一个程序的视图 %1</translation>
        </message>
    </context>
    <context>
        <name>ovTemplateSettings</name>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>Template Settings</source>
            <translation>模板设置</translation>
        </message>
        <message>
            <source>Templates Directory Settings</source>
            <translation>模板目录设置</translation>
        </message>
        <message>
            <source>Templates Path:</source>
            <translation>模板路径：</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>默认</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Filename</source>
            <translation>文件名</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>日期</translation>
        </message>
        <message>
            <source>Open Directory</source>
            <translation>打开目录</translation>
        </message>
    </context>
    <context>
        <name>ovToolBar_MTProperty</name>
        <message>
            <source>MT Property</source>
            <translation>MT 属性</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 用途</translation>
        </message>
        <message>
            <source>Alpha Value of Fill Color</source>
            <translation>填充颜色的 Alpha 值</translation>
        </message>
        <message>
            <source>Pen: </source>
            <translation>画笔： </translation>
        </message>
        <message>
            <source>Change MT Border Size</source>
            <translation>更改 MT 边框大小</translation>
        </message>
        <message>
            <source>Change MT Pen Type</source>
            <translation>更改 MT 画笔类型</translation>
        </message>
        <message>
            <source>Change MT Border Color</source>
            <translation>更改 MT 边框颜色</translation>
        </message>
        <message>
            <source>Change MT Fill Color</source>
            <comment>Fill color</comment>
            <translation>更改 MT 填充颜色</translation>
        </message>
        <message>
            <source>MT Opacity:</source>
            <translation>MT 不透明度：</translation>
        </message>
        <message>
            <source>Change Whole MT Opacity</source>
            <translation>更改整个 MT 的不透明度</translation>
        </message>
        <message>
            <source>Font:</source>
            <translation>字体：</translation>
        </message>
        <message>
            <source>Font Size</source>
            <translation>字体大小</translation>
        </message>
        <message>
            <source>X:</source>
            <translation>X：</translation>
        </message>
        <message>
            <source>Y:</source>
            <translation>Y：</translation>
        </message>
        <message>
            <source>Width:</source>
            <translation>宽度：</translation>
        </message>
        <message>
            <source>Height:</source>
            <translation>高度：</translation>
        </message>
        <message>
            <source> px</source>
            <translation> px</translation>
        </message>
        <message>
            <source>Multiple Selection</source>
            <translation>多选</translation>
        </message>
        <message>
            <source> Min: %1   Max: %2  Mean: %3  StdDev: %4</source>
            <translation> 最小：%1   最大：%2  平均：%3  标准差：%4</translation>
        </message>
        <message>
            <source>Pen size error</source>
            <translation>画笔大小错误</translation>
        </message>
        <message>
            <source>Pen size should be lower than 101</source>
            <translation>画笔大小应小于 101</translation>
        </message>
        <message>
            <source>NoPen</source>
            <translation>无线条</translation>
        </message>
        <message>
            <source>SolidLine</source>
            <translation>实线</translation>
        </message>
        <message>
            <source>DashLine</source>
            <translation>虚线</translation>
        </message>
        <message>
            <source>DotLine</source>
            <translation>点线</translation>
        </message>
        <message>
            <source>DashDotLine</source>
            <translation>点划线</translation>
        </message>
        <message>
            <source>DashDotDotLine</source>
            <translation>双点划线</translation>
        </message>
    </context>
    <context>
        <name>ovTopRibbon</name>
        <message>
            <source>TUTORIAL</source>
            <translation>教程</translation>
        </message>
        <message>
            <source>FILE</source>
            <translation>文件</translation>
        </message>
        <message>
            <source>VIEW</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>MEASURE</source>
            <translation>测量</translation>
        </message>
        <message>
            <source>IMAGE</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>FILTERS</source>
            <translation>滤镜</translation>
        </message>
        <message>
            <source>Top Ribbon</source>
            <translation>顶部功能区</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>Languages</source>
            <translation>语言</translation>
        </message>
        <message>
            <source>Korean</source>
            <translation>韩语</translation>
        </message>
        <message>
            <source>Chinese</source>
            <translation>中文</translation>
        </message>
        <message>
            <source>Japanese</source>
            <translation>日语</translation>
        </message>
        <message>
            <source>English</source>
            <translation>英语</translation>
        </message>
        <message>
            <source>Image library</source>
            <translation>图像库</translation>
        </message>
    </context>
    <context>
        <name>ovTreeWidget_DockImages</name>
        <message>
            <source>Rename</source>
            <translation>重命名</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
        <message>
            <source>Remove All</source>
            <translation>全部移除</translation>
        </message>
        <message>
            <source>Show in Explorer</source>
            <translation>在资源管理器中显示</translation>
        </message>
        <message>
            <source>Alignment Error</source>
            <translation>对齐错误</translation>
        </message>
        <message>
            <source>No Template</source>
            <translation>无模板</translation>
        </message>
        <message>
            <source>No Object</source>
            <translation>无对象</translation>
        </message>
        <message>
            <source>Unknown Error</source>
            <translation>未知错误</translation>
        </message>
        <message>
            <source>Manually set GOOD</source>
            <translation>手动设为 GOOD</translation>
        </message>
        <message>
            <source>Manually set NG</source>
            <translation>手动设为 NG</translation>
        </message>
        <message>
            <source>Remove Image [%1]? </source>
            <translation>移除图像 [%1]？ </translation>
        </message>
        <message>
            <source>Remove Image</source>
            <translation>移除图像</translation>
        </message>
        <message>
            <source>Remove Images [%1]? </source>
            <translation>移除图像 [%1]？ </translation>
        </message>
        <message>
            <source>Remove Images</source>
            <translation>移除图像</translation>
        </message>
        <message>
            <source>Remove Images [%1 ...]? </source>
            <translation>移除图像 [%1 ...]？ </translation>
        </message>
        <message>
            <source>Remove Images: </source>
            <translation>移除图像： </translation>
        </message>
        <message>
            <source>Remove All Images ? </source>
            <translation>移除所有图像？ </translation>
        </message>
        <message>
            <source>Properties</source>
            <translation>属性</translation>
        </message>
    </context>
    <context>
        <name>ovUDPClient</name>
        <message>
            <source>Replies cannot be received: port %1 is in use (%2).</source>
            <translation>无法接收应答：端口 %1 已被占用（%2）。</translation>
        </message>
        <message>
            <source>VUDPClient</source>
            <translation>UDP 测试客户端</translation>
        </message>
        <message>
            <source>Commands</source>
            <translation>命令</translation>
        </message>
        <message>
            <source>Image IDs</source>
            <translation>图像 ID</translation>
        </message>
        <message>
            <source>Template Names</source>
            <translation>模板名称</translation>
        </message>
        <message>
            <source>Parameter</source>
            <translation>参数</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>信息</translation>
        </message>
        <message>
            <source>Send UDP Package</source>
            <translation>发送 UDP 数据包</translation>
        </message>
        <message>
            <source>Loop</source>
            <translation>循环</translation>
        </message>
        <message>
            <source>Not sent: %1</source>
            <translation>未发送：%1</translation>
        </message>
        <message>
            <source>Select one or more files to open</source>
            <translation>选择要打开的一个或多个文件</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</source>
            <translation>图像 (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</translation>
        </message>
        <message>
            <source>Script</source>
            <translation>脚本</translation>
        </message>
        <message>
            <source>Add Image</source>
            <translation>添加图像</translation>
        </message>
        <message>
            <source>Add Image With Template</source>
            <translation>添加带模板的图像</translation>
        </message>
        <message>
            <source>Add Image With Calibration</source>
            <translation>添加图像并校准</translation>
        </message>
        <message>
            <source>Add Image With Template Loop</source>
            <translation>循环添加带模板的图像</translation>
        </message>
        <message>
            <source>Remove Image</source>
            <translation>移除图像</translation>
        </message>
        <message>
            <source>Remove All Image</source>
            <translation>移除所有图像</translation>
        </message>
        <message>
            <source>Inspect Image</source>
            <translation>检测图像</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>校准</translation>
        </message>
        <message>
            <source>Show Window</source>
            <translation>显示窗口</translation>
        </message>
        <message>
            <source>Hide Window</source>
            <translation>隐藏窗口</translation>
        </message>
        <message>
            <source>Show Image</source>
            <translation>显示图像</translation>
        </message>
        <message>
            <source>Generate Report</source>
            <translation>生成报告</translation>
        </message>
        <message>
            <source>Integrate Report</source>
            <translation>合并报告</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>捕获图像</translation>
        </message>
        <message>
            <source>Get Version</source>
            <translation>获取版本</translation>
        </message>
        <message>
            <source>Get All Template Names</source>
            <translation>获取所有模板名称</translation>
        </message>
        <message>
            <source>Get Defect Info</source>
            <translation>获取缺陷信息</translation>
        </message>
        <message>
            <source>Get ROI List</source>
            <translation>获取 ROI 列表</translation>
        </message>
        <message>
            <source>Get All Image IDs</source>
            <translation>获取所有图像 ID</translation>
        </message>
        <message>
            <source>Auto Inspection Started</source>
            <translation>自动检测已开始</translation>
        </message>
        <message>
            <source>Auto Inspection Stopped</source>
            <translation>自动检测已停止</translation>
        </message>
        <message>
            <source>Feedback</source>
            <translation>反馈</translation>
        </message>
        <message>
            <source>InspectROIs</source>
            <translation>检测 ROI</translation>
        </message>
        <message>
            <source>[Send ACK=%1] cmd=%2</source>
            <translation>[发送 ACK=%1] 命令=%2</translation>
        </message>
        <message>
            <source>[Recv ACK=%1] cmd=%2,len=%3,para=%4,elapsed time=%5</source>
            <translation>[接收 ACK=%1] 结果=%2，长度=%3，参数=%4，耗时=%5</translation>
        </message>
    </context>
    <context>
        <name>ovUnitNames</name>
        <message>
            <source>pixels</source>
            <translation>像素</translation>
        </message>
        <message>
            <source>nanometer</source>
            <translation>纳米</translation>
        </message>
        <message>
            <source>micrometer</source>
            <translation>微米</translation>
        </message>
        <message>
            <source>millimeter</source>
            <translation>毫米</translation>
        </message>
        <message>
            <source>centimeter</source>
            <translation>厘米</translation>
        </message>
        <message>
            <source>meter</source>
            <translation>米</translation>
        </message>
        <message>
            <source>inch</source>
            <translation>英寸</translation>
        </message>
    </context>
    <context>
        <name>ovUpdateChecker</name>
        <message>
            <source>The update server refused the connection.</source>
            <translation>更新服务器拒绝了连接。</translation>
        </message>
        <message>
            <source>The update server&apos;s name could not be found.</source>
            <translation>找不到更新服务器的名称。</translation>
        </message>
        <message>
            <source>The update server sent the request on from address to address without end.</source>
            <translation>更新服务器不断地将请求转向其他地址。</translation>
        </message>
        <message>
            <source>The update server closed the connection before it answered in full.</source>
            <translation>更新服务器在完整应答之前关闭了连接。</translation>
        </message>
        <message>
            <source>The update server&apos;s certificate could not be trusted.</source>
            <translation>无法信任更新服务器的证书。</translation>
        </message>
        <message>
            <source>The update server answered with the error %1.</source>
            <translation>更新服务器返回了错误 %1。</translation>
        </message>
        <message>
            <source>The update server could not be reached.</source>
            <translation>无法连接到更新服务器。</translation>
        </message>
        <message>
            <source>The update check did not end within %1 s.</source>
            <translation>更新检查未在 %1 秒内结束。</translation>
        </message>
        <message>
            <source>The update server did not answer within %1 s.</source>
            <translation>更新服务器未在 %1 秒内应答。</translation>
        </message>
        <message>
            <source>no answer within %1 ms</source>
            <translation>%1 毫秒内无应答</translation>
        </message>
        <message>
            <source>The update description names no usable installer file.</source>
            <translation>更新说明中没有可用的安装程序文件名。</translation>
        </message>
        <message>
            <source>No download server is set.</source>
            <translation>未设置下载服务器。</translation>
        </message>
        <message>
            <source>The installer cannot be written to %1.</source>
            <translation>无法将安装程序写入 %1。</translation>
        </message>
        <message>
            <source>The download server did not send anything for %1 s.</source>
            <translation>下载服务器在 %1 秒内未发送任何数据。</translation>
        </message>
        <message>
            <source>no data within %1 ms</source>
            <translation>%1 毫秒内无数据</translation>
        </message>
        <message>
            <source>The installer is %1 GB, more than the %2 GB an installer may have; it was not downloaded.</source>
            <translation>安装程序为 %1 GB，超过了允许的 %2 GB；未下载。</translation>
        </message>
        <message>
            <source>The installer is larger than the %1 GB an installer may have; it was not kept.</source>
            <translation>安装程序超过了允许的 %1 GB；未保留。</translation>
        </message>
        <message>
            <source>The download ended after %1 bytes, before the installer was whole.</source>
            <translation>下载在 %1 字节后中断，安装程序不完整。</translation>
        </message>
        <message>
            <source>The installer does not carry the published SHA-256; it was not kept.</source>
            <translation>安装程序与公布的 SHA-256 不符；未保留。</translation>
        </message>
    </context>
    <context>
        <name>ovUserDatabase</name>
        <message>
            <source>Administrator rights need the password: the no-password mode was not turned on by an administrator.</source>
            <translation>管理员权限需要密码：管理员未开启无密码模式。</translation>
        </message>
        <message>
            <source>Only an administrator can let the template lock open without a password.</source>
            <translation>只有管理员可以允许无密码解除模板锁定。</translation>
        </message>
        <message>
            <source>Too many wrong passwords. Please wait %1 seconds and try again.</source>
            <translation>密码错误次数过多，请等待 %1 秒后重试。</translation>
        </message>
        <message>
            <source>The administrator password store could not be written: %1</source>
            <translation>无法写入管理员密码存储：%1</translation>
        </message>
        <message>
            <source>The administrator password store was damaged; the next request for administrator rights sets a new password.</source>
            <translation>管理员密码存储已损坏；下次请求管理员权限时将设置新密码。</translation>
        </message>
        <message>
            <source>An administrator password is already set; only the current password can change it.</source>
            <translation>已设置管理员密码；只有使用当前密码才能更改。</translation>
        </message>
        <message>
            <source>The former built-in administrator password no longer applies; the next request for administrator rights sets a new password.</source>
            <translation>以前的内置管理员密码已不再适用；下次请求管理员权限时将设置新密码。</translation>
        </message>
    </context>
    <context>
        <name>ovUserManagerment</name>
        <message>
            <source>User Managerment</source>
            <translation>用户管理</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>密码：</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Change Password</source>
            <translation>更改密码</translation>
        </message>
        <message>
            <source>Current Password:</source>
            <translation>当前密码：</translation>
        </message>
        <message>
            <source>New Password:</source>
            <translation>新密码：</translation>
        </message>
        <message>
            <source>Confirm Password:</source>
            <translation>确认密码：</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>登录</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Incorrect username or password format! Please try again.</source>
            <translation>用户名或密码格式不正确！请重试。</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>错误</translation>
        </message>
        <message>
            <source>Incorrect password! Please try again.</source>
            <translation>密码不正确！请重试。</translation>
        </message>
        <message>
            <source>Invalid password format! Please try again (minimum length is 4).</source>
            <translation>密码格式无效！请重试（最小长度为 4）。</translation>
        </message>
        <message>
            <source>Two passwords do not match, please try again.</source>
            <translation>两次输入的密码不一致，请重试。</translation>
        </message>
        <message>
            <source>Message</source>
            <translation>消息</translation>
        </message>
        <message>
            <source>Current Password is not correct, please try again.</source>
            <translation>当前密码不正确，请重试。</translation>
        </message>
        <message>
            <source>Your password has been successfully changed.</source>
            <translation>密码已成功更改。</translation>
        </message>
        <message>
            <source>No administrator password has been set yet. Choose one of at least %1 characters and type it twice; it then grants administrator rights.</source>
            <translation>尚未设置管理员密码。请设置一个至少 %1 个字符的密码并输入两次；此密码将授予管理员权限。</translation>
        </message>
        <message>
            <source>Set Administrator Password</source>
            <translation>设置管理员密码</translation>
        </message>
        <message>
            <source>The administrator password could not be stored in %1.</source>
            <translation>无法将管理员密码保存到 %1。</translation>
        </message>
        <message>
            <source>An administrator password has been set meanwhile. Please log in with it.</source>
            <translation>在此期间已设置了管理员密码。请使用该密码登录。</translation>
        </message>
    </context>
    <context>
        <name>ovVoidEditorDialog</name>
        <message>
            <source>Pixel Pencil</source>
            <translation>像素铅笔</translation>
        </message>
        <message>
            <source>Pencil</source>
            <translation>铅笔</translation>
        </message>
        <message>
            <source>Region Pencil</source>
            <translation>区域铅笔</translation>
        </message>
        <message>
            <source>Paint Bucket</source>
            <translation>油漆桶</translation>
        </message>
        <message>
            <source>Region Growing</source>
            <translation>区域生长</translation>
        </message>
        <message>
            <source>Eraser</source>
            <translation>橡皮擦</translation>
        </message>
        <message>
            <source>Region Eraser</source>
            <translation>区域橡皮擦</translation>
        </message>
        <message>
            <source>Erase Region</source>
            <translation>擦除区域</translation>
        </message>
        <message>
            <source>Connected Eraser</source>
            <translation>连通橡皮擦</translation>
        </message>
        <message>
            <source>Update</source>
            <translation>更新</translation>
        </message>
        <message>
            <source>Backward</source>
            <translation>后退</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>Void Editor</source>
            <translation>空洞编辑器</translation>
        </message>
    </context>
    <context>
        <name>ovVoidEditorSetting</name>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>Pen Size:</source>
            <translation>画笔大小：</translation>
        </message>
        <message>
            <source>Pen Color:</source>
            <translation>画笔颜色：</translation>
        </message>
        <message>
            <source>Eraser Size:</source>
            <translation>橡皮擦大小：</translation>
        </message>
        <message>
            <source>Eraser Color:</source>
            <translation>橡皮擦颜色：</translation>
        </message>
        <message>
            <source>Paint Bucket Para.</source>
            <translation>油漆桶参数</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>半径</translation>
        </message>
        <message>
            <source>Factor</source>
            <translation>系数</translation>
        </message>
        <message>
            <source>Iteration</source>
            <translation>迭代</translation>
        </message>
    </context>
    <context>
        <name>ovVoidInspector</name>
        <message>
            <source>Void inspection of %1 skipped: %2</source>
            <translation>已跳过 %1 的空洞检测：%2</translation>
        </message>
        <message>
            <source>The edited void mask does not fit the image; the voids were not judged again.</source>
            <translation>编辑后的空洞掩膜与图像不匹配，未重新判定空洞。</translation>
        </message>
        <message>
            <source>The void result image was not written: the image has no file.</source>
            <translation>未写入空洞结果图像：图像没有文件。</translation>
        </message>
        <message>
            <source>Void result image written: %1</source>
            <translation>已写入空洞结果图像：%1</translation>
        </message>
        <message>
            <source>The void result image could not be written: %1</source>
            <translation>无法写入空洞结果图像：%1</translation>
        </message>
        <message>
            <source>The void result image was not written: %1 lies inside the template folder.</source>
            <translation>未写入空洞结果图像：%1 位于模板文件夹内。</translation>
        </message>
        <message>
            <source>The void result image was not written: %1 %2</source>
            <translation>未写入空洞结果图像：%1 %2</translation>
        </message>
    </context>
    <context>
        <name>ovWatcherRun</name>
        <message>
            <source>The file name contains &quot;;&quot; or a control character.</source>
            <translation>文件名包含“;”或控制字符。</translation>
        </message>
        <message>
            <source>No template of the model lists this image.</source>
            <translation>该型号没有列出此图像的模板。</translation>
        </message>
        <message>
            <source>ORVI answered %1 to request %2 for %3: %4</source>
            <translation>ORVI 对 %3 的请求 %2 应答 %1：%4</translation>
        </message>
        <message>
            <source>ORVI did not answer the %1 of %2.</source>
            <translation>ORVI 未应答 %2 的 %1。</translation>
        </message>
        <message>
            <source>capture</source>
            <translation>截图</translation>
        </message>
        <message>
            <source>report request</source>
            <translation>报告请求</translation>
        </message>
        <message>
            <source>ORVI answers again; %1 is sent again.</source>
            <translation>ORVI 已恢复应答；重新发送 %1。</translation>
        </message>
        <message>
            <source>ORVI did not answer within %1 s; the image was not inspected.</source>
            <translation>ORVI 在 %1 秒内未应答；该图像未被检测。</translation>
        </message>
        <message>
            <source>%1 is not complete yet; it is handed over once it is.</source>
            <translation>%1 尚未写完；写完后再交给 ORVI。</translation>
        </message>
        <message>
            <source>%1 went from the folder before it was complete.</source>
            <translation>%1 在完整之前已从文件夹中消失。</translation>
        </message>
        <message>
            <source>%1 was handed over to ORVI: %2</source>
            <translation>%1 已交给 ORVI：%2</translation>
        </message>
        <message>
            <source>ORVI has room again; %1 was handed over.</source>
            <translation>ORVI 再次有空间；已移交 %1。</translation>
        </message>
        <message>
            <source>ORVI has no room for %1 now; it is handed over again once ORVI has room.</source>
            <translation>ORVI 目前没有空间容纳 %1；待 ORVI 有空间时将再次移交。</translation>
        </message>
        <message>
            <source>ORVI had no room for it within %1 s; the image was not inspected.</source>
            <translation>ORVI 在 %1 秒内没有空间；该图像未检测。</translation>
        </message>
    </context>
    <context>
        <name>ovWebImageFetcher</name>
        <message>
            <source>only http and https addresses are fetched</source>
            <translation>仅获取 http 和 https 地址</translation>
        </message>
        <message>
            <source>the download is larger than %1 bytes</source>
            <translation>下载内容大于 %1 字节</translation>
        </message>
        <message>
            <source>the download cannot be kept for reading: %1</source>
            <translation>无法保存下载内容以供读取：%1</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_ImageBrowser</name>
        <message>
            <source>ovWidget_ImageBrowser</source>
            <translation>ovWidget_ImageBrowser</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>预览</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>下一个</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_ImageProcessing</name>
        <message>
            <source>Image Processing</source>
            <translation>图像处理</translation>
        </message>
        <message>
            <source>Tools</source>
            <translation>工具</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>滤镜</translation>
        </message>
        <message>
            <source>History</source>
            <translation>历史</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>应用</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>重做</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>撤销</translation>
        </message>
        <message>
            <source>[FilterPanel] Set processing image is NULL</source>
            <translation>[滤镜面板] 设置的处理图像为 NULL</translation>
        </message>
        <message>
            <source>[FilterPanel] Set processing image %1</source>
            <translation>[滤镜面板] 设置处理图像 %1</translation>
        </message>
        <message>
            <source>The filter &quot;%1&quot; could not be applied to this image.</source>
            <translation>无法将滤镜“%1”应用于此图像。</translation>
        </message>
        <message>
            <source>The filter &quot;%1&quot; works on 8- and 16-bit grey and 8-bit colour pixels: %2 is left unchanged (%3).</source>
            <translation>滤波器“%1”仅适用于 8 位和 16 位灰度及 8 位彩色像素：%2 保持不变（%3）。</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_ImageReport</name>
        <message>
            <source>Kelmar Visual Systems</source>
            <translation>Kelmar Visual Systems</translation>
        </message>
        <message>
            <source>Inspection Report</source>
            <translation>检测报告</translation>
        </message>
        <message>
            <source>this report is generated by ORVI</source>
            <translation>本报告由 ORVI 生成</translation>
        </message>
        <message>
            <source>KELM</source>
            <translation>KELM</translation>
        </message>
        <message>
            <source>VPanelReportImages</source>
            <translation>VPanelReportImages</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>Printer setting</source>
            <translation>打印机设置</translation>
        </message>
        <message>
            <source>Setup</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>打印</translation>
        </message>
        <message>
            <source>Open PDF</source>
            <translation>打开 PDF</translation>
        </message>
        <message>
            <source>Cover Page</source>
            <translation>封面</translation>
        </message>
        <message>
            <source>Company:</source>
            <translation>公司：</translation>
        </message>
        <message>
            <source>Title:</source>
            <translation>标题：</translation>
        </message>
        <message>
            <source>Subtitle:</source>
            <translation>副标题：</translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>名称：</translation>
        </message>
        <message>
            <source>Date:</source>
            <translation>日期：</translation>
        </message>
        <message>
            <source>Description:</source>
            <translation>描述：</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>Current Image</source>
            <translation>当前图像</translation>
        </message>
        <message>
            <source>Selected Images</source>
            <translation>所选图像</translation>
        </message>
        <message>
            <source>All Images</source>
            <translation>所有图像</translation>
        </message>
        <message>
            <source>Contents</source>
            <translation>内容</translation>
        </message>
        <message>
            <source>Measurement Tools Statistics</source>
            <translation>测量工具统计</translation>
        </message>
        <message>
            <source>Defects Statistics</source>
            <translation>缺陷统计</translation>
        </message>
        <message>
            <source>Update Preview</source>
            <translation>更新预览</translation>
        </message>
        <message>
            <source>View All</source>
            <translation>查看全部</translation>
        </message>
        <message>
            <source>View Single</source>
            <translation>单页查看</translation>
        </message>
        <message>
            <source>Fit Whole Page</source>
            <translation>适合整页</translation>
        </message>
        <message>
            <source>Fit Page Width</source>
            <translation>适合页宽</translation>
        </message>
        <message>
            <source>Zoom In</source>
            <translation>放大</translation>
        </message>
        <message>
            <source>Zoom Out</source>
            <translation>缩小</translation>
        </message>
        <message>
            <source>Save as PDF</source>
            <translation>另存为 PDF</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>预览</translation>
        </message>
        <message>
            <source>Export as PDF</source>
            <translation>导出为 PDF</translation>
        </message>
        <message>
            <source>PDF File(*.pdf)</source>
            <translation>PDF 文件(*.pdf)</translation>
        </message>
        <message>
            <source>Overview   --- Image is %1</source>
            <translation>概述   --- 图像为 %1</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>GOOD</source>
            <translation>GOOD</translation>
        </message>
        <message>
            <source>Overview   --- Image is NOT Inspected</source>
            <translation>概述   --- 图像未检测</translation>
        </message>
        <message>
            <source>Calibration : 1 pixel = %1 %2.</source>
            <translation>校准：1 像素 = %1 %2。</translation>
        </message>
        <message>
            <source>Calibration : NOT calibrated.</source>
            <translation>校准：未校准。</translation>
        </message>
        <message>
            <source>Total ROI number : %1 | %2</source>
            <translation>ROI 总数：%1 | %2</translation>
        </message>
        <message>
            <source>Measurement Tools</source>
            <translation>测量工具</translation>
        </message>
        <message>
            <source>Image Defects</source>
            <translation>图像缺陷</translation>
        </message>
        <message>
            <source>The PDF file %1 could not be written.</source>
            <translation>无法写入 PDF 文件 %1。</translation>
        </message>
        <message>
            <source>No program opened the PDF file; the report is kept at %1.</source>
            <translation>没有程序打开该 PDF 文件；报告保存在 %1。</translation>
        </message>
        <message>
            <source>[This document is generated by ORVI ]</source>
            <translation>[本文档由 ORVI 生成 ]</translation>
        </message>
        <message>
            <source> | width=%1%2, height=%3%4, %5bit, %6channel</source>
            <translation> | 宽度=%1%2，高度=%3%4，%5 位，%6 通道</translation>
        </message>
        <message>
            <source>PDF report</source>
            <translation>PDF 报告</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_Measurements</name>
        <message>
            <source>Chord</source>
            <translation>弦</translation>
        </message>
        <message>
            <source>Point</source>
            <translation>点</translation>
        </message>
        <message>
            <source>Free Line</source>
            <translation>自由线</translation>
        </message>
        <message>
            <source>Vertical Line</source>
            <translation>垂直线</translation>
        </message>
        <message>
            <source>Horizontal Line</source>
            <translation>水平线</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>圆</translation>
        </message>
        <message>
            <source>Ellipse</source>
            <translation>椭圆</translation>
        </message>
        <message>
            <source>Circle from center</source>
            <translation>从中心画圆</translation>
        </message>
        <message>
            <source>Circle to Circle</source>
            <translation>圆到圆</translation>
        </message>
        <message>
            <source>Circle from three Points</source>
            <translation>三点画圆</translation>
        </message>
        <message>
            <source>Rectangle</source>
            <translation>矩形</translation>
        </message>
        <message>
            <source>Alignment Tool</source>
            <translation>对齐工具</translation>
        </message>
        <message>
            <source>Rectangle Auto</source>
            <translation>自动矩形</translation>
        </message>
        <message>
            <source>Polygon</source>
            <translation>多边形</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>文本</translation>
        </message>
        <message>
            <source>Perpendicular tool</source>
            <translation>垂直工具</translation>
        </message>
        <message>
            <source>Angle from three points</source>
            <translation>三点角度</translation>
        </message>
        <message>
            <source>Angle from two lines</source>
            <translation>两线夹角</translation>
        </message>
        <message>
            <source>Vertical Ruler</source>
            <translation>垂直标尺</translation>
        </message>
        <message>
            <source>Horizontal Ruler</source>
            <translation>水平标尺</translation>
        </message>
        <message>
            <source>Fit Points</source>
            <translation>拟合点</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>箭头</translation>
        </message>
        <message>
            <source>Vertical Arrow</source>
            <translation>垂直箭头</translation>
        </message>
        <message>
            <source>Horizontal Arrow</source>
            <translation>水平箭头</translation>
        </message>
        <message>
            <source>Measurements</source>
            <translation>测量</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>Please login as Admin to unlock Template</source>
            <translation>请以管理员身份登录以解锁模板</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_Plotting</name>
        <message>
            <source>AnimationX</source>
            <translation>X 轴动画</translation>
        </message>
        <message>
            <source>AnimationY</source>
            <translation>Y 轴动画</translation>
        </message>
        <message>
            <source>AnimationZ</source>
            <translation>Z 轴动画</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>反相</translation>
        </message>
        <message>
            <source>Ortho</source>
            <translation>正交</translation>
        </message>
        <message>
            <source>Full Image</source>
            <translation>完整图像</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>已停止</translation>
        </message>
        <message>
            <source>Float</source>
            <translation>浮动</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_PrintImages</name>
        <message>
            <source>Print Images</source>
            <translation>打印图像</translation>
        </message>
        <message>
            <source>Print parameters</source>
            <translation>打印参数</translation>
        </message>
        <message>
            <source>Printers</source>
            <translation>打印机</translation>
        </message>
        <message>
            <source>Setup</source>
            <translation>设置</translation>
        </message>
        <message>
            <source> Title</source>
            <translation> 标题</translation>
        </message>
        <message>
            <source>No text</source>
            <translation>无文本</translation>
        </message>
        <message>
            <source>File name (2 lines)</source>
            <translation>文件名（2 行）</translation>
        </message>
        <message>
            <source>Text (2 lines)</source>
            <translation>文本（2 行）</translation>
        </message>
        <message>
            <source>View</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>High Quality</source>
            <translation>高质量</translation>
        </message>
        <message>
            <source>View All</source>
            <translation>查看全部</translation>
        </message>
        <message>
            <source>View Single</source>
            <translation>单页查看</translation>
        </message>
        <message>
            <source>Fit View</source>
            <translation>适合视图</translation>
        </message>
        <message>
            <source>Fit Width</source>
            <translation>适合宽度</translation>
        </message>
        <message>
            <source>Zoom In</source>
            <translation>放大</translation>
        </message>
        <message>
            <source>Zoom Out</source>
            <translation>缩小</translation>
        </message>
        <message>
            <source>Portrait</source>
            <translation>纵向</translation>
        </message>
        <message>
            <source>Landscape</source>
            <translation>横向</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>预览</translation>
        </message>
        <message>
            <source>Previous</source>
            <translation>上一个</translation>
        </message>
        <message>
            <source>1 / 1</source>
            <translation>1 / 1</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>下一个</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>打印</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>ovbBatchRun</name>
        <message>
            <source>Batch: template [%1] is not open, image %2 is not inspected</source>
            <translation>批处理：模板 [%1] 未打开，图像 %2 未检测</translation>
        </message>
        <message>
            <source>Batch: image not loaded [%1]: %2</source>
            <translation>批处理：未加载图像 [%1]：%2</translation>
        </message>
    </context>
    <context>
        <name>ovbBoardInspection</name>
        <message>
            <source>not inspected: the inspection was stopped</source>
            <translation>未检测：检测已停止</translation>
        </message>
        <message>
            <source>Target image is empty or Template image is empty</source>
            <translation>目标图像或模板图像为空</translation>
        </message>
        <message>
            <source>Target image size [%1x%2] != Template image size [%3x%4]</source>
            <translation>目标图像尺寸 [%1x%2] != 模板图像尺寸 [%3x%4]</translation>
        </message>
        <message>
            <source>[Inspection] %1: %2</source>
            <translation>[检测] %1：%2</translation>
        </message>
        <message>
            <source>The template was closed while image %1 was aligned to it</source>
            <translation>在图像 %1 与模板对齐时模板被关闭</translation>
        </message>
        <message>
            <source>No template is chosen: image %1 is not inspected</source>
            <translation>未选择模板：图像 %1 未检测</translation>
        </message>
        <message>
            <source>not inspected: %1</source>
            <translation>未检测：%1</translation>
        </message>
        <message>
            <source>not inspected yet</source>
            <translation>尚未检测</translation>
        </message>
    </context>
    <context>
        <name>ovbDialog_BatchTool</name>
        <message>
            <source>Open</source>
            <translation>打开</translation>
        </message>
        <message>
            <source>Open Config</source>
            <translation>打开配置</translation>
        </message>
        <message>
            <source>New Config</source>
            <translation>新建配置</translation>
        </message>
        <message>
            <source>Remove Config</source>
            <translation>移除配置</translation>
        </message>
        <message>
            <source>Inspect</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Batch Inspection</source>
            <translation>批量检测</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>Update Template</source>
            <translation>更新模板</translation>
        </message>
        <message>
            <source>Use Local Templates</source>
            <translation>使用本地模板</translation>
        </message>
        <message>
            <source>Clear ORVI</source>
            <translation>清空 ORVI</translation>
        </message>
        <message>
            <source>AutoConf</source>
            <translation>自动配置</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>停止</translation>
        </message>
        <message>
            <source>Apply:</source>
            <translation>应用：</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>重置</translation>
        </message>
        <message>
            <source>ClearORVI</source>
            <translation>清空 ORVI</translation>
        </message>
        <message>
            <source>UpdateMTs</source>
            <translation>更新 MT</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>保存</translation>
        </message>
        <message>
            <source>Set NG</source>
            <translation>设为 NG</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
        <message>
            <source>Select All</source>
            <translation>全选</translation>
        </message>
        <message>
            <source>On TOP</source>
            <translation>置顶</translation>
        </message>
        <message>
            <source> Only Show Comments Editor</source>
            <translation> 仅显示备注编辑器</translation>
        </message>
        <message>
            <source>Inspection Status</source>
            <translation>检测状态</translation>
        </message>
        <message>
            <source>Comments</source>
            <translation>备注</translation>
        </message>
        <message>
            <source>Assigning templates...</source>
            <translation>正在分配模板...</translation>
        </message>
        <message>
            <source>Found configure file</source>
            <translation>找到配置文件</translation>
        </message>
        <message>
            <source>No configure file</source>
            <translation>无配置文件</translation>
        </message>
        <message>
            <source>Total inspection time: %1 ms</source>
            <translation>总检测时间：%1 ms</translation>
        </message>
        <message>
            <source>Batch: %1 counts as NotMatch (%2)</source>
            <translation>批处理：%1 计为 NotMatch（%2）</translation>
        </message>
        <message>
            <source>Save Files</source>
            <translation>保存文件</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *bmp *tif)</source>
            <translation>图像 (*.png *.xpm *.jpg *bmp *tif)</translation>
        </message>
        <message>
            <source>Batch: not written: %1</source>
            <translation>批处理：未写入：%1</translation>
        </message>
        <message>
            <source>Frame%1</source>
            <translation>帧%1</translation>
        </message>
        <message>
            <source>Template</source>
            <translation>模板</translation>
        </message>
        <message>
            <source>Match</source>
            <translation>匹配</translation>
        </message>
        <message>
            <source>Creation</source>
            <translation>创建</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>时间</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名称</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>类型</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>状态</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Inspected Folder</source>
            <translation>已检测文件夹</translation>
        </message>
        <message>
            <source>Accuracy</source>
            <translation>准确率</translation>
        </message>
        <message>
            <source>Final Date</source>
            <translation>最终日期</translation>
        </message>
        <message>
            <source>This file cannot be read: %1</source>
            <translation>无法读取此文件：%1</translation>
        </message>
        <message>
            <source>no template is assigned to it</source>
            <translation>未分配模板</translation>
        </message>
        <message>
            <source>it cannot be read: %1</source>
            <translation>无法读取：%1</translation>
        </message>
        <message>
            <source>Not judged</source>
            <translation>未判定</translation>
        </message>
        <message>
            <source>Not judged: %1</source>
            <translation>未判定：%1</translation>
        </message>
        <message>
            <source>Batch: %1 was not judged: %2</source>
            <translation>批处理：%1 未判定：%2</translation>
        </message>
        <message>
            <source>Pictures not judged: %1</source>
            <translation>未判定的图片：%1</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1：%2</translation>
        </message>
    </context>
    <context>
        <name>ovbDialog_Export</name>
        <message>
            <source>Export Settings</source>
            <translation>导出设置</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>导出</translation>
        </message>
        <message>
            <source>Original Images</source>
            <translation>原始图像</translation>
        </message>
        <message>
            <source>Original Images with Templates</source>
            <translation>原始图像及模板</translation>
        </message>
        <message>
            <source>All Templates</source>
            <translation>所有模板</translation>
        </message>
        <message>
            <source>Choose</source>
            <translation>选择</translation>
        </message>
        <message>
            <source>Open Directory</source>
            <translation>打开目录</translation>
        </message>
        <message>
            <source>Directory already exists, Please choose another directory.</source>
            <translation>目录已存在，请选择其他目录。</translation>
        </message>
        <message>
            <source>Wrong directory format, Please choose another directory.</source>
            <translation>目录格式错误，请选择其他目录。</translation>
        </message>
        <message>
            <source>Files have been exported to </source>
            <translation>文件已导出到 </translation>
        </message>
        <message>
            <source>Files have been exported to %1, except:
%2</source>
            <translation>文件已导出到 %1，以下除外：
%2</translation>
        </message>
    </context>
    <context>
        <name>ovbDock_ToolProperties</name>
        <message>
            <source>Library</source>
            <translation>库</translation>
        </message>
        <message>
            <source>Kardo Tool Properties</source>
            <translation>Kardo 工具属性</translation>
        </message>
        <message>
            <source>Template ROI</source>
            <translation>模板 ROI</translation>
        </message>
        <message>
            <source>Current Image ROI</source>
            <translation>当前图像 ROI</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>表格</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
    </context>
    <context>
        <name>ovbInspection</name>
        <message>
            <source>Inspection</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Inspection of %1 [%2] failed: %3</source>
            <translation>%1 [%2] 检测失败：%3</translation>
        </message>
    </context>
    <context>
        <name>ovbLibrary</name>
        <message>
            <source>Kardo Library</source>
            <translation>Kardo 库</translation>
        </message>
        <message>
            <source>Current : </source>
            <translation>当前： </translation>
        </message>
        <message>
            <source>Add to Library</source>
            <translation>添加到库</translation>
        </message>
        <message>
            <source>Add to Image</source>
            <translation>添加到图像</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>重命名</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
    </context>
    <context>
        <name>ovbParaPanel</name>
        <message>
            <source>Inspection parameters can be changed by an administrator only.</source>
            <translation>只有管理员才能更改检测参数。</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_3Section</name>
        <message>
            <source>3Section</source>
            <translation>3Section</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>参数</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Vertical</source>
            <translation>垂直</translation>
        </message>
        <message>
            <source>R-Chip</source>
            <translation>电阻芯片</translation>
        </message>
        <message>
            <source>Threshold Offset:</source>
            <translation>阈值偏移：</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>检查焊料面积 (2D)：</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比例</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>像素</translation>
        </message>
        <message>
            <source>check area by </source>
            <translation>面积检查方式 </translation>
        </message>
        <message>
            <source>base size =</source>
            <translation>基准尺寸 =</translation>
        </message>
        <message>
            <source>minimum = </source>
            <translation>最小 = </translation>
        </message>
        <message>
            <source>maximum = </source>
            <translation>最大 = </translation>
        </message>
        <message>
            <source>Check Solder Volume (3D) :</source>
            <translation>检查焊料体积 (3D)：</translation>
        </message>
        <message>
            <source>check volume by </source>
            <translation>体积检查方式 </translation>
        </message>
        <message>
            <source>base size = </source>
            <translation>基准尺寸 = </translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>检查边界</translation>
        </message>
        <message>
            <source>offset &lt;= </source>
            <translation>偏移 &lt;= </translation>
        </message>
        <message>
            <source>Check Side OverHang :</source>
            <translation>检查侧面偏移：</translation>
        </message>
        <message>
            <source>Check End OverHang :</source>
            <translation>检查端部偏移：</translation>
        </message>
        <message>
            <source>Check Length : </source>
            <translation>检查长度： </translation>
        </message>
        <message>
            <source>maximum offset &lt;= </source>
            <translation>最大偏移 &lt;= </translation>
        </message>
        <message>
            <source>minimum offset &gt;= </source>
            <translation>最小偏移 &gt;= </translation>
        </message>
        <message>
            <source>base length = </source>
            <translation>基准长度 = </translation>
        </message>
        <message>
            <source>Check Solder Edge :</source>
            <translation>检查焊料边缘：</translation>
        </message>
        <message>
            <source>max edge weight = </source>
            <translation>最大边缘权重 = </translation>
        </message>
        <message>
            <source>Check Moro :</source>
            <translation>侧立检查：</translation>
        </message>
        <message>
            <source>Check Manhattan :</source>
            <translation>检查立碑：</translation>
        </message>
        <message>
            <source>sensitivity = </source>
            <translation>灵敏度 = </translation>
        </message>
        <message>
            <source>Check Wrong Chip</source>
            <translation>检查错件</translation>
        </message>
        <message>
            <source>single solder width  &lt;= </source>
            <translation>单个焊料宽度  &lt;= </translation>
        </message>
        <message>
            <source>segmentation radius = </source>
            <translation>分割半径 = </translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Alignment</name>
        <message>
            <source>Alignment</source>
            <translation>对齐</translation>
        </message>
        <message>
            <source>Alignment Tool</source>
            <translation>对齐工具</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_AutoLine</name>
        <message>
            <source>AutoLine</source>
            <translation>AutoLine</translation>
        </message>
        <message>
            <source>Thick</source>
            <translation>厚度</translation>
        </message>
        <message>
            <source>Largest</source>
            <translation>最大区域</translation>
        </message>
        <message>
            <source>Strategy</source>
            <translation>策略</translation>
        </message>
        <message>
            <source>Auto Threshold Sigma</source>
            <translation>自动阈值西格玛</translation>
        </message>
        <message>
            <source>~</source>
            <translation>~</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>长度</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_BGA</name>
        <message>
            <source>BGA</source>
            <translation>BGA</translation>
        </message>
        <message>
            <source>View</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>圆</translation>
        </message>
        <message>
            <source>Contour</source>
            <translation>轮廓</translation>
        </message>
        <message>
            <source>Pin Shape: </source>
            <translation>引脚形状： </translation>
        </message>
        <message>
            <source>Show Pin ID</source>
            <translation>显示引脚 ID</translation>
        </message>
        <message>
            <source>Show Area/Volume Info</source>
            <translation>显示面积/体积信息</translation>
        </message>
        <message>
            <source>Show Pins of Target Image</source>
            <translation>显示目标图像的引脚</translation>
        </message>
        <message>
            <source>Show Pins of Template Image</source>
            <translation>显示模板图像的引脚</translation>
        </message>
        <message>
            <source>Smoothing</source>
            <translation>平滑</translation>
        </message>
        <message>
            <source>Use Smoothing:</source>
            <translation>使用平滑：</translation>
        </message>
        <message>
            <source>smoothing kernel size = </source>
            <translation>平滑核大小 = </translation>
        </message>
        <message>
            <source>Gaussian Kernel Size </source>
            <translation>高斯核大小 </translation>
        </message>
        <message>
            <source>smoothing iteration = </source>
            <translation>平滑迭代次数 = </translation>
        </message>
        <message>
            <source>Pin Segmentation</source>
            <translation>引脚分割</translation>
        </message>
        <message>
            <source>Auto Global Thresholding:</source>
            <translation>自动全局阈值：</translation>
        </message>
        <message>
            <source>remove background = </source>
            <translation>去除背景 = </translation>
        </message>
        <message>
            <source>on partial board</source>
            <translation>用于局部电路板</translation>
        </message>
        <message>
            <source>Auto Local Thresholding:</source>
            <translation>自动局部阈值：</translation>
        </message>
        <message>
            <source>intensity range from 0 ~</source>
            <translation>强度范围 0 ~</translation>
        </message>
        <message>
            <source>thresholding offset = </source>
            <translation>阈值偏移 = </translation>
        </message>
        <message>
            <source>radius = </source>
            <translation>半径 = </translation>
        </message>
        <message>
            <source>fine offset = </source>
            <translation>精细偏移 = </translation>
        </message>
        <message>
            <source>Pin Filter</source>
            <translation>引脚过滤</translation>
        </message>
        <message>
            <source>Remove Pins on edge</source>
            <translation>移除边缘上的引脚</translation>
        </message>
        <message>
            <source>Pin Inspection</source>
            <translation>引脚检测</translation>
        </message>
        <message>
            <source>Reset Paras</source>
            <translation>重置参数</translation>
        </message>
        <message>
            <source>Reset Parameters</source>
            <translation>重置参数</translation>
        </message>
        <message>
            <source>Reset Pins</source>
            <translation>重置引脚</translation>
        </message>
        <message>
            <source>Edit ID</source>
            <translation>编辑 ID</translation>
        </message>
        <message>
            <source>Edit Pin ID</source>
            <translation>编辑引脚 ID</translation>
        </message>
        <message>
            <source>Edit Pins</source>
            <translation>编辑引脚</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>检查焊料面积 (2D)：</translation>
        </message>
        <message>
            <source>base size =</source>
            <translation>基准尺寸 =</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比例</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>像素</translation>
        </message>
        <message>
            <source>Statistic Sigma =</source>
            <translation>统计西格玛 =</translation>
        </message>
        <message>
            <source>method = </source>
            <translation>方法 = </translation>
        </message>
        <message>
            <source>min  = </source>
            <translation>最小  = </translation>
        </message>
        <message>
            <source>max = </source>
            <translation>最大 = </translation>
        </message>
        <message>
            <source>Height &amp;&amp; Volume Inspection</source>
            <translation>高度 &amp;&amp; 体积检测</translation>
        </message>
        <message>
            <source>Average</source>
            <translation>平均</translation>
        </message>
        <message>
            <source>Individual</source>
            <translation>单独</translation>
        </message>
        <message>
            <source>height base=</source>
            <translation>高度基准=</translation>
        </message>
        <message>
            <source>height offset =</source>
            <translation>高度偏移 =</translation>
        </message>
        <message>
            <source>height Ref. = </source>
            <translation>高度参考 = </translation>
        </message>
        <message>
            <source>Check Height (3D)</source>
            <translation>检查高度 (3D)</translation>
        </message>
        <message>
            <source>Median</source>
            <translation>中值</translation>
        </message>
        <message>
            <source>Max</source>
            <translation>最大</translation>
        </message>
        <message>
            <source>Mean</source>
            <translation>均值</translation>
        </message>
        <message>
            <source>Avg</source>
            <translation>平均</translation>
        </message>
        <message>
            <source>height target =</source>
            <translation>高度目标 =</translation>
        </message>
        <message>
            <source>min = </source>
            <translation>最小 = </translation>
        </message>
        <message>
            <source>Check Solder Volume (3D)</source>
            <translation>检查焊料体积 (3D)</translation>
        </message>
        <message>
            <source>base volume =</source>
            <translation>基准体积 =</translation>
        </message>
        <message>
            <source>sigma =</source>
            <translation>西格玛 =</translation>
        </message>
        <message>
            <source>Check Void</source>
            <translation>检查空洞</translation>
        </message>
        <message>
            <source>Image Pin Area</source>
            <translation>图像引脚面积</translation>
        </message>
        <message>
            <source>Template Pin Area</source>
            <translation>模板引脚面积</translation>
        </message>
        <message>
            <source>void ratio based on = </source>
            <translation>空洞比例基于 = </translation>
        </message>
        <message>
            <source>Check Short</source>
            <translation>检查短路</translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>检查边界</translation>
        </message>
        <message>
            <source>Check Side Overhang</source>
            <translation>检查侧面偏移</translation>
        </message>
        <message>
            <source>Check End Overhang</source>
            <translation>检查端部偏移</translation>
        </message>
        <message>
            <source>width =</source>
            <translation>宽度 =</translation>
        </message>
        <message>
            <source>height =</source>
            <translation>高度 =</translation>
        </message>
        <message>
            <source>max offset = </source>
            <translation>最大偏移 = </translation>
        </message>
        <message>
            <source>Check Filter (2D) :</source>
            <translation>检查过滤 (2D)：</translation>
        </message>
        <message>
            <source>Check Solder Ball:</source>
            <translation>检查锡球：</translation>
        </message>
        <message>
            <source>max size = </source>
            <translation>最大尺寸 = </translation>
        </message>
        <message>
            <source>Minimum Solder Size    </source>
            <translation>最小焊料尺寸    </translation>
        </message>
        <message>
            <source>Use Maxima</source>
            <translation>使用极大值</translation>
        </message>
        <message>
            <source>Background is Inhomogenous</source>
            <translation>背景不均匀</translation>
        </message>
        <message>
            <source>tolerance = </source>
            <translation>容差 = </translation>
        </message>
        <message>
            <source>Inspection parameters can be changed by an administrator only.</source>
            <translation>只有管理员才能更改检测参数。</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_General</name>
        <message>
            <source>Solder Ball</source>
            <translation>锡球</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>参数</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Remove Background</source>
            <translation>去除背景</translation>
        </message>
        <message>
            <source>size = </source>
            <translation>大小 = </translation>
        </message>
        <message>
            <source>Auto Threshold :</source>
            <translation>自动阈值：</translation>
        </message>
        <message>
            <source>sigma = </source>
            <translation>西格玛 = </translation>
        </message>
        <message>
            <source>Fixed Threshold :</source>
            <translation>固定阈值：</translation>
        </message>
        <message>
            <source>from :</source>
            <translation>从：</translation>
        </message>
        <message>
            <source>to:</source>
            <translation>到：</translation>
        </message>
        <message>
            <source>None</source>
            <translation>无</translation>
        </message>
        <message>
            <source>Erosion</source>
            <translation>腐蚀</translation>
        </message>
        <message>
            <source>Dilation</source>
            <translation>膨胀</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>打开</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>关闭</translation>
        </message>
        <message>
            <source>Morph:</source>
            <translation>形态学：</translation>
        </message>
        <message>
            <source>No Use Extra Boundary</source>
            <translation>不使用额外边界</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>检查焊料面积 (2D)：</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比例</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>像素</translation>
        </message>
        <message>
            <source>check area by</source>
            <translation>面积检查方式</translation>
        </message>
        <message>
            <source>base area = </source>
            <translation>基准面积 = </translation>
        </message>
        <message>
            <source>minimum  = </source>
            <translation>最小  = </translation>
        </message>
        <message>
            <source>maximum = </source>
            <translation>最大 = </translation>
        </message>
        <message>
            <source>Check Solder Volume (3D) :</source>
            <translation>检查焊料体积 (3D)：</translation>
        </message>
        <message>
            <source>check volume by</source>
            <translation>体积检查方式</translation>
        </message>
        <message>
            <source>base volume = </source>
            <translation>基准体积 = </translation>
        </message>
        <message>
            <source>Check Count : </source>
            <translation>检查数量： </translation>
        </message>
        <message>
            <source>Count Error</source>
            <translation>数量错误</translation>
        </message>
        <message>
            <source>Short</source>
            <translation>短路</translation>
        </message>
        <message>
            <source>valid count = </source>
            <translation>有效数量 = </translation>
        </message>
        <message>
            <source>valid object size &gt;= </source>
            <translation>有效对象尺寸 &gt;= </translation>
        </message>
        <message>
            <source>label as = </source>
            <translation>标记为 = </translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>检查边界</translation>
        </message>
        <message>
            <source>offset &lt;= </source>
            <translation>偏移 &lt;= </translation>
        </message>
        <message>
            <source>Check Side Overhang :</source>
            <translation>检查侧面偏移：</translation>
        </message>
        <message>
            <source>Check End Overhang :</source>
            <translation>检查端部偏移：</translation>
        </message>
        <message>
            <source>Check Length:</source>
            <translation>检查长度：</translation>
        </message>
        <message>
            <source>maximum offset = </source>
            <translation>最大偏移 = </translation>
        </message>
        <message>
            <source>minimum offset = </source>
            <translation>最小偏移 = </translation>
        </message>
        <message>
            <source>base length = </source>
            <translation>基准长度 = </translation>
        </message>
        <message>
            <source>Check Direction (angle)</source>
            <translation>检查方向（角度）</translation>
        </message>
        <message>
            <source>base angle = </source>
            <translation>基准角度 = </translation>
        </message>
        <message>
            <source>Check Roundness :</source>
            <translation>检查圆度：</translation>
        </message>
        <message>
            <source>roundness &gt;= </source>
            <translation>圆度 &gt;= </translation>
        </message>
        <message>
            <source>Check Wrong Part: </source>
            <translation>检查错件： </translation>
        </message>
        <message>
            <source>set max solder height  = </source>
            <translation>设置最大焊料高度  = </translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Check the roundness of segmented area.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;检查分割区域的圆度。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Check Wrong Part by solder height.&lt;/p&gt;&lt;p&gt;C-Chip has lower solder height (intensity difference)&lt;/p&gt;&lt;p&gt;Other chips (R,L) have higher solder height.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;按焊料高度检查错件。&lt;/p&gt;&lt;p&gt;电容芯片（C）的焊料高度较低（亮度差）&lt;/p&gt;&lt;p&gt;其他芯片（R、L）的焊料高度较高。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Info</name>
        <message>
            <source>Info</source>
            <translation>信息</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Mask</name>
        <message>
            <source>Mask</source>
            <translation>掩膜</translation>
        </message>
        <message>
            <source>XRay Compensation</source>
            <translation>X 射线补偿</translation>
        </message>
        <message>
            <source>Auto Thresholding:</source>
            <translation>自动阈值化：</translation>
        </message>
        <message>
            <source>Outside Border Ratio:</source>
            <translation>外边界比例：</translation>
        </message>
        <message>
            <source>Inside Border Ratio:</source>
            <translation>内边界比例：</translation>
        </message>
        <message>
            <source>Border Length: </source>
            <translation>边界长度： </translation>
        </message>
        <message>
            <source>Brightness:</source>
            <translation>亮度：</translation>
        </message>
        <message>
            <source>Contrast:</source>
            <translation>对比度：</translation>
        </message>
        <message>
            <source>Outside Border:</source>
            <translation>外边界：</translation>
        </message>
        <message>
            <source>Inside Border:</source>
            <translation>内边界：</translation>
        </message>
        <message>
            <source>Auto Detect Shape</source>
            <translation>自动检测形状</translation>
        </message>
        <message>
            <source>Automatically detect shape according to &quot;Auto Thresholding&quot; values</source>
            <translation>根据“自动阈值化”的值自动检测形状</translation>
        </message>
        <message>
            <source>Convex Estimation</source>
            <translation>凸包估计</translation>
        </message>
        <message>
            <source>Make the detected polygon (red color) convex.</source>
            <translation>使检测到的多边形（红色）成为凸多边形。</translation>
        </message>
        <message>
            <source>Compensate Black Object</source>
            <translation>补偿黑色对象</translation>
        </message>
        <message>
            <source>Auto Border</source>
            <translation>自动边界</translation>
        </message>
        <message>
            <source>ROI Max Offset</source>
            <translation>ROI 最大偏移</translation>
        </message>
        <message>
            <source>Top</source>
            <translation>上</translation>
        </message>
        <message>
            <source>Left</source>
            <translation>左</translation>
        </message>
        <message>
            <source>Bottom</source>
            <translation>下</translation>
        </message>
        <message>
            <source>Right</source>
            <translation>右</translation>
        </message>
        <message>
            <source>Attach to Border</source>
            <translation>贴合边界</translation>
        </message>
        <message>
            <source>Center</source>
            <translation>中心</translation>
        </message>
        <message>
            <source>Reset Parameters</source>
            <translation>重置参数</translation>
        </message>
        <message>
            <source>Reset All Parameters</source>
            <translation>重置所有参数</translation>
        </message>
        <message>
            <source>Auto  Polygon</source>
            <translation>自动  多边形</translation>
        </message>
        <message>
            <source>Automatically refit Polygon shape for Polygon Tool</source>
            <translation>为多边形工具自动重新拟合多边形形状</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_NSections</name>
        <message>
            <source>VParaUINSections</source>
            <translation>VParaUINSections</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>参数</translation>
        </message>
        <message>
            <source>Show Information (area, volume, sigma)</source>
            <translation>显示信息（面积、体积、西格玛）</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>重置</translation>
        </message>
        <message>
            <source>Thresholding: </source>
            <translation>阈值化： </translation>
        </message>
        <message>
            <source>offset = </source>
            <translation>偏移 = </translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>检查焊料面积 (2D)：</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比例</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>像素</translation>
        </message>
        <message>
            <source>check area by </source>
            <translation>面积检查方式 </translation>
        </message>
        <message>
            <source>minimum = </source>
            <translation>最小 = </translation>
        </message>
        <message>
            <source>maximum = </source>
            <translation>最大 = </translation>
        </message>
        <message>
            <source>Check Solder Volume (3D) :</source>
            <translation>检查焊料体积 (3D)：</translation>
        </message>
        <message>
            <source>check volume by </source>
            <translation>体积检查方式 </translation>
        </message>
        <message>
            <source>Check Short</source>
            <translation>检查短路</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Overlapping</name>
        <message>
            <source>ovbPara_Overlapping</source>
            <translation>ovbPara_Overlapping</translation>
        </message>
        <message>
            <source>Remove Objects</source>
            <translation>移除对象</translation>
        </message>
        <message>
            <source>Remove objects that Radius &lt;</source>
            <translation>移除半径小于以下值的对象 &lt;</translation>
        </message>
        <message>
            <source>Remove objects that Radius &gt;</source>
            <translation>移除半径大于以下值的对象 &gt;</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_QFP</name>
        <message>
            <source>VParaUIQFP</source>
            <translation>VParaUIQFP</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>参数</translation>
        </message>
        <message>
            <source>Use Central Mask</source>
            <translation>使用中心掩膜</translation>
        </message>
        <message>
            <source>Reset Pins</source>
            <translation>重置引脚</translation>
        </message>
        <message>
            <source>Use 2-Section Pin</source>
            <translation>使用两段式引脚</translation>
        </message>
        <message>
            <source>Show Information</source>
            <translation>显示信息</translation>
        </message>
        <message>
            <source>Use Local Thresholding</source>
            <translation>使用局部阈值</translation>
        </message>
        <message>
            <source>radius = </source>
            <translation>半径 = </translation>
        </message>
        <message>
            <source>fragments = </source>
            <translation>分块 = </translation>
        </message>
        <message>
            <source>Auto Thresholding Offset:</source>
            <translation>自动阈值偏移：</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>检测</translation>
        </message>
        <message>
            <source>min  = </source>
            <translation>最小  = </translation>
        </message>
        <message>
            <source>max = </source>
            <translation>最大 = </translation>
        </message>
        <message>
            <source>Check Solder Area:</source>
            <translation>检查焊料面积：</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比例</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>像素</translation>
        </message>
        <message>
            <source>Check Solder Volume:</source>
            <translation>检查焊料体积：</translation>
        </message>
        <message>
            <source>Check Short</source>
            <translation>检查短路</translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>检查边界</translation>
        </message>
        <message>
            <source>bounding = </source>
            <translation>边界 = </translation>
        </message>
        <message>
            <source>inner</source>
            <translation>内侧</translation>
        </message>
        <message>
            <source>outer</source>
            <translation>外侧</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Ring</name>
        <message>
            <source>VParaUIRing</source>
            <translation>VParaUIRing</translation>
        </message>
        <message>
            <source>Reset Parameters</source>
            <translation>重置参数</translation>
        </message>
        <message>
            <source>degree = </source>
            <translation>角度 = </translation>
        </message>
        <message>
            <source>Gaussian Kernel Size </source>
            <translation>高斯核大小 </translation>
        </message>
        <message>
            <source>Set Division Degree</source>
            <translation>设置分割角度</translation>
        </message>
        <message>
            <source>size = </source>
            <translation>大小 = </translation>
        </message>
        <message>
            <source>Pixel Classify</source>
            <translation>像素分类</translation>
        </message>
        <message>
            <source>Median Smoothing:</source>
            <translation>中值平滑：</translation>
        </message>
        <message>
            <source>iteration = </source>
            <translation>迭代 = </translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>自动</translation>
        </message>
        <message>
            <source>Ring Thickness:</source>
            <translation>环厚度：</translation>
        </message>
        <message>
            <source>value = </source>
            <translation>值 = </translation>
        </message>
        <message>
            <source>Remove Fragments:</source>
            <translation>去除碎片：</translation>
        </message>
        <message>
            <source>Default = 0.5</source>
            <translation>默认 = 0.5</translation>
        </message>
        <message>
            <source>Fine offset:</source>
            <translation>精细偏移：</translation>
        </message>
        <message>
            <source>Check Contour Completeness</source>
            <translation>检查轮廓完整性</translation>
        </message>
        <message>
            <source>Check Solder Ball:</source>
            <translation>检查锡球：</translation>
        </message>
        <message>
            <source>min size =</source>
            <translation>最小尺寸 =</translation>
        </message>
        <message>
            <source>Minimum Solder Size    </source>
            <translation>最小焊料尺寸    </translation>
        </message>
        <message>
            <source>Default = 16</source>
            <translation>默认 = 16</translation>
        </message>
        <message>
            <source>Check Continuity:</source>
            <translation>检查连续性：</translation>
        </message>
        <message>
            <source>window =</source>
            <translation>窗口 =</translation>
        </message>
        <message>
            <source>maximum difference &lt;=</source>
            <translation>最大差值 &lt;=</translation>
        </message>
        <message>
            <source>Ignore Voids</source>
            <translation>忽略空洞</translation>
        </message>
        <message>
            <source>by </source>
            <translation>依据 </translation>
        </message>
        <message>
            <source>bg correction</source>
            <translation>背景校正</translation>
        </message>
        <message>
            <source>sharpen</source>
            <translation>锐化</translation>
        </message>
    </context>
    <context>
        <name>ovbRobot</name>
        <message>
            <source>Missing</source>
            <translation>缺失</translation>
        </message>
        <message>
            <source>Tilt</source>
            <translation>倾斜</translation>
        </message>
        <message>
            <source>Manhattan</source>
            <translation>立碑</translation>
        </message>
        <message>
            <source>Short</source>
            <translation>短路</translation>
        </message>
        <message>
            <source>LessLead</source>
            <translation>引脚不足</translation>
        </message>
        <message>
            <source>OverLead</source>
            <translation>引脚过多</translation>
        </message>
        <message>
            <source>NoBridge</source>
            <translation>无桥接</translation>
        </message>
        <message>
            <source>ShapeError</source>
            <translation>形状错误</translation>
        </message>
        <message>
            <source>CountError</source>
            <translation>数量错误</translation>
        </message>
        <message>
            <source>RoundnessError</source>
            <translation>圆度错误</translation>
        </message>
        <message>
            <source>Disconnected</source>
            <translation>断开</translation>
        </message>
        <message>
            <source>SolderBall</source>
            <translation>锡球</translation>
        </message>
        <message>
            <source>SideOvHa</source>
            <translation>侧面悬出</translation>
        </message>
        <message>
            <source>EndOvHa</source>
            <translation>端部悬出</translation>
        </message>
        <message>
            <source>Moro</source>
            <translation>莫罗</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>长度</translation>
        </message>
        <message>
            <source>Edge</source>
            <translation>边缘</translation>
        </message>
        <message>
            <source>Void</source>
            <translation>空洞</translation>
        </message>
        <message>
            <source>Boundary</source>
            <translation>边界</translation>
        </message>
        <message>
            <source>WrongChip</source>
            <translation>错误芯片</translation>
        </message>
        <message>
            <source>GOOD</source>
            <translation>良品</translation>
        </message>
        <message>
            <source>Not Inspected</source>
            <translation>未检测</translation>
        </message>
        <message>
            <source>%1 [%2] %3: %4</source>
            <translation>%1 [%2] %3: %4</translation>
        </message>
    </context>
    <context>
        <name>ovbRobotReport</name>
        <message>
            <source>check angle</source>
            <translation>检查角度</translation>
        </message>
        <message>
            <source>angle in image</source>
            <translation>图像中的角度</translation>
        </message>
        <message>
            <source>not measured</source>
            <translation>未测量</translation>
        </message>
        <message>
            <source>no land to take a direction from</source>
            <translation>没有可确定方向的焊盘</translation>
        </message>
        <message>
            <source>none</source>
            <translation>无</translation>
        </message>
        <message>
            <source>the land is about as long as wide</source>
            <translation>焊盘长宽几乎相同</translation>
        </message>
        <message>
            <source>defined base angle</source>
            <translation>设定的基准角度</translation>
        </message>
        <message>
            <source>defined template angle</source>
            <translation>设定的模板角度</translation>
        </message>
        <message>
            <source>defined angle offset</source>
            <translation>设定的角度偏差</translation>
        </message>
        <message>
            <source>current angle offset</source>
            <translation>当前角度偏差</translation>
        </message>
        <message>
            <source>check land area</source>
            <translation>检查焊盘面积</translation>
        </message>
        <message>
            <source>check land volume</source>
            <translation>检查焊盘体积</translation>
        </message>
        <message>
            <source>check land size</source>
            <translation>检查焊盘大小</translation>
        </message>
        <message>
            <source>check land count</source>
            <translation>检查焊盘数量</translation>
        </message>
        <message>
            <source>check land roundness</source>
            <translation>检查焊盘圆度</translation>
        </message>
        <message>
            <source>check length</source>
            <translation>检查长度</translation>
        </message>
        <message>
            <source>check end overhang</source>
            <translation>检查端部悬出</translation>
        </message>
        <message>
            <source>check side overhang</source>
            <translation>检查侧面悬出</translation>
        </message>
        <message>
            <source>check leads</source>
            <translation>检查引脚</translation>
        </message>
        <message>
            <source>check sections</source>
            <translation>检查分段</translation>
        </message>
        <message>
            <source>check edge</source>
            <translation>检查边缘</translation>
        </message>
        <message>
            <source>inspection failed</source>
            <translation>检测失败</translation>
        </message>
        <message>
            <source>compare to base area</source>
            <translation>与基准面积比较</translation>
        </message>
        <message>
            <source>compare to template area</source>
            <translation>与模板面积比较</translation>
        </message>
        <message>
            <source>compare to base volume</source>
            <translation>与基准体积比较</translation>
        </message>
        <message>
            <source>compare template volume</source>
            <translation>与模板体积比较</translation>
        </message>
        <message>
            <source>defined area ratio</source>
            <translation>设定的面积比例</translation>
        </message>
        <message>
            <source>defined area value</source>
            <translation>设定的面积值</translation>
        </message>
        <message>
            <source>defined volume ratio</source>
            <translation>设定的体积比例</translation>
        </message>
        <message>
            <source>defined volume value</source>
            <translation>设定的体积值</translation>
        </message>
        <message>
            <source>current area value</source>
            <translation>当前面积值</translation>
        </message>
        <message>
            <source>current volume value</source>
            <translation>当前体积值</translation>
        </message>
        <message>
            <source>ratio</source>
            <translation>比例</translation>
        </message>
        <message>
            <source>defined end overhang</source>
            <translation>设定的端部悬出</translation>
        </message>
        <message>
            <source>current end overhang</source>
            <translation>当前端部悬出</translation>
        </message>
        <message>
            <source>defined side overhang</source>
            <translation>设定的侧面悬出</translation>
        </message>
        <message>
            <source>current side overhang</source>
            <translation>当前侧面悬出</translation>
        </message>
        <message>
            <source>defined bounding rect</source>
            <translation>设定的外接矩形</translation>
        </message>
        <message>
            <source>current bounding rect</source>
            <translation>当前外接矩形</translation>
        </message>
        <message>
            <source>defined base length</source>
            <translation>设定的基准长度</translation>
        </message>
        <message>
            <source>defined template length</source>
            <translation>设定的模板长度</translation>
        </message>
        <message>
            <source>current length</source>
            <translation>当前长度</translation>
        </message>
        <message>
            <source>defined length offset</source>
            <translation>设定的长度偏差</translation>
        </message>
        <message>
            <source>current roundness</source>
            <translation>当前圆度</translation>
        </message>
        <message>
            <source>defined minimum roundness</source>
            <translation>设定的最小圆度</translation>
        </message>
        <message>
            <source>minimum roundness</source>
            <translation>最小圆度</translation>
        </message>
        <message>
            <source>inspect the template first</source>
            <translation>请先检测模板</translation>
        </message>
        <message>
            <source>no template chip box to compare with</source>
            <translation>没有可比较的模板芯片框</translation>
        </message>
        <message>
            <source>no template chip length to compare with</source>
            <translation>没有可比较的模板芯片长度</translation>
        </message>
        <message>
            <source>land count in image</source>
            <translation>图像中的焊盘数</translation>
        </message>
        <message>
            <source>land count in template</source>
            <translation>模板中的焊盘数</translation>
        </message>
        <message>
            <source>use ratio</source>
            <translation>使用比例</translation>
        </message>
        <message>
            <source>use area</source>
            <translation>使用面积</translation>
        </message>
        <message>
            <source>use size</source>
            <translation>使用大小</translation>
        </message>
        <message>
            <source>auto threshold</source>
            <translation>自动阈值</translation>
        </message>
        <message>
            <source>sigma</source>
            <translation>西格玛</translation>
        </message>
        <message>
            <source>size range</source>
            <translation>大小范围</translation>
        </message>
        <message>
            <source>land size</source>
            <translation>焊盘大小</translation>
        </message>
        <message>
            <source>leads</source>
            <translation>引脚</translation>
        </message>
        <message>
            <source>sections</source>
            <translation>分段</translation>
        </message>
        <message>
            <source>threshold</source>
            <translation>阈值</translation>
        </message>
        <message>
            <source>threshold difference</source>
            <translation>阈值差</translation>
        </message>
        <message>
            <source>image chip edge</source>
            <translation>图像芯片边缘</translation>
        </message>
        <message>
            <source>s%1 area range</source>
            <translation>s%1 面积范围</translation>
        </message>
        <message>
            <source>s%1 volume range</source>
            <translation>s%1 体积范围</translation>
        </message>
        <message>
            <source>s%1 land area</source>
            <translation>s%1 焊盘面积</translation>
        </message>
        <message>
            <source>s%1 land volume</source>
            <translation>s%1 焊盘体积</translation>
        </message>
        <message>
            <source>s%1 auto threshold</source>
            <translation>s%1 自动阈值</translation>
        </message>
        <message>
            <source>s%1 size range</source>
            <translation>s%1 大小范围</translation>
        </message>
        <message>
            <source>s%1 land size</source>
            <translation>s%1 焊盘大小</translation>
        </message>
        <message>
            <source>base area</source>
            <translation>基准面积</translation>
        </message>
        <message>
            <source>base volume</source>
            <translation>基准体积</translation>
        </message>
        <message>
            <source>blob count</source>
            <translation>斑点数</translation>
        </message>
        <message>
            <source>Possible Solder Balls</source>
            <translation>可能的锡球</translation>
        </message>
        <message>
            <source>Size Matched Solder Balls</source>
            <translation>尺寸匹配的锡球</translation>
        </message>
        <message>
            <source>No Solder Ball</source>
            <translation>无锡球</translation>
        </message>
        <message>
            <source>size</source>
            <translation>大小</translation>
        </message>
        <message>
            <source>roundness</source>
            <translation>圆度</translation>
        </message>
        <message>
            <source>solder width</source>
            <translation>焊料宽度</translation>
        </message>
        <message>
            <source>width error</source>
            <translation>宽度错误</translation>
        </message>
        <message>
            <source>parameter error</source>
            <translation>参数错误</translation>
        </message>
        <message>
            <source>the region lies outside the image or is under 10 pixels</source>
            <translation>区域在图像之外或小于10像素</translation>
        </message>
        <message>
            <source>the image has no grey pixels for the region</source>
            <translation>图像中没有该区域的灰度像素</translation>
        </message>
        <message>
            <source>the scan line is not drawn</source>
            <translation>未绘制扫描线</translation>
        </message>
        <message>
            <source>the pins changed during the inspection</source>
            <translation>检测期间引脚发生了变化</translation>
        </message>
        <message>
            <source>the leads changed during the inspection</source>
            <translation>检测期间引线发生了变化</translation>
        </message>
        <message>
            <source>no template area to compare with</source>
            <translation>没有可比较的模板面积</translation>
        </message>
        <message>
            <source>no template volume to compare with</source>
            <translation>没有可比较的模板体积</translation>
        </message>
        <message>
            <source>no template land box to compare with</source>
            <translation>没有可比较的模板焊盘框</translation>
        </message>
        <message>
            <source>no template length to compare with</source>
            <translation>没有可比较的模板长度</translation>
        </message>
        <message>
            <source>no template angle to compare with</source>
            <translation>没有可比较的模板角度</translation>
        </message>
        <message>
            <source>no land found</source>
            <translation>未找到焊盘</translation>
        </message>
        <message>
            <source>outer ms</source>
            <translation>外侧均值,标准差</translation>
        </message>
        <message>
            <source>segme ms</source>
            <translation>环带均值,标准差</translation>
        </message>
        <message>
            <source>inner ms</source>
            <translation>内侧均值,标准差</translation>
        </message>
        <message>
            <source>q%1</source>
            <translation>象限%1</translation>
        </message>
        <message>
            <source>is outside %1</source>
            <translation>超出范围，允许范围 %1</translation>
        </message>
        <message>
            <source>no template reference for land area</source>
            <translation>无模板基准：焊盘面积</translation>
        </message>
        <message>
            <source>no template reference for land volume</source>
            <translation>无模板基准：焊盘体积</translation>
        </message>
        <message>
            <source>no template reference for template land box</source>
            <translation>无模板基准：模板焊盘框</translation>
        </message>
        <message>
            <source>no template reference for template length</source>
            <translation>无模板基准：模板长度</translation>
        </message>
        <message>
            <source>no template reference for template angle</source>
            <translation>无模板基准：模板角度</translation>
        </message>
        <message>
            <source>no template reference for template chip box</source>
            <translation>无模板基准：模板芯片框</translation>
        </message>
        <message>
            <source>no template reference for template chip length</source>
            <translation>无模板基准：模板芯片长度</translation>
        </message>
        <message>
            <source>land area</source>
            <translation>焊盘面积</translation>
        </message>
        <message>
            <source>land volume</source>
            <translation>焊盘体积</translation>
        </message>
        <message>
            <source>template land box</source>
            <translation>模板焊盘框</translation>
        </message>
        <message>
            <source>template length</source>
            <translation>模板长度</translation>
        </message>
        <message>
            <source>template angle</source>
            <translation>模板角度</translation>
        </message>
        <message>
            <source>template chip box</source>
            <translation>模板芯片框</translation>
        </message>
        <message>
            <source>template chip length</source>
            <translation>模板芯片长度</translation>
        </message>
    </context>
    <context>
        <name>ovbStatus_Detail</name>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
        <message>
            <source>Remove All</source>
            <translation>全部移除</translation>
        </message>
        <message>
            <source>Detail Status</source>
            <translation>详细状态</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>统计</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>参数</translation>
        </message>
        <message>
            <source>TRAY</source>
            <translation>料盘</translation>
        </message>
        <message>
            <source>TOTAL BOARD</source>
            <translation>电路板总数</translation>
        </message>
        <message>
            <source>GOOD</source>
            <translation>良品</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>TIME</source>
            <translation>时间</translation>
        </message>
        <message>
            <source>general</source>
            <translation>通用</translation>
        </message>
        <message>
            <source>mlcc</source>
            <translation>MLCC</translation>
        </message>
        <message>
            <source>qfp</source>
            <translation>QFP</translation>
        </message>
        <message>
            <source>bga</source>
            <translation>BGA</translation>
        </message>
        <message>
            <source>mic</source>
            <translation>MIC</translation>
        </message>
        <message>
            <source>Tray: %1</source>
            <translation>料盘: %1</translation>
        </message>
        <message>
            <source>Boards:   total=%1, good=%2, ng=%3</source>
            <translation>电路板:   总数=%1, 良品=%2, NG=%3</translation>
        </message>
        <message>
            <source>%1: total=%2, good=%3, ng=%4</source>
            <translation>%1: 总数=%2, 良品=%3, NG=%4</translation>
        </message>
        <message>
            <source>Preparing new Tray...</source>
            <translation>正在准备新料盘...</translation>
        </message>
        <message>
            <source>No Trays</source>
            <translation>无料盘</translation>
        </message>
        <message>
            <source>Multi-Trays</source>
            <translation>多个料盘</translation>
        </message>
        <message>
            <source>The tray records %1 could not be written before ORVI ended; they are kept in %2 and written at the next start.</source>
            <translation>ORVI 结束前未能写入托盘记录 %1；它们保存在 %2 中，并将在下次启动时写入。</translation>
        </message>
        <message>
            <source>The tray records %1 could not be written before ORVI ended, nor kept for the next start; what they hold since their last save is lost.</source>
            <translation>ORVI 结束前未能写入托盘记录 %1，也未能为下次启动保留；自上次保存以来的内容已丢失。</translation>
        </message>
        <message>
            <source>The tray records %1 kept when ORVI last ended are written now.</source>
            <translation>上次 ORVI 结束时保留的托盘记录 %1 现已写入。</translation>
        </message>
        <message>
            <source>The tray records %1 kept when ORVI last ended still cannot be written; they stay in %2.</source>
            <translation>上次 ORVI 结束时保留的托盘记录 %1 仍无法写入；它们保留在 %2 中。</translation>
        </message>
        <message>
            <source>it is no settings file</source>
            <translation>它不是设置文件</translation>
        </message>
        <message>
            <source>The tray records %1 cannot be read (%2) and could not be set aside; new records are started.</source>
            <translation>无法读取托盘记录 %1（%2），也无法将其移到一旁；将开始新的记录。</translation>
        </message>
        <message>
            <source>The tray records %1 cannot be read (%2); the file was kept as %3 and new records are started.</source>
            <translation>无法读取托盘记录 %1（%2）；该文件已保留为 %3，并开始新的记录。</translation>
        </message>
        <message>
            <source>The tray records %1 are written again.</source>
            <translation>托盘记录 %1 已重新写入。</translation>
        </message>
        <message>
            <source>The tray records %1 could not be written; the file keeps its previous contents and the new records are kept and written as soon as they can be.</source>
            <translation>无法写入托盘记录 %1；文件保留其原有内容，新的记录被保留并将在可能时立即写入。</translation>
        </message>
        <message>
            <source>The tray %1 keeps its name: &quot;%2&quot; cannot name a tray here.</source>
            <translation>托盘 %1 保留其名称：&quot;%2&quot; 不能在此作为托盘名称。</translation>
        </message>
        <message>
            <source>The tray %1 could not be renamed to %2%3; it keeps its name and its records.</source>
            <translation>无法将托盘 %1 重命名为 %2%3；它保留其名称和记录。</translation>
        </message>
        <message>
            <source>Tray records are not written yet; they are kept and written as soon as they can be.</source>
            <translation>托盘记录尚未写入；已保存，并将在可以写入时立即写入。</translation>
        </message>
        <message>
            <source>The tray records %1 cannot be written.</source>
            <translation>无法写入托盘记录 %1。</translation>
        </message>
    </context>
    <context>
        <name>ovbStatus_Simple</name>
        <message>
            <source>Good Count</source>
            <translation>良品数</translation>
        </message>
        <message>
            <source>Current tray : </source>
            <translation>当前料盘： </translation>
        </message>
        <message>
            <source>Board Count</source>
            <translation>电路板数</translation>
        </message>
        <message>
            <source>Total Board :</source>
            <translation>电路板总数：</translation>
        </message>
        <message>
            <source>Good :</source>
            <translation>良品：</translation>
        </message>
        <message>
            <source>NG Count</source>
            <translation>NG 数</translation>
        </message>
        <message>
            <source>NG : </source>
            <translation>NG： </translation>
        </message>
        <message>
            <source>Open</source>
            <translation>打开</translation>
        </message>
        <message>
            <source>Simple Status</source>
            <translation>简要状态</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>关闭</translation>
        </message>
        <message>
            <source>Current Tray</source>
            <translation>当前料盘</translation>
        </message>
    </context>
    <context>
        <name>ovbTableModel_DockProperty</name>
        <message>
            <source>Not Inspected</source>
            <translation>未检测</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>良品</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>NAME</source>
            <translation>名称</translation>
        </message>
        <message>
            <source>TYPE</source>
            <translation>类型</translation>
        </message>
        <message>
            <source>RESULT</source>
            <translation>结果</translation>
        </message>
        <message>
            <source>NOTES</source>
            <translation>备注</translation>
        </message>
        <message>
            <source>General(Rect)</source>
            <translation>通用（矩形）</translation>
        </message>
        <message>
            <source>Chip</source>
            <translation>芯片</translation>
        </message>
        <message>
            <source>R Chip</source>
            <translation>电阻芯片</translation>
        </message>
        <message>
            <source>L Chip</source>
            <translation>电感芯片</translation>
        </message>
        <message>
            <source>Ring</source>
            <translation>环形</translation>
        </message>
        <message>
            <source>General(Poly)</source>
            <translation>通用（多边形）</translation>
        </message>
        <message>
            <source>BGA/Pins</source>
            <translation>BGA/引脚</translation>
        </message>
        <message>
            <source>QFP/QFN</source>
            <translation>QFP/QFN</translation>
        </message>
        <message>
            <source>NSection</source>
            <translation>N 段芯片</translation>
        </message>
        <message>
            <source>Auto Line</source>
            <translation>自动线</translation>
        </message>
        <message>
            <source>Unknown Type</source>
            <translation>未知类型</translation>
        </message>
    </context>
    <context>
        <name>ovb_AutoLine</name>
        <message>
            <source>th : %1, PI_Sigma : %2</source>
            <translation>th：%1，PI_Sigma：%2</translation>
        </message>
    </context>
    <context>
        <name>ovb_Polygon</name>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
    </context>
    <context>
        <name>ovb_QFP</name>
        <message>
            <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
            <translation>MT 不可移动。右键单击它可查看“可移动”选项</translation>
        </message>
    </context>
    <context>
        <name>ovb_Ring</name>
        <message>
            <source>ring points : %1</source>
            <translation>环点：%1</translation>
        </message>
    </context>
    <context>
        <name>ovvASTMStandard</name>
        <message>
            <source>ASTM Level %1: type = %2, thickness = %3, </source>
            <translation>ASTM 等级 %1：类型 = %2，厚度 = %3，</translation>
        </message>
        <message>
            <source>Area &lt;= %1%2, Count &lt;= %3</source>
            <translation>面积 &lt;= %1%2，数量 &lt;= %3</translation>
        </message>
    </context>
    <context>
        <name>ovvDialog_AlignmentSetting</name>
        <message>
            <source>Alignment Settings</source>
            <translation>对齐设置</translation>
        </message>
        <message>
            <source>Selected Template: </source>
            <translation>所选模板： </translation>
        </message>
        <message>
            <source>TextLabel</source>
            <translation>TextLabel</translation>
        </message>
        <message>
            <source>General</source>
            <translation>常规</translation>
        </message>
        <message>
            <source>Use Image Alignment</source>
            <translation>使用图像对齐</translation>
        </message>
        <message>
            <source>Set use image alignment or not for selected template.</source>
            <translation>设置所选模板是否使用图像对齐。</translation>
        </message>
        <message>
            <source>Use Hybrid Alignment</source>
            <translation>使用混合对齐</translation>
        </message>
        <message>
            <source>Try more times to get better result.</source>
            <translation>多次尝试以获得更好的结果。</translation>
        </message>
        <message>
            <source>Set Maximum Alignment Score</source>
            <translation>设置最大对齐分数</translation>
        </message>
        <message>
            <source>If the alignment score larger than this, Alignment Error will be shown. 
Default value is 1000.</source>
            <translation>对齐分数大于此值时将显示对齐错误。 
默认值为 1000。</translation>
        </message>
        <message>
            <source>Set Alignment Speed</source>
            <translation>设置对齐速度</translation>
        </message>
        <message>
            <source>x1 = slow but more accurate
X4 = normal
X16 = quite fast, but less accurate</source>
            <translation>x1 = 慢但更精确
X4 = 普通
X16 = 相当快，但精度较低</translation>
        </message>
        <message>
            <source>Advanced</source>
            <translation>高级</translation>
        </message>
        <message>
            <source>Set Alignment Algorithms</source>
            <translation>设置对齐算法</translation>
        </message>
        <message>
            <source>Use Affine Transformation</source>
            <translation>使用仿射变换</translation>
        </message>
        <message>
            <source>Affine Transformation includes: Translation, Rotation, Scaling, Shear.</source>
            <translation>仿射变换包括：平移、旋转、缩放、剪切。</translation>
        </message>
        <message>
            <source>Use Rigid Transformation</source>
            <translation>使用刚性变换</translation>
        </message>
        <message>
            <source>With Large Angle Rotation</source>
            <translation>包含大角度旋转</translation>
        </message>
        <message>
            <source>Rigid Transformation includes: Translation, Rotation.</source>
            <translation>刚性变换包括：平移、旋转。</translation>
        </message>
        <message>
            <source>Use Edge-based Alignment</source>
            <translation>使用基于边缘的对齐</translation>
        </message>
        <message>
            <source>If uncheck, use intensity-based alignment
If checked, use edge-based alignment.
Edge-based alignment is suitable for quite different images but lose stablility.</source>
            <translation>不勾选时使用基于强度的对齐
勾选时使用基于边缘的对齐。
基于边缘的对齐适用于差异较大的图像，但稳定性较差。</translation>
        </message>
        <message>
            <source>Preprocessing</source>
            <translation>预处理</translation>
        </message>
        <message>
            <source>Preprocessing for target image before doing registration.</source>
            <translation>配准前对目标图像进行预处理。</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>上移</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>下移</translation>
        </message>
        <message>
            <source>r</source>
            <translation>r</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>筛选</translation>
        </message>
        <message>
            <source>Parameter</source>
            <translation>参数</translation>
        </message>
        <message>
            <source>Subtraction</source>
            <translation>差分</translation>
        </message>
        <message>
            <source>Enable Subtraction</source>
            <translation>启用差分</translation>
        </message>
    </context>
    <context>
        <name>ovvDialog_VoidDefinition</name>
        <message>
            <source>Void Width in : </source>
            <translation>空洞宽度范围： </translation>
        </message>
        <message>
            <source>Void Height in : </source>
            <translation>空洞高度范围： </translation>
        </message>
        <message>
            <source>Void Area in : </source>
            <translation>空洞面积范围： </translation>
        </message>
        <message>
            <source>Void Dia. in : </source>
            <translation>空洞直径范围： </translation>
        </message>
        <message>
            <source>Total Voids Count in :</source>
            <translation>空洞总数范围：</translation>
        </message>
        <message>
            <source>Biggest Void Area Ratio in :</source>
            <translation>最大空洞面积比范围：</translation>
        </message>
        <message>
            <source>Biggest Void Dia. Ratio in :</source>
            <translation>最大空洞直径比范围：</translation>
        </message>
        <message>
            <source>Total Voids Area Ratio in : </source>
            <translation>空洞总面积比范围： </translation>
        </message>
        <message>
            <source>Total Voids Dia. Ratio in:</source>
            <translation>空洞总直径比范围：</translation>
        </message>
        <message>
            <source>count = </source>
            <translation>数量 = </translation>
        </message>
        <message>
            <source>biggest area = </source>
            <translation>最大面积 = </translation>
        </message>
        <message>
            <source>biggest dia. = </source>
            <translation>最大直径 = </translation>
        </message>
        <message>
            <source>voids area = </source>
            <translation>空洞面积 = </translation>
        </message>
        <message>
            <source>voids dia. = </source>
            <translation>空洞直径 = </translation>
        </message>
        <message>
            <source>index</source>
            <translation>序号</translation>
        </message>
        <message>
            <source>condition</source>
            <translation>条件</translation>
        </message>
        <message>
            <source>Void Settings For ROI</source>
            <translation>ROI 的空洞设置</translation>
        </message>
        <message>
            <source>ORVI Evaluation</source>
            <translation>ORVI 评估</translation>
        </message>
        <message>
            <source>ASTM Evaluation</source>
            <translation>ASTM 评估</translation>
        </message>
        <message>
            <source>Relationship of one line : AND, Relationship of each lines : OR</source>
            <translation>同一行内的关系：AND，各行之间的关系：OR</translation>
        </message>
        <message>
            <source>ROI is NG if its</source>
            <translation>满足以下条件时 ROI 为 NG</translation>
        </message>
        <message>
            <source>Conditions</source>
            <translation>条件</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
        <message>
            <source>Add Condition</source>
            <translation>添加条件</translation>
        </message>
        <message>
            <source>Total Void Diameter Ratio in ROI (Void Diameter / Bump Diameter)</source>
            <translation>ROI 中的空洞总直径比（空洞直径 / 焊球直径）</translation>
        </message>
        <message>
            <source>Show Label</source>
            <translation>显示标签</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>重置</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>应用</translation>
        </message>
        <message>
            <source>Enable ASTM Evaluation </source>
            <translation>启用 ASTM 评估 </translation>
        </message>
        <message>
            <source>Void Settings For ROI (Template Locked)</source>
            <translation>ROI 的空洞设置（模板已锁定）</translation>
        </message>
        <message>
            <source>0 ROI Selected. Image Calibration is [%1]</source>
            <translation>已选择 0 个 ROI。图像校准为 [%1]</translation>
        </message>
        <message>
            <source>0 ROI Selected. No Image</source>
            <translation>已选择 0 个 ROI。无图像</translation>
        </message>
        <message>
            <source> %1 ROIs Selected. Image Calibration is [%2%3]</source>
            <translation> 已选择 %1 个 ROI。图像校准为 [%2%3]</translation>
        </message>
        <message>
            <source>No Images</source>
            <translation>无图像</translation>
        </message>
        <message>
            <source>No images. Please load image or template.</source>
            <translation>没有图像。请加载图像或模板。</translation>
        </message>
        <message>
            <source>No Selected</source>
            <translation>未选择</translation>
        </message>
        <message>
            <source>No selected MT. Please select any MT.</source>
            <translation>未选择 MT。请选择任意 MT。</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>模板已锁定。</translation>
        </message>
        <message>
            <source>No Conditions</source>
            <translation>无条件</translation>
        </message>
        <message>
            <source>No conditions. Please add conditions.</source>
            <translation>没有条件。请添加条件。</translation>
        </message>
        <message>
            <source>Invalid Input value</source>
            <translation>无效的输入值</translation>
        </message>
        <message>
            <source>Check Input value. Minimum value can&apos;t be higher than Maximum value.</source>
            <translation>请检查输入值。最小值不能大于最大值。</translation>
        </message>
        <message>
            <source>IM: Can not open e155 file (%1)</source>
            <translation>IM：无法打开 e155 文件（%1）</translation>
        </message>
        <message>
            <source>Image is Not Calibrated</source>
            <translation>图像未校准</translation>
        </message>
        <message>
            <source>Image is not calibrated, please calibrate image first</source>
            <translation>图像未校准，请先校准图像</translation>
        </message>
        <message>
            <source>Image Calibrated</source>
            <translation>图像已校准</translation>
        </message>
        <message>
            <source>Please calibrate image to Millimeter</source>
            <translation>请将图像校准为毫米</translation>
        </message>
        <message>
            <source>Levels</source>
            <translation>等级</translation>
        </message>
        <message>
            <source>Level %1</source>
            <translation>等级 %1</translation>
        </message>
        <message>
            <source>Thickness</source>
            <translation>厚度</translation>
        </message>
        <message>
            <source>ASTM Standard Issue</source>
            <translation>ASTM 标准问题</translation>
        </message>
        <message>
            <source>Selected ASTM standards are conflicted</source>
            <translation>所选的 ASTM 标准相互冲突</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>宽度</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高度</translation>
        </message>
        <message>
            <source>Void ratio = voids area / ROI area</source>
            <translation>空洞率 = 空洞面积 / ROI 面积</translation>
        </message>
        <message>
            <source>Dia. ratio = void dia. / ROI dia.</source>
            <translation>直径比 = 空洞直径 / ROI 直径</translation>
        </message>
    </context>
    <context>
        <name>ovOutsideWrites</name>
        <message>
            <source>lies in the template folder %1, whose files only the template library writes.</source>
            <translation>位于模板文件夹 %1 中，该文件夹的文件只由模板库写入。</translation>
        </message>
        <message>
            <source>is the same file as %1 in the template folder, whose files only the template library writes.</source>
            <translation>与模板文件夹中的 %1 是同一个文件，该文件夹的文件只由模板库写入。</translation>
        </message>
        <message>
            <source>%1 refused: %2 %3</source>
            <translation>%1 被拒绝：%2 %3</translation>
        </message>
    </context>
</TS>
