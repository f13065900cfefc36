<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ovAssistant_ImageLoading</name>
    <message>
        <location filename="../shell/ovAssistant_ImageLoading.cpp" line="+71"/>
        <source>ImageLoading Assistant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Images In Current Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load All Other Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+34"/>
        <source>Cancel (in %1 secs)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-34"/>
        <location line="+63"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovCore_DisplayFramework</name>
    <message>
        <location filename="../views/ovCore_DisplayFramework.cpp" line="+156"/>
        <source>Web image not loaded [%1]: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Display Frameowork</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+239"/>
        <source>Draw a %1 for %2. [Press &apos;ESC&apos; to cancel it.]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../views/ovCore_DisplayFramework_Panels.cpp" line="+201"/>
        <source>unknown file format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Scene file not loaded [%1]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovCore_ImageManager</name>
    <message>
        <location filename="../core/ovCore_ImageManager.cpp" line="+680"/>
        <source>Cannot create an image of %1 x %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+85"/>
        <source>Select one or more files to open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Image Loading Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Image resolution and File size doesn&apos;t Match</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovDialog_Calibration</name>
    <message>
        <location filename="../image/ovDialog_Calibration.cpp" line="+120"/>
        <source>Calibration Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Related Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Image is not calibrated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Image is calibrated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Image Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Item :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovDialog_LoadRawImage</name>
    <message>
        <location filename="../image/ovDialog_LoadRawImage.cpp" line="+70"/>
        <source>Load Raw Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Image Type : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>8-bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>16-bit Unsigned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Width :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Height : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply to next images</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovDialog_NewImage</name>
    <message>
        <location filename="../image/ovDialog_NewImage.cpp" line="+80"/>
        <source>Create New Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Name :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Image Type : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>8-bit Unsigned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>16-bit Unsigned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Width :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Height : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fill Color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>White</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovDock_Templates</name>
    <message>
        <location filename="../docks/ovDock_Templates.cpp" line="+153"/>
        <source>Template folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+446"/>
        <source>Unlock template editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-444"/>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+92"/>
        <location filename="../docks/ovDock_Templates_Library.cpp" line="+332"/>
        <location line="+5"/>
        <source>Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+30"/>
        <location line="+369"/>
        <source>Move to Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-298"/>
        <source>%1 needs administrator rights: unlock the template library first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+257"/>
        <source>Template library unlocked without password (allowed by the administrator).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Lock template editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Changing the template folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+93"/>
        <source>Can&apos;t copy a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+27"/>
        <source>Can&apos;t write a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Export template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Select template files to export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Select a directory to save files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Replacing a template&apos;s image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The picture %1 is too large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The picture %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The picture %1 cannot be used: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The picture cannot be written as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The picture of template %1 cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../docks/ovDock_Templates_Library.cpp" line="-208"/>
        <source>The template library index %1 is damaged; it was set aside as %2 and is rebuilt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(could not be moved)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The template library is being built; the request is ignored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+102"/>
        <source>Change Template Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>OpenCV Error: Insufficient memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The template name %1 in the library index is not a file name; it is skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The template library is being built; the folder stays %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+125"/>
        <source>%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovGraphicsView</name>
    <message>
        <location filename="../views/ovGraphicsView.cpp" line="+72"/>
        <source>Switch to Main view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Capture Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plot 3D surface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Pixel Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+173"/>
        <source>value</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovImage</name>
    <message>
        <location filename="../image/ovImage.cpp" line="+317"/>
        <source>Cannot read image file [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+335"/>
        <source>Calibration refused: values must be greater than 0 (%1 pixel = %2 %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>New calibration : %1%2 = %3%4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovMTBase</name>
    <message>
        <location filename="../mtbase/ovMTBase_Conditions.cpp" line="+110"/>
        <source>Void Width (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Void Height (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Void Area (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Void Dia. (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Total Voids Count (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Biggest Void Area Ratio (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Biggest Void Dia. Ratio (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Total Voids Area Ratio (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Total Voids Dia. Ratio (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+142"/>
        <source>[BGA] Image format is not supported yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../mtbase/ovMTBase_Editing.cpp" line="+40"/>
        <source>[MT] %1 selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>[MT] %1 deselected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+86"/>
        <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovMTParaBase</name>
    <message>
        <location filename="../mtbase/ovMTParaBase.cpp" line="+26"/>
        <source>ovMTParaBase</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovMTParaDlg</name>
    <message>
        <location filename="../mtbase/ovMTParaDlg.cpp" line="+76"/>
        <source>ovMTParaDlg</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovMT_Polygon</name>
    <message>
        <location filename="../mtools/ovMT_Polygon.cpp" line="+206"/>
        <source>[Polygon] Double clicked on %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovMainWindow</name>
    <message>
        <location filename="../shell/ovMainWindow.cpp" line="+64"/>
        <location line="+214"/>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-177"/>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>[Release Version] %1 %2.%3 (Built %4 Time: %5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+158"/>
        <source>Are you sure to quit ORVI?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../shell/ovMainWindow_Console.cpp" line="+80"/>
        <source>Template inspection is not available: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Calibration refused, not a pixel size above 0: %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Reports are not available: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+12"/>
        <source>No view to save [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-6"/>
        <source>View not saved, unknown picture type [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>View not saved [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>View saved [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../shell/ovMainWindow_Slots.cpp" line="+112"/>
        <source>Printing and reports are not available.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovModel_DockTemplate</name>
    <message>
        <location filename="../docks/ovModel_DockTemplate.cpp" line="+38"/>
        <source>Invalid Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 cannot be used as a name: it must not be empty and must not hold path separators, &quot;..&quot; or any of : * ? &quot; &lt; &gt; |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>File Exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Template %1 exists, please choose another name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovPinEditor</name>
    <message>
        <location filename="../board/engine/ovPinEditor.cpp" line="+484"/>
        <source>BGA Pin Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select All Rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Invert Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Clear All Selection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovRibbon_File</name>
    <message>
        <location filename="../ribbons/ovRibbon_File.cpp" line="+19"/>
        <source>Load Images</source>
        <translation>加载图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load Raw Image</source>
        <translation>加载 RAW 图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load Dicom Images</source>
        <translation>加载 DICOM 图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load Scenes</source>
        <translation>加载场景</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Image</source>
        <translation>新建图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Image from Clipboard</source>
        <translation>从剪贴板新建图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Selected Images</source>
        <translation>保存所选图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Selected Scenes</source>
        <translation>保存所选场景</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save All Images</source>
        <translation>保存所有图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save All Scenes</source>
        <translation>保存所有场景</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export to CSV(Selected Image)</source>
        <translation>导出为 CSV（所选图像）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export to CSV(All Images)</source>
        <translation>导出为 CSV（所有图像）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export to Excel(Selected Image)</source>
        <translation>导出为 Excel（所选图像）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export to Excel(All Images)</source>
        <translation>导出为 Excel（所有图像）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export Settings</source>
        <translation>导出设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Integrate Report</source>
        <translation>合并报告</translation>
    </message>
    <message>
        <location line="+119"/>
        <source>FILE</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IO</source>
        <translation>输入/输出</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load File</source>
        <translation>加载文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Report</source>
        <translation>报告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture</source>
        <translation>捕获</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture Image</source>
        <translation>捕获图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture Screen</source>
        <translation>截取屏幕</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location filename="../ribbons/ovRibbon_File_Recent.cpp" line="+24"/>
        <source>Recent Images</source>
        <translation>最近的图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear History</source>
        <translation>清除历史记录</translation>
    </message>
    <message>
        <location line="+107"/>
        <source>Recent file [%1] could not be opened and was removed from the recent files.</source>
        <translation>无法打开最近的文件 [%1]，已将其从最近文件列表中删除。</translation>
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
        <location filename="../views/ovSceneProcessingBase_Commands.cpp" line="+409"/>
        <source>MT Bounding is not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Copy ROI Image to Clipboard...Succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Duplicate ROI Image to ORVI...Succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>[Calibration] No image selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Save Captured Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Images (*.png *.xpm *.jpg *.bmp *.tif)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../views/ovSceneProcessingBase_Input.cpp" line="+111"/>
        <source>[Scene] Drawing canceled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Measurement Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Too many measurement tools in a image.
ORVI supports maximum 2560 measurement tools in an image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovTemplateSettings</name>
    <message>
        <location filename="../docks/ovTemplateSettings.cpp" line="+35"/>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+94"/>
        <source>Template Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Templates Directory Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Templates Path:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Open Directory</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovTopRibbon</name>
    <message>
        <location filename="../ribbons/ovTopRibbon.cpp" line="+30"/>
        <source>TUTORIAL</source>
        <translation>教程</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FILE</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>VIEW</source>
        <translation>视图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MEASURE</source>
        <translation>测量</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IMAGE</source>
        <translation>图像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FILTERS</source>
        <translation>滤镜</translation>
    </message>
    <message>
        <location line="+136"/>
        <source>Top Ribbon</source>
        <translation>顶部功能区</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../ribbons/ovTopRibbon_Languages.cpp" line="+35"/>
        <location line="+65"/>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+280"/>
        <location filename="../ribbons/ovTopRibbon_Languages.cpp" line="+4"/>
        <source>Languages</source>
        <translation>语言</translation>
    </message>
    <message>
        <location filename="../ribbons/ovTopRibbon_Languages.cpp" line="-74"/>
        <source>Korean</source>
        <translation>韩语</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Japanese</source>
        <translation>日语</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>English</source>
        <translation>英语</translation>
    </message>
</context>
<context>
    <name>ovUserDatabase</name>
    <message>
        <location filename="../core/ovUserDatabase.cpp" line="+118"/>
        <source>The administrator password store was damaged; the default password applies.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Administrator rights need the password: the no-password mode was not turned on by an administrator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Only an administrator can let the template lock open without a password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+84"/>
        <source>Too many wrong passwords. Please wait %1 seconds and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+46"/>
        <source>The administrator password store could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovUserManagerment</name>
    <message>
        <location filename="../shell/ovUserManagerment.cpp" line="+121"/>
        <source>User Managerment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+7"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-6"/>
        <location line="+79"/>
        <source>Change Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-77"/>
        <source>Current Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+46"/>
        <location line="+37"/>
        <location line="+5"/>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-42"/>
        <source>Incorrect username or password format! Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Incorrect password! Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Invalid password format! Please try again (minimum length is 4).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Two passwords do not match, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+4"/>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Current Password is not correct, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Your password has been successfully changed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovWebImageFetcher</name>
    <message>
        <location filename="../views/ovWebImageFetcher.cpp" line="+28"/>
        <source>only http and https addresses are fetched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <source>the download is larger than %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the content is no image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovbInspection</name>
    <message>
        <location filename="../board/engine/ovbInspection.cpp" line="+112"/>
        <source>Inspection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovvDialog_AlignmentSetting</name>
    <message>
        <location filename="../board/pcb/ovvDialog_AlignmentSetting.cpp" line="+193"/>
        <source>Alignment Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Selected Template: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use Image Alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set use image alignment or not for selected template.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use Hybrid Alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Try more times to get better result.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set Maximum Alignment Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>If the alignment score larger than this, Alignment Error will be shown. 
Default value is 1000.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set Alignment Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>x1 = slow but more accurate
X4 = normal
X16 = quite fast, but less accurate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set Alignment Algorithms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use Affine Transformation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Affine Transformation includes: Translation, Rotation, Scaling, Shear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use Rigid Transformation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>With Large Angle Rotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rigid Transformation includes: Translation, Rotation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use Edge-based Alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>If uncheck, use intensity-based alignment
If checked, use edge-based alignment.
Edge-based alignment is suitable for quite different images but lose stablility.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Preprocessing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Preprocessing for target image before doing registration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>r</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Subtraction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enable Subtraction</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
