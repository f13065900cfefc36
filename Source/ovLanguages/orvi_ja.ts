<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>QObject</name>
        <message>
            <source>The administrator password store %1 is damaged (%2); it was set aside as %3.</source>
            <translation>管理者パスワードストア %1 が破損しています（%2）。%3 として退避しました。</translation>
        </message>
        <message>
            <source>(could not be moved)</source>
            <translation>（移動できません）</translation>
        </message>
    </context>
    <context>
        <name>VTask</name>
        <message>
            <source>Image %1 was not judged with template %2</source>
            <translation>画像 %1 はテンプレート %2 で判定されませんでした</translation>
        </message>
        <message>
            <source>[UDP] Refused: the void result picture %1 %2</source>
            <translation>[UDP] 拒否: ボイド結果画像 %1 %2</translation>
        </message>
        <message>
            <source>[UDP] No void inspection: the voids of %1 were not inspected.</source>
            <translation>[UDP] ボイド検査なし: %1 のボイドは検査されていません。</translation>
        </message>
        <message>
            <source>Total inspection time: %1 ms</source>
            <translation>総検査時間: %1 ms</translation>
        </message>
        <message>
            <source>[UDP] %1 was not inspected: template %2 is not loaded or no inspection is available</source>
            <translation>[UDP] %1 は検査されていません: テンプレート %2 が読み込まれていないか、使用できる検査がありません</translation>
        </message>
        <message>
            <source>[UDP] Capture refused: %1 %2</source>
            <translation>[UDP] キャプチャ拒否: %1 %2</translation>
        </message>
        <message>
            <source>[UDP] Capture refused: no picture type for %1</source>
            <translation>[UDP] キャプチャ拒否: %1 の画像形式がありません</translation>
        </message>
        <message>
            <source>[UDP] Capture not written [%1]</source>
            <translation>[UDP] キャプチャは保存されませんでした [%1]</translation>
        </message>
        <message>
            <source>[UDP] No template library: the folder stays as it was.</source>
            <translation>[UDP] テンプレートライブラリがありません: フォルダーは変更されません。</translation>
        </message>
        <message>
            <source>[UDP] Report refused: %1 %2</source>
            <translation>[UDP] レポート拒否: %1 %2</translation>
        </message>
        <message>
            <source>[UDP] Report integration refused: %1 %2</source>
            <translation>[UDP] レポート統合拒否: %1 %2</translation>
        </message>
        <message>
            <source>[UDP] No statistics database: the statistics tables were not refreshed.</source>
            <translation>[UDP] 統計データベースがありません: 統計表は更新されませんでした。</translation>
        </message>
        <message>
            <source>[UDP] Feedback %1 for %2 is neither GOOD nor NG: nothing changed.</source>
            <translation>[UDP] %2 へのフィードバック %1 は GOOD でも NG でもありません: 変更はありません。</translation>
        </message>
        <message>
            <source>[UDP] No statistics database: the judgement of %1 is not recorded in the statistics.</source>
            <translation>[UDP] 統計データベースがありません: %1 の判定は統計に記録されていません。</translation>
        </message>
        <message>
            <source>[UDP] Template folder refused: %1 %2. The folder stays as it was.</source>
            <translation>[UDP] テンプレートフォルダーを拒否しました: %1 %2。フォルダーは変更されません。</translation>
        </message>
        <message>
            <source>[UDP] Template folder refused: its library index %1 is not a plain file. The folder stays as it was.</source>
            <translation>[UDP] テンプレートフォルダーを拒否しました: ライブラリのインデックス %1 が通常のファイルではありません。フォルダーは変更されません。</translation>
        </message>
        <message>
            <source>[UDP] The template library is being built: the folder stays as it was.</source>
            <translation>[UDP] テンプレートライブラリを構築中です: フォルダーは変更されません。</translation>
        </message>
        <message>
            <source>[UDP] The template library is being built: its templates are not listed yet.</source>
            <translation>[UDP] テンプレートライブラリを構築中です：テンプレートはまだ一覧にできません。</translation>
        </message>
        <message>
            <source>[UDP] Template %1 cannot be read: the request is not carried out.</source>
            <translation>[UDP] テンプレート %1 を読み込めないため、要求は実行されません。</translation>
        </message>
        <message>
            <source>[UDP] The template library is built: its %1 templates are listed.</source>
            <translation>[UDP] テンプレートライブラリの構築が完了しました: %1 個のテンプレートが一覧にあります。</translation>
        </message>
        <message>
            <source>[UDP] Refused: %1 is a template, which a request does not change.</source>
            <translation>[UDP] 拒否: %1 はテンプレートであり、要求では変更されません。</translation>
        </message>
        <message>
            <source>[UDP] %1 was added but not judged with template %2</source>
            <translation>[UDP] %1 は追加されましたが、テンプレート %2 で判定されていません</translation>
        </message>
        <message>
            <source>[UDP] Request %1 (command %2) was not carried out to its end: ORVI is closing.</source>
            <translation>[UDP] 要求 %1（コマンド %2）は最後まで実行されませんでした: ORVI が終了します。</translation>
        </message>
        <message>
            <source>[UDP] The voids of %1 were not inspected to the end.</source>
            <translation>[UDP] %1 のボイド検査は最後まで行われませんでした。</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>[UDP] Request %1 (command %2) added no image: %3</source>
            <translation>[UDP] 要求 %1（コマンド %2）で画像は追加されませんでした: %3</translation>
        </message>
        <message>
            <source>[UDP] Results could be neither written nor kept for the next start: the request is answered as failed.</source>
            <translation>[UDP] 結果を書き込むことも、次回の起動のために保持することもできません: 要求には失敗として応答します。</translation>
        </message>
        <message>
            <source>[UDP] Capture</source>
            <translation>[UDP] キャプチャ</translation>
        </message>
    </context>
    <context>
        <name>VTreeRootItem</name>
        <message>
            <source>unknown</source>
            <translation>不明</translation>
        </message>
    </context>
    <context>
        <name>VUDPServer</name>
        <message>
            <source>Remote control not available: port %1 is in use (%2).</source>
            <translation>リモート制御は使用できません: ポート %1 は使用中です（%2）。</translation>
        </message>
        <message>
            <source>Datagram size error (%1 bytes)</source>
            <translation>データグラムサイズエラー（%1 バイト）</translation>
        </message>
        <message>
            <source>[Magic Verify] Datagram is not for ORVI: %1</source>
            <translation>[Magic Verify] ORVI 宛てのデータグラムではありません: %1</translation>
        </message>
        <message>
            <source>Datagram of %1 bytes with a payload length that does not fit it</source>
            <translation>%1 バイトのデータグラムのペイロード長が一致しません</translation>
        </message>
        <message>
            <source>Datagram from %1 port %2: not a socket of this user, or the sender has closed it already</source>
            <translation>%1 ポート %2 からのデータグラム: このユーザーのソケットではないか、送信元がすでに閉じています</translation>
        </message>
        <message>
            <source>[UDP] Dropped: %1. Further datagrams of this kind are dropped without a message.</source>
            <translation>[UDP] 破棄: %1。この種類の以降のデータグラムはメッセージなしで破棄されます。</translation>
        </message>
        <message>
            <source>[UDP] The reply to request %1 was not sent: %2</source>
            <translation>[UDP] 要求 %1 への応答は送信されませんでした: %2</translation>
        </message>
        <message>
            <source>[UDP] Request %1 (command %2) answered busy: %3 requests wait already. Further ones are answered busy until there is room.</source>
            <translation>[UDP] 要求 %1（コマンド %2）にビジーで応答しました: すでに %3 件の要求が待機しています。空きができるまで、以降の要求にもビジーで応答します。</translation>
        </message>
        <message>
            <source>[UDP] Requests are taken again; %1 were answered busy meanwhile.</source>
            <translation>[UDP] 要求の受け付けを再開しました。その間 %1 件の要求にビジーで応答しました。</translation>
        </message>
        <message>
            <source>[UDP] %1 requests that waited were answered as not carried out: ORVI is closing.</source>
            <translation>[UDP] 待機中の要求 %1 件に未実行として応答しました: ORVI を終了しています。</translation>
        </message>
    </context>
    <context>
        <name>ovAbout</name>
        <message>
            <source>About</source>
            <translation>バージョン情報</translation>
        </message>
        <message>
            <source>Version : </source>
            <translation>バージョン : </translation>
        </message>
        <message>
            <source>Download : </source>
            <translation>ダウンロード : </translation>
        </message>
    </context>
    <context>
        <name>ovAnalyst</name>
        <message>
            <source>The statistics database is in use by another program; the results are kept and written once it is free.</source>
            <translation>統計データベースは別のプログラムが使用中です。結果は保持され、使用可能になった時点で書き込まれます。</translation>
        </message>
        <message>
            <source>The kept statistics results were written to the database.</source>
            <translation>保持していた統計結果をデータベースに書き込みました。</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be written (%2); the results are kept and written once it can be.</source>
            <translation>統計データベース %1 に書き込めません（%2）。結果は保持され、書き込めるようになり次第書き込まれます。</translation>
        </message>
        <message>
            <source>%1 statistics results kept by the last run are written to the database now.</source>
            <translation>前回の実行で保持された統計結果 %1 件を今データベースに書き込みます。</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be written yet (%2); the results kept by the last run are written once it can be.</source>
            <translation>統計データベース %1 にはまだ書き込めません（%2）。前回の実行で保持された結果は書き込めるようになり次第書き込まれます。</translation>
        </message>
        <message>
            <source>%1 statistics results could not be written to the database %2 and are lost at quit: neither the database nor a file to keep them can be written.</source>
            <translation>統計結果 %1 件をデータベース %2 に書き込めず、終了すると失われます。データベースにも保持用のファイルにも書き込めません。</translation>
        </message>
        <message>
            <source>%1 statistics results are not yet written to the database %2; they are kept in %3 and written at the next start.</source>
            <translation>統計結果 %1 件はまだデータベース %2 に書き込まれていません。%3 に保持され、次回の起動時に書き込まれます。</translation>
        </message>
        <message>
            <source>The statistics results kept by the last run were damaged (%1); the file was kept as %2 and the %3 results that could be read are written.</source>
            <translation>前回の実行で保管された統計結果が破損していました（%1）。ファイルは %2 として保管され、読み取れた %3 件の結果を書き込みます。</translation>
        </message>
        <message>
            <source>The statistics results kept by the last run in %1 are damaged and it cannot be set aside.</source>
            <translation>前回の実行で %1 に保管された統計結果は破損しており、退避できません。</translation>
        </message>
        <message>
            <source>Statistics results not written and not kept in a file: %1</source>
            <translation>書き込まれず、ファイルにも保持されていない統計結果: %1</translation>
        </message>
        <message>
            <source>Statistics results not written yet: %1 (kept until they can be written)</source>
            <translation>まだ書き込まれていない統計結果: %1 (書き込めるまで保持されます)</translation>
        </message>
        <message>
            <source>The statistics database %1 is in use by another program.</source>
            <translation>統計データベース %1 は別のプログラムが使用中です。</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be written.</source>
            <translation>統計データベース %1 に書き込めません。</translation>
        </message>
    </context>
    <context>
        <name>ovAnalystDataBase</name>
        <message>
            <source>Statistics DB open error: %1</source>
            <translation>統計 DB オープンエラー: %1</translation>
        </message>
        <message>
            <source>Statistics DB open error</source>
            <translation>統計 DB オープンエラー</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>統計</translation>
        </message>
        <message>
            <source>the file is cut short</source>
            <translation>ファイルが途中で切れています</translation>
        </message>
        <message>
            <source>The statistics database %1 is open again.</source>
            <translation>統計データベース %1 を再び開きました。</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be read (%2) and could not be set aside; the results are kept until it can.</source>
            <translation>統計データベース %1 を読み込めず（%2）、別名で退避することもできません。可能になるまで結果を保持します。</translation>
        </message>
        <message>
            <source>The statistics database %1 could not be read (%2). It was kept as %3 and a new, empty one was started.</source>
            <translation>統計データベース %1 を読み込めませんでした（%2）。%3 として保管し、新しい空のデータベースを開始しました。</translation>
        </message>
        <message>
            <source>%1 was replaced and the file in its place cannot be moved</source>
            <translation>%1 が置き換えられ、その場所のファイルを移動できません</translation>
        </message>
        <message>
            <source>The statistics database %1 was removed while ORVI was running and cannot be written again (%2); the results are kept until it can.</source>
            <translation>ORVI の実行中に統計データベース %1 が削除され、書き直せません（%2）。可能になるまで結果を保持します。</translation>
        </message>
        <message>
            <source>The statistics database %1 was removed while ORVI was running; it was written again with every result.</source>
            <translation>ORVI の実行中に統計データベース %1 が削除されました。すべての結果とともに書き直しました。</translation>
        </message>
        <message>
            <source>The statistics database %1 was replaced while ORVI was running; it was written again with every result and the file found in its place was kept as %2.</source>
            <translation>ORVI の実行中に統計データベース %1 が置き換えられました。すべての結果とともに書き直し、その場所にあったファイルは %2 として保管しました。</translation>
        </message>
        <message>
            <source>The statistics database %1 was damaged while ORVI was running (%2). It was kept as %3 and a new one was started with the results of this run.</source>
            <translation>ORVI の実行中に統計データベース %1 が破損しました（%2）。%3 として保管し、今回の実行の結果で新しいデータベースを開始しました。</translation>
        </message>
        <message>
            <source>the tables cannot be made</source>
            <translation>テーブルを作成できません</translation>
        </message>
        <message>
            <source>%1; it could not be set aside</source>
            <translation>%1。退避できませんでした</translation>
        </message>
        <message>
            <source>The statistics database %1 is not of the shape ORVI writes (%2). It was kept as %3 and a new one was started with the %4 records that could be read from it.</source>
            <translation>統計データベース %1 は ORVI が書き込む構造ではありません（%2）。%3 として保管し、そこから読み取れた %4 件のレコードで新しいデータベースを開始しました。</translation>
        </message>
        <message>
            <source>The statistics database %1 had the journal of another database beside it; the journal was kept as %2 and not played back.</source>
            <translation>統計データベース %1 の横に別のデータベースのジャーナルがありました。ジャーナルは %2 として保管し、適用していません。</translation>
        </message>
    </context>
    <context>
        <name>ovAnalystViewTab</name>
        <message>
            <source>TrayID</source>
            <translation>トレイ ID</translation>
        </message>
        <message>
            <source>Start Time</source>
            <translation>開始時刻</translation>
        </message>
        <message>
            <source>End Time</source>
            <translation>終了時刻</translation>
        </message>
        <message>
            <source>Total(M)</source>
            <translation>合計(M)</translation>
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
            <translation>過検出</translation>
        </message>
        <message>
            <source>UnderKill</source>
            <translation>見逃し</translation>
        </message>
        <message>
            <source>AlignmentError</source>
            <translation>位置合わせエラー</translation>
        </message>
        <message>
            <source>NoObject</source>
            <translation>対象なし</translation>
        </message>
    </context>
    <context>
        <name>ovAnalystViewer</name>
        <message>
            <source>Analyst Viewer</source>
            <translation>統計ビューアー</translation>
        </message>
        <message>
            <source>Statistical  Period :</source>
            <translation>統計期間 :</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>今日</translation>
        </message>
        <message>
            <source>Last 7 Days</source>
            <translation>過去 7 日間</translation>
        </message>
        <message>
            <source>Last 30 Days</source>
            <translation>過去 30 日間</translation>
        </message>
        <message>
            <source>This Week</source>
            <translation>今週</translation>
        </message>
        <message>
            <source>This Month</source>
            <translation>今月</translation>
        </message>
        <message>
            <source>From:</source>
            <translation>開始:</translation>
        </message>
        <message>
            <source>To:</source>
            <translation>終了:</translation>
        </message>
        <message>
            <source>Update Statistics</source>
            <translation>統計を更新</translation>
        </message>
        <message>
            <source>Export Current</source>
            <translation>現在の項目をエクスポート</translation>
        </message>
        <message>
            <source>Export All</source>
            <translation>すべてエクスポート</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Start date time is larger than end date time, please check it.</source>
            <translation>開始日時が終了日時より後です。確認してください。</translation>
        </message>
        <message>
            <source>Do you want to delete all records in database?</source>
            <translation>データベースのすべてのレコードを削除しますか？</translation>
        </message>
        <message>
            <source>Reducing data keeping period may delete records beyond this period.</source>
            <translation>データ保持期間を短くすると、この期間を超えるレコードが削除されることがあります。</translation>
        </message>
        <message>
            <source>There is no statistics table to export.</source>
            <translation>エクスポートする統計表がありません。</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>%1 に書き込めません: %2</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>CSV ファイルに保存</translation>
        </message>
        <message>
            <source>CSV (*.csv)</source>
            <translation>CSV (*.csv)</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>拡張子は CSV にしてください。</translation>
        </message>
        <message>
            <source>Total(M)</source>
            <translation>合計(M)</translation>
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
            <translation>画像の合計:</translation>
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
            <translation>過検出</translation>
        </message>
        <message>
            <source>Underkill</source>
            <translation>見逃し</translation>
        </message>
        <message>
            <source>Alignment</source>
            <translation>位置合わせエラー</translation>
        </message>
        <message>
            <source>NoObject</source>
            <translation>対象なし</translation>
        </message>
        <message>
            <source>Updating...</source>
            <translation>更新中...</translation>
        </message>
    </context>
    <context>
        <name>ovAssistant_ImageLoading</name>
        <message>
            <source>ImageLoading Assistant</source>
            <translation>画像読み込みアシスタント</translation>
        </message>
        <message>
            <source>Images In Current Folder</source>
            <translation>現在のフォルダーの画像</translation>
        </message>
        <message>
            <source>Load All Other Images</source>
            <translation>他の画像をすべて読み込む</translation>
        </message>
        <message>
            <source>Cancel (in %1 secs)</source>
            <translation>キャンセル（%1 秒後）</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
    </context>
    <context>
        <name>ovAutoUpdater</name>
        <message>
            <source>ORVI Auto Updater</source>
            <translation>ORVI 自動アップデーター</translation>
        </message>
        <message>
            <source>A new version of ORVI is available !</source>
            <translation>ORVI の新しいバージョンがあります！</translation>
        </message>
        <message>
            <source>ORVI 1.0.xxx is now available (you have 1.0.xxx).</source>
            <translation>ORVI 1.0.xxx が利用可能です（現在のバージョン 1.0.xxx）。</translation>
        </message>
        <message>
            <source>Release Notes:</source>
            <translation>リリースノート:</translation>
        </message>
        <message>
            <source>Remind Me Later</source>
            <translation>後で通知</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>ダウンロード</translation>
        </message>
        <message>
            <source>Update</source>
            <translation>アップデート</translation>
        </message>
        <message>
            <source>A new version of %1 is available ! </source>
            <translation>%1 の新しいバージョンがあります！ </translation>
        </message>
        <message>
            <source>%1 %2.%3.%4 is now available (You have %5.%6.%7).</source>
            <translation>%1 %2.%3.%4 が利用可能です（現在のバージョン %5.%6.%7）。</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Download Completed!</source>
            <translation>ダウンロード完了！</translation>
        </message>
        <message>
            <source>Do you want to install new version? </source>
            <translation>新しいバージョンをインストールしますか？ </translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>ファイルを保存</translation>
        </message>
        <message>
            <source>Save &amp;&amp; Install</source>
            <translation>保存 &amp;&amp; インストール</translation>
        </message>
        <message>
            <source>Install</source>
            <translation>インストール</translation>
        </message>
        <message>
            <source>Check Update Failed</source>
            <translation>更新の確認に失敗しました</translation>
        </message>
        <message>
            <source>Please goto </source>
            <translation>最新版を入手するには </translation>
        </message>
        <message>
            <source> to get latest version</source>
            <translation> にアクセスしてください</translation>
        </message>
        <message>
            <source>URL Error</source>
            <translation>URL エラー</translation>
        </message>
        <message>
            <source>Please directly download ORVI from </source>
            <translation>次のアドレスから ORVI を直接ダウンロードしてください: </translation>
        </message>
        <message>
            <source>The installer could not be saved as %1.</source>
            <translation>インストーラーを %1 として保存できませんでした。</translation>
        </message>
        <message>
            <source>No program on this desktop opens the installer. It was saved as %1; run it from there.</source>
            <translation>このデスクトップにはインストーラーを開くプログラムがありません。インストーラーは %1 に保存されました。そこから実行してください。</translation>
        </message>
        <message>
            <source>The new version could not be downloaded.</source>
            <translation>新しいバージョンをダウンロードできませんでした。</translation>
        </message>
    </context>
    <context>
        <name>ovCore_DisplayFramework</name>
        <message>
            <source>Web image not loaded [%1]: %2</source>
            <translation>Web 画像を読み込めませんでした [%1]: %2</translation>
        </message>
        <message>
            <source>Display Frameowork</source>
            <translation>表示フレームワーク</translation>
        </message>
        <message>
            <source>Draw a %1 for %2. [Press &apos;ESC&apos; to cancel it.]</source>
            <translation>%2 用の %1 を描画してください。[「ESC」キーで取り消します。]</translation>
        </message>
        <message>
            <source>unknown file format</source>
            <translation>不明なファイル形式</translation>
        </message>
        <message>
            <source>Scene file not loaded [%1]</source>
            <translation>シーンファイルを読み込めませんでした [%1]</translation>
        </message>
        <message>
            <source>Draw a %1. [Press &apos;ESC&apos; to cancel it.]</source>
            <translation>%1 を描画してください。[「ESC」キーで取り消します。]</translation>
        </message>
        <message>
            <source> [... %1 more characters]</source>
            <translation> [... 残り %1 文字]</translation>
        </message>
        <message>
            <source>%1 gives no grey values to tools (%2): profiles, outlines and inspections need 8- or 16-bit grey.</source>
            <translation>%1 はツールにグレー値を提供しません（%2）：プロファイル、輪郭、検査には 8 ビットまたは 16 ビットのグレーが必要です。</translation>
        </message>
    </context>
    <context>
        <name>ovCore_ImageManager</name>
        <message>
            <source>Cannot create an image of %1 x %2</source>
            <translation>%1 x %2 の画像を作成できません</translation>
        </message>
        <message>
            <source>Select one or more files to open</source>
            <translation>開くファイルを 1 つ以上選択してください</translation>
        </message>
        <message>
            <source>Image Loading Error</source>
            <translation>画像読み込みエラー</translation>
        </message>
        <message>
            <source>Image resolution and File size doesn&apos;t Match</source>
            <translation>画像の解像度とファイルサイズが一致しません</translation>
        </message>
        <message>
            <source>Image not shown [%1]: %2</source>
            <translation>画像を表示できませんでした [%1]: %2</translation>
        </message>
        <message>
            <source>Scene file not loaded [%1]</source>
            <translation>シーンファイルを読み込めませんでした [%1]</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: %2</source>
            <translation>画像を読み込めませんでした [%1]: %2</translation>
        </message>
        <message>
            <source>Cannot load image [%1]: not enough memory</source>
            <translation>画像を読み込めません [%1]: メモリが不足しています</translation>
        </message>
        <message>
            <source>Cannot load image [%1]: %2</source>
            <translation>画像を読み込めません [%1]: %2</translation>
        </message>
        <message>
            <source>not enough memory</source>
            <translation>メモリ不足</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Alignment needs two 8-bit grey images</source>
            <translation>[位置合わせツールエラー] 位置合わせには 8 ビットのグレー画像が 2 枚必要です</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Template size %1 x %2 differs from image size %3 x %4</source>
            <translation>[位置合わせツールエラー] テンプレートサイズ %1 x %2 が画像サイズ %3 x %4 と異なります</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] %1</source>
            <translation>[位置合わせツールエラー] %1</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Large-angle pre-alignment found no match</source>
            <translation>[位置合わせツールエラー] 大角度の事前位置合わせで一致が見つかりませんでした</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Alignment ROI too small %1,%2,%3,%4</source>
            <translation>[位置合わせツールエラー] 位置合わせ ROI が小さすぎます %1,%2,%3,%4</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] The registration found a degenerate transform</source>
            <translation>[位置合わせツールエラー] 位置合わせの結果が縮退した変換になりました</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
        <message>
            <source>The preprocessing script cannot run: image %1 has no pixels</source>
            <translation>前処理スクリプトを実行できません: 画像 %1 にピクセルがありません</translation>
        </message>
        <message>
            <source>Preprocessing line skipped: %1</source>
            <translation>前処理の行をスキップしました: %1</translation>
        </message>
        <message>
            <source>No inspection is available to inspect image %1</source>
            <translation>画像 %1 を検査できる検査がありません</translation>
        </message>
        <message>
            <source>No inspection is available to load image %1</source>
            <translation>画像 %1 を読み込める検査がありません</translation>
        </message>
        <message>
            <source>No report writer for %1 files is installed.</source>
            <translation>%1 ファイル用のレポート作成機能がインストールされていません。</translation>
        </message>
        <message>
            <source>[Help] The user manual is not installed.</source>
            <translation>[ヘルプ] ユーザーマニュアルがインストールされていません。</translation>
        </message>
        <message>
            <source>There is no PDF Reader installed.</source>
            <translation>PDF リーダーがインストールされていません。</translation>
        </message>
        <message>
            <source>Please go to </source>
            <translation>次のサイト </translation>
        </message>
        <message>
            <source> to download one.</source>
            <translation> からダウンロードしてください。</translation>
        </message>
        <message>
            <source>Clipboard-Image</source>
            <translation>クリップボード画像</translation>
        </message>
        <message>
            <source>The desktop cannot be captured on this display.</source>
            <translation>このディスプレイではデスクトップをキャプチャできません。</translation>
        </message>
        <message>
            <source>Save Captured Image</source>
            <translation>キャプチャした画像を保存</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.tif)</source>
            <translation>画像 (*.png *.xpm *.jpg *.bmp *.tif)</translation>
        </message>
        <message>
            <source>Cannot save the captured desktop to %1</source>
            <translation>キャプチャしたデスクトップを %1 に保存できません</translation>
        </message>
        <message>
            <source>Images (*.bmp)</source>
            <translation>画像 (*.bmp)</translation>
        </message>
        <message>
            <source>Images (*.jpg)</source>
            <translation>画像 (*.jpg)</translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>ファイルを保存</translation>
        </message>
        <message>
            <source>Select folder to save images</source>
            <translation>画像を保存するフォルダーを選択</translation>
        </message>
        <message>
            <source>Save Scene</source>
            <translation>シーンを保存</translation>
        </message>
        <message>
            <source>Scene (*.xml)</source>
            <translation>シーン (*.xml)</translation>
        </message>
        <message>
            <source>Select folder to save scenes</source>
            <translation>シーンを保存するフォルダーを選択</translation>
        </message>
        <message>
            <source>%1 holds more than %2 measurement tools, the most an image can hold; it is not loaded.</source>
            <translation>%1 には %2 個を超える測定ツールが含まれています。1 枚の画像に置ける上限を超えるため、読み込みません。</translation>
        </message>
        <message>
            <source>Image loading refused: %1</source>
            <translation>画像の読み込みを拒否しました: %1</translation>
        </message>
        <message>
            <source>[%1] current memory usage : %2 MB</source>
            <translation>[%1] 現在のメモリ使用量 : %2 MB</translation>
        </message>
        <message>
            <source>[%1] memory allocate : %2 MB / %3 MB (used)</source>
            <translation>[%1] メモリ確保 : %2 MB / %3 MB (使用中)</translation>
        </message>
        <message>
            <source>[%1] memory released : %2 MB / %3 MB (used)</source>
            <translation>[%1] メモリ解放 : %2 MB / %3 MB (使用中)</translation>
        </message>
        <message>
            <source>Template Source Image: %1</source>
            <translation>テンプレートの元画像: %1</translation>
        </message>
        <message>
            <source>Function Debug mode!</source>
            <translation>機能デバッグモード!</translation>
        </message>
        <message>
            <source>Normal mode!</source>
            <translation>通常モード!</translation>
        </message>
        <message>
            <source>Update Template file (%1) %2</source>
            <translation>テンプレートファイル更新 (%1) %2</translation>
        </message>
        <message>
            <source>Image file [%1] changed since it was read: it is loaded again as a new image</source>
            <translation>画像ファイル [%1] は読み込み後に変更されました：新しい画像として再度読み込みます</translation>
        </message>
        <message>
            <source>Template is not printable.</source>
            <translation>テンプレートは印刷できません。</translation>
        </message>
        <message>
            <source>No image(s) loaded, please load image(s) first.</source>
            <translation>画像が読み込まれていません。先に画像を読み込んでください。</translation>
        </message>
        <message>
            <source>IM: Can not find template file (%1)</source>
            <translation>IM: テンプレートファイルが見つかりません (%1)</translation>
        </message>
        <message>
            <source>IM: Template file is invalid (%1)</source>
            <translation>IM: テンプレートファイルが無効です (%1)</translation>
        </message>
        <message>
            <source>IM: Can not open Template file (%1)</source>
            <translation>IM: テンプレートファイルを開けません (%1)</translation>
        </message>
        <message>
            <source>IM: Cannot find measurement tool node</source>
            <translation>IM: 測定ツールの項目が見つかりません</translation>
        </message>
        <message>
            <source>Template %1 cannot be read; it is not used.</source>
            <translation>テンプレート %1 を読み込めないため、使用しません。</translation>
        </message>
        <message>
            <source>The files of template %1 are gone from the template folder; it is taken out of the library.</source>
            <translation>テンプレート %1 のファイルがテンプレートフォルダーにありません。ライブラリから外します。</translation>
        </message>
        <message>
            <source>The picture of template %1 was not replaced.</source>
            <translation>テンプレート %1 の画像は置き換えられませんでした。</translation>
        </message>
        <message>
            <source>Template %1 keeps its new picture as %2, which holds its pixels as they are.</source>
            <translation>テンプレート %1 は新しい画像を、画素をそのまま保持できる %2 形式で保存します。</translation>
        </message>
        <message>
            <source>the file does not exist</source>
            <translation>ファイルが存在しません</translation>
        </message>
        <message>
            <source>it is not a regular file (a pipe, a device or a folder)</source>
            <translation>通常のファイルではありません（パイプ、デバイスまたはフォルダー）</translation>
        </message>
        <message>
            <source>the file cannot be opened for reading</source>
            <translation>ファイルを読み取り用に開けません</translation>
        </message>
        <message>
            <source>The picture %1 of the template cannot be read: %2</source>
            <translation>テンプレートの画像 %1 を読み取れません: %2</translation>
        </message>
        <message>
            <source>Template %1 cannot be read; it is not used: %2</source>
            <translation>テンプレート %1 を読み取れないため使用しません: %2</translation>
        </message>
        <message>
            <source>Image %1 is not judged: its pixels cannot be read</source>
            <translation>画像 %1 は判定されていません: ピクセルを読み込めません</translation>
        </message>
        <message>
            <source>Image %1 is not judged: %2</source>
            <translation>画像 %1 は判定されていません: %2</translation>
        </message>
        <message>
            <source>File [%1] is not exist</source>
            <translation>ファイル [%1] は存在しません</translation>
        </message>
        <message>
            <source>Template is Locked</source>
            <translation>テンプレートはロックされています</translation>
        </message>
        <message>
            <source>it is a link that leads back to itself</source>
            <translation>自分自身に戻るリンクです</translation>
        </message>
        <message>
            <source>Current memory usage: %1 MB</source>
            <translation>現在のメモリ使用量: %1 MB</translation>
        </message>
        <message>
            <source>Report</source>
            <translation>レポート</translation>
        </message>
        <message>
            <source>Image Save</source>
            <translation>画像の保存</translation>
        </message>
    </context>
    <context>
        <name>ovCore_TemplateFile</name>
        <message>
            <source>%1 is a link; files in the template folder are not written through links.</source>
            <translation>%1 はリンクです。テンプレートフォルダーのファイルはリンクを通して書き込まれません。</translation>
        </message>
    </context>
    <context>
        <name>ovCore_ViewshotManager</name>
        <message>
            <source>[Viewshot] take view short %1 ms</source>
            <translation>[Viewshot] 画面キャプチャ %1 ms</translation>
        </message>
        <message>
            <source>[Viewshot] %1 pictures of inspected views could not be written to the cache folder %2 and ORVI is past its memory limit: they are not kept, and the reports show the images without them.</source>
            <translation>[Viewshot] 検査したビューの画像 %1 枚をキャッシュフォルダー %2 に書き込めず、ORVI がメモリ上限を超えています: 画像は保持されず、レポートには画像なしで表示されます。</translation>
        </message>
        <message>
            <source>it is not the picture that was written there</source>
            <translation>そこに書き込まれた画像ではありません</translation>
        </message>
        <message>
            <source>[Viewshot] The picture of the inspected view cannot be read back from %1: %2. The report shows the image without it.</source>
            <translation>[Viewshot] 検査したビューの画像を %1 から読み戻せません: %2。レポートにはその画像なしで画像が表示されます。</translation>
        </message>
    </context>
    <context>
        <name>ovDamagedFile</name>
        <message>
            <source>it holds NUL bytes</source>
            <translation>NUL バイトが含まれています</translation>
        </message>
        <message>
            <source>%1 line(s) of it are no settings</source>
            <translation>そのうち %1 行は設定ではありません</translation>
        </message>
    </context>
    <context>
        <name>ovDatabase</name>
        <message>
            <source>DB open error</source>
            <translation>DB オープンエラー</translation>
        </message>
        <message>
            <source>DB open error: %1</source>
            <translation>DB オープンエラー: %1</translation>
        </message>
        <message>
            <source>The images could not be added to the group %1.</source>
            <translation>画像をグループ %1 に追加できませんでした。</translation>
        </message>
        <message>
            <source>The comments could not be saved.</source>
            <translation>コメントを保存できませんでした。</translation>
        </message>
        <message>
            <source>The image library %1 is open again.</source>
            <translation>画像ライブラリ %1 を再び開きました。</translation>
        </message>
        <message>
            <source>The image library %1 could not be read (%2). It was kept as %3 and a new, empty one was started.</source>
            <translation>画像ライブラリ %1 を読み込めませんでした（%2）。%3 として保管し、新しい空のライブラリを開始しました。</translation>
        </message>
        <message>
            <source>%1; it could not be set aside</source>
            <translation>%1。別名で退避できません</translation>
        </message>
        <message>
            <source>the file is cut short</source>
            <translation>ファイルが途中で切れています</translation>
        </message>
        <message>
            <source>%1 was replaced and the file in its place cannot be moved</source>
            <translation>%1 が置き換えられ、その場所のファイルを移動できません</translation>
        </message>
        <message>
            <source>The image library %1 was removed while ORVI was running and cannot be written again (%2); new images are kept until it can.</source>
            <translation>ORVI の実行中に画像ライブラリ %1 が削除され、書き直せません（%2）。可能になるまで新しい画像を保持します。</translation>
        </message>
        <message>
            <source>The image library %1 was removed while ORVI was running; it was written again with every image.</source>
            <translation>ORVI の実行中に画像ライブラリ %1 が削除されました。すべての画像とともに書き直しました。</translation>
        </message>
        <message>
            <source>The image library %1 was replaced while ORVI was running; it was written again with every image and the file found in its place was kept as %2.</source>
            <translation>ORVI の実行中に画像ライブラリ %1 が置き換えられました。すべての画像とともに書き直し、その場所にあったファイルは %2 として保管しました。</translation>
        </message>
        <message>
            <source>The image library %1 was damaged while ORVI was running (%2). It was kept as %3 and a new one was started with the images of this run.</source>
            <translation>ORVI の実行中に画像ライブラリ %1 が破損しました（%2）。%3 として保管し、今回の実行の画像で新しいライブラリを開始しました。</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written (%2); new images are kept and written once it can be.</source>
            <translation>画像ライブラリ %1 に書き込めません（%2）。新しい画像は保持され、書き込めるようになり次第書き込まれます。</translation>
        </message>
        <message>
            <source>The kept images were written to the image library.</source>
            <translation>保持していた画像を画像ライブラリに書き込みました。</translation>
        </message>
        <message>
            <source>%1 images kept by the last run are written to the image library now.</source>
            <translation>前回の実行で保持された画像 %1 件を今画像ライブラリに書き込みます。</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written yet (%2); the images kept by the last run are written once it can be.</source>
            <translation>画像ライブラリ %1 にはまだ書き込めません（%2）。前回の実行で保持された画像は書き込めるようになり次第書き込まれます。</translation>
        </message>
        <message>
            <source>%1 images could not be written to the image library %2 and are lost at quit: neither the library nor a file to keep them can be written.</source>
            <translation>画像 %1 件を画像ライブラリ %2 に書き込めず、終了すると失われます。ライブラリにも保持用のファイルにも書き込めません。</translation>
        </message>
        <message>
            <source>%1 images are not yet written to the image library %2; they are kept in %3 and written at the next start.</source>
            <translation>画像 %1 件はまだ画像ライブラリ %2 に書き込まれていません。%3 に保持され、次回の起動時に書き込まれます。</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written (%2); the changes are kept and written once it can be.</source>
            <translation>画像ライブラリ %1 に書き込めません（%2）。変更は保持され、書き込めるようになった時点で書き込まれます。</translation>
        </message>
        <message>
            <source>The kept changes were written to the image library.</source>
            <translation>保持されていた変更が画像ライブラリに書き込まれました。</translation>
        </message>
        <message>
            <source>%1 changes kept by the last run are written to the image library now.</source>
            <translation>前回の実行で保持された %1 件の変更を画像ライブラリに書き込みます。</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written yet (%2); the changes kept by the last run are written once it can be.</source>
            <translation>画像ライブラリ %1 にはまだ書き込めません（%2）。前回の実行で保持された変更は、書き込めるようになった時点で書き込まれます。</translation>
        </message>
        <message>
            <source>%1 changes could not be written to the image library %2 and are lost at quit: neither the library nor a file to keep them can be written.</source>
            <translation>%1 件の変更を画像ライブラリ %2 に書き込めず、終了時に失われます。ライブラリにも保持用のファイルにも書き込めません。</translation>
        </message>
        <message>
            <source>%1 changes are not yet written to the image library %2; they are kept in %3 and written at the next start.</source>
            <translation>%1 件の変更はまだ画像ライブラリ %2 に書き込まれていません。%3 に保持され、次回の起動時に書き込まれます。</translation>
        </message>
        <message>
            <source>The image library %1 is not of the shape ORVI writes (%2). It was kept as %3 and a new one was started with the %4 records that could be read from it.</source>
            <translation>画像ライブラリ %1 は ORVI が書き込む構造ではありません（%2）。%3 として保管し、そこから読み取れた %4 件のレコードで新しいライブラリを開始しました。</translation>
        </message>
        <message>
            <source>The images and changes of the image library kept by the last run were damaged (%1); the file was kept as %2 and the %3 that could be read are written.</source>
            <translation>前回の実行で保管された画像ライブラリの画像と変更が破損していました（%1）。ファイルは %2 として保管され、読み取れた %3 件を書き込みます。</translation>
        </message>
        <message>
            <source>The images and changes of the image library kept by the last run in %1 are damaged and it cannot be set aside.</source>
            <translation>前回の実行で %1 に保管された画像ライブラリの画像と変更は破損しており、退避できません。</translation>
        </message>
        <message>
            <source>Image library changes not written and not kept in a file: %1</source>
            <translation>書き込まれず、ファイルにも保持されていない画像ライブラリの変更: %1</translation>
        </message>
        <message>
            <source>Image library pictures not written yet: %1 (kept until they can be written)</source>
            <translation>まだ書き込まれていない画像ライブラリの画像: %1 (書き込めるまで保持されます)</translation>
        </message>
        <message>
            <source>Image library changes not written yet: %1 (kept until they can be written)</source>
            <translation>まだ書き込まれていない画像ライブラリの変更: %1 (書き込めるまで保持されます)</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written.</source>
            <translation>画像ライブラリ %1 に書き込めません。</translation>
        </message>
        <message>
            <source>The image library %1 had the journal of another database beside it; the journal was kept as %2 and not played back.</source>
            <translation>画像ライブラリ %1 の横に別のデータベースのジャーナルがありました。ジャーナルは %2 として保管し、適用していません。</translation>
        </message>
    </context>
    <context>
        <name>ovDatabase_MainUI</name>
        <message>
            <source>Last Import</source>
            <translation>前回のインポート</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>今日</translation>
        </message>
        <message>
            <source>Yesterday</source>
            <translation>昨日</translation>
        </message>
        <message>
            <source>This Week</source>
            <translation>今週</translation>
        </message>
        <message>
            <source>Last Week</source>
            <translation>先週</translation>
        </message>
        <message>
            <source>This Month</source>
            <translation>今月</translation>
        </message>
        <message>
            <source>Last Month</source>
            <translation>先月</translation>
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
            <translation>画像をインポート</translation>
        </message>
        <message>
            <source>All Images</source>
            <translation>すべての画像</translation>
        </message>
        <message>
            <source>Recent</source>
            <translation>最近使用</translation>
        </message>
        <message>
            <source>Favorites</source>
            <translation>お気に入り</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Templates</source>
            <translation>テンプレート</translation>
        </message>
        <message>
            <source>Inspected</source>
            <translation>検査済み</translation>
        </message>
        <message>
            <source>Time </source>
            <translation>時間 </translation>
        </message>
        <message>
            <source>Customized Groups</source>
            <translation>カスタムグループ</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>グループを追加</translation>
        </message>
        <message>
            <source>Remove Group</source>
            <translation>グループを削除</translation>
        </message>
        <message>
            <source>Rename Group</source>
            <translation>グループ名を変更</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>名前を変更</translation>
        </message>
        <message>
            <source>Thumbnails</source>
            <translation>サムネイル</translation>
        </message>
        <message>
            <source>Folders only</source>
            <translation>フォルダーのみ</translation>
        </message>
        <message>
            <source>Add a Group</source>
            <translation>グループを追加</translation>
        </message>
        <message>
            <source>Group Name: </source>
            <translation>グループ名: </translation>
        </message>
        <message>
            <source>Group Exists</source>
            <translation>グループが既に存在します</translation>
        </message>
        <message>
            <source>The group name already exists</source>
            <translation>同じ名前のグループが既に存在します</translation>
        </message>
        <message>
            <source>Delete group [ %1 ] ? </source>
            <translation>グループ [ %1 ] を削除しますか？ </translation>
        </message>
        <message>
            <source>Delete Selected Groups ?</source>
            <translation>選択したグループを削除しますか？</translation>
        </message>
        <message>
            <source>Rename a Group</source>
            <translation>グループ名の変更</translation>
        </message>
        <message>
            <source>New Group Name: </source>
            <translation>新しいグループ名: </translation>
        </message>
        <message>
            <source>Recent Images</source>
            <translation>最近の画像</translation>
        </message>
        <message>
            <source>Favorite Images</source>
            <translation>お気に入りの画像</translation>
        </message>
        <message>
            <source>Inspected Images</source>
            <translation>検査済みの画像</translation>
        </message>
        <message>
            <source>Good Images</source>
            <translation>良品画像</translation>
        </message>
        <message>
            <source>Defect Images</source>
            <translation>不良画像</translation>
        </message>
        <message>
            <source>Last Imported</source>
            <translation>最後のインポート</translation>
        </message>
        <message>
            <source>This week</source>
            <translation>今週</translation>
        </message>
        <message>
            <source>ORVI Library</source>
            <translation>ORVI ライブラリ</translation>
        </message>
        <message>
            <source>COMMENTS</source>
            <translation>コメント</translation>
        </message>
        <message>
            <source>Display %1/%2 | Selected %3 %4</source>
            <translation>表示 %1/%2 | 選択 %3 %4</translation>
        </message>
        <message>
            <source>This file could not be read and was not imported:</source>
            <translation>このファイルは読み取れないため、インポートしませんでした:</translation>
        </message>
        <message>
            <source>%1 of the %2 files chosen could not be read and were not imported:</source>
            <translation>選択した %2 個のファイルのうち %1 個は読み取れないため、インポートしませんでした:</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>ほか %1 個</translation>
        </message>
        <message>
            <source>Images not imported</source>
            <translation>インポートされなかった画像</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Importing %1 images...</source>
            <translation>%1 枚の画像をインポート中...</translation>
        </message>
    </context>
    <context>
        <name>ovDatabase_View</name>
        <message>
            <source>Rename Image</source>
            <translation>画像名を変更</translation>
        </message>
        <message>
            <source>New Filename: </source>
            <translation>新しいファイル名: </translation>
        </message>
        <message>
            <source>Add to Group</source>
            <translation>グループに追加</translation>
        </message>
        <message>
            <source>[%1 images]</source>
            <translation>[画像 %1 枚]</translation>
        </message>
        <message>
            <source>Open Image</source>
            <translation>画像を開く</translation>
        </message>
        <message>
            <source>Select Folder</source>
            <translation>フォルダーを選択</translation>
        </message>
        <message>
            <source>Copy Path</source>
            <translation>パスをコピー</translation>
        </message>
        <message>
            <source>Show in Explorer</source>
            <translation>ファイルマネージャーで表示</translation>
        </message>
        <message>
            <source>Remove from Favorite</source>
            <translation>お気に入りから削除</translation>
        </message>
        <message>
            <source>Add to Favorite</source>
            <translation>お気に入りに追加</translation>
        </message>
        <message>
            <source>Remove from Library</source>
            <translation>ライブラリから削除</translation>
        </message>
        <message>
            <source>Remove Folder</source>
            <translation>フォルダーを削除</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_Calibration</name>
        <message>
            <source>Calibration Dialog</source>
            <translation>キャリブレーション ダイアログ</translation>
        </message>
        <message>
            <source>Related Properties</source>
            <translation>関連プロパティ</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Image is not calibrated</source>
            <translation>画像はキャリブレーションされていません</translation>
        </message>
        <message>
            <source>Image is calibrated</source>
            <translation>画像はキャリブレーション済みです</translation>
        </message>
        <message>
            <source>Image Properties</source>
            <translation>画像のプロパティ</translation>
        </message>
        <message>
            <source>Item :</source>
            <translation>項目 :</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>幅</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高さ</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>面積</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>長さ</translation>
        </message>
        <message>
            <source>%1 (pixels)</source>
            <translation>%1（ピクセル）</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_ImageProperty</name>
        <message>
            <source>CaliSource</source>
            <translation>校正元の単位</translation>
        </message>
        <message>
            <source>CaliSourceValue</source>
            <translation>校正元の値</translation>
        </message>
        <message>
            <source>CaliTarget</source>
            <translation>校正先の単位</translation>
        </message>
        <message>
            <source>CaliTargetValue</source>
            <translation>校正先の値</translation>
        </message>
        <message>
            <source>Calibrated</source>
            <translation>キャリブレーション済み</translation>
        </message>
        <message>
            <source>DefaultMax</source>
            <translation>既定の最大値</translation>
        </message>
        <message>
            <source>DefaultMin</source>
            <translation>既定の最小値</translation>
        </message>
        <message>
            <source>DisplayMax</source>
            <translation>表示最大値</translation>
        </message>
        <message>
            <source>DisplayMin</source>
            <translation>表示最小値</translation>
        </message>
        <message>
            <source>FilterSizePatch</source>
            <translation>フィルターパッチサイズ</translation>
        </message>
        <message>
            <source>Resolution</source>
            <translation>解像度</translation>
        </message>
        <message>
            <source>Scaled</source>
            <translation>倍率</translation>
        </message>
        <message>
            <source>ScenePosX</source>
            <translation>シーン位置 X</translation>
        </message>
        <message>
            <source>ScenePosY</source>
            <translation>シーン位置 Y</translation>
        </message>
        <message>
            <source>UseRegistration</source>
            <translation>位置合わせを使用</translation>
        </message>
        <message>
            <source>Image Property</source>
            <translation>画像プロパティ</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_LoadRawImage</name>
        <message>
            <source>Load Raw Image</source>
            <translation>RAW画像を開く</translation>
        </message>
        <message>
            <source>Image Type : </source>
            <translation>画像タイプ : </translation>
        </message>
        <message>
            <source>8-bit</source>
            <translation>8 ビット</translation>
        </message>
        <message>
            <source>16-bit Unsigned</source>
            <translation>16 ビット符号なし</translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>幅 :</translation>
        </message>
        <message>
            <source>Height : </source>
            <translation>高さ : </translation>
        </message>
        <message>
            <source>Apply to next images</source>
            <translation>次の画像にも適用</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_MTSettings</name>
        <message>
            <source>MT Settings</source>
            <translation>MT 設定</translation>
        </message>
        <message>
            <source>Drawing Mode</source>
            <translation>描画モード</translation>
        </message>
        <message>
            <source>Draw Measurement Tool Continuously</source>
            <translation>計測ツールを連続して描画</translation>
        </message>
        <message>
            <source>Radius Inspection</source>
            <translation>半径検査</translation>
        </message>
        <message>
            <source>Enable</source>
            <translation>有効</translation>
        </message>
        <message>
            <source>GOOD if radius is between:</source>
            <translation>半径が次の範囲なら GOOD:</translation>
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
            <translation>GOOD/NG 注記の倍率:</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_MrgReport</name>
        <message>
            <source>Report integrator</source>
            <translation>レポート統合ツール</translation>
        </message>
        <message>
            <source>IO</source>
            <translation>入出力</translation>
        </message>
        <message>
            <source>Load</source>
            <translation>読み込み</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>保存</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>編集</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>上へ</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>下へ</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>クリア</translation>
        </message>
        <message>
            <source>Progress</source>
            <translation>進行状況</translation>
        </message>
        <message>
            <source>File</source>
            <translation>ファイル</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>エラー</translation>
        </message>
        <message>
            <source>The merge ended without writing %1. The error list says why.</source>
            <translation>%1 を書き込めずに統合が終了しました。理由はエラー一覧を参照してください。</translation>
        </message>
        <message>
            <source>The reports were merged into %1, with %2 error(s) in the error list.</source>
            <translation>レポートを %1 に統合しました。エラー一覧に %2 件のエラーがあります。</translation>
        </message>
        <message>
            <source>The reports were merged into %1.</source>
            <translation>レポートを %1 に統合しました。</translation>
        </message>
        <message>
            <source>Report integration</source>
            <translation>レポートの統合</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_NewImage</name>
        <message>
            <source>Create New Image</source>
            <translation>新しい画像を作成</translation>
        </message>
        <message>
            <source>Name :</source>
            <translation>名前 :</translation>
        </message>
        <message>
            <source>Untitled</source>
            <translation>無題</translation>
        </message>
        <message>
            <source>Image Type : </source>
            <translation>画像タイプ : </translation>
        </message>
        <message>
            <source>8-bit Unsigned</source>
            <translation>8 ビット符号なし</translation>
        </message>
        <message>
            <source>16-bit Unsigned</source>
            <translation>16 ビット符号なし</translation>
        </message>
        <message>
            <source>RGB</source>
            <translation>RGB</translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>幅 :</translation>
        </message>
        <message>
            <source>Height : </source>
            <translation>高さ : </translation>
        </message>
        <message>
            <source>Fill Color:</source>
            <translation>塗りつぶし色:</translation>
        </message>
        <message>
            <source>Black</source>
            <translation>黒</translation>
        </message>
        <message>
            <source>Gray</source>
            <translation>グレー</translation>
        </message>
        <message>
            <source>White</source>
            <translation>白</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_getTemplateAndROI</name>
        <message>
            <source>Get Template And ROI</source>
            <translation>テンプレートと ROI の取得</translation>
        </message>
        <message>
            <source>Choose Template and ROI</source>
            <translation>テンプレートと ROI を選択</translation>
        </message>
        <message>
            <source>Template:</source>
            <translation>テンプレート:</translation>
        </message>
        <message>
            <source>ROI ID:</source>
            <translation>ROI ID:</translation>
        </message>
    </context>
    <context>
        <name>ovDicomFile</name>
        <message>
            <source>the file is damaged: its DICOM data nest deeper, or hold more parts, than any picture file does</source>
            <translation>ファイルが破損しています：DICOM データの入れ子がどの画像ファイルよりも深いか、含まれる部分が多すぎます</translation>
        </message>
        <message>
            <source>the file is damaged: its DICOM data are cut short or do not hold the picture its header describes</source>
            <translation>ファイルが破損しています：DICOM データが途中で切れているか、ヘッダーが示す画像を含んでいません</translation>
        </message>
        <message>
            <source>its DICOM pixel data are of a kind that is not supported</source>
            <translation>DICOM ピクセルデータの種類がサポートされていません</translation>
        </message>
        <message>
            <source>its picture is too large for the memory left</source>
            <translation>画像が残りのメモリに対して大きすぎます</translation>
        </message>
        <message>
            <source>the file is damaged: its DICOM pixel data claim more frames, or are split into more fragments, than any picture has</source>
            <translation>ファイルが破損しています：DICOM ピクセルデータが、どの画像よりも多いフレームを主張しているか、多くの断片に分かれています</translation>
        </message>
        <message>
            <source>the file is damaged: its colour palette holds fewer entries than it claims</source>
            <translation>ファイルが破損しています：カラーパレットの項目数が宣言より少なくなっています</translation>
        </message>
    </context>
    <context>
        <name>ovDirectoryWatcher</name>
        <message>
            <source>skipped</source>
            <translation>スキップ</translation>
        </message>
        <message>
            <source>ORVI answers again.</source>
            <translation>ORVI が再び応答しています。</translation>
        </message>
        <message>
            <source>The reply port is in use by another program: ORVI&apos;s answers cannot be received.</source>
            <translation>応答ポートが他のプログラムで使用中です: ORVI の応答を受信できません。</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>停止</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>開始</translation>
        </message>
        <message>
            <source>Model Name</source>
            <translation>モデル名</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>Modified</source>
            <translation>更新日時</translation>
        </message>
        <message>
            <source>Template</source>
            <translation>テンプレート</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>%1 could not be read; it was kept as %2.</source>
            <translation>%1 を読み込めなかったため、%2 として保管しました。</translation>
        </message>
        <message>
            <source>%1 cannot be opened; it will not be overwritten.</source>
            <translation>%1 を開けません。上書きしません。</translation>
        </message>
        <message>
            <source>The models could not be saved: %1</source>
            <translation>モデルを保存できませんでした: %1</translation>
        </message>
        <message>
            <source>Saved to %1.</source>
            <translation>%1 に保存しました。</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Model name already exist, please choose another one.</source>
            <translation>同じモデル名が既に存在します。別の名前を選択してください。</translation>
        </message>
        <message>
            <source>A name may not contain &quot;;&quot; or control characters.</source>
            <translation>名前に「;」や制御文字は使用できません。</translation>
        </message>
        <message>
            <source>Template name already exist, please choose another one.</source>
            <translation>同じテンプレート名が既に存在します。別の名前を選択してください。</translation>
        </message>
        <message>
            <source>Select folder to save images</source>
            <translation>画像を保存するフォルダーを選択</translation>
        </message>
        <message>
            <source>Directory does not exist, please choose another one.</source>
            <translation>ディレクトリが存在しません。別のディレクトリを選択してください。</translation>
        </message>
        <message>
            <source>Report file path is not correct, please check it.</source>
            <translation>レポートファイルのパスが正しくありません。確認してください。</translation>
        </message>
        <message>
            <source>Images listed by more than one template (the last template is used): %1</source>
            <translation>複数のテンプレートに登録された画像（最後のテンプレートを使用）: %1</translation>
        </message>
        <message>
            <source>Watching %1.</source>
            <translation>%1 を監視中。</translation>
        </message>
        <message>
            <source>%1 image(s) could not be deleted.</source>
            <translation>%1 枚の画像を削除できませんでした。</translation>
        </message>
        <message>
            <source>ORVI has not answered yet; its answer is still awaited. %1 image(s) wait.</source>
            <translation>ORVI からまだ応答がありません。応答を待っています。待機中の画像: %1 枚。</translation>
        </message>
        <message>
            <source>Watching %1. The list of recent folders could not be saved to %2.</source>
            <translation>%1 を監視中です。最近のフォルダーの一覧を %2 に保存できませんでした。</translation>
        </message>
        <message>
            <source>English</source>
            <translation>英語</translation>
        </message>
        <message>
            <source>Waiting for room in ORVI: %1</source>
            <translation>ORVI の空きを待つ画像: %1</translation>
        </message>
    </context>
    <context>
        <name>ovDirectoryWatcherClass</name>
        <message>
            <source>ORVI - Auto Inspection Assistant</source>
            <translation>ORVI - 自動検査アシスタント</translation>
        </message>
        <message>
            <source>Inspection Mode</source>
            <translation>検査モード</translation>
        </message>
        <message>
            <source>View Mode</source>
            <translation>表示モード</translation>
        </message>
        <message>
            <source>Clear ORVI</source>
            <translation>ORVI をクリア</translation>
        </message>
        <message>
            <source>Clear Images in Path</source>
            <translation>パス内の画像を削除</translation>
        </message>
        <message>
            <source>Path : </source>
            <translation>パス : </translation>
        </message>
        <message>
            <source>New Model</source>
            <translation>新規モデル</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Duplicate</source>
            <translation>複製</translation>
        </message>
        <message>
            <source>New Template</source>
            <translation>新規テンプレート</translation>
        </message>
        <message>
            <source>Save </source>
            <translation>保存 </translation>
        </message>
        <message>
            <source>Turn to Post Inspection After Inspected </source>
            <translation>検査後に後検査へ移行 </translation>
        </message>
        <message>
            <source>Images</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>Image Settings</source>
            <translation>画像設定</translation>
        </message>
        <message>
            <source>Calibrate Each Image</source>
            <translation>画像ごとにキャリブレーション</translation>
        </message>
        <message>
            <source>pixel(s)</source>
            <translation>ピクセル</translation>
        </message>
        <message>
            <source>Inspection Settings</source>
            <translation>検査設定</translation>
        </message>
        <message>
            <source>Capture Inspected Image</source>
            <translation>検査済み画像をキャプチャ</translation>
        </message>
        <message>
            <source>Capture NG Image</source>
            <translation>NG 画像をキャプチャ</translation>
        </message>
        <message>
            <source>Capture Good Image</source>
            <translation>良品画像をキャプチャ</translation>
        </message>
        <message>
            <source>Saving Path:</source>
            <translation>保存先:</translation>
        </message>
        <message>
            <source>Post Inspection Settings</source>
            <translation>後検査設定</translation>
        </message>
        <message>
            <source>Generate Report</source>
            <translation>レポートを生成</translation>
        </message>
        <message>
            <source>File Name:</source>
            <translation>ファイル名:</translation>
        </message>
        <message>
            <source>DateTime</source>
            <translation>日時</translation>
        </message>
        <message>
            <source>Clear Operation</source>
            <translation>クリア操作</translation>
        </message>
        <message>
            <source>Delete All Images In Folder</source>
            <translation>フォルダー内の画像をすべて削除</translation>
        </message>
    </context>
    <context>
        <name>ovDock_Histogram</name>
        <message>
            <source>Histogram</source>
            <translation>ヒストグラム</translation>
        </message>
        <message>
            <source>Min:</source>
            <translation>最小:</translation>
        </message>
        <message>
            <source>Max:</source>
            <translation>最大:</translation>
        </message>
        <message>
            <source>Mean:</source>
            <translation>平均:</translation>
        </message>
        <message>
            <source>StdDev:</source>
            <translation>標準偏差:</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>プロファイル</translation>
        </message>
    </context>
    <context>
        <name>ovDock_ImageFilters</name>
        <message>
            <source>Image Filters</source>
            <translation>画像フィルター</translation>
        </message>
    </context>
    <context>
        <name>ovDock_Images</name>
        <message>
            <source>Load Images</source>
            <translation>画像を開く</translation>
        </message>
        <message>
            <source>Show Assistant</source>
            <translation>アシスタントを表示</translation>
        </message>
        <message>
            <source>Create Template</source>
            <translation>テンプレートを作成</translation>
        </message>
        <message>
            <source>Duplicate</source>
            <translation>複製</translation>
        </message>
        <message>
            <source>Save Image(s)</source>
            <translation>画像を保存</translation>
        </message>
        <message>
            <source>Save All Images</source>
            <translation>すべての画像を保存</translation>
        </message>
        <message>
            <source>Load Scenes</source>
            <translation>シーンを開く</translation>
        </message>
        <message>
            <source>Save Scene(s)</source>
            <translation>シーンを保存</translation>
        </message>
        <message>
            <source>Recent Images</source>
            <translation>最近使用した画像</translation>
        </message>
        <message>
            <source>Clear History</source>
            <translation>履歴をクリア</translation>
        </message>
        <message>
            <source>All</source>
            <translation>すべて</translation>
        </message>
        <message>
            <source>Time Interval</source>
            <translation>時間間隔</translation>
        </message>
        <message>
            <source> Second</source>
            <translation> 秒</translation>
        </message>
        <message>
            <source>Image List</source>
            <translation>画像リスト</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>画像</translation>
        </message>
        <message>
            <source> Seconds</source>
            <translation> 秒</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>フィルター</translation>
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
            <translation>計測ツール</translation>
        </message>
        <message>
            <source>Export Setting</source>
            <translation>エクスポート設定</translation>
        </message>
        <message>
            <source>MT Info</source>
            <translation>MT 情報</translation>
        </message>
        <message>
            <source>Measurement Tools (in %1)</source>
            <translation>計測ツール (%1)</translation>
        </message>
    </context>
    <context>
        <name>ovDock_MTUsage</name>
        <message>
            <source>Please Select One MT</source>
            <translation>MT を 1 つ選択してください</translation>
        </message>
        <message>
            <source>No Usage</source>
            <translation>用途なし</translation>
        </message>
        <message>
            <source>Tool1 ( Image Alignment )</source>
            <translation>ツール1 ( 画像位置合わせ )</translation>
        </message>
        <message>
            <source>Tool for helping image alignment</source>
            <translation>画像の位置合わせを補助するツール</translation>
        </message>
        <message>
            <source>Tool2 ( Void Inspection )</source>
            <translation>ツール2 ( ボイド検査 )</translation>
        </message>
        <message>
            <source>Tool for Void inspection</source>
            <translation>ボイド検査用のツール</translation>
        </message>
        <message>
            <source>Tool3 ( BGA Detection )</source>
            <translation>ツール3 ( BGA 検出 )</translation>
        </message>
        <message>
            <source>Tool for detecting BGA inside it</source>
            <translation>内部の BGA を検出するツール</translation>
        </message>
        <message>
            <source>Mask1 ( Entire Area as No Void )</source>
            <translation>マスク1 ( 全領域を非ボイドに )</translation>
        </message>
        <message>
            <source>Set entire area as No Void area</source>
            <translation>全領域を非ボイド領域に設定</translation>
        </message>
        <message>
            <source>Mask2 ( Entire Area as Void )</source>
            <translation>マスク2 ( 全領域をボイドに )</translation>
        </message>
        <message>
            <source>Set entire area as a Void</source>
            <translation>全領域をボイドに設定</translation>
        </message>
        <message>
            <source>Mask3 ( Segmented Area as Void )</source>
            <translation>マスク3 ( 分割領域をボイドに )</translation>
        </message>
        <message>
            <source>Set segmented area as Void</source>
            <translation>分割領域をボイドに設定</translation>
        </message>
        <message>
            <source>Mask4 ( X-Ray Attenuation Mask )</source>
            <translation>マスク4 ( X 線減衰マスク )</translation>
        </message>
        <message>
            <source>Mask5 ( Segmented Area as Base )</source>
            <translation>マスク5 ( 分割領域を基準に )</translation>
        </message>
        <message>
            <source>Mask6 ( Segmented Area as Mask )</source>
            <translation>マスク6 ( 分割領域をマスクに )</translation>
        </message>
        <message>
            <source>Grouping1 ( Void Results Grouping )</source>
            <translation>グループ1 ( ボイド結果のグループ化 )</translation>
        </message>
        <message>
            <source>Voids results will be recalculate and base area is grouping tool&apos;s area</source>
            <translation>ボイド結果を再計算し、基準面積はグループツールの面積になります</translation>
        </message>
        <message>
            <source>Grouping2 ( MT Evaluation Grouping )</source>
            <translation>グループ2 ( MT 評価のグループ化 )</translation>
        </message>
        <message>
            <source>If any ROI is NG, the grouping tool is NG. If all Good, the grouping tool is Good.</source>
            <translation>いずれかの ROI が NG ならグループツールは NG、すべて良品ならグループツールは良品です。</translation>
        </message>
        <message>
            <source>Grouping3 ( PCB Evaluation Grouping )</source>
            <translation>グループ3 ( PCB 評価のグループ化 )</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 用途</translation>
        </message>
        <message>
            <source>MT ID: </source>
            <translation>MT 番号: </translation>
        </message>
        <message>
            <source>Based On Groupg ROI Area</source>
            <translation>グループ ROI 面積を基準</translation>
        </message>
    </context>
    <context>
        <name>ovDock_Templates</name>
        <message>
            <source>Template folder</source>
            <translation>テンプレートフォルダー</translation>
        </message>
        <message>
            <source>Unlock template editing</source>
            <translation>テンプレート編集のロック解除</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>フィルター</translation>
        </message>
        <message>
            <source>Templates</source>
            <translation>テンプレート</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>グループを追加</translation>
        </message>
        <message>
            <source>Move to Group</source>
            <translation>グループへ移動</translation>
        </message>
        <message>
            <source>%1 needs administrator rights: unlock the template library first.</source>
            <translation>%1 には管理者権限が必要です。先にテンプレートライブラリのロックを解除してください。</translation>
        </message>
        <message>
            <source>Template library unlocked without password (allowed by the administrator).</source>
            <translation>パスワードなしでテンプレートライブラリのロックを解除しました（管理者が許可）。</translation>
        </message>
        <message>
            <source>Lock template editing</source>
            <translation>テンプレート編集をロック</translation>
        </message>
        <message>
            <source>Changing the template folder</source>
            <translation>テンプレートフォルダーの変更</translation>
        </message>
        <message>
            <source>Can&apos;t copy a file.</source>
            <translation>ファイルをコピーできません。</translation>
        </message>
        <message>
            <source>Can&apos;t write a file.</source>
            <translation>ファイルを書き込めません。</translation>
        </message>
        <message>
            <source>Export template</source>
            <translation>テンプレートのエクスポート</translation>
        </message>
        <message>
            <source>Select template files to export.</source>
            <translation>エクスポートするテンプレートファイルを選択してください。</translation>
        </message>
        <message>
            <source>Select a directory to save files</source>
            <translation>ファイルを保存するディレクトリを選択</translation>
        </message>
        <message>
            <source>Replacing a template&apos;s image</source>
            <translation>テンプレート画像の置き換え</translation>
        </message>
        <message>
            <source>The picture %1 is too large.</source>
            <translation>画像 %1 が大きすぎます。</translation>
        </message>
        <message>
            <source>The picture %1 cannot be used: %2</source>
            <translation>画像 %1 は使用できません: %2</translation>
        </message>
        <message>
            <source>The template library index %1 is damaged; it was set aside as %2 and is rebuilt.</source>
            <translation>テンプレートライブラリのインデックス %1 が破損しているため、%2 として退避し再構築します。</translation>
        </message>
        <message>
            <source>(could not be moved)</source>
            <translation>（移動できません）</translation>
        </message>
        <message>
            <source>The template library is being built; the request is ignored.</source>
            <translation>テンプレートライブラリを構築中のため、要求は無視されました。</translation>
        </message>
        <message>
            <source>Change Template Folder</source>
            <translation>テンプレートフォルダーを変更</translation>
        </message>
        <message>
            <source>OpenCV Error: Insufficient memory</source>
            <translation>OpenCV エラー: メモリ不足</translation>
        </message>
        <message>
            <source>The template name %1 in the library index is not a file name; it is skipped.</source>
            <translation>ライブラリインデックスのテンプレート名 %1 はファイル名ではないため、スキップします。</translation>
        </message>
        <message>
            <source>The template library is being built; the folder stays %1.</source>
            <translation>テンプレートライブラリを構築中のため、フォルダーは %1 のままです。</translation>
        </message>
        <message>
            <source>%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>Apply Template</source>
            <translation>テンプレートを適用</translation>
        </message>
        <message>
            <source>New Template(s)</source>
            <translation>新規テンプレート</translation>
        </message>
        <message>
            <source>New Template From Current</source>
            <translation>現在の画像から新規テンプレート</translation>
        </message>
        <message>
            <source>New Group</source>
            <translation>新規グループ</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>名前を変更</translation>
        </message>
        <message>
            <source>Remove Group</source>
            <translation>グループを削除</translation>
        </message>
        <message>
            <source>Remove Template</source>
            <translation>テンプレートを削除</translation>
        </message>
        <message>
            <source>Import Template</source>
            <translation>テンプレートをインポート</translation>
        </message>
        <message>
            <source>Export Template</source>
            <translation>テンプレートをエクスポート</translation>
        </message>
        <message>
            <source>Show in Explorer</source>
            <translation>エクスプローラーで表示</translation>
        </message>
        <message>
            <source>Replace Image</source>
            <translation>画像を置き換え</translation>
        </message>
        <message>
            <source>Replacing template %1</source>
            <translation>テンプレート %1 の置き換え</translation>
        </message>
        <message>
            <source>Adding a group</source>
            <translation>グループの追加</translation>
        </message>
        <message>
            <source>Renaming</source>
            <translation>名前の変更</translation>
        </message>
        <message>
            <source>File Exists</source>
            <translation>ファイルが存在します</translation>
        </message>
        <message>
            <source>Template %1 exists, please choose another name</source>
            <translation>テンプレート %1 は既に存在します。別の名前を選択してください</translation>
        </message>
        <message>
            <source>Group Exists</source>
            <translation>グループが既に存在します</translation>
        </message>
        <message>
            <source>Group name exists, please choose another name</source>
            <translation>グループ名は既に存在します。別の名前を選択してください</translation>
        </message>
        <message>
            <source>Removing a group</source>
            <translation>グループの削除</translation>
        </message>
        <message>
            <source>Choose Remove to remove %1, templates will be moved to </source>
            <translation>%1 を削除するには［削除］を選択してください。テンプレートの移動先: </translation>
        </message>
        <message>
            <source>Choose Delete to permanently delete all templates in %1</source>
            <translation>%1 のすべてのテンプレートを完全に削除するには［完全削除］を選択してください</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>These templates could not be deleted: %1</source>
            <translation>次のテンプレートを削除できませんでした: %1</translation>
        </message>
        <message>
            <source>Removing a template</source>
            <translation>テンプレートの削除</translation>
        </message>
        <message>
            <source>Remove Template File %1 ?</source>
            <translation>テンプレートファイル %1 を削除しますか？</translation>
        </message>
        <message>
            <source>Remove template will remove template file from Hard Drive</source>
            <translation>テンプレートを削除すると、ハードディスクからテンプレートファイルが削除されます</translation>
        </message>
        <message>
            <source>Moving a template</source>
            <translation>テンプレートの移動</translation>
        </message>
        <message>
            <source>The template library index %1 could not be saved; it keeps its previous contents.</source>
            <translation>テンプレートライブラリのインデックス %1 を保存できませんでした。以前の内容が保持されます。</translation>
        </message>
        <message>
            <source>The template file %1 leads out of the template folder; it is skipped.</source>
            <translation>テンプレートファイル %1 はテンプレートフォルダーの外を指しているため、スキップします。</translation>
        </message>
        <message>
            <source>Default Group</source>
            <translation>既定グループ</translation>
        </message>
        <message>
            <source>The template library index %1 has been replaced by a link; ORVI does not write through links, so the index was not saved.</source>
            <translation>テンプレートライブラリのインデックス %1 がリンクに置き換えられました。ORVI はリンクを通して書き込まないため、インデックスは保存されませんでした。</translation>
        </message>
        <message>
            <source>The template library index %1 is a link to %2; ORVI does not write through links. The link was set aside as %3 and the index is rebuilt.</source>
            <translation>テンプレートライブラリのインデックス %1 は %2 へのリンクです。ORVI はリンクを通して書き込みません。リンクは %3 として退避され、インデックスは再作成されます。</translation>
        </message>
        <message>
            <source>The template folder %1 could not be saved in the settings; the library stays in %2.</source>
            <translation>テンプレートフォルダー %1 を設定に保存できませんでした。ライブラリは %2 のままです。</translation>
        </message>
        <message>
            <source>The template library index %1 is not a regular file; it was set aside as %2 and is rebuilt.</source>
            <translation>テンプレートライブラリの索引 %1 は通常のファイルではありません。%2 に退避し、索引を作り直します。</translation>
        </message>
        <message>
            <source>Template editing is unlocked.</source>
            <translation>テンプレートの編集ロックが解除されました。</translation>
        </message>
        <message>
            <source>Template editing is locked.</source>
            <translation>テンプレートの編集がロックされました。</translation>
        </message>
        <message>
            <source>Only an administrator can change the template folder.
Open the editing lock (the padlock beside this button) first, then click the gear again.</source>
            <translation>テンプレート フォルダーを変更できるのは管理者だけです。
先に編集ロック（このボタンの横の錠）を開いてから、もう一度歯車をクリックしてください。</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: %2</source>
            <translation>画像を読み込めませんでした [%1]: %2</translation>
        </message>
        <message>
            <source>Not readable: %1</source>
            <translation>読み取れません: %1</translation>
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
            <translation>ボイドグラフ</translation>
        </message>
        <message>
            <source>Plottings</source>
            <translation>グラフ</translation>
        </message>
        <message>
            <source>Void Area Ratio (ROI)</source>
            <translation>ボイド面積率 (ROI)</translation>
        </message>
        <message>
            <source>Void Area Box Plot (ROI)</source>
            <translation>ボイド面積の箱ひげ図 (ROI)</translation>
        </message>
        <message>
            <source>Void Diameter Ratio (ROI)</source>
            <translation>ボイド径比率 (ROI)</translation>
        </message>
        <message>
            <source>Void Diameter Box Plot (ROI)</source>
            <translation>ボイド径の箱ひげ図 (ROI)</translation>
        </message>
        <message>
            <source>Total Void Area (Image)</source>
            <translation>総ボイド面積 (画像)</translation>
        </message>
        <message>
            <source>Total Void Diameter (Image)</source>
            <translation>総ボイド径 (画像)</translation>
        </message>
        <message>
            <source>Void Area Ratio (Batch)</source>
            <translation>ボイド面積率 (バッチ)</translation>
        </message>
        <message>
            <source>Void Diameter Ratio (Batch)</source>
            <translation>ボイド径比率 (バッチ)</translation>
        </message>
        <message>
            <source>View</source>
            <translation>表示</translation>
        </message>
        <message>
            <source>Show Legend</source>
            <translation>凡例を表示</translation>
        </message>
        <message>
            <source>Show Only Selected ROIs</source>
            <translation>選択した ROI のみ表示</translation>
        </message>
        <message>
            <source>Auto Update After Inspection</source>
            <translation>検査後に自動更新</translation>
        </message>
        <message>
            <source>Update</source>
            <translation>アップデート</translation>
        </message>
        <message>
            <source>Template = %1, ROI = %2</source>
            <translation>テンプレート = %1, ROI = %2</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>面積</translation>
        </message>
        <message>
            <source>Diameter</source>
            <translation>直径</translation>
        </message>
        <message>
            <source>Non-Voids %1 Ratio</source>
            <translation>非ボイド %1 比率</translation>
        </message>
        <message>
            <source>Voids %1 Ratio</source>
            <translation>ボイド %1 比率</translation>
        </message>
        <message>
            <source>Void Area Ratio</source>
            <translation>ボイド面積率</translation>
        </message>
        <message>
            <source>Void Diameter Ratio</source>
            <translation>ボイド径比率</translation>
        </message>
        <message>
            <source>ROI %1</source>
            <translation>ROI %1</translation>
        </message>
        <message>
            <source>Void Area Statistics</source>
            <translation>ボイド面積の統計</translation>
        </message>
        <message>
            <source>Void Diameter Statistics</source>
            <translation>ボイド径の統計</translation>
        </message>
        <message>
            <source>Void Count</source>
            <translation>ボイド数</translation>
        </message>
        <message>
            <source>Void Area Distribution</source>
            <translation>ボイド面積の分布</translation>
        </message>
        <message>
            <source>Void Diameter Distribution</source>
            <translation>ボイド径の分布</translation>
        </message>
        <message>
            <source>Statistics for ROI ID = %1</source>
            <translation>ROI ID = %1 の統計</translation>
        </message>
        <message>
            <source>NO Image Displaying.</source>
            <translation>表示中の画像がありません。</translation>
        </message>
        <message>
            <source>Image [%1] Was NOT Inspected Yet.</source>
            <translation>画像 [%1] はまだ検査されていません。</translation>
        </message>
        <message>
            <source>Image Statistics[%1]</source>
            <translation>画像統計[%1]</translation>
        </message>
        <message>
            <source>Total Measurement Tool Count : %1</source>
            <translation>計測ツール総数 : %1</translation>
        </message>
        <message>
            <source>NO Inspected Measurement Tool</source>
            <translation>検査済みの計測ツールはありません</translation>
        </message>
        <message>
            <source>Inspected Measurement Tool Count : %1</source>
            <translation>検査済み計測ツール数 : %1</translation>
        </message>
        <message>
            <source>Total Void Ratio: %1%</source>
            <translation>総ボイド率: %1%</translation>
        </message>
        <message>
            <source>Total Diameter Ratio: %1%</source>
            <translation>総直径比率: %1%</translation>
        </message>
        <message>
            <source>[ROI ID = %1]:</source>
            <translation>[ROI ID = %1]:</translation>
        </message>
        <message>
            <source>Area =%1%2</source>
            <translation>面積 =%1%2</translation>
        </message>
        <message>
            <source>Void Count = %1</source>
            <translation>ボイド数 = %1</translation>
        </message>
        <message>
            <source>ratio=%5%, min=%1%6, max=%2%6, mean=%3%6, stddev=%4%6</source>
            <translation>比率=%5%, 最小=%1%6, 最大=%2%6, 平均=%3%6, 標準偏差=%4%6</translation>
        </message>
        <message>
            <source>area</source>
            <translation>面積</translation>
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
            <translation>初期化エラーコード %1</translation>
        </message>
        <message>
            <source>X-ray detector library&apos;s load error: %1</source>
            <translation>X 線検出器ライブラリの読み込みエラー: %1</translation>
        </message>
        <message>
            <source>The detector reports no usable frame size</source>
            <translation>検出器が使用可能なフレームサイズを報告していません</translation>
        </message>
        <message>
            <source>The folder %1 cannot be created</source>
            <translation>フォルダー %1 を作成できません</translation>
        </message>
        <message>
            <source>The frame could not be written to %1: %2</source>
            <translation>フレームを %1 に書き込めませんでした: %2</translation>
        </message>
        <message>
            <source>The image could not be written to %1: %2</source>
            <translation>画像を %1 に書き込めませんでした: %2</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_CmdEdgeDetection</name>
        <message>
            <source>sobel kernel size : %1</source>
            <translation>Sobel カーネルサイズ : %1</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaAutoContrast</name>
        <message>
            <source>Auto Contrast</source>
            <translation>自動コントラスト</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaContrast</name>
        <message>
            <source>Contrast</source>
            <translation>コントラスト</translation>
        </message>
        <message>
            <source>Adjust contrast &amp; brightness</source>
            <translation>コントラストと明るさの調整</translation>
        </message>
        <message>
            <source>Contrast : </source>
            <translation>コントラスト : </translation>
        </message>
        <message>
            <source>Brightness : </source>
            <translation>明るさ : </translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaConvert</name>
        <message>
            <source>Conversion</source>
            <translation>変換</translation>
        </message>
        <message>
            <source>Image conversion</source>
            <translation>画像の変換</translation>
        </message>
        <message>
            <source>Current image info </source>
            <translation>現在の画像情報 </translation>
        </message>
        <message>
            <source>Target image type </source>
            <translation>変換後の画像タイプ </translation>
        </message>
        <message>
            <source>Convert</source>
            <translation>変換</translation>
        </message>
        <message>
            <source>Convert to 8bit gray </source>
            <translation>8 ビットグレーに変換 </translation>
        </message>
        <message>
            <source>Convert to RGB</source>
            <translation>RGB に変換</translation>
        </message>
        <message>
            <source>Convert to 16bit</source>
            <translation>16 ビットに変換</translation>
        </message>
        <message>
            <source>8Bit Gray Image</source>
            <translation>8 ビット グレースケール画像</translation>
        </message>
        <message>
            <source>16bit unsigned short</source>
            <translation>16 ビット符号なし整数</translation>
        </message>
        <message>
            <source>16Bit short</source>
            <translation>16 ビット符号付き整数</translation>
        </message>
        <message>
            <source>32Bit</source>
            <translation>32 ビット</translation>
        </message>
        <message>
            <source>RGB Image</source>
            <translation>RGB 画像</translation>
        </message>
        <message>
            <source>RGBA Image</source>
            <translation>RGBA 画像</translation>
        </message>
        <message>
            <source>Unknow Type</source>
            <translation>不明な形式</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaCrop</name>
        <message>
            <source>Crop</source>
            <translation>切り抜き</translation>
        </message>
        <message>
            <source>Crop image</source>
            <translation>画像の切り抜き</translation>
        </message>
        <message>
            <source>X : </source>
            <translation>X : </translation>
        </message>
        <message>
            <source>Y : </source>
            <translation>Y : </translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>幅 :</translation>
        </message>
        <message>
            <source>Height :</source>
            <translation>高さ :</translation>
        </message>
        <message>
            <source>This image is calibrarted</source>
            <translation>この画像はキャリブレーション済みです</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaEdgeDetection</name>
        <message>
            <source>Edge Detection</source>
            <translation>エッジ検出</translation>
        </message>
        <message>
            <source>Note: Image will be changed to 8bit.</source>
            <translation>注意: 画像は 8 ビットに変更されます。</translation>
        </message>
        <message>
            <source>Edge linking :</source>
            <translation>エッジ連結 :</translation>
        </message>
        <message>
            <source>Edge contrast intensity : </source>
            <translation>エッジのコントラスト強度 : </translation>
        </message>
        <message>
            <source>Kernel size :</source>
            <translation>カーネルサイズ :</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaGaussian</name>
        <message>
            <source>Gaussian</source>
            <translation>ガウシアン</translation>
        </message>
        <message>
            <source>Gaussian Blur</source>
            <translation>ガウシアンぼかし</translation>
        </message>
        <message>
            <source>Gaussian kernel size :</source>
            <translation>ガウシアンカーネルサイズ :</translation>
        </message>
        <message>
            <source>Gaussian kernel standard deviation :</source>
            <translation>ガウシアンカーネルの標準偏差 :</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaInvert</name>
        <message>
            <source>Invert</source>
            <translation>反転</translation>
        </message>
        <message>
            <source>Invert Image</source>
            <translation>画像を反転</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaLocalThresholding</name>
        <message>
            <source>LocalThresholding</source>
            <translation>局所しきい値</translation>
        </message>
        <message>
            <source>Local Thresholding</source>
            <translation>局所しきい値処理</translation>
        </message>
        <message>
            <source>Radius : </source>
            <translation>半径 : </translation>
        </message>
        <message>
            <source>Update</source>
            <translation>アップデート</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaRescale</name>
        <message>
            <source>Rescale</source>
            <translation>リサイズ</translation>
        </message>
        <message>
            <source>Rescale image</source>
            <translation>画像のリサイズ</translation>
        </message>
        <message>
            <source>X Scale : </source>
            <translation>X 倍率 : </translation>
        </message>
        <message>
            <source>Y Scale : </source>
            <translation>Y 倍率 : </translation>
        </message>
        <message>
            <source>Width (pixels) : </source>
            <translation>幅 (ピクセル) : </translation>
        </message>
        <message>
            <source>Height (pixels) :</source>
            <translation>高さ (ピクセル) :</translation>
        </message>
        <message>
            <source>Interpolation : </source>
            <translation>補間 : </translation>
        </message>
        <message>
            <source>Nearest neighbor</source>
            <translation>最近傍</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>バイリニア</translation>
        </message>
        <message>
            <source>Bicubic</source>
            <translation>バイキュービック</translation>
        </message>
        <message>
            <source>Area-based</source>
            <translation>面積平均</translation>
        </message>
        <message>
            <source>Lanczos (8x8)</source>
            <translation>Lanczos (8x8)</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>幅</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高さ</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaRotation</name>
        <message>
            <source>Rotation</source>
            <translation>回転</translation>
        </message>
        <message>
            <source>Rotate image</source>
            <translation>画像を回転</translation>
        </message>
        <message>
            <source>Rotate Clockwise 90°</source>
            <translation>時計回りに 90° 回転</translation>
        </message>
        <message>
            <source>Rotate Counterclockwise 90°</source>
            <translation>反時計回りに 90° 回転</translation>
        </message>
        <message>
            <source>Input degree ( 0° ~ 360° ) :</source>
            <translation>角度を入力 ( 0° ~ 360° ) :</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaSharpen</name>
        <message>
            <source>Sharpen</source>
            <translation>シャープ</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaStraighten</name>
        <message>
            <source>Straighten</source>
            <translation>傾き補正</translation>
        </message>
        <message>
            <source>Straighten image</source>
            <translation>画像の傾き補正</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaThreshold</name>
        <message>
            <source>Threshold</source>
            <translation>しきい値</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>オプション</translation>
        </message>
        <message>
            <source>Threshold value :</source>
            <translation>しきい値 :</translation>
        </message>
        <message>
            <source>Thresholded value :</source>
            <translation>しきい値処理後の値 :</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>反転</translation>
        </message>
    </context>
    <context>
        <name>ovGraphicsView</name>
        <message>
            <source>Switch to Main view</source>
            <translation>メインビューに切り替え</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>画像キャプチャ</translation>
        </message>
        <message>
            <source>Plot 3D surface</source>
            <translation>3D サーフェスを描画</translation>
        </message>
        <message>
            <source>Pixel Preview</source>
            <translation>ピクセルプレビュー</translation>
        </message>
        <message>
            <source>value</source>
            <translation>値</translation>
        </message>
        <message>
            <source>Calibrated</source>
            <translation>校正済み</translation>
        </message>
        <message>
            <source>Not Calibrated</source>
            <translation>未校正</translation>
        </message>
        <message>
            <source>(template)</source>
            <translation>（テンプレート）</translation>
        </message>
    </context>
    <context>
        <name>ovIFParaDialog</name>
        <message>
            <source>Parameter Dialog</source>
            <translation>パラメーター ダイアログ</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Contrast</name>
        <message>
            <source>Contrast</source>
            <translation>コントラスト</translation>
        </message>
        <message>
            <source>Auto Contrast</source>
            <translation>自動コントラスト</translation>
        </message>
        <message>
            <source>Contrast : </source>
            <translation>コントラスト : </translation>
        </message>
        <message>
            <source>Brightness : </source>
            <translation>明るさ : </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Crop</name>
        <message>
            <source>Crop</source>
            <translation>切り抜き</translation>
        </message>
        <message>
            <source>X : </source>
            <translation>X : </translation>
        </message>
        <message>
            <source>Y : </source>
            <translation>Y : </translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>幅 :</translation>
        </message>
        <message>
            <source>Height :</source>
            <translation>高さ :</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Curves</name>
        <message>
            <source>Curves</source>
            <translation>トーンカーブ</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>既定</translation>
        </message>
        <message>
            <source>Lighter</source>
            <translation>明るく</translation>
        </message>
        <message>
            <source>Darker</source>
            <translation>暗く</translation>
        </message>
        <message>
            <source>Negative</source>
            <translation>ネガ</translation>
        </message>
        <message>
            <source>Increase Contrast</source>
            <translation>コントラストを上げる</translation>
        </message>
        <message>
            <source>Medium Contrast</source>
            <translation>コントラスト (中)</translation>
        </message>
        <message>
            <source>Strong Contrast</source>
            <translation>コントラスト (強)</translation>
        </message>
        <message>
            <source>Custom</source>
            <translation>カスタム</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>自動</translation>
        </message>
        <message>
            <source>Intensity :</source>
            <translation>輝度 :</translation>
        </message>
        <message>
            <source>Output : </source>
            <translation>出力 : </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_EdgeDetection</name>
        <message>
            <source>Edge Detection</source>
            <translation>エッジ検出</translation>
        </message>
        <message>
            <source>Edge linking :</source>
            <translation>エッジ連結 :</translation>
        </message>
        <message>
            <source>Edge contrast intensity : </source>
            <translation>エッジのコントラスト強度 : </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Gamma</name>
        <message>
            <source>Gamma</source>
            <translation>ガンマ</translation>
        </message>
        <message>
            <source>Auto Gamma Correction</source>
            <translation>自動ガンマ補正</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Gaussian</name>
        <message>
            <source>Gaussian</source>
            <translation>ガウシアン</translation>
        </message>
        <message>
            <source>Gaussian kernel size :</source>
            <translation>ガウシアンカーネルサイズ :</translation>
        </message>
        <message>
            <source>Gaussian kernel standard deviation :</source>
            <translation>ガウシアンカーネルの標準偏差 :</translation>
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
            <translation>リサイズ</translation>
        </message>
        <message>
            <source>Nearest neighbor</source>
            <translation>最近傍</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>バイリニア</translation>
        </message>
        <message>
            <source>Bicubic</source>
            <translation>バイキュービック</translation>
        </message>
        <message>
            <source>Area-based</source>
            <translation>面積平均</translation>
        </message>
        <message>
            <source>Lanczos (8x8)</source>
            <translation>Lanczos (8x8)</translation>
        </message>
        <message>
            <source>X Scale : </source>
            <translation>X 倍率 : </translation>
        </message>
        <message>
            <source>Y Scale : </source>
            <translation>Y 倍率 : </translation>
        </message>
        <message>
            <source>Width (pixels) : </source>
            <translation>幅 (ピクセル) : </translation>
        </message>
        <message>
            <source>Height (pixels) :</source>
            <translation>高さ (ピクセル) :</translation>
        </message>
        <message>
            <source>Interpolation : </source>
            <translation>補間 : </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Rotate</name>
        <message>
            <source>Rotate</source>
            <translation>回転</translation>
        </message>
        <message>
            <source>Rotate AntiClockwise 90°</source>
            <translation>反時計回りに 90° 回転</translation>
        </message>
        <message>
            <source>Rotate Clockwise 90°</source>
            <translation>時計回りに 90° 回転</translation>
        </message>
        <message>
            <source>Advanced Transformation</source>
            <translation>高度な変換</translation>
        </message>
        <message>
            <source>Rotate Center X : </source>
            <translation>回転中心 X : </translation>
        </message>
        <message>
            <source>Rotate Center Y : </source>
            <translation>回転中心 Y : </translation>
        </message>
        <message>
            <source>Rotate Degree ( -360° ~ 360° ) :</source>
            <translation>回転角度 ( -360° ~ 360° ) :</translation>
        </message>
        <message>
            <source>Image Scale ( 0.1 ~ 100 ) :</source>
            <translation>画像倍率 ( 0.1 ~ 100 ) :</translation>
        </message>
        <message>
            <source>Translation X ：</source>
            <translation>平行移動 X ：</translation>
        </message>
        <message>
            <source>Translation Y ：</source>
            <translation>平行移動 Y ：</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>リセット</translation>
        </message>
        <message>
            <source>Note: 
   1. Wheel -&gt; Scale
   2. Control + Wheel -&gt; Rotation
   3. Middle button -&gt; Translation</source>
            <translation>注意: 
   1. ホイール -&gt; 拡大縮小
   2. Control + ホイール -&gt; 回転
   3. 中ボタン -&gt; 平行移動</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Sharpen</name>
        <message>
            <source>Sharpen</source>
            <translation>シャープ</translation>
        </message>
        <message>
            <source>Amount:</source>
            <translation>量:</translation>
        </message>
        <message>
            <source>Sigma:</source>
            <translation>シグマ:</translation>
        </message>
        <message>
            <source>Threshold: </source>
            <translation>しきい値: </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Straighten</name>
        <message>
            <source>Straighten</source>
            <translation>傾き補正</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Thresholding</name>
        <message>
            <source>Thresholding</source>
            <translation>しきい値処理</translation>
        </message>
        <message>
            <source>Threshold value :</source>
            <translation>しきい値 :</translation>
        </message>
        <message>
            <source>Thresholded Value :</source>
            <translation>しきい値処理後の値 :</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>オプション</translation>
        </message>
        <message>
            <source>Binary</source>
            <translation>2 値</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>反転</translation>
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
            <translation>%1 を元に戻す</translation>
        </message>
    </context>
    <context>
        <name>ovImage</name>
        <message>
            <source>Cannot read image file [%1]</source>
            <translation>画像ファイルを読み込めません [%1]</translation>
        </message>
        <message>
            <source>Calibration refused: values must be greater than 0 (%1 pixel = %2 %3)</source>
            <translation>キャリブレーション拒否: 値は 0 より大きくなければなりません (%1 ピクセル = %2 %3)</translation>
        </message>
        <message>
            <source>New calibration : %1%2 = %3%4</source>
            <translation>新しいキャリブレーション : %1%2 = %3%4</translation>
        </message>
        <message>
            <source>not enough memory</source>
            <translation>メモリ不足</translation>
        </message>
        <message>
            <source>Cannot read image file [%1]: %2</source>
            <translation>画像ファイルを読み込めません [%1]: %2</translation>
        </message>
        <message>
            <source>its pixels cannot be read</source>
            <translation>ピクセルを読み込めません</translation>
        </message>
        <message>
            <source>pixel</source>
            <translation>ピクセル</translation>
        </message>
        <message>
            <source>%1-bit floating-point grey</source>
            <translation>%1ビット浮動小数点グレー</translation>
        </message>
        <message>
            <source>%1-bit floating-point colour</source>
            <translation>%1ビット浮動小数点カラー</translation>
        </message>
        <message>
            <source>16-bit colour</source>
            <translation>16ビットカラー</translation>
        </message>
        <message>
            <source>%1-bit, %2-channel</source>
            <translation>%1ビット、%2チャンネル</translation>
        </message>
        <message>
            <source>%1 pixels are held but not drawn</source>
            <translation>%1 ピクセルは保持されますが表示されません</translation>
        </message>
        <message>
            <source>Image file [%1]: %2</source>
            <translation>画像ファイル [%1]：%2</translation>
        </message>
        <message>
            <source>the file is empty</source>
            <translation>ファイルが空です</translation>
        </message>
        <message>
            <source>the file is damaged: its picture data cannot be decoded</source>
            <translation>ファイルが破損しています：画像データをデコードできません</translation>
        </message>
        <message>
            <source>it is a link that leads back to itself</source>
            <translation>自分自身に戻るリンクです</translation>
        </message>
    </context>
    <context>
        <name>ovImageHeader</name>
        <message>
            <source>the file is damaged: the size of its picture cannot be read</source>
            <translation>ファイルが破損しています: 画像のサイズを読み取れません</translation>
        </message>
        <message>
            <source>the file is damaged: a part of it claims more bytes than the file holds</source>
            <translation>ファイルが破損しています: 一部がファイルの持つバイト数より多くを主張しています</translation>
        </message>
        <message>
            <source>the file is damaged: it is cut short</source>
            <translation>ファイルが破損しています：ファイルが途中で切れています</translation>
        </message>
    </context>
    <context>
        <name>ovIniFile</name>
        <message>
            <source>%1 could not be saved; the file keeps its previous contents.</source>
            <translation>%1 を保存できませんでした。ファイルは以前の内容のままです。</translation>
        </message>
    </context>
    <context>
        <name>ovKeptJournal</name>
        <message>
            <source>it is a symbolic link</source>
            <translation>シンボリックリンクです</translation>
        </message>
        <message>
            <source>%1 of its entries cannot be written</source>
            <translation>そのうち %1 件の項目は書き込めません</translation>
        </message>
        <message>
            <source>it is empty</source>
            <translation>空です</translation>
        </message>
        <message>
            <source>it is no list of kept entries (%1)</source>
            <translation>保管された項目の一覧ではありません（%1）</translation>
        </message>
        <message>
            <source>%1 part(s) of it are cut short or no kept entries</source>
            <translation>そのうち %1 か所が途中で切れているか、保管された項目ではありません</translation>
        </message>
        <message>
            <source>it is a folder</source>
            <translation>フォルダーです</translation>
        </message>
        <message>
            <source>it is no file (a device, a pipe or a socket)</source>
            <translation>ファイルではありません (デバイス、パイプまたはソケット)</translation>
        </message>
        <message>
            <source>it belongs to another user</source>
            <translation>別のユーザーのものです</translation>
        </message>
        <message>
            <source>The file %1, which kept results that could not be written, cannot be removed now that they are written; they are not taken up again from it, and it can be removed by hand.</source>
            <translation>書き込めなかった結果を保持していたファイル %1 は、結果が書き込まれた後も削除できません。このファイルから結果を再び取り込むことはなく、手動で削除できます。</translation>
        </message>
        <message>
            <source>Kept results written, but their file cannot be removed: %1</source>
            <translation>保持した結果は書き込まれましたが、そのファイルを削除できません: %1</translation>
        </message>
        <message>
            <source>The file or its folder cannot be changed.</source>
            <translation>ファイルまたはそのフォルダーを変更できません。</translation>
        </message>
    </context>
    <context>
        <name>ovLibraryImport</name>
        <message>
            <source>Import cancelled: %1 of the %2 files chosen were imported into the library.</source>
            <translation>インポートを取り消しました: 選択した %2 個のファイルのうち %1 個をライブラリにインポートしました。</translation>
        </message>
        <message>
            <source>%1 of the %2 files chosen were imported into the library.</source>
            <translation>選択した %2 個のファイルのうち %1 個をライブラリにインポートしました。</translation>
        </message>
    </context>
    <context>
        <name>ovMTBase</name>
        <message>
            <source>Void Width (</source>
            <translation>ボイド幅 (</translation>
        </message>
        <message>
            <source>Void Height (</source>
            <translation>ボイド高さ (</translation>
        </message>
        <message>
            <source>Void Area (</source>
            <translation>ボイド面積 (</translation>
        </message>
        <message>
            <source>Void Dia. (</source>
            <translation>ボイド径 (</translation>
        </message>
        <message>
            <source>Total Voids Count (</source>
            <translation>総ボイド数 (</translation>
        </message>
        <message>
            <source>Biggest Void Area Ratio (</source>
            <translation>最大ボイド面積率 (</translation>
        </message>
        <message>
            <source>Biggest Void Dia. Ratio (</source>
            <translation>最大ボイド径比率 (</translation>
        </message>
        <message>
            <source>Total Voids Area Ratio (</source>
            <translation>総ボイド面積率 (</translation>
        </message>
        <message>
            <source>Total Voids Dia. Ratio (</source>
            <translation>総ボイド径比率 (</translation>
        </message>
        <message>
            <source>[BGA] Image format is not supported yet</source>
            <translation>[BGA] この画像形式はまだサポートされていません</translation>
        </message>
        <message>
            <source>[MT] %1 selected</source>
            <translation>[MT] %1 を選択</translation>
        </message>
        <message>
            <source>[MT] %1 deselected</source>
            <translation>[MT] %1 の選択を解除</translation>
        </message>
        <message>
            <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
            <translation>MT は移動できません。右クリックして「移動可能」オプションを確認してください</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
    </context>
    <context>
        <name>ovMTBoardReportFormat</name>
        <message>
            <source>Name</source>
            <translation>名前</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>種類</translation>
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
            <translation>結果</translation>
        </message>
        <message>
            <source>Defect</source>
            <translation>不良</translation>
        </message>
        <message>
            <source>Pin_ID</source>
            <translation>ピン_ID</translation>
        </message>
        <message>
            <source>Image Path</source>
            <translation>画像パス</translation>
        </message>
        <message>
            <source>Overhang(side)</source>
            <translation>はみ出し(側面)</translation>
        </message>
        <message>
            <source>Overhang(end)</source>
            <translation>はみ出し(端部)</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>長さ</translation>
        </message>
        <message>
            <source>Angle</source>
            <translation>角度</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>面積</translation>
        </message>
        <message>
            <source>Area(%)</source>
            <translation>面積(%)</translation>
        </message>
        <message>
            <source>Area(target)</source>
            <translation>面積(目標)</translation>
        </message>
        <message>
            <source>Volume</source>
            <translation>体積</translation>
        </message>
        <message>
            <source>Volume(%)</source>
            <translation>体積(%)</translation>
        </message>
        <message>
            <source>Volume(target)</source>
            <translation>体積(目標)</translation>
        </message>
        <message>
            <source>Short</source>
            <translation>ショート</translation>
        </message>
        <message>
            <source>Solder Edge</source>
            <translation>はんだエッジ</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高さ</translation>
        </message>
        <message>
            <source>Roundness</source>
            <translation>真円度</translation>
        </message>
        <message>
            <source>Solder Balls</source>
            <translation>はんだボール</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>サイズ</translation>
        </message>
        <message>
            <source>Moro</source>
            <translation>モロ</translation>
        </message>
        <message>
            <source>Manhattan</source>
            <translation>マンハッタン</translation>
        </message>
        <message>
            <source>Count</source>
            <translation>数</translation>
        </message>
        <message>
            <source>Boundary</source>
            <translation>境界</translation>
        </message>
        <message>
            <source>Void(%)</source>
            <translation>ボイド(%)</translation>
        </message>
        <message>
            <source>Pin ID</source>
            <translation>ピン ID</translation>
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
            <translation>幅</translation>
        </message>
        <message>
            <source>Diameter</source>
            <translation>直径</translation>
        </message>
        <message>
            <source>Void Area(%)</source>
            <translation>ボイド面積(%)</translation>
        </message>
        <message>
            <source>Void Diameter(%)</source>
            <translation>ボイド径(%)</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>状態</translation>
        </message>
        <message>
            <source>NG Reasons</source>
            <translation>NG 理由</translation>
        </message>
        <message>
            <source>Export Setting</source>
            <translation>エクスポート設定</translation>
        </message>
        <message>
            <source>Data Export</source>
            <translation>データエクスポート</translation>
        </message>
        <message>
            <source>Include Inspected Image</source>
            <translation>検査画像を含める</translation>
        </message>
        <message>
            <source>Image Size Ratio</source>
            <translation>画像サイズ比率</translation>
        </message>
        <message>
            <source>Property Setting</source>
            <translation>プロパティ設定</translation>
        </message>
        <message>
            <source>PCB Evaluation Setting</source>
            <translation>PCB 評価設定</translation>
        </message>
        <message>
            <source>Void Property Setting</source>
            <translation>ボイドプロパティ設定</translation>
        </message>
        <message>
            <source>Area(%1%2)</source>
            <translation>面積(%1%2)</translation>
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
            <translation>MT パラメーター</translation>
        </message>
    </context>
    <context>
        <name>ovMTParaDlg</name>
        <message>
            <source>ovMTParaDlg</source>
            <translation>MT パラメーター ダイアログ</translation>
        </message>
    </context>
    <context>
        <name>ovMTPara_RectAuto</name>
        <message>
            <source>ovMTPara_RectAuto</source>
            <translation>自動矩形パラメーター</translation>
        </message>
        <message>
            <source>Thresholding offset =</source>
            <translation>しきい値オフセット =</translation>
        </message>
        <message>
            <source>Intensity range from 0 ~ </source>
            <translation>輝度範囲 0 ~ </translation>
        </message>
    </context>
    <context>
        <name>ovMTReportFormat</name>
        <message>
            <source>V.Big Area</source>
            <translation>最大ボイド面積</translation>
        </message>
        <message>
            <source>V. Big Ratio(%)</source>
            <translation>最大ボイド比率(%)</translation>
        </message>
        <message>
            <source>Void Count</source>
            <translation>ボイド数</translation>
        </message>
        <message>
            <source>V. Dia.(%)</source>
            <translation>ボイド径(%)</translation>
        </message>
        <message>
            <source>V. Big Dia.</source>
            <translation>最大ボイド径</translation>
        </message>
        <message>
            <source>V. Total Dia.</source>
            <translation>総ボイド径</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>状態</translation>
        </message>
        <message>
            <source>Comments</source>
            <translation>コメント</translation>
        </message>
        <message>
            <source>Index</source>
            <translation>番号</translation>
        </message>
        <message>
            <source>Template</source>
            <translation>テンプレート</translation>
        </message>
        <message>
            <source>V. Area(%)</source>
            <translation>ボイド面積(%)</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>種類</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名前</translation>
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
            <translation>長さ</translation>
        </message>
        <message>
            <source>Len(%1)</source>
            <translation>長さ(%1)</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>面積</translation>
        </message>
        <message>
            <source>Area(%1%2)</source>
            <translation>面積(%1%2)</translation>
        </message>
        <message>
            <source>ROI ID</source>
            <translation>ROI ID</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>幅</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高さ</translation>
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
            <translation>ボイド面積(%)</translation>
        </message>
        <message>
            <source>Void Diameter(%)</source>
            <translation>ボイド径(%)</translation>
        </message>
        <message>
            <source>NG Reasons</source>
            <translation>NG 理由</translation>
        </message>
        <message>
            <source>Export Setting</source>
            <translation>エクスポート設定</translation>
        </message>
        <message>
            <source>Data Export</source>
            <translation>データエクスポート</translation>
        </message>
        <message>
            <source>Include Inspected Image</source>
            <translation>検査画像を含める</translation>
        </message>
        <message>
            <source>Image Size Ratio</source>
            <translation>画像サイズ比率</translation>
        </message>
        <message>
            <source>MT Property Setting</source>
            <translation>MT プロパティ設定</translation>
        </message>
        <message>
            <source>Void Property Setting</source>
            <translation>ボイドプロパティ設定</translation>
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
            <translation>2 直線の角度</translation>
        </message>
        <message>
            <source>Angle_3Points</source>
            <translation>3 点の角度</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>矢印</translation>
        </message>
        <message>
            <source>Arrow_Hor</source>
            <translation>水平矢印</translation>
        </message>
        <message>
            <source>Arrow_Ver</source>
            <translation>垂直矢印</translation>
        </message>
        <message>
            <source>AutoRectangle</source>
            <translation>自動矩形</translation>
        </message>
        <message>
            <source>Chord</source>
            <translation>弦</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>円</translation>
        </message>
        <message>
            <source>Circle2Circle</source>
            <translation>円間距離</translation>
        </message>
        <message>
            <source>Circle_3Points</source>
            <translation>3 点円</translation>
        </message>
        <message>
            <source>Circle_Center</source>
            <translation>円の中心</translation>
        </message>
        <message>
            <source>Ellipse</source>
            <translation>楕円</translation>
        </message>
        <message>
            <source>FitPoints</source>
            <translation>点フィット</translation>
        </message>
        <message>
            <source>GridLines</source>
            <translation>グリッド線</translation>
        </message>
        <message>
            <source>HorizontalLine</source>
            <translation>水平線</translation>
        </message>
        <message>
            <source>ImageLayer</source>
            <translation>画像レイヤー</translation>
        </message>
        <message>
            <source>KardoBGA</source>
            <translation>BGA/ピン ロボット</translation>
        </message>
        <message>
            <source>KardoChip</source>
            <translation>チップ ロボット</translation>
        </message>
        <message>
            <source>KardoMLCC</source>
            <translation>R/L チップ ロボット</translation>
        </message>
        <message>
            <source>KardoNSection</source>
            <translation>N 区間チップ ロボット</translation>
        </message>
        <message>
            <source>KardoPolygon</source>
            <translation>汎用（多角形）ロボット</translation>
        </message>
        <message>
            <source>KardoQFP</source>
            <translation>QFP/QFN ロボット</translation>
        </message>
        <message>
            <source>KardoRectangle</source>
            <translation>汎用（矩形）ロボット</translation>
        </message>
        <message>
            <source>KardoRing</source>
            <translation>リング ロボット</translation>
        </message>
        <message>
            <source>LED</source>
            <translation>LED</translation>
        </message>
        <message>
            <source>Line</source>
            <translation>直線</translation>
        </message>
        <message>
            <source>LiveWire</source>
            <translation>ライブワイヤー</translation>
        </message>
        <message>
            <source>MTBase</source>
            <translation>測定ツール</translation>
        </message>
        <message>
            <source>ParaLine</source>
            <translation>平行線</translation>
        </message>
        <message>
            <source>Perpendicular</source>
            <translation>垂線</translation>
        </message>
        <message>
            <source>PinGame</source>
            <translation>ピン ゲーム</translation>
        </message>
        <message>
            <source>Point</source>
            <translation>点</translation>
        </message>
        <message>
            <source>Polygon</source>
            <translation>多角形</translation>
        </message>
        <message>
            <source>Rectangle</source>
            <translation>矩形</translation>
        </message>
        <message>
            <source>Ruler_Hor</source>
            <translation>水平ルーラー</translation>
        </message>
        <message>
            <source>Ruler_Ver</source>
            <translation>垂直ルーラー</translation>
        </message>
        <message>
            <source>SolderFill</source>
            <translation>はんだ充填</translation>
        </message>
        <message>
            <source>Spline</source>
            <translation>スプライン</translation>
        </message>
        <message>
            <source>Star</source>
            <translation>星形</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>テキスト</translation>
        </message>
        <message>
            <source>VerticalLine</source>
            <translation>垂直線</translation>
        </message>
        <message>
            <source>WPolygon</source>
            <translation>ホイール多角形</translation>
        </message>
        <message>
            <source>iAutoLine</source>
            <translation>自動ライン ロボット</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Circle3Points</name>
        <message>
            <source>[Circle] The three points lie on one line: no circle goes through them.</source>
            <translation>[円] 3 点が一直線上にあるため、それらを通る円はありません。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_CircleCircle</name>
        <message>
            <source>[Circle] The three points lie on one line: no circle goes through them.</source>
            <translation>[円] 3 点が一直線上にあるため、それらを通る円はありません。</translation>
        </message>
        <message>
            <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
            <translation>MT は移動できません。右クリックして「移動可能」オプションを確認してください</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_LiveWire</name>
        <message>
            <source>[LiveWire] Only 8-bit grey pixels can be traced.</source>
            <translation>[LiveWire] トレースできるのは 8 ビットグレーのピクセルのみです。</translation>
        </message>
        <message>
            <source>[LiveWire] The path search is slow to stop; waiting for it.</source>
            <translation>[LiveWire] 経路探索の停止に時間がかかっています。待機中です。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Perpendicular</name>
        <message>
            <source>Len = </source>
            <translation>長さ = </translation>
        </message>
        <message>
            <source>Length of the base line</source>
            <translation>基準線の長さ</translation>
        </message>
        <message>
            <source>This tool doesn&apos;t support moving, you can only move hover points.</source>
            <translation>このツールは移動できません。移動できるのは制御点のみです。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Polygon</name>
        <message>
            <source>[Polygon] Double clicked on %1</source>
            <translation>[多角形] %1 でダブルクリック</translation>
        </message>
    </context>
    <context>
        <name>ovMT_PolygonWheelROI</name>
        <message>
            <source>ROI is out of range</source>
            <translation>ROI が範囲外です</translation>
        </message>
        <message>
            <source>[WPolygon] The flaws cannot be searched (%1).</source>
            <translation>[WPolygon] 欠陥を検索できません (%1)。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Spline</name>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Text</name>
        <message>
            <source>Double Click Again to Enable Multiline Editor</source>
            <translation>もう一度ダブルクリックすると複数行エディターが有効になります</translation>
        </message>
    </context>
    <context>
        <name>ovMainWindow</name>
        <message>
            <source>Message</source>
            <translation>メッセージ</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>準備完了</translation>
        </message>
        <message>
            <source>[Release Version] %1 %2.%3 (Built %4 Time: %5)</source>
            <translation>[リリースバージョン] %1 %2.%3 (ビルド %4 時刻: %5)</translation>
        </message>
        <message>
            <source>Are you sure to quit ORVI?</source>
            <translation>ORVI を終了しますか？</translation>
        </message>
        <message>
            <source>Calibration refused, not a pixel size above 0: %1 %2</source>
            <translation>キャリブレーション拒否、0 より大きいピクセルサイズではありません: %1 %2</translation>
        </message>
        <message>
            <source>No view to save [%1]</source>
            <translation>保存するビューがありません [%1]</translation>
        </message>
        <message>
            <source>View not saved, unknown picture type [%1]</source>
            <translation>ビューは保存されていません。不明な画像形式です [%1]</translation>
        </message>
        <message>
            <source>View not saved [%1]</source>
            <translation>ビューは保存されていません [%1]</translation>
        </message>
        <message>
            <source>View saved [%1]</source>
            <translation>ビューを保存しました [%1]</translation>
        </message>
        <message>
            <source>Printing and reports are not available.</source>
            <translation>印刷とレポートは使用できません。</translation>
        </message>
        <message>
            <source>PCB INSPECTION</source>
            <translation>PCB 検査</translation>
        </message>
        <message>
            <source>VOID INSPECTION</source>
            <translation>ボイド検査</translation>
        </message>
        <message>
            <source>The command line waits for the template library to be built.</source>
            <translation>コマンドラインはテンプレートライブラリの構築完了を待っています。</translation>
        </message>
        <message>
            <source>Image %1 was not judged with template %2</source>
            <translation>画像 %1 はテンプレート %2 で判定されませんでした</translation>
        </message>
        <message>
            <source>Template %1 is not in the template library</source>
            <translation>テンプレート %1 はテンプレートライブラリにありません</translation>
        </message>
        <message>
            <source>No void inspection tab: %1 was applied without void inspection.</source>
            <translation>ボイド検査タブがありません: %1 はボイド検査なしで適用されました。</translation>
        </message>
        <message>
            <source>No report written to %1 (result %2).</source>
            <translation>%1 にレポートは書き込まれませんでした (結果 %2)。</translation>
        </message>
        <message>
            <source>the changed settings (%1), which are lost</source>
            <translation>変更された設定（%1）。これは失われます</translation>
        </message>
        <message>
            <source>the tray records %1, which are kept and written at the next start</source>
            <translation>トレイ記録 %1。これは保持され、次回の起動時に書き込まれます</translation>
        </message>
        <message>
            <source>Not everything could be written before ORVI ends: %1.</source>
            <translation>ORVI の終了前にすべてを書き込めませんでした: %1。</translation>
        </message>
        <message>
            <source>the changed settings (%1), which are kept in %2 and saved at the next start</source>
            <translation>変更された設定（%1）：%2 に保持され、次回の起動時に保存されます</translation>
        </message>
        <message>
            <source>ORVI was asked to end by the system or a script: it ends without asking.</source>
            <translation>システムまたはスクリプトから ORVI の終了が要求されました: 確認せずに終了します。</translation>
        </message>
        <message>
            <source>Saving the view</source>
            <translation>ビューの保存</translation>
        </message>
    </context>
    <context>
        <name>ovMemoryManager</name>
        <message>
            <source>ORVI uses %1 KB of memory, more than its limit of %2 KB: remove images first</source>
            <translation>ORVI のメモリ使用量は %1 KB で、上限 %2 KB を超えています: 先に画像を削除してください</translation>
        </message>
        <message>
            <source>its %1 x %2 pixels need %3 KB, more than the memory limit of %4 KB: it cannot be opened</source>
            <translation>%1 x %2 ピクセルには %3 KB が必要で、メモリ上限 %4 KB を超えます: 開けません</translation>
        </message>
        <message>
            <source>its %1 x %2 pixels need %3 KB, more than the %4 KB left below the memory limit of %5 KB: remove images first</source>
            <translation>%1 x %2 ピクセルには %3 KB が必要で、メモリ上限 %5 KB までに残る %4 KB を超えます: 先に画像を削除してください</translation>
        </message>
    </context>
    <context>
        <name>ovModel_DockTemplate</name>
        <message>
            <source>Invalid Name</source>
            <translation>無効な名前</translation>
        </message>
        <message>
            <source>%1 cannot be used as a name: it must not be empty and must not hold path separators, &quot;..&quot; or any of : * ? &quot; &lt; &gt; |</source>
            <translation>%1 は名前に使用できません: 空にはできず、パス区切り文字、「..」、および : * ? &quot; &lt; &gt; | のいずれも含められません</translation>
        </message>
        <message>
            <source>File Exists</source>
            <translation>ファイルが存在します</translation>
        </message>
        <message>
            <source>Template %1 exists, please choose another name</source>
            <translation>テンプレート %1 は既に存在します。別の名前を選択してください</translation>
        </message>
    </context>
    <context>
        <name>ovPictureCheck</name>
        <message>
            <source>the file is damaged: part of its picture data is missing</source>
            <translation>ファイルが破損しています：画像データの一部が欠けています</translation>
        </message>
        <message>
            <source>the file is damaged: its picture data are corrupt</source>
            <translation>ファイルが破損しています：画像データが壊れています</translation>
        </message>
        <message>
            <source>the file is damaged: a part of it does not match its checksum</source>
            <translation>ファイルが破損しています：一部がチェックサムと一致しません</translation>
        </message>
        <message>
            <source>its ancillary chunk %1 does not match its checksum and is skipped</source>
            <translation>補助チャンク %1 がチェックサムと一致しないため読み飛ばします</translation>
        </message>
        <message>
            <source>its compression is not supported</source>
            <translation>圧縮方式がサポートされていません</translation>
        </message>
        <message>
            <source>its compression (%1) is not supported</source>
            <translation>圧縮方式（%1）がサポートされていません</translation>
        </message>
        <message>
            <source>the file is damaged: it is split into more parts (scans, chunks, fragments) than any picture is</source>
            <translation>ファイルが破損しています：どの画像よりも多くの部分（スキャン、チャンク、断片）に分かれています</translation>
        </message>
        <message>
            <source>the file is damaged: it changed while it was read</source>
            <translation>ファイルが破損しています：読み込み中にファイルが変わりました</translation>
        </message>
    </context>
    <context>
        <name>ovPinEditor</name>
        <message>
            <source>BGA Pin Editor</source>
            <translation>BGA ピンエディター</translation>
        </message>
        <message>
            <source>Select All Rows</source>
            <translation>すべての行を選択</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Invert Selection</source>
            <translation>選択を反転</translation>
        </message>
        <message>
            <source>Clear All Selection</source>
            <translation>すべての選択を解除</translation>
        </message>
    </context>
    <context>
        <name>ovPixelItemPreview</name>
        <message>
            <source>Pixel Item Preview</source>
            <translation>ピクセル項目のプレビュー</translation>
        </message>
    </context>
    <context>
        <name>ovProgressDialog</name>
        <message>
            <source>Device Initialization</source>
            <translation>デバイスの初期化</translation>
        </message>
        <message>
            <source>No Device</source>
            <translation>デバイスなし</translation>
        </message>
        <message>
            <source>Please Expose the X-ray</source>
            <translation>X 線を照射してください</translation>
        </message>
        <message>
            <source>Image capturing. Please wait for a while.</source>
            <translation>画像を撮影中です。しばらくお待ちください。</translation>
        </message>
        <message>
            <source>Optimizing captured image</source>
            <translation>撮影した画像を最適化中</translation>
        </message>
        <message>
            <source>Double click to Stop Acquisition</source>
            <translation>ダブルクリックで撮影を停止</translation>
        </message>
    </context>
    <context>
        <name>ovRefusedReplies</name>
        <message>
            <source>Replies refused: %1 (not sent by ORVI from its server port %2 on 127.0.0.1); the last came from %3.</source>
            <translation>拒否した応答: %1 (ORVI が 127.0.0.1 のサーバーポート %2 から送ったものではありません)。最後の応答は %3 から来ました。</translation>
        </message>
    </context>
    <context>
        <name>ovRegularFile</name>
        <message>
            <source>%1 does not exist.</source>
            <translation>%1 は存在しません。</translation>
        </message>
        <message>
            <source>%1 is not a regular file (a pipe, a device or a folder); it is not opened.</source>
            <translation>%1 は通常のファイルではありません（パイプ、デバイスまたはフォルダー）。開きません。</translation>
        </message>
        <message>
            <source>%1 cannot be opened for reading.</source>
            <translation>%1 を読み取り用に開けません。</translation>
        </message>
        <message>
            <source>%1 is too large to be read.</source>
            <translation>%1 は大きすぎて読み取れません。</translation>
        </message>
        <message>
            <source>%1 could not be read.</source>
            <translation>%1 を読み取れませんでした。</translation>
        </message>
        <message>
            <source>%1 is a link that leads back to itself; it is not opened.</source>
            <translation>%1 は自分自身に戻るリンクです。開きません。</translation>
        </message>
    </context>
    <context>
        <name>ovRemote</name>
        <message>
            <source>port %1</source>
            <translation>ポート %1</translation>
        </message>
        <message>
            <source>[UDP] Add Image names %1 files; the IDs of more than %2 do not fit one reply: refused, nothing loaded.</source>
            <translation>[UDP] Add Image が %1 個のファイルを指定しました。%2 個を超える ID は 1 つの応答に収まりません: 拒否し、何も読み込んでいません。</translation>
        </message>
    </context>
    <context>
        <name>ovReportPageSetup</name>
        <message>
            <source>Print</source>
            <translation>印刷</translation>
        </message>
        <message>
            <source>No printer is installed: nothing was printed.</source>
            <translation>プリンターがインストールされていません。何も印刷されませんでした。</translation>
        </message>
    </context>
    <context>
        <name>ovReportWidgetManager</name>
        <message>
            <source>The PDF report %1 could not be written whole; an earlier file of that name is kept as it was.</source>
            <translation>PDF レポート %1 を完全には書き込めませんでした。同じ名前の以前のファイルはそのまま残ります。</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_File</name>
        <message>
            <source>Load Images</source>
            <translation>画像を開く</translation>
        </message>
        <message>
            <source>Load Raw Image</source>
            <translation>RAW画像を開く</translation>
        </message>
        <message>
            <source>Load Dicom Images</source>
            <translation>DICOM画像を開く</translation>
        </message>
        <message>
            <source>Load Scenes</source>
            <translation>シーンを開く</translation>
        </message>
        <message>
            <source>New Image</source>
            <translation>新規画像</translation>
        </message>
        <message>
            <source>New Image from Clipboard</source>
            <translation>クリップボードから新規画像</translation>
        </message>
        <message>
            <source>Save Selected Images</source>
            <translation>選択した画像を保存</translation>
        </message>
        <message>
            <source>Save Selected Scenes</source>
            <translation>選択したシーンを保存</translation>
        </message>
        <message>
            <source>Save All Images</source>
            <translation>すべての画像を保存</translation>
        </message>
        <message>
            <source>Save All Scenes</source>
            <translation>すべてのシーンを保存</translation>
        </message>
        <message>
            <source>Export to CSV(Selected Image)</source>
            <translation>CSVにエクスポート(選択した画像)</translation>
        </message>
        <message>
            <source>Export to CSV(All Images)</source>
            <translation>CSVにエクスポート(すべての画像)</translation>
        </message>
        <message>
            <source>Export to Excel(Selected Image)</source>
            <translation>Excelにエクスポート(選択した画像)</translation>
        </message>
        <message>
            <source>Export to Excel(All Images)</source>
            <translation>Excelにエクスポート(すべての画像)</translation>
        </message>
        <message>
            <source>Export Settings</source>
            <translation>エクスポート設定</translation>
        </message>
        <message>
            <source>Integrate Report</source>
            <translation>レポートを統合</translation>
        </message>
        <message>
            <source>FILE</source>
            <translation>ファイル</translation>
        </message>
        <message>
            <source>IO</source>
            <translation>入出力</translation>
        </message>
        <message>
            <source>Load File</source>
            <translation>ファイルを開く</translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>ファイルを保存</translation>
        </message>
        <message>
            <source>Recent</source>
            <translation>最近使用</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>印刷</translation>
        </message>
        <message>
            <source>Report</source>
            <translation>レポート</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>エクスポート</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>キャプチャ</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>画像キャプチャ</translation>
        </message>
        <message>
            <source>Capture Screen</source>
            <translation>画面キャプチャ</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>キャリブレーション</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>ヘルプ</translation>
        </message>
        <message>
            <source>About</source>
            <translation>バージョン情報</translation>
        </message>
        <message>
            <source>Recent Images</source>
            <translation>最近使用した画像</translation>
        </message>
        <message>
            <source>Clear History</source>
            <translation>履歴をクリア</translation>
        </message>
        <message>
            <source>Recent file [%1] could not be opened and was removed from the recent files.</source>
            <translation>最近使用したファイル [%1] を開けないため、最近使用したファイルの一覧から削除しました。</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>CSV ファイルに保存</translation>
        </message>
        <message>
            <source>Save to XLS File</source>
            <translation>XLS ファイルに保存</translation>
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
            <translation>拡張子は CSV にしてください。</translation>
        </message>
        <message>
            <source>Extension should be XLS.</source>
            <translation>拡張子は XLS にしてください。</translation>
        </message>
        <message>
            <source>No image(s) loaded, please load image(s) first.</source>
            <translation>画像が読み込まれていません。先に画像を読み込んでください。</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_Image</name>
        <message>
            <source>IMAGE</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>Acquisition</source>
            <translation>撮影</translation>
        </message>
        <message>
            <source>Sensor</source>
            <translation>センサー</translation>
        </message>
        <message>
            <source>Revert</source>
            <translation>復元</translation>
        </message>
        <message>
            <source>Revert Image</source>
            <translation>画像を復元</translation>
        </message>
        <message>
            <source>Revert Image to Original</source>
            <translation>画像を元の状態に戻す</translation>
        </message>
        <message>
            <source>Convert</source>
            <translation>変換</translation>
        </message>
        <message>
            <source>Convert Selected Image(s) to:</source>
            <translation>選択した画像の変換先:</translation>
        </message>
        <message>
            <source>Viewing Adjustment</source>
            <translation>表示調整</translation>
        </message>
        <message>
            <source>Bright</source>
            <translation>明るさ</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>コントラスト</translation>
        </message>
        <message>
            <source>Gamma</source>
            <translation>ガンマ</translation>
        </message>
        <message>
            <source>Level:</source>
            <translation>レベル:</translation>
        </message>
        <message>
            <source>Window:</source>
            <translation>ウィンドウ:</translation>
        </message>
        <message>
            <source>Change Level value</source>
            <translation>レベル値を変更</translation>
        </message>
        <message>
            <source>Change Window value</source>
            <translation>ウィンドウ値を変更</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>自動</translation>
        </message>
        <message>
            <source>Auto set window/level value</source>
            <translation>ウィンドウ/レベル値を自動設定</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>適用</translation>
        </message>
        <message>
            <source>Apply viewing effect to current image</source>
            <translation>表示効果を現在の画像に適用</translation>
        </message>
        <message>
            <source>Plotting</source>
            <translation>グラフ</translation>
        </message>
        <message>
            <source>Plot 3D Surface</source>
            <translation>3D サーフェス表示</translation>
        </message>
        <message>
            <source>Plot 2D image as 3D surface</source>
            <translation>2D 画像を 3D サーフェスとして表示</translation>
        </message>
        <message>
            <source>Adjustment</source>
            <translation>調整</translation>
        </message>
        <message>
            <source>Equalization</source>
            <translation>平坦化</translation>
        </message>
        <message>
            <source>8-Bit</source>
            <translation>8 ビット</translation>
        </message>
        <message>
            <source>16-Bit</source>
            <translation>16 ビット</translation>
        </message>
        <message>
            <source>RGB Color</source>
            <translation>RGB カラー</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_ImageFilters</name>
        <message>
            <source>Flip Vertical</source>
            <translation>上下反転</translation>
        </message>
        <message>
            <source>Flip Horizontal</source>
            <translation>左右反転</translation>
        </message>
        <message>
            <source>Rotate Anti-Clock</source>
            <translation>反時計回りに回転</translation>
        </message>
        <message>
            <source>Rotate Clockwise</source>
            <translation>時計回りに回転</translation>
        </message>
        <message>
            <source>Invert Image</source>
            <translation>画像を反転</translation>
        </message>
        <message>
            <source>IMAGE FILTERS</source>
            <translation>画像フィルター</translation>
        </message>
        <message>
            <source>Revert</source>
            <translation>復元</translation>
        </message>
        <message>
            <source>View</source>
            <translation>表示</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>サイズ</translation>
        </message>
        <message>
            <source>Adjustment</source>
            <translation>調整</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>フィルター</translation>
        </message>
        <message>
            <source>Revert Image to Original</source>
            <translation>画像を元の状態に戻す</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>元に戻す</translation>
        </message>
        <message>
            <source>Undo </source>
            <translation>元に戻す </translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>やり直し</translation>
        </message>
        <message>
            <source>History Panel</source>
            <translation>履歴パネル</translation>
        </message>
        <message>
            <source>Show Comparison View</source>
            <translation>比較ビューを表示</translation>
        </message>
        <message>
            <source>Crop</source>
            <translation>切り抜き</translation>
        </message>
        <message>
            <source>Crop Image</source>
            <translation>画像の切り抜き</translation>
        </message>
        <message>
            <source>Rescale</source>
            <translation>リサイズ</translation>
        </message>
        <message>
            <source>Rescale Image</source>
            <translation>画像のリサイズ</translation>
        </message>
        <message>
            <source>Straighten</source>
            <translation>傾き補正</translation>
        </message>
        <message>
            <source>Slightly Change Image Rotation</source>
            <translation>画像の回転を微調整</translation>
        </message>
        <message>
            <source>Affine Transformation</source>
            <translation>アフィン変換</translation>
        </message>
        <message>
            <source>Do Advanced Transformation</source>
            <translation>高度な変換を実行</translation>
        </message>
        <message>
            <source>Rotate Anti-ClockWise</source>
            <translation>反時計回りに回転</translation>
        </message>
        <message>
            <source>Rotate ClockWise</source>
            <translation>時計回りに回転</translation>
        </message>
        <message>
            <source>Flip Horizontally</source>
            <translation>左右反転</translation>
        </message>
        <message>
            <source>Flip Vertically</source>
            <translation>上下反転</translation>
        </message>
        <message>
            <source>Curves</source>
            <translation>トーンカーブ</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>反転</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>コントラスト</translation>
        </message>
        <message>
            <source>threshold</source>
            <translation>しきい値</translation>
        </message>
        <message>
            <source>Threshold</source>
            <translation>しきい値</translation>
        </message>
        <message>
            <source>Gaussian</source>
            <translation>ガウシアン</translation>
        </message>
        <message>
            <source>Gaussian Blur</source>
            <translation>ガウシアンぼかし</translation>
        </message>
        <message>
            <source>Sharpen</source>
            <translation>シャープ</translation>
        </message>
        <message>
            <source>Edge Detection</source>
            <translation>エッジ検出</translation>
        </message>
        <message>
            <source>Gamma</source>
            <translation>ガンマ</translation>
        </message>
        <message>
            <source>Gamma Correction</source>
            <translation>ガンマ補正</translation>
        </message>
        <message>
            <source>HDR</source>
            <translation>HDR</translation>
        </message>
        <message>
            <source>Revert Image</source>
            <translation>画像を復元</translation>
        </message>
        <message>
            <source>This operation will restore image as original, and lost all undo/redo history.
Are you sure to restore image?</source>
            <translation>この操作は画像を元に戻し、元に戻す/やり直しの履歴はすべて失われます。
画像を元に戻しますか？</translation>
        </message>
        <message>
            <source>Affine Transform</source>
            <translation>アフィン変換</translation>
        </message>
        <message>
            <source>GaussianBlur</source>
            <translation>ガウシアンぼかし</translation>
        </message>
        <message>
            <source>EdgeDetection</source>
            <translation>エッジ検出</translation>
        </message>
        <message>
            <source>History</source>
            <translation>履歴</translation>
        </message>
        <message>
            <source>Comparison View</source>
            <translation>比較ビュー</translation>
        </message>
        <message>
            <source>The filter &quot;%1&quot; works on 8- and 16-bit grey and 8-bit colour pixels: %2 is left unchanged (%3).</source>
            <translation>フィルター「%1」は 8 ビット・16 ビットグレーと 8 ビットカラーのピクセルに適用されます：%2 は変更されません（%3）。</translation>
        </message>
        <message>
            <source>%1 cannot be reverted: it has no picture file to read again and no pixels kept from when it was made. Its pixels and the undo history stay as they are.</source>
            <translation>%1 は元に戻せません: 読み直す画像ファイルも、作成時の画素も残っていません。画素と元に戻す履歴はそのまま残ります。</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_Measurement</name>
        <message>
            <source>MEASURE</source>
            <translation>測定</translation>
        </message>
        <message>
            <source>Current MT</source>
            <translation>現在の MT</translation>
        </message>
        <message>
            <source>ID :</source>
            <translation>ID :</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>編集</translation>
        </message>
        <message>
            <source>Type : </source>
            <translation>種類 : </translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名前</translation>
        </message>
        <message>
            <source>Geometry</source>
            <translation>形状</translation>
        </message>
        <message>
            <source>Rotation:</source>
            <translation>回転:</translation>
        </message>
        <message>
            <source>Auto Adjust Position</source>
            <translation>位置を自動調整</translation>
        </message>
        <message>
            <source>Coordinates</source>
            <translation>座標</translation>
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
            <translation>注記</translation>
        </message>
        <message>
            <source>Font</source>
            <translation>フォント</translation>
        </message>
        <message>
            <source>Precision</source>
            <translation>精度</translation>
        </message>
        <message>
            <source>Precision:</source>
            <translation>精度:</translation>
        </message>
        <message>
            <source>View</source>
            <translation>表示</translation>
        </message>
        <message>
            <source>Show MT Info</source>
            <translation>MT 情報を表示</translation>
        </message>
        <message>
            <source>Show MT Usage</source>
            <translation>MT 用途を表示</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>パラメーター</translation>
        </message>
        <message>
            <source>Plotting</source>
            <translation>グラフ</translation>
        </message>
        <message>
            <source>Plot 3D Surface</source>
            <translation>3D サーフェス表示</translation>
        </message>
        <message>
            <source>Plot 3D Surface, only support Rectangle tool</source>
            <translation>3D サーフェス表示は矩形ツールのみ対応しています</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
        <message>
            <source>No Selection</source>
            <translation>選択なし</translation>
        </message>
        <message>
            <source>Multiple Selection</source>
            <translation>複数選択</translation>
        </message>
        <message>
            <source>Font size error</source>
            <translation>フォントサイズエラー</translation>
        </message>
        <message>
            <source>Font size can&apos;t be larger than 128 pt</source>
            <translation>フォントサイズは 128 pt より大きくできません</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>完了</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_PCBInspection</name>
        <message>
            <source>Template</source>
            <translation>テンプレート</translation>
        </message>
        <message>
            <source>New Template</source>
            <translation>新規テンプレート</translation>
        </message>
        <message>
            <source>Create a new Template</source>
            <translation>新しいテンプレートを作成</translation>
        </message>
        <message>
            <source>Alignment</source>
            <translation>位置合わせ</translation>
        </message>
        <message>
            <source>Alignment Settings for Template</source>
            <translation>テンプレートの位置合わせ設定</translation>
        </message>
        <message>
            <source>Chip Tools</source>
            <translation>チップツール</translation>
        </message>
        <message>
            <source>Add Tool</source>
            <translation>ツールを追加</translation>
        </message>
        <message>
            <source>Add PCB Inspection Tool</source>
            <translation>PCB 検査ツールを追加</translation>
        </message>
        <message>
            <source>Arranges</source>
            <translation>整列</translation>
        </message>
        <message>
            <source>Adjust Arranges of Selected MTs</source>
            <translation>選択した MT の整列を調整</translation>
        </message>
        <message>
            <source>Sizes</source>
            <translation>サイズ</translation>
        </message>
        <message>
            <source>Adjust Sizes of Selected MTs</source>
            <translation>選択した MT のサイズを調整</translation>
        </message>
        <message>
            <source>Preprocessing Tool</source>
            <translation>前処理ツール</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Load Image</source>
            <translation>画像を読み込む</translation>
        </message>
        <message>
            <source>Load an Image with Current Selected Template</source>
            <translation>現在選択中のテンプレートで画像を読み込む</translation>
        </message>
        <message>
            <source>Clear All</source>
            <translation>すべてクリア</translation>
        </message>
        <message>
            <source>Inspect</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Inspect Current Image with Selected Template</source>
            <translation>選択したテンプレートで現在の画像を検査</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>停止</translation>
        </message>
        <message>
            <source>Stop the running inspection (Esc)</source>
            <translation>実行中の検査を停止 (Esc)</translation>
        </message>
        <message>
            <source>View</source>
            <translation>表示</translation>
        </message>
        <message>
            <source>Properties</source>
            <translation>プロパティ</translation>
        </message>
        <message>
            <source>Show PCB Properties (Dock Panel)</source>
            <translation>PCB プロパティを表示 (ドックパネル)</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Show Tool ID</source>
            <translation>ツール ID を表示</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名前</translation>
        </message>
        <message>
            <source>Show Tool Name</source>
            <translation>ツール名を表示</translation>
        </message>
        <message>
            <source>Fix ViewPort</source>
            <translation>ビューポートを固定</translation>
        </message>
        <message>
            <source>Fix Current Viewport Size</source>
            <translation>現在のビューポートサイズを固定</translation>
        </message>
        <message>
            <source>Focus</source>
            <translation>フォーカス</translation>
        </message>
        <message>
            <source>Focus On A Selected Tool Type</source>
            <translation>選択したツールの種類にフォーカス</translation>
        </message>
        <message>
            <source>Set as Mask</source>
            <translation>マスクに設定</translation>
        </message>
        <message>
            <source>Set Selected MT as Mask Tool</source>
            <translation>選択した MT をマスクツールに設定</translation>
        </message>
        <message>
            <source>Review</source>
            <translation>レビュー</translation>
        </message>
        <message>
            <source>Font</source>
            <translation>フォント</translation>
        </message>
        <message>
            <source>Set the Charactor Font Size of Selected MT</source>
            <translation>選択した MT の文字サイズを設定</translation>
        </message>
        <message>
            <source>Increase Font Size of Selected Tools</source>
            <translation>選択したツールのフォントサイズを大きく</translation>
        </message>
        <message>
            <source>Decrease Font Size of Selected Tools</source>
            <translation>選択したツールのフォントサイズを小さく</translation>
        </message>
        <message>
            <source>Current Template</source>
            <translation>現在のテンプレート</translation>
        </message>
        <message>
            <source>(Empty)</source>
            <translation>(空)</translation>
        </message>
        <message>
            <source>Current Selected Template</source>
            <translation>現在選択中のテンプレート</translation>
        </message>
        <message>
            <source>From Current Image</source>
            <translation>現在の画像から</translation>
        </message>
        <message>
            <source>Align Left</source>
            <translation>左揃え</translation>
        </message>
        <message>
            <source>Align Center</source>
            <translation>左右中央揃え</translation>
        </message>
        <message>
            <source>Align Right</source>
            <translation>右揃え</translation>
        </message>
        <message>
            <source>Align Top</source>
            <translation>上揃え</translation>
        </message>
        <message>
            <source>Align Middle</source>
            <translation>上下中央揃え</translation>
        </message>
        <message>
            <source>Align Bottom</source>
            <translation>下揃え</translation>
        </message>
        <message>
            <source>Distribute Horizontally</source>
            <translation>左右に均等配置</translation>
        </message>
        <message>
            <source>Distribute Vertically</source>
            <translation>上下に均等配置</translation>
        </message>
        <message>
            <source>Same Width</source>
            <translation>幅を揃える</translation>
        </message>
        <message>
            <source>Same Height</source>
            <translation>高さを揃える</translation>
        </message>
        <message>
            <source>Same Size</source>
            <translation>サイズを揃える</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
        <message>
            <source>An inspection is running: press Stop or Esc first.</source>
            <translation>検査を実行中です: 先に［停止］または Esc を押してください。</translation>
        </message>
        <message>
            <source>Inspecting %v / %m robots</source>
            <translation>ロボット %v / %m を検査中</translation>
        </message>
        <message>
            <source>Aligning to the template</source>
            <translation>テンプレートに位置合わせ中</translation>
        </message>
        <message>
            <source>[Inspection] %1: stopped, the board is not judged</source>
            <translation>[検査] %1: 停止しました。基板は判定されていません</translation>
        </message>
        <message>
            <source>[Inspection] %1: No Object</source>
            <translation>[検査] %1: 対象なし</translation>
        </message>
        <message>
            <source>[Inspection] %1: Alignment Error</source>
            <translation>[検査] %1: 位置合わせエラー</translation>
        </message>
        <message>
            <source>Choose a Template</source>
            <translation>テンプレートを選択</translation>
        </message>
        <message>
            <source>Please choose a Template first...</source>
            <translation>先にテンプレートを選択してください...</translation>
        </message>
        <message>
            <source>Select one or more files to open</source>
            <translation>開くファイルを 1 つ以上選択してください</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif *.raw)</source>
            <translation>画像 (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif *.raw)</translation>
        </message>
        <message>
            <source>Image Number Error</source>
            <translation>画像数エラー</translation>
        </message>
        <message>
            <source>Images Number is NOT EQUAL to &quot;%1&quot;, Please check the setting again.</source>
            <translation>画像数が「%1」と一致しません。設定を再確認してください。</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: its pixels cannot be read</source>
            <translation>画像を読み込めませんでした [%1]: ピクセルを読み込めません</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: another image or template was chosen, or the images removed, while it was read</source>
            <translation>画像は読み込まれませんでした [%1]: 読み込み中に別の画像またはテンプレートが選択されたか、画像が削除されました</translation>
        </message>
        <message>
            <source>Template is Locked</source>
            <translation>テンプレートはロックされています</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</source>
            <translation>画像 (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</translation>
        </message>
        <message>
            <source>Batch</source>
            <translation>バッチ</translation>
        </message>
        <message>
            <source>Run Inline Simulation Tool</source>
            <translation>インライン シミュレーション ツールを実行</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>統計</translation>
        </message>
        <message>
            <source>Show Statistics Information</source>
            <translation>統計情報を表示</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>エクスポート</translation>
        </message>
        <message>
            <source>Export Report</source>
            <translation>レポートをエクスポート</translation>
        </message>
        <message>
            <source>Export to CSV(Selected Image)</source>
            <translation>CSVにエクスポート(選択した画像)</translation>
        </message>
        <message>
            <source>Export to CSV(All Images)</source>
            <translation>CSVにエクスポート(すべての画像)</translation>
        </message>
        <message>
            <source>Export to Excel(Selected Image)</source>
            <translation>Excelにエクスポート(選択した画像)</translation>
        </message>
        <message>
            <source>Export to Excel(All Images)</source>
            <translation>Excelにエクスポート(すべての画像)</translation>
        </message>
        <message>
            <source>Export Images/Templates</source>
            <translation>画像/テンプレートをエクスポート</translation>
        </message>
        <message>
            <source>Export Settings</source>
            <translation>エクスポート設定</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>拡張子は CSV にしてください。</translation>
        </message>
        <message>
            <source>Extension should be XLS.</source>
            <translation>拡張子は XLS にしてください。</translation>
        </message>
        <message>
            <source>No report writer for %1 files is installed.</source>
            <translation>%1 ファイル用のレポート作成機能がインストールされていません。</translation>
        </message>
        <message>
            <source>The report %1 could not be written</source>
            <translation>レポート %1 を書き込めませんでした</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>CSV ファイルに保存</translation>
        </message>
        <message>
            <source>Save to XLS File</source>
            <translation>XLS ファイルに保存</translation>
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
            <translation>汎用（矩形）</translation>
        </message>
        <message>
            <source>R/L Chip</source>
            <translation>R/L チップ</translation>
        </message>
        <message>
            <source>N-Section Chip</source>
            <translation>N 区間チップ</translation>
        </message>
        <message>
            <source>Ring</source>
            <translation>リング</translation>
        </message>
        <message>
            <source>BGA/Pins</source>
            <translation>BGA/ピン</translation>
        </message>
        <message>
            <source>QFP/QFN</source>
            <translation>QFP/QFN</translation>
        </message>
        <message>
            <source>Set MT As:</source>
            <translation>MTの設定:</translation>
        </message>
        <message>
            <source>Results</source>
            <translation>結果</translation>
        </message>
        <message>
            <source>Hide MTs</source>
            <translation>MT を隠す</translation>
        </message>
        <message>
            <source>Creating a template needs administrator rights: unlock template editing in the Templates dock first.</source>
            <translation>テンプレートの作成には管理者権限が必要です: 先にテンプレート ドックでテンプレート編集のロックを解除してください。</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>[Inspection] %1 is not inspected: robots work on 8- and 16-bit grey and 8-bit colour pictures (%2).</source>
            <translation>[Inspection] %1 は検査されません：ロボットは 8 ビット・16 ビットグレーと 8 ビットカラーの画像で動作します（%2）。</translation>
        </message>
        <message>
            <source>No template is chosen: image %1 is not inspected</source>
            <translation>テンプレートが選択されていません: 画像 %1 は検査されません</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_Tutorials</name>
        <message>
            <source>Tutorials</source>
            <translation>チュートリアル</translation>
        </message>
        <message>
            <source>Mouse</source>
            <translation>マウス</translation>
        </message>
        <message>
            <source>Zoom Images</source>
            <translation>画像の拡大/縮小</translation>
        </message>
        <message>
            <source>Switch Images</source>
            <translation>画像の切り替え</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_View</name>
        <message>
            <source>VIEW</source>
            <translation>表示</translation>
        </message>
        <message>
            <source>Dock Panels</source>
            <translation>ドックパネル</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>Templates</source>
            <translation>テンプレート</translation>
        </message>
        <message>
            <source>Image Filters</source>
            <translation>画像フィルター</translation>
        </message>
        <message>
            <source>Histogram</source>
            <translation>ヒストグラム</translation>
        </message>
        <message>
            <source>MT Info</source>
            <translation>MT 情報</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 用途</translation>
        </message>
        <message>
            <source>Voids Info</source>
            <translation>ボイド情報</translation>
        </message>
        <message>
            <source>Tool</source>
            <translation>ツール</translation>
        </message>
        <message>
            <source>Show Grid</source>
            <translation>グリッドを表示</translation>
        </message>
        <message>
            <source>Mouse</source>
            <translation>マウス</translation>
        </message>
        <message>
            <source>Zoom Images</source>
            <translation>画像の拡大/縮小</translation>
        </message>
        <message>
            <source>Switch Images</source>
            <translation>画像の切り替え</translation>
        </message>
        <message>
            <source>Display Framework</source>
            <translation>表示フレームワーク</translation>
        </message>
        <message>
            <source>main</source>
            <translation>メイン</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_VoidInspection</name>
        <message>
            <source>Apply Template &amp;&amp; Inspect</source>
            <translation>テンプレート適用 &amp;&amp; 検査</translation>
        </message>
        <message>
            <source>Export to CSV(Selected Image)</source>
            <translation>CSVにエクスポート(選択した画像)</translation>
        </message>
        <message>
            <source>Export to CSV(All Images)</source>
            <translation>CSVにエクスポート(すべての画像)</translation>
        </message>
        <message>
            <source>Export to Excel(Selected Image)</source>
            <translation>Excelにエクスポート(選択した画像)</translation>
        </message>
        <message>
            <source>Export to Excel(All Images)</source>
            <translation>Excelにエクスポート(すべての画像)</translation>
        </message>
        <message>
            <source>Export Settings</source>
            <translation>エクスポート設定</translation>
        </message>
        <message>
            <source>Doesn&apos;t inspect this area</source>
            <translation>この領域は検査しない</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 用途</translation>
        </message>
        <message>
            <source>MT ID: </source>
            <translation>MT 番号: </translation>
        </message>
        <message>
            <source>Set Entire Area as Mask</source>
            <translation>全領域をマスクに設定</translation>
        </message>
        <message>
            <source>Set Entire Area as Void</source>
            <translation>全領域をボイドに設定</translation>
        </message>
        <message>
            <source>Set Segmented Area as Void</source>
            <translation>分割領域をボイドに設定</translation>
        </message>
        <message>
            <source>White Background</source>
            <translation>白背景</translation>
        </message>
        <message>
            <source>Smooth ROI</source>
            <translation>ROI 平滑化</translation>
        </message>
        <message>
            <source>Size: </source>
            <translation>サイズ: </translation>
        </message>
        <message>
            <source>Iteration:</source>
            <translation>反復:</translation>
        </message>
        <message>
            <source>Kernel size of Gaussian smoothing</source>
            <translation>ガウシアン平滑化のカーネルサイズ</translation>
        </message>
        <message>
            <source>Iteration of Gaussian smoothing</source>
            <translation>ガウシアン平滑化の反復回数</translation>
        </message>
        <message>
            <source>Void is white</source>
            <translation>ボイドが白</translation>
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
            <translation>アルゴリズム:</translation>
        </message>
        <message>
            <source>Local</source>
            <translation>局所</translation>
        </message>
        <message>
            <source>Global</source>
            <translation>全体</translation>
        </message>
        <message>
            <source>Kenel Size:</source>
            <translation>カーネルサイズ:</translation>
        </message>
        <message>
            <source>Kernel size of flatten unit</source>
            <translation>平坦化単位のカーネルサイズ</translation>
        </message>
        <message>
            <source>Intensity From:</source>
            <translation>輝度 開始:</translation>
        </message>
        <message>
            <source>Minimum value of BG map</source>
            <translation>背景マップの最小値</translation>
        </message>
        <message>
            <source>Intensity To:</source>
            <translation>輝度 終了:</translation>
        </message>
        <message>
            <source>Maximum value of BG map</source>
            <translation>背景マップの最大値</translation>
        </message>
        <message>
            <source>Threshold</source>
            <translation>しきい値</translation>
        </message>
        <message>
            <source>Fixed:</source>
            <translation>固定:</translation>
        </message>
        <message>
            <source>Use fixed thresholding</source>
            <translation>固定しきい値を使用</translation>
        </message>
        <message>
            <source>Fixed thresholding value</source>
            <translation>固定しきい値</translation>
        </message>
        <message>
            <source>Auto:</source>
            <translation>自動:</translation>
        </message>
        <message>
            <source>Use auto thresholding</source>
            <translation>自動しきい値を使用</translation>
        </message>
        <message>
            <source>Sigma value to control auto thresholding offset</source>
            <translation>自動しきい値のオフセットを調整するシグマ値</translation>
        </message>
        <message>
            <source>Contour Indent</source>
            <translation>輪郭インデント</translation>
        </message>
        <message>
            <source>Thickness: </source>
            <translation>厚さ: </translation>
        </message>
        <message>
            <source>Border size of masking area</source>
            <translation>マスク領域の境界サイズ</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>自動</translation>
        </message>
        <message>
            <source>Void Filter</source>
            <translation>ボイドフィルター</translation>
        </message>
        <message>
            <source>Max Size:</source>
            <translation>最大サイズ:</translation>
        </message>
        <message>
            <source>Min Size:</source>
            <translation>最小サイズ:</translation>
        </message>
        <message>
            <source>Verify ROI</source>
            <translation>ROI の検証</translation>
        </message>
        <message>
            <source>Gray Difference</source>
            <translation>グレー差</translation>
        </message>
        <message>
            <source>Min</source>
            <translation>最小</translation>
        </message>
        <message>
            <source>Standard Deviation</source>
            <translation>標準偏差</translation>
        </message>
        <message>
            <source>Max</source>
            <translation>最大</translation>
        </message>
        <message>
            <source>Black Boundary</source>
            <translation>黒い境界</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Pixel :&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;ピクセル :&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Inspect</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Batch</source>
            <translation>バッチ</translation>
        </message>
        <message>
            <source>Editor</source>
            <translation>エディター</translation>
        </message>
        <message>
            <source>Clear All</source>
            <translation>すべてクリア</translation>
        </message>
        <message>
            <source>Erase</source>
            <translation>消去</translation>
        </message>
        <message>
            <source>View</source>
            <translation>表示</translation>
        </message>
        <message>
            <source>Defects Color</source>
            <translation>不良の色</translation>
        </message>
        <message>
            <source>Non-Defects Color</source>
            <translation>非不良の色</translation>
        </message>
        <message>
            <source>Non-Defects Alpha</source>
            <translation>非不良の透明度</translation>
        </message>
        <message>
            <source>Sum Info</source>
            <translation>合計情報</translation>
        </message>
        <message>
            <source>Void Label</source>
            <translation>ボイドラベル</translation>
        </message>
        <message>
            <source>Void Contour</source>
            <translation>ボイド輪郭</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>統計</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>Evaluation</source>
            <translation>評価</translation>
        </message>
        <message>
            <source>Void evaluation settings</source>
            <translation>ボイド評価設定</translation>
        </message>
        <message>
            <source>Create a Template from current displaying image</source>
            <translation>現在表示中の画像からテンプレートを作成</translation>
        </message>
        <message>
            <source>Restore</source>
            <translation>復元</translation>
        </message>
        <message>
            <source>Restore Parameters as default</source>
            <translation>パラメーターを既定値に戻す</translation>
        </message>
        <message>
            <source>Alignment</source>
            <translation>位置合わせ</translation>
        </message>
        <message>
            <source>Alignment settings for Template</source>
            <translation>テンプレートの位置合わせ設定</translation>
        </message>
        <message>
            <source>(Select a Template to enable this option)</source>
            <translation>（このオプションを有効にするにはテンプレートを選択してください）</translation>
        </message>
        <message>
            <source>Results</source>
            <translation>結果</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>エクスポート</translation>
        </message>
        <message>
            <source>Color Conflict</source>
            <translation>色の競合</translation>
        </message>
        <message>
            <source>You cannot set the similar color with Non-Defect color</source>
            <translation>非不良の色と似た色は設定できません</translation>
        </message>
        <message>
            <source>You cannot set the similar color with Defect color</source>
            <translation>不良の色と似た色は設定できません</translation>
        </message>
        <message>
            <source>Parameters will only apply to selected ROIs</source>
            <translation>パラメーターは選択した ROI にのみ適用されます</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
        <message>
            <source>Smoothing value is too High</source>
            <translation>平滑化の値が大きすぎます</translation>
        </message>
        <message>
            <source>Flatten BG should be in range 0 ~ 99</source>
            <translation>背景平坦化は 0 ~ 99 の範囲で指定してください</translation>
        </message>
        <message>
            <source>Contour Indent Thickness is too High</source>
            <translation>輪郭インデントの厚さが大きすぎます</translation>
        </message>
        <message>
            <source>Intensity Value Error</source>
            <translation>輝度値エラー</translation>
        </message>
        <message>
            <source>Check Input value. Minimum value can&apos;t be higher than Maximum value.</source>
            <translation>入力値を確認してください。最小値は最大値より大きくできません。</translation>
        </message>
        <message>
            <source>Parameters changed.</source>
            <translation>パラメーターが変更されました。</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Invalid value</source>
            <translation>無効な値</translation>
        </message>
        <message>
            <source>Restore all parameters ? </source>
            <translation>すべてのパラメーターを復元しますか？ </translation>
        </message>
        <message>
            <source>1. Restore All Parameters in User Interface</source>
            <translation>1. ユーザーインターフェースのすべてのパラメーターを復元</translation>
        </message>
        <message>
            <source>2. Restore All Defect Settings</source>
            <translation>2. すべての不良設定を復元</translation>
        </message>
        <message>
            <source>No Selected MTs</source>
            <translation>選択された MT なし</translation>
        </message>
        <message>
            <source>Please select MT.</source>
            <translation>MT を選択してください。</translation>
        </message>
        <message>
            <source>Too much selection</source>
            <translation>選択が多すぎます</translation>
        </message>
        <message>
            <source>Please select 1 MT.</source>
            <translation>MT を 1 つ選択してください。</translation>
        </message>
        <message>
            <source>Invalid Input value</source>
            <translation>無効な入力値</translation>
        </message>
        <message>
            <source>Inspecting voids...</source>
            <translation>ボイドを検査中...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Void Inspection time: %1 ms</source>
            <translation>ボイド検査時間: %1 ms</translation>
        </message>
        <message>
            <source>Void inspection cancelled: the ROIs were left without results.</source>
            <translation>ボイド検査はキャンセルされました: ROI には結果がありません。</translation>
        </message>
        <message>
            <source>CSV (*.csv)</source>
            <translation>CSV (*.csv)</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>CSV ファイルに保存</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>拡張子は CSV にしてください。</translation>
        </message>
        <message>
            <source>Void results written: %1</source>
            <translation>ボイド結果を書き込みました: %1</translation>
        </message>
        <message>
            <source>Width </source>
            <translation>幅 </translation>
        </message>
        <message>
            <source>Height </source>
            <translation>高さ </translation>
        </message>
        <message>
            <source>Area </source>
            <translation>面積 </translation>
        </message>
        <message>
            <source>Dia. </source>
            <translation>直径 </translation>
        </message>
        <message>
            <source>MaxVoid </source>
            <translation>最大ボイド </translation>
        </message>
        <message>
            <source>MaxDia. </source>
            <translation>最大直径 </translation>
        </message>
        <message>
            <source>Condition %1 : </source>
            <translation>条件 %1 : </translation>
        </message>
        <message>
            <source>Width = </source>
            <translation>幅 = </translation>
        </message>
        <message>
            <source>Height = </source>
            <translation>高さ = </translation>
        </message>
        <message>
            <source>Area = </source>
            <translation>面積 = </translation>
        </message>
        <message>
            <source>Dia. = </source>
            <translation>直径 = </translation>
        </message>
        <message>
            <source>The void filter bound %1 of %2 is not a number: &quot;%3&quot;.</source>
            <translation>%2 のボイドフィルターの境界 %1 が数値ではありません: 「%3」。</translation>
        </message>
        <message>
            <source>XLS (*.xls)</source>
            <translation>XLS (*.xls)</translation>
        </message>
        <message>
            <source>Save to XLS File</source>
            <translation>XLS ファイルに保存</translation>
        </message>
        <message>
            <source>Extension should be XLS.</source>
            <translation>拡張子は XLS にしてください。</translation>
        </message>
        <message>
            <source>[Void] %1 is not inspected: voids are found in 8- and 16-bit grey and 8-bit colour pictures (%2).</source>
            <translation>[Void] %1 は検査されません：ボイドは 8 ビット・16 ビットグレーと 8 ビットカラーの画像でのみ検出されます（%2）。</translation>
        </message>
        <message>
            <source>Create
Template</source>
            <translation>テンプレート
作成</translation>
        </message>
        <message>
            <source>[Void] The voids of %1 were not inspected: the image was closed or another one shown.</source>
            <translation>[Void] %1 のボイドは検査されませんでした: 画像が閉じられたか、別の画像が表示されました。</translation>
        </message>
    </context>
    <context>
        <name>ovSceneProcessingBase</name>
        <message>
            <source>Auto &amp;Fit Shape</source>
            <translation>形状を自動フィット(&amp;F)</translation>
        </message>
        <message>
            <source>Copy MT</source>
            <translation>計測ツールをコピー</translation>
        </message>
        <message>
            <source>Paste MT</source>
            <translation>計測ツールを貼り付け</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard</source>
            <translation>ROI画像をクリップボードにコピー</translation>
        </message>
        <message>
            <source>Duplicate ROI Image</source>
            <translation>ROI画像を複製</translation>
        </message>
        <message>
            <source>Delete MT</source>
            <translation>計測ツールを削除</translation>
        </message>
        <message>
            <source>Duplicate Image</source>
            <translation>画像を複製</translation>
        </message>
        <message>
            <source>Remove Image</source>
            <translation>画像を削除</translation>
        </message>
        <message>
            <source>Bring to Front</source>
            <translation>最前面へ移動</translation>
        </message>
        <message>
            <source>Bring Forward</source>
            <translation>前面へ移動</translation>
        </message>
        <message>
            <source>Send to Back</source>
            <translation>最背面へ移動</translation>
        </message>
        <message>
            <source>Send Backward</source>
            <translation>背面へ移動</translation>
        </message>
        <message>
            <source>Selection</source>
            <translation>選択</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>キャリブレーション</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>キャプチャ</translation>
        </message>
        <message>
            <source>Movable</source>
            <translation>移動可能</translation>
        </message>
        <message>
            <source>MT Bounding is not valid</source>
            <translation>MT の外接領域が無効です</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard...Succeed.</source>
            <translation>ROI 画像をクリップボードにコピー...成功。</translation>
        </message>
        <message>
            <source>Duplicate ROI Image to ORVI...Succeed.</source>
            <translation>ROI 画像を ORVI に複製...成功。</translation>
        </message>
        <message>
            <source>[Calibration] No image selected.</source>
            <translation>[キャリブレーション] 画像が選択されていません。</translation>
        </message>
        <message>
            <source>Save Captured Image</source>
            <translation>キャプチャした画像を保存</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.tif)</source>
            <translation>画像 (*.png *.xpm *.jpg *.bmp *.tif)</translation>
        </message>
        <message>
            <source>[Scene] Drawing canceled</source>
            <translation>[シーン] 描画がキャンセルされました</translation>
        </message>
        <message>
            <source>Measurement Tools</source>
            <translation>計測ツール</translation>
        </message>
        <message>
            <source>Too many measurement tools in a image.
ORVI supports maximum 2560 measurement tools in an image</source>
            <translation>1 枚の画像の計測ツールが多すぎます。
ORVI は 1 枚の画像につき最大 2560 個の計測ツールに対応しています</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard failed: the image has no pixels to copy.</source>
            <translation>ROI 画像をクリップボードにコピーできませんでした: 画像にコピーするピクセルがありません。</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard failed: the pixel type cannot be copied.</source>
            <translation>ROI 画像をクリップボードにコピーできませんでした: このピクセル形式はコピーできません。</translation>
        </message>
        <message>
            <source>Move MT</source>
            <translation>MT の移動</translation>
        </message>
        <message>
            <source>[Scene] %1 drawn</source>
            <translation>[シーン] %1 を描画しました</translation>
        </message>
        <message>
            <source>memory usage : %1</source>
            <translation>メモリ使用量 : %1</translation>
        </message>
        <message>
            <source>Alignment Error</source>
            <translation>位置合わせエラー</translation>
        </message>
        <message>
            <source>No Object</source>
            <translation>対象なし</translation>
        </message>
        <message>
            <source>No Template</source>
            <translation>テンプレートなし</translation>
        </message>
        <message>
            <source>Manually set GOOD</source>
            <translation>手動で良品に設定</translation>
        </message>
        <message>
            <source>Manually set NG</source>
            <translation>手動で NG に設定</translation>
        </message>
        <message>
            <source>Unknown Error</source>
            <translation>不明なエラー</translation>
        </message>
        <message>
            <source>GOOD</source>
            <translation>良品</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>画像をキャプチャ</translation>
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
            <translation>画像を保存</translation>
        </message>
        <message>
            <source>.PNG</source>
            <translation>.PNG</translation>
        </message>
        <message>
            <source>The capture could not be written to %1</source>
            <translation>キャプチャを %1 に書き込めませんでした</translation>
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
            <translation>ORVI に送る</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>閉じる</translation>
        </message>
        <message>
            <source>Copy to clipboard</source>
            <translation>クリップボードにコピー</translation>
        </message>
    </context>
    <context>
        <name>ovSettings</name>
        <message>
            <source>The settings file %1 was removed while ORVI ran; it is written again with every setting.</source>
            <translation>ORVI の実行中に設定ファイル %1 が削除されました。すべての設定で書き直されます。</translation>
        </message>
        <message>
            <source>The settings are saved again to %1.</source>
            <translation>設定は再び %1 に保存されます。</translation>
        </message>
        <message>
            <source>The settings could not be saved to %1; the file keeps its previous contents, and the changes are kept and saved as soon as they can be.</source>
            <translation>設定を %1 に保存できませんでした。ファイルは以前の内容を保ち、変更は保持され、可能になりしだい保存されます。</translation>
        </message>
        <message>
            <source>The changed settings could not be saved to %1 before ORVI ended and are lost.</source>
            <translation>ORVI の終了前に変更された設定を %1 に保存できず、失われました。</translation>
        </message>
        <message>
            <source>The changed settings could not be saved to %1 before ORVI ended; they are kept in %2 and saved at the next start.</source>
            <translation>ORVI の終了前に変更された設定を %1 に保存できませんでした。%2 に保持され、次回の起動時に保存されます。</translation>
        </message>
        <message>
            <source>The settings kept by the last run in %1 cannot be read (%2); the file was kept as %3.</source>
            <translation>前回の実行で %1 に保持された設定を読み取れません（%2）。ファイルは %3 として保管しました。</translation>
        </message>
        <message>
            <source>The settings the last run could not save were taken up from %1 and saved to %2.</source>
            <translation>前回の実行で保存できなかった設定を %1 から読み込み、%2 に保存しました。</translation>
        </message>
        <message>
            <source>The settings the last run could not save were taken up from %1; they stay kept there until %2 can be written.</source>
            <translation>前回の実行で保存できなかった設定を %1 から読み込みました。%2 に書き込めるようになるまで、そこに保持されます。</translation>
        </message>
        <message>
            <source>The changed settings are not saved yet; they are kept.</source>
            <translation>変更された設定はまだ保存されていません。保管されています。</translation>
        </message>
        <message>
            <source>The settings file %1 cannot be written.</source>
            <translation>設定ファイル %1 に書き込めません。</translation>
        </message>
        <message>
            <source>The settings kept by the last run in %1 were taken up, but %2; it was kept as %3.</source>
            <translation>前回の実行が %1 に保持した設定を取り込みましたが、%2。これは %3 として保持されました。</translation>
        </message>
    </context>
    <context>
        <name>ovSettingsDialog</name>
        <message>
            <source>ORVI Settings</source>
            <translation>ORVI 設定</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>画像キャプチャ</translation>
        </message>
        <message>
            <source>Default image capturing quality : </source>
            <translation>既定の画像キャプチャ品質 : </translation>
        </message>
        <message>
            <source>Open image after capturing</source>
            <translation>キャプチャ後に画像を開く</translation>
        </message>
        <message>
            <source>Capture Screen</source>
            <translation>画面キャプチャ</translation>
        </message>
        <message>
            <source>Keyboard Hook</source>
            <translation>キーボードフック</translation>
        </message>
        <message>
            <source>Display</source>
            <translation>表示</translation>
        </message>
        <message>
            <source>Show Image Status</source>
            <translation>画像の状態を表示</translation>
        </message>
        <message>
            <source>Show the image inspection status on top-left corner. (NG, Good, Alignment Error, No Object etc.)</source>
            <translation>画像の検査状態を左上に表示します。(NG、良品、位置合わせエラー、対象なしなど)</translation>
        </message>
        <message>
            <source>Memory &amp;&amp; Performance</source>
            <translation>メモリ &amp;&amp; パフォーマンス</translation>
        </message>
        <message>
            <source>Capture Resulting Image After Inspection</source>
            <translation>検査後に結果画像をキャプチャ</translation>
        </message>
        <message>
            <source>If disabled, the excel/pdf report will only show the original image.
If disabled, ORVI can load about 1000 images. 
If enabled, ORVI can load and inspect about 400 images.</source>
            <translation>無効にすると、Excel/PDF レポートには元の画像のみが表示されます。
無効の場合、ORVI は約 1000 枚の画像を読み込めます。 
有効の場合、ORVI は約 400 枚の画像を読み込んで検査できます。</translation>
        </message>
        <message>
            <source>[Clear All] function</source>
            <translation>[すべてクリア] 機能</translation>
        </message>
        <message>
            <source>If checked, [Clear All] button will also clear the inspection result of the image.</source>
            <translation>オンにすると、[すべてクリア] ボタンで画像の検査結果もクリアされます。</translation>
        </message>
        <message>
            <source>General</source>
            <translation>一般</translation>
        </message>
        <message>
            <source>Return Value Strings</source>
            <translation>戻り値の文字列</translation>
        </message>
        <message>
            <source>if alignement error, return :</source>
            <translation>位置合わせエラーの場合の戻り値 :</translation>
        </message>
        <message>
            <source>if no object exists, return :</source>
            <translation>対象がない場合の戻り値 :</translation>
        </message>
        <message>
            <source>UDP</source>
            <translation>UDP</translation>
        </message>
        <message>
            <source>Default Calibration Unit </source>
            <translation>既定のキャリブレーション単位 </translation>
        </message>
        <message>
            <source>Set default calibration unit from UDP or Command line :</source>
            <translation>UDP またはコマンドラインの既定キャリブレーション単位 :</translation>
        </message>
        <message>
            <source>Calibrate un-calibrated  image using last calibration information</source>
            <translation>未キャリブレーションの画像を前回のキャリブレーション情報でキャリブレーション</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>キャリブレーション</translation>
        </message>
        <message>
            <source>Database</source>
            <translation>データベース</translation>
        </message>
        <message>
            <source>One Day</source>
            <translation>1 日</translation>
        </message>
        <message>
            <source>One Week</source>
            <translation>1 週間</translation>
        </message>
        <message>
            <source>One Month</source>
            <translation>1 か月</translation>
        </message>
        <message>
            <source>Update Database</source>
            <translation>データベースを更新</translation>
        </message>
        <message>
            <source>Delete All Records</source>
            <translation>すべてのレコードを削除</translation>
        </message>
        <message>
            <source>Data Keep Options:</source>
            <translation>データ保持オプション:</translation>
        </message>
        <message>
            <source>Kardo</source>
            <translation>Kardo</translation>
        </message>
        <message>
            <source>Functions</source>
            <translation>機能</translation>
        </message>
        <message>
            <source>Affected User Interface</source>
            <translation>影響を受けるユーザーインターフェース</translation>
        </message>
        <message>
            <source>Enable &quot;Height &amp;&amp; Volume Inspection&quot;</source>
            <translation>「高さ &amp;&amp; 体積検査」を有効化</translation>
        </message>
        <message>
            <source>Enable &quot;Check Solder Ball&quot;</source>
            <translation>「はんだボール検査」を有効化</translation>
        </message>
        <message>
            <source>Enable &quot;ASTM Evaluation Approach&quot;</source>
            <translation>「ASTM 評価方式」を有効化</translation>
        </message>
        <message>
            <source>ORVI - Kardo (BGA Tool)</source>
            <translation>ORVI - Kardo (BGA ツール)</translation>
        </message>
        <message>
            <source>ORVI - Casting (Void Evaluation)</source>
            <translation>ORVI - Casting (ボイド評価)</translation>
        </message>
        <message>
            <source>Enable Functions</source>
            <translation>機能の有効化</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Do you want to delete all records in database?</source>
            <translation>データベースのすべてのレコードを削除しますか？</translation>
        </message>
        <message>
            <source>Reducing data keeping period may delete records beyond this period.</source>
            <translation>データ保持期間を短くすると、この期間を超えるレコードが削除されることがあります。</translation>
        </message>
    </context>
    <context>
        <name>ovSettingsReader</name>
        <message>
            <source>settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>earlier settings</source>
            <translation>以前の設定</translation>
        </message>
        <message>
            <source>The %1 file %2 is damaged (%3); it was set aside as %4 and a new one is started.</source>
            <translation>%1 ファイル %2 は破損しています（%3）。%4 として退避し、新しいファイルで開始します。</translation>
        </message>
        <message>
            <source>(could not be moved)</source>
            <translation>（移動できませんでした）</translation>
        </message>
        <message>
            <source>The %1 file %2 held values that cannot be read (%3): %4 dropped, %5; the file as it was is kept as %6.</source>
            <translation>%1 ファイル %2 に読み取れない値がありました (%3): %4 を破棄し、%5。元のファイルは %6 として保存されています。</translation>
        </message>
        <message>
            <source>every value</source>
            <translation>すべての値</translation>
        </message>
        <message>
            <source>every other value kept</source>
            <translation>他の値はすべて保持</translation>
        </message>
        <message>
            <source>a new file is started</source>
            <translation>新しいファイルを開始します</translation>
        </message>
        <message>
            <source>(could not be copied)</source>
            <translation>(コピーできませんでした)</translation>
        </message>
        <message>
            <source>ORVI&apos;s setting %1 in %2 cannot be read (%3); %4 is used instead.</source>
            <translation>%2 の ORVI 設定 %1 を読み取れません (%3)。代わりに %4 を使用します。</translation>
        </message>
        <message>
            <source>The %1 file %2 cannot be read (%3) and could not be set aside; the defaults are used.</source>
            <translation>%1 ファイル %2 は読み取れず（%3）、退避もできませんでした。既定値が使われます。</translation>
        </message>
        <message>
            <source>The %1 file %2 cannot be read (%3); it was kept as %4 and a new one is started (%5).</source>
            <translation>%1 ファイル %2 は読み取れません（%3）。%4 として保管し、新しいファイルを始めます（%5）。</translation>
        </message>
        <message>
            <source>the values that could be read are kept, the defaults fill the rest</source>
            <translation>読み取れた値は保持され、残りは既定値で補われます</translation>
        </message>
        <message>
            <source>with the defaults</source>
            <translation>既定値で</translation>
        </message>
    </context>
    <context>
        <name>ovSettingsUDP</name>
        <message>
            <source>Dialog</source>
            <translation>ダイアログ</translation>
        </message>
        <message>
            <source>Return Strings</source>
            <translation>戻り文字列</translation>
        </message>
        <message>
            <source>if alignement error, return :</source>
            <translation>位置合わせエラーの場合の戻り値 :</translation>
        </message>
        <message>
            <source>if no object exists, return :</source>
            <translation>対象がない場合の戻り値 :</translation>
        </message>
    </context>
    <context>
        <name>ovSideLanguage</name>
        <message>
            <source>English</source>
            <translation>英語</translation>
        </message>
    </context>
    <context>
        <name>ovStatistics</name>
        <message>
            <source>Image</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>defect</source>
            <translation>defect</translation>
        </message>
        <message>
            <source>%1 does not fit into one .xls sheet (at most %2 rows and %3 columns); choose CSV for it.</source>
            <translation>%1 は 1 つの .xls シートに収まりません (最大 %2 行、%3 列)。CSV を選択してください。</translation>
        </message>
        <message>
            <source>Exporting results...</source>
            <translation>結果をエクスポート中...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Export cancelled; %1 was not changed.</source>
            <translation>エクスポートはキャンセルされました。%1 は変更されていません。</translation>
        </message>
        <message>
            <source>unable to save file(%1) in %2</source>
            <translation>%2 にファイル(%1)を保存できません</translation>
        </message>
        <message>
            <source>Unable to save file</source>
            <translation>ファイルを保存できません</translation>
        </message>
        <message>
            <source>Measurement Tools</source>
            <translation>計測ツール</translation>
        </message>
        <message>
            <source>Image Defects</source>
            <translation>画像の不良</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>エクスポート</translation>
        </message>
    </context>
    <context>
        <name>ovStatusBar</name>
        <message>
            <source>Preparing the picture...</source>
            <translation>画像を準備しています...</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>ほか %1 個</translation>
        </message>
        <message>
            <source>%1 was not loaded: %2</source>
            <translation>%1 は読み込まれませんでした: %2</translation>
        </message>
        <message>
            <source>%1 of the %2 files chosen were not loaded: %3</source>
            <translation>選択した %2 個のファイルのうち %1 個は読み込まれませんでした: %3</translation>
        </message>
        <message>
            <source>%1 (and %2 more)</source>
            <translation>%1 (他 %2 件)</translation>
        </message>
    </context>
    <context>
        <name>ovStoreFile</name>
        <message>
            <source>it is a symbolic link to %1</source>
            <translation>%1 へのシンボリックリンクです</translation>
        </message>
        <message>
            <source>it is a folder</source>
            <translation>フォルダーです</translation>
        </message>
        <message>
            <source>it is no file</source>
            <translation>ファイルではありません</translation>
        </message>
        <message>
            <source>no table %1</source>
            <translation>テーブル %1 がありません</translation>
        </message>
        <message>
            <source>its table %1 has the columns (%2)</source>
            <translation>テーブル %1 の列が (%2) です</translation>
        </message>
        <message>
            <source>a table %1 of another program</source>
            <translation>他のプログラムのテーブル %1</translation>
        </message>
        <message>
            <source>what was written could not be read back as written</source>
            <translation>書き込んだ内容を書き込んだとおりに読み戻せませんでした</translation>
        </message>
        <message>
            <source>its table %1 has an index or a constraint of another program (%2)</source>
            <translation>テーブル %1 に他のプログラムのインデックスまたは制約があります（%2）</translation>
        </message>
        <message>
            <source>a trigger %1 of another program</source>
            <translation>他のプログラムのトリガー %1</translation>
        </message>
        <message>
            <source>a view %1 of another program</source>
            <translation>他のプログラムのビュー %1</translation>
        </message>
    </context>
    <context>
        <name>ovTemplateSettings</name>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>Template Settings</source>
            <translation>テンプレート設定</translation>
        </message>
        <message>
            <source>Templates Directory Settings</source>
            <translation>テンプレートディレクトリ設定</translation>
        </message>
        <message>
            <source>Templates Path:</source>
            <translation>テンプレートのパス:</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>既定</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Filename</source>
            <translation>ファイル名</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>日付</translation>
        </message>
        <message>
            <source>Open Directory</source>
            <translation>ディレクトリを開く</translation>
        </message>
    </context>
    <context>
        <name>ovToolBar_MTProperty</name>
        <message>
            <source>MT Property</source>
            <translation>MT プロパティ</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 用途</translation>
        </message>
        <message>
            <source>Alpha Value of Fill Color</source>
            <translation>塗りつぶし色のアルファ値</translation>
        </message>
        <message>
            <source>Pen: </source>
            <translation>ペン: </translation>
        </message>
        <message>
            <source>Change MT Border Size</source>
            <translation>MT の枠線サイズを変更</translation>
        </message>
        <message>
            <source>Change MT Pen Type</source>
            <translation>MT のペンの種類を変更</translation>
        </message>
        <message>
            <source>Change MT Border Color</source>
            <translation>MT の枠線の色を変更</translation>
        </message>
        <message>
            <source>Change MT Fill Color</source>
            <comment>Fill color</comment>
            <translation>MT の塗りつぶし色を変更</translation>
        </message>
        <message>
            <source>MT Opacity:</source>
            <translation>MT の不透明度:</translation>
        </message>
        <message>
            <source>Change Whole MT Opacity</source>
            <translation>MT 全体の不透明度を変更</translation>
        </message>
        <message>
            <source>Font:</source>
            <translation>フォント:</translation>
        </message>
        <message>
            <source>Font Size</source>
            <translation>フォントサイズ</translation>
        </message>
        <message>
            <source>X:</source>
            <translation>X:</translation>
        </message>
        <message>
            <source>Y:</source>
            <translation>Y:</translation>
        </message>
        <message>
            <source>Width:</source>
            <translation>幅:</translation>
        </message>
        <message>
            <source>Height:</source>
            <translation>高さ:</translation>
        </message>
        <message>
            <source> px</source>
            <translation> px</translation>
        </message>
        <message>
            <source>Multiple Selection</source>
            <translation>複数選択</translation>
        </message>
        <message>
            <source> Min: %1   Max: %2  Mean: %3  StdDev: %4</source>
            <translation> 最小: %1   最大: %2  平均: %3  標準偏差: %4</translation>
        </message>
        <message>
            <source>Pen size error</source>
            <translation>ペンサイズエラー</translation>
        </message>
        <message>
            <source>Pen size should be lower than 101</source>
            <translation>ペンサイズは 101 未満にしてください</translation>
        </message>
        <message>
            <source>NoPen</source>
            <translation>線なし</translation>
        </message>
        <message>
            <source>SolidLine</source>
            <translation>実線</translation>
        </message>
        <message>
            <source>DashLine</source>
            <translation>破線</translation>
        </message>
        <message>
            <source>DotLine</source>
            <translation>点線</translation>
        </message>
        <message>
            <source>DashDotLine</source>
            <translation>一点鎖線</translation>
        </message>
        <message>
            <source>DashDotDotLine</source>
            <translation>二点鎖線</translation>
        </message>
    </context>
    <context>
        <name>ovTopRibbon</name>
        <message>
            <source>TUTORIAL</source>
            <translation>チュートリアル</translation>
        </message>
        <message>
            <source>FILE</source>
            <translation>ファイル</translation>
        </message>
        <message>
            <source>VIEW</source>
            <translation>表示</translation>
        </message>
        <message>
            <source>MEASURE</source>
            <translation>測定</translation>
        </message>
        <message>
            <source>IMAGE</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>FILTERS</source>
            <translation>フィルター</translation>
        </message>
        <message>
            <source>Top Ribbon</source>
            <translation>トップリボン</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>Languages</source>
            <translation>言語</translation>
        </message>
        <message>
            <source>Korean</source>
            <translation>韓国語</translation>
        </message>
        <message>
            <source>Chinese</source>
            <translation>中国語</translation>
        </message>
        <message>
            <source>Japanese</source>
            <translation>日本語</translation>
        </message>
        <message>
            <source>English</source>
            <translation>英語</translation>
        </message>
        <message>
            <source>Image library</source>
            <translation>画像ライブラリ</translation>
        </message>
    </context>
    <context>
        <name>ovTreeWidget_DockImages</name>
        <message>
            <source>Rename</source>
            <translation>名前を変更</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Remove All</source>
            <translation>すべて削除</translation>
        </message>
        <message>
            <source>Show in Explorer</source>
            <translation>エクスプローラーで表示</translation>
        </message>
        <message>
            <source>Alignment Error</source>
            <translation>位置合わせエラー</translation>
        </message>
        <message>
            <source>No Template</source>
            <translation>テンプレートなし</translation>
        </message>
        <message>
            <source>No Object</source>
            <translation>対象なし</translation>
        </message>
        <message>
            <source>Unknown Error</source>
            <translation>不明なエラー</translation>
        </message>
        <message>
            <source>Manually set GOOD</source>
            <translation>手動で GOOD に設定</translation>
        </message>
        <message>
            <source>Manually set NG</source>
            <translation>手動で NG に設定</translation>
        </message>
        <message>
            <source>Remove Image [%1]? </source>
            <translation>画像 [%1] を削除しますか？ </translation>
        </message>
        <message>
            <source>Remove Image</source>
            <translation>画像を削除</translation>
        </message>
        <message>
            <source>Remove Images [%1]? </source>
            <translation>画像 [%1] を削除しますか？ </translation>
        </message>
        <message>
            <source>Remove Images</source>
            <translation>画像の削除</translation>
        </message>
        <message>
            <source>Remove Images [%1 ...]? </source>
            <translation>画像 [%1 ...] を削除しますか？ </translation>
        </message>
        <message>
            <source>Remove Images: </source>
            <translation>画像を削除: </translation>
        </message>
        <message>
            <source>Remove All Images ? </source>
            <translation>すべての画像を削除しますか？ </translation>
        </message>
        <message>
            <source>Properties</source>
            <translation>プロパティ</translation>
        </message>
    </context>
    <context>
        <name>ovUDPClient</name>
        <message>
            <source>Replies cannot be received: port %1 is in use (%2).</source>
            <translation>応答を受信できません: ポート %1 は使用中です (%2)。</translation>
        </message>
        <message>
            <source>VUDPClient</source>
            <translation>UDP テストクライアント</translation>
        </message>
        <message>
            <source>Commands</source>
            <translation>コマンド</translation>
        </message>
        <message>
            <source>Image IDs</source>
            <translation>画像 ID</translation>
        </message>
        <message>
            <source>Template Names</source>
            <translation>テンプレート名</translation>
        </message>
        <message>
            <source>Parameter</source>
            <translation>パラメーター</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>情報</translation>
        </message>
        <message>
            <source>Send UDP Package</source>
            <translation>UDP パケットを送信</translation>
        </message>
        <message>
            <source>Loop</source>
            <translation>ループ</translation>
        </message>
        <message>
            <source>Not sent: %1</source>
            <translation>未送信: %1</translation>
        </message>
        <message>
            <source>Select one or more files to open</source>
            <translation>開くファイルを 1 つ以上選択してください</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</source>
            <translation>画像 (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</translation>
        </message>
        <message>
            <source>Script</source>
            <translation>スクリプト</translation>
        </message>
        <message>
            <source>Add Image</source>
            <translation>画像を追加</translation>
        </message>
        <message>
            <source>Add Image With Template</source>
            <translation>テンプレート付き画像追加</translation>
        </message>
        <message>
            <source>Add Image With Calibration</source>
            <translation>校正付き画像追加</translation>
        </message>
        <message>
            <source>Add Image With Template Loop</source>
            <translation>テンプレート付き連続追加</translation>
        </message>
        <message>
            <source>Remove Image</source>
            <translation>画像を削除</translation>
        </message>
        <message>
            <source>Remove All Image</source>
            <translation>すべての画像を削除</translation>
        </message>
        <message>
            <source>Inspect Image</source>
            <translation>画像を検査</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>キャリブレーション</translation>
        </message>
        <message>
            <source>Show Window</source>
            <translation>ウィンドウを表示</translation>
        </message>
        <message>
            <source>Hide Window</source>
            <translation>ウィンドウを隠す</translation>
        </message>
        <message>
            <source>Show Image</source>
            <translation>画像を表示</translation>
        </message>
        <message>
            <source>Generate Report</source>
            <translation>レポートを作成</translation>
        </message>
        <message>
            <source>Integrate Report</source>
            <translation>レポートを統合</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>画像をキャプチャ</translation>
        </message>
        <message>
            <source>Get Version</source>
            <translation>バージョンを取得</translation>
        </message>
        <message>
            <source>Get All Template Names</source>
            <translation>すべてのテンプレート名を取得</translation>
        </message>
        <message>
            <source>Get Defect Info</source>
            <translation>欠陥情報を取得</translation>
        </message>
        <message>
            <source>Get ROI List</source>
            <translation>ROI リストを取得</translation>
        </message>
        <message>
            <source>Get All Image IDs</source>
            <translation>すべての画像 ID を取得</translation>
        </message>
        <message>
            <source>Auto Inspection Started</source>
            <translation>自動検査開始</translation>
        </message>
        <message>
            <source>Auto Inspection Stopped</source>
            <translation>自動検査停止</translation>
        </message>
        <message>
            <source>Feedback</source>
            <translation>フィードバック</translation>
        </message>
        <message>
            <source>InspectROIs</source>
            <translation>ROI を検査</translation>
        </message>
        <message>
            <source>[Send ACK=%1] cmd=%2</source>
            <translation>[送信 ACK=%1] コマンド=%2</translation>
        </message>
        <message>
            <source>[Recv ACK=%1] cmd=%2,len=%3,para=%4,elapsed time=%5</source>
            <translation>[受信 ACK=%1] 結果=%2、長さ=%3、引数=%4、経過時間=%5</translation>
        </message>
    </context>
    <context>
        <name>ovUnitNames</name>
        <message>
            <source>pixels</source>
            <translation>ピクセル</translation>
        </message>
        <message>
            <source>nanometer</source>
            <translation>ナノメートル</translation>
        </message>
        <message>
            <source>micrometer</source>
            <translation>マイクロメートル</translation>
        </message>
        <message>
            <source>millimeter</source>
            <translation>ミリメートル</translation>
        </message>
        <message>
            <source>centimeter</source>
            <translation>センチメートル</translation>
        </message>
        <message>
            <source>meter</source>
            <translation>メートル</translation>
        </message>
        <message>
            <source>inch</source>
            <translation>インチ</translation>
        </message>
    </context>
    <context>
        <name>ovUpdateChecker</name>
        <message>
            <source>The update server refused the connection.</source>
            <translation>更新サーバーが接続を拒否しました。</translation>
        </message>
        <message>
            <source>The update server&apos;s name could not be found.</source>
            <translation>更新サーバーの名前が見つかりませんでした。</translation>
        </message>
        <message>
            <source>The update server sent the request on from address to address without end.</source>
            <translation>更新サーバーが要求を際限なく別のアドレスへ転送しました。</translation>
        </message>
        <message>
            <source>The update server closed the connection before it answered in full.</source>
            <translation>更新サーバーが応答を終える前に接続を閉じました。</translation>
        </message>
        <message>
            <source>The update server&apos;s certificate could not be trusted.</source>
            <translation>更新サーバーの証明書を信頼できませんでした。</translation>
        </message>
        <message>
            <source>The update server answered with the error %1.</source>
            <translation>更新サーバーがエラー %1 を返しました。</translation>
        </message>
        <message>
            <source>The update server could not be reached.</source>
            <translation>更新サーバーに接続できませんでした。</translation>
        </message>
        <message>
            <source>The update check did not end within %1 s.</source>
            <translation>更新の確認が %1 秒以内に終わりませんでした。</translation>
        </message>
        <message>
            <source>The update server did not answer within %1 s.</source>
            <translation>更新サーバーが %1 秒以内に応答しませんでした。</translation>
        </message>
        <message>
            <source>no answer within %1 ms</source>
            <translation>%1 ms 以内に応答なし</translation>
        </message>
        <message>
            <source>The update description names no usable installer file.</source>
            <translation>更新情報に使用できるインストーラーのファイル名がありません。</translation>
        </message>
        <message>
            <source>No download server is set.</source>
            <translation>ダウンロードサーバーが設定されていません。</translation>
        </message>
        <message>
            <source>The installer cannot be written to %1.</source>
            <translation>インストーラーを %1 に書き込めません。</translation>
        </message>
        <message>
            <source>The download server did not send anything for %1 s.</source>
            <translation>ダウンロードサーバーから %1 秒間何も届きませんでした。</translation>
        </message>
        <message>
            <source>no data within %1 ms</source>
            <translation>%1 ms 以内にデータなし</translation>
        </message>
        <message>
            <source>The installer is %1 GB, more than the %2 GB an installer may have; it was not downloaded.</source>
            <translation>インストーラーは %1 GB で、許容される %2 GB を超えています。ダウンロードしませんでした。</translation>
        </message>
        <message>
            <source>The installer is larger than the %1 GB an installer may have; it was not kept.</source>
            <translation>インストーラーが許容される %1 GB を超えています。保持しませんでした。</translation>
        </message>
        <message>
            <source>The download ended after %1 bytes, before the installer was whole.</source>
            <translation>インストーラーがそろう前に、%1 バイトでダウンロードが途切れました。</translation>
        </message>
        <message>
            <source>The installer does not carry the published SHA-256; it was not kept.</source>
            <translation>インストーラーが公開された SHA-256 と一致しないため、保持しませんでした。</translation>
        </message>
    </context>
    <context>
        <name>ovUserDatabase</name>
        <message>
            <source>Administrator rights need the password: the no-password mode was not turned on by an administrator.</source>
            <translation>管理者権限にはパスワードが必要です: 管理者がパスワードなしモードを有効にしていません。</translation>
        </message>
        <message>
            <source>Only an administrator can let the template lock open without a password.</source>
            <translation>パスワードなしでテンプレートのロックを開けたままにできるのは管理者だけです。</translation>
        </message>
        <message>
            <source>Too many wrong passwords. Please wait %1 seconds and try again.</source>
            <translation>パスワードの誤入力が多すぎます。%1 秒待ってから再試行してください。</translation>
        </message>
        <message>
            <source>The administrator password store could not be written: %1</source>
            <translation>管理者パスワードストアに書き込めません: %1</translation>
        </message>
        <message>
            <source>The administrator password store was damaged; the next request for administrator rights sets a new password.</source>
            <translation>管理者パスワードストアが破損していました。次に管理者権限を要求したときに新しいパスワードを設定します。</translation>
        </message>
        <message>
            <source>An administrator password is already set; only the current password can change it.</source>
            <translation>管理者パスワードは既に設定されています。変更できるのは現在のパスワードを使った場合のみです。</translation>
        </message>
        <message>
            <source>The former built-in administrator password no longer applies; the next request for administrator rights sets a new password.</source>
            <translation>以前の組み込み管理者パスワードは無効になりました。次に管理者権限を要求したときに新しいパスワードを設定します。</translation>
        </message>
    </context>
    <context>
        <name>ovUserManagerment</name>
        <message>
            <source>User Managerment</source>
            <translation>ユーザー管理</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>パスワード:</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Change Password</source>
            <translation>パスワードの変更</translation>
        </message>
        <message>
            <source>Current Password:</source>
            <translation>現在のパスワード:</translation>
        </message>
        <message>
            <source>New Password:</source>
            <translation>新しいパスワード:</translation>
        </message>
        <message>
            <source>Confirm Password:</source>
            <translation>パスワードの確認:</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>ログイン</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Incorrect username or password format! Please try again.</source>
            <translation>ユーザー名またはパスワードの形式が正しくありません！もう一度お試しください。</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>エラー</translation>
        </message>
        <message>
            <source>Incorrect password! Please try again.</source>
            <translation>パスワードが正しくありません！もう一度お試しください。</translation>
        </message>
        <message>
            <source>Invalid password format! Please try again (minimum length is 4).</source>
            <translation>パスワードの形式が無効です！もう一度お試しください (最小 4 文字)。</translation>
        </message>
        <message>
            <source>Two passwords do not match, please try again.</source>
            <translation>2 つのパスワードが一致しません。もう一度お試しください。</translation>
        </message>
        <message>
            <source>Message</source>
            <translation>メッセージ</translation>
        </message>
        <message>
            <source>Current Password is not correct, please try again.</source>
            <translation>現在のパスワードが正しくありません。もう一度お試しください。</translation>
        </message>
        <message>
            <source>Your password has been successfully changed.</source>
            <translation>パスワードが変更されました。</translation>
        </message>
        <message>
            <source>No administrator password has been set yet. Choose one of at least %1 characters and type it twice; it then grants administrator rights.</source>
            <translation>管理者パスワードはまだ設定されていません。%1 文字以上のパスワードを決めて 2 回入力してください。このパスワードで管理者権限が得られます。</translation>
        </message>
        <message>
            <source>Set Administrator Password</source>
            <translation>管理者パスワードの設定</translation>
        </message>
        <message>
            <source>The administrator password could not be stored in %1.</source>
            <translation>管理者パスワードを %1 に保存できませんでした。</translation>
        </message>
        <message>
            <source>An administrator password has been set meanwhile. Please log in with it.</source>
            <translation>その間に管理者パスワードが設定されました。そのパスワードでログインしてください。</translation>
        </message>
    </context>
    <context>
        <name>ovVoidEditorDialog</name>
        <message>
            <source>Pixel Pencil</source>
            <translation>ピクセル鉛筆</translation>
        </message>
        <message>
            <source>Pencil</source>
            <translation>鉛筆</translation>
        </message>
        <message>
            <source>Region Pencil</source>
            <translation>領域鉛筆</translation>
        </message>
        <message>
            <source>Paint Bucket</source>
            <translation>塗りつぶし</translation>
        </message>
        <message>
            <source>Region Growing</source>
            <translation>領域拡張</translation>
        </message>
        <message>
            <source>Eraser</source>
            <translation>消しゴム</translation>
        </message>
        <message>
            <source>Region Eraser</source>
            <translation>領域消しゴム</translation>
        </message>
        <message>
            <source>Erase Region</source>
            <translation>領域を消去</translation>
        </message>
        <message>
            <source>Connected Eraser</source>
            <translation>連結消しゴム</translation>
        </message>
        <message>
            <source>Update</source>
            <translation>アップデート</translation>
        </message>
        <message>
            <source>Backward</source>
            <translation>戻る</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>Void Editor</source>
            <translation>ボイドエディター</translation>
        </message>
    </context>
    <context>
        <name>ovVoidEditorSetting</name>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>Pen Size:</source>
            <translation>ペンサイズ:</translation>
        </message>
        <message>
            <source>Pen Color:</source>
            <translation>ペンの色:</translation>
        </message>
        <message>
            <source>Eraser Size:</source>
            <translation>消しゴムサイズ:</translation>
        </message>
        <message>
            <source>Eraser Color:</source>
            <translation>消しゴムの色:</translation>
        </message>
        <message>
            <source>Paint Bucket Para.</source>
            <translation>塗りつぶしパラメーター</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>半径</translation>
        </message>
        <message>
            <source>Factor</source>
            <translation>係数</translation>
        </message>
        <message>
            <source>Iteration</source>
            <translation>反復</translation>
        </message>
    </context>
    <context>
        <name>ovVoidInspector</name>
        <message>
            <source>Void inspection of %1 skipped: %2</source>
            <translation>%1 のボイド検査をスキップしました: %2</translation>
        </message>
        <message>
            <source>The edited void mask does not fit the image; the voids were not judged again.</source>
            <translation>編集したボイドマスクが画像と合わないため、ボイドは再判定されませんでした。</translation>
        </message>
        <message>
            <source>The void result image was not written: the image has no file.</source>
            <translation>ボイド結果画像は書き込まれませんでした: 画像にファイルがありません。</translation>
        </message>
        <message>
            <source>Void result image written: %1</source>
            <translation>ボイド結果画像を書き込みました: %1</translation>
        </message>
        <message>
            <source>The void result image could not be written: %1</source>
            <translation>ボイド結果画像を書き込めませんでした: %1</translation>
        </message>
        <message>
            <source>The void result image was not written: %1 lies inside the template folder.</source>
            <translation>ボイド結果画像は書き込まれませんでした: %1 はテンプレートフォルダー内にあります。</translation>
        </message>
        <message>
            <source>The void result image was not written: %1 %2</source>
            <translation>ボイド結果画像は書き込まれませんでした: %1 %2</translation>
        </message>
    </context>
    <context>
        <name>ovWatcherRun</name>
        <message>
            <source>The file name contains &quot;;&quot; or a control character.</source>
            <translation>ファイル名に「;」または制御文字が含まれています。</translation>
        </message>
        <message>
            <source>No template of the model lists this image.</source>
            <translation>このモデルにはこの画像を登録したテンプレートがありません。</translation>
        </message>
        <message>
            <source>ORVI answered %1 to request %2 for %3: %4</source>
            <translation>ORVI は %3 の要求 %2 に %1 と応答しました: %4</translation>
        </message>
        <message>
            <source>ORVI did not answer the %1 of %2.</source>
            <translation>ORVI は %2 の %1 に応答しませんでした。</translation>
        </message>
        <message>
            <source>capture</source>
            <translation>キャプチャ</translation>
        </message>
        <message>
            <source>report request</source>
            <translation>レポート要求</translation>
        </message>
        <message>
            <source>ORVI answers again; %1 is sent again.</source>
            <translation>ORVI が再び応答しました。%1 を再送信します。</translation>
        </message>
        <message>
            <source>ORVI did not answer within %1 s; the image was not inspected.</source>
            <translation>ORVI が %1 秒以内に応答しなかったため、画像は検査されませんでした。</translation>
        </message>
        <message>
            <source>%1 is not complete yet; it is handed over once it is.</source>
            <translation>%1 はまだ書き込み途中です。書き込みが終わってから渡します。</translation>
        </message>
        <message>
            <source>%1 went from the folder before it was complete.</source>
            <translation>%1 は完成する前にフォルダーからなくなりました。</translation>
        </message>
        <message>
            <source>%1 was handed over to ORVI: %2</source>
            <translation>%1 を ORVI に渡しました: %2</translation>
        </message>
        <message>
            <source>ORVI has room again; %1 was handed over.</source>
            <translation>ORVI に再び空きができました。%1 を渡しました。</translation>
        </message>
        <message>
            <source>ORVI has no room for %1 now; it is handed over again once ORVI has room.</source>
            <translation>現在 ORVI には %1 のための空きがありません。ORVI に空きができたら再び渡します。</translation>
        </message>
        <message>
            <source>ORVI had no room for it within %1 s; the image was not inspected.</source>
            <translation>ORVI に %1 秒以内に空きができませんでした。画像は検査されていません。</translation>
        </message>
    </context>
    <context>
        <name>ovWebImageFetcher</name>
        <message>
            <source>only http and https addresses are fetched</source>
            <translation>取得できるのは http と https のアドレスのみです</translation>
        </message>
        <message>
            <source>the download is larger than %1 bytes</source>
            <translation>ダウンロードが %1 バイトを超えています</translation>
        </message>
        <message>
            <source>the download cannot be kept for reading: %1</source>
            <translation>ダウンロードを読み取り用に保存できません: %1</translation>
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
            <translation>プレビュー</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>次へ</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_ImageProcessing</name>
        <message>
            <source>Image Processing</source>
            <translation>画像処理</translation>
        </message>
        <message>
            <source>Tools</source>
            <translation>ツール</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>フィルター</translation>
        </message>
        <message>
            <source>History</source>
            <translation>履歴</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>適用</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>やり直し</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>元に戻す</translation>
        </message>
        <message>
            <source>[FilterPanel] Set processing image is NULL</source>
            <translation>[フィルターパネル] 処理画像が NULL です</translation>
        </message>
        <message>
            <source>[FilterPanel] Set processing image %1</source>
            <translation>[フィルターパネル] 処理画像を設定 %1</translation>
        </message>
        <message>
            <source>The filter &quot;%1&quot; could not be applied to this image.</source>
            <translation>フィルター「%1」はこの画像に適用できませんでした。</translation>
        </message>
        <message>
            <source>The filter &quot;%1&quot; works on 8- and 16-bit grey and 8-bit colour pixels: %2 is left unchanged (%3).</source>
            <translation>フィルター「%1」は 8 ビット・16 ビットグレーと 8 ビットカラーのピクセルに適用されます：%2 は変更されません（%3）。</translation>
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
            <translation>検査レポート</translation>
        </message>
        <message>
            <source>this report is generated by ORVI</source>
            <translation>このレポートは ORVI で作成されました</translation>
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
            <translation>設定</translation>
        </message>
        <message>
            <source>Printer setting</source>
            <translation>プリンター設定</translation>
        </message>
        <message>
            <source>Setup</source>
            <translation>セットアップ</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>印刷</translation>
        </message>
        <message>
            <source>Open PDF</source>
            <translation>PDF を開く</translation>
        </message>
        <message>
            <source>Cover Page</source>
            <translation>表紙</translation>
        </message>
        <message>
            <source>Company:</source>
            <translation>会社:</translation>
        </message>
        <message>
            <source>Title:</source>
            <translation>タイトル:</translation>
        </message>
        <message>
            <source>Subtitle:</source>
            <translation>サブタイトル:</translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>名前:</translation>
        </message>
        <message>
            <source>Date:</source>
            <translation>日付:</translation>
        </message>
        <message>
            <source>Description:</source>
            <translation>説明:</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>Current Image</source>
            <translation>現在の画像</translation>
        </message>
        <message>
            <source>Selected Images</source>
            <translation>選択した画像</translation>
        </message>
        <message>
            <source>All Images</source>
            <translation>すべての画像</translation>
        </message>
        <message>
            <source>Contents</source>
            <translation>内容</translation>
        </message>
        <message>
            <source>Measurement Tools Statistics</source>
            <translation>計測ツールの統計</translation>
        </message>
        <message>
            <source>Defects Statistics</source>
            <translation>不良の統計</translation>
        </message>
        <message>
            <source>Update Preview</source>
            <translation>プレビューを更新</translation>
        </message>
        <message>
            <source>View All</source>
            <translation>すべて表示</translation>
        </message>
        <message>
            <source>View Single</source>
            <translation>1 ページ表示</translation>
        </message>
        <message>
            <source>Fit Whole Page</source>
            <translation>ページ全体に合わせる</translation>
        </message>
        <message>
            <source>Fit Page Width</source>
            <translation>ページ幅に合わせる</translation>
        </message>
        <message>
            <source>Zoom In</source>
            <translation>拡大</translation>
        </message>
        <message>
            <source>Zoom Out</source>
            <translation>縮小</translation>
        </message>
        <message>
            <source>Save as PDF</source>
            <translation>PDF として保存</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>プレビュー</translation>
        </message>
        <message>
            <source>Export as PDF</source>
            <translation>PDF としてエクスポート</translation>
        </message>
        <message>
            <source>PDF File(*.pdf)</source>
            <translation>PDF ファイル(*.pdf)</translation>
        </message>
        <message>
            <source>Overview   --- Image is %1</source>
            <translation>概要   --- 画像は %1</translation>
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
            <translation>概要   --- 画像は検査されていません</translation>
        </message>
        <message>
            <source>Calibration : 1 pixel = %1 %2.</source>
            <translation>キャリブレーション : 1 ピクセル = %1 %2。</translation>
        </message>
        <message>
            <source>Calibration : NOT calibrated.</source>
            <translation>キャリブレーション : 未キャリブレーション。</translation>
        </message>
        <message>
            <source>Total ROI number : %1 | %2</source>
            <translation>ROI 総数 : %1 | %2</translation>
        </message>
        <message>
            <source>Measurement Tools</source>
            <translation>計測ツール</translation>
        </message>
        <message>
            <source>Image Defects</source>
            <translation>画像の不良</translation>
        </message>
        <message>
            <source>The PDF file %1 could not be written.</source>
            <translation>PDF ファイル %1 を書き込めませんでした。</translation>
        </message>
        <message>
            <source>No program opened the PDF file; the report is kept at %1.</source>
            <translation>PDF ファイルを開くプログラムがありません。レポートは %1 に保存されています。</translation>
        </message>
        <message>
            <source>[This document is generated by ORVI ]</source>
            <translation>[この文書は ORVI により作成されました ]</translation>
        </message>
        <message>
            <source> | width=%1%2, height=%3%4, %5bit, %6channel</source>
            <translation> | 幅=%1%2、高さ=%3%4、%5 ビット、%6 チャンネル</translation>
        </message>
        <message>
            <source>PDF report</source>
            <translation>PDF レポート</translation>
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
            <translation>フリーライン</translation>
        </message>
        <message>
            <source>Vertical Line</source>
            <translation>垂直線</translation>
        </message>
        <message>
            <source>Horizontal Line</source>
            <translation>水平線</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>円</translation>
        </message>
        <message>
            <source>Ellipse</source>
            <translation>楕円</translation>
        </message>
        <message>
            <source>Circle from center</source>
            <translation>中心から円</translation>
        </message>
        <message>
            <source>Circle to Circle</source>
            <translation>円と円</translation>
        </message>
        <message>
            <source>Circle from three Points</source>
            <translation>3 点から円</translation>
        </message>
        <message>
            <source>Rectangle</source>
            <translation>矩形</translation>
        </message>
        <message>
            <source>Alignment Tool</source>
            <translation>位置合わせツール</translation>
        </message>
        <message>
            <source>Rectangle Auto</source>
            <translation>自動矩形</translation>
        </message>
        <message>
            <source>Polygon</source>
            <translation>多角形</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>テキスト</translation>
        </message>
        <message>
            <source>Perpendicular tool</source>
            <translation>垂線ツール</translation>
        </message>
        <message>
            <source>Angle from three points</source>
            <translation>3 点の角度</translation>
        </message>
        <message>
            <source>Angle from two lines</source>
            <translation>2 直線の角度</translation>
        </message>
        <message>
            <source>Vertical Ruler</source>
            <translation>垂直ルーラー</translation>
        </message>
        <message>
            <source>Horizontal Ruler</source>
            <translation>水平ルーラー</translation>
        </message>
        <message>
            <source>Fit Points</source>
            <translation>点のフィット</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>矢印</translation>
        </message>
        <message>
            <source>Vertical Arrow</source>
            <translation>垂直矢印</translation>
        </message>
        <message>
            <source>Horizontal Arrow</source>
            <translation>水平矢印</translation>
        </message>
        <message>
            <source>Measurements</source>
            <translation>計測</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>Please login as Admin to unlock Template</source>
            <translation>テンプレートのロックを解除するには管理者としてログインしてください</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_Plotting</name>
        <message>
            <source>AnimationX</source>
            <translation>X 軸アニメーション</translation>
        </message>
        <message>
            <source>AnimationY</source>
            <translation>Y 軸アニメーション</translation>
        </message>
        <message>
            <source>AnimationZ</source>
            <translation>Z 軸アニメーション</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>反転</translation>
        </message>
        <message>
            <source>Ortho</source>
            <translation>正投影</translation>
        </message>
        <message>
            <source>Full Image</source>
            <translation>画像全体</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>停止</translation>
        </message>
        <message>
            <source>Float</source>
            <translation>フロート</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_PrintImages</name>
        <message>
            <source>Print Images</source>
            <translation>画像の印刷</translation>
        </message>
        <message>
            <source>Print parameters</source>
            <translation>印刷パラメーター</translation>
        </message>
        <message>
            <source>Printers</source>
            <translation>プリンター</translation>
        </message>
        <message>
            <source>Setup</source>
            <translation>セットアップ</translation>
        </message>
        <message>
            <source> Title</source>
            <translation> タイトル</translation>
        </message>
        <message>
            <source>No text</source>
            <translation>テキストなし</translation>
        </message>
        <message>
            <source>File name (2 lines)</source>
            <translation>ファイル名 (2 行)</translation>
        </message>
        <message>
            <source>Text (2 lines)</source>
            <translation>テキスト (2 行)</translation>
        </message>
        <message>
            <source>View</source>
            <translation>表示</translation>
        </message>
        <message>
            <source>High Quality</source>
            <translation>高品質</translation>
        </message>
        <message>
            <source>View All</source>
            <translation>すべて表示</translation>
        </message>
        <message>
            <source>View Single</source>
            <translation>1 ページ表示</translation>
        </message>
        <message>
            <source>Fit View</source>
            <translation>ビューに合わせる</translation>
        </message>
        <message>
            <source>Fit Width</source>
            <translation>幅に合わせる</translation>
        </message>
        <message>
            <source>Zoom In</source>
            <translation>拡大</translation>
        </message>
        <message>
            <source>Zoom Out</source>
            <translation>縮小</translation>
        </message>
        <message>
            <source>Portrait</source>
            <translation>縦</translation>
        </message>
        <message>
            <source>Landscape</source>
            <translation>横</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>プレビュー</translation>
        </message>
        <message>
            <source>Previous</source>
            <translation>前へ</translation>
        </message>
        <message>
            <source>1 / 1</source>
            <translation>1 / 1</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>次へ</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>印刷</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
    </context>
    <context>
        <name>ovbBatchRun</name>
        <message>
            <source>Batch: template [%1] is not open, image %2 is not inspected</source>
            <translation>バッチ: テンプレート [%1] が開かれていないため、画像 %2 は検査されていません</translation>
        </message>
        <message>
            <source>Batch: image not loaded [%1]: %2</source>
            <translation>バッチ: 画像を読み込めませんでした [%1]: %2</translation>
        </message>
    </context>
    <context>
        <name>ovbBoardInspection</name>
        <message>
            <source>not inspected: the inspection was stopped</source>
            <translation>未検査: 検査が停止されました</translation>
        </message>
        <message>
            <source>Target image is empty or Template image is empty</source>
            <translation>対象画像またはテンプレート画像が空です</translation>
        </message>
        <message>
            <source>Target image size [%1x%2] != Template image size [%3x%4]</source>
            <translation>対象画像サイズ [%1x%2] != テンプレート画像サイズ [%3x%4]</translation>
        </message>
        <message>
            <source>[Inspection] %1: %2</source>
            <translation>[検査] %1: %2</translation>
        </message>
        <message>
            <source>The template was closed while image %1 was aligned to it</source>
            <translation>画像 %1 の位置合わせ中にテンプレートが閉じられました</translation>
        </message>
        <message>
            <source>No template is chosen: image %1 is not inspected</source>
            <translation>テンプレートが選択されていません: 画像 %1 は検査されていません</translation>
        </message>
        <message>
            <source>not inspected: %1</source>
            <translation>未検査: %1</translation>
        </message>
        <message>
            <source>not inspected yet</source>
            <translation>未検査</translation>
        </message>
    </context>
    <context>
        <name>ovbDialog_BatchTool</name>
        <message>
            <source>Open</source>
            <translation>開く</translation>
        </message>
        <message>
            <source>Open Config</source>
            <translation>構成を開く</translation>
        </message>
        <message>
            <source>New Config</source>
            <translation>新規構成</translation>
        </message>
        <message>
            <source>Remove Config</source>
            <translation>構成を削除</translation>
        </message>
        <message>
            <source>Inspect</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Batch Inspection</source>
            <translation>バッチ検査</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>Update Template</source>
            <translation>テンプレートを更新</translation>
        </message>
        <message>
            <source>Use Local Templates</source>
            <translation>ローカルテンプレートを使用</translation>
        </message>
        <message>
            <source>Clear ORVI</source>
            <translation>ORVI をクリア</translation>
        </message>
        <message>
            <source>AutoConf</source>
            <translation>自動構成</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>停止</translation>
        </message>
        <message>
            <source>Apply:</source>
            <translation>適用:</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>リセット</translation>
        </message>
        <message>
            <source>ClearORVI</source>
            <translation>ORVI をクリア</translation>
        </message>
        <message>
            <source>UpdateMTs</source>
            <translation>MT を更新</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>保存</translation>
        </message>
        <message>
            <source>Set NG</source>
            <translation>NG に設定</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Select All</source>
            <translation>すべて選択</translation>
        </message>
        <message>
            <source>On TOP</source>
            <translation>最前面に表示</translation>
        </message>
        <message>
            <source> Only Show Comments Editor</source>
            <translation> コメントエディターのみ表示</translation>
        </message>
        <message>
            <source>Inspection Status</source>
            <translation>検査状態</translation>
        </message>
        <message>
            <source>Comments</source>
            <translation>コメント</translation>
        </message>
        <message>
            <source>Assigning templates...</source>
            <translation>テンプレートを割り当て中...</translation>
        </message>
        <message>
            <source>Found configure file</source>
            <translation>構成ファイルが見つかりました</translation>
        </message>
        <message>
            <source>No configure file</source>
            <translation>構成ファイルなし</translation>
        </message>
        <message>
            <source>Total inspection time: %1 ms</source>
            <translation>総検査時間: %1 ms</translation>
        </message>
        <message>
            <source>Batch: %1 counts as NotMatch (%2)</source>
            <translation>バッチ: %1 は NotMatch として扱われます (%2)</translation>
        </message>
        <message>
            <source>Save Files</source>
            <translation>ファイルを保存</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *bmp *tif)</source>
            <translation>画像 (*.png *.xpm *.jpg *bmp *tif)</translation>
        </message>
        <message>
            <source>Batch: not written: %1</source>
            <translation>バッチ: 未書き込み: %1</translation>
        </message>
        <message>
            <source>Frame%1</source>
            <translation>フレーム%1</translation>
        </message>
        <message>
            <source>Template</source>
            <translation>テンプレート</translation>
        </message>
        <message>
            <source>Match</source>
            <translation>一致</translation>
        </message>
        <message>
            <source>Creation</source>
            <translation>作成</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>時間</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名前</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>種類</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>状態</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Inspected Folder</source>
            <translation>検査したフォルダー</translation>
        </message>
        <message>
            <source>Accuracy</source>
            <translation>正確度</translation>
        </message>
        <message>
            <source>Final Date</source>
            <translation>最終日付</translation>
        </message>
        <message>
            <source>This file cannot be read: %1</source>
            <translation>このファイルを読み取れません: %1</translation>
        </message>
        <message>
            <source>no template is assigned to it</source>
            <translation>テンプレートが割り当てられていません</translation>
        </message>
        <message>
            <source>it cannot be read: %1</source>
            <translation>読み込めません: %1</translation>
        </message>
        <message>
            <source>Not judged</source>
            <translation>未判定</translation>
        </message>
        <message>
            <source>Not judged: %1</source>
            <translation>未判定: %1</translation>
        </message>
        <message>
            <source>Batch: %1 was not judged: %2</source>
            <translation>バッチ: %1 は判定されませんでした: %2</translation>
        </message>
        <message>
            <source>Pictures not judged: %1</source>
            <translation>判定されなかった画像: %1</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
    </context>
    <context>
        <name>ovbDialog_Export</name>
        <message>
            <source>Export Settings</source>
            <translation>エクスポート設定</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>エクスポート</translation>
        </message>
        <message>
            <source>Original Images</source>
            <translation>元画像</translation>
        </message>
        <message>
            <source>Original Images with Templates</source>
            <translation>元画像とテンプレート</translation>
        </message>
        <message>
            <source>All Templates</source>
            <translation>すべてのテンプレート</translation>
        </message>
        <message>
            <source>Choose</source>
            <translation>選択</translation>
        </message>
        <message>
            <source>Open Directory</source>
            <translation>ディレクトリを開く</translation>
        </message>
        <message>
            <source>Directory already exists, Please choose another directory.</source>
            <translation>ディレクトリは既に存在します。別のディレクトリを選択してください。</translation>
        </message>
        <message>
            <source>Wrong directory format, Please choose another directory.</source>
            <translation>ディレクトリの形式が正しくありません。別のディレクトリを選択してください。</translation>
        </message>
        <message>
            <source>Files have been exported to </source>
            <translation>ファイルのエクスポート先: </translation>
        </message>
        <message>
            <source>Files have been exported to %1, except:
%2</source>
            <translation>ファイルを %1 にエクスポートしました。除外:
%2</translation>
        </message>
    </context>
    <context>
        <name>ovbDock_ToolProperties</name>
        <message>
            <source>Library</source>
            <translation>ライブラリ</translation>
        </message>
        <message>
            <source>Kardo Tool Properties</source>
            <translation>Kardo ツールのプロパティ</translation>
        </message>
        <message>
            <source>Template ROI</source>
            <translation>テンプレート ROI</translation>
        </message>
        <message>
            <source>Current Image ROI</source>
            <translation>現在の画像の ROI</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>表</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
    </context>
    <context>
        <name>ovbInspection</name>
        <message>
            <source>Inspection</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Inspection of %1 [%2] failed: %3</source>
            <translation>%1 [%2] の検査に失敗しました: %3</translation>
        </message>
    </context>
    <context>
        <name>ovbLibrary</name>
        <message>
            <source>Kardo Library</source>
            <translation>Kardo ライブラリ</translation>
        </message>
        <message>
            <source>Current : </source>
            <translation>現在 : </translation>
        </message>
        <message>
            <source>Add to Library</source>
            <translation>ライブラリに追加</translation>
        </message>
        <message>
            <source>Add to Image</source>
            <translation>画像に追加</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>名前を変更</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
    </context>
    <context>
        <name>ovbParaPanel</name>
        <message>
            <source>Inspection parameters can be changed by an administrator only.</source>
            <translation>検査パラメーターは管理者のみ変更できます。</translation>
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
            <translation>パラメーター</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Vertical</source>
            <translation>垂直</translation>
        </message>
        <message>
            <source>R-Chip</source>
            <translation>抵抗チップ</translation>
        </message>
        <message>
            <source>Threshold Offset:</source>
            <translation>しきい値オフセット:</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>はんだ面積検査 (2D) :</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比率</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>ピクセル</translation>
        </message>
        <message>
            <source>check area by </source>
            <translation>面積の検査方法 </translation>
        </message>
        <message>
            <source>base size =</source>
            <translation>基準サイズ =</translation>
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
            <translation>はんだ体積検査 (3D) :</translation>
        </message>
        <message>
            <source>check volume by </source>
            <translation>体積の検査方法 </translation>
        </message>
        <message>
            <source>base size = </source>
            <translation>基準サイズ = </translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>境界検査</translation>
        </message>
        <message>
            <source>offset &lt;= </source>
            <translation>オフセット &lt;= </translation>
        </message>
        <message>
            <source>Check Side OverHang :</source>
            <translation>側面はみ出し検査 :</translation>
        </message>
        <message>
            <source>Check End OverHang :</source>
            <translation>端部はみ出し検査 :</translation>
        </message>
        <message>
            <source>Check Length : </source>
            <translation>長さ検査 : </translation>
        </message>
        <message>
            <source>maximum offset &lt;= </source>
            <translation>最大オフセット &lt;= </translation>
        </message>
        <message>
            <source>minimum offset &gt;= </source>
            <translation>最小オフセット &gt;= </translation>
        </message>
        <message>
            <source>base length = </source>
            <translation>基準長さ = </translation>
        </message>
        <message>
            <source>Check Solder Edge :</source>
            <translation>はんだエッジ検査 :</translation>
        </message>
        <message>
            <source>max edge weight = </source>
            <translation>最大エッジ重み = </translation>
        </message>
        <message>
            <source>Check Moro :</source>
            <translation>横立ち検査 :</translation>
        </message>
        <message>
            <source>Check Manhattan :</source>
            <translation>マンハッタン検査 :</translation>
        </message>
        <message>
            <source>sensitivity = </source>
            <translation>感度 = </translation>
        </message>
        <message>
            <source>Check Wrong Chip</source>
            <translation>異品チップ検査</translation>
        </message>
        <message>
            <source>single solder width  &lt;= </source>
            <translation>単一はんだ幅  &lt;= </translation>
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
            <translation>位置合わせ</translation>
        </message>
        <message>
            <source>Alignment Tool</source>
            <translation>位置合わせツール</translation>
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
            <translation>太さ</translation>
        </message>
        <message>
            <source>Largest</source>
            <translation>最大領域</translation>
        </message>
        <message>
            <source>Strategy</source>
            <translation>方式</translation>
        </message>
        <message>
            <source>Auto Threshold Sigma</source>
            <translation>自動しきい値シグマ</translation>
        </message>
        <message>
            <source>~</source>
            <translation>~</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>長さ</translation>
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
            <translation>表示</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>円</translation>
        </message>
        <message>
            <source>Contour</source>
            <translation>輪郭</translation>
        </message>
        <message>
            <source>Pin Shape: </source>
            <translation>ピン形状: </translation>
        </message>
        <message>
            <source>Show Pin ID</source>
            <translation>ピン ID を表示</translation>
        </message>
        <message>
            <source>Show Area/Volume Info</source>
            <translation>面積/体積情報を表示</translation>
        </message>
        <message>
            <source>Show Pins of Target Image</source>
            <translation>対象画像のピンを表示</translation>
        </message>
        <message>
            <source>Show Pins of Template Image</source>
            <translation>テンプレート画像のピンを表示</translation>
        </message>
        <message>
            <source>Smoothing</source>
            <translation>平滑化</translation>
        </message>
        <message>
            <source>Use Smoothing:</source>
            <translation>平滑化を使用:</translation>
        </message>
        <message>
            <source>smoothing kernel size = </source>
            <translation>平滑化カーネルサイズ = </translation>
        </message>
        <message>
            <source>Gaussian Kernel Size </source>
            <translation>ガウシアンカーネルサイズ </translation>
        </message>
        <message>
            <source>smoothing iteration = </source>
            <translation>平滑化の反復回数 = </translation>
        </message>
        <message>
            <source>Pin Segmentation</source>
            <translation>ピンの分割</translation>
        </message>
        <message>
            <source>Auto Global Thresholding:</source>
            <translation>自動全体しきい値処理:</translation>
        </message>
        <message>
            <source>remove background = </source>
            <translation>背景除去 = </translation>
        </message>
        <message>
            <source>on partial board</source>
            <translation>部分基板で</translation>
        </message>
        <message>
            <source>Auto Local Thresholding:</source>
            <translation>自動局所しきい値処理:</translation>
        </message>
        <message>
            <source>intensity range from 0 ~</source>
            <translation>輝度範囲 0 ~</translation>
        </message>
        <message>
            <source>thresholding offset = </source>
            <translation>しきい値オフセット = </translation>
        </message>
        <message>
            <source>radius = </source>
            <translation>半径 = </translation>
        </message>
        <message>
            <source>fine offset = </source>
            <translation>微調整オフセット = </translation>
        </message>
        <message>
            <source>Pin Filter</source>
            <translation>ピンフィルター</translation>
        </message>
        <message>
            <source>Remove Pins on edge</source>
            <translation>端にあるピンを除去</translation>
        </message>
        <message>
            <source>Pin Inspection</source>
            <translation>ピン検査</translation>
        </message>
        <message>
            <source>Reset Paras</source>
            <translation>パラメーターをリセット</translation>
        </message>
        <message>
            <source>Reset Parameters</source>
            <translation>パラメーターをリセット</translation>
        </message>
        <message>
            <source>Reset Pins</source>
            <translation>ピンをリセット</translation>
        </message>
        <message>
            <source>Edit ID</source>
            <translation>ID を編集</translation>
        </message>
        <message>
            <source>Edit Pin ID</source>
            <translation>ピン ID を編集</translation>
        </message>
        <message>
            <source>Edit Pins</source>
            <translation>ピンを編集</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>はんだ面積検査 (2D) :</translation>
        </message>
        <message>
            <source>base size =</source>
            <translation>基準サイズ =</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比率</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>ピクセル</translation>
        </message>
        <message>
            <source>Statistic Sigma =</source>
            <translation>統計シグマ =</translation>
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
            <translation>高さ &amp;&amp; 体積検査</translation>
        </message>
        <message>
            <source>Average</source>
            <translation>平均</translation>
        </message>
        <message>
            <source>Individual</source>
            <translation>個別</translation>
        </message>
        <message>
            <source>height base=</source>
            <translation>高さ基準=</translation>
        </message>
        <message>
            <source>height offset =</source>
            <translation>高さオフセット =</translation>
        </message>
        <message>
            <source>height Ref. = </source>
            <translation>高さ参照 = </translation>
        </message>
        <message>
            <source>Check Height (3D)</source>
            <translation>高さ検査 (3D)</translation>
        </message>
        <message>
            <source>Median</source>
            <translation>中央値</translation>
        </message>
        <message>
            <source>Max</source>
            <translation>最大</translation>
        </message>
        <message>
            <source>Mean</source>
            <translation>平均値</translation>
        </message>
        <message>
            <source>Avg</source>
            <translation>平均</translation>
        </message>
        <message>
            <source>height target =</source>
            <translation>高さ目標 =</translation>
        </message>
        <message>
            <source>min = </source>
            <translation>最小 = </translation>
        </message>
        <message>
            <source>Check Solder Volume (3D)</source>
            <translation>はんだ体積検査 (3D)</translation>
        </message>
        <message>
            <source>base volume =</source>
            <translation>基準体積 =</translation>
        </message>
        <message>
            <source>sigma =</source>
            <translation>シグマ =</translation>
        </message>
        <message>
            <source>Check Void</source>
            <translation>ボイド検査</translation>
        </message>
        <message>
            <source>Image Pin Area</source>
            <translation>画像のピン面積</translation>
        </message>
        <message>
            <source>Template Pin Area</source>
            <translation>テンプレートのピン面積</translation>
        </message>
        <message>
            <source>void ratio based on = </source>
            <translation>ボイド率の基準 = </translation>
        </message>
        <message>
            <source>Check Short</source>
            <translation>ショート検査</translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>境界検査</translation>
        </message>
        <message>
            <source>Check Side Overhang</source>
            <translation>側面はみ出し検査</translation>
        </message>
        <message>
            <source>Check End Overhang</source>
            <translation>端部はみ出し検査</translation>
        </message>
        <message>
            <source>width =</source>
            <translation>幅 =</translation>
        </message>
        <message>
            <source>height =</source>
            <translation>高さ =</translation>
        </message>
        <message>
            <source>max offset = </source>
            <translation>最大オフセット = </translation>
        </message>
        <message>
            <source>Check Filter (2D) :</source>
            <translation>フィルター検査 (2D) :</translation>
        </message>
        <message>
            <source>Check Solder Ball:</source>
            <translation>はんだボール検査:</translation>
        </message>
        <message>
            <source>max size = </source>
            <translation>最大サイズ = </translation>
        </message>
        <message>
            <source>Minimum Solder Size    </source>
            <translation>最小はんだサイズ    </translation>
        </message>
        <message>
            <source>Use Maxima</source>
            <translation>極大値を使用</translation>
        </message>
        <message>
            <source>Background is Inhomogenous</source>
            <translation>背景が不均一</translation>
        </message>
        <message>
            <source>tolerance = </source>
            <translation>許容差 = </translation>
        </message>
        <message>
            <source>Inspection parameters can be changed by an administrator only.</source>
            <translation>検査パラメーターは管理者のみ変更できます。</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_General</name>
        <message>
            <source>Solder Ball</source>
            <translation>はんだボール</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>パラメーター</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Remove Background</source>
            <translation>背景除去</translation>
        </message>
        <message>
            <source>size = </source>
            <translation>サイズ = </translation>
        </message>
        <message>
            <source>Auto Threshold :</source>
            <translation>自動しきい値 :</translation>
        </message>
        <message>
            <source>sigma = </source>
            <translation>シグマ = </translation>
        </message>
        <message>
            <source>Fixed Threshold :</source>
            <translation>固定しきい値 :</translation>
        </message>
        <message>
            <source>from :</source>
            <translation>開始 :</translation>
        </message>
        <message>
            <source>to:</source>
            <translation>終了:</translation>
        </message>
        <message>
            <source>None</source>
            <translation>なし</translation>
        </message>
        <message>
            <source>Erosion</source>
            <translation>収縮</translation>
        </message>
        <message>
            <source>Dilation</source>
            <translation>膨張</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>開く</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>閉じる</translation>
        </message>
        <message>
            <source>Morph:</source>
            <translation>モルフォロジー:</translation>
        </message>
        <message>
            <source>No Use Extra Boundary</source>
            <translation>追加境界を使用しない</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>はんだ面積検査 (2D) :</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比率</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>ピクセル</translation>
        </message>
        <message>
            <source>check area by</source>
            <translation>面積の検査方法</translation>
        </message>
        <message>
            <source>base area = </source>
            <translation>基準面積 = </translation>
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
            <translation>はんだ体積検査 (3D) :</translation>
        </message>
        <message>
            <source>check volume by</source>
            <translation>体積の検査方法</translation>
        </message>
        <message>
            <source>base volume = </source>
            <translation>基準体積 = </translation>
        </message>
        <message>
            <source>Check Count : </source>
            <translation>個数検査 : </translation>
        </message>
        <message>
            <source>Count Error</source>
            <translation>個数エラー</translation>
        </message>
        <message>
            <source>Short</source>
            <translation>ショート</translation>
        </message>
        <message>
            <source>valid count = </source>
            <translation>有効個数 = </translation>
        </message>
        <message>
            <source>valid object size &gt;= </source>
            <translation>有効オブジェクトサイズ &gt;= </translation>
        </message>
        <message>
            <source>label as = </source>
            <translation>ラベル = </translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>境界検査</translation>
        </message>
        <message>
            <source>offset &lt;= </source>
            <translation>オフセット &lt;= </translation>
        </message>
        <message>
            <source>Check Side Overhang :</source>
            <translation>側面はみ出し検査 :</translation>
        </message>
        <message>
            <source>Check End Overhang :</source>
            <translation>端部はみ出し検査 :</translation>
        </message>
        <message>
            <source>Check Length:</source>
            <translation>長さ検査:</translation>
        </message>
        <message>
            <source>maximum offset = </source>
            <translation>最大オフセット = </translation>
        </message>
        <message>
            <source>minimum offset = </source>
            <translation>最小オフセット = </translation>
        </message>
        <message>
            <source>base length = </source>
            <translation>基準長さ = </translation>
        </message>
        <message>
            <source>Check Direction (angle)</source>
            <translation>方向検査 (角度)</translation>
        </message>
        <message>
            <source>base angle = </source>
            <translation>基準角度 = </translation>
        </message>
        <message>
            <source>Check Roundness :</source>
            <translation>真円度検査 :</translation>
        </message>
        <message>
            <source>roundness &gt;= </source>
            <translation>真円度 &gt;= </translation>
        </message>
        <message>
            <source>Check Wrong Part: </source>
            <translation>異品検査: </translation>
        </message>
        <message>
            <source>set max solder height  = </source>
            <translation>最大はんだ高さの設定  = </translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Check the roundness of segmented area.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;分割した領域の真円度を検査します。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Check Wrong Part by solder height.&lt;/p&gt;&lt;p&gt;C-Chip has lower solder height (intensity difference)&lt;/p&gt;&lt;p&gt;Other chips (R,L) have higher solder height.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;はんだの高さで異品を検査します。&lt;/p&gt;&lt;p&gt;コンデンサチップ（C）ははんだの高さ（輝度差）が低くなります&lt;/p&gt;&lt;p&gt;その他のチップ（R、L）ははんだの高さが高くなります。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Info</name>
        <message>
            <source>Info</source>
            <translation>情報</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Mask</name>
        <message>
            <source>Mask</source>
            <translation>マスク</translation>
        </message>
        <message>
            <source>XRay Compensation</source>
            <translation>X 線補正</translation>
        </message>
        <message>
            <source>Auto Thresholding:</source>
            <translation>自動しきい値処理:</translation>
        </message>
        <message>
            <source>Outside Border Ratio:</source>
            <translation>外側境界の比率:</translation>
        </message>
        <message>
            <source>Inside Border Ratio:</source>
            <translation>内側境界の比率:</translation>
        </message>
        <message>
            <source>Border Length: </source>
            <translation>境界の長さ: </translation>
        </message>
        <message>
            <source>Brightness:</source>
            <translation>明るさ:</translation>
        </message>
        <message>
            <source>Contrast:</source>
            <translation>コントラスト:</translation>
        </message>
        <message>
            <source>Outside Border:</source>
            <translation>外側境界:</translation>
        </message>
        <message>
            <source>Inside Border:</source>
            <translation>内側境界:</translation>
        </message>
        <message>
            <source>Auto Detect Shape</source>
            <translation>形状を自動検出</translation>
        </message>
        <message>
            <source>Automatically detect shape according to &quot;Auto Thresholding&quot; values</source>
            <translation>「自動しきい値処理」の値に従って形状を自動検出します</translation>
        </message>
        <message>
            <source>Convex Estimation</source>
            <translation>凸包推定</translation>
        </message>
        <message>
            <source>Make the detected polygon (red color) convex.</source>
            <translation>検出した多角形 (赤色) を凸形にします。</translation>
        </message>
        <message>
            <source>Compensate Black Object</source>
            <translation>黒いオブジェクトを補正</translation>
        </message>
        <message>
            <source>Auto Border</source>
            <translation>自動境界</translation>
        </message>
        <message>
            <source>ROI Max Offset</source>
            <translation>ROI の最大オフセット</translation>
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
            <translation>境界に付ける</translation>
        </message>
        <message>
            <source>Center</source>
            <translation>中心</translation>
        </message>
        <message>
            <source>Reset Parameters</source>
            <translation>パラメーターをリセット</translation>
        </message>
        <message>
            <source>Reset All Parameters</source>
            <translation>すべてのパラメーターをリセット</translation>
        </message>
        <message>
            <source>Auto  Polygon</source>
            <translation>自動  多角形</translation>
        </message>
        <message>
            <source>Automatically refit Polygon shape for Polygon Tool</source>
            <translation>多角形ツールの多角形形状を自動で再フィット</translation>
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
            <translation>パラメーター</translation>
        </message>
        <message>
            <source>Show Information (area, volume, sigma)</source>
            <translation>情報を表示 (面積、体積、シグマ)</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>リセット</translation>
        </message>
        <message>
            <source>Thresholding: </source>
            <translation>しきい値処理: </translation>
        </message>
        <message>
            <source>offset = </source>
            <translation>オフセット = </translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>検査</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>はんだ面積検査 (2D) :</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比率</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>ピクセル</translation>
        </message>
        <message>
            <source>check area by </source>
            <translation>面積の検査方法 </translation>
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
            <translation>はんだ体積検査 (3D) :</translation>
        </message>
        <message>
            <source>check volume by </source>
            <translation>体積の検査方法 </translation>
        </message>
        <message>
            <source>Check Short</source>
            <translation>ショート検査</translation>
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
            <translation>オブジェクトを除去</translation>
        </message>
        <message>
            <source>Remove objects that Radius &lt;</source>
            <translation>半径が次より小さいオブジェクトを除去 &lt;</translation>
        </message>
        <message>
            <source>Remove objects that Radius &gt;</source>
            <translation>半径が次より大きいオブジェクトを除去 &gt;</translation>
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
            <translation>パラメーター</translation>
        </message>
        <message>
            <source>Use Central Mask</source>
            <translation>中央マスクを使用</translation>
        </message>
        <message>
            <source>Reset Pins</source>
            <translation>ピンをリセット</translation>
        </message>
        <message>
            <source>Use 2-Section Pin</source>
            <translation>2 区間ピンを使用</translation>
        </message>
        <message>
            <source>Show Information</source>
            <translation>情報を表示</translation>
        </message>
        <message>
            <source>Use Local Thresholding</source>
            <translation>局所しきい値処理を使用</translation>
        </message>
        <message>
            <source>radius = </source>
            <translation>半径 = </translation>
        </message>
        <message>
            <source>fragments = </source>
            <translation>分割数 = </translation>
        </message>
        <message>
            <source>Auto Thresholding Offset:</source>
            <translation>自動しきい値オフセット:</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>検査</translation>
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
            <translation>はんだ面積検査:</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>比率</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>ピクセル</translation>
        </message>
        <message>
            <source>Check Solder Volume:</source>
            <translation>はんだ体積検査:</translation>
        </message>
        <message>
            <source>Check Short</source>
            <translation>ショート検査</translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>境界検査</translation>
        </message>
        <message>
            <source>bounding = </source>
            <translation>境界 = </translation>
        </message>
        <message>
            <source>inner</source>
            <translation>内側</translation>
        </message>
        <message>
            <source>outer</source>
            <translation>外側</translation>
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
            <translation>パラメーターをリセット</translation>
        </message>
        <message>
            <source>degree = </source>
            <translation>角度 = </translation>
        </message>
        <message>
            <source>Gaussian Kernel Size </source>
            <translation>ガウシアンカーネルサイズ </translation>
        </message>
        <message>
            <source>Set Division Degree</source>
            <translation>分割角度を設定</translation>
        </message>
        <message>
            <source>size = </source>
            <translation>サイズ = </translation>
        </message>
        <message>
            <source>Pixel Classify</source>
            <translation>ピクセル分類</translation>
        </message>
        <message>
            <source>Median Smoothing:</source>
            <translation>メディアン平滑化:</translation>
        </message>
        <message>
            <source>iteration = </source>
            <translation>反復 = </translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>自動</translation>
        </message>
        <message>
            <source>Ring Thickness:</source>
            <translation>リングの厚さ:</translation>
        </message>
        <message>
            <source>value = </source>
            <translation>値 = </translation>
        </message>
        <message>
            <source>Remove Fragments:</source>
            <translation>断片を除去:</translation>
        </message>
        <message>
            <source>Default = 0.5</source>
            <translation>既定値 = 0.5</translation>
        </message>
        <message>
            <source>Fine offset:</source>
            <translation>微調整オフセット:</translation>
        </message>
        <message>
            <source>Check Contour Completeness</source>
            <translation>輪郭の完全性検査</translation>
        </message>
        <message>
            <source>Check Solder Ball:</source>
            <translation>はんだボール検査:</translation>
        </message>
        <message>
            <source>min size =</source>
            <translation>最小サイズ =</translation>
        </message>
        <message>
            <source>Minimum Solder Size    </source>
            <translation>最小はんだサイズ    </translation>
        </message>
        <message>
            <source>Default = 16</source>
            <translation>既定値 = 16</translation>
        </message>
        <message>
            <source>Check Continuity:</source>
            <translation>連続性検査:</translation>
        </message>
        <message>
            <source>window =</source>
            <translation>ウィンドウ =</translation>
        </message>
        <message>
            <source>maximum difference &lt;=</source>
            <translation>最大差 &lt;=</translation>
        </message>
        <message>
            <source>Ignore Voids</source>
            <translation>ボイドを無視</translation>
        </message>
        <message>
            <source>by </source>
            <translation>基準 </translation>
        </message>
        <message>
            <source>bg correction</source>
            <translation>背景補正</translation>
        </message>
        <message>
            <source>sharpen</source>
            <translation>シャープ化</translation>
        </message>
    </context>
    <context>
        <name>ovbRobot</name>
        <message>
            <source>Missing</source>
            <translation>欠品</translation>
        </message>
        <message>
            <source>Tilt</source>
            <translation>傾き</translation>
        </message>
        <message>
            <source>Manhattan</source>
            <translation>マンハッタン</translation>
        </message>
        <message>
            <source>Short</source>
            <translation>ショート</translation>
        </message>
        <message>
            <source>LessLead</source>
            <translation>リード不足</translation>
        </message>
        <message>
            <source>OverLead</source>
            <translation>リード過多</translation>
        </message>
        <message>
            <source>NoBridge</source>
            <translation>ブリッジなし</translation>
        </message>
        <message>
            <source>ShapeError</source>
            <translation>形状エラー</translation>
        </message>
        <message>
            <source>CountError</source>
            <translation>個数エラー</translation>
        </message>
        <message>
            <source>RoundnessError</source>
            <translation>真円度エラー</translation>
        </message>
        <message>
            <source>Disconnected</source>
            <translation>断線</translation>
        </message>
        <message>
            <source>SolderBall</source>
            <translation>はんだボール</translation>
        </message>
        <message>
            <source>SideOvHa</source>
            <translation>側面はみ出し</translation>
        </message>
        <message>
            <source>EndOvHa</source>
            <translation>端部はみ出し</translation>
        </message>
        <message>
            <source>Moro</source>
            <translation>モロ</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>長さ</translation>
        </message>
        <message>
            <source>Edge</source>
            <translation>エッジ</translation>
        </message>
        <message>
            <source>Void</source>
            <translation>ボイド</translation>
        </message>
        <message>
            <source>Boundary</source>
            <translation>境界</translation>
        </message>
        <message>
            <source>WrongChip</source>
            <translation>誤チップ</translation>
        </message>
        <message>
            <source>GOOD</source>
            <translation>良品</translation>
        </message>
        <message>
            <source>Not Inspected</source>
            <translation>未検査</translation>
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
            <translation>角度検査</translation>
        </message>
        <message>
            <source>angle in image</source>
            <translation>画像内の角度</translation>
        </message>
        <message>
            <source>not measured</source>
            <translation>未測定</translation>
        </message>
        <message>
            <source>no land to take a direction from</source>
            <translation>方向を決めるランドがありません</translation>
        </message>
        <message>
            <source>none</source>
            <translation>なし</translation>
        </message>
        <message>
            <source>the land is about as long as wide</source>
            <translation>ランドの長さと幅がほぼ同じです</translation>
        </message>
        <message>
            <source>defined base angle</source>
            <translation>設定された基準角度</translation>
        </message>
        <message>
            <source>defined template angle</source>
            <translation>設定されたテンプレート角度</translation>
        </message>
        <message>
            <source>defined angle offset</source>
            <translation>設定された角度オフセット</translation>
        </message>
        <message>
            <source>current angle offset</source>
            <translation>現在の角度オフセット</translation>
        </message>
        <message>
            <source>check land area</source>
            <translation>ランド面積検査</translation>
        </message>
        <message>
            <source>check land volume</source>
            <translation>ランド体積検査</translation>
        </message>
        <message>
            <source>check land size</source>
            <translation>ランドサイズ検査</translation>
        </message>
        <message>
            <source>check land count</source>
            <translation>ランド数検査</translation>
        </message>
        <message>
            <source>check land roundness</source>
            <translation>ランド真円度検査</translation>
        </message>
        <message>
            <source>check length</source>
            <translation>長さ検査</translation>
        </message>
        <message>
            <source>check end overhang</source>
            <translation>端部はみ出し検査</translation>
        </message>
        <message>
            <source>check side overhang</source>
            <translation>側面はみ出し検査</translation>
        </message>
        <message>
            <source>check leads</source>
            <translation>リード検査</translation>
        </message>
        <message>
            <source>check sections</source>
            <translation>セクション検査</translation>
        </message>
        <message>
            <source>check edge</source>
            <translation>エッジ検査</translation>
        </message>
        <message>
            <source>inspection failed</source>
            <translation>検査失敗</translation>
        </message>
        <message>
            <source>compare to base area</source>
            <translation>基準面積と比較</translation>
        </message>
        <message>
            <source>compare to template area</source>
            <translation>テンプレート面積と比較</translation>
        </message>
        <message>
            <source>compare to base volume</source>
            <translation>基準体積と比較</translation>
        </message>
        <message>
            <source>compare template volume</source>
            <translation>テンプレート体積と比較</translation>
        </message>
        <message>
            <source>defined area ratio</source>
            <translation>設定された面積比率</translation>
        </message>
        <message>
            <source>defined area value</source>
            <translation>設定された面積値</translation>
        </message>
        <message>
            <source>defined volume ratio</source>
            <translation>設定された体積比率</translation>
        </message>
        <message>
            <source>defined volume value</source>
            <translation>設定された体積値</translation>
        </message>
        <message>
            <source>current area value</source>
            <translation>現在の面積値</translation>
        </message>
        <message>
            <source>current volume value</source>
            <translation>現在の体積値</translation>
        </message>
        <message>
            <source>ratio</source>
            <translation>比率</translation>
        </message>
        <message>
            <source>defined end overhang</source>
            <translation>設定された端部はみ出し</translation>
        </message>
        <message>
            <source>current end overhang</source>
            <translation>現在の端部はみ出し</translation>
        </message>
        <message>
            <source>defined side overhang</source>
            <translation>設定された側面はみ出し</translation>
        </message>
        <message>
            <source>current side overhang</source>
            <translation>現在の側面はみ出し</translation>
        </message>
        <message>
            <source>defined bounding rect</source>
            <translation>設定された外接矩形</translation>
        </message>
        <message>
            <source>current bounding rect</source>
            <translation>現在の外接矩形</translation>
        </message>
        <message>
            <source>defined base length</source>
            <translation>設定された基準長さ</translation>
        </message>
        <message>
            <source>defined template length</source>
            <translation>設定されたテンプレート長さ</translation>
        </message>
        <message>
            <source>current length</source>
            <translation>現在の長さ</translation>
        </message>
        <message>
            <source>defined length offset</source>
            <translation>設定された長さオフセット</translation>
        </message>
        <message>
            <source>current roundness</source>
            <translation>現在の真円度</translation>
        </message>
        <message>
            <source>defined minimum roundness</source>
            <translation>設定された最小真円度</translation>
        </message>
        <message>
            <source>minimum roundness</source>
            <translation>最小真円度</translation>
        </message>
        <message>
            <source>inspect the template first</source>
            <translation>先にテンプレートを検査してください</translation>
        </message>
        <message>
            <source>no template chip box to compare with</source>
            <translation>比較するテンプレートのチップ枠がありません</translation>
        </message>
        <message>
            <source>no template chip length to compare with</source>
            <translation>比較するテンプレートのチップ長さがありません</translation>
        </message>
        <message>
            <source>land count in image</source>
            <translation>画像内のランド数</translation>
        </message>
        <message>
            <source>land count in template</source>
            <translation>テンプレート内のランド数</translation>
        </message>
        <message>
            <source>use ratio</source>
            <translation>比率を使用</translation>
        </message>
        <message>
            <source>use area</source>
            <translation>面積を使用</translation>
        </message>
        <message>
            <source>use size</source>
            <translation>サイズを使用</translation>
        </message>
        <message>
            <source>auto threshold</source>
            <translation>自動しきい値</translation>
        </message>
        <message>
            <source>sigma</source>
            <translation>シグマ</translation>
        </message>
        <message>
            <source>size range</source>
            <translation>サイズ範囲</translation>
        </message>
        <message>
            <source>land size</source>
            <translation>ランドサイズ</translation>
        </message>
        <message>
            <source>leads</source>
            <translation>リード</translation>
        </message>
        <message>
            <source>sections</source>
            <translation>セクション</translation>
        </message>
        <message>
            <source>threshold</source>
            <translation>しきい値</translation>
        </message>
        <message>
            <source>threshold difference</source>
            <translation>しきい値の差</translation>
        </message>
        <message>
            <source>image chip edge</source>
            <translation>画像のチップエッジ</translation>
        </message>
        <message>
            <source>s%1 area range</source>
            <translation>s%1 面積範囲</translation>
        </message>
        <message>
            <source>s%1 volume range</source>
            <translation>s%1 体積範囲</translation>
        </message>
        <message>
            <source>s%1 land area</source>
            <translation>s%1 ランド面積</translation>
        </message>
        <message>
            <source>s%1 land volume</source>
            <translation>s%1 ランド体積</translation>
        </message>
        <message>
            <source>s%1 auto threshold</source>
            <translation>s%1 自動しきい値</translation>
        </message>
        <message>
            <source>s%1 size range</source>
            <translation>s%1 サイズ範囲</translation>
        </message>
        <message>
            <source>s%1 land size</source>
            <translation>s%1 ランドサイズ</translation>
        </message>
        <message>
            <source>base area</source>
            <translation>基準面積</translation>
        </message>
        <message>
            <source>base volume</source>
            <translation>基準体積</translation>
        </message>
        <message>
            <source>blob count</source>
            <translation>ブロブ数</translation>
        </message>
        <message>
            <source>Possible Solder Balls</source>
            <translation>はんだボール候補</translation>
        </message>
        <message>
            <source>Size Matched Solder Balls</source>
            <translation>サイズが一致するはんだボール</translation>
        </message>
        <message>
            <source>No Solder Ball</source>
            <translation>はんだボールなし</translation>
        </message>
        <message>
            <source>size</source>
            <translation>サイズ</translation>
        </message>
        <message>
            <source>roundness</source>
            <translation>真円度</translation>
        </message>
        <message>
            <source>solder width</source>
            <translation>はんだ幅</translation>
        </message>
        <message>
            <source>width error</source>
            <translation>幅エラー</translation>
        </message>
        <message>
            <source>parameter error</source>
            <translation>パラメーターエラー</translation>
        </message>
        <message>
            <source>the region lies outside the image or is under 10 pixels</source>
            <translation>領域が画像の外にあるか10ピクセル未満です</translation>
        </message>
        <message>
            <source>the image has no grey pixels for the region</source>
            <translation>画像にこの領域のグレー画素がありません</translation>
        </message>
        <message>
            <source>the scan line is not drawn</source>
            <translation>スキャンラインが描かれていません</translation>
        </message>
        <message>
            <source>the pins changed during the inspection</source>
            <translation>検査中にピンが変わりました</translation>
        </message>
        <message>
            <source>the leads changed during the inspection</source>
            <translation>検査中にリードが変わりました</translation>
        </message>
        <message>
            <source>no template area to compare with</source>
            <translation>比較するテンプレートの面積がありません</translation>
        </message>
        <message>
            <source>no template volume to compare with</source>
            <translation>比較するテンプレートの体積がありません</translation>
        </message>
        <message>
            <source>no template land box to compare with</source>
            <translation>比較するテンプレートのランド枠がありません</translation>
        </message>
        <message>
            <source>no template length to compare with</source>
            <translation>比較するテンプレートの長さがありません</translation>
        </message>
        <message>
            <source>no template angle to compare with</source>
            <translation>比較するテンプレートの角度がありません</translation>
        </message>
        <message>
            <source>no land found</source>
            <translation>ランドが見つかりません</translation>
        </message>
        <message>
            <source>outer ms</source>
            <translation>外側の平均,偏差</translation>
        </message>
        <message>
            <source>segme ms</source>
            <translation>リングの平均,偏差</translation>
        </message>
        <message>
            <source>inner ms</source>
            <translation>内側の平均,偏差</translation>
        </message>
        <message>
            <source>q%1</source>
            <translation>象限%1</translation>
        </message>
        <message>
            <source>is outside %1</source>
            <translation>範囲外、許容範囲 %1</translation>
        </message>
        <message>
            <source>no template reference for land area</source>
            <translation>テンプレート基準なし：ランド面積</translation>
        </message>
        <message>
            <source>no template reference for land volume</source>
            <translation>テンプレート基準なし：ランド体積</translation>
        </message>
        <message>
            <source>no template reference for template land box</source>
            <translation>テンプレート基準なし：テンプレートのランド枠</translation>
        </message>
        <message>
            <source>no template reference for template length</source>
            <translation>テンプレート基準なし：テンプレートの長さ</translation>
        </message>
        <message>
            <source>no template reference for template angle</source>
            <translation>テンプレート基準なし：テンプレートの角度</translation>
        </message>
        <message>
            <source>no template reference for template chip box</source>
            <translation>テンプレート基準なし：テンプレートのチップ枠</translation>
        </message>
        <message>
            <source>no template reference for template chip length</source>
            <translation>テンプレート基準なし：テンプレートのチップ長さ</translation>
        </message>
        <message>
            <source>land area</source>
            <translation>ランド面積</translation>
        </message>
        <message>
            <source>land volume</source>
            <translation>ランド体積</translation>
        </message>
        <message>
            <source>template land box</source>
            <translation>テンプレートのランド枠</translation>
        </message>
        <message>
            <source>template length</source>
            <translation>テンプレートの長さ</translation>
        </message>
        <message>
            <source>template angle</source>
            <translation>テンプレートの角度</translation>
        </message>
        <message>
            <source>template chip box</source>
            <translation>テンプレートのチップ枠</translation>
        </message>
        <message>
            <source>template chip length</source>
            <translation>テンプレートのチップ長さ</translation>
        </message>
    </context>
    <context>
        <name>ovbStatus_Detail</name>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Remove All</source>
            <translation>すべて削除</translation>
        </message>
        <message>
            <source>Detail Status</source>
            <translation>詳細ステータス</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>統計</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>パラメーター</translation>
        </message>
        <message>
            <source>TRAY</source>
            <translation>トレイ</translation>
        </message>
        <message>
            <source>TOTAL BOARD</source>
            <translation>基板総数</translation>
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
            <translation>時間</translation>
        </message>
        <message>
            <source>general</source>
            <translation>一般</translation>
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
            <translation>トレイ: %1</translation>
        </message>
        <message>
            <source>Boards:   total=%1, good=%2, ng=%3</source>
            <translation>基板:   合計=%1, 良品=%2, NG=%3</translation>
        </message>
        <message>
            <source>%1: total=%2, good=%3, ng=%4</source>
            <translation>%1: 合計=%2, 良品=%3, NG=%4</translation>
        </message>
        <message>
            <source>Preparing new Tray...</source>
            <translation>新しいトレイを準備中...</translation>
        </message>
        <message>
            <source>No Trays</source>
            <translation>トレイなし</translation>
        </message>
        <message>
            <source>Multi-Trays</source>
            <translation>複数トレイ</translation>
        </message>
        <message>
            <source>The tray records %1 could not be written before ORVI ended; they are kept in %2 and written at the next start.</source>
            <translation>ORVI の終了前にトレイ記録 %1 を書き込めませんでした。%2 に保持され、次回の起動時に書き込まれます。</translation>
        </message>
        <message>
            <source>The tray records %1 could not be written before ORVI ended, nor kept for the next start; what they hold since their last save is lost.</source>
            <translation>ORVI の終了前にトレイ記録 %1 を書き込めず、次回の起動のために保持することもできませんでした。最後の保存以降の内容は失われます。</translation>
        </message>
        <message>
            <source>The tray records %1 kept when ORVI last ended are written now.</source>
            <translation>前回 ORVI の終了時に保持されたトレイ記録 %1 を今書き込みました。</translation>
        </message>
        <message>
            <source>The tray records %1 kept when ORVI last ended still cannot be written; they stay in %2.</source>
            <translation>前回 ORVI の終了時に保持されたトレイ記録 %1 はまだ書き込めません。%2 に残ります。</translation>
        </message>
        <message>
            <source>it is no settings file</source>
            <translation>設定ファイルではありません</translation>
        </message>
        <message>
            <source>The tray records %1 cannot be read (%2) and could not be set aside; new records are started.</source>
            <translation>トレイ記録 %1 は読み取れず（%2）、退避もできませんでした。新しい記録を始めます。</translation>
        </message>
        <message>
            <source>The tray records %1 cannot be read (%2); the file was kept as %3 and new records are started.</source>
            <translation>トレイ記録 %1 は読み取れません（%2）。ファイルは %3 として保管され、新しい記録を始めます。</translation>
        </message>
        <message>
            <source>The tray records %1 are written again.</source>
            <translation>トレイ記録 %1 は再び書き込まれます。</translation>
        </message>
        <message>
            <source>The tray records %1 could not be written; the file keeps its previous contents and the new records are kept and written as soon as they can be.</source>
            <translation>トレイ記録 %1 を書き込めませんでした。ファイルは以前の内容を保ち、新しい記録は保持され、可能になりしだい書き込まれます。</translation>
        </message>
        <message>
            <source>The tray %1 keeps its name: &quot;%2&quot; cannot name a tray here.</source>
            <translation>トレイ %1 は名前を保ちます: &quot;%2&quot; はここでトレイの名前にできません。</translation>
        </message>
        <message>
            <source>The tray %1 could not be renamed to %2%3; it keeps its name and its records.</source>
            <translation>トレイ %1 の名前を %2 に変更できませんでした%3。名前と記録はそのまま残ります。</translation>
        </message>
        <message>
            <source>Tray records are not written yet; they are kept and written as soon as they can be.</source>
            <translation>トレイ記録はまだ書き込まれていません。保管されており、書き込めるようになり次第書き込まれます。</translation>
        </message>
        <message>
            <source>The tray records %1 cannot be written.</source>
            <translation>トレイ記録 %1 に書き込めません。</translation>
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
            <translation>現在のトレイ : </translation>
        </message>
        <message>
            <source>Board Count</source>
            <translation>基板数</translation>
        </message>
        <message>
            <source>Total Board :</source>
            <translation>基板総数 :</translation>
        </message>
        <message>
            <source>Good :</source>
            <translation>良品 :</translation>
        </message>
        <message>
            <source>NG Count</source>
            <translation>NG 数</translation>
        </message>
        <message>
            <source>NG : </source>
            <translation>NG : </translation>
        </message>
        <message>
            <source>Open</source>
            <translation>開く</translation>
        </message>
        <message>
            <source>Simple Status</source>
            <translation>簡易ステータス</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>閉じる</translation>
        </message>
        <message>
            <source>Current Tray</source>
            <translation>現在のトレイ</translation>
        </message>
    </context>
    <context>
        <name>ovbTableModel_DockProperty</name>
        <message>
            <source>Not Inspected</source>
            <translation>未検査</translation>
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
            <translation>名前</translation>
        </message>
        <message>
            <source>TYPE</source>
            <translation>種類</translation>
        </message>
        <message>
            <source>RESULT</source>
            <translation>結果</translation>
        </message>
        <message>
            <source>NOTES</source>
            <translation>備考</translation>
        </message>
        <message>
            <source>General(Rect)</source>
            <translation>汎用（矩形）</translation>
        </message>
        <message>
            <source>Chip</source>
            <translation>チップ</translation>
        </message>
        <message>
            <source>R Chip</source>
            <translation>抵抗チップ</translation>
        </message>
        <message>
            <source>L Chip</source>
            <translation>インダクタ チップ</translation>
        </message>
        <message>
            <source>Ring</source>
            <translation>リング</translation>
        </message>
        <message>
            <source>General(Poly)</source>
            <translation>汎用（多角形）</translation>
        </message>
        <message>
            <source>BGA/Pins</source>
            <translation>BGA/ピン</translation>
        </message>
        <message>
            <source>QFP/QFN</source>
            <translation>QFP/QFN</translation>
        </message>
        <message>
            <source>NSection</source>
            <translation>N 区間チップ</translation>
        </message>
        <message>
            <source>Auto Line</source>
            <translation>自動ライン</translation>
        </message>
        <message>
            <source>Unknown Type</source>
            <translation>不明な種類</translation>
        </message>
    </context>
    <context>
        <name>ovb_AutoLine</name>
        <message>
            <source>th : %1, PI_Sigma : %2</source>
            <translation>th : %1, PI_Sigma : %2</translation>
        </message>
    </context>
    <context>
        <name>ovb_Polygon</name>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
    </context>
    <context>
        <name>ovb_QFP</name>
        <message>
            <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
            <translation>MT は移動できません。右クリックして「移動可能」オプションを確認してください</translation>
        </message>
    </context>
    <context>
        <name>ovb_Ring</name>
        <message>
            <source>ring points : %1</source>
            <translation>リング点 : %1</translation>
        </message>
    </context>
    <context>
        <name>ovvASTMStandard</name>
        <message>
            <source>ASTM Level %1: type = %2, thickness = %3, </source>
            <translation>ASTM レベル %1：種類 = %2、厚さ = %3、</translation>
        </message>
        <message>
            <source>Area &lt;= %1%2, Count &lt;= %3</source>
            <translation>面積 &lt;= %1%2、個数 &lt;= %3</translation>
        </message>
    </context>
    <context>
        <name>ovvDialog_AlignmentSetting</name>
        <message>
            <source>Alignment Settings</source>
            <translation>位置合わせ設定</translation>
        </message>
        <message>
            <source>Selected Template: </source>
            <translation>選択したテンプレート: </translation>
        </message>
        <message>
            <source>TextLabel</source>
            <translation>TextLabel</translation>
        </message>
        <message>
            <source>General</source>
            <translation>一般</translation>
        </message>
        <message>
            <source>Use Image Alignment</source>
            <translation>画像の位置合わせを使用</translation>
        </message>
        <message>
            <source>Set use image alignment or not for selected template.</source>
            <translation>選択したテンプレートで画像の位置合わせを使用するかどうかを設定します。</translation>
        </message>
        <message>
            <source>Use Hybrid Alignment</source>
            <translation>ハイブリッド位置合わせを使用</translation>
        </message>
        <message>
            <source>Try more times to get better result.</source>
            <translation>複数回試行してより良い結果を得ます。</translation>
        </message>
        <message>
            <source>Set Maximum Alignment Score</source>
            <translation>最大位置合わせスコアを設定</translation>
        </message>
        <message>
            <source>If the alignment score larger than this, Alignment Error will be shown. 
Default value is 1000.</source>
            <translation>位置合わせスコアがこの値より大きい場合、位置合わせエラーが表示されます。 
既定値は 1000 です。</translation>
        </message>
        <message>
            <source>Set Alignment Speed</source>
            <translation>位置合わせ速度を設定</translation>
        </message>
        <message>
            <source>x1 = slow but more accurate
X4 = normal
X16 = quite fast, but less accurate</source>
            <translation>x1 = 低速だがより正確
X4 = 標準
X16 = かなり高速だが精度は低い</translation>
        </message>
        <message>
            <source>Advanced</source>
            <translation>詳細</translation>
        </message>
        <message>
            <source>Set Alignment Algorithms</source>
            <translation>位置合わせアルゴリズムを設定</translation>
        </message>
        <message>
            <source>Use Affine Transformation</source>
            <translation>アフィン変換を使用</translation>
        </message>
        <message>
            <source>Affine Transformation includes: Translation, Rotation, Scaling, Shear.</source>
            <translation>アフィン変換には平行移動、回転、拡大縮小、せん断が含まれます。</translation>
        </message>
        <message>
            <source>Use Rigid Transformation</source>
            <translation>剛体変換を使用</translation>
        </message>
        <message>
            <source>With Large Angle Rotation</source>
            <translation>大角度の回転を含む</translation>
        </message>
        <message>
            <source>Rigid Transformation includes: Translation, Rotation.</source>
            <translation>剛体変換には平行移動、回転が含まれます。</translation>
        </message>
        <message>
            <source>Use Edge-based Alignment</source>
            <translation>エッジベースの位置合わせを使用</translation>
        </message>
        <message>
            <source>If uncheck, use intensity-based alignment
If checked, use edge-based alignment.
Edge-based alignment is suitable for quite different images but lose stablility.</source>
            <translation>オフの場合は輝度ベースの位置合わせを使用します
オンの場合はエッジベースの位置合わせを使用します。
エッジベースの位置合わせは大きく異なる画像に適していますが、安定性は劣ります。</translation>
        </message>
        <message>
            <source>Preprocessing</source>
            <translation>前処理</translation>
        </message>
        <message>
            <source>Preprocessing for target image before doing registration.</source>
            <translation>位置合わせの前に対象画像を前処理します。</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>上へ</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>下へ</translation>
        </message>
        <message>
            <source>r</source>
            <translation>r</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>フィルター</translation>
        </message>
        <message>
            <source>Parameter</source>
            <translation>パラメーター</translation>
        </message>
        <message>
            <source>Subtraction</source>
            <translation>差分</translation>
        </message>
        <message>
            <source>Enable Subtraction</source>
            <translation>差分を有効化</translation>
        </message>
    </context>
    <context>
        <name>ovvDialog_VoidDefinition</name>
        <message>
            <source>Void Width in : </source>
            <translation>ボイド幅の範囲 : </translation>
        </message>
        <message>
            <source>Void Height in : </source>
            <translation>ボイド高さの範囲 : </translation>
        </message>
        <message>
            <source>Void Area in : </source>
            <translation>ボイド面積の範囲 : </translation>
        </message>
        <message>
            <source>Void Dia. in : </source>
            <translation>ボイド径の範囲 : </translation>
        </message>
        <message>
            <source>Total Voids Count in :</source>
            <translation>総ボイド数の範囲 :</translation>
        </message>
        <message>
            <source>Biggest Void Area Ratio in :</source>
            <translation>最大ボイド面積率の範囲 :</translation>
        </message>
        <message>
            <source>Biggest Void Dia. Ratio in :</source>
            <translation>最大ボイド径比率の範囲 :</translation>
        </message>
        <message>
            <source>Total Voids Area Ratio in : </source>
            <translation>総ボイド面積率の範囲 : </translation>
        </message>
        <message>
            <source>Total Voids Dia. Ratio in:</source>
            <translation>総ボイド径比率の範囲:</translation>
        </message>
        <message>
            <source>count = </source>
            <translation>個数 = </translation>
        </message>
        <message>
            <source>biggest area = </source>
            <translation>最大面積 = </translation>
        </message>
        <message>
            <source>biggest dia. = </source>
            <translation>最大径 = </translation>
        </message>
        <message>
            <source>voids area = </source>
            <translation>ボイド面積 = </translation>
        </message>
        <message>
            <source>voids dia. = </source>
            <translation>ボイド径 = </translation>
        </message>
        <message>
            <source>index</source>
            <translation>番号</translation>
        </message>
        <message>
            <source>condition</source>
            <translation>条件</translation>
        </message>
        <message>
            <source>Void Settings For ROI</source>
            <translation>ROI のボイド設定</translation>
        </message>
        <message>
            <source>ORVI Evaluation</source>
            <translation>ORVI 評価</translation>
        </message>
        <message>
            <source>ASTM Evaluation</source>
            <translation>ASTM 評価</translation>
        </message>
        <message>
            <source>Relationship of one line : AND, Relationship of each lines : OR</source>
            <translation>1 行内の関係 : AND、行どうしの関係 : OR</translation>
        </message>
        <message>
            <source>ROI is NG if its</source>
            <translation>次の場合 ROI は NG</translation>
        </message>
        <message>
            <source>Conditions</source>
            <translation>条件</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Add Condition</source>
            <translation>条件を追加</translation>
        </message>
        <message>
            <source>Total Void Diameter Ratio in ROI (Void Diameter / Bump Diameter)</source>
            <translation>ROI 内の総ボイド径比率 (ボイド径 / バンプ径)</translation>
        </message>
        <message>
            <source>Show Label</source>
            <translation>ラベルを表示</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>リセット</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>適用</translation>
        </message>
        <message>
            <source>Enable ASTM Evaluation </source>
            <translation>ASTM 評価を有効化 </translation>
        </message>
        <message>
            <source>Void Settings For ROI (Template Locked)</source>
            <translation>ROI のボイド設定 (テンプレートはロック中)</translation>
        </message>
        <message>
            <source>0 ROI Selected. Image Calibration is [%1]</source>
            <translation>選択した ROI は 0 個。画像のキャリブレーションは [%1]</translation>
        </message>
        <message>
            <source>0 ROI Selected. No Image</source>
            <translation>選択した ROI は 0 個。画像なし</translation>
        </message>
        <message>
            <source> %1 ROIs Selected. Image Calibration is [%2%3]</source>
            <translation> %1 個の ROI を選択。画像のキャリブレーションは [%2%3]</translation>
        </message>
        <message>
            <source>No Images</source>
            <translation>画像なし</translation>
        </message>
        <message>
            <source>No images. Please load image or template.</source>
            <translation>画像がありません。画像またはテンプレートを読み込んでください。</translation>
        </message>
        <message>
            <source>No Selected</source>
            <translation>選択なし</translation>
        </message>
        <message>
            <source>No selected MT. Please select any MT.</source>
            <translation>MT が選択されていません。MT を選択してください。</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>テンプレートはロックされています。</translation>
        </message>
        <message>
            <source>No Conditions</source>
            <translation>条件なし</translation>
        </message>
        <message>
            <source>No conditions. Please add conditions.</source>
            <translation>条件がありません。条件を追加してください。</translation>
        </message>
        <message>
            <source>Invalid Input value</source>
            <translation>無効な入力値</translation>
        </message>
        <message>
            <source>Check Input value. Minimum value can&apos;t be higher than Maximum value.</source>
            <translation>入力値を確認してください。最小値は最大値より大きくできません。</translation>
        </message>
        <message>
            <source>IM: Can not open e155 file (%1)</source>
            <translation>IM: e155 ファイルを開けません (%1)</translation>
        </message>
        <message>
            <source>Image is Not Calibrated</source>
            <translation>画像は未キャリブレーション</translation>
        </message>
        <message>
            <source>Image is not calibrated, please calibrate image first</source>
            <translation>画像がキャリブレーションされていません。先に画像をキャリブレーションしてください</translation>
        </message>
        <message>
            <source>Image Calibrated</source>
            <translation>画像はキャリブレーション済み</translation>
        </message>
        <message>
            <source>Please calibrate image to Millimeter</source>
            <translation>画像をミリメートルでキャリブレーションしてください</translation>
        </message>
        <message>
            <source>Levels</source>
            <translation>レベル</translation>
        </message>
        <message>
            <source>Level %1</source>
            <translation>レベル %1</translation>
        </message>
        <message>
            <source>Thickness</source>
            <translation>厚さ</translation>
        </message>
        <message>
            <source>ASTM Standard Issue</source>
            <translation>ASTM 規格の問題</translation>
        </message>
        <message>
            <source>Selected ASTM standards are conflicted</source>
            <translation>選択した ASTM 規格が競合しています</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>幅</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高さ</translation>
        </message>
        <message>
            <source>Void ratio = voids area / ROI area</source>
            <translation>ボイド率 = ボイド面積 / ROI 面積</translation>
        </message>
        <message>
            <source>Dia. ratio = void dia. / ROI dia.</source>
            <translation>直径比 = ボイド直径 / ROI 直径</translation>
        </message>
    </context>
    <context>
        <name>ovOutsideWrites</name>
        <message>
            <source>lies in the template folder %1, whose files only the template library writes.</source>
            <translation>はテンプレートフォルダー %1 の中にあります。このフォルダーのファイルはテンプレートライブラリだけが書き込みます。</translation>
        </message>
        <message>
            <source>is the same file as %1 in the template folder, whose files only the template library writes.</source>
            <translation>はテンプレートフォルダーの %1 と同じファイルです。このフォルダーのファイルはテンプレートライブラリだけが書き込みます。</translation>
        </message>
        <message>
            <source>%1 refused: %2 %3</source>
            <translation>%1 は拒否されました: %2 %3</translation>
        </message>
    </context>
</TS>
