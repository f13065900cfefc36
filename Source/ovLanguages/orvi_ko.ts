<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>QObject</name>
        <message>
            <source>The administrator password store %1 is damaged (%2); it was set aside as %3.</source>
            <translation>관리자 암호 저장소 %1이(가) 손상되었습니다(%2). %3(으)로 옮겨 두었습니다.</translation>
        </message>
        <message>
            <source>(could not be moved)</source>
            <translation>(이동할 수 없음)</translation>
        </message>
    </context>
    <context>
        <name>VTask</name>
        <message>
            <source>Image %1 was not judged with template %2</source>
            <translation>이미지 %1은(는) 템플릿 %2(으)로 판정되지 않았습니다</translation>
        </message>
        <message>
            <source>[UDP] Refused: the void result picture %1 %2</source>
            <translation>[UDP] 거부됨: 보이드 결과 이미지 %1 %2</translation>
        </message>
        <message>
            <source>[UDP] No void inspection: the voids of %1 were not inspected.</source>
            <translation>[UDP] 보이드 검사 없음: %1의 보이드가 검사되지 않았습니다.</translation>
        </message>
        <message>
            <source>Total inspection time: %1 ms</source>
            <translation>총 검사 시간: %1 ms</translation>
        </message>
        <message>
            <source>[UDP] %1 was not inspected: template %2 is not loaded or no inspection is available</source>
            <translation>[UDP] %1이(가) 검사되지 않았습니다: 템플릿 %2이(가) 로드되지 않았거나 사용 가능한 검사가 없습니다</translation>
        </message>
        <message>
            <source>[UDP] Capture refused: %1 %2</source>
            <translation>[UDP] 캡처 거부됨: %1 %2</translation>
        </message>
        <message>
            <source>[UDP] Capture refused: no picture type for %1</source>
            <translation>[UDP] 캡처 거부됨: %1에 대한 이미지 형식이 없습니다</translation>
        </message>
        <message>
            <source>[UDP] Capture not written [%1]</source>
            <translation>[UDP] 캡처가 저장되지 않았습니다 [%1]</translation>
        </message>
        <message>
            <source>[UDP] No template library: the folder stays as it was.</source>
            <translation>[UDP] 템플릿 라이브러리가 없습니다: 폴더는 그대로 유지됩니다.</translation>
        </message>
        <message>
            <source>[UDP] Report refused: %1 %2</source>
            <translation>[UDP] 보고서 거부됨: %1 %2</translation>
        </message>
        <message>
            <source>[UDP] Report integration refused: %1 %2</source>
            <translation>[UDP] 보고서 통합 거부됨: %1 %2</translation>
        </message>
        <message>
            <source>[UDP] No statistics database: the statistics tables were not refreshed.</source>
            <translation>[UDP] 통계 데이터베이스가 없습니다: 통계 표를 갱신하지 않았습니다.</translation>
        </message>
        <message>
            <source>[UDP] Feedback %1 for %2 is neither GOOD nor NG: nothing changed.</source>
            <translation>[UDP] %2에 대한 피드백 %1은(는) GOOD도 NG도 아닙니다: 변경 사항이 없습니다.</translation>
        </message>
        <message>
            <source>[UDP] No statistics database: the judgement of %1 is not recorded in the statistics.</source>
            <translation>[UDP] 통계 데이터베이스가 없습니다: %1의 판정이 통계에 기록되지 않았습니다.</translation>
        </message>
        <message>
            <source>[UDP] Template folder refused: %1 %2. The folder stays as it was.</source>
            <translation>[UDP] 템플릿 폴더 거부됨: %1 %2. 폴더는 그대로 유지됩니다.</translation>
        </message>
        <message>
            <source>[UDP] Template folder refused: its library index %1 is not a plain file. The folder stays as it was.</source>
            <translation>[UDP] 템플릿 폴더 거부됨: 라이브러리 색인 %1이(가) 일반 파일이 아닙니다. 폴더는 그대로 유지됩니다.</translation>
        </message>
        <message>
            <source>[UDP] The template library is being built: the folder stays as it was.</source>
            <translation>[UDP] 템플릿 라이브러리를 구성하는 중입니다: 폴더는 그대로 유지됩니다.</translation>
        </message>
        <message>
            <source>[UDP] The template library is being built: its templates are not listed yet.</source>
            <translation>[UDP] 템플릿 라이브러리를 구성하는 중입니다: 아직 템플릿 목록을 알려 줄 수 없습니다.</translation>
        </message>
        <message>
            <source>[UDP] Template %1 cannot be read: the request is not carried out.</source>
            <translation>[UDP] 템플릿 %1을(를) 읽을 수 없어 요청을 수행하지 않습니다.</translation>
        </message>
        <message>
            <source>[UDP] The template library is built: its %1 templates are listed.</source>
            <translation>[UDP] 템플릿 라이브러리 구성이 끝났습니다: 템플릿 %1개가 나열됩니다.</translation>
        </message>
        <message>
            <source>[UDP] Refused: %1 is a template, which a request does not change.</source>
            <translation>[UDP] 거부됨: %1은(는) 템플릿이며 요청으로 변경할 수 없습니다.</translation>
        </message>
        <message>
            <source>[UDP] %1 was added but not judged with template %2</source>
            <translation>[UDP] %1이(가) 추가되었으나 템플릿 %2(으)로 판정되지 않았습니다</translation>
        </message>
        <message>
            <source>[UDP] Request %1 (command %2) was not carried out to its end: ORVI is closing.</source>
            <translation>[UDP] 요청 %1(명령 %2)을(를) 끝까지 수행하지 못했습니다: ORVI가 종료됩니다.</translation>
        </message>
        <message>
            <source>[UDP] The voids of %1 were not inspected to the end.</source>
            <translation>[UDP] %1의 보이드 검사가 끝까지 수행되지 않았습니다.</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>[UDP] Request %1 (command %2) added no image: %3</source>
            <translation>[UDP] 요청 %1(명령 %2)에서 이미지를 추가하지 못했습니다: %3</translation>
        </message>
        <message>
            <source>[UDP] Results could be neither written nor kept for the next start: the request is answered as failed.</source>
            <translation>[UDP] 결과를 기록할 수도, 다음 시작을 위해 보관할 수도 없습니다: 요청은 실패로 응답됩니다.</translation>
        </message>
        <message>
            <source>[UDP] Capture</source>
            <translation>[UDP] 캡처</translation>
        </message>
    </context>
    <context>
        <name>VTreeRootItem</name>
        <message>
            <source>unknown</source>
            <translation>알 수 없음</translation>
        </message>
    </context>
    <context>
        <name>VUDPServer</name>
        <message>
            <source>Remote control not available: port %1 is in use (%2).</source>
            <translation>원격 제어를 사용할 수 없습니다: 포트 %1이(가) 사용 중입니다(%2).</translation>
        </message>
        <message>
            <source>Datagram size error (%1 bytes)</source>
            <translation>데이터그램 크기 오류(%1바이트)</translation>
        </message>
        <message>
            <source>[Magic Verify] Datagram is not for ORVI: %1</source>
            <translation>[Magic Verify] ORVI용 데이터그램이 아닙니다: %1</translation>
        </message>
        <message>
            <source>Datagram of %1 bytes with a payload length that does not fit it</source>
            <translation>%1바이트 데이터그램의 페이로드 길이가 맞지 않습니다</translation>
        </message>
        <message>
            <source>Datagram from %1 port %2: not a socket of this user, or the sender has closed it already</source>
            <translation>%1 포트 %2에서 온 데이터그램: 이 사용자의 소켓이 아니거나 송신자가 이미 소켓을 닫았습니다</translation>
        </message>
        <message>
            <source>[UDP] Dropped: %1. Further datagrams of this kind are dropped without a message.</source>
            <translation>[UDP] 버림: %1. 이 종류의 이후 데이터그램은 메시지 없이 버립니다.</translation>
        </message>
        <message>
            <source>[UDP] The reply to request %1 was not sent: %2</source>
            <translation>[UDP] 요청 %1에 대한 응답을 보내지 못했습니다: %2</translation>
        </message>
        <message>
            <source>[UDP] Request %1 (command %2) answered busy: %3 requests wait already. Further ones are answered busy until there is room.</source>
            <translation>[UDP] 요청 %1 (명령 %2)에 바쁨으로 응답했습니다: 이미 %3개의 요청이 대기 중입니다. 자리가 생길 때까지 이후 요청에도 바쁨으로 응답합니다.</translation>
        </message>
        <message>
            <source>[UDP] Requests are taken again; %1 were answered busy meanwhile.</source>
            <translation>[UDP] 요청을 다시 받습니다. 그동안 %1개의 요청에 바쁨으로 응답했습니다.</translation>
        </message>
        <message>
            <source>[UDP] %1 requests that waited were answered as not carried out: ORVI is closing.</source>
            <translation>[UDP] 대기 중이던 요청 %1개에 실행되지 않음으로 응답했습니다: ORVI가 종료 중입니다.</translation>
        </message>
    </context>
    <context>
        <name>ovAbout</name>
        <message>
            <source>About</source>
            <translation>정보</translation>
        </message>
        <message>
            <source>Version : </source>
            <translation>버전 : </translation>
        </message>
        <message>
            <source>Download : </source>
            <translation>다운로드 : </translation>
        </message>
    </context>
    <context>
        <name>ovAnalyst</name>
        <message>
            <source>The statistics database is in use by another program; the results are kept and written once it is free.</source>
            <translation>통계 데이터베이스를 다른 프로그램이 사용 중입니다. 결과는 보관되었다가 사용 가능해지면 기록됩니다.</translation>
        </message>
        <message>
            <source>The kept statistics results were written to the database.</source>
            <translation>보관된 통계 결과가 데이터베이스에 기록되었습니다.</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be written (%2); the results are kept and written once it can be.</source>
            <translation>통계 데이터베이스 %1에 쓸 수 없습니다(%2). 결과는 보관되며 쓸 수 있게 되면 기록됩니다.</translation>
        </message>
        <message>
            <source>%1 statistics results kept by the last run are written to the database now.</source>
            <translation>지난 실행에서 보관한 통계 결과 %1개를 지금 데이터베이스에 기록합니다.</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be written yet (%2); the results kept by the last run are written once it can be.</source>
            <translation>통계 데이터베이스 %1에 아직 쓸 수 없습니다(%2). 지난 실행에서 보관한 결과는 쓸 수 있게 되면 기록됩니다.</translation>
        </message>
        <message>
            <source>%1 statistics results could not be written to the database %2 and are lost at quit: neither the database nor a file to keep them can be written.</source>
            <translation>통계 결과 %1개를 데이터베이스 %2에 쓸 수 없어 종료하면 사라집니다. 데이터베이스와 보관 파일 모두 쓸 수 없습니다.</translation>
        </message>
        <message>
            <source>%1 statistics results are not yet written to the database %2; they are kept in %3 and written at the next start.</source>
            <translation>통계 결과 %1개가 아직 데이터베이스 %2에 기록되지 않았습니다. %3에 보관되며 다음 시작 때 기록됩니다.</translation>
        </message>
        <message>
            <source>The statistics results kept by the last run were damaged (%1); the file was kept as %2 and the %3 results that could be read are written.</source>
            <translation>지난 실행에서 보관한 통계 결과가 손상되었습니다(%1). 파일은 %2(으)로 보관되었고, 읽을 수 있는 결과 %3개를 기록합니다.</translation>
        </message>
        <message>
            <source>The statistics results kept by the last run in %1 are damaged and it cannot be set aside.</source>
            <translation>지난 실행에서 %1에 보관한 통계 결과가 손상되었으며 따로 보관할 수 없습니다.</translation>
        </message>
        <message>
            <source>Statistics results not written and not kept in a file: %1</source>
            <translation>파일에 보관되지 않은, 기록되지 않은 통계 결과: %1</translation>
        </message>
        <message>
            <source>Statistics results not written yet: %1 (kept until they can be written)</source>
            <translation>아직 기록되지 않은 통계 결과: %1 (기록할 수 있을 때까지 보관됨)</translation>
        </message>
        <message>
            <source>The statistics database %1 is in use by another program.</source>
            <translation>통계 데이터베이스 %1을(를) 다른 프로그램이 사용하고 있습니다.</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be written.</source>
            <translation>통계 데이터베이스 %1에 기록할 수 없습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovAnalystDataBase</name>
        <message>
            <source>Statistics DB open error: %1</source>
            <translation>통계 DB 열기 오류: %1</translation>
        </message>
        <message>
            <source>Statistics DB open error</source>
            <translation>통계 DB 열기 오류</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>통계</translation>
        </message>
        <message>
            <source>the file is cut short</source>
            <translation>파일이 잘려 있습니다</translation>
        </message>
        <message>
            <source>The statistics database %1 is open again.</source>
            <translation>통계 데이터베이스 %1이(가) 다시 열렸습니다.</translation>
        </message>
        <message>
            <source>The statistics database %1 cannot be read (%2) and could not be set aside; the results are kept until it can.</source>
            <translation>통계 데이터베이스 %1을(를) 읽을 수 없고(%2) 따로 옮겨 둘 수도 없습니다. 가능해질 때까지 결과를 보관합니다.</translation>
        </message>
        <message>
            <source>The statistics database %1 could not be read (%2). It was kept as %3 and a new, empty one was started.</source>
            <translation>통계 데이터베이스 %1을(를) 읽을 수 없었습니다(%2). %3(으)로 보관하고 비어 있는 새 데이터베이스를 시작했습니다.</translation>
        </message>
        <message>
            <source>%1 was replaced and the file in its place cannot be moved</source>
            <translation>%1이(가) 바뀌었고 그 자리의 파일을 옮길 수 없습니다</translation>
        </message>
        <message>
            <source>The statistics database %1 was removed while ORVI was running and cannot be written again (%2); the results are kept until it can.</source>
            <translation>ORVI 실행 중에 통계 데이터베이스 %1이(가) 삭제되었고 다시 쓸 수 없습니다(%2). 가능해질 때까지 결과를 보관합니다.</translation>
        </message>
        <message>
            <source>The statistics database %1 was removed while ORVI was running; it was written again with every result.</source>
            <translation>ORVI 실행 중에 통계 데이터베이스 %1이(가) 삭제되었습니다. 모든 결과와 함께 다시 기록했습니다.</translation>
        </message>
        <message>
            <source>The statistics database %1 was replaced while ORVI was running; it was written again with every result and the file found in its place was kept as %2.</source>
            <translation>ORVI 실행 중에 통계 데이터베이스 %1이(가) 바뀌었습니다. 모든 결과와 함께 다시 기록했고 그 자리에 있던 파일은 %2(으)로 보관했습니다.</translation>
        </message>
        <message>
            <source>The statistics database %1 was damaged while ORVI was running (%2). It was kept as %3 and a new one was started with the results of this run.</source>
            <translation>ORVI 실행 중에 통계 데이터베이스 %1이(가) 손상되었습니다(%2). %3(으)로 보관하고 이번 실행의 결과로 새 데이터베이스를 시작했습니다.</translation>
        </message>
        <message>
            <source>the tables cannot be made</source>
            <translation>테이블을 만들 수 없습니다</translation>
        </message>
        <message>
            <source>%1; it could not be set aside</source>
            <translation>%1; 따로 보관할 수 없습니다</translation>
        </message>
        <message>
            <source>The statistics database %1 is not of the shape ORVI writes (%2). It was kept as %3 and a new one was started with the %4 records that could be read from it.</source>
            <translation>통계 데이터베이스 %1의 구조가 ORVI가 기록하는 구조와 다릅니다(%2). %3(으)로 보관되었고, 그 안에서 읽을 수 있는 레코드 %4개로 새 데이터베이스를 시작했습니다.</translation>
        </message>
        <message>
            <source>The statistics database %1 had the journal of another database beside it; the journal was kept as %2 and not played back.</source>
            <translation>통계 데이터베이스 %1 옆에 다른 데이터베이스의 저널이 있었습니다. 저널은 %2(으)로 보관했으며 적용하지 않았습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovAnalystViewTab</name>
        <message>
            <source>TrayID</source>
            <translation>트레이 ID</translation>
        </message>
        <message>
            <source>Start Time</source>
            <translation>시작 시간</translation>
        </message>
        <message>
            <source>End Time</source>
            <translation>종료 시간</translation>
        </message>
        <message>
            <source>Total(M)</source>
            <translation>전체(M)</translation>
        </message>
        <message>
            <source>Good(M)</source>
            <translation>양품(M)</translation>
        </message>
        <message>
            <source>NG(M)</source>
            <translation>NG(M)</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>양품</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>OverKill</source>
            <translation>과검출</translation>
        </message>
        <message>
            <source>UnderKill</source>
            <translation>미검출</translation>
        </message>
        <message>
            <source>AlignmentError</source>
            <translation>정렬 오류</translation>
        </message>
        <message>
            <source>NoObject</source>
            <translation>대상 없음</translation>
        </message>
    </context>
    <context>
        <name>ovAnalystViewer</name>
        <message>
            <source>Analyst Viewer</source>
            <translation>통계 뷰어</translation>
        </message>
        <message>
            <source>Statistical  Period :</source>
            <translation>통계 기간 :</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>오늘</translation>
        </message>
        <message>
            <source>Last 7 Days</source>
            <translation>최근 7일</translation>
        </message>
        <message>
            <source>Last 30 Days</source>
            <translation>최근 30일</translation>
        </message>
        <message>
            <source>This Week</source>
            <translation>이번 주</translation>
        </message>
        <message>
            <source>This Month</source>
            <translation>이번 달</translation>
        </message>
        <message>
            <source>From:</source>
            <translation>시작:</translation>
        </message>
        <message>
            <source>To:</source>
            <translation>종료:</translation>
        </message>
        <message>
            <source>Update Statistics</source>
            <translation>통계 갱신</translation>
        </message>
        <message>
            <source>Export Current</source>
            <translation>현재 항목 내보내기</translation>
        </message>
        <message>
            <source>Export All</source>
            <translation>모두 내보내기</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>경고</translation>
        </message>
        <message>
            <source>Start date time is larger than end date time, please check it.</source>
            <translation>시작 일시가 종료 일시보다 늦습니다. 확인해 주십시오.</translation>
        </message>
        <message>
            <source>Do you want to delete all records in database?</source>
            <translation>데이터베이스의 모든 기록을 삭제하시겠습니까?</translation>
        </message>
        <message>
            <source>Reducing data keeping period may delete records beyond this period.</source>
            <translation>데이터 보관 기간을 줄이면 이 기간을 넘는 기록이 삭제될 수 있습니다.</translation>
        </message>
        <message>
            <source>There is no statistics table to export.</source>
            <translation>내보낼 통계 표가 없습니다.</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>%1에 쓸 수 없습니다: %2</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>CSV 파일로 저장</translation>
        </message>
        <message>
            <source>CSV (*.csv)</source>
            <translation>CSV (*.csv)</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>확장자는 CSV여야 합니다.</translation>
        </message>
        <message>
            <source>Total(M)</source>
            <translation>전체(M)</translation>
        </message>
        <message>
            <source>Good(M)</source>
            <translation>양품(M)</translation>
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
            <translation>전체 이미지:</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>양품</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>Overkill</source>
            <translation>과검출</translation>
        </message>
        <message>
            <source>Underkill</source>
            <translation>미검출</translation>
        </message>
        <message>
            <source>Alignment</source>
            <translation>정렬 오류</translation>
        </message>
        <message>
            <source>NoObject</source>
            <translation>대상 없음</translation>
        </message>
        <message>
            <source>Updating...</source>
            <translation>업데이트 중...</translation>
        </message>
    </context>
    <context>
        <name>ovAssistant_ImageLoading</name>
        <message>
            <source>ImageLoading Assistant</source>
            <translation>이미지 불러오기 도우미</translation>
        </message>
        <message>
            <source>Images In Current Folder</source>
            <translation>현재 폴더의 이미지</translation>
        </message>
        <message>
            <source>Load All Other Images</source>
            <translation>나머지 이미지 모두 불러오기</translation>
        </message>
        <message>
            <source>Cancel (in %1 secs)</source>
            <translation>취소 (%1초 후)</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
    </context>
    <context>
        <name>ovAutoUpdater</name>
        <message>
            <source>ORVI Auto Updater</source>
            <translation>ORVI 자동 업데이트</translation>
        </message>
        <message>
            <source>A new version of ORVI is available !</source>
            <translation>ORVI 새 버전을 사용할 수 있습니다!</translation>
        </message>
        <message>
            <source>ORVI 1.0.xxx is now available (you have 1.0.xxx).</source>
            <translation>ORVI 1.0.xxx을(를) 사용할 수 있습니다(현재 버전 1.0.xxx).</translation>
        </message>
        <message>
            <source>Release Notes:</source>
            <translation>릴리스 노트:</translation>
        </message>
        <message>
            <source>Remind Me Later</source>
            <translation>나중에 알림</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>다운로드</translation>
        </message>
        <message>
            <source>Update</source>
            <translation>업데이트</translation>
        </message>
        <message>
            <source>A new version of %1 is available ! </source>
            <translation>%1 새 버전을 사용할 수 있습니다! </translation>
        </message>
        <message>
            <source>%1 %2.%3.%4 is now available (You have %5.%6.%7).</source>
            <translation>%1 %2.%3.%4을(를) 사용할 수 있습니다(현재 버전 %5.%6.%7).</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Download Completed!</source>
            <translation>다운로드 완료!</translation>
        </message>
        <message>
            <source>Do you want to install new version? </source>
            <translation>새 버전을 설치하시겠습니까? </translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>파일 저장</translation>
        </message>
        <message>
            <source>Save &amp;&amp; Install</source>
            <translation>저장 &amp;&amp; 설치</translation>
        </message>
        <message>
            <source>Install</source>
            <translation>설치</translation>
        </message>
        <message>
            <source>Check Update Failed</source>
            <translation>업데이트 확인 실패</translation>
        </message>
        <message>
            <source>Please goto </source>
            <translation>최신 버전을 받으려면 </translation>
        </message>
        <message>
            <source> to get latest version</source>
            <translation> 에 접속하십시오</translation>
        </message>
        <message>
            <source>URL Error</source>
            <translation>URL 오류</translation>
        </message>
        <message>
            <source>Please directly download ORVI from </source>
            <translation>다음 주소에서 ORVI를 직접 내려받으십시오: </translation>
        </message>
        <message>
            <source>The installer could not be saved as %1.</source>
            <translation>설치 파일을 %1(으)로 저장할 수 없습니다.</translation>
        </message>
        <message>
            <source>No program on this desktop opens the installer. It was saved as %1; run it from there.</source>
            <translation>이 데스크톱에는 설치 프로그램을 여는 프로그램이 없습니다. 설치 프로그램은 %1에 저장되었습니다. 그곳에서 실행하십시오.</translation>
        </message>
        <message>
            <source>The new version could not be downloaded.</source>
            <translation>새 버전을 다운로드할 수 없습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovCore_DisplayFramework</name>
        <message>
            <source>Web image not loaded [%1]: %2</source>
            <translation>웹 이미지를 불러오지 못했습니다 [%1]: %2</translation>
        </message>
        <message>
            <source>Display Frameowork</source>
            <translation>디스플레이 프레임워크</translation>
        </message>
        <message>
            <source>Draw a %1 for %2. [Press &apos;ESC&apos; to cancel it.]</source>
            <translation>%2용 %1을(를) 그리십시오. [&apos;ESC&apos; 키를 누르면 취소됩니다.]</translation>
        </message>
        <message>
            <source>unknown file format</source>
            <translation>알 수 없는 파일 형식</translation>
        </message>
        <message>
            <source>Scene file not loaded [%1]</source>
            <translation>장면 파일을 불러오지 못했습니다 [%1]</translation>
        </message>
        <message>
            <source>Draw a %1. [Press &apos;ESC&apos; to cancel it.]</source>
            <translation>%1을(를) 그리십시오. [&apos;ESC&apos; 키를 누르면 취소됩니다.]</translation>
        </message>
        <message>
            <source> [... %1 more characters]</source>
            <translation> [... %1자 더 있음]</translation>
        </message>
        <message>
            <source>%1 gives no grey values to tools (%2): profiles, outlines and inspections need 8- or 16-bit grey.</source>
            <translation>%1은(는) 도구에 그레이 값을 제공하지 않습니다 (%2): 프로파일, 윤곽선, 검사에는 8비트 또는 16비트 그레이가 필요합니다.</translation>
        </message>
    </context>
    <context>
        <name>ovCore_ImageManager</name>
        <message>
            <source>Cannot create an image of %1 x %2</source>
            <translation>%1 x %2 크기의 이미지를 만들 수 없습니다</translation>
        </message>
        <message>
            <source>Select one or more files to open</source>
            <translation>열 파일을 하나 이상 선택하십시오</translation>
        </message>
        <message>
            <source>Image Loading Error</source>
            <translation>이미지 불러오기 오류</translation>
        </message>
        <message>
            <source>Image resolution and File size doesn&apos;t Match</source>
            <translation>이미지 해상도와 파일 크기가 맞지 않습니다</translation>
        </message>
        <message>
            <source>Image not shown [%1]: %2</source>
            <translation>이미지를 표시하지 못했습니다 [%1]: %2</translation>
        </message>
        <message>
            <source>Scene file not loaded [%1]</source>
            <translation>장면 파일을 불러오지 못했습니다 [%1]</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: %2</source>
            <translation>이미지를 불러오지 못했습니다 [%1]: %2</translation>
        </message>
        <message>
            <source>Cannot load image [%1]: not enough memory</source>
            <translation>이미지를 불러올 수 없습니다 [%1]: 메모리가 부족합니다</translation>
        </message>
        <message>
            <source>Cannot load image [%1]: %2</source>
            <translation>이미지를 불러올 수 없습니다 [%1]: %2</translation>
        </message>
        <message>
            <source>not enough memory</source>
            <translation>메모리 부족</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Alignment needs two 8-bit grey images</source>
            <translation>[정렬 도구 오류] 정렬에는 8비트 그레이 이미지 두 장이 필요합니다</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Template size %1 x %2 differs from image size %3 x %4</source>
            <translation>[정렬 도구 오류] 템플릿 크기 %1 x %2이(가) 이미지 크기 %3 x %4와(과) 다릅니다</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] %1</source>
            <translation>[정렬 도구 오류] %1</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Large-angle pre-alignment found no match</source>
            <translation>[정렬 도구 오류] 큰 각도 사전 정렬에서 일치 항목을 찾지 못했습니다</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] Alignment ROI too small %1,%2,%3,%4</source>
            <translation>[정렬 도구 오류] 정렬 ROI가 너무 작습니다 %1,%2,%3,%4</translation>
        </message>
        <message>
            <source>[Alignment Tool Error] The registration found a degenerate transform</source>
            <translation>[정렬 도구 오류] 정합 결과가 퇴화된 변환입니다</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
        <message>
            <source>The preprocessing script cannot run: image %1 has no pixels</source>
            <translation>전처리 스크립트를 실행할 수 없습니다: 이미지 %1에 픽셀이 없습니다</translation>
        </message>
        <message>
            <source>Preprocessing line skipped: %1</source>
            <translation>전처리 줄을 건너뛰었습니다: %1</translation>
        </message>
        <message>
            <source>No inspection is available to inspect image %1</source>
            <translation>이미지 %1을(를) 검사할 수 있는 검사가 없습니다</translation>
        </message>
        <message>
            <source>No inspection is available to load image %1</source>
            <translation>이미지 %1을(를) 불러올 수 있는 검사가 없습니다</translation>
        </message>
        <message>
            <source>No report writer for %1 files is installed.</source>
            <translation>%1 파일용 보고서 작성기가 설치되어 있지 않습니다.</translation>
        </message>
        <message>
            <source>[Help] The user manual is not installed.</source>
            <translation>[도움말] 사용자 설명서가 설치되어 있지 않습니다.</translation>
        </message>
        <message>
            <source>There is no PDF Reader installed.</source>
            <translation>PDF 뷰어가 설치되어 있지 않습니다.</translation>
        </message>
        <message>
            <source>Please go to </source>
            <translation>다음 주소에서 </translation>
        </message>
        <message>
            <source> to download one.</source>
            <translation> 하나를 내려받으십시오.</translation>
        </message>
        <message>
            <source>Clipboard-Image</source>
            <translation>클립보드 이미지</translation>
        </message>
        <message>
            <source>The desktop cannot be captured on this display.</source>
            <translation>이 디스플레이에서는 바탕 화면을 캡처할 수 없습니다.</translation>
        </message>
        <message>
            <source>Save Captured Image</source>
            <translation>캡처한 이미지 저장</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.tif)</source>
            <translation>이미지 (*.png *.xpm *.jpg *.bmp *.tif)</translation>
        </message>
        <message>
            <source>Cannot save the captured desktop to %1</source>
            <translation>캡처한 바탕 화면을 %1에 저장할 수 없습니다</translation>
        </message>
        <message>
            <source>Images (*.bmp)</source>
            <translation>이미지 (*.bmp)</translation>
        </message>
        <message>
            <source>Images (*.jpg)</source>
            <translation>이미지 (*.jpg)</translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>파일 저장</translation>
        </message>
        <message>
            <source>Select folder to save images</source>
            <translation>이미지를 저장할 폴더 선택</translation>
        </message>
        <message>
            <source>Save Scene</source>
            <translation>장면 저장</translation>
        </message>
        <message>
            <source>Scene (*.xml)</source>
            <translation>장면 (*.xml)</translation>
        </message>
        <message>
            <source>Select folder to save scenes</source>
            <translation>장면을 저장할 폴더 선택</translation>
        </message>
        <message>
            <source>%1 holds more than %2 measurement tools, the most an image can hold; it is not loaded.</source>
            <translation>%1에 측정 도구가 %2개를 넘게 들어 있습니다. 이미지 하나에 담을 수 있는 최대 개수를 넘으므로 불러오지 않습니다.</translation>
        </message>
        <message>
            <source>Image loading refused: %1</source>
            <translation>이미지 불러오기 거부됨: %1</translation>
        </message>
        <message>
            <source>[%1] current memory usage : %2 MB</source>
            <translation>[%1] 현재 메모리 사용량 : %2 MB</translation>
        </message>
        <message>
            <source>[%1] memory allocate : %2 MB / %3 MB (used)</source>
            <translation>[%1] 메모리 할당 : %2 MB / %3 MB (사용 중)</translation>
        </message>
        <message>
            <source>[%1] memory released : %2 MB / %3 MB (used)</source>
            <translation>[%1] 메모리 해제 : %2 MB / %3 MB (사용 중)</translation>
        </message>
        <message>
            <source>Template Source Image: %1</source>
            <translation>템플릿 원본 이미지: %1</translation>
        </message>
        <message>
            <source>Function Debug mode!</source>
            <translation>기능 디버그 모드!</translation>
        </message>
        <message>
            <source>Normal mode!</source>
            <translation>일반 모드!</translation>
        </message>
        <message>
            <source>Update Template file (%1) %2</source>
            <translation>템플릿 파일 갱신 (%1) %2</translation>
        </message>
        <message>
            <source>Image file [%1] changed since it was read: it is loaded again as a new image</source>
            <translation>이미지 파일 [%1]이(가) 읽은 뒤에 변경되었습니다: 새 이미지로 다시 불러옵니다</translation>
        </message>
        <message>
            <source>Template is not printable.</source>
            <translation>템플릿은 인쇄할 수 없습니다.</translation>
        </message>
        <message>
            <source>No image(s) loaded, please load image(s) first.</source>
            <translation>불러온 이미지가 없습니다. 먼저 이미지를 불러오십시오.</translation>
        </message>
        <message>
            <source>IM: Can not find template file (%1)</source>
            <translation>IM: 템플릿 파일을 찾을 수 없습니다 (%1)</translation>
        </message>
        <message>
            <source>IM: Template file is invalid (%1)</source>
            <translation>IM: 템플릿 파일이 올바르지 않습니다 (%1)</translation>
        </message>
        <message>
            <source>IM: Can not open Template file (%1)</source>
            <translation>IM: 템플릿 파일을 열 수 없습니다 (%1)</translation>
        </message>
        <message>
            <source>IM: Cannot find measurement tool node</source>
            <translation>IM: 측정 도구 항목을 찾을 수 없습니다</translation>
        </message>
        <message>
            <source>Template %1 cannot be read; it is not used.</source>
            <translation>템플릿 %1을(를) 읽을 수 없어 사용하지 않습니다.</translation>
        </message>
        <message>
            <source>The files of template %1 are gone from the template folder; it is taken out of the library.</source>
            <translation>템플릿 %1의 파일이 템플릿 폴더에 없습니다. 라이브러리에서 제외합니다.</translation>
        </message>
        <message>
            <source>The picture of template %1 was not replaced.</source>
            <translation>템플릿 %1의 그림이 교체되지 않았습니다.</translation>
        </message>
        <message>
            <source>Template %1 keeps its new picture as %2, which holds its pixels as they are.</source>
            <translation>템플릿 %1은(는) 새 그림을 픽셀 그대로 담을 수 있는 %2 형식으로 보관합니다.</translation>
        </message>
        <message>
            <source>the file does not exist</source>
            <translation>파일이 없습니다</translation>
        </message>
        <message>
            <source>it is not a regular file (a pipe, a device or a folder)</source>
            <translation>일반 파일이 아닙니다(파이프, 장치 또는 폴더)</translation>
        </message>
        <message>
            <source>the file cannot be opened for reading</source>
            <translation>파일을 읽기용으로 열 수 없습니다</translation>
        </message>
        <message>
            <source>The picture %1 of the template cannot be read: %2</source>
            <translation>템플릿의 그림 %1을(를) 읽을 수 없습니다: %2</translation>
        </message>
        <message>
            <source>Template %1 cannot be read; it is not used: %2</source>
            <translation>템플릿 %1을(를) 읽을 수 없어 사용하지 않습니다: %2</translation>
        </message>
        <message>
            <source>Image %1 is not judged: its pixels cannot be read</source>
            <translation>이미지 %1은(는) 판정되지 않았습니다: 픽셀을 읽을 수 없습니다</translation>
        </message>
        <message>
            <source>Image %1 is not judged: %2</source>
            <translation>이미지 %1은(는) 판정되지 않았습니다: %2</translation>
        </message>
        <message>
            <source>File [%1] is not exist</source>
            <translation>파일 [%1]이(가) 없습니다</translation>
        </message>
        <message>
            <source>Template is Locked</source>
            <translation>템플릿이 잠겨 있습니다</translation>
        </message>
        <message>
            <source>it is a link that leads back to itself</source>
            <translation>자기 자신으로 되돌아오는 링크입니다</translation>
        </message>
        <message>
            <source>Current memory usage: %1 MB</source>
            <translation>현재 메모리 사용량: %1 MB</translation>
        </message>
        <message>
            <source>Report</source>
            <translation>보고서</translation>
        </message>
        <message>
            <source>Image Save</source>
            <translation>이미지 저장</translation>
        </message>
    </context>
    <context>
        <name>ovCore_TemplateFile</name>
        <message>
            <source>%1 is a link; files in the template folder are not written through links.</source>
            <translation>%1은(는) 링크입니다. 템플릿 폴더의 파일은 링크를 통해 쓰지 않습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovCore_ViewshotManager</name>
        <message>
            <source>[Viewshot] take view short %1 ms</source>
            <translation>[Viewshot] 화면 캡처 %1 ms 소요</translation>
        </message>
        <message>
            <source>[Viewshot] %1 pictures of inspected views could not be written to the cache folder %2 and ORVI is past its memory limit: they are not kept, and the reports show the images without them.</source>
            <translation>[Viewshot] 검사한 화면의 그림 %1개를 캐시 폴더 %2에 쓸 수 없고 ORVI가 메모리 한도를 넘었습니다: 그림을 보관하지 않으며 보고서에는 그림 없이 이미지가 표시됩니다.</translation>
        </message>
        <message>
            <source>it is not the picture that was written there</source>
            <translation>거기에 기록된 그림이 아닙니다</translation>
        </message>
        <message>
            <source>[Viewshot] The picture of the inspected view cannot be read back from %1: %2. The report shows the image without it.</source>
            <translation>[Viewshot] 검사한 화면의 그림을 %1에서 다시 읽을 수 없습니다: %2. 보고서에는 그림 없이 이미지가 표시됩니다.</translation>
        </message>
    </context>
    <context>
        <name>ovDamagedFile</name>
        <message>
            <source>it holds NUL bytes</source>
            <translation>NUL 바이트가 들어 있습니다</translation>
        </message>
        <message>
            <source>%1 line(s) of it are no settings</source>
            <translation>그 중 %1줄은 설정이 아닙니다</translation>
        </message>
    </context>
    <context>
        <name>ovDatabase</name>
        <message>
            <source>DB open error</source>
            <translation>DB 열기 오류</translation>
        </message>
        <message>
            <source>DB open error: %1</source>
            <translation>DB 열기 오류: %1</translation>
        </message>
        <message>
            <source>The images could not be added to the group %1.</source>
            <translation>이미지를 그룹 %1에 추가하지 못했습니다.</translation>
        </message>
        <message>
            <source>The comments could not be saved.</source>
            <translation>메모를 저장하지 못했습니다.</translation>
        </message>
        <message>
            <source>The image library %1 is open again.</source>
            <translation>이미지 라이브러리 %1이(가) 다시 열렸습니다.</translation>
        </message>
        <message>
            <source>The image library %1 could not be read (%2). It was kept as %3 and a new, empty one was started.</source>
            <translation>이미지 라이브러리 %1을(를) 읽을 수 없었습니다(%2). %3(으)로 보관하고 비어 있는 새 라이브러리를 시작했습니다.</translation>
        </message>
        <message>
            <source>%1; it could not be set aside</source>
            <translation>%1. 따로 옮겨 둘 수 없습니다</translation>
        </message>
        <message>
            <source>the file is cut short</source>
            <translation>파일이 잘려 있습니다</translation>
        </message>
        <message>
            <source>%1 was replaced and the file in its place cannot be moved</source>
            <translation>%1이(가) 바뀌었고 그 자리의 파일을 옮길 수 없습니다</translation>
        </message>
        <message>
            <source>The image library %1 was removed while ORVI was running and cannot be written again (%2); new images are kept until it can.</source>
            <translation>ORVI 실행 중에 이미지 라이브러리 %1이(가) 삭제되었고 다시 쓸 수 없습니다(%2). 가능해질 때까지 새 이미지를 보관합니다.</translation>
        </message>
        <message>
            <source>The image library %1 was removed while ORVI was running; it was written again with every image.</source>
            <translation>ORVI 실행 중에 이미지 라이브러리 %1이(가) 삭제되었습니다. 모든 이미지와 함께 다시 기록했습니다.</translation>
        </message>
        <message>
            <source>The image library %1 was replaced while ORVI was running; it was written again with every image and the file found in its place was kept as %2.</source>
            <translation>ORVI 실행 중에 이미지 라이브러리 %1이(가) 바뀌었습니다. 모든 이미지와 함께 다시 기록했고 그 자리에 있던 파일은 %2(으)로 보관했습니다.</translation>
        </message>
        <message>
            <source>The image library %1 was damaged while ORVI was running (%2). It was kept as %3 and a new one was started with the images of this run.</source>
            <translation>ORVI 실행 중에 이미지 라이브러리 %1이(가) 손상되었습니다(%2). %3(으)로 보관하고 이번 실행의 이미지로 새 라이브러리를 시작했습니다.</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written (%2); new images are kept and written once it can be.</source>
            <translation>이미지 라이브러리 %1에 쓸 수 없습니다(%2). 새 이미지는 보관되며 쓸 수 있게 되면 기록됩니다.</translation>
        </message>
        <message>
            <source>The kept images were written to the image library.</source>
            <translation>보관했던 이미지를 이미지 라이브러리에 기록했습니다.</translation>
        </message>
        <message>
            <source>%1 images kept by the last run are written to the image library now.</source>
            <translation>지난 실행에서 보관한 이미지 %1개를 지금 이미지 라이브러리에 기록합니다.</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written yet (%2); the images kept by the last run are written once it can be.</source>
            <translation>이미지 라이브러리 %1에 아직 쓸 수 없습니다(%2). 지난 실행에서 보관한 이미지는 쓸 수 있게 되면 기록됩니다.</translation>
        </message>
        <message>
            <source>%1 images could not be written to the image library %2 and are lost at quit: neither the library nor a file to keep them can be written.</source>
            <translation>이미지 %1개를 이미지 라이브러리 %2에 쓸 수 없어 종료하면 사라집니다. 라이브러리와 보관 파일 모두 쓸 수 없습니다.</translation>
        </message>
        <message>
            <source>%1 images are not yet written to the image library %2; they are kept in %3 and written at the next start.</source>
            <translation>이미지 %1개가 아직 이미지 라이브러리 %2에 기록되지 않았습니다. %3에 보관되며 다음 시작 때 기록됩니다.</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written (%2); the changes are kept and written once it can be.</source>
            <translation>이미지 라이브러리 %1에 쓸 수 없습니다(%2). 변경 내용은 보관되며 쓸 수 있게 되면 기록됩니다.</translation>
        </message>
        <message>
            <source>The kept changes were written to the image library.</source>
            <translation>보관된 변경 내용이 이미지 라이브러리에 기록되었습니다.</translation>
        </message>
        <message>
            <source>%1 changes kept by the last run are written to the image library now.</source>
            <translation>지난 실행에서 보관된 변경 %1건을 지금 이미지 라이브러리에 기록합니다.</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written yet (%2); the changes kept by the last run are written once it can be.</source>
            <translation>이미지 라이브러리 %1에 아직 쓸 수 없습니다(%2). 지난 실행에서 보관된 변경 내용은 쓸 수 있게 되면 기록됩니다.</translation>
        </message>
        <message>
            <source>%1 changes could not be written to the image library %2 and are lost at quit: neither the library nor a file to keep them can be written.</source>
            <translation>변경 %1건을 이미지 라이브러리 %2에 기록할 수 없어 종료 시 사라집니다. 라이브러리에도, 보관할 파일에도 쓸 수 없습니다.</translation>
        </message>
        <message>
            <source>%1 changes are not yet written to the image library %2; they are kept in %3 and written at the next start.</source>
            <translation>변경 %1건이 아직 이미지 라이브러리 %2에 기록되지 않았습니다. %3에 보관되며 다음 시작 시 기록됩니다.</translation>
        </message>
        <message>
            <source>The image library %1 is not of the shape ORVI writes (%2). It was kept as %3 and a new one was started with the %4 records that could be read from it.</source>
            <translation>이미지 라이브러리 %1의 구조가 ORVI가 기록하는 구조와 다릅니다(%2). %3(으)로 보관되었고, 그 안에서 읽을 수 있는 레코드 %4개로 새 라이브러리를 시작했습니다.</translation>
        </message>
        <message>
            <source>The images and changes of the image library kept by the last run were damaged (%1); the file was kept as %2 and the %3 that could be read are written.</source>
            <translation>지난 실행에서 보관한 이미지 라이브러리의 이미지와 변경이 손상되었습니다(%1). 파일은 %2(으)로 보관되었고, 읽을 수 있는 %3건을 기록합니다.</translation>
        </message>
        <message>
            <source>The images and changes of the image library kept by the last run in %1 are damaged and it cannot be set aside.</source>
            <translation>지난 실행에서 %1에 보관한 이미지 라이브러리의 이미지와 변경이 손상되었으며 따로 보관할 수 없습니다.</translation>
        </message>
        <message>
            <source>Image library changes not written and not kept in a file: %1</source>
            <translation>파일에 보관되지 않은, 기록되지 않은 이미지 라이브러리 변경: %1</translation>
        </message>
        <message>
            <source>Image library pictures not written yet: %1 (kept until they can be written)</source>
            <translation>아직 기록되지 않은 이미지 라이브러리 그림: %1 (기록할 수 있을 때까지 보관됨)</translation>
        </message>
        <message>
            <source>Image library changes not written yet: %1 (kept until they can be written)</source>
            <translation>아직 기록되지 않은 이미지 라이브러리 변경: %1 (기록할 수 있을 때까지 보관됨)</translation>
        </message>
        <message>
            <source>The image library %1 cannot be written.</source>
            <translation>이미지 라이브러리 %1에 기록할 수 없습니다.</translation>
        </message>
        <message>
            <source>The image library %1 had the journal of another database beside it; the journal was kept as %2 and not played back.</source>
            <translation>이미지 라이브러리 %1 옆에 다른 데이터베이스의 저널이 있었습니다. 저널은 %2(으)로 보관했으며 적용하지 않았습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovDatabase_MainUI</name>
        <message>
            <source>Last Import</source>
            <translation>마지막 가져오기</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>오늘</translation>
        </message>
        <message>
            <source>Yesterday</source>
            <translation>어제</translation>
        </message>
        <message>
            <source>This Week</source>
            <translation>이번 주</translation>
        </message>
        <message>
            <source>Last Week</source>
            <translation>지난주</translation>
        </message>
        <message>
            <source>This Month</source>
            <translation>이번 달</translation>
        </message>
        <message>
            <source>Last Month</source>
            <translation>지난달</translation>
        </message>
        <message>
            <source>This Year</source>
            <translation>올해</translation>
        </message>
        <message>
            <source>VDatabaseUI</source>
            <translation>VDatabaseUI</translation>
        </message>
        <message>
            <source>Import Images</source>
            <translation>이미지 가져오기</translation>
        </message>
        <message>
            <source>All Images</source>
            <translation>모든 이미지</translation>
        </message>
        <message>
            <source>Recent</source>
            <translation>최근 항목</translation>
        </message>
        <message>
            <source>Favorites</source>
            <translation>즐겨찾기</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Templates</source>
            <translation>템플릿</translation>
        </message>
        <message>
            <source>Inspected</source>
            <translation>검사됨</translation>
        </message>
        <message>
            <source>Time </source>
            <translation>시간 </translation>
        </message>
        <message>
            <source>Customized Groups</source>
            <translation>사용자 그룹</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>그룹 추가</translation>
        </message>
        <message>
            <source>Remove Group</source>
            <translation>그룹 제거</translation>
        </message>
        <message>
            <source>Rename Group</source>
            <translation>그룹 이름 변경</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>이름 변경</translation>
        </message>
        <message>
            <source>Thumbnails</source>
            <translation>썸네일</translation>
        </message>
        <message>
            <source>Folders only</source>
            <translation>폴더만</translation>
        </message>
        <message>
            <source>Add a Group</source>
            <translation>그룹 추가</translation>
        </message>
        <message>
            <source>Group Name: </source>
            <translation>그룹 이름: </translation>
        </message>
        <message>
            <source>Group Exists</source>
            <translation>그룹이 이미 있음</translation>
        </message>
        <message>
            <source>The group name already exists</source>
            <translation>같은 이름의 그룹이 이미 있습니다</translation>
        </message>
        <message>
            <source>Delete group [ %1 ] ? </source>
            <translation>그룹 [ %1 ]을(를) 삭제하시겠습니까? </translation>
        </message>
        <message>
            <source>Delete Selected Groups ?</source>
            <translation>선택한 그룹을 삭제하시겠습니까?</translation>
        </message>
        <message>
            <source>Rename a Group</source>
            <translation>그룹 이름 변경</translation>
        </message>
        <message>
            <source>New Group Name: </source>
            <translation>새 그룹 이름: </translation>
        </message>
        <message>
            <source>Recent Images</source>
            <translation>최근 이미지</translation>
        </message>
        <message>
            <source>Favorite Images</source>
            <translation>즐겨찾는 이미지</translation>
        </message>
        <message>
            <source>Inspected Images</source>
            <translation>검사한 이미지</translation>
        </message>
        <message>
            <source>Good Images</source>
            <translation>양품 이미지</translation>
        </message>
        <message>
            <source>Defect Images</source>
            <translation>불량 이미지</translation>
        </message>
        <message>
            <source>Last Imported</source>
            <translation>마지막 가져오기</translation>
        </message>
        <message>
            <source>This week</source>
            <translation>이번 주</translation>
        </message>
        <message>
            <source>ORVI Library</source>
            <translation>ORVI 라이브러리</translation>
        </message>
        <message>
            <source>COMMENTS</source>
            <translation>메모</translation>
        </message>
        <message>
            <source>Display %1/%2 | Selected %3 %4</source>
            <translation>표시 %1/%2 | 선택 %3 %4</translation>
        </message>
        <message>
            <source>This file could not be read and was not imported:</source>
            <translation>이 파일은 읽을 수 없어 가져오지 않았습니다:</translation>
        </message>
        <message>
            <source>%1 of the %2 files chosen could not be read and were not imported:</source>
            <translation>선택한 파일 %2개 중 %1개는 읽을 수 없어 가져오지 않았습니다:</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>외 %1개</translation>
        </message>
        <message>
            <source>Images not imported</source>
            <translation>가져오지 않은 이미지</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Importing %1 images...</source>
            <translation>이미지 %1개를 가져오는 중...</translation>
        </message>
    </context>
    <context>
        <name>ovDatabase_View</name>
        <message>
            <source>Rename Image</source>
            <translation>이미지 이름 변경</translation>
        </message>
        <message>
            <source>New Filename: </source>
            <translation>새 파일 이름: </translation>
        </message>
        <message>
            <source>Add to Group</source>
            <translation>그룹에 추가</translation>
        </message>
        <message>
            <source>[%1 images]</source>
            <translation>[이미지 %1개]</translation>
        </message>
        <message>
            <source>Open Image</source>
            <translation>이미지 열기</translation>
        </message>
        <message>
            <source>Select Folder</source>
            <translation>폴더 선택</translation>
        </message>
        <message>
            <source>Copy Path</source>
            <translation>경로 복사</translation>
        </message>
        <message>
            <source>Show in Explorer</source>
            <translation>파일 관리자에서 보기</translation>
        </message>
        <message>
            <source>Remove from Favorite</source>
            <translation>즐겨찾기에서 제거</translation>
        </message>
        <message>
            <source>Add to Favorite</source>
            <translation>즐겨찾기에 추가</translation>
        </message>
        <message>
            <source>Remove from Library</source>
            <translation>라이브러리에서 제거</translation>
        </message>
        <message>
            <source>Remove Folder</source>
            <translation>폴더 제거</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_Calibration</name>
        <message>
            <source>Calibration Dialog</source>
            <translation>캘리브레이션 대화 상자</translation>
        </message>
        <message>
            <source>Related Properties</source>
            <translation>관련 속성</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>확인</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Image is not calibrated</source>
            <translation>이미지가 캘리브레이션되지 않았습니다</translation>
        </message>
        <message>
            <source>Image is calibrated</source>
            <translation>이미지가 캘리브레이션되었습니다</translation>
        </message>
        <message>
            <source>Image Properties</source>
            <translation>이미지 속성</translation>
        </message>
        <message>
            <source>Item :</source>
            <translation>항목 :</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>폭</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>높이</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>면적</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>길이</translation>
        </message>
        <message>
            <source>%1 (pixels)</source>
            <translation>%1 (픽셀)</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_ImageProperty</name>
        <message>
            <source>CaliSource</source>
            <translation>보정 기준 단위</translation>
        </message>
        <message>
            <source>CaliSourceValue</source>
            <translation>보정 기준 값</translation>
        </message>
        <message>
            <source>CaliTarget</source>
            <translation>보정 대상 단위</translation>
        </message>
        <message>
            <source>CaliTargetValue</source>
            <translation>보정 대상 값</translation>
        </message>
        <message>
            <source>Calibrated</source>
            <translation>캘리브레이션됨</translation>
        </message>
        <message>
            <source>DefaultMax</source>
            <translation>기본 최대값</translation>
        </message>
        <message>
            <source>DefaultMin</source>
            <translation>기본 최소값</translation>
        </message>
        <message>
            <source>DisplayMax</source>
            <translation>표시 최대값</translation>
        </message>
        <message>
            <source>DisplayMin</source>
            <translation>표시 최소값</translation>
        </message>
        <message>
            <source>FilterSizePatch</source>
            <translation>필터 패치 크기</translation>
        </message>
        <message>
            <source>Resolution</source>
            <translation>해상도</translation>
        </message>
        <message>
            <source>Scaled</source>
            <translation>배율</translation>
        </message>
        <message>
            <source>ScenePosX</source>
            <translation>장면 위치 X</translation>
        </message>
        <message>
            <source>ScenePosY</source>
            <translation>장면 위치 Y</translation>
        </message>
        <message>
            <source>UseRegistration</source>
            <translation>정합 사용</translation>
        </message>
        <message>
            <source>Image Property</source>
            <translation>이미지 속성</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_LoadRawImage</name>
        <message>
            <source>Load Raw Image</source>
            <translation>RAW 이미지 열기</translation>
        </message>
        <message>
            <source>Image Type : </source>
            <translation>이미지 형식 : </translation>
        </message>
        <message>
            <source>8-bit</source>
            <translation>8비트</translation>
        </message>
        <message>
            <source>16-bit Unsigned</source>
            <translation>16비트 부호 없음</translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>폭 :</translation>
        </message>
        <message>
            <source>Height : </source>
            <translation>높이 : </translation>
        </message>
        <message>
            <source>Apply to next images</source>
            <translation>다음 이미지에도 적용</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_MTSettings</name>
        <message>
            <source>MT Settings</source>
            <translation>MT 설정</translation>
        </message>
        <message>
            <source>Drawing Mode</source>
            <translation>그리기 모드</translation>
        </message>
        <message>
            <source>Draw Measurement Tool Continuously</source>
            <translation>측정 도구 연속 그리기</translation>
        </message>
        <message>
            <source>Radius Inspection</source>
            <translation>반지름 검사</translation>
        </message>
        <message>
            <source>Enable</source>
            <translation>사용</translation>
        </message>
        <message>
            <source>GOOD if radius is between:</source>
            <translation>반지름이 다음 범위면 GOOD:</translation>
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
            <translation>GOOD/NG 표시 크기:</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_MrgReport</name>
        <message>
            <source>Report integrator</source>
            <translation>보고서 통합기</translation>
        </message>
        <message>
            <source>IO</source>
            <translation>입출력</translation>
        </message>
        <message>
            <source>Load</source>
            <translation>불러오기</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>저장</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>편집</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>위로</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>아래로</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>제거</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>지우기</translation>
        </message>
        <message>
            <source>Progress</source>
            <translation>진행</translation>
        </message>
        <message>
            <source>File</source>
            <translation>파일</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>오류</translation>
        </message>
        <message>
            <source>The merge ended without writing %1. The error list says why.</source>
            <translation>%1을(를) 쓰지 못하고 병합이 끝났습니다. 오류 목록에서 이유를 확인하십시오.</translation>
        </message>
        <message>
            <source>The reports were merged into %1, with %2 error(s) in the error list.</source>
            <translation>보고서를 %1(으)로 병합했습니다. 오류 목록에 오류 %2건이 있습니다.</translation>
        </message>
        <message>
            <source>The reports were merged into %1.</source>
            <translation>보고서를 %1(으)로 병합했습니다.</translation>
        </message>
        <message>
            <source>Report integration</source>
            <translation>보고서 통합</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_NewImage</name>
        <message>
            <source>Create New Image</source>
            <translation>새 이미지 만들기</translation>
        </message>
        <message>
            <source>Name :</source>
            <translation>이름 :</translation>
        </message>
        <message>
            <source>Untitled</source>
            <translation>제목 없음</translation>
        </message>
        <message>
            <source>Image Type : </source>
            <translation>이미지 형식 : </translation>
        </message>
        <message>
            <source>8-bit Unsigned</source>
            <translation>8비트 부호 없음</translation>
        </message>
        <message>
            <source>16-bit Unsigned</source>
            <translation>16비트 부호 없음</translation>
        </message>
        <message>
            <source>RGB</source>
            <translation>RGB</translation>
        </message>
        <message>
            <source>Width :</source>
            <translation>폭 :</translation>
        </message>
        <message>
            <source>Height : </source>
            <translation>높이 : </translation>
        </message>
        <message>
            <source>Fill Color:</source>
            <translation>채우기 색:</translation>
        </message>
        <message>
            <source>Black</source>
            <translation>검정</translation>
        </message>
        <message>
            <source>Gray</source>
            <translation>회색</translation>
        </message>
        <message>
            <source>White</source>
            <translation>흰색</translation>
        </message>
    </context>
    <context>
        <name>ovDialog_getTemplateAndROI</name>
        <message>
            <source>Get Template And ROI</source>
            <translation>템플릿 및 ROI 가져오기</translation>
        </message>
        <message>
            <source>Choose Template and ROI</source>
            <translation>템플릿과 ROI 선택</translation>
        </message>
        <message>
            <source>Template:</source>
            <translation>템플릿:</translation>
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
            <translation>파일이 손상되었습니다: DICOM 데이터가 어떤 영상 파일보다도 깊게 중첩되어 있거나 더 많은 부분을 담고 있습니다</translation>
        </message>
        <message>
            <source>the file is damaged: its DICOM data are cut short or do not hold the picture its header describes</source>
            <translation>파일이 손상되었습니다: DICOM 데이터가 잘렸거나 헤더가 설명하는 영상을 담고 있지 않습니다</translation>
        </message>
        <message>
            <source>its DICOM pixel data are of a kind that is not supported</source>
            <translation>DICOM 픽셀 데이터의 형식이 지원되지 않습니다</translation>
        </message>
        <message>
            <source>its picture is too large for the memory left</source>
            <translation>영상이 남은 메모리에 비해 너무 큽니다</translation>
        </message>
        <message>
            <source>the file is damaged: its DICOM pixel data claim more frames, or are split into more fragments, than any picture has</source>
            <translation>파일이 손상되었습니다: DICOM 픽셀 데이터가 어떤 그림보다도 많은 프레임을 주장하거나 많은 조각으로 나뉘어 있습니다</translation>
        </message>
        <message>
            <source>the file is damaged: its colour palette holds fewer entries than it claims</source>
            <translation>파일이 손상되었습니다: 색상 팔레트의 항목 수가 선언된 것보다 적습니다</translation>
        </message>
    </context>
    <context>
        <name>ovDirectoryWatcher</name>
        <message>
            <source>skipped</source>
            <translation>건너뜀</translation>
        </message>
        <message>
            <source>ORVI answers again.</source>
            <translation>ORVI가 다시 응답합니다.</translation>
        </message>
        <message>
            <source>The reply port is in use by another program: ORVI&apos;s answers cannot be received.</source>
            <translation>응답 포트를 다른 프로그램이 사용 중입니다: ORVI의 응답을 받을 수 없습니다.</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>정지</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>시작</translation>
        </message>
        <message>
            <source>Model Name</source>
            <translation>모델 이름</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>Modified</source>
            <translation>수정 시각</translation>
        </message>
        <message>
            <source>Template</source>
            <translation>템플릿</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>%1 could not be read; it was kept as %2.</source>
            <translation>%1을(를) 읽을 수 없어 %2(으)로 보관했습니다.</translation>
        </message>
        <message>
            <source>%1 cannot be opened; it will not be overwritten.</source>
            <translation>%1을(를) 열 수 없습니다. 덮어쓰지 않습니다.</translation>
        </message>
        <message>
            <source>The models could not be saved: %1</source>
            <translation>모델을 저장하지 못했습니다: %1</translation>
        </message>
        <message>
            <source>Saved to %1.</source>
            <translation>%1에 저장했습니다.</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>경고</translation>
        </message>
        <message>
            <source>Model name already exist, please choose another one.</source>
            <translation>같은 모델 이름이 이미 있습니다. 다른 이름을 선택하십시오.</translation>
        </message>
        <message>
            <source>A name may not contain &quot;;&quot; or control characters.</source>
            <translation>이름에 &quot;;&quot; 또는 제어 문자를 쓸 수 없습니다.</translation>
        </message>
        <message>
            <source>Template name already exist, please choose another one.</source>
            <translation>같은 템플릿 이름이 이미 있습니다. 다른 이름을 선택하십시오.</translation>
        </message>
        <message>
            <source>Select folder to save images</source>
            <translation>이미지를 저장할 폴더 선택</translation>
        </message>
        <message>
            <source>Directory does not exist, please choose another one.</source>
            <translation>디렉터리가 없습니다. 다른 디렉터리를 선택하십시오.</translation>
        </message>
        <message>
            <source>Report file path is not correct, please check it.</source>
            <translation>보고서 파일 경로가 올바르지 않습니다. 확인해 주십시오.</translation>
        </message>
        <message>
            <source>Images listed by more than one template (the last template is used): %1</source>
            <translation>둘 이상의 템플릿에 지정된 이미지(마지막 템플릿 사용): %1</translation>
        </message>
        <message>
            <source>Watching %1.</source>
            <translation>%1 감시 중.</translation>
        </message>
        <message>
            <source>%1 image(s) could not be deleted.</source>
            <translation>이미지 %1장을 삭제하지 못했습니다.</translation>
        </message>
        <message>
            <source>ORVI has not answered yet; its answer is still awaited. %1 image(s) wait.</source>
            <translation>ORVI가 아직 응답하지 않았습니다. 응답을 기다리는 중입니다. 대기 중인 이미지: %1장.</translation>
        </message>
        <message>
            <source>Watching %1. The list of recent folders could not be saved to %2.</source>
            <translation>%1 폴더를 감시하는 중입니다. 최근 폴더 목록을 %2에 저장할 수 없습니다.</translation>
        </message>
        <message>
            <source>English</source>
            <translation>영어</translation>
        </message>
        <message>
            <source>Waiting for room in ORVI: %1</source>
            <translation>ORVI의 여유를 기다리는 이미지: %1</translation>
        </message>
    </context>
    <context>
        <name>ovDirectoryWatcherClass</name>
        <message>
            <source>ORVI - Auto Inspection Assistant</source>
            <translation>ORVI - 자동 검사 도우미</translation>
        </message>
        <message>
            <source>Inspection Mode</source>
            <translation>검사 모드</translation>
        </message>
        <message>
            <source>View Mode</source>
            <translation>보기 모드</translation>
        </message>
        <message>
            <source>Clear ORVI</source>
            <translation>ORVI 비우기</translation>
        </message>
        <message>
            <source>Clear Images in Path</source>
            <translation>경로의 이미지 지우기</translation>
        </message>
        <message>
            <source>Path : </source>
            <translation>경로 : </translation>
        </message>
        <message>
            <source>New Model</source>
            <translation>새 모델</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>삭제</translation>
        </message>
        <message>
            <source>Duplicate</source>
            <translation>복제</translation>
        </message>
        <message>
            <source>New Template</source>
            <translation>새 템플릿</translation>
        </message>
        <message>
            <source>Save </source>
            <translation>저장 </translation>
        </message>
        <message>
            <source>Turn to Post Inspection After Inspected </source>
            <translation>검사 후 후검사로 전환 </translation>
        </message>
        <message>
            <source>Images</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>Image Settings</source>
            <translation>이미지 설정</translation>
        </message>
        <message>
            <source>Calibrate Each Image</source>
            <translation>이미지마다 캘리브레이션</translation>
        </message>
        <message>
            <source>pixel(s)</source>
            <translation>픽셀</translation>
        </message>
        <message>
            <source>Inspection Settings</source>
            <translation>검사 설정</translation>
        </message>
        <message>
            <source>Capture Inspected Image</source>
            <translation>검사한 이미지 캡처</translation>
        </message>
        <message>
            <source>Capture NG Image</source>
            <translation>NG 이미지 캡처</translation>
        </message>
        <message>
            <source>Capture Good Image</source>
            <translation>양품 이미지 캡처</translation>
        </message>
        <message>
            <source>Saving Path:</source>
            <translation>저장 경로:</translation>
        </message>
        <message>
            <source>Post Inspection Settings</source>
            <translation>후검사 설정</translation>
        </message>
        <message>
            <source>Generate Report</source>
            <translation>보고서 생성</translation>
        </message>
        <message>
            <source>File Name:</source>
            <translation>파일 이름:</translation>
        </message>
        <message>
            <source>DateTime</source>
            <translation>날짜시간</translation>
        </message>
        <message>
            <source>Clear Operation</source>
            <translation>정리 작업</translation>
        </message>
        <message>
            <source>Delete All Images In Folder</source>
            <translation>폴더의 모든 이미지 삭제</translation>
        </message>
    </context>
    <context>
        <name>ovDock_Histogram</name>
        <message>
            <source>Histogram</source>
            <translation>히스토그램</translation>
        </message>
        <message>
            <source>Min:</source>
            <translation>최소:</translation>
        </message>
        <message>
            <source>Max:</source>
            <translation>최대:</translation>
        </message>
        <message>
            <source>Mean:</source>
            <translation>평균:</translation>
        </message>
        <message>
            <source>StdDev:</source>
            <translation>표준편차:</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>프로파일</translation>
        </message>
    </context>
    <context>
        <name>ovDock_ImageFilters</name>
        <message>
            <source>Image Filters</source>
            <translation>이미지 필터</translation>
        </message>
    </context>
    <context>
        <name>ovDock_Images</name>
        <message>
            <source>Load Images</source>
            <translation>이미지 열기</translation>
        </message>
        <message>
            <source>Show Assistant</source>
            <translation>도우미 표시</translation>
        </message>
        <message>
            <source>Create Template</source>
            <translation>템플릿 만들기</translation>
        </message>
        <message>
            <source>Duplicate</source>
            <translation>복제</translation>
        </message>
        <message>
            <source>Save Image(s)</source>
            <translation>이미지 저장</translation>
        </message>
        <message>
            <source>Save All Images</source>
            <translation>모든 이미지 저장</translation>
        </message>
        <message>
            <source>Load Scenes</source>
            <translation>장면 열기</translation>
        </message>
        <message>
            <source>Save Scene(s)</source>
            <translation>장면 저장</translation>
        </message>
        <message>
            <source>Recent Images</source>
            <translation>최근 이미지</translation>
        </message>
        <message>
            <source>Clear History</source>
            <translation>기록 지우기</translation>
        </message>
        <message>
            <source>All</source>
            <translation>전체</translation>
        </message>
        <message>
            <source>Time Interval</source>
            <translation>시간 간격</translation>
        </message>
        <message>
            <source> Second</source>
            <translation> 초</translation>
        </message>
        <message>
            <source>Image List</source>
            <translation>이미지 목록</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source> Seconds</source>
            <translation> 초</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>필터</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>양품</translation>
        </message>
    </context>
    <context>
        <name>ovDock_MTReport</name>
        <message>
            <source>Measurement Tools</source>
            <translation>측정 도구</translation>
        </message>
        <message>
            <source>Export Setting</source>
            <translation>내보내기 설정</translation>
        </message>
        <message>
            <source>MT Info</source>
            <translation>MT 정보</translation>
        </message>
        <message>
            <source>Measurement Tools (in %1)</source>
            <translation>측정 도구 (%1)</translation>
        </message>
    </context>
    <context>
        <name>ovDock_MTUsage</name>
        <message>
            <source>Please Select One MT</source>
            <translation>MT를 하나 선택하십시오</translation>
        </message>
        <message>
            <source>No Usage</source>
            <translation>용도 없음</translation>
        </message>
        <message>
            <source>Tool1 ( Image Alignment )</source>
            <translation>도구1 ( 이미지 정렬 )</translation>
        </message>
        <message>
            <source>Tool for helping image alignment</source>
            <translation>이미지 정렬을 돕는 도구</translation>
        </message>
        <message>
            <source>Tool2 ( Void Inspection )</source>
            <translation>도구2 ( 보이드 검사 )</translation>
        </message>
        <message>
            <source>Tool for Void inspection</source>
            <translation>보이드 검사용 도구</translation>
        </message>
        <message>
            <source>Tool3 ( BGA Detection )</source>
            <translation>도구3 ( BGA 검출 )</translation>
        </message>
        <message>
            <source>Tool for detecting BGA inside it</source>
            <translation>내부의 BGA를 검출하는 도구</translation>
        </message>
        <message>
            <source>Mask1 ( Entire Area as No Void )</source>
            <translation>마스크1 ( 전체 영역을 비보이드로 )</translation>
        </message>
        <message>
            <source>Set entire area as No Void area</source>
            <translation>전체 영역을 비보이드 영역으로 설정</translation>
        </message>
        <message>
            <source>Mask2 ( Entire Area as Void )</source>
            <translation>마스크2 ( 전체 영역을 보이드로 )</translation>
        </message>
        <message>
            <source>Set entire area as a Void</source>
            <translation>전체 영역을 보이드로 설정</translation>
        </message>
        <message>
            <source>Mask3 ( Segmented Area as Void )</source>
            <translation>마스크3 ( 분할 영역을 보이드로 )</translation>
        </message>
        <message>
            <source>Set segmented area as Void</source>
            <translation>분할된 영역을 보이드로 설정</translation>
        </message>
        <message>
            <source>Mask4 ( X-Ray Attenuation Mask )</source>
            <translation>마스크4 ( X선 감쇠 마스크 )</translation>
        </message>
        <message>
            <source>Mask5 ( Segmented Area as Base )</source>
            <translation>마스크5 ( 분할 영역을 기준으로 )</translation>
        </message>
        <message>
            <source>Mask6 ( Segmented Area as Mask )</source>
            <translation>마스크6 ( 분할 영역을 마스크로 )</translation>
        </message>
        <message>
            <source>Grouping1 ( Void Results Grouping )</source>
            <translation>그룹1 ( 보이드 결과 그룹화 )</translation>
        </message>
        <message>
            <source>Voids results will be recalculate and base area is grouping tool&apos;s area</source>
            <translation>보이드 결과를 다시 계산하며 기준 면적은 그룹 도구의 면적입니다</translation>
        </message>
        <message>
            <source>Grouping2 ( MT Evaluation Grouping )</source>
            <translation>그룹2 ( MT 평가 그룹화 )</translation>
        </message>
        <message>
            <source>If any ROI is NG, the grouping tool is NG. If all Good, the grouping tool is Good.</source>
            <translation>ROI 중 하나라도 NG이면 그룹 도구는 NG이고, 모두 양품이면 그룹 도구는 양품입니다.</translation>
        </message>
        <message>
            <source>Grouping3 ( PCB Evaluation Grouping )</source>
            <translation>그룹3 ( PCB 평가 그룹화 )</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 용도</translation>
        </message>
        <message>
            <source>MT ID: </source>
            <translation>MT 번호: </translation>
        </message>
        <message>
            <source>Based On Groupg ROI Area</source>
            <translation>그룹 ROI 면적 기준</translation>
        </message>
    </context>
    <context>
        <name>ovDock_Templates</name>
        <message>
            <source>Template folder</source>
            <translation>템플릿 폴더</translation>
        </message>
        <message>
            <source>Unlock template editing</source>
            <translation>템플릿 편집 잠금 해제</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>필터</translation>
        </message>
        <message>
            <source>Templates</source>
            <translation>템플릿</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>그룹 추가</translation>
        </message>
        <message>
            <source>Move to Group</source>
            <translation>그룹으로 이동</translation>
        </message>
        <message>
            <source>%1 needs administrator rights: unlock the template library first.</source>
            <translation>%1에는 관리자 권한이 필요합니다. 먼저 템플릿 라이브러리의 잠금을 해제하십시오.</translation>
        </message>
        <message>
            <source>Template library unlocked without password (allowed by the administrator).</source>
            <translation>암호 없이 템플릿 라이브러리 잠금을 해제했습니다(관리자가 허용함).</translation>
        </message>
        <message>
            <source>Lock template editing</source>
            <translation>템플릿 편집 잠금</translation>
        </message>
        <message>
            <source>Changing the template folder</source>
            <translation>템플릿 폴더 변경</translation>
        </message>
        <message>
            <source>Can&apos;t copy a file.</source>
            <translation>파일을 복사할 수 없습니다.</translation>
        </message>
        <message>
            <source>Can&apos;t write a file.</source>
            <translation>파일을 쓸 수 없습니다.</translation>
        </message>
        <message>
            <source>Export template</source>
            <translation>템플릿 내보내기</translation>
        </message>
        <message>
            <source>Select template files to export.</source>
            <translation>내보낼 템플릿 파일을 선택하십시오.</translation>
        </message>
        <message>
            <source>Select a directory to save files</source>
            <translation>파일을 저장할 디렉터리 선택</translation>
        </message>
        <message>
            <source>Replacing a template&apos;s image</source>
            <translation>템플릿 이미지 교체</translation>
        </message>
        <message>
            <source>The picture %1 is too large.</source>
            <translation>그림 %1이(가) 너무 큽니다.</translation>
        </message>
        <message>
            <source>The picture %1 cannot be used: %2</source>
            <translation>그림 %1을(를) 사용할 수 없습니다: %2</translation>
        </message>
        <message>
            <source>The template library index %1 is damaged; it was set aside as %2 and is rebuilt.</source>
            <translation>템플릿 라이브러리 색인 %1이(가) 손상되어 %2(으)로 옮겨 두고 다시 만듭니다.</translation>
        </message>
        <message>
            <source>(could not be moved)</source>
            <translation>(이동할 수 없음)</translation>
        </message>
        <message>
            <source>The template library is being built; the request is ignored.</source>
            <translation>템플릿 라이브러리를 구성하는 중이므로 요청을 무시합니다.</translation>
        </message>
        <message>
            <source>Change Template Folder</source>
            <translation>템플릿 폴더 변경</translation>
        </message>
        <message>
            <source>OpenCV Error: Insufficient memory</source>
            <translation>OpenCV 오류: 메모리 부족</translation>
        </message>
        <message>
            <source>The template name %1 in the library index is not a file name; it is skipped.</source>
            <translation>라이브러리 색인의 템플릿 이름 %1은(는) 파일 이름이 아니므로 건너뜁니다.</translation>
        </message>
        <message>
            <source>The template library is being built; the folder stays %1.</source>
            <translation>템플릿 라이브러리를 구성하는 중이므로 폴더는 %1(으)로 유지됩니다.</translation>
        </message>
        <message>
            <source>%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>Apply Template</source>
            <translation>템플릿 적용</translation>
        </message>
        <message>
            <source>New Template(s)</source>
            <translation>새 템플릿</translation>
        </message>
        <message>
            <source>New Template From Current</source>
            <translation>현재 이미지로 새 템플릿</translation>
        </message>
        <message>
            <source>New Group</source>
            <translation>새 그룹</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>이름 변경</translation>
        </message>
        <message>
            <source>Remove Group</source>
            <translation>그룹 제거</translation>
        </message>
        <message>
            <source>Remove Template</source>
            <translation>템플릿 제거</translation>
        </message>
        <message>
            <source>Import Template</source>
            <translation>템플릿 가져오기</translation>
        </message>
        <message>
            <source>Export Template</source>
            <translation>템플릿 내보내기</translation>
        </message>
        <message>
            <source>Show in Explorer</source>
            <translation>탐색기에서 보기</translation>
        </message>
        <message>
            <source>Replace Image</source>
            <translation>이미지 교체</translation>
        </message>
        <message>
            <source>Replacing template %1</source>
            <translation>템플릿 %1 교체</translation>
        </message>
        <message>
            <source>Adding a group</source>
            <translation>그룹 추가</translation>
        </message>
        <message>
            <source>Renaming</source>
            <translation>이름 변경</translation>
        </message>
        <message>
            <source>File Exists</source>
            <translation>파일이 있음</translation>
        </message>
        <message>
            <source>Template %1 exists, please choose another name</source>
            <translation>템플릿 %1이(가) 이미 있습니다. 다른 이름을 선택하십시오</translation>
        </message>
        <message>
            <source>Group Exists</source>
            <translation>그룹이 이미 있음</translation>
        </message>
        <message>
            <source>Group name exists, please choose another name</source>
            <translation>그룹 이름이 이미 있습니다. 다른 이름을 선택하십시오</translation>
        </message>
        <message>
            <source>Removing a group</source>
            <translation>그룹 제거</translation>
        </message>
        <message>
            <source>Choose Remove to remove %1, templates will be moved to </source>
            <translation>%1을(를) 제거하려면 제거를 선택하십시오. 템플릿은 다음으로 이동됩니다: </translation>
        </message>
        <message>
            <source>Choose Delete to permanently delete all templates in %1</source>
            <translation>%1의 모든 템플릿을 영구히 삭제하려면 삭제를 선택하십시오</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>제거</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>삭제</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>These templates could not be deleted: %1</source>
            <translation>다음 템플릿을 삭제하지 못했습니다: %1</translation>
        </message>
        <message>
            <source>Removing a template</source>
            <translation>템플릿 제거</translation>
        </message>
        <message>
            <source>Remove Template File %1 ?</source>
            <translation>템플릿 파일 %1을(를) 제거하시겠습니까?</translation>
        </message>
        <message>
            <source>Remove template will remove template file from Hard Drive</source>
            <translation>템플릿을 제거하면 하드 디스크에서 템플릿 파일이 삭제됩니다</translation>
        </message>
        <message>
            <source>Moving a template</source>
            <translation>템플릿 이동</translation>
        </message>
        <message>
            <source>The template library index %1 could not be saved; it keeps its previous contents.</source>
            <translation>템플릿 라이브러리 인덱스 %1을(를) 저장할 수 없습니다. 이전 내용이 유지됩니다.</translation>
        </message>
        <message>
            <source>The template file %1 leads out of the template folder; it is skipped.</source>
            <translation>템플릿 파일 %1이(가) 템플릿 폴더 밖을 가리키므로 건너뜁니다.</translation>
        </message>
        <message>
            <source>Default Group</source>
            <translation>기본 그룹</translation>
        </message>
        <message>
            <source>The template library index %1 has been replaced by a link; ORVI does not write through links, so the index was not saved.</source>
            <translation>템플릿 라이브러리 색인 %1이(가) 링크로 바뀌었습니다. ORVI는 링크를 통해 쓰지 않으므로 색인을 저장하지 않았습니다.</translation>
        </message>
        <message>
            <source>The template library index %1 is a link to %2; ORVI does not write through links. The link was set aside as %3 and the index is rebuilt.</source>
            <translation>템플릿 라이브러리 색인 %1은(는) %2(으)로 가는 링크입니다. ORVI는 링크를 통해 쓰지 않습니다. 링크는 %3(으)로 옮겨 두었고 색인을 다시 만듭니다.</translation>
        </message>
        <message>
            <source>The template folder %1 could not be saved in the settings; the library stays in %2.</source>
            <translation>템플릿 폴더 %1을(를) 설정에 저장할 수 없습니다. 라이브러리는 %2에 그대로 있습니다.</translation>
        </message>
        <message>
            <source>The template library index %1 is not a regular file; it was set aside as %2 and is rebuilt.</source>
            <translation>템플릿 라이브러리 색인 %1은(는) 일반 파일이 아닙니다. %2(으)로 옮겨 두고 색인을 다시 만듭니다.</translation>
        </message>
        <message>
            <source>Template editing is unlocked.</source>
            <translation>템플릿 편집 잠금이 해제되었습니다.</translation>
        </message>
        <message>
            <source>Template editing is locked.</source>
            <translation>템플릿 편집이 잠겼습니다.</translation>
        </message>
        <message>
            <source>Only an administrator can change the template folder.
Open the editing lock (the padlock beside this button) first, then click the gear again.</source>
            <translation>템플릿 폴더는 관리자만 바꿀 수 있습니다.
먼저 편집 잠금(이 단추 옆의 자물쇠)을 연 다음 톱니바퀴를 다시 누르세요.</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: %2</source>
            <translation>이미지를 불러오지 못했습니다 [%1]: %2</translation>
        </message>
        <message>
            <source>Not readable: %1</source>
            <translation>읽을 수 없음: %1</translation>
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
            <translation>보이드 그래프</translation>
        </message>
        <message>
            <source>Plottings</source>
            <translation>그래프</translation>
        </message>
        <message>
            <source>Void Area Ratio (ROI)</source>
            <translation>보이드 면적 비율 (ROI)</translation>
        </message>
        <message>
            <source>Void Area Box Plot (ROI)</source>
            <translation>보이드 면적 상자 그림 (ROI)</translation>
        </message>
        <message>
            <source>Void Diameter Ratio (ROI)</source>
            <translation>보이드 직경 비율 (ROI)</translation>
        </message>
        <message>
            <source>Void Diameter Box Plot (ROI)</source>
            <translation>보이드 직경 상자 그림 (ROI)</translation>
        </message>
        <message>
            <source>Total Void Area (Image)</source>
            <translation>전체 보이드 면적 (이미지)</translation>
        </message>
        <message>
            <source>Total Void Diameter (Image)</source>
            <translation>전체 보이드 직경 (이미지)</translation>
        </message>
        <message>
            <source>Void Area Ratio (Batch)</source>
            <translation>보이드 면적 비율 (배치)</translation>
        </message>
        <message>
            <source>Void Diameter Ratio (Batch)</source>
            <translation>보이드 직경 비율 (배치)</translation>
        </message>
        <message>
            <source>View</source>
            <translation>보기</translation>
        </message>
        <message>
            <source>Show Legend</source>
            <translation>범례 표시</translation>
        </message>
        <message>
            <source>Show Only Selected ROIs</source>
            <translation>선택한 ROI만 표시</translation>
        </message>
        <message>
            <source>Auto Update After Inspection</source>
            <translation>검사 후 자동 갱신</translation>
        </message>
        <message>
            <source>Update</source>
            <translation>업데이트</translation>
        </message>
        <message>
            <source>Template = %1, ROI = %2</source>
            <translation>템플릿 = %1, ROI = %2</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>면적</translation>
        </message>
        <message>
            <source>Diameter</source>
            <translation>직경</translation>
        </message>
        <message>
            <source>Non-Voids %1 Ratio</source>
            <translation>비보이드 %1 비율</translation>
        </message>
        <message>
            <source>Voids %1 Ratio</source>
            <translation>보이드 %1 비율</translation>
        </message>
        <message>
            <source>Void Area Ratio</source>
            <translation>보이드 면적 비율</translation>
        </message>
        <message>
            <source>Void Diameter Ratio</source>
            <translation>보이드 직경 비율</translation>
        </message>
        <message>
            <source>ROI %1</source>
            <translation>ROI %1</translation>
        </message>
        <message>
            <source>Void Area Statistics</source>
            <translation>보이드 면적 통계</translation>
        </message>
        <message>
            <source>Void Diameter Statistics</source>
            <translation>보이드 직경 통계</translation>
        </message>
        <message>
            <source>Void Count</source>
            <translation>보이드 개수</translation>
        </message>
        <message>
            <source>Void Area Distribution</source>
            <translation>보이드 면적 분포</translation>
        </message>
        <message>
            <source>Void Diameter Distribution</source>
            <translation>보이드 직경 분포</translation>
        </message>
        <message>
            <source>Statistics for ROI ID = %1</source>
            <translation>ROI ID = %1 통계</translation>
        </message>
        <message>
            <source>NO Image Displaying.</source>
            <translation>표시 중인 이미지가 없습니다.</translation>
        </message>
        <message>
            <source>Image [%1] Was NOT Inspected Yet.</source>
            <translation>이미지 [%1]은(는) 아직 검사되지 않았습니다.</translation>
        </message>
        <message>
            <source>Image Statistics[%1]</source>
            <translation>이미지 통계[%1]</translation>
        </message>
        <message>
            <source>Total Measurement Tool Count : %1</source>
            <translation>전체 측정 도구 수 : %1</translation>
        </message>
        <message>
            <source>NO Inspected Measurement Tool</source>
            <translation>검사된 측정 도구가 없습니다</translation>
        </message>
        <message>
            <source>Inspected Measurement Tool Count : %1</source>
            <translation>검사된 측정 도구 수 : %1</translation>
        </message>
        <message>
            <source>Total Void Ratio: %1%</source>
            <translation>전체 보이드 비율: %1%</translation>
        </message>
        <message>
            <source>Total Diameter Ratio: %1%</source>
            <translation>전체 직경 비율: %1%</translation>
        </message>
        <message>
            <source>[ROI ID = %1]:</source>
            <translation>[ROI ID = %1]:</translation>
        </message>
        <message>
            <source>Area =%1%2</source>
            <translation>면적 =%1%2</translation>
        </message>
        <message>
            <source>Void Count = %1</source>
            <translation>보이드 개수 = %1</translation>
        </message>
        <message>
            <source>ratio=%5%, min=%1%6, max=%2%6, mean=%3%6, stddev=%4%6</source>
            <translation>비율=%5%, 최소=%1%6, 최대=%2%6, 평균=%3%6, 표준편차=%4%6</translation>
        </message>
        <message>
            <source>area</source>
            <translation>면적</translation>
        </message>
        <message>
            <source>dia. </source>
            <translation>직경 </translation>
        </message>
    </context>
    <context>
        <name>ovEzSensorP</name>
        <message>
            <source>Initialization error code %1</source>
            <translation>초기화 오류 코드 %1</translation>
        </message>
        <message>
            <source>X-ray detector library&apos;s load error: %1</source>
            <translation>X선 검출기 라이브러리 로드 오류: %1</translation>
        </message>
        <message>
            <source>The detector reports no usable frame size</source>
            <translation>검출기가 사용 가능한 프레임 크기를 알려 주지 않습니다</translation>
        </message>
        <message>
            <source>The folder %1 cannot be created</source>
            <translation>폴더 %1을(를) 만들 수 없습니다</translation>
        </message>
        <message>
            <source>The frame could not be written to %1: %2</source>
            <translation>프레임을 %1에 저장할 수 없습니다: %2</translation>
        </message>
        <message>
            <source>The image could not be written to %1: %2</source>
            <translation>이미지를 %1에 저장할 수 없습니다: %2</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_CmdEdgeDetection</name>
        <message>
            <source>sobel kernel size : %1</source>
            <translation>소벨 커널 크기 : %1</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaAutoContrast</name>
        <message>
            <source>Auto Contrast</source>
            <translation>자동 대비</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaContrast</name>
        <message>
            <source>Contrast</source>
            <translation>대비</translation>
        </message>
        <message>
            <source>Adjust contrast &amp; brightness</source>
            <translation>대비 및 밝기 조정</translation>
        </message>
        <message>
            <source>Contrast : </source>
            <translation>대비 : </translation>
        </message>
        <message>
            <source>Brightness : </source>
            <translation>밝기 : </translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaConvert</name>
        <message>
            <source>Conversion</source>
            <translation>변환</translation>
        </message>
        <message>
            <source>Image conversion</source>
            <translation>이미지 변환</translation>
        </message>
        <message>
            <source>Current image info </source>
            <translation>현재 이미지 정보 </translation>
        </message>
        <message>
            <source>Target image type </source>
            <translation>대상 이미지 형식 </translation>
        </message>
        <message>
            <source>Convert</source>
            <translation>변환</translation>
        </message>
        <message>
            <source>Convert to 8bit gray </source>
            <translation>8비트 그레이로 변환 </translation>
        </message>
        <message>
            <source>Convert to RGB</source>
            <translation>RGB로 변환</translation>
        </message>
        <message>
            <source>Convert to 16bit</source>
            <translation>16비트로 변환</translation>
        </message>
        <message>
            <source>8Bit Gray Image</source>
            <translation>8비트 회색조 이미지</translation>
        </message>
        <message>
            <source>16bit unsigned short</source>
            <translation>16비트 부호 없는 정수</translation>
        </message>
        <message>
            <source>16Bit short</source>
            <translation>16비트 부호 있는 정수</translation>
        </message>
        <message>
            <source>32Bit</source>
            <translation>32비트</translation>
        </message>
        <message>
            <source>RGB Image</source>
            <translation>RGB 이미지</translation>
        </message>
        <message>
            <source>RGBA Image</source>
            <translation>RGBA 이미지</translation>
        </message>
        <message>
            <source>Unknow Type</source>
            <translation>알 수 없는 형식</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaCrop</name>
        <message>
            <source>Crop</source>
            <translation>자르기</translation>
        </message>
        <message>
            <source>Crop image</source>
            <translation>이미지 자르기</translation>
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
            <translation>폭 :</translation>
        </message>
        <message>
            <source>Height :</source>
            <translation>높이 :</translation>
        </message>
        <message>
            <source>This image is calibrarted</source>
            <translation>이 이미지는 캘리브레이션되어 있습니다</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaEdgeDetection</name>
        <message>
            <source>Edge Detection</source>
            <translation>에지 검출</translation>
        </message>
        <message>
            <source>Note: Image will be changed to 8bit.</source>
            <translation>참고: 이미지가 8비트로 변경됩니다.</translation>
        </message>
        <message>
            <source>Edge linking :</source>
            <translation>에지 연결 :</translation>
        </message>
        <message>
            <source>Edge contrast intensity : </source>
            <translation>에지 대비 강도 : </translation>
        </message>
        <message>
            <source>Kernel size :</source>
            <translation>커널 크기 :</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaGaussian</name>
        <message>
            <source>Gaussian</source>
            <translation>가우시안</translation>
        </message>
        <message>
            <source>Gaussian Blur</source>
            <translation>가우시안 블러</translation>
        </message>
        <message>
            <source>Gaussian kernel size :</source>
            <translation>가우시안 커널 크기 :</translation>
        </message>
        <message>
            <source>Gaussian kernel standard deviation :</source>
            <translation>가우시안 커널 표준편차 :</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaInvert</name>
        <message>
            <source>Invert</source>
            <translation>반전</translation>
        </message>
        <message>
            <source>Invert Image</source>
            <translation>이미지 반전</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaLocalThresholding</name>
        <message>
            <source>LocalThresholding</source>
            <translation>국부 이진화</translation>
        </message>
        <message>
            <source>Local Thresholding</source>
            <translation>국부 이진화</translation>
        </message>
        <message>
            <source>Radius : </source>
            <translation>반지름 : </translation>
        </message>
        <message>
            <source>Update</source>
            <translation>업데이트</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaRescale</name>
        <message>
            <source>Rescale</source>
            <translation>크기 조정</translation>
        </message>
        <message>
            <source>Rescale image</source>
            <translation>이미지 크기 조정</translation>
        </message>
        <message>
            <source>X Scale : </source>
            <translation>X 배율 : </translation>
        </message>
        <message>
            <source>Y Scale : </source>
            <translation>Y 배율 : </translation>
        </message>
        <message>
            <source>Width (pixels) : </source>
            <translation>폭 (픽셀) : </translation>
        </message>
        <message>
            <source>Height (pixels) :</source>
            <translation>높이 (픽셀) :</translation>
        </message>
        <message>
            <source>Interpolation : </source>
            <translation>보간 : </translation>
        </message>
        <message>
            <source>Nearest neighbor</source>
            <translation>최근접 이웃</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>쌍선형</translation>
        </message>
        <message>
            <source>Bicubic</source>
            <translation>쌍삼차</translation>
        </message>
        <message>
            <source>Area-based</source>
            <translation>면적 기반</translation>
        </message>
        <message>
            <source>Lanczos (8x8)</source>
            <translation>Lanczos (8x8)</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>폭</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>높이</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaRotation</name>
        <message>
            <source>Rotation</source>
            <translation>회전</translation>
        </message>
        <message>
            <source>Rotate image</source>
            <translation>이미지 회전</translation>
        </message>
        <message>
            <source>Rotate Clockwise 90°</source>
            <translation>시계 방향 90° 회전</translation>
        </message>
        <message>
            <source>Rotate Counterclockwise 90°</source>
            <translation>반시계 방향 90° 회전</translation>
        </message>
        <message>
            <source>Input degree ( 0° ~ 360° ) :</source>
            <translation>각도 입력 ( 0° ~ 360° ) :</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaSharpen</name>
        <message>
            <source>Sharpen</source>
            <translation>선명하게</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaStraighten</name>
        <message>
            <source>Straighten</source>
            <translation>수평 보정</translation>
        </message>
        <message>
            <source>Straighten image</source>
            <translation>이미지 수평 보정</translation>
        </message>
    </context>
    <context>
        <name>ovFilter_ParaThreshold</name>
        <message>
            <source>Threshold</source>
            <translation>임계값</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>옵션</translation>
        </message>
        <message>
            <source>Threshold value :</source>
            <translation>임계값 :</translation>
        </message>
        <message>
            <source>Thresholded value :</source>
            <translation>이진화 후 값 :</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>반전</translation>
        </message>
    </context>
    <context>
        <name>ovGraphicsView</name>
        <message>
            <source>Switch to Main view</source>
            <translation>메인 뷰로 전환</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>이미지 캡처</translation>
        </message>
        <message>
            <source>Plot 3D surface</source>
            <translation>3D 표면 그리기</translation>
        </message>
        <message>
            <source>Pixel Preview</source>
            <translation>픽셀 미리 보기</translation>
        </message>
        <message>
            <source>value</source>
            <translation>값</translation>
        </message>
        <message>
            <source>Calibrated</source>
            <translation>보정됨</translation>
        </message>
        <message>
            <source>Not Calibrated</source>
            <translation>보정 안 됨</translation>
        </message>
        <message>
            <source>(template)</source>
            <translation>(템플릿)</translation>
        </message>
    </context>
    <context>
        <name>ovIFParaDialog</name>
        <message>
            <source>Parameter Dialog</source>
            <translation>매개변수 대화 상자</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Contrast</name>
        <message>
            <source>Contrast</source>
            <translation>대비</translation>
        </message>
        <message>
            <source>Auto Contrast</source>
            <translation>자동 대비</translation>
        </message>
        <message>
            <source>Contrast : </source>
            <translation>대비 : </translation>
        </message>
        <message>
            <source>Brightness : </source>
            <translation>밝기 : </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Crop</name>
        <message>
            <source>Crop</source>
            <translation>자르기</translation>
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
            <translation>폭 :</translation>
        </message>
        <message>
            <source>Height :</source>
            <translation>높이 :</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Curves</name>
        <message>
            <source>Curves</source>
            <translation>곡선</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>기본값</translation>
        </message>
        <message>
            <source>Lighter</source>
            <translation>밝게</translation>
        </message>
        <message>
            <source>Darker</source>
            <translation>어둡게</translation>
        </message>
        <message>
            <source>Negative</source>
            <translation>네거티브</translation>
        </message>
        <message>
            <source>Increase Contrast</source>
            <translation>대비 증가</translation>
        </message>
        <message>
            <source>Medium Contrast</source>
            <translation>중간 대비</translation>
        </message>
        <message>
            <source>Strong Contrast</source>
            <translation>강한 대비</translation>
        </message>
        <message>
            <source>Custom</source>
            <translation>사용자 지정</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>자동</translation>
        </message>
        <message>
            <source>Intensity :</source>
            <translation>강도 :</translation>
        </message>
        <message>
            <source>Output : </source>
            <translation>출력 : </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_EdgeDetection</name>
        <message>
            <source>Edge Detection</source>
            <translation>에지 검출</translation>
        </message>
        <message>
            <source>Edge linking :</source>
            <translation>에지 연결 :</translation>
        </message>
        <message>
            <source>Edge contrast intensity : </source>
            <translation>에지 대비 강도 : </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Gamma</name>
        <message>
            <source>Gamma</source>
            <translation>감마</translation>
        </message>
        <message>
            <source>Auto Gamma Correction</source>
            <translation>자동 감마 보정</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Gaussian</name>
        <message>
            <source>Gaussian</source>
            <translation>가우시안</translation>
        </message>
        <message>
            <source>Gaussian kernel size :</source>
            <translation>가우시안 커널 크기 :</translation>
        </message>
        <message>
            <source>Gaussian kernel standard deviation :</source>
            <translation>가우시안 커널 표준편차 :</translation>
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
            <translation>크기 조정</translation>
        </message>
        <message>
            <source>Nearest neighbor</source>
            <translation>최근접 이웃</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>쌍선형</translation>
        </message>
        <message>
            <source>Bicubic</source>
            <translation>쌍삼차</translation>
        </message>
        <message>
            <source>Area-based</source>
            <translation>면적 기반</translation>
        </message>
        <message>
            <source>Lanczos (8x8)</source>
            <translation>Lanczos (8x8)</translation>
        </message>
        <message>
            <source>X Scale : </source>
            <translation>X 배율 : </translation>
        </message>
        <message>
            <source>Y Scale : </source>
            <translation>Y 배율 : </translation>
        </message>
        <message>
            <source>Width (pixels) : </source>
            <translation>폭 (픽셀) : </translation>
        </message>
        <message>
            <source>Height (pixels) :</source>
            <translation>높이 (픽셀) :</translation>
        </message>
        <message>
            <source>Interpolation : </source>
            <translation>보간 : </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Rotate</name>
        <message>
            <source>Rotate</source>
            <translation>회전</translation>
        </message>
        <message>
            <source>Rotate AntiClockwise 90°</source>
            <translation>반시계 방향 90° 회전</translation>
        </message>
        <message>
            <source>Rotate Clockwise 90°</source>
            <translation>시계 방향 90° 회전</translation>
        </message>
        <message>
            <source>Advanced Transformation</source>
            <translation>고급 변환</translation>
        </message>
        <message>
            <source>Rotate Center X : </source>
            <translation>회전 중심 X : </translation>
        </message>
        <message>
            <source>Rotate Center Y : </source>
            <translation>회전 중심 Y : </translation>
        </message>
        <message>
            <source>Rotate Degree ( -360° ~ 360° ) :</source>
            <translation>회전 각도 ( -360° ~ 360° ) :</translation>
        </message>
        <message>
            <source>Image Scale ( 0.1 ~ 100 ) :</source>
            <translation>이미지 배율 ( 0.1 ~ 100 ) :</translation>
        </message>
        <message>
            <source>Translation X ：</source>
            <translation>이동 X ：</translation>
        </message>
        <message>
            <source>Translation Y ：</source>
            <translation>이동 Y ：</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>초기화</translation>
        </message>
        <message>
            <source>Note: 
   1. Wheel -&gt; Scale
   2. Control + Wheel -&gt; Rotation
   3. Middle button -&gt; Translation</source>
            <translation>참고: 
   1. 휠 -&gt; 확대/축소
   2. Control + 휠 -&gt; 회전
   3. 가운데 버튼 -&gt; 이동</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Sharpen</name>
        <message>
            <source>Sharpen</source>
            <translation>선명하게</translation>
        </message>
        <message>
            <source>Amount:</source>
            <translation>양:</translation>
        </message>
        <message>
            <source>Sigma:</source>
            <translation>시그마:</translation>
        </message>
        <message>
            <source>Threshold: </source>
            <translation>임계값: </translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Straighten</name>
        <message>
            <source>Straighten</source>
            <translation>수평 보정</translation>
        </message>
    </context>
    <context>
        <name>ovIFPara_Thresholding</name>
        <message>
            <source>Thresholding</source>
            <translation>이진화</translation>
        </message>
        <message>
            <source>Threshold value :</source>
            <translation>임계값 :</translation>
        </message>
        <message>
            <source>Thresholded Value :</source>
            <translation>이진화 후 값 :</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>옵션</translation>
        </message>
        <message>
            <source>Binary</source>
            <translation>이진</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>반전</translation>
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
            <translation>%1 실행 취소</translation>
        </message>
    </context>
    <context>
        <name>ovImage</name>
        <message>
            <source>Cannot read image file [%1]</source>
            <translation>이미지 파일을 읽을 수 없습니다 [%1]</translation>
        </message>
        <message>
            <source>Calibration refused: values must be greater than 0 (%1 pixel = %2 %3)</source>
            <translation>캘리브레이션 거부됨: 값은 0보다 커야 합니다 (%1 픽셀 = %2 %3)</translation>
        </message>
        <message>
            <source>New calibration : %1%2 = %3%4</source>
            <translation>새 캘리브레이션 : %1%2 = %3%4</translation>
        </message>
        <message>
            <source>not enough memory</source>
            <translation>메모리 부족</translation>
        </message>
        <message>
            <source>Cannot read image file [%1]: %2</source>
            <translation>이미지 파일을 읽을 수 없습니다 [%1]: %2</translation>
        </message>
        <message>
            <source>its pixels cannot be read</source>
            <translation>픽셀을 읽을 수 없습니다</translation>
        </message>
        <message>
            <source>pixel</source>
            <translation>픽셀</translation>
        </message>
        <message>
            <source>%1-bit floating-point grey</source>
            <translation>%1비트 부동소수점 그레이</translation>
        </message>
        <message>
            <source>%1-bit floating-point colour</source>
            <translation>%1비트 부동소수점 컬러</translation>
        </message>
        <message>
            <source>16-bit colour</source>
            <translation>16비트 컬러</translation>
        </message>
        <message>
            <source>%1-bit, %2-channel</source>
            <translation>%1비트, %2채널</translation>
        </message>
        <message>
            <source>%1 pixels are held but not drawn</source>
            <translation>%1 픽셀은 보관되지만 표시되지 않습니다</translation>
        </message>
        <message>
            <source>Image file [%1]: %2</source>
            <translation>영상 파일 [%1]: %2</translation>
        </message>
        <message>
            <source>the file is empty</source>
            <translation>파일이 비어 있습니다</translation>
        </message>
        <message>
            <source>the file is damaged: its picture data cannot be decoded</source>
            <translation>파일이 손상되었습니다: 영상 데이터를 디코딩할 수 없습니다</translation>
        </message>
        <message>
            <source>it is a link that leads back to itself</source>
            <translation>자기 자신으로 되돌아오는 링크입니다</translation>
        </message>
    </context>
    <context>
        <name>ovImageHeader</name>
        <message>
            <source>the file is damaged: the size of its picture cannot be read</source>
            <translation>파일이 손상되었습니다: 그림의 크기를 읽을 수 없습니다</translation>
        </message>
        <message>
            <source>the file is damaged: a part of it claims more bytes than the file holds</source>
            <translation>파일이 손상되었습니다: 일부가 파일에 있는 것보다 많은 바이트를 주장합니다</translation>
        </message>
        <message>
            <source>the file is damaged: it is cut short</source>
            <translation>파일이 손상되었습니다: 파일이 중간에 잘렸습니다</translation>
        </message>
    </context>
    <context>
        <name>ovIniFile</name>
        <message>
            <source>%1 could not be saved; the file keeps its previous contents.</source>
            <translation>%1을(를) 저장할 수 없습니다. 파일은 이전 내용을 유지합니다.</translation>
        </message>
    </context>
    <context>
        <name>ovKeptJournal</name>
        <message>
            <source>it is a symbolic link</source>
            <translation>심볼릭 링크입니다</translation>
        </message>
        <message>
            <source>%1 of its entries cannot be written</source>
            <translation>항목 %1개를 기록할 수 없습니다</translation>
        </message>
        <message>
            <source>it is empty</source>
            <translation>비어 있습니다</translation>
        </message>
        <message>
            <source>it is no list of kept entries (%1)</source>
            <translation>보관된 항목 목록이 아닙니다(%1)</translation>
        </message>
        <message>
            <source>%1 part(s) of it are cut short or no kept entries</source>
            <translation>그중 %1개 부분이 잘렸거나 보관된 항목이 아닙니다</translation>
        </message>
        <message>
            <source>it is a folder</source>
            <translation>폴더입니다</translation>
        </message>
        <message>
            <source>it is no file (a device, a pipe or a socket)</source>
            <translation>파일이 아닙니다 (장치, 파이프 또는 소켓)</translation>
        </message>
        <message>
            <source>it belongs to another user</source>
            <translation>다른 사용자의 것입니다</translation>
        </message>
        <message>
            <source>The file %1, which kept results that could not be written, cannot be removed now that they are written; they are not taken up again from it, and it can be removed by hand.</source>
            <translation>기록하지 못한 결과를 보관하던 파일 %1을(를) 결과가 기록된 후에도 제거할 수 없습니다. 이 파일에서 결과를 다시 가져오지 않으며, 직접 제거할 수 있습니다.</translation>
        </message>
        <message>
            <source>Kept results written, but their file cannot be removed: %1</source>
            <translation>보관된 결과는 기록되었으나 해당 파일을 제거할 수 없습니다: %1</translation>
        </message>
        <message>
            <source>The file or its folder cannot be changed.</source>
            <translation>파일 또는 해당 폴더를 변경할 수 없습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovLibraryImport</name>
        <message>
            <source>Import cancelled: %1 of the %2 files chosen were imported into the library.</source>
            <translation>가져오기 취소됨: 선택한 파일 %2개 중 %1개를 라이브러리로 가져왔습니다.</translation>
        </message>
        <message>
            <source>%1 of the %2 files chosen were imported into the library.</source>
            <translation>선택한 파일 %2개 중 %1개를 라이브러리로 가져왔습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovMTBase</name>
        <message>
            <source>Void Width (</source>
            <translation>보이드 폭 (</translation>
        </message>
        <message>
            <source>Void Height (</source>
            <translation>보이드 높이 (</translation>
        </message>
        <message>
            <source>Void Area (</source>
            <translation>보이드 면적 (</translation>
        </message>
        <message>
            <source>Void Dia. (</source>
            <translation>보이드 직경 (</translation>
        </message>
        <message>
            <source>Total Voids Count (</source>
            <translation>전체 보이드 개수 (</translation>
        </message>
        <message>
            <source>Biggest Void Area Ratio (</source>
            <translation>최대 보이드 면적 비율 (</translation>
        </message>
        <message>
            <source>Biggest Void Dia. Ratio (</source>
            <translation>최대 보이드 직경 비율 (</translation>
        </message>
        <message>
            <source>Total Voids Area Ratio (</source>
            <translation>전체 보이드 면적 비율 (</translation>
        </message>
        <message>
            <source>Total Voids Dia. Ratio (</source>
            <translation>전체 보이드 직경 비율 (</translation>
        </message>
        <message>
            <source>[BGA] Image format is not supported yet</source>
            <translation>[BGA] 아직 지원되지 않는 이미지 형식입니다</translation>
        </message>
        <message>
            <source>[MT] %1 selected</source>
            <translation>[MT] %1 선택됨</translation>
        </message>
        <message>
            <source>[MT] %1 deselected</source>
            <translation>[MT] %1 선택 해제됨</translation>
        </message>
        <message>
            <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
            <translation>MT를 이동할 수 없습니다. 마우스 오른쪽 버튼으로 클릭하여 &quot;이동 가능&quot; 옵션을 확인하십시오</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovMTBoardReportFormat</name>
        <message>
            <source>Name</source>
            <translation>이름</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>유형</translation>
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
            <translation>결과</translation>
        </message>
        <message>
            <source>Defect</source>
            <translation>불량</translation>
        </message>
        <message>
            <source>Pin_ID</source>
            <translation>핀_ID</translation>
        </message>
        <message>
            <source>Image Path</source>
            <translation>이미지 경로</translation>
        </message>
        <message>
            <source>Overhang(side)</source>
            <translation>오버행(측면)</translation>
        </message>
        <message>
            <source>Overhang(end)</source>
            <translation>오버행(끝단)</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>길이</translation>
        </message>
        <message>
            <source>Angle</source>
            <translation>각도</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>면적</translation>
        </message>
        <message>
            <source>Area(%)</source>
            <translation>면적(%)</translation>
        </message>
        <message>
            <source>Area(target)</source>
            <translation>면적(목표)</translation>
        </message>
        <message>
            <source>Volume</source>
            <translation>체적</translation>
        </message>
        <message>
            <source>Volume(%)</source>
            <translation>체적(%)</translation>
        </message>
        <message>
            <source>Volume(target)</source>
            <translation>체적(목표)</translation>
        </message>
        <message>
            <source>Short</source>
            <translation>쇼트</translation>
        </message>
        <message>
            <source>Solder Edge</source>
            <translation>솔더 에지</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>높이</translation>
        </message>
        <message>
            <source>Roundness</source>
            <translation>진원도</translation>
        </message>
        <message>
            <source>Solder Balls</source>
            <translation>솔더 볼</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>크기</translation>
        </message>
        <message>
            <source>Moro</source>
            <translation>모로</translation>
        </message>
        <message>
            <source>Manhattan</source>
            <translation>맨해튼</translation>
        </message>
        <message>
            <source>Count</source>
            <translation>개수</translation>
        </message>
        <message>
            <source>Boundary</source>
            <translation>경계</translation>
        </message>
        <message>
            <source>Void(%)</source>
            <translation>보이드(%)</translation>
        </message>
        <message>
            <source>Pin ID</source>
            <translation>핀 ID</translation>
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
            <translation>폭</translation>
        </message>
        <message>
            <source>Diameter</source>
            <translation>직경</translation>
        </message>
        <message>
            <source>Void Area(%)</source>
            <translation>보이드 면적(%)</translation>
        </message>
        <message>
            <source>Void Diameter(%)</source>
            <translation>보이드 직경(%)</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>상태</translation>
        </message>
        <message>
            <source>NG Reasons</source>
            <translation>NG 사유</translation>
        </message>
        <message>
            <source>Export Setting</source>
            <translation>내보내기 설정</translation>
        </message>
        <message>
            <source>Data Export</source>
            <translation>데이터 내보내기</translation>
        </message>
        <message>
            <source>Include Inspected Image</source>
            <translation>검사 이미지 포함</translation>
        </message>
        <message>
            <source>Image Size Ratio</source>
            <translation>이미지 크기 비율</translation>
        </message>
        <message>
            <source>Property Setting</source>
            <translation>속성 설정</translation>
        </message>
        <message>
            <source>PCB Evaluation Setting</source>
            <translation>PCB 평가 설정</translation>
        </message>
        <message>
            <source>Void Property Setting</source>
            <translation>보이드 속성 설정</translation>
        </message>
        <message>
            <source>Area(%1%2)</source>
            <translation>면적(%1%2)</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>양품</translation>
        </message>
    </context>
    <context>
        <name>ovMTParaBase</name>
        <message>
            <source>ovMTParaBase</source>
            <translation>MT 매개변수</translation>
        </message>
    </context>
    <context>
        <name>ovMTParaDlg</name>
        <message>
            <source>ovMTParaDlg</source>
            <translation>MT 매개변수 대화 상자</translation>
        </message>
    </context>
    <context>
        <name>ovMTPara_RectAuto</name>
        <message>
            <source>ovMTPara_RectAuto</source>
            <translation>자동 사각형 매개변수</translation>
        </message>
        <message>
            <source>Thresholding offset =</source>
            <translation>이진화 오프셋 =</translation>
        </message>
        <message>
            <source>Intensity range from 0 ~ </source>
            <translation>강도 범위 0 ~ </translation>
        </message>
    </context>
    <context>
        <name>ovMTReportFormat</name>
        <message>
            <source>V.Big Area</source>
            <translation>최대 보이드 면적</translation>
        </message>
        <message>
            <source>V. Big Ratio(%)</source>
            <translation>최대 보이드 비율(%)</translation>
        </message>
        <message>
            <source>Void Count</source>
            <translation>보이드 개수</translation>
        </message>
        <message>
            <source>V. Dia.(%)</source>
            <translation>보이드 직경(%)</translation>
        </message>
        <message>
            <source>V. Big Dia.</source>
            <translation>최대 보이드 직경</translation>
        </message>
        <message>
            <source>V. Total Dia.</source>
            <translation>전체 보이드 직경</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>상태</translation>
        </message>
        <message>
            <source>Comments</source>
            <translation>메모</translation>
        </message>
        <message>
            <source>Index</source>
            <translation>번호</translation>
        </message>
        <message>
            <source>Template</source>
            <translation>템플릿</translation>
        </message>
        <message>
            <source>V. Area(%)</source>
            <translation>보이드 면적(%)</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>유형</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>이름</translation>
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
            <translation>길이</translation>
        </message>
        <message>
            <source>Len(%1)</source>
            <translation>길이(%1)</translation>
        </message>
        <message>
            <source>Area</source>
            <translation>면적</translation>
        </message>
        <message>
            <source>Area(%1%2)</source>
            <translation>면적(%1%2)</translation>
        </message>
        <message>
            <source>ROI ID</source>
            <translation>ROI ID</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>폭</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>높이</translation>
        </message>
        <message>
            <source>Diameter</source>
            <translation>직경</translation>
        </message>
        <message>
            <source>Dia.(%1)</source>
            <translation>직경(%1)</translation>
        </message>
        <message>
            <source>Void Area(%)</source>
            <translation>보이드 면적(%)</translation>
        </message>
        <message>
            <source>Void Diameter(%)</source>
            <translation>보이드 직경(%)</translation>
        </message>
        <message>
            <source>NG Reasons</source>
            <translation>NG 사유</translation>
        </message>
        <message>
            <source>Export Setting</source>
            <translation>내보내기 설정</translation>
        </message>
        <message>
            <source>Data Export</source>
            <translation>데이터 내보내기</translation>
        </message>
        <message>
            <source>Include Inspected Image</source>
            <translation>검사 이미지 포함</translation>
        </message>
        <message>
            <source>Image Size Ratio</source>
            <translation>이미지 크기 비율</translation>
        </message>
        <message>
            <source>MT Property Setting</source>
            <translation>MT 속성 설정</translation>
        </message>
        <message>
            <source>Void Property Setting</source>
            <translation>보이드 속성 설정</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>양품</translation>
        </message>
    </context>
    <context>
        <name>ovMTTypeName</name>
        <message>
            <source>Angle_2Lines</source>
            <translation>두 선 각도</translation>
        </message>
        <message>
            <source>Angle_3Points</source>
            <translation>세 점 각도</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>화살표</translation>
        </message>
        <message>
            <source>Arrow_Hor</source>
            <translation>수평 화살표</translation>
        </message>
        <message>
            <source>Arrow_Ver</source>
            <translation>수직 화살표</translation>
        </message>
        <message>
            <source>AutoRectangle</source>
            <translation>자동 사각형</translation>
        </message>
        <message>
            <source>Chord</source>
            <translation>현</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>원</translation>
        </message>
        <message>
            <source>Circle2Circle</source>
            <translation>원 간 거리</translation>
        </message>
        <message>
            <source>Circle_3Points</source>
            <translation>세 점 원</translation>
        </message>
        <message>
            <source>Circle_Center</source>
            <translation>원 중심</translation>
        </message>
        <message>
            <source>Ellipse</source>
            <translation>타원</translation>
        </message>
        <message>
            <source>FitPoints</source>
            <translation>점 맞춤</translation>
        </message>
        <message>
            <source>GridLines</source>
            <translation>격자선</translation>
        </message>
        <message>
            <source>HorizontalLine</source>
            <translation>수평선</translation>
        </message>
        <message>
            <source>ImageLayer</source>
            <translation>이미지 레이어</translation>
        </message>
        <message>
            <source>KardoBGA</source>
            <translation>BGA/핀 로봇</translation>
        </message>
        <message>
            <source>KardoChip</source>
            <translation>칩 로봇</translation>
        </message>
        <message>
            <source>KardoMLCC</source>
            <translation>R/L 칩 로봇</translation>
        </message>
        <message>
            <source>KardoNSection</source>
            <translation>N 구간 칩 로봇</translation>
        </message>
        <message>
            <source>KardoPolygon</source>
            <translation>일반(다각형) 로봇</translation>
        </message>
        <message>
            <source>KardoQFP</source>
            <translation>QFP/QFN 로봇</translation>
        </message>
        <message>
            <source>KardoRectangle</source>
            <translation>일반(사각형) 로봇</translation>
        </message>
        <message>
            <source>KardoRing</source>
            <translation>링 로봇</translation>
        </message>
        <message>
            <source>LED</source>
            <translation>LED</translation>
        </message>
        <message>
            <source>Line</source>
            <translation>선</translation>
        </message>
        <message>
            <source>LiveWire</source>
            <translation>라이브 와이어</translation>
        </message>
        <message>
            <source>MTBase</source>
            <translation>측정 도구</translation>
        </message>
        <message>
            <source>ParaLine</source>
            <translation>평행선</translation>
        </message>
        <message>
            <source>Perpendicular</source>
            <translation>수선</translation>
        </message>
        <message>
            <source>PinGame</source>
            <translation>핀 게임</translation>
        </message>
        <message>
            <source>Point</source>
            <translation>점</translation>
        </message>
        <message>
            <source>Polygon</source>
            <translation>다각형</translation>
        </message>
        <message>
            <source>Rectangle</source>
            <translation>사각형</translation>
        </message>
        <message>
            <source>Ruler_Hor</source>
            <translation>수평 자</translation>
        </message>
        <message>
            <source>Ruler_Ver</source>
            <translation>수직 자</translation>
        </message>
        <message>
            <source>SolderFill</source>
            <translation>솔더 충전</translation>
        </message>
        <message>
            <source>Spline</source>
            <translation>스플라인</translation>
        </message>
        <message>
            <source>Star</source>
            <translation>별</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>텍스트</translation>
        </message>
        <message>
            <source>VerticalLine</source>
            <translation>수직선</translation>
        </message>
        <message>
            <source>WPolygon</source>
            <translation>휠 다각형</translation>
        </message>
        <message>
            <source>iAutoLine</source>
            <translation>자동 라인 로봇</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Circle3Points</name>
        <message>
            <source>[Circle] The three points lie on one line: no circle goes through them.</source>
            <translation>[원] 세 점이 한 직선 위에 있어 이를 지나는 원이 없습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovMT_CircleCircle</name>
        <message>
            <source>[Circle] The three points lie on one line: no circle goes through them.</source>
            <translation>[원] 세 점이 한 직선 위에 있어 이를 지나는 원이 없습니다.</translation>
        </message>
        <message>
            <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
            <translation>MT를 이동할 수 없습니다. 마우스 오른쪽 버튼으로 클릭하여 &quot;이동 가능&quot; 옵션을 확인하십시오</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovMT_LiveWire</name>
        <message>
            <source>[LiveWire] Only 8-bit grey pixels can be traced.</source>
            <translation>[LiveWire] 8비트 그레이 픽셀만 추적할 수 있습니다.</translation>
        </message>
        <message>
            <source>[LiveWire] The path search is slow to stop; waiting for it.</source>
            <translation>[LiveWire] 경로 탐색이 늦게 멈추고 있어 기다리는 중입니다.</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Perpendicular</name>
        <message>
            <source>Len = </source>
            <translation>길이 = </translation>
        </message>
        <message>
            <source>Length of the base line</source>
            <translation>기준선의 길이</translation>
        </message>
        <message>
            <source>This tool doesn&apos;t support moving, you can only move hover points.</source>
            <translation>이 도구는 이동을 지원하지 않습니다. 조절점만 이동할 수 있습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Polygon</name>
        <message>
            <source>[Polygon] Double clicked on %1</source>
            <translation>[다각형] %1에서 더블 클릭함</translation>
        </message>
    </context>
    <context>
        <name>ovMT_PolygonWheelROI</name>
        <message>
            <source>ROI is out of range</source>
            <translation>ROI가 범위를 벗어났습니다</translation>
        </message>
        <message>
            <source>[WPolygon] The flaws cannot be searched (%1).</source>
            <translation>[WPolygon] 결함을 찾을 수 없습니다 (%1).</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Spline</name>
        <message>
            <source>Template is Locked.</source>
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovMT_Text</name>
        <message>
            <source>Double Click Again to Enable Multiline Editor</source>
            <translation>다시 더블 클릭하면 여러 줄 편집기가 켜집니다</translation>
        </message>
    </context>
    <context>
        <name>ovMainWindow</name>
        <message>
            <source>Message</source>
            <translation>메시지</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>준비</translation>
        </message>
        <message>
            <source>[Release Version] %1 %2.%3 (Built %4 Time: %5)</source>
            <translation>[릴리스 버전] %1 %2.%3 (빌드 %4 시각: %5)</translation>
        </message>
        <message>
            <source>Are you sure to quit ORVI?</source>
            <translation>ORVI를 종료하시겠습니까?</translation>
        </message>
        <message>
            <source>Calibration refused, not a pixel size above 0: %1 %2</source>
            <translation>캘리브레이션 거부됨, 0보다 큰 픽셀 크기가 아닙니다: %1 %2</translation>
        </message>
        <message>
            <source>No view to save [%1]</source>
            <translation>저장할 뷰가 없습니다 [%1]</translation>
        </message>
        <message>
            <source>View not saved, unknown picture type [%1]</source>
            <translation>뷰를 저장하지 않았습니다. 알 수 없는 이미지 형식입니다 [%1]</translation>
        </message>
        <message>
            <source>View not saved [%1]</source>
            <translation>뷰를 저장하지 않았습니다 [%1]</translation>
        </message>
        <message>
            <source>View saved [%1]</source>
            <translation>뷰를 저장했습니다 [%1]</translation>
        </message>
        <message>
            <source>Printing and reports are not available.</source>
            <translation>인쇄 및 보고서를 사용할 수 없습니다.</translation>
        </message>
        <message>
            <source>PCB INSPECTION</source>
            <translation>PCB 검사</translation>
        </message>
        <message>
            <source>VOID INSPECTION</source>
            <translation>보이드 검사</translation>
        </message>
        <message>
            <source>The command line waits for the template library to be built.</source>
            <translation>명령줄은 템플릿 라이브러리 구성이 끝날 때까지 기다립니다.</translation>
        </message>
        <message>
            <source>Image %1 was not judged with template %2</source>
            <translation>이미지 %1은(는) 템플릿 %2(으)로 판정되지 않았습니다</translation>
        </message>
        <message>
            <source>Template %1 is not in the template library</source>
            <translation>템플릿 %1이(가) 템플릿 라이브러리에 없습니다</translation>
        </message>
        <message>
            <source>No void inspection tab: %1 was applied without void inspection.</source>
            <translation>보이드 검사 탭이 없습니다: %1은(는) 보이드 검사 없이 적용되었습니다.</translation>
        </message>
        <message>
            <source>No report written to %1 (result %2).</source>
            <translation>%1에 보고서를 쓰지 않았습니다 (결과 %2).</translation>
        </message>
        <message>
            <source>the changed settings (%1), which are lost</source>
            <translation>변경된 설정(%1), 이는 잃게 됩니다</translation>
        </message>
        <message>
            <source>the tray records %1, which are kept and written at the next start</source>
            <translation>트레이 기록 %1, 이는 보관되어 다음 시작 때 기록됩니다</translation>
        </message>
        <message>
            <source>Not everything could be written before ORVI ends: %1.</source>
            <translation>ORVI가 끝나기 전에 모두 기록하지 못했습니다: %1.</translation>
        </message>
        <message>
            <source>the changed settings (%1), which are kept in %2 and saved at the next start</source>
            <translation>변경된 설정(%1): %2에 보관되며 다음 시작 시 저장됩니다</translation>
        </message>
        <message>
            <source>ORVI was asked to end by the system or a script: it ends without asking.</source>
            <translation>시스템 또는 스크립트가 ORVI 종료를 요청했습니다: 묻지 않고 종료합니다.</translation>
        </message>
        <message>
            <source>Saving the view</source>
            <translation>뷰 저장</translation>
        </message>
    </context>
    <context>
        <name>ovMemoryManager</name>
        <message>
            <source>ORVI uses %1 KB of memory, more than its limit of %2 KB: remove images first</source>
            <translation>ORVI가 메모리 %1 KB를 사용 중이며 한도 %2 KB를 초과했습니다: 먼저 이미지를 제거하십시오</translation>
        </message>
        <message>
            <source>its %1 x %2 pixels need %3 KB, more than the memory limit of %4 KB: it cannot be opened</source>
            <translation>%1 x %2 픽셀에 %3 KB가 필요하며, 메모리 한도 %4 KB보다 많습니다: 열 수 없습니다</translation>
        </message>
        <message>
            <source>its %1 x %2 pixels need %3 KB, more than the %4 KB left below the memory limit of %5 KB: remove images first</source>
            <translation>%1 x %2 픽셀에 %3 KB가 필요하며, 메모리 한도 %5 KB 아래에 남은 %4 KB보다 많습니다: 먼저 이미지를 제거하십시오</translation>
        </message>
    </context>
    <context>
        <name>ovModel_DockTemplate</name>
        <message>
            <source>Invalid Name</source>
            <translation>잘못된 이름</translation>
        </message>
        <message>
            <source>%1 cannot be used as a name: it must not be empty and must not hold path separators, &quot;..&quot; or any of : * ? &quot; &lt; &gt; |</source>
            <translation>%1은(는) 이름으로 쓸 수 없습니다: 비어 있으면 안 되며 경로 구분자, &quot;..&quot; 또는 : * ? &quot; &lt; &gt; | 문자를 포함할 수 없습니다</translation>
        </message>
        <message>
            <source>File Exists</source>
            <translation>파일이 있음</translation>
        </message>
        <message>
            <source>Template %1 exists, please choose another name</source>
            <translation>템플릿 %1이(가) 이미 있습니다. 다른 이름을 선택하십시오</translation>
        </message>
    </context>
    <context>
        <name>ovPictureCheck</name>
        <message>
            <source>the file is damaged: part of its picture data is missing</source>
            <translation>파일이 손상되었습니다: 영상 데이터의 일부가 없습니다</translation>
        </message>
        <message>
            <source>the file is damaged: its picture data are corrupt</source>
            <translation>파일이 손상되었습니다: 영상 데이터가 손상되었습니다</translation>
        </message>
        <message>
            <source>the file is damaged: a part of it does not match its checksum</source>
            <translation>파일이 손상되었습니다: 일부가 체크섬과 일치하지 않습니다</translation>
        </message>
        <message>
            <source>its ancillary chunk %1 does not match its checksum and is skipped</source>
            <translation>보조 청크 %1이(가) 체크섬과 일치하지 않아 건너뜁니다</translation>
        </message>
        <message>
            <source>its compression is not supported</source>
            <translation>압축 방식이 지원되지 않습니다</translation>
        </message>
        <message>
            <source>its compression (%1) is not supported</source>
            <translation>압축 방식(%1)이 지원되지 않습니다</translation>
        </message>
        <message>
            <source>the file is damaged: it is split into more parts (scans, chunks, fragments) than any picture is</source>
            <translation>파일이 손상되었습니다: 어떤 그림보다도 많은 부분(스캔, 청크, 조각)으로 나뉘어 있습니다</translation>
        </message>
        <message>
            <source>the file is damaged: it changed while it was read</source>
            <translation>파일이 손상되었습니다: 읽는 동안 파일이 바뀌었습니다</translation>
        </message>
    </context>
    <context>
        <name>ovPinEditor</name>
        <message>
            <source>BGA Pin Editor</source>
            <translation>BGA 핀 편집기</translation>
        </message>
        <message>
            <source>Select All Rows</source>
            <translation>모든 행 선택</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Invert Selection</source>
            <translation>선택 반전</translation>
        </message>
        <message>
            <source>Clear All Selection</source>
            <translation>모든 선택 해제</translation>
        </message>
    </context>
    <context>
        <name>ovPixelItemPreview</name>
        <message>
            <source>Pixel Item Preview</source>
            <translation>픽셀 항목 미리 보기</translation>
        </message>
    </context>
    <context>
        <name>ovProgressDialog</name>
        <message>
            <source>Device Initialization</source>
            <translation>장치 초기화</translation>
        </message>
        <message>
            <source>No Device</source>
            <translation>장치 없음</translation>
        </message>
        <message>
            <source>Please Expose the X-ray</source>
            <translation>X선을 조사하십시오</translation>
        </message>
        <message>
            <source>Image capturing. Please wait for a while.</source>
            <translation>이미지 촬영 중입니다. 잠시 기다려 주십시오.</translation>
        </message>
        <message>
            <source>Optimizing captured image</source>
            <translation>촬영한 이미지 최적화 중</translation>
        </message>
        <message>
            <source>Double click to Stop Acquisition</source>
            <translation>더블 클릭하면 촬영을 멈춥니다</translation>
        </message>
    </context>
    <context>
        <name>ovRefusedReplies</name>
        <message>
            <source>Replies refused: %1 (not sent by ORVI from its server port %2 on 127.0.0.1); the last came from %3.</source>
            <translation>거부된 응답: %1 (ORVI가 127.0.0.1의 서버 포트 %2에서 보낸 것이 아님); 마지막 응답은 %3에서 왔습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovRegularFile</name>
        <message>
            <source>%1 does not exist.</source>
            <translation>%1이(가) 없습니다.</translation>
        </message>
        <message>
            <source>%1 is not a regular file (a pipe, a device or a folder); it is not opened.</source>
            <translation>%1은(는) 일반 파일이 아닙니다(파이프, 장치 또는 폴더). 열지 않습니다.</translation>
        </message>
        <message>
            <source>%1 cannot be opened for reading.</source>
            <translation>%1을(를) 읽기용으로 열 수 없습니다.</translation>
        </message>
        <message>
            <source>%1 is too large to be read.</source>
            <translation>%1은(는) 너무 커서 읽을 수 없습니다.</translation>
        </message>
        <message>
            <source>%1 could not be read.</source>
            <translation>%1을(를) 읽을 수 없었습니다.</translation>
        </message>
        <message>
            <source>%1 is a link that leads back to itself; it is not opened.</source>
            <translation>%1은(는) 자기 자신으로 되돌아오는 링크입니다. 열지 않습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovRemote</name>
        <message>
            <source>port %1</source>
            <translation>포트 %1</translation>
        </message>
        <message>
            <source>[UDP] Add Image names %1 files; the IDs of more than %2 do not fit one reply: refused, nothing loaded.</source>
            <translation>[UDP] Add Image가 파일 %1개를 지정했습니다. %2개를 넘는 ID는 하나의 응답에 들어가지 않습니다: 거부되었으며 아무것도 불러오지 않았습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovReportPageSetup</name>
        <message>
            <source>Print</source>
            <translation>인쇄</translation>
        </message>
        <message>
            <source>No printer is installed: nothing was printed.</source>
            <translation>설치된 프린터가 없습니다. 인쇄하지 않았습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovReportWidgetManager</name>
        <message>
            <source>The PDF report %1 could not be written whole; an earlier file of that name is kept as it was.</source>
            <translation>PDF 보고서 %1을(를) 완전히 기록하지 못했습니다. 같은 이름의 이전 파일은 그대로 유지됩니다.</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_File</name>
        <message>
            <source>Load Images</source>
            <translation>이미지 열기</translation>
        </message>
        <message>
            <source>Load Raw Image</source>
            <translation>RAW 이미지 열기</translation>
        </message>
        <message>
            <source>Load Dicom Images</source>
            <translation>DICOM 이미지 열기</translation>
        </message>
        <message>
            <source>Load Scenes</source>
            <translation>장면 열기</translation>
        </message>
        <message>
            <source>New Image</source>
            <translation>새 이미지</translation>
        </message>
        <message>
            <source>New Image from Clipboard</source>
            <translation>클립보드에서 새 이미지</translation>
        </message>
        <message>
            <source>Save Selected Images</source>
            <translation>선택한 이미지 저장</translation>
        </message>
        <message>
            <source>Save Selected Scenes</source>
            <translation>선택한 장면 저장</translation>
        </message>
        <message>
            <source>Save All Images</source>
            <translation>모든 이미지 저장</translation>
        </message>
        <message>
            <source>Save All Scenes</source>
            <translation>모든 장면 저장</translation>
        </message>
        <message>
            <source>Export to CSV(Selected Image)</source>
            <translation>CSV로 내보내기(선택한 이미지)</translation>
        </message>
        <message>
            <source>Export to CSV(All Images)</source>
            <translation>CSV로 내보내기(모든 이미지)</translation>
        </message>
        <message>
            <source>Export to Excel(Selected Image)</source>
            <translation>Excel로 내보내기(선택한 이미지)</translation>
        </message>
        <message>
            <source>Export to Excel(All Images)</source>
            <translation>Excel로 내보내기(모든 이미지)</translation>
        </message>
        <message>
            <source>Export Settings</source>
            <translation>내보내기 설정</translation>
        </message>
        <message>
            <source>Integrate Report</source>
            <translation>보고서 통합</translation>
        </message>
        <message>
            <source>FILE</source>
            <translation>파일</translation>
        </message>
        <message>
            <source>IO</source>
            <translation>입출력</translation>
        </message>
        <message>
            <source>Load File</source>
            <translation>파일 열기</translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>파일 저장</translation>
        </message>
        <message>
            <source>Recent</source>
            <translation>최근 항목</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>인쇄</translation>
        </message>
        <message>
            <source>Report</source>
            <translation>보고서</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>내보내기</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>캡처</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>이미지 캡처</translation>
        </message>
        <message>
            <source>Capture Screen</source>
            <translation>화면 캡처</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>보정</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>도움말</translation>
        </message>
        <message>
            <source>About</source>
            <translation>정보</translation>
        </message>
        <message>
            <source>Recent Images</source>
            <translation>최근 이미지</translation>
        </message>
        <message>
            <source>Clear History</source>
            <translation>기록 지우기</translation>
        </message>
        <message>
            <source>Recent file [%1] could not be opened and was removed from the recent files.</source>
            <translation>최근 파일 [%1]을(를) 열 수 없어 최근 파일 목록에서 제거했습니다.</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>CSV 파일로 저장</translation>
        </message>
        <message>
            <source>Save to XLS File</source>
            <translation>XLS 파일로 저장</translation>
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
            <translation>확장자는 CSV여야 합니다.</translation>
        </message>
        <message>
            <source>Extension should be XLS.</source>
            <translation>확장자는 XLS여야 합니다.</translation>
        </message>
        <message>
            <source>No image(s) loaded, please load image(s) first.</source>
            <translation>불러온 이미지가 없습니다. 먼저 이미지를 불러오십시오.</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_Image</name>
        <message>
            <source>IMAGE</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>Acquisition</source>
            <translation>촬영</translation>
        </message>
        <message>
            <source>Sensor</source>
            <translation>센서</translation>
        </message>
        <message>
            <source>Revert</source>
            <translation>되돌리기</translation>
        </message>
        <message>
            <source>Revert Image</source>
            <translation>이미지 되돌리기</translation>
        </message>
        <message>
            <source>Revert Image to Original</source>
            <translation>이미지를 원본으로 되돌리기</translation>
        </message>
        <message>
            <source>Convert</source>
            <translation>변환</translation>
        </message>
        <message>
            <source>Convert Selected Image(s) to:</source>
            <translation>선택한 이미지를 다음으로 변환:</translation>
        </message>
        <message>
            <source>Viewing Adjustment</source>
            <translation>표시 조정</translation>
        </message>
        <message>
            <source>Bright</source>
            <translation>밝기</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>대비</translation>
        </message>
        <message>
            <source>Gamma</source>
            <translation>감마</translation>
        </message>
        <message>
            <source>Level:</source>
            <translation>레벨:</translation>
        </message>
        <message>
            <source>Window:</source>
            <translation>윈도우:</translation>
        </message>
        <message>
            <source>Change Level value</source>
            <translation>레벨 값 변경</translation>
        </message>
        <message>
            <source>Change Window value</source>
            <translation>윈도우 값 변경</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>자동</translation>
        </message>
        <message>
            <source>Auto set window/level value</source>
            <translation>윈도우/레벨 값 자동 설정</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>적용</translation>
        </message>
        <message>
            <source>Apply viewing effect to current image</source>
            <translation>현재 이미지에 표시 효과 적용</translation>
        </message>
        <message>
            <source>Plotting</source>
            <translation>그래프</translation>
        </message>
        <message>
            <source>Plot 3D Surface</source>
            <translation>3D 표면 그리기</translation>
        </message>
        <message>
            <source>Plot 2D image as 3D surface</source>
            <translation>2D 이미지를 3D 표면으로 그리기</translation>
        </message>
        <message>
            <source>Adjustment</source>
            <translation>조정</translation>
        </message>
        <message>
            <source>Equalization</source>
            <translation>평활화</translation>
        </message>
        <message>
            <source>8-Bit</source>
            <translation>8비트</translation>
        </message>
        <message>
            <source>16-Bit</source>
            <translation>16비트</translation>
        </message>
        <message>
            <source>RGB Color</source>
            <translation>RGB 컬러</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_ImageFilters</name>
        <message>
            <source>Flip Vertical</source>
            <translation>상하 반전</translation>
        </message>
        <message>
            <source>Flip Horizontal</source>
            <translation>좌우 반전</translation>
        </message>
        <message>
            <source>Rotate Anti-Clock</source>
            <translation>반시계 방향 회전</translation>
        </message>
        <message>
            <source>Rotate Clockwise</source>
            <translation>시계 방향 회전</translation>
        </message>
        <message>
            <source>Invert Image</source>
            <translation>이미지 반전</translation>
        </message>
        <message>
            <source>IMAGE FILTERS</source>
            <translation>이미지 필터</translation>
        </message>
        <message>
            <source>Revert</source>
            <translation>되돌리기</translation>
        </message>
        <message>
            <source>View</source>
            <translation>보기</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>크기</translation>
        </message>
        <message>
            <source>Adjustment</source>
            <translation>조정</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>필터</translation>
        </message>
        <message>
            <source>Revert Image to Original</source>
            <translation>이미지를 원본으로 되돌리기</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>실행 취소</translation>
        </message>
        <message>
            <source>Undo </source>
            <translation>실행 취소 </translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>다시 실행</translation>
        </message>
        <message>
            <source>History Panel</source>
            <translation>기록 패널</translation>
        </message>
        <message>
            <source>Show Comparison View</source>
            <translation>비교 보기 표시</translation>
        </message>
        <message>
            <source>Crop</source>
            <translation>자르기</translation>
        </message>
        <message>
            <source>Crop Image</source>
            <translation>이미지 자르기</translation>
        </message>
        <message>
            <source>Rescale</source>
            <translation>크기 조정</translation>
        </message>
        <message>
            <source>Rescale Image</source>
            <translation>이미지 크기 조정</translation>
        </message>
        <message>
            <source>Straighten</source>
            <translation>수평 보정</translation>
        </message>
        <message>
            <source>Slightly Change Image Rotation</source>
            <translation>이미지 회전을 약간 조정</translation>
        </message>
        <message>
            <source>Affine Transformation</source>
            <translation>아핀 변환</translation>
        </message>
        <message>
            <source>Do Advanced Transformation</source>
            <translation>고급 변환 수행</translation>
        </message>
        <message>
            <source>Rotate Anti-ClockWise</source>
            <translation>반시계 방향 회전</translation>
        </message>
        <message>
            <source>Rotate ClockWise</source>
            <translation>시계 방향 회전</translation>
        </message>
        <message>
            <source>Flip Horizontally</source>
            <translation>좌우 반전</translation>
        </message>
        <message>
            <source>Flip Vertically</source>
            <translation>상하 반전</translation>
        </message>
        <message>
            <source>Curves</source>
            <translation>곡선</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>반전</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>대비</translation>
        </message>
        <message>
            <source>threshold</source>
            <translation>임계값</translation>
        </message>
        <message>
            <source>Threshold</source>
            <translation>임계값</translation>
        </message>
        <message>
            <source>Gaussian</source>
            <translation>가우시안</translation>
        </message>
        <message>
            <source>Gaussian Blur</source>
            <translation>가우시안 블러</translation>
        </message>
        <message>
            <source>Sharpen</source>
            <translation>선명하게</translation>
        </message>
        <message>
            <source>Edge Detection</source>
            <translation>에지 검출</translation>
        </message>
        <message>
            <source>Gamma</source>
            <translation>감마</translation>
        </message>
        <message>
            <source>Gamma Correction</source>
            <translation>감마 보정</translation>
        </message>
        <message>
            <source>HDR</source>
            <translation>HDR</translation>
        </message>
        <message>
            <source>Revert Image</source>
            <translation>이미지 되돌리기</translation>
        </message>
        <message>
            <source>This operation will restore image as original, and lost all undo/redo history.
Are you sure to restore image?</source>
            <translation>이 작업은 이미지를 원본으로 되돌리며 모든 실행 취소/다시 실행 기록이 사라집니다.
이미지를 되돌리시겠습니까?</translation>
        </message>
        <message>
            <source>Affine Transform</source>
            <translation>아핀 변환</translation>
        </message>
        <message>
            <source>GaussianBlur</source>
            <translation>가우시안 블러</translation>
        </message>
        <message>
            <source>EdgeDetection</source>
            <translation>에지 검출</translation>
        </message>
        <message>
            <source>History</source>
            <translation>기록</translation>
        </message>
        <message>
            <source>Comparison View</source>
            <translation>비교 보기</translation>
        </message>
        <message>
            <source>The filter &quot;%1&quot; works on 8- and 16-bit grey and 8-bit colour pixels: %2 is left unchanged (%3).</source>
            <translation>필터 &quot;%1&quot;은(는) 8비트·16비트 그레이와 8비트 컬러 픽셀에만 적용됩니다: %2은(는) 변경되지 않습니다 (%3).</translation>
        </message>
        <message>
            <source>%1 cannot be reverted: it has no picture file to read again and no pixels kept from when it was made. Its pixels and the undo history stay as they are.</source>
            <translation>%1을(를) 되돌릴 수 없습니다: 다시 읽을 그림 파일도, 만들어질 때의 픽셀도 남아 있지 않습니다. 픽셀과 실행 취소 기록은 그대로 유지됩니다.</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_Measurement</name>
        <message>
            <source>MEASURE</source>
            <translation>측정</translation>
        </message>
        <message>
            <source>Current MT</source>
            <translation>현재 MT</translation>
        </message>
        <message>
            <source>ID :</source>
            <translation>ID :</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>편집</translation>
        </message>
        <message>
            <source>Type : </source>
            <translation>유형 : </translation>
        </message>
        <message>
            <source>Name</source>
            <translation>이름</translation>
        </message>
        <message>
            <source>Geometry</source>
            <translation>형상</translation>
        </message>
        <message>
            <source>Rotation:</source>
            <translation>회전:</translation>
        </message>
        <message>
            <source>Auto Adjust Position</source>
            <translation>위치 자동 조정</translation>
        </message>
        <message>
            <source>Coordinates</source>
            <translation>좌표</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Center</source>
            <translation>중심</translation>
        </message>
        <message>
            <source>Bounding</source>
            <translation>외곽 사각형</translation>
        </message>
        <message>
            <source>Annotation</source>
            <translation>주석</translation>
        </message>
        <message>
            <source>Font</source>
            <translation>글꼴</translation>
        </message>
        <message>
            <source>Precision</source>
            <translation>정밀도</translation>
        </message>
        <message>
            <source>Precision:</source>
            <translation>정밀도:</translation>
        </message>
        <message>
            <source>View</source>
            <translation>보기</translation>
        </message>
        <message>
            <source>Show MT Info</source>
            <translation>MT 정보 표시</translation>
        </message>
        <message>
            <source>Show MT Usage</source>
            <translation>MT 용도 표시</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>매개변수</translation>
        </message>
        <message>
            <source>Plotting</source>
            <translation>그래프</translation>
        </message>
        <message>
            <source>Plot 3D Surface</source>
            <translation>3D 표면 그리기</translation>
        </message>
        <message>
            <source>Plot 3D Surface, only support Rectangle tool</source>
            <translation>3D 표면 그리기는 사각형 도구만 지원합니다</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
        <message>
            <source>No Selection</source>
            <translation>선택 없음</translation>
        </message>
        <message>
            <source>Multiple Selection</source>
            <translation>다중 선택</translation>
        </message>
        <message>
            <source>Font size error</source>
            <translation>글꼴 크기 오류</translation>
        </message>
        <message>
            <source>Font size can&apos;t be larger than 128 pt</source>
            <translation>글꼴 크기는 128pt보다 클 수 없습니다</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>완료</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_PCBInspection</name>
        <message>
            <source>Template</source>
            <translation>템플릿</translation>
        </message>
        <message>
            <source>New Template</source>
            <translation>새 템플릿</translation>
        </message>
        <message>
            <source>Create a new Template</source>
            <translation>새 템플릿 만들기</translation>
        </message>
        <message>
            <source>Alignment</source>
            <translation>정렬</translation>
        </message>
        <message>
            <source>Alignment Settings for Template</source>
            <translation>템플릿 정렬 설정</translation>
        </message>
        <message>
            <source>Chip Tools</source>
            <translation>칩 도구</translation>
        </message>
        <message>
            <source>Add Tool</source>
            <translation>도구 추가</translation>
        </message>
        <message>
            <source>Add PCB Inspection Tool</source>
            <translation>PCB 검사 도구 추가</translation>
        </message>
        <message>
            <source>Arranges</source>
            <translation>정렬</translation>
        </message>
        <message>
            <source>Adjust Arranges of Selected MTs</source>
            <translation>선택한 MT 배치 조정</translation>
        </message>
        <message>
            <source>Sizes</source>
            <translation>크기</translation>
        </message>
        <message>
            <source>Adjust Sizes of Selected MTs</source>
            <translation>선택한 MT 크기 조정</translation>
        </message>
        <message>
            <source>Preprocessing Tool</source>
            <translation>전처리 도구</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Load Image</source>
            <translation>이미지 불러오기</translation>
        </message>
        <message>
            <source>Load an Image with Current Selected Template</source>
            <translation>현재 선택한 템플릿으로 이미지 불러오기</translation>
        </message>
        <message>
            <source>Clear All</source>
            <translation>모두 지우기</translation>
        </message>
        <message>
            <source>Inspect</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Inspect Current Image with Selected Template</source>
            <translation>선택한 템플릿으로 현재 이미지 검사</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>정지</translation>
        </message>
        <message>
            <source>Stop the running inspection (Esc)</source>
            <translation>실행 중인 검사 중지 (Esc)</translation>
        </message>
        <message>
            <source>View</source>
            <translation>보기</translation>
        </message>
        <message>
            <source>Properties</source>
            <translation>속성</translation>
        </message>
        <message>
            <source>Show PCB Properties (Dock Panel)</source>
            <translation>PCB 속성 표시 (도크 패널)</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Show Tool ID</source>
            <translation>도구 ID 표시</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>이름</translation>
        </message>
        <message>
            <source>Show Tool Name</source>
            <translation>도구 이름 표시</translation>
        </message>
        <message>
            <source>Fix ViewPort</source>
            <translation>뷰포트 고정</translation>
        </message>
        <message>
            <source>Fix Current Viewport Size</source>
            <translation>현재 뷰포트 크기 고정</translation>
        </message>
        <message>
            <source>Focus</source>
            <translation>포커스</translation>
        </message>
        <message>
            <source>Focus On A Selected Tool Type</source>
            <translation>선택한 도구 유형에 포커스</translation>
        </message>
        <message>
            <source>Set as Mask</source>
            <translation>마스크로 설정</translation>
        </message>
        <message>
            <source>Set Selected MT as Mask Tool</source>
            <translation>선택한 MT를 마스크 도구로 설정</translation>
        </message>
        <message>
            <source>Review</source>
            <translation>리뷰</translation>
        </message>
        <message>
            <source>Font</source>
            <translation>글꼴</translation>
        </message>
        <message>
            <source>Set the Charactor Font Size of Selected MT</source>
            <translation>선택한 MT의 글자 크기 설정</translation>
        </message>
        <message>
            <source>Increase Font Size of Selected Tools</source>
            <translation>선택한 도구의 글꼴 크기 키우기</translation>
        </message>
        <message>
            <source>Decrease Font Size of Selected Tools</source>
            <translation>선택한 도구의 글꼴 크기 줄이기</translation>
        </message>
        <message>
            <source>Current Template</source>
            <translation>현재 템플릿</translation>
        </message>
        <message>
            <source>(Empty)</source>
            <translation>(비어 있음)</translation>
        </message>
        <message>
            <source>Current Selected Template</source>
            <translation>현재 선택한 템플릿</translation>
        </message>
        <message>
            <source>From Current Image</source>
            <translation>현재 이미지로부터</translation>
        </message>
        <message>
            <source>Align Left</source>
            <translation>왼쪽 맞춤</translation>
        </message>
        <message>
            <source>Align Center</source>
            <translation>가운데 맞춤</translation>
        </message>
        <message>
            <source>Align Right</source>
            <translation>오른쪽 맞춤</translation>
        </message>
        <message>
            <source>Align Top</source>
            <translation>위쪽 맞춤</translation>
        </message>
        <message>
            <source>Align Middle</source>
            <translation>중간 맞춤</translation>
        </message>
        <message>
            <source>Align Bottom</source>
            <translation>아래쪽 맞춤</translation>
        </message>
        <message>
            <source>Distribute Horizontally</source>
            <translation>가로 간격 균등</translation>
        </message>
        <message>
            <source>Distribute Vertically</source>
            <translation>세로 간격 균등</translation>
        </message>
        <message>
            <source>Same Width</source>
            <translation>같은 폭</translation>
        </message>
        <message>
            <source>Same Height</source>
            <translation>같은 높이</translation>
        </message>
        <message>
            <source>Same Size</source>
            <translation>같은 크기</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
        <message>
            <source>An inspection is running: press Stop or Esc first.</source>
            <translation>검사가 실행 중입니다: 먼저 정지 또는 Esc를 누르십시오.</translation>
        </message>
        <message>
            <source>Inspecting %v / %m robots</source>
            <translation>로봇 %v / %m 검사 중</translation>
        </message>
        <message>
            <source>Aligning to the template</source>
            <translation>템플릿에 정렬하는 중</translation>
        </message>
        <message>
            <source>[Inspection] %1: stopped, the board is not judged</source>
            <translation>[검사] %1: 중지됨, 보드는 판정되지 않았습니다</translation>
        </message>
        <message>
            <source>[Inspection] %1: No Object</source>
            <translation>[검사] %1: 대상 없음</translation>
        </message>
        <message>
            <source>[Inspection] %1: Alignment Error</source>
            <translation>[검사] %1: 정렬 오류</translation>
        </message>
        <message>
            <source>Choose a Template</source>
            <translation>템플릿 선택</translation>
        </message>
        <message>
            <source>Please choose a Template first...</source>
            <translation>먼저 템플릿을 선택하십시오...</translation>
        </message>
        <message>
            <source>Select one or more files to open</source>
            <translation>열 파일을 하나 이상 선택하십시오</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif *.raw)</source>
            <translation>이미지 (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif *.raw)</translation>
        </message>
        <message>
            <source>Image Number Error</source>
            <translation>이미지 수 오류</translation>
        </message>
        <message>
            <source>Images Number is NOT EQUAL to &quot;%1&quot;, Please check the setting again.</source>
            <translation>이미지 수가 &quot;%1&quot;과(와) 같지 않습니다. 설정을 다시 확인하십시오.</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: its pixels cannot be read</source>
            <translation>이미지를 불러오지 못했습니다 [%1]: 픽셀을 읽을 수 없습니다</translation>
        </message>
        <message>
            <source>Image not loaded [%1]: another image or template was chosen, or the images removed, while it was read</source>
            <translation>이미지를 불러오지 않았습니다 [%1]: 읽는 동안 다른 이미지나 템플릿이 선택되었거나 이미지가 제거되었습니다</translation>
        </message>
        <message>
            <source>Template is Locked</source>
            <translation>템플릿이 잠겨 있습니다</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</source>
            <translation>이미지 (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</translation>
        </message>
        <message>
            <source>Batch</source>
            <translation>배치</translation>
        </message>
        <message>
            <source>Run Inline Simulation Tool</source>
            <translation>인라인 시뮬레이션 도구 실행</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>통계</translation>
        </message>
        <message>
            <source>Show Statistics Information</source>
            <translation>통계 정보 표시</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>내보내기</translation>
        </message>
        <message>
            <source>Export Report</source>
            <translation>보고서 내보내기</translation>
        </message>
        <message>
            <source>Export to CSV(Selected Image)</source>
            <translation>CSV로 내보내기(선택한 이미지)</translation>
        </message>
        <message>
            <source>Export to CSV(All Images)</source>
            <translation>CSV로 내보내기(모든 이미지)</translation>
        </message>
        <message>
            <source>Export to Excel(Selected Image)</source>
            <translation>Excel로 내보내기(선택한 이미지)</translation>
        </message>
        <message>
            <source>Export to Excel(All Images)</source>
            <translation>Excel로 내보내기(모든 이미지)</translation>
        </message>
        <message>
            <source>Export Images/Templates</source>
            <translation>이미지/템플릿 내보내기</translation>
        </message>
        <message>
            <source>Export Settings</source>
            <translation>내보내기 설정</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>확장자는 CSV여야 합니다.</translation>
        </message>
        <message>
            <source>Extension should be XLS.</source>
            <translation>확장자는 XLS여야 합니다.</translation>
        </message>
        <message>
            <source>No report writer for %1 files is installed.</source>
            <translation>%1 파일용 보고서 작성기가 설치되어 있지 않습니다.</translation>
        </message>
        <message>
            <source>The report %1 could not be written</source>
            <translation>보고서 %1을(를) 쓸 수 없습니다</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>CSV 파일로 저장</translation>
        </message>
        <message>
            <source>Save to XLS File</source>
            <translation>XLS 파일로 저장</translation>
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
            <translation>일반 (사각형)</translation>
        </message>
        <message>
            <source>R/L Chip</source>
            <translation>R/L 칩</translation>
        </message>
        <message>
            <source>N-Section Chip</source>
            <translation>N-구간 칩</translation>
        </message>
        <message>
            <source>Ring</source>
            <translation>링</translation>
        </message>
        <message>
            <source>BGA/Pins</source>
            <translation>BGA/핀</translation>
        </message>
        <message>
            <source>QFP/QFN</source>
            <translation>QFP/QFN</translation>
        </message>
        <message>
            <source>Set MT As:</source>
            <translation>MT 지정:</translation>
        </message>
        <message>
            <source>Results</source>
            <translation>결과</translation>
        </message>
        <message>
            <source>Hide MTs</source>
            <translation>MT 숨기기</translation>
        </message>
        <message>
            <source>Creating a template needs administrator rights: unlock template editing in the Templates dock first.</source>
            <translation>템플릿을 만들려면 관리자 권한이 필요합니다: 먼저 템플릿 도크에서 템플릿 편집 잠금을 푸세요.</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>설정</translation>
        </message>
        <message>
            <source>[Inspection] %1 is not inspected: robots work on 8- and 16-bit grey and 8-bit colour pictures (%2).</source>
            <translation>[Inspection] %1은(는) 검사되지 않습니다: 로봇은 8비트·16비트 그레이와 8비트 컬러 영상에서 동작합니다 (%2).</translation>
        </message>
        <message>
            <source>No template is chosen: image %1 is not inspected</source>
            <translation>선택한 템플릿이 없습니다: 이미지 %1을(를) 검사하지 않았습니다</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_Tutorials</name>
        <message>
            <source>Tutorials</source>
            <translation>튜토리얼</translation>
        </message>
        <message>
            <source>Mouse</source>
            <translation>마우스</translation>
        </message>
        <message>
            <source>Zoom Images</source>
            <translation>이미지 확대/축소</translation>
        </message>
        <message>
            <source>Switch Images</source>
            <translation>이미지 전환</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_View</name>
        <message>
            <source>VIEW</source>
            <translation>보기</translation>
        </message>
        <message>
            <source>Dock Panels</source>
            <translation>도크 패널</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>Templates</source>
            <translation>템플릿</translation>
        </message>
        <message>
            <source>Image Filters</source>
            <translation>이미지 필터</translation>
        </message>
        <message>
            <source>Histogram</source>
            <translation>히스토그램</translation>
        </message>
        <message>
            <source>MT Info</source>
            <translation>MT 정보</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 용도</translation>
        </message>
        <message>
            <source>Voids Info</source>
            <translation>보이드 정보</translation>
        </message>
        <message>
            <source>Tool</source>
            <translation>도구</translation>
        </message>
        <message>
            <source>Show Grid</source>
            <translation>격자 표시</translation>
        </message>
        <message>
            <source>Mouse</source>
            <translation>마우스</translation>
        </message>
        <message>
            <source>Zoom Images</source>
            <translation>이미지 확대/축소</translation>
        </message>
        <message>
            <source>Switch Images</source>
            <translation>이미지 전환</translation>
        </message>
        <message>
            <source>Display Framework</source>
            <translation>디스플레이 프레임워크</translation>
        </message>
        <message>
            <source>main</source>
            <translation>메인</translation>
        </message>
    </context>
    <context>
        <name>ovRibbon_VoidInspection</name>
        <message>
            <source>Apply Template &amp;&amp; Inspect</source>
            <translation>템플릿 적용 &amp;&amp; 검사</translation>
        </message>
        <message>
            <source>Export to CSV(Selected Image)</source>
            <translation>CSV로 내보내기(선택한 이미지)</translation>
        </message>
        <message>
            <source>Export to CSV(All Images)</source>
            <translation>CSV로 내보내기(모든 이미지)</translation>
        </message>
        <message>
            <source>Export to Excel(Selected Image)</source>
            <translation>Excel로 내보내기(선택한 이미지)</translation>
        </message>
        <message>
            <source>Export to Excel(All Images)</source>
            <translation>Excel로 내보내기(모든 이미지)</translation>
        </message>
        <message>
            <source>Export Settings</source>
            <translation>내보내기 설정</translation>
        </message>
        <message>
            <source>Doesn&apos;t inspect this area</source>
            <translation>이 영역은 검사하지 않음</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 용도</translation>
        </message>
        <message>
            <source>MT ID: </source>
            <translation>MT 번호: </translation>
        </message>
        <message>
            <source>Set Entire Area as Mask</source>
            <translation>전체 영역을 마스크로 설정</translation>
        </message>
        <message>
            <source>Set Entire Area as Void</source>
            <translation>전체 영역을 보이드로 설정</translation>
        </message>
        <message>
            <source>Set Segmented Area as Void</source>
            <translation>분할 영역을 보이드로 설정</translation>
        </message>
        <message>
            <source>White Background</source>
            <translation>흰색 배경</translation>
        </message>
        <message>
            <source>Smooth ROI</source>
            <translation>ROI 스무딩</translation>
        </message>
        <message>
            <source>Size: </source>
            <translation>크기: </translation>
        </message>
        <message>
            <source>Iteration:</source>
            <translation>반복:</translation>
        </message>
        <message>
            <source>Kernel size of Gaussian smoothing</source>
            <translation>가우시안 스무딩의 커널 크기</translation>
        </message>
        <message>
            <source>Iteration of Gaussian smoothing</source>
            <translation>가우시안 스무딩 반복 횟수</translation>
        </message>
        <message>
            <source>Void is white</source>
            <translation>보이드가 흰색</translation>
        </message>
        <message>
            <source>Flatten BG</source>
            <translation>배경 평탄화</translation>
        </message>
        <message>
            <source>Flatten  Background</source>
            <translation>배경  평탄화</translation>
        </message>
        <message>
            <source>Algorithm:</source>
            <translation>알고리즘:</translation>
        </message>
        <message>
            <source>Local</source>
            <translation>국부</translation>
        </message>
        <message>
            <source>Global</source>
            <translation>전역</translation>
        </message>
        <message>
            <source>Kenel Size:</source>
            <translation>커널 크기:</translation>
        </message>
        <message>
            <source>Kernel size of flatten unit</source>
            <translation>평탄화 단위의 커널 크기</translation>
        </message>
        <message>
            <source>Intensity From:</source>
            <translation>강도 시작:</translation>
        </message>
        <message>
            <source>Minimum value of BG map</source>
            <translation>배경 맵의 최소값</translation>
        </message>
        <message>
            <source>Intensity To:</source>
            <translation>강도 끝:</translation>
        </message>
        <message>
            <source>Maximum value of BG map</source>
            <translation>배경 맵의 최대값</translation>
        </message>
        <message>
            <source>Threshold</source>
            <translation>임계값</translation>
        </message>
        <message>
            <source>Fixed:</source>
            <translation>고정:</translation>
        </message>
        <message>
            <source>Use fixed thresholding</source>
            <translation>고정 임계값 사용</translation>
        </message>
        <message>
            <source>Fixed thresholding value</source>
            <translation>고정 임계값</translation>
        </message>
        <message>
            <source>Auto:</source>
            <translation>자동:</translation>
        </message>
        <message>
            <source>Use auto thresholding</source>
            <translation>자동 임계값 사용</translation>
        </message>
        <message>
            <source>Sigma value to control auto thresholding offset</source>
            <translation>자동 임계값 오프셋을 조절하는 시그마 값</translation>
        </message>
        <message>
            <source>Contour Indent</source>
            <translation>윤곽 안쪽 여백</translation>
        </message>
        <message>
            <source>Thickness: </source>
            <translation>두께: </translation>
        </message>
        <message>
            <source>Border size of masking area</source>
            <translation>마스킹 영역의 테두리 크기</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>자동</translation>
        </message>
        <message>
            <source>Void Filter</source>
            <translation>보이드 필터</translation>
        </message>
        <message>
            <source>Max Size:</source>
            <translation>최대 크기:</translation>
        </message>
        <message>
            <source>Min Size:</source>
            <translation>최소 크기:</translation>
        </message>
        <message>
            <source>Verify ROI</source>
            <translation>ROI 검증</translation>
        </message>
        <message>
            <source>Gray Difference</source>
            <translation>그레이 차이</translation>
        </message>
        <message>
            <source>Min</source>
            <translation>최소</translation>
        </message>
        <message>
            <source>Standard Deviation</source>
            <translation>표준편차</translation>
        </message>
        <message>
            <source>Max</source>
            <translation>최대</translation>
        </message>
        <message>
            <source>Black Boundary</source>
            <translation>검은 경계</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Pixel :&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;픽셀 :&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Inspect</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Batch</source>
            <translation>배치</translation>
        </message>
        <message>
            <source>Editor</source>
            <translation>편집기</translation>
        </message>
        <message>
            <source>Clear All</source>
            <translation>모두 지우기</translation>
        </message>
        <message>
            <source>Erase</source>
            <translation>지우기</translation>
        </message>
        <message>
            <source>View</source>
            <translation>보기</translation>
        </message>
        <message>
            <source>Defects Color</source>
            <translation>불량 색상</translation>
        </message>
        <message>
            <source>Non-Defects Color</source>
            <translation>비불량 색상</translation>
        </message>
        <message>
            <source>Non-Defects Alpha</source>
            <translation>비불량 투명도</translation>
        </message>
        <message>
            <source>Sum Info</source>
            <translation>합계 정보</translation>
        </message>
        <message>
            <source>Void Label</source>
            <translation>보이드 라벨</translation>
        </message>
        <message>
            <source>Void Contour</source>
            <translation>보이드 윤곽</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>통계</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>설정</translation>
        </message>
        <message>
            <source>Evaluation</source>
            <translation>평가</translation>
        </message>
        <message>
            <source>Void evaluation settings</source>
            <translation>보이드 평가 설정</translation>
        </message>
        <message>
            <source>Create a Template from current displaying image</source>
            <translation>현재 표시 중인 이미지로 템플릿 만들기</translation>
        </message>
        <message>
            <source>Restore</source>
            <translation>복원</translation>
        </message>
        <message>
            <source>Restore Parameters as default</source>
            <translation>매개변수를 기본값으로 복원</translation>
        </message>
        <message>
            <source>Alignment</source>
            <translation>정렬</translation>
        </message>
        <message>
            <source>Alignment settings for Template</source>
            <translation>템플릿 정렬 설정</translation>
        </message>
        <message>
            <source>(Select a Template to enable this option)</source>
            <translation>(이 옵션을 사용하려면 템플릿을 선택하십시오)</translation>
        </message>
        <message>
            <source>Results</source>
            <translation>결과</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>내보내기</translation>
        </message>
        <message>
            <source>Color Conflict</source>
            <translation>색상 충돌</translation>
        </message>
        <message>
            <source>You cannot set the similar color with Non-Defect color</source>
            <translation>비불량 색상과 비슷한 색상은 설정할 수 없습니다</translation>
        </message>
        <message>
            <source>You cannot set the similar color with Defect color</source>
            <translation>불량 색상과 비슷한 색상은 설정할 수 없습니다</translation>
        </message>
        <message>
            <source>Parameters will only apply to selected ROIs</source>
            <translation>매개변수는 선택한 ROI에만 적용됩니다</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
        <message>
            <source>Smoothing value is too High</source>
            <translation>스무딩 값이 너무 큽니다</translation>
        </message>
        <message>
            <source>Flatten BG should be in range 0 ~ 99</source>
            <translation>배경 평탄화 값은 0 ~ 99 범위여야 합니다</translation>
        </message>
        <message>
            <source>Contour Indent Thickness is too High</source>
            <translation>윤곽 안쪽 여백 두께가 너무 큽니다</translation>
        </message>
        <message>
            <source>Intensity Value Error</source>
            <translation>강도 값 오류</translation>
        </message>
        <message>
            <source>Check Input value. Minimum value can&apos;t be higher than Maximum value.</source>
            <translation>입력 값을 확인하십시오. 최소값은 최대값보다 클 수 없습니다.</translation>
        </message>
        <message>
            <source>Parameters changed.</source>
            <translation>매개변수가 변경되었습니다.</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>경고</translation>
        </message>
        <message>
            <source>Invalid value</source>
            <translation>잘못된 값</translation>
        </message>
        <message>
            <source>Restore all parameters ? </source>
            <translation>모든 매개변수를 복원하시겠습니까? </translation>
        </message>
        <message>
            <source>1. Restore All Parameters in User Interface</source>
            <translation>1. 사용자 인터페이스의 모든 매개변수 복원</translation>
        </message>
        <message>
            <source>2. Restore All Defect Settings</source>
            <translation>2. 모든 불량 설정 복원</translation>
        </message>
        <message>
            <source>No Selected MTs</source>
            <translation>선택한 MT 없음</translation>
        </message>
        <message>
            <source>Please select MT.</source>
            <translation>MT를 선택하십시오.</translation>
        </message>
        <message>
            <source>Too much selection</source>
            <translation>너무 많이 선택함</translation>
        </message>
        <message>
            <source>Please select 1 MT.</source>
            <translation>MT를 1개 선택하십시오.</translation>
        </message>
        <message>
            <source>Invalid Input value</source>
            <translation>잘못된 입력 값</translation>
        </message>
        <message>
            <source>Inspecting voids...</source>
            <translation>보이드 검사 중...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Void Inspection time: %1 ms</source>
            <translation>보이드 검사 시간: %1 ms</translation>
        </message>
        <message>
            <source>Void inspection cancelled: the ROIs were left without results.</source>
            <translation>보이드 검사가 취소되었습니다: ROI에 결과가 없습니다.</translation>
        </message>
        <message>
            <source>CSV (*.csv)</source>
            <translation>CSV (*.csv)</translation>
        </message>
        <message>
            <source>Save to CSV File</source>
            <translation>CSV 파일로 저장</translation>
        </message>
        <message>
            <source>Extension should be CSV.</source>
            <translation>확장자는 CSV여야 합니다.</translation>
        </message>
        <message>
            <source>Void results written: %1</source>
            <translation>보이드 결과를 저장했습니다: %1</translation>
        </message>
        <message>
            <source>Width </source>
            <translation>폭 </translation>
        </message>
        <message>
            <source>Height </source>
            <translation>높이 </translation>
        </message>
        <message>
            <source>Area </source>
            <translation>면적 </translation>
        </message>
        <message>
            <source>Dia. </source>
            <translation>직경 </translation>
        </message>
        <message>
            <source>MaxVoid </source>
            <translation>최대 보이드 </translation>
        </message>
        <message>
            <source>MaxDia. </source>
            <translation>최대 직경 </translation>
        </message>
        <message>
            <source>Condition %1 : </source>
            <translation>조건 %1 : </translation>
        </message>
        <message>
            <source>Width = </source>
            <translation>폭 = </translation>
        </message>
        <message>
            <source>Height = </source>
            <translation>높이 = </translation>
        </message>
        <message>
            <source>Area = </source>
            <translation>면적 = </translation>
        </message>
        <message>
            <source>Dia. = </source>
            <translation>직경 = </translation>
        </message>
        <message>
            <source>The void filter bound %1 of %2 is not a number: &quot;%3&quot;.</source>
            <translation>%2의 보이드 필터 경계 %1이(가) 숫자가 아닙니다: &quot;%3&quot;.</translation>
        </message>
        <message>
            <source>XLS (*.xls)</source>
            <translation>XLS (*.xls)</translation>
        </message>
        <message>
            <source>Save to XLS File</source>
            <translation>XLS 파일로 저장</translation>
        </message>
        <message>
            <source>Extension should be XLS.</source>
            <translation>확장자는 XLS여야 합니다.</translation>
        </message>
        <message>
            <source>[Void] %1 is not inspected: voids are found in 8- and 16-bit grey and 8-bit colour pictures (%2).</source>
            <translation>[Void] %1은(는) 검사되지 않습니다: 보이드는 8비트·16비트 그레이와 8비트 컬러 영상에서만 검출됩니다 (%2).</translation>
        </message>
        <message>
            <source>Create
Template</source>
            <translation>템플릿
만들기</translation>
        </message>
        <message>
            <source>[Void] The voids of %1 were not inspected: the image was closed or another one shown.</source>
            <translation>[Void] %1의 보이드를 검사하지 않았습니다: 이미지가 닫혔거나 다른 이미지가 표시되었습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovSceneProcessingBase</name>
        <message>
            <source>Auto &amp;Fit Shape</source>
            <translation>자동 맞춤(&amp;F)</translation>
        </message>
        <message>
            <source>Copy MT</source>
            <translation>측정 도구 복사</translation>
        </message>
        <message>
            <source>Paste MT</source>
            <translation>측정 도구 붙여넣기</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard</source>
            <translation>ROI 이미지를 클립보드로 복사</translation>
        </message>
        <message>
            <source>Duplicate ROI Image</source>
            <translation>ROI 이미지 복제</translation>
        </message>
        <message>
            <source>Delete MT</source>
            <translation>측정 도구 삭제</translation>
        </message>
        <message>
            <source>Duplicate Image</source>
            <translation>이미지 복제</translation>
        </message>
        <message>
            <source>Remove Image</source>
            <translation>이미지 제거</translation>
        </message>
        <message>
            <source>Bring to Front</source>
            <translation>맨 앞으로 가져오기</translation>
        </message>
        <message>
            <source>Bring Forward</source>
            <translation>앞으로 가져오기</translation>
        </message>
        <message>
            <source>Send to Back</source>
            <translation>맨 뒤로 보내기</translation>
        </message>
        <message>
            <source>Send Backward</source>
            <translation>뒤로 보내기</translation>
        </message>
        <message>
            <source>Selection</source>
            <translation>선택</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>보정</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>캡처</translation>
        </message>
        <message>
            <source>Movable</source>
            <translation>이동 가능</translation>
        </message>
        <message>
            <source>MT Bounding is not valid</source>
            <translation>MT 외곽 영역이 올바르지 않습니다</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard...Succeed.</source>
            <translation>ROI 이미지를 클립보드로 복사...성공.</translation>
        </message>
        <message>
            <source>Duplicate ROI Image to ORVI...Succeed.</source>
            <translation>ROI 이미지를 ORVI에 복제...성공.</translation>
        </message>
        <message>
            <source>[Calibration] No image selected.</source>
            <translation>[캘리브레이션] 선택한 이미지가 없습니다.</translation>
        </message>
        <message>
            <source>Save Captured Image</source>
            <translation>캡처한 이미지 저장</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.tif)</source>
            <translation>이미지 (*.png *.xpm *.jpg *.bmp *.tif)</translation>
        </message>
        <message>
            <source>[Scene] Drawing canceled</source>
            <translation>[장면] 그리기가 취소되었습니다</translation>
        </message>
        <message>
            <source>Measurement Tools</source>
            <translation>측정 도구</translation>
        </message>
        <message>
            <source>Too many measurement tools in a image.
ORVI supports maximum 2560 measurement tools in an image</source>
            <translation>이미지 하나에 측정 도구가 너무 많습니다.
ORVI는 이미지당 최대 2560개의 측정 도구를 지원합니다</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard failed: the image has no pixels to copy.</source>
            <translation>ROI 이미지를 클립보드로 복사하지 못했습니다: 이미지에 복사할 픽셀이 없습니다.</translation>
        </message>
        <message>
            <source>Copy ROI Image to Clipboard failed: the pixel type cannot be copied.</source>
            <translation>ROI 이미지를 클립보드로 복사하지 못했습니다: 이 픽셀 형식은 복사할 수 없습니다.</translation>
        </message>
        <message>
            <source>Move MT</source>
            <translation>MT 이동</translation>
        </message>
        <message>
            <source>[Scene] %1 drawn</source>
            <translation>[장면] %1 그리기 완료</translation>
        </message>
        <message>
            <source>memory usage : %1</source>
            <translation>메모리 사용량 : %1</translation>
        </message>
        <message>
            <source>Alignment Error</source>
            <translation>정렬 오류</translation>
        </message>
        <message>
            <source>No Object</source>
            <translation>대상 없음</translation>
        </message>
        <message>
            <source>No Template</source>
            <translation>템플릿 없음</translation>
        </message>
        <message>
            <source>Manually set GOOD</source>
            <translation>수동으로 양품 설정</translation>
        </message>
        <message>
            <source>Manually set NG</source>
            <translation>수동으로 NG 설정</translation>
        </message>
        <message>
            <source>Unknown Error</source>
            <translation>알 수 없는 오류</translation>
        </message>
        <message>
            <source>GOOD</source>
            <translation>양품</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>이미지 캡처</translation>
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
            <translation>이미지 저장</translation>
        </message>
        <message>
            <source>.PNG</source>
            <translation>.PNG</translation>
        </message>
        <message>
            <source>The capture could not be written to %1</source>
            <translation>캡처를 %1에 저장할 수 없습니다</translation>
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
            <translation>저장</translation>
        </message>
        <message>
            <source>Send to ORVI</source>
            <translation>ORVI로 보내기</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>닫기</translation>
        </message>
        <message>
            <source>Copy to clipboard</source>
            <translation>클립보드로 복사</translation>
        </message>
    </context>
    <context>
        <name>ovSettings</name>
        <message>
            <source>The settings file %1 was removed while ORVI ran; it is written again with every setting.</source>
            <translation>ORVI 실행 중에 설정 파일 %1이(가) 삭제되었습니다. 모든 설정과 함께 다시 기록됩니다.</translation>
        </message>
        <message>
            <source>The settings are saved again to %1.</source>
            <translation>설정이 다시 %1에 저장됩니다.</translation>
        </message>
        <message>
            <source>The settings could not be saved to %1; the file keeps its previous contents, and the changes are kept and saved as soon as they can be.</source>
            <translation>설정을 %1에 저장하지 못했습니다. 파일은 이전 내용을 유지하며, 변경 사항은 보관되었다가 가능해지는 즉시 저장됩니다.</translation>
        </message>
        <message>
            <source>The changed settings could not be saved to %1 before ORVI ended and are lost.</source>
            <translation>ORVI가 종료되기 전에 변경된 설정을 %1에 저장할 수 없어 사라졌습니다.</translation>
        </message>
        <message>
            <source>The changed settings could not be saved to %1 before ORVI ended; they are kept in %2 and saved at the next start.</source>
            <translation>ORVI가 종료되기 전에 변경된 설정을 %1에 저장할 수 없었습니다. %2에 보관되며 다음 시작 시 저장됩니다.</translation>
        </message>
        <message>
            <source>The settings kept by the last run in %1 cannot be read (%2); the file was kept as %3.</source>
            <translation>지난 실행에서 %1에 보관한 설정을 읽을 수 없습니다(%2). 파일은 %3(으)로 보관했습니다.</translation>
        </message>
        <message>
            <source>The settings the last run could not save were taken up from %1 and saved to %2.</source>
            <translation>지난 실행에서 저장하지 못한 설정을 %1에서 가져와 %2에 저장했습니다.</translation>
        </message>
        <message>
            <source>The settings the last run could not save were taken up from %1; they stay kept there until %2 can be written.</source>
            <translation>지난 실행에서 저장하지 못한 설정을 %1에서 가져왔습니다. %2에 쓸 수 있을 때까지 그곳에 보관됩니다.</translation>
        </message>
        <message>
            <source>The changed settings are not saved yet; they are kept.</source>
            <translation>변경된 설정이 아직 저장되지 않았습니다. 보관되어 있습니다.</translation>
        </message>
        <message>
            <source>The settings file %1 cannot be written.</source>
            <translation>설정 파일 %1에 기록할 수 없습니다.</translation>
        </message>
        <message>
            <source>The settings kept by the last run in %1 were taken up, but %2; it was kept as %3.</source>
            <translation>지난 실행이 %1에 보관한 설정을 가져왔지만, %2. 이 항목은 %3(으)로 보관되었습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovSettingsDialog</name>
        <message>
            <source>ORVI Settings</source>
            <translation>ORVI 설정</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>이미지 캡처</translation>
        </message>
        <message>
            <source>Default image capturing quality : </source>
            <translation>기본 이미지 캡처 품질 : </translation>
        </message>
        <message>
            <source>Open image after capturing</source>
            <translation>캡처 후 이미지 열기</translation>
        </message>
        <message>
            <source>Capture Screen</source>
            <translation>화면 캡처</translation>
        </message>
        <message>
            <source>Keyboard Hook</source>
            <translation>키보드 후크</translation>
        </message>
        <message>
            <source>Display</source>
            <translation>표시</translation>
        </message>
        <message>
            <source>Show Image Status</source>
            <translation>이미지 상태 표시</translation>
        </message>
        <message>
            <source>Show the image inspection status on top-left corner. (NG, Good, Alignment Error, No Object etc.)</source>
            <translation>이미지 검사 상태를 왼쪽 위에 표시합니다. (NG, 양품, 정렬 오류, 대상 없음 등)</translation>
        </message>
        <message>
            <source>Memory &amp;&amp; Performance</source>
            <translation>메모리 &amp;&amp; 성능</translation>
        </message>
        <message>
            <source>Capture Resulting Image After Inspection</source>
            <translation>검사 후 결과 이미지 캡처</translation>
        </message>
        <message>
            <source>If disabled, the excel/pdf report will only show the original image.
If disabled, ORVI can load about 1000 images. 
If enabled, ORVI can load and inspect about 400 images.</source>
            <translation>사용하지 않으면 Excel/PDF 보고서에는 원본 이미지만 표시됩니다.
사용하지 않으면 ORVI는 약 1000장의 이미지를 불러올 수 있습니다. 
사용하면 ORVI는 약 400장의 이미지를 불러와 검사할 수 있습니다.</translation>
        </message>
        <message>
            <source>[Clear All] function</source>
            <translation>[모두 지우기] 기능</translation>
        </message>
        <message>
            <source>If checked, [Clear All] button will also clear the inspection result of the image.</source>
            <translation>선택하면 [모두 지우기] 버튼이 이미지의 검사 결과도 지웁니다.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>일반</translation>
        </message>
        <message>
            <source>Return Value Strings</source>
            <translation>반환 값 문자열</translation>
        </message>
        <message>
            <source>if alignement error, return :</source>
            <translation>정렬 오류 시 반환 :</translation>
        </message>
        <message>
            <source>if no object exists, return :</source>
            <translation>대상이 없을 때 반환 :</translation>
        </message>
        <message>
            <source>UDP</source>
            <translation>UDP</translation>
        </message>
        <message>
            <source>Default Calibration Unit </source>
            <translation>기본 캘리브레이션 단위 </translation>
        </message>
        <message>
            <source>Set default calibration unit from UDP or Command line :</source>
            <translation>UDP 또는 명령줄의 기본 캘리브레이션 단위 설정 :</translation>
        </message>
        <message>
            <source>Calibrate un-calibrated  image using last calibration information</source>
            <translation>캘리브레이션되지 않은 이미지를 마지막 캘리브레이션 정보로 캘리브레이션</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>보정</translation>
        </message>
        <message>
            <source>Database</source>
            <translation>데이터베이스</translation>
        </message>
        <message>
            <source>One Day</source>
            <translation>1일</translation>
        </message>
        <message>
            <source>One Week</source>
            <translation>1주</translation>
        </message>
        <message>
            <source>One Month</source>
            <translation>1개월</translation>
        </message>
        <message>
            <source>Update Database</source>
            <translation>데이터베이스 업데이트</translation>
        </message>
        <message>
            <source>Delete All Records</source>
            <translation>모든 기록 삭제</translation>
        </message>
        <message>
            <source>Data Keep Options:</source>
            <translation>데이터 보관 옵션:</translation>
        </message>
        <message>
            <source>Kardo</source>
            <translation>Kardo</translation>
        </message>
        <message>
            <source>Functions</source>
            <translation>기능</translation>
        </message>
        <message>
            <source>Affected User Interface</source>
            <translation>영향받는 사용자 인터페이스</translation>
        </message>
        <message>
            <source>Enable &quot;Height &amp;&amp; Volume Inspection&quot;</source>
            <translation>&quot;높이 &amp;&amp; 체적 검사&quot; 사용</translation>
        </message>
        <message>
            <source>Enable &quot;Check Solder Ball&quot;</source>
            <translation>&quot;솔더 볼 검사&quot; 사용</translation>
        </message>
        <message>
            <source>Enable &quot;ASTM Evaluation Approach&quot;</source>
            <translation>&quot;ASTM 평가 방식&quot; 사용</translation>
        </message>
        <message>
            <source>ORVI - Kardo (BGA Tool)</source>
            <translation>ORVI - Kardo (BGA 도구)</translation>
        </message>
        <message>
            <source>ORVI - Casting (Void Evaluation)</source>
            <translation>ORVI - Casting (보이드 평가)</translation>
        </message>
        <message>
            <source>Enable Functions</source>
            <translation>기능 사용</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>경고</translation>
        </message>
        <message>
            <source>Do you want to delete all records in database?</source>
            <translation>데이터베이스의 모든 기록을 삭제하시겠습니까?</translation>
        </message>
        <message>
            <source>Reducing data keeping period may delete records beyond this period.</source>
            <translation>데이터 보관 기간을 줄이면 이 기간을 넘는 기록이 삭제될 수 있습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovSettingsReader</name>
        <message>
            <source>settings</source>
            <translation>설정</translation>
        </message>
        <message>
            <source>earlier settings</source>
            <translation>이전 설정</translation>
        </message>
        <message>
            <source>The %1 file %2 is damaged (%3); it was set aside as %4 and a new one is started.</source>
            <translation>%1 파일 %2이(가) 손상되었습니다(%3). %4(으)로 옮겨 두고 새 파일로 시작합니다.</translation>
        </message>
        <message>
            <source>(could not be moved)</source>
            <translation>(옮길 수 없음)</translation>
        </message>
        <message>
            <source>The %1 file %2 held values that cannot be read (%3): %4 dropped, %5; the file as it was is kept as %6.</source>
            <translation>%1 파일 %2에 읽을 수 없는 값이 있었습니다 (%3): %4 삭제, %5. 원래 파일은 %6(으)로 보관됩니다.</translation>
        </message>
        <message>
            <source>every value</source>
            <translation>모든 값</translation>
        </message>
        <message>
            <source>every other value kept</source>
            <translation>나머지 값은 모두 유지</translation>
        </message>
        <message>
            <source>a new file is started</source>
            <translation>새 파일을 시작합니다</translation>
        </message>
        <message>
            <source>(could not be copied)</source>
            <translation>(복사할 수 없음)</translation>
        </message>
        <message>
            <source>ORVI&apos;s setting %1 in %2 cannot be read (%3); %4 is used instead.</source>
            <translation>%2의 ORVI 설정 %1을(를) 읽을 수 없습니다 (%3). 대신 %4을(를) 사용합니다.</translation>
        </message>
        <message>
            <source>The %1 file %2 cannot be read (%3) and could not be set aside; the defaults are used.</source>
            <translation>%1 파일 %2을(를) 읽을 수 없고(%3) 따로 보관할 수도 없었습니다. 기본값이 사용됩니다.</translation>
        </message>
        <message>
            <source>The %1 file %2 cannot be read (%3); it was kept as %4 and a new one is started (%5).</source>
            <translation>%1 파일 %2을(를) 읽을 수 없습니다(%3). %4(으)로 보관하고 새 파일을 시작합니다(%5).</translation>
        </message>
        <message>
            <source>the values that could be read are kept, the defaults fill the rest</source>
            <translation>읽을 수 있었던 값은 유지되고 나머지는 기본값으로 채워집니다</translation>
        </message>
        <message>
            <source>with the defaults</source>
            <translation>기본값으로</translation>
        </message>
    </context>
    <context>
        <name>ovSettingsUDP</name>
        <message>
            <source>Dialog</source>
            <translation>대화 상자</translation>
        </message>
        <message>
            <source>Return Strings</source>
            <translation>반환 문자열</translation>
        </message>
        <message>
            <source>if alignement error, return :</source>
            <translation>정렬 오류 시 반환 :</translation>
        </message>
        <message>
            <source>if no object exists, return :</source>
            <translation>대상이 없을 때 반환 :</translation>
        </message>
    </context>
    <context>
        <name>ovSideLanguage</name>
        <message>
            <source>English</source>
            <translation>영어</translation>
        </message>
    </context>
    <context>
        <name>ovStatistics</name>
        <message>
            <source>Image</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>defect</source>
            <translation>defect</translation>
        </message>
        <message>
            <source>%1 does not fit into one .xls sheet (at most %2 rows and %3 columns); choose CSV for it.</source>
            <translation>%1은(는) .xls 시트 하나에 들어가지 않습니다(최대 %2행, %3열). CSV를 선택하십시오.</translation>
        </message>
        <message>
            <source>Exporting results...</source>
            <translation>결과 내보내는 중...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Export cancelled; %1 was not changed.</source>
            <translation>내보내기가 취소되었습니다. %1은(는) 변경되지 않았습니다.</translation>
        </message>
        <message>
            <source>unable to save file(%1) in %2</source>
            <translation>%2에 파일(%1)을 저장할 수 없습니다</translation>
        </message>
        <message>
            <source>Unable to save file</source>
            <translation>파일을 저장할 수 없음</translation>
        </message>
        <message>
            <source>Measurement Tools</source>
            <translation>측정 도구</translation>
        </message>
        <message>
            <source>Image Defects</source>
            <translation>이미지 불량</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>내보내기</translation>
        </message>
    </context>
    <context>
        <name>ovStatusBar</name>
        <message>
            <source>Preparing the picture...</source>
            <translation>이미지를 준비하는 중...</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>외 %1개</translation>
        </message>
        <message>
            <source>%1 was not loaded: %2</source>
            <translation>%1을(를) 불러오지 못했습니다: %2</translation>
        </message>
        <message>
            <source>%1 of the %2 files chosen were not loaded: %3</source>
            <translation>선택한 파일 %2개 중 %1개를 불러오지 못했습니다: %3</translation>
        </message>
        <message>
            <source>%1 (and %2 more)</source>
            <translation>%1 (외 %2건)</translation>
        </message>
    </context>
    <context>
        <name>ovStoreFile</name>
        <message>
            <source>it is a symbolic link to %1</source>
            <translation>%1을(를) 가리키는 심볼릭 링크입니다</translation>
        </message>
        <message>
            <source>it is a folder</source>
            <translation>폴더입니다</translation>
        </message>
        <message>
            <source>it is no file</source>
            <translation>파일이 아닙니다</translation>
        </message>
        <message>
            <source>no table %1</source>
            <translation>테이블 %1이(가) 없습니다</translation>
        </message>
        <message>
            <source>its table %1 has the columns (%2)</source>
            <translation>테이블 %1의 열이 (%2)입니다</translation>
        </message>
        <message>
            <source>a table %1 of another program</source>
            <translation>다른 프로그램의 테이블 %1</translation>
        </message>
        <message>
            <source>what was written could not be read back as written</source>
            <translation>기록한 내용을 기록한 대로 다시 읽을 수 없었습니다</translation>
        </message>
        <message>
            <source>its table %1 has an index or a constraint of another program (%2)</source>
            <translation>테이블 %1에 다른 프로그램의 인덱스 또는 제약 조건이 있습니다(%2)</translation>
        </message>
        <message>
            <source>a trigger %1 of another program</source>
            <translation>다른 프로그램의 트리거 %1</translation>
        </message>
        <message>
            <source>a view %1 of another program</source>
            <translation>다른 프로그램의 뷰 %1</translation>
        </message>
    </context>
    <context>
        <name>ovTemplateSettings</name>
        <message>
            <source>Settings</source>
            <translation>설정</translation>
        </message>
        <message>
            <source>Template Settings</source>
            <translation>템플릿 설정</translation>
        </message>
        <message>
            <source>Templates Directory Settings</source>
            <translation>템플릿 디렉터리 설정</translation>
        </message>
        <message>
            <source>Templates Path:</source>
            <translation>템플릿 경로:</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>기본값</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Filename</source>
            <translation>파일 이름</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>날짜</translation>
        </message>
        <message>
            <source>Open Directory</source>
            <translation>디렉터리 열기</translation>
        </message>
    </context>
    <context>
        <name>ovToolBar_MTProperty</name>
        <message>
            <source>MT Property</source>
            <translation>MT 속성</translation>
        </message>
        <message>
            <source>MT Usage</source>
            <translation>MT 용도</translation>
        </message>
        <message>
            <source>Alpha Value of Fill Color</source>
            <translation>채우기 색의 알파 값</translation>
        </message>
        <message>
            <source>Pen: </source>
            <translation>펜: </translation>
        </message>
        <message>
            <source>Change MT Border Size</source>
            <translation>MT 테두리 크기 변경</translation>
        </message>
        <message>
            <source>Change MT Pen Type</source>
            <translation>MT 펜 종류 변경</translation>
        </message>
        <message>
            <source>Change MT Border Color</source>
            <translation>MT 테두리 색 변경</translation>
        </message>
        <message>
            <source>Change MT Fill Color</source>
            <comment>Fill color</comment>
            <translation>MT 채우기 색 변경</translation>
        </message>
        <message>
            <source>MT Opacity:</source>
            <translation>MT 불투명도:</translation>
        </message>
        <message>
            <source>Change Whole MT Opacity</source>
            <translation>MT 전체 불투명도 변경</translation>
        </message>
        <message>
            <source>Font:</source>
            <translation>글꼴:</translation>
        </message>
        <message>
            <source>Font Size</source>
            <translation>글꼴 크기</translation>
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
            <translation>폭:</translation>
        </message>
        <message>
            <source>Height:</source>
            <translation>높이:</translation>
        </message>
        <message>
            <source> px</source>
            <translation> px</translation>
        </message>
        <message>
            <source>Multiple Selection</source>
            <translation>다중 선택</translation>
        </message>
        <message>
            <source> Min: %1   Max: %2  Mean: %3  StdDev: %4</source>
            <translation> 최소: %1   최대: %2  평균: %3  표준편차: %4</translation>
        </message>
        <message>
            <source>Pen size error</source>
            <translation>펜 크기 오류</translation>
        </message>
        <message>
            <source>Pen size should be lower than 101</source>
            <translation>펜 크기는 101보다 작아야 합니다</translation>
        </message>
        <message>
            <source>NoPen</source>
            <translation>선 없음</translation>
        </message>
        <message>
            <source>SolidLine</source>
            <translation>실선</translation>
        </message>
        <message>
            <source>DashLine</source>
            <translation>파선</translation>
        </message>
        <message>
            <source>DotLine</source>
            <translation>점선</translation>
        </message>
        <message>
            <source>DashDotLine</source>
            <translation>일점쇄선</translation>
        </message>
        <message>
            <source>DashDotDotLine</source>
            <translation>이점쇄선</translation>
        </message>
    </context>
    <context>
        <name>ovTopRibbon</name>
        <message>
            <source>TUTORIAL</source>
            <translation>튜토리얼</translation>
        </message>
        <message>
            <source>FILE</source>
            <translation>파일</translation>
        </message>
        <message>
            <source>VIEW</source>
            <translation>보기</translation>
        </message>
        <message>
            <source>MEASURE</source>
            <translation>측정</translation>
        </message>
        <message>
            <source>IMAGE</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>FILTERS</source>
            <translation>필터</translation>
        </message>
        <message>
            <source>Top Ribbon</source>
            <translation>상단 리본</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>설정</translation>
        </message>
        <message>
            <source>Languages</source>
            <translation>언어</translation>
        </message>
        <message>
            <source>Korean</source>
            <translation>한국어</translation>
        </message>
        <message>
            <source>Chinese</source>
            <translation>중국어</translation>
        </message>
        <message>
            <source>Japanese</source>
            <translation>일본어</translation>
        </message>
        <message>
            <source>English</source>
            <translation>영어</translation>
        </message>
        <message>
            <source>Image library</source>
            <translation>이미지 라이브러리</translation>
        </message>
    </context>
    <context>
        <name>ovTreeWidget_DockImages</name>
        <message>
            <source>Rename</source>
            <translation>이름 변경</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>제거</translation>
        </message>
        <message>
            <source>Remove All</source>
            <translation>모두 제거</translation>
        </message>
        <message>
            <source>Show in Explorer</source>
            <translation>탐색기에서 보기</translation>
        </message>
        <message>
            <source>Alignment Error</source>
            <translation>정렬 오류</translation>
        </message>
        <message>
            <source>No Template</source>
            <translation>템플릿 없음</translation>
        </message>
        <message>
            <source>No Object</source>
            <translation>대상 없음</translation>
        </message>
        <message>
            <source>Unknown Error</source>
            <translation>알 수 없는 오류</translation>
        </message>
        <message>
            <source>Manually set GOOD</source>
            <translation>수동으로 GOOD 설정</translation>
        </message>
        <message>
            <source>Manually set NG</source>
            <translation>수동으로 NG 설정</translation>
        </message>
        <message>
            <source>Remove Image [%1]? </source>
            <translation>이미지 [%1]을(를) 제거하시겠습니까? </translation>
        </message>
        <message>
            <source>Remove Image</source>
            <translation>이미지 제거</translation>
        </message>
        <message>
            <source>Remove Images [%1]? </source>
            <translation>이미지 [%1]을(를) 제거하시겠습니까? </translation>
        </message>
        <message>
            <source>Remove Images</source>
            <translation>이미지 제거</translation>
        </message>
        <message>
            <source>Remove Images [%1 ...]? </source>
            <translation>이미지 [%1 ...]을(를) 제거하시겠습니까? </translation>
        </message>
        <message>
            <source>Remove Images: </source>
            <translation>이미지 제거: </translation>
        </message>
        <message>
            <source>Remove All Images ? </source>
            <translation>모든 이미지를 제거하시겠습니까? </translation>
        </message>
        <message>
            <source>Properties</source>
            <translation>속성</translation>
        </message>
    </context>
    <context>
        <name>ovUDPClient</name>
        <message>
            <source>Replies cannot be received: port %1 is in use (%2).</source>
            <translation>응답을 받을 수 없습니다: 포트 %1이(가) 사용 중입니다(%2).</translation>
        </message>
        <message>
            <source>VUDPClient</source>
            <translation>UDP 테스트 클라이언트</translation>
        </message>
        <message>
            <source>Commands</source>
            <translation>명령</translation>
        </message>
        <message>
            <source>Image IDs</source>
            <translation>이미지 ID</translation>
        </message>
        <message>
            <source>Template Names</source>
            <translation>템플릿 이름</translation>
        </message>
        <message>
            <source>Parameter</source>
            <translation>매개변수</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>정보</translation>
        </message>
        <message>
            <source>Send UDP Package</source>
            <translation>UDP 패킷 보내기</translation>
        </message>
        <message>
            <source>Loop</source>
            <translation>반복</translation>
        </message>
        <message>
            <source>Not sent: %1</source>
            <translation>보내지 않음: %1</translation>
        </message>
        <message>
            <source>Select one or more files to open</source>
            <translation>열 파일을 하나 이상 선택하십시오</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</source>
            <translation>이미지 (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)</translation>
        </message>
        <message>
            <source>Script</source>
            <translation>스크립트</translation>
        </message>
        <message>
            <source>Add Image</source>
            <translation>이미지 추가</translation>
        </message>
        <message>
            <source>Add Image With Template</source>
            <translation>템플릿과 함께 이미지 추가</translation>
        </message>
        <message>
            <source>Add Image With Calibration</source>
            <translation>보정과 함께 이미지 추가</translation>
        </message>
        <message>
            <source>Add Image With Template Loop</source>
            <translation>템플릿과 함께 이미지 추가 반복</translation>
        </message>
        <message>
            <source>Remove Image</source>
            <translation>이미지 제거</translation>
        </message>
        <message>
            <source>Remove All Image</source>
            <translation>모든 이미지 제거</translation>
        </message>
        <message>
            <source>Inspect Image</source>
            <translation>이미지 검사</translation>
        </message>
        <message>
            <source>Calibration</source>
            <translation>보정</translation>
        </message>
        <message>
            <source>Show Window</source>
            <translation>창 표시</translation>
        </message>
        <message>
            <source>Hide Window</source>
            <translation>창 숨기기</translation>
        </message>
        <message>
            <source>Show Image</source>
            <translation>이미지 표시</translation>
        </message>
        <message>
            <source>Generate Report</source>
            <translation>보고서 생성</translation>
        </message>
        <message>
            <source>Integrate Report</source>
            <translation>보고서 통합</translation>
        </message>
        <message>
            <source>Capture Image</source>
            <translation>이미지 캡처</translation>
        </message>
        <message>
            <source>Get Version</source>
            <translation>버전 가져오기</translation>
        </message>
        <message>
            <source>Get All Template Names</source>
            <translation>모든 템플릿 이름 가져오기</translation>
        </message>
        <message>
            <source>Get Defect Info</source>
            <translation>결함 정보 가져오기</translation>
        </message>
        <message>
            <source>Get ROI List</source>
            <translation>ROI 목록 가져오기</translation>
        </message>
        <message>
            <source>Get All Image IDs</source>
            <translation>모든 이미지 ID 가져오기</translation>
        </message>
        <message>
            <source>Auto Inspection Started</source>
            <translation>자동 검사 시작됨</translation>
        </message>
        <message>
            <source>Auto Inspection Stopped</source>
            <translation>자동 검사 중지됨</translation>
        </message>
        <message>
            <source>Feedback</source>
            <translation>피드백</translation>
        </message>
        <message>
            <source>InspectROIs</source>
            <translation>ROI 검사</translation>
        </message>
        <message>
            <source>[Send ACK=%1] cmd=%2</source>
            <translation>[보냄 ACK=%1] 명령=%2</translation>
        </message>
        <message>
            <source>[Recv ACK=%1] cmd=%2,len=%3,para=%4,elapsed time=%5</source>
            <translation>[받음 ACK=%1] 결과=%2, 길이=%3, 인수=%4, 경과 시간=%5</translation>
        </message>
    </context>
    <context>
        <name>ovUnitNames</name>
        <message>
            <source>pixels</source>
            <translation>픽셀</translation>
        </message>
        <message>
            <source>nanometer</source>
            <translation>나노미터</translation>
        </message>
        <message>
            <source>micrometer</source>
            <translation>마이크로미터</translation>
        </message>
        <message>
            <source>millimeter</source>
            <translation>밀리미터</translation>
        </message>
        <message>
            <source>centimeter</source>
            <translation>센티미터</translation>
        </message>
        <message>
            <source>meter</source>
            <translation>미터</translation>
        </message>
        <message>
            <source>inch</source>
            <translation>인치</translation>
        </message>
    </context>
    <context>
        <name>ovUpdateChecker</name>
        <message>
            <source>The update server refused the connection.</source>
            <translation>업데이트 서버가 연결을 거부했습니다.</translation>
        </message>
        <message>
            <source>The update server&apos;s name could not be found.</source>
            <translation>업데이트 서버의 이름을 찾을 수 없습니다.</translation>
        </message>
        <message>
            <source>The update server sent the request on from address to address without end.</source>
            <translation>업데이트 서버가 요청을 끝없이 다른 주소로 전달했습니다.</translation>
        </message>
        <message>
            <source>The update server closed the connection before it answered in full.</source>
            <translation>업데이트 서버가 응답을 마치기 전에 연결을 닫았습니다.</translation>
        </message>
        <message>
            <source>The update server&apos;s certificate could not be trusted.</source>
            <translation>업데이트 서버의 인증서를 신뢰할 수 없습니다.</translation>
        </message>
        <message>
            <source>The update server answered with the error %1.</source>
            <translation>업데이트 서버가 오류 %1(으)로 응답했습니다.</translation>
        </message>
        <message>
            <source>The update server could not be reached.</source>
            <translation>업데이트 서버에 연결할 수 없습니다.</translation>
        </message>
        <message>
            <source>The update check did not end within %1 s.</source>
            <translation>업데이트 확인이 %1초 안에 끝나지 않았습니다.</translation>
        </message>
        <message>
            <source>The update server did not answer within %1 s.</source>
            <translation>업데이트 서버가 %1초 안에 응답하지 않았습니다.</translation>
        </message>
        <message>
            <source>no answer within %1 ms</source>
            <translation>%1ms 안에 응답 없음</translation>
        </message>
        <message>
            <source>The update description names no usable installer file.</source>
            <translation>업데이트 설명에 사용할 수 있는 설치 파일 이름이 없습니다.</translation>
        </message>
        <message>
            <source>No download server is set.</source>
            <translation>다운로드 서버가 설정되지 않았습니다.</translation>
        </message>
        <message>
            <source>The installer cannot be written to %1.</source>
            <translation>설치 파일을 %1에 기록할 수 없습니다.</translation>
        </message>
        <message>
            <source>The download server did not send anything for %1 s.</source>
            <translation>다운로드 서버가 %1초 동안 아무것도 보내지 않았습니다.</translation>
        </message>
        <message>
            <source>no data within %1 ms</source>
            <translation>%1ms 안에 데이터 없음</translation>
        </message>
        <message>
            <source>The installer is %1 GB, more than the %2 GB an installer may have; it was not downloaded.</source>
            <translation>설치 파일이 %1 GB로, 허용되는 %2 GB보다 큽니다. 다운로드하지 않았습니다.</translation>
        </message>
        <message>
            <source>The installer is larger than the %1 GB an installer may have; it was not kept.</source>
            <translation>설치 파일이 허용되는 %1 GB보다 큽니다. 보관하지 않았습니다.</translation>
        </message>
        <message>
            <source>The download ended after %1 bytes, before the installer was whole.</source>
            <translation>설치 파일을 모두 받기 전에 %1바이트에서 다운로드가 끊겼습니다.</translation>
        </message>
        <message>
            <source>The installer does not carry the published SHA-256; it was not kept.</source>
            <translation>설치 파일이 게시된 SHA-256과 일치하지 않아 보관하지 않았습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovUserDatabase</name>
        <message>
            <source>Administrator rights need the password: the no-password mode was not turned on by an administrator.</source>
            <translation>관리자 권한에는 암호가 필요합니다: 관리자가 암호 없는 모드를 켜지 않았습니다.</translation>
        </message>
        <message>
            <source>Only an administrator can let the template lock open without a password.</source>
            <translation>관리자만 템플릿 잠금을 암호 없이 열어 둘 수 있습니다.</translation>
        </message>
        <message>
            <source>Too many wrong passwords. Please wait %1 seconds and try again.</source>
            <translation>잘못된 암호를 너무 많이 입력했습니다. %1초 후에 다시 시도하십시오.</translation>
        </message>
        <message>
            <source>The administrator password store could not be written: %1</source>
            <translation>관리자 암호 저장소를 쓸 수 없습니다: %1</translation>
        </message>
        <message>
            <source>The administrator password store was damaged; the next request for administrator rights sets a new password.</source>
            <translation>관리자 암호 저장소가 손상되었습니다. 다음에 관리자 권한을 요청할 때 새 암호를 설정합니다.</translation>
        </message>
        <message>
            <source>An administrator password is already set; only the current password can change it.</source>
            <translation>관리자 암호가 이미 설정되어 있습니다. 현재 암호로만 변경할 수 있습니다.</translation>
        </message>
        <message>
            <source>The former built-in administrator password no longer applies; the next request for administrator rights sets a new password.</source>
            <translation>이전의 기본 제공 관리자 암호는 더 이상 적용되지 않습니다. 다음에 관리자 권한을 요청할 때 새 암호를 설정합니다.</translation>
        </message>
    </context>
    <context>
        <name>ovUserManagerment</name>
        <message>
            <source>User Managerment</source>
            <translation>사용자 관리</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>암호:</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>확인</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Change Password</source>
            <translation>암호 변경</translation>
        </message>
        <message>
            <source>Current Password:</source>
            <translation>현재 암호:</translation>
        </message>
        <message>
            <source>New Password:</source>
            <translation>새 암호:</translation>
        </message>
        <message>
            <source>Confirm Password:</source>
            <translation>암호 확인:</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>확인</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>로그인</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>경고</translation>
        </message>
        <message>
            <source>Incorrect username or password format! Please try again.</source>
            <translation>사용자 이름 또는 암호 형식이 올바르지 않습니다! 다시 시도하십시오.</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>오류</translation>
        </message>
        <message>
            <source>Incorrect password! Please try again.</source>
            <translation>암호가 올바르지 않습니다! 다시 시도하십시오.</translation>
        </message>
        <message>
            <source>Invalid password format! Please try again (minimum length is 4).</source>
            <translation>암호 형식이 잘못되었습니다! 다시 시도하십시오 (최소 길이 4).</translation>
        </message>
        <message>
            <source>Two passwords do not match, please try again.</source>
            <translation>두 암호가 일치하지 않습니다. 다시 시도하십시오.</translation>
        </message>
        <message>
            <source>Message</source>
            <translation>메시지</translation>
        </message>
        <message>
            <source>Current Password is not correct, please try again.</source>
            <translation>현재 암호가 올바르지 않습니다. 다시 시도하십시오.</translation>
        </message>
        <message>
            <source>Your password has been successfully changed.</source>
            <translation>암호가 변경되었습니다.</translation>
        </message>
        <message>
            <source>No administrator password has been set yet. Choose one of at least %1 characters and type it twice; it then grants administrator rights.</source>
            <translation>아직 관리자 암호가 설정되지 않았습니다. %1자 이상의 암호를 정하여 두 번 입력하십시오. 이 암호로 관리자 권한을 얻습니다.</translation>
        </message>
        <message>
            <source>Set Administrator Password</source>
            <translation>관리자 암호 설정</translation>
        </message>
        <message>
            <source>The administrator password could not be stored in %1.</source>
            <translation>관리자 암호를 %1에 저장할 수 없습니다.</translation>
        </message>
        <message>
            <source>An administrator password has been set meanwhile. Please log in with it.</source>
            <translation>그 사이에 관리자 암호가 설정되었습니다. 그 암호로 로그인하십시오.</translation>
        </message>
    </context>
    <context>
        <name>ovVoidEditorDialog</name>
        <message>
            <source>Pixel Pencil</source>
            <translation>픽셀 연필</translation>
        </message>
        <message>
            <source>Pencil</source>
            <translation>연필</translation>
        </message>
        <message>
            <source>Region Pencil</source>
            <translation>영역 연필</translation>
        </message>
        <message>
            <source>Paint Bucket</source>
            <translation>페인트 통</translation>
        </message>
        <message>
            <source>Region Growing</source>
            <translation>영역 확장</translation>
        </message>
        <message>
            <source>Eraser</source>
            <translation>지우개</translation>
        </message>
        <message>
            <source>Region Eraser</source>
            <translation>영역 지우개</translation>
        </message>
        <message>
            <source>Erase Region</source>
            <translation>영역 지우기</translation>
        </message>
        <message>
            <source>Connected Eraser</source>
            <translation>연결 영역 지우개</translation>
        </message>
        <message>
            <source>Update</source>
            <translation>업데이트</translation>
        </message>
        <message>
            <source>Backward</source>
            <translation>이전으로</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>설정</translation>
        </message>
        <message>
            <source>Void Editor</source>
            <translation>보이드 편집기</translation>
        </message>
    </context>
    <context>
        <name>ovVoidEditorSetting</name>
        <message>
            <source>Settings</source>
            <translation>설정</translation>
        </message>
        <message>
            <source>Pen Size:</source>
            <translation>펜 크기:</translation>
        </message>
        <message>
            <source>Pen Color:</source>
            <translation>펜 색:</translation>
        </message>
        <message>
            <source>Eraser Size:</source>
            <translation>지우개 크기:</translation>
        </message>
        <message>
            <source>Eraser Color:</source>
            <translation>지우개 색:</translation>
        </message>
        <message>
            <source>Paint Bucket Para.</source>
            <translation>페인트 통 매개변수</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>반지름</translation>
        </message>
        <message>
            <source>Factor</source>
            <translation>계수</translation>
        </message>
        <message>
            <source>Iteration</source>
            <translation>반복</translation>
        </message>
    </context>
    <context>
        <name>ovVoidInspector</name>
        <message>
            <source>Void inspection of %1 skipped: %2</source>
            <translation>%1의 보이드 검사를 건너뛰었습니다: %2</translation>
        </message>
        <message>
            <source>The edited void mask does not fit the image; the voids were not judged again.</source>
            <translation>편집한 보이드 마스크가 이미지와 맞지 않아 보이드를 다시 판정하지 않았습니다.</translation>
        </message>
        <message>
            <source>The void result image was not written: the image has no file.</source>
            <translation>보이드 결과 이미지를 쓰지 않았습니다: 이미지에 파일이 없습니다.</translation>
        </message>
        <message>
            <source>Void result image written: %1</source>
            <translation>보이드 결과 이미지를 저장했습니다: %1</translation>
        </message>
        <message>
            <source>The void result image could not be written: %1</source>
            <translation>보이드 결과 이미지를 쓸 수 없습니다: %1</translation>
        </message>
        <message>
            <source>The void result image was not written: %1 lies inside the template folder.</source>
            <translation>보이드 결과 이미지를 쓰지 않았습니다: %1은(는) 템플릿 폴더 안에 있습니다.</translation>
        </message>
        <message>
            <source>The void result image was not written: %1 %2</source>
            <translation>보이드 결과 이미지를 쓰지 않았습니다: %1 %2</translation>
        </message>
    </context>
    <context>
        <name>ovWatcherRun</name>
        <message>
            <source>The file name contains &quot;;&quot; or a control character.</source>
            <translation>파일 이름에 &quot;;&quot; 또는 제어 문자가 있습니다.</translation>
        </message>
        <message>
            <source>No template of the model lists this image.</source>
            <translation>이 이미지를 지정한 모델 템플릿이 없습니다.</translation>
        </message>
        <message>
            <source>ORVI answered %1 to request %2 for %3: %4</source>
            <translation>ORVI가 %3에 대한 요청 %2에 %1(으)로 응답했습니다: %4</translation>
        </message>
        <message>
            <source>ORVI did not answer the %1 of %2.</source>
            <translation>ORVI가 %2의 %1에 응답하지 않았습니다.</translation>
        </message>
        <message>
            <source>capture</source>
            <translation>캡처</translation>
        </message>
        <message>
            <source>report request</source>
            <translation>보고서 요청</translation>
        </message>
        <message>
            <source>ORVI answers again; %1 is sent again.</source>
            <translation>ORVI가 다시 응답합니다. %1을(를) 다시 보냅니다.</translation>
        </message>
        <message>
            <source>ORVI did not answer within %1 s; the image was not inspected.</source>
            <translation>ORVI가 %1초 안에 응답하지 않아 이미지를 검사하지 않았습니다.</translation>
        </message>
        <message>
            <source>%1 is not complete yet; it is handed over once it is.</source>
            <translation>%1은(는) 아직 완전하지 않습니다. 완전해지면 전달합니다.</translation>
        </message>
        <message>
            <source>%1 went from the folder before it was complete.</source>
            <translation>%1이(가) 완성되기 전에 폴더에서 사라졌습니다.</translation>
        </message>
        <message>
            <source>%1 was handed over to ORVI: %2</source>
            <translation>%1을(를) ORVI에 넘겼습니다: %2</translation>
        </message>
        <message>
            <source>ORVI has room again; %1 was handed over.</source>
            <translation>ORVI에 다시 여유가 생겼습니다. %1을(를) 넘겼습니다.</translation>
        </message>
        <message>
            <source>ORVI has no room for %1 now; it is handed over again once ORVI has room.</source>
            <translation>지금 ORVI에 %1을(를) 위한 여유가 없습니다. ORVI에 여유가 생기면 다시 넘깁니다.</translation>
        </message>
        <message>
            <source>ORVI had no room for it within %1 s; the image was not inspected.</source>
            <translation>ORVI에 %1초 안에 여유가 생기지 않았습니다. 이미지를 검사하지 않았습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovWebImageFetcher</name>
        <message>
            <source>only http and https addresses are fetched</source>
            <translation>http 및 https 주소만 가져옵니다</translation>
        </message>
        <message>
            <source>the download is larger than %1 bytes</source>
            <translation>다운로드가 %1바이트보다 큽니다</translation>
        </message>
        <message>
            <source>the download cannot be kept for reading: %1</source>
            <translation>다운로드를 읽기 위해 보관할 수 없습니다: %1</translation>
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
            <translation>미리 보기</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>다음</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_ImageProcessing</name>
        <message>
            <source>Image Processing</source>
            <translation>이미지 처리</translation>
        </message>
        <message>
            <source>Tools</source>
            <translation>도구</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>필터</translation>
        </message>
        <message>
            <source>History</source>
            <translation>기록</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>적용</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>다시 실행</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>실행 취소</translation>
        </message>
        <message>
            <source>[FilterPanel] Set processing image is NULL</source>
            <translation>[필터 패널] 처리할 이미지가 NULL입니다</translation>
        </message>
        <message>
            <source>[FilterPanel] Set processing image %1</source>
            <translation>[필터 패널] 처리할 이미지 설정 %1</translation>
        </message>
        <message>
            <source>The filter &quot;%1&quot; could not be applied to this image.</source>
            <translation>필터 &quot;%1&quot;을(를) 이 이미지에 적용할 수 없습니다.</translation>
        </message>
        <message>
            <source>The filter &quot;%1&quot; works on 8- and 16-bit grey and 8-bit colour pixels: %2 is left unchanged (%3).</source>
            <translation>필터 &quot;%1&quot;은(는) 8비트·16비트 그레이와 8비트 컬러 픽셀에만 적용됩니다: %2은(는) 변경되지 않습니다 (%3).</translation>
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
            <translation>검사 보고서</translation>
        </message>
        <message>
            <source>this report is generated by ORVI</source>
            <translation>이 보고서는 ORVI에서 생성되었습니다</translation>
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
            <translation>설정</translation>
        </message>
        <message>
            <source>Printer setting</source>
            <translation>프린터 설정</translation>
        </message>
        <message>
            <source>Setup</source>
            <translation>설정</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>인쇄</translation>
        </message>
        <message>
            <source>Open PDF</source>
            <translation>PDF 열기</translation>
        </message>
        <message>
            <source>Cover Page</source>
            <translation>표지</translation>
        </message>
        <message>
            <source>Company:</source>
            <translation>회사:</translation>
        </message>
        <message>
            <source>Title:</source>
            <translation>제목:</translation>
        </message>
        <message>
            <source>Subtitle:</source>
            <translation>부제목:</translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>이름:</translation>
        </message>
        <message>
            <source>Date:</source>
            <translation>날짜:</translation>
        </message>
        <message>
            <source>Description:</source>
            <translation>설명:</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>Current Image</source>
            <translation>현재 이미지</translation>
        </message>
        <message>
            <source>Selected Images</source>
            <translation>선택한 이미지</translation>
        </message>
        <message>
            <source>All Images</source>
            <translation>모든 이미지</translation>
        </message>
        <message>
            <source>Contents</source>
            <translation>내용</translation>
        </message>
        <message>
            <source>Measurement Tools Statistics</source>
            <translation>측정 도구 통계</translation>
        </message>
        <message>
            <source>Defects Statistics</source>
            <translation>불량 통계</translation>
        </message>
        <message>
            <source>Update Preview</source>
            <translation>미리 보기 갱신</translation>
        </message>
        <message>
            <source>View All</source>
            <translation>모두 보기</translation>
        </message>
        <message>
            <source>View Single</source>
            <translation>한 장씩 보기</translation>
        </message>
        <message>
            <source>Fit Whole Page</source>
            <translation>페이지 전체 맞춤</translation>
        </message>
        <message>
            <source>Fit Page Width</source>
            <translation>페이지 폭 맞춤</translation>
        </message>
        <message>
            <source>Zoom In</source>
            <translation>확대</translation>
        </message>
        <message>
            <source>Zoom Out</source>
            <translation>축소</translation>
        </message>
        <message>
            <source>Save as PDF</source>
            <translation>PDF로 저장</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>미리 보기</translation>
        </message>
        <message>
            <source>Export as PDF</source>
            <translation>PDF로 내보내기</translation>
        </message>
        <message>
            <source>PDF File(*.pdf)</source>
            <translation>PDF 파일(*.pdf)</translation>
        </message>
        <message>
            <source>Overview   --- Image is %1</source>
            <translation>개요   --- 이미지 판정: %1</translation>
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
            <translation>개요   --- 이미지가 검사되지 않았습니다</translation>
        </message>
        <message>
            <source>Calibration : 1 pixel = %1 %2.</source>
            <translation>캘리브레이션 : 1 픽셀 = %1 %2.</translation>
        </message>
        <message>
            <source>Calibration : NOT calibrated.</source>
            <translation>캘리브레이션 : 캘리브레이션되지 않음.</translation>
        </message>
        <message>
            <source>Total ROI number : %1 | %2</source>
            <translation>전체 ROI 수 : %1 | %2</translation>
        </message>
        <message>
            <source>Measurement Tools</source>
            <translation>측정 도구</translation>
        </message>
        <message>
            <source>Image Defects</source>
            <translation>이미지 불량</translation>
        </message>
        <message>
            <source>The PDF file %1 could not be written.</source>
            <translation>PDF 파일 %1을(를) 쓸 수 없습니다.</translation>
        </message>
        <message>
            <source>No program opened the PDF file; the report is kept at %1.</source>
            <translation>PDF 파일을 여는 프로그램이 없습니다. 보고서는 %1에 저장되어 있습니다.</translation>
        </message>
        <message>
            <source>[This document is generated by ORVI ]</source>
            <translation>[이 문서는 ORVI가 생성했습니다 ]</translation>
        </message>
        <message>
            <source> | width=%1%2, height=%3%4, %5bit, %6channel</source>
            <translation> | 너비=%1%2, 높이=%3%4, %5비트, %6채널</translation>
        </message>
        <message>
            <source>PDF report</source>
            <translation>PDF 보고서</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_Measurements</name>
        <message>
            <source>Chord</source>
            <translation>현</translation>
        </message>
        <message>
            <source>Point</source>
            <translation>점</translation>
        </message>
        <message>
            <source>Free Line</source>
            <translation>자유선</translation>
        </message>
        <message>
            <source>Vertical Line</source>
            <translation>수직선</translation>
        </message>
        <message>
            <source>Horizontal Line</source>
            <translation>수평선</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>원</translation>
        </message>
        <message>
            <source>Ellipse</source>
            <translation>타원</translation>
        </message>
        <message>
            <source>Circle from center</source>
            <translation>중심으로 원 그리기</translation>
        </message>
        <message>
            <source>Circle to Circle</source>
            <translation>원 간 거리</translation>
        </message>
        <message>
            <source>Circle from three Points</source>
            <translation>세 점으로 원 그리기</translation>
        </message>
        <message>
            <source>Rectangle</source>
            <translation>사각형</translation>
        </message>
        <message>
            <source>Alignment Tool</source>
            <translation>정렬 도구</translation>
        </message>
        <message>
            <source>Rectangle Auto</source>
            <translation>자동 사각형</translation>
        </message>
        <message>
            <source>Polygon</source>
            <translation>다각형</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>텍스트</translation>
        </message>
        <message>
            <source>Perpendicular tool</source>
            <translation>수직 도구</translation>
        </message>
        <message>
            <source>Angle from three points</source>
            <translation>세 점 각도</translation>
        </message>
        <message>
            <source>Angle from two lines</source>
            <translation>두 직선 각도</translation>
        </message>
        <message>
            <source>Vertical Ruler</source>
            <translation>수직 눈금자</translation>
        </message>
        <message>
            <source>Horizontal Ruler</source>
            <translation>수평 눈금자</translation>
        </message>
        <message>
            <source>Fit Points</source>
            <translation>점 맞춤</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>화살표</translation>
        </message>
        <message>
            <source>Vertical Arrow</source>
            <translation>수직 화살표</translation>
        </message>
        <message>
            <source>Horizontal Arrow</source>
            <translation>수평 화살표</translation>
        </message>
        <message>
            <source>Measurements</source>
            <translation>측정</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>설정</translation>
        </message>
        <message>
            <source>Please login as Admin to unlock Template</source>
            <translation>템플릿 잠금을 해제하려면 관리자로 로그인하십시오</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_Plotting</name>
        <message>
            <source>AnimationX</source>
            <translation>X축 애니메이션</translation>
        </message>
        <message>
            <source>AnimationY</source>
            <translation>Y축 애니메이션</translation>
        </message>
        <message>
            <source>AnimationZ</source>
            <translation>Z축 애니메이션</translation>
        </message>
        <message>
            <source>Invert</source>
            <translation>반전</translation>
        </message>
        <message>
            <source>Ortho</source>
            <translation>직교 투영</translation>
        </message>
        <message>
            <source>Full Image</source>
            <translation>전체 이미지</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>정지</translation>
        </message>
        <message>
            <source>Float</source>
            <translation>떠 있기</translation>
        </message>
    </context>
    <context>
        <name>ovWidget_PrintImages</name>
        <message>
            <source>Print Images</source>
            <translation>이미지 인쇄</translation>
        </message>
        <message>
            <source>Print parameters</source>
            <translation>인쇄 매개변수</translation>
        </message>
        <message>
            <source>Printers</source>
            <translation>프린터</translation>
        </message>
        <message>
            <source>Setup</source>
            <translation>설정</translation>
        </message>
        <message>
            <source> Title</source>
            <translation> 제목</translation>
        </message>
        <message>
            <source>No text</source>
            <translation>텍스트 없음</translation>
        </message>
        <message>
            <source>File name (2 lines)</source>
            <translation>파일 이름 (2줄)</translation>
        </message>
        <message>
            <source>Text (2 lines)</source>
            <translation>텍스트 (2줄)</translation>
        </message>
        <message>
            <source>View</source>
            <translation>보기</translation>
        </message>
        <message>
            <source>High Quality</source>
            <translation>고품질</translation>
        </message>
        <message>
            <source>View All</source>
            <translation>모두 보기</translation>
        </message>
        <message>
            <source>View Single</source>
            <translation>한 장씩 보기</translation>
        </message>
        <message>
            <source>Fit View</source>
            <translation>뷰에 맞춤</translation>
        </message>
        <message>
            <source>Fit Width</source>
            <translation>폭에 맞춤</translation>
        </message>
        <message>
            <source>Zoom In</source>
            <translation>확대</translation>
        </message>
        <message>
            <source>Zoom Out</source>
            <translation>축소</translation>
        </message>
        <message>
            <source>Portrait</source>
            <translation>세로</translation>
        </message>
        <message>
            <source>Landscape</source>
            <translation>가로</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>미리 보기</translation>
        </message>
        <message>
            <source>Previous</source>
            <translation>이전</translation>
        </message>
        <message>
            <source>1 / 1</source>
            <translation>1 / 1</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>다음</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>인쇄</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
    </context>
    <context>
        <name>ovbBatchRun</name>
        <message>
            <source>Batch: template [%1] is not open, image %2 is not inspected</source>
            <translation>배치: 템플릿 [%1]이(가) 열려 있지 않아 이미지 %2을(를) 검사하지 않았습니다</translation>
        </message>
        <message>
            <source>Batch: image not loaded [%1]: %2</source>
            <translation>배치: 이미지를 불러오지 못했습니다 [%1]: %2</translation>
        </message>
    </context>
    <context>
        <name>ovbBoardInspection</name>
        <message>
            <source>not inspected: the inspection was stopped</source>
            <translation>검사 안 됨: 검사가 중지되었습니다</translation>
        </message>
        <message>
            <source>Target image is empty or Template image is empty</source>
            <translation>대상 이미지 또는 템플릿 이미지가 비어 있습니다</translation>
        </message>
        <message>
            <source>Target image size [%1x%2] != Template image size [%3x%4]</source>
            <translation>대상 이미지 크기 [%1x%2] != 템플릿 이미지 크기 [%3x%4]</translation>
        </message>
        <message>
            <source>[Inspection] %1: %2</source>
            <translation>[검사] %1: %2</translation>
        </message>
        <message>
            <source>The template was closed while image %1 was aligned to it</source>
            <translation>이미지 %1을(를) 정렬하는 동안 템플릿이 닫혔습니다</translation>
        </message>
        <message>
            <source>No template is chosen: image %1 is not inspected</source>
            <translation>선택한 템플릿이 없습니다: 이미지 %1을(를) 검사하지 않았습니다</translation>
        </message>
        <message>
            <source>not inspected: %1</source>
            <translation>검사 안 됨: %1</translation>
        </message>
        <message>
            <source>not inspected yet</source>
            <translation>아직 검사 안 됨</translation>
        </message>
    </context>
    <context>
        <name>ovbDialog_BatchTool</name>
        <message>
            <source>Open</source>
            <translation>열기</translation>
        </message>
        <message>
            <source>Open Config</source>
            <translation>구성 열기</translation>
        </message>
        <message>
            <source>New Config</source>
            <translation>새 구성</translation>
        </message>
        <message>
            <source>Remove Config</source>
            <translation>구성 제거</translation>
        </message>
        <message>
            <source>Inspect</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Batch Inspection</source>
            <translation>배치 검사</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>Update Template</source>
            <translation>템플릿 업데이트</translation>
        </message>
        <message>
            <source>Use Local Templates</source>
            <translation>로컬 템플릿 사용</translation>
        </message>
        <message>
            <source>Clear ORVI</source>
            <translation>ORVI 비우기</translation>
        </message>
        <message>
            <source>AutoConf</source>
            <translation>자동 구성</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>정지</translation>
        </message>
        <message>
            <source>Apply:</source>
            <translation>적용:</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>초기화</translation>
        </message>
        <message>
            <source>ClearORVI</source>
            <translation>ORVI 비우기</translation>
        </message>
        <message>
            <source>UpdateMTs</source>
            <translation>MT 업데이트</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>저장</translation>
        </message>
        <message>
            <source>Set NG</source>
            <translation>NG로 설정</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>제거</translation>
        </message>
        <message>
            <source>Select All</source>
            <translation>모두 선택</translation>
        </message>
        <message>
            <source>On TOP</source>
            <translation>항상 위</translation>
        </message>
        <message>
            <source> Only Show Comments Editor</source>
            <translation> 메모 편집기만 표시</translation>
        </message>
        <message>
            <source>Inspection Status</source>
            <translation>검사 상태</translation>
        </message>
        <message>
            <source>Comments</source>
            <translation>메모</translation>
        </message>
        <message>
            <source>Assigning templates...</source>
            <translation>템플릿 지정 중...</translation>
        </message>
        <message>
            <source>Found configure file</source>
            <translation>구성 파일을 찾았습니다</translation>
        </message>
        <message>
            <source>No configure file</source>
            <translation>구성 파일 없음</translation>
        </message>
        <message>
            <source>Total inspection time: %1 ms</source>
            <translation>총 검사 시간: %1 ms</translation>
        </message>
        <message>
            <source>Batch: %1 counts as NotMatch (%2)</source>
            <translation>배치: %1은(는) NotMatch로 처리됩니다 (%2)</translation>
        </message>
        <message>
            <source>Save Files</source>
            <translation>파일 저장</translation>
        </message>
        <message>
            <source>Images (*.png *.xpm *.jpg *bmp *tif)</source>
            <translation>이미지 (*.png *.xpm *.jpg *bmp *tif)</translation>
        </message>
        <message>
            <source>Batch: not written: %1</source>
            <translation>배치: 쓰지 않음: %1</translation>
        </message>
        <message>
            <source>Frame%1</source>
            <translation>프레임%1</translation>
        </message>
        <message>
            <source>Template</source>
            <translation>템플릿</translation>
        </message>
        <message>
            <source>Match</source>
            <translation>일치</translation>
        </message>
        <message>
            <source>Creation</source>
            <translation>생성</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>시간</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>이름</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>종류</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>상태</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Inspected Folder</source>
            <translation>검사한 폴더</translation>
        </message>
        <message>
            <source>Accuracy</source>
            <translation>정확도</translation>
        </message>
        <message>
            <source>Final Date</source>
            <translation>최종 날짜</translation>
        </message>
        <message>
            <source>This file cannot be read: %1</source>
            <translation>이 파일을 읽을 수 없습니다: %1</translation>
        </message>
        <message>
            <source>no template is assigned to it</source>
            <translation>지정된 템플릿이 없음</translation>
        </message>
        <message>
            <source>it cannot be read: %1</source>
            <translation>읽을 수 없음: %1</translation>
        </message>
        <message>
            <source>Not judged</source>
            <translation>판정 안 됨</translation>
        </message>
        <message>
            <source>Not judged: %1</source>
            <translation>판정 안 됨: %1</translation>
        </message>
        <message>
            <source>Batch: %1 was not judged: %2</source>
            <translation>일괄: %1은(는) 판정되지 않았습니다: %2</translation>
        </message>
        <message>
            <source>Pictures not judged: %1</source>
            <translation>판정되지 않은 그림: %1</translation>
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
            <translation>내보내기 설정</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>내보내기</translation>
        </message>
        <message>
            <source>Original Images</source>
            <translation>원본 이미지</translation>
        </message>
        <message>
            <source>Original Images with Templates</source>
            <translation>원본 이미지와 템플릿</translation>
        </message>
        <message>
            <source>All Templates</source>
            <translation>모든 템플릿</translation>
        </message>
        <message>
            <source>Choose</source>
            <translation>선택</translation>
        </message>
        <message>
            <source>Open Directory</source>
            <translation>디렉터리 열기</translation>
        </message>
        <message>
            <source>Directory already exists, Please choose another directory.</source>
            <translation>디렉터리가 이미 있습니다. 다른 디렉터리를 선택하십시오.</translation>
        </message>
        <message>
            <source>Wrong directory format, Please choose another directory.</source>
            <translation>디렉터리 형식이 잘못되었습니다. 다른 디렉터리를 선택하십시오.</translation>
        </message>
        <message>
            <source>Files have been exported to </source>
            <translation>파일을 다음 위치로 내보냈습니다: </translation>
        </message>
        <message>
            <source>Files have been exported to %1, except:
%2</source>
            <translation>파일을 %1(으)로 내보냈습니다. 제외된 파일:
%2</translation>
        </message>
    </context>
    <context>
        <name>ovbDock_ToolProperties</name>
        <message>
            <source>Library</source>
            <translation>라이브러리</translation>
        </message>
        <message>
            <source>Kardo Tool Properties</source>
            <translation>Kardo 도구 속성</translation>
        </message>
        <message>
            <source>Template ROI</source>
            <translation>템플릿 ROI</translation>
        </message>
        <message>
            <source>Current Image ROI</source>
            <translation>현재 이미지 ROI</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>표</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovbInspection</name>
        <message>
            <source>Inspection</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Inspection of %1 [%2] failed: %3</source>
            <translation>%1 [%2] 검사 실패: %3</translation>
        </message>
    </context>
    <context>
        <name>ovbLibrary</name>
        <message>
            <source>Kardo Library</source>
            <translation>Kardo 라이브러리</translation>
        </message>
        <message>
            <source>Current : </source>
            <translation>현재 : </translation>
        </message>
        <message>
            <source>Add to Library</source>
            <translation>라이브러리에 추가</translation>
        </message>
        <message>
            <source>Add to Image</source>
            <translation>이미지에 추가</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>이름 변경</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>제거</translation>
        </message>
    </context>
    <context>
        <name>ovbParaPanel</name>
        <message>
            <source>Inspection parameters can be changed by an administrator only.</source>
            <translation>검사 파라미터는 관리자만 변경할 수 있습니다.</translation>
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
            <translation>매개변수</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Vertical</source>
            <translation>수직</translation>
        </message>
        <message>
            <source>R-Chip</source>
            <translation>저항 칩</translation>
        </message>
        <message>
            <source>Threshold Offset:</source>
            <translation>임계값 오프셋:</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>솔더 면적 검사 (2D) :</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>비율</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>픽셀</translation>
        </message>
        <message>
            <source>check area by </source>
            <translation>면적 검사 기준 </translation>
        </message>
        <message>
            <source>base size =</source>
            <translation>기준 크기 =</translation>
        </message>
        <message>
            <source>minimum = </source>
            <translation>최소 = </translation>
        </message>
        <message>
            <source>maximum = </source>
            <translation>최대 = </translation>
        </message>
        <message>
            <source>Check Solder Volume (3D) :</source>
            <translation>솔더 체적 검사 (3D) :</translation>
        </message>
        <message>
            <source>check volume by </source>
            <translation>체적 검사 기준 </translation>
        </message>
        <message>
            <source>base size = </source>
            <translation>기준 크기 = </translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>경계 검사</translation>
        </message>
        <message>
            <source>offset &lt;= </source>
            <translation>오프셋 &lt;= </translation>
        </message>
        <message>
            <source>Check Side OverHang :</source>
            <translation>측면 오버행 검사 :</translation>
        </message>
        <message>
            <source>Check End OverHang :</source>
            <translation>끝단 오버행 검사 :</translation>
        </message>
        <message>
            <source>Check Length : </source>
            <translation>길이 검사 : </translation>
        </message>
        <message>
            <source>maximum offset &lt;= </source>
            <translation>최대 오프셋 &lt;= </translation>
        </message>
        <message>
            <source>minimum offset &gt;= </source>
            <translation>최소 오프셋 &gt;= </translation>
        </message>
        <message>
            <source>base length = </source>
            <translation>기준 길이 = </translation>
        </message>
        <message>
            <source>Check Solder Edge :</source>
            <translation>솔더 에지 검사 :</translation>
        </message>
        <message>
            <source>max edge weight = </source>
            <translation>최대 에지 가중치 = </translation>
        </message>
        <message>
            <source>Check Moro :</source>
            <translation>모로 검사 :</translation>
        </message>
        <message>
            <source>Check Manhattan :</source>
            <translation>맨해튼 검사 :</translation>
        </message>
        <message>
            <source>sensitivity = </source>
            <translation>감도 = </translation>
        </message>
        <message>
            <source>Check Wrong Chip</source>
            <translation>오품 칩 검사</translation>
        </message>
        <message>
            <source>single solder width  &lt;= </source>
            <translation>단일 솔더 폭  &lt;= </translation>
        </message>
        <message>
            <source>segmentation radius = </source>
            <translation>분할 반지름 = </translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Alignment</name>
        <message>
            <source>Alignment</source>
            <translation>정렬</translation>
        </message>
        <message>
            <source>Alignment Tool</source>
            <translation>정렬 도구</translation>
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
            <translation>두께</translation>
        </message>
        <message>
            <source>Largest</source>
            <translation>최대 영역</translation>
        </message>
        <message>
            <source>Strategy</source>
            <translation>전략</translation>
        </message>
        <message>
            <source>Auto Threshold Sigma</source>
            <translation>자동 임계값 시그마</translation>
        </message>
        <message>
            <source>~</source>
            <translation>~</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>길이</translation>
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
            <translation>보기</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>원</translation>
        </message>
        <message>
            <source>Contour</source>
            <translation>윤곽</translation>
        </message>
        <message>
            <source>Pin Shape: </source>
            <translation>핀 형상: </translation>
        </message>
        <message>
            <source>Show Pin ID</source>
            <translation>핀 ID 표시</translation>
        </message>
        <message>
            <source>Show Area/Volume Info</source>
            <translation>면적/체적 정보 표시</translation>
        </message>
        <message>
            <source>Show Pins of Target Image</source>
            <translation>대상 이미지의 핀 표시</translation>
        </message>
        <message>
            <source>Show Pins of Template Image</source>
            <translation>템플릿 이미지의 핀 표시</translation>
        </message>
        <message>
            <source>Smoothing</source>
            <translation>스무딩</translation>
        </message>
        <message>
            <source>Use Smoothing:</source>
            <translation>스무딩 사용:</translation>
        </message>
        <message>
            <source>smoothing kernel size = </source>
            <translation>스무딩 커널 크기 = </translation>
        </message>
        <message>
            <source>Gaussian Kernel Size </source>
            <translation>가우시안 커널 크기 </translation>
        </message>
        <message>
            <source>smoothing iteration = </source>
            <translation>스무딩 반복 = </translation>
        </message>
        <message>
            <source>Pin Segmentation</source>
            <translation>핀 분할</translation>
        </message>
        <message>
            <source>Auto Global Thresholding:</source>
            <translation>자동 전역 이진화:</translation>
        </message>
        <message>
            <source>remove background = </source>
            <translation>배경 제거 = </translation>
        </message>
        <message>
            <source>on partial board</source>
            <translation>부분 보드에서</translation>
        </message>
        <message>
            <source>Auto Local Thresholding:</source>
            <translation>자동 국부 이진화:</translation>
        </message>
        <message>
            <source>intensity range from 0 ~</source>
            <translation>강도 범위 0 ~</translation>
        </message>
        <message>
            <source>thresholding offset = </source>
            <translation>이진화 오프셋 = </translation>
        </message>
        <message>
            <source>radius = </source>
            <translation>반지름 = </translation>
        </message>
        <message>
            <source>fine offset = </source>
            <translation>미세 오프셋 = </translation>
        </message>
        <message>
            <source>Pin Filter</source>
            <translation>핀 필터</translation>
        </message>
        <message>
            <source>Remove Pins on edge</source>
            <translation>가장자리의 핀 제거</translation>
        </message>
        <message>
            <source>Pin Inspection</source>
            <translation>핀 검사</translation>
        </message>
        <message>
            <source>Reset Paras</source>
            <translation>매개변수 초기화</translation>
        </message>
        <message>
            <source>Reset Parameters</source>
            <translation>매개변수 초기화</translation>
        </message>
        <message>
            <source>Reset Pins</source>
            <translation>핀 초기화</translation>
        </message>
        <message>
            <source>Edit ID</source>
            <translation>ID 편집</translation>
        </message>
        <message>
            <source>Edit Pin ID</source>
            <translation>핀 ID 편집</translation>
        </message>
        <message>
            <source>Edit Pins</source>
            <translation>핀 편집</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>솔더 면적 검사 (2D) :</translation>
        </message>
        <message>
            <source>base size =</source>
            <translation>기준 크기 =</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>비율</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>픽셀</translation>
        </message>
        <message>
            <source>Statistic Sigma =</source>
            <translation>통계 시그마 =</translation>
        </message>
        <message>
            <source>method = </source>
            <translation>방법 = </translation>
        </message>
        <message>
            <source>min  = </source>
            <translation>최소  = </translation>
        </message>
        <message>
            <source>max = </source>
            <translation>최대 = </translation>
        </message>
        <message>
            <source>Height &amp;&amp; Volume Inspection</source>
            <translation>높이 &amp;&amp; 체적 검사</translation>
        </message>
        <message>
            <source>Average</source>
            <translation>평균</translation>
        </message>
        <message>
            <source>Individual</source>
            <translation>개별</translation>
        </message>
        <message>
            <source>height base=</source>
            <translation>높이 기준=</translation>
        </message>
        <message>
            <source>height offset =</source>
            <translation>높이 오프셋 =</translation>
        </message>
        <message>
            <source>height Ref. = </source>
            <translation>높이 기준값 = </translation>
        </message>
        <message>
            <source>Check Height (3D)</source>
            <translation>높이 검사 (3D)</translation>
        </message>
        <message>
            <source>Median</source>
            <translation>중앙값</translation>
        </message>
        <message>
            <source>Max</source>
            <translation>최대</translation>
        </message>
        <message>
            <source>Mean</source>
            <translation>평균</translation>
        </message>
        <message>
            <source>Avg</source>
            <translation>평균</translation>
        </message>
        <message>
            <source>height target =</source>
            <translation>높이 목표 =</translation>
        </message>
        <message>
            <source>min = </source>
            <translation>최소 = </translation>
        </message>
        <message>
            <source>Check Solder Volume (3D)</source>
            <translation>솔더 체적 검사 (3D)</translation>
        </message>
        <message>
            <source>base volume =</source>
            <translation>기준 체적 =</translation>
        </message>
        <message>
            <source>sigma =</source>
            <translation>시그마 =</translation>
        </message>
        <message>
            <source>Check Void</source>
            <translation>보이드 검사</translation>
        </message>
        <message>
            <source>Image Pin Area</source>
            <translation>이미지 핀 면적</translation>
        </message>
        <message>
            <source>Template Pin Area</source>
            <translation>템플릿 핀 면적</translation>
        </message>
        <message>
            <source>void ratio based on = </source>
            <translation>보이드 비율 기준 = </translation>
        </message>
        <message>
            <source>Check Short</source>
            <translation>쇼트 검사</translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>경계 검사</translation>
        </message>
        <message>
            <source>Check Side Overhang</source>
            <translation>측면 오버행 검사</translation>
        </message>
        <message>
            <source>Check End Overhang</source>
            <translation>끝단 오버행 검사</translation>
        </message>
        <message>
            <source>width =</source>
            <translation>폭 =</translation>
        </message>
        <message>
            <source>height =</source>
            <translation>높이 =</translation>
        </message>
        <message>
            <source>max offset = </source>
            <translation>최대 오프셋 = </translation>
        </message>
        <message>
            <source>Check Filter (2D) :</source>
            <translation>필터 검사 (2D) :</translation>
        </message>
        <message>
            <source>Check Solder Ball:</source>
            <translation>솔더 볼 검사:</translation>
        </message>
        <message>
            <source>max size = </source>
            <translation>최대 크기 = </translation>
        </message>
        <message>
            <source>Minimum Solder Size    </source>
            <translation>최소 솔더 크기    </translation>
        </message>
        <message>
            <source>Use Maxima</source>
            <translation>극댓값 사용</translation>
        </message>
        <message>
            <source>Background is Inhomogenous</source>
            <translation>배경이 불균일함</translation>
        </message>
        <message>
            <source>tolerance = </source>
            <translation>허용 오차 = </translation>
        </message>
        <message>
            <source>Inspection parameters can be changed by an administrator only.</source>
            <translation>검사 파라미터는 관리자만 변경할 수 있습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_General</name>
        <message>
            <source>Solder Ball</source>
            <translation>솔더 볼</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>매개변수</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Remove Background</source>
            <translation>배경 제거</translation>
        </message>
        <message>
            <source>size = </source>
            <translation>크기 = </translation>
        </message>
        <message>
            <source>Auto Threshold :</source>
            <translation>자동 임계값 :</translation>
        </message>
        <message>
            <source>sigma = </source>
            <translation>시그마 = </translation>
        </message>
        <message>
            <source>Fixed Threshold :</source>
            <translation>고정 임계값 :</translation>
        </message>
        <message>
            <source>from :</source>
            <translation>시작 :</translation>
        </message>
        <message>
            <source>to:</source>
            <translation>끝:</translation>
        </message>
        <message>
            <source>None</source>
            <translation>없음</translation>
        </message>
        <message>
            <source>Erosion</source>
            <translation>침식</translation>
        </message>
        <message>
            <source>Dilation</source>
            <translation>팽창</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>열기</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>닫기</translation>
        </message>
        <message>
            <source>Morph:</source>
            <translation>모폴로지:</translation>
        </message>
        <message>
            <source>No Use Extra Boundary</source>
            <translation>추가 경계 사용 안 함</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>솔더 면적 검사 (2D) :</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>비율</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>픽셀</translation>
        </message>
        <message>
            <source>check area by</source>
            <translation>면적 검사 기준</translation>
        </message>
        <message>
            <source>base area = </source>
            <translation>기준 면적 = </translation>
        </message>
        <message>
            <source>minimum  = </source>
            <translation>최소  = </translation>
        </message>
        <message>
            <source>maximum = </source>
            <translation>최대 = </translation>
        </message>
        <message>
            <source>Check Solder Volume (3D) :</source>
            <translation>솔더 체적 검사 (3D) :</translation>
        </message>
        <message>
            <source>check volume by</source>
            <translation>체적 검사 기준</translation>
        </message>
        <message>
            <source>base volume = </source>
            <translation>기준 체적 = </translation>
        </message>
        <message>
            <source>Check Count : </source>
            <translation>개수 검사 : </translation>
        </message>
        <message>
            <source>Count Error</source>
            <translation>개수 오류</translation>
        </message>
        <message>
            <source>Short</source>
            <translation>쇼트</translation>
        </message>
        <message>
            <source>valid count = </source>
            <translation>유효 개수 = </translation>
        </message>
        <message>
            <source>valid object size &gt;= </source>
            <translation>유효 객체 크기 &gt;= </translation>
        </message>
        <message>
            <source>label as = </source>
            <translation>라벨 = </translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>경계 검사</translation>
        </message>
        <message>
            <source>offset &lt;= </source>
            <translation>오프셋 &lt;= </translation>
        </message>
        <message>
            <source>Check Side Overhang :</source>
            <translation>측면 오버행 검사 :</translation>
        </message>
        <message>
            <source>Check End Overhang :</source>
            <translation>끝단 오버행 검사 :</translation>
        </message>
        <message>
            <source>Check Length:</source>
            <translation>길이 검사:</translation>
        </message>
        <message>
            <source>maximum offset = </source>
            <translation>최대 오프셋 = </translation>
        </message>
        <message>
            <source>minimum offset = </source>
            <translation>최소 오프셋 = </translation>
        </message>
        <message>
            <source>base length = </source>
            <translation>기준 길이 = </translation>
        </message>
        <message>
            <source>Check Direction (angle)</source>
            <translation>방향 검사 (각도)</translation>
        </message>
        <message>
            <source>base angle = </source>
            <translation>기준 각도 = </translation>
        </message>
        <message>
            <source>Check Roundness :</source>
            <translation>진원도 검사 :</translation>
        </message>
        <message>
            <source>roundness &gt;= </source>
            <translation>진원도 &gt;= </translation>
        </message>
        <message>
            <source>Check Wrong Part: </source>
            <translation>오품 검사: </translation>
        </message>
        <message>
            <source>set max solder height  = </source>
            <translation>최대 솔더 높이 설정  = </translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Check the roundness of segmented area.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;분할된 영역의 진원도를 검사합니다.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Check Wrong Part by solder height.&lt;/p&gt;&lt;p&gt;C-Chip has lower solder height (intensity difference)&lt;/p&gt;&lt;p&gt;Other chips (R,L) have higher solder height.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;솔더 높이로 오품을 검사합니다.&lt;/p&gt;&lt;p&gt;커패시터 칩(C)은 솔더 높이(밝기 차이)가 낮습니다&lt;/p&gt;&lt;p&gt;다른 칩(R, L)은 솔더 높이가 높습니다.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Info</name>
        <message>
            <source>Info</source>
            <translation>정보</translation>
        </message>
    </context>
    <context>
        <name>ovbPara_Mask</name>
        <message>
            <source>Mask</source>
            <translation>마스크</translation>
        </message>
        <message>
            <source>XRay Compensation</source>
            <translation>X선 보정</translation>
        </message>
        <message>
            <source>Auto Thresholding:</source>
            <translation>자동 이진화:</translation>
        </message>
        <message>
            <source>Outside Border Ratio:</source>
            <translation>외부 경계 비율:</translation>
        </message>
        <message>
            <source>Inside Border Ratio:</source>
            <translation>내부 경계 비율:</translation>
        </message>
        <message>
            <source>Border Length: </source>
            <translation>경계 길이: </translation>
        </message>
        <message>
            <source>Brightness:</source>
            <translation>밝기:</translation>
        </message>
        <message>
            <source>Contrast:</source>
            <translation>대비:</translation>
        </message>
        <message>
            <source>Outside Border:</source>
            <translation>외부 경계:</translation>
        </message>
        <message>
            <source>Inside Border:</source>
            <translation>내부 경계:</translation>
        </message>
        <message>
            <source>Auto Detect Shape</source>
            <translation>형상 자동 검출</translation>
        </message>
        <message>
            <source>Automatically detect shape according to &quot;Auto Thresholding&quot; values</source>
            <translation>&quot;자동 이진화&quot; 값에 따라 형상을 자동으로 검출합니다</translation>
        </message>
        <message>
            <source>Convex Estimation</source>
            <translation>볼록 추정</translation>
        </message>
        <message>
            <source>Make the detected polygon (red color) convex.</source>
            <translation>검출된 다각형(빨간색)을 볼록하게 만듭니다.</translation>
        </message>
        <message>
            <source>Compensate Black Object</source>
            <translation>검은 객체 보정</translation>
        </message>
        <message>
            <source>Auto Border</source>
            <translation>자동 경계</translation>
        </message>
        <message>
            <source>ROI Max Offset</source>
            <translation>ROI 최대 오프셋</translation>
        </message>
        <message>
            <source>Top</source>
            <translation>위</translation>
        </message>
        <message>
            <source>Left</source>
            <translation>왼쪽</translation>
        </message>
        <message>
            <source>Bottom</source>
            <translation>아래</translation>
        </message>
        <message>
            <source>Right</source>
            <translation>오른쪽</translation>
        </message>
        <message>
            <source>Attach to Border</source>
            <translation>경계에 붙이기</translation>
        </message>
        <message>
            <source>Center</source>
            <translation>중심</translation>
        </message>
        <message>
            <source>Reset Parameters</source>
            <translation>매개변수 초기화</translation>
        </message>
        <message>
            <source>Reset All Parameters</source>
            <translation>모든 매개변수 초기화</translation>
        </message>
        <message>
            <source>Auto  Polygon</source>
            <translation>자동  다각형</translation>
        </message>
        <message>
            <source>Automatically refit Polygon shape for Polygon Tool</source>
            <translation>다각형 도구의 다각형 형상을 자동으로 다시 맞춤</translation>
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
            <translation>매개변수</translation>
        </message>
        <message>
            <source>Show Information (area, volume, sigma)</source>
            <translation>정보 표시 (면적, 체적, 시그마)</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>초기화</translation>
        </message>
        <message>
            <source>Thresholding: </source>
            <translation>이진화: </translation>
        </message>
        <message>
            <source>offset = </source>
            <translation>오프셋 = </translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>Check Solder Area (2D) :</source>
            <translation>솔더 면적 검사 (2D) :</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>비율</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>픽셀</translation>
        </message>
        <message>
            <source>check area by </source>
            <translation>면적 검사 기준 </translation>
        </message>
        <message>
            <source>minimum = </source>
            <translation>최소 = </translation>
        </message>
        <message>
            <source>maximum = </source>
            <translation>최대 = </translation>
        </message>
        <message>
            <source>Check Solder Volume (3D) :</source>
            <translation>솔더 체적 검사 (3D) :</translation>
        </message>
        <message>
            <source>check volume by </source>
            <translation>체적 검사 기준 </translation>
        </message>
        <message>
            <source>Check Short</source>
            <translation>쇼트 검사</translation>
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
            <translation>객체 제거</translation>
        </message>
        <message>
            <source>Remove objects that Radius &lt;</source>
            <translation>반지름이 다음보다 작은 객체 제거 &lt;</translation>
        </message>
        <message>
            <source>Remove objects that Radius &gt;</source>
            <translation>반지름이 다음보다 큰 객체 제거 &gt;</translation>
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
            <translation>매개변수</translation>
        </message>
        <message>
            <source>Use Central Mask</source>
            <translation>중앙 마스크 사용</translation>
        </message>
        <message>
            <source>Reset Pins</source>
            <translation>핀 초기화</translation>
        </message>
        <message>
            <source>Use 2-Section Pin</source>
            <translation>2구간 핀 사용</translation>
        </message>
        <message>
            <source>Show Information</source>
            <translation>정보 표시</translation>
        </message>
        <message>
            <source>Use Local Thresholding</source>
            <translation>국부 이진화 사용</translation>
        </message>
        <message>
            <source>radius = </source>
            <translation>반지름 = </translation>
        </message>
        <message>
            <source>fragments = </source>
            <translation>조각 = </translation>
        </message>
        <message>
            <source>Auto Thresholding Offset:</source>
            <translation>자동 이진화 오프셋:</translation>
        </message>
        <message>
            <source>Inspection</source>
            <translation>검사</translation>
        </message>
        <message>
            <source>min  = </source>
            <translation>최소  = </translation>
        </message>
        <message>
            <source>max = </source>
            <translation>최대 = </translation>
        </message>
        <message>
            <source>Check Solder Area:</source>
            <translation>솔더 면적 검사:</translation>
        </message>
        <message>
            <source>Ratio</source>
            <translation>비율</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>픽셀</translation>
        </message>
        <message>
            <source>Check Solder Volume:</source>
            <translation>솔더 체적 검사:</translation>
        </message>
        <message>
            <source>Check Short</source>
            <translation>쇼트 검사</translation>
        </message>
        <message>
            <source>Check Boundary</source>
            <translation>경계 검사</translation>
        </message>
        <message>
            <source>bounding = </source>
            <translation>경계 = </translation>
        </message>
        <message>
            <source>inner</source>
            <translation>안쪽</translation>
        </message>
        <message>
            <source>outer</source>
            <translation>바깥쪽</translation>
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
            <translation>매개변수 초기화</translation>
        </message>
        <message>
            <source>degree = </source>
            <translation>각도 = </translation>
        </message>
        <message>
            <source>Gaussian Kernel Size </source>
            <translation>가우시안 커널 크기 </translation>
        </message>
        <message>
            <source>Set Division Degree</source>
            <translation>분할 각도 설정</translation>
        </message>
        <message>
            <source>size = </source>
            <translation>크기 = </translation>
        </message>
        <message>
            <source>Pixel Classify</source>
            <translation>픽셀 분류</translation>
        </message>
        <message>
            <source>Median Smoothing:</source>
            <translation>중앙값 스무딩:</translation>
        </message>
        <message>
            <source>iteration = </source>
            <translation>반복 = </translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>자동</translation>
        </message>
        <message>
            <source>Ring Thickness:</source>
            <translation>링 두께:</translation>
        </message>
        <message>
            <source>value = </source>
            <translation>값 = </translation>
        </message>
        <message>
            <source>Remove Fragments:</source>
            <translation>조각 제거:</translation>
        </message>
        <message>
            <source>Default = 0.5</source>
            <translation>기본값 = 0.5</translation>
        </message>
        <message>
            <source>Fine offset:</source>
            <translation>미세 오프셋:</translation>
        </message>
        <message>
            <source>Check Contour Completeness</source>
            <translation>윤곽 완전성 검사</translation>
        </message>
        <message>
            <source>Check Solder Ball:</source>
            <translation>솔더 볼 검사:</translation>
        </message>
        <message>
            <source>min size =</source>
            <translation>최소 크기 =</translation>
        </message>
        <message>
            <source>Minimum Solder Size    </source>
            <translation>최소 솔더 크기    </translation>
        </message>
        <message>
            <source>Default = 16</source>
            <translation>기본값 = 16</translation>
        </message>
        <message>
            <source>Check Continuity:</source>
            <translation>연속성 검사:</translation>
        </message>
        <message>
            <source>window =</source>
            <translation>창 =</translation>
        </message>
        <message>
            <source>maximum difference &lt;=</source>
            <translation>최대 차이 &lt;=</translation>
        </message>
        <message>
            <source>Ignore Voids</source>
            <translation>보이드 무시</translation>
        </message>
        <message>
            <source>by </source>
            <translation>기준 </translation>
        </message>
        <message>
            <source>bg correction</source>
            <translation>배경 보정</translation>
        </message>
        <message>
            <source>sharpen</source>
            <translation>선명화</translation>
        </message>
    </context>
    <context>
        <name>ovbRobot</name>
        <message>
            <source>Missing</source>
            <translation>누락</translation>
        </message>
        <message>
            <source>Tilt</source>
            <translation>기울어짐</translation>
        </message>
        <message>
            <source>Manhattan</source>
            <translation>맨해튼</translation>
        </message>
        <message>
            <source>Short</source>
            <translation>쇼트</translation>
        </message>
        <message>
            <source>LessLead</source>
            <translation>리드 부족</translation>
        </message>
        <message>
            <source>OverLead</source>
            <translation>리드 과다</translation>
        </message>
        <message>
            <source>NoBridge</source>
            <translation>브리지 없음</translation>
        </message>
        <message>
            <source>ShapeError</source>
            <translation>형상 오류</translation>
        </message>
        <message>
            <source>CountError</source>
            <translation>개수 오류</translation>
        </message>
        <message>
            <source>RoundnessError</source>
            <translation>진원도 오류</translation>
        </message>
        <message>
            <source>Disconnected</source>
            <translation>끊김</translation>
        </message>
        <message>
            <source>SolderBall</source>
            <translation>솔더 볼</translation>
        </message>
        <message>
            <source>SideOvHa</source>
            <translation>측면 돌출</translation>
        </message>
        <message>
            <source>EndOvHa</source>
            <translation>끝단 돌출</translation>
        </message>
        <message>
            <source>Moro</source>
            <translation>모로</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>길이</translation>
        </message>
        <message>
            <source>Edge</source>
            <translation>가장자리</translation>
        </message>
        <message>
            <source>Void</source>
            <translation>보이드</translation>
        </message>
        <message>
            <source>Boundary</source>
            <translation>경계</translation>
        </message>
        <message>
            <source>WrongChip</source>
            <translation>잘못된 칩</translation>
        </message>
        <message>
            <source>GOOD</source>
            <translation>양품</translation>
        </message>
        <message>
            <source>Not Inspected</source>
            <translation>검사 안 됨</translation>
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
            <translation>각도 검사</translation>
        </message>
        <message>
            <source>angle in image</source>
            <translation>이미지의 각도</translation>
        </message>
        <message>
            <source>not measured</source>
            <translation>측정 안 됨</translation>
        </message>
        <message>
            <source>no land to take a direction from</source>
            <translation>방향을 정할 랜드가 없음</translation>
        </message>
        <message>
            <source>none</source>
            <translation>없음</translation>
        </message>
        <message>
            <source>the land is about as long as wide</source>
            <translation>랜드의 길이와 폭이 거의 같음</translation>
        </message>
        <message>
            <source>defined base angle</source>
            <translation>설정된 기준 각도</translation>
        </message>
        <message>
            <source>defined template angle</source>
            <translation>설정된 템플릿 각도</translation>
        </message>
        <message>
            <source>defined angle offset</source>
            <translation>설정된 각도 허용 편차</translation>
        </message>
        <message>
            <source>current angle offset</source>
            <translation>현재 각도 편차</translation>
        </message>
        <message>
            <source>check land area</source>
            <translation>랜드 면적 검사</translation>
        </message>
        <message>
            <source>check land volume</source>
            <translation>랜드 부피 검사</translation>
        </message>
        <message>
            <source>check land size</source>
            <translation>랜드 크기 검사</translation>
        </message>
        <message>
            <source>check land count</source>
            <translation>랜드 개수 검사</translation>
        </message>
        <message>
            <source>check land roundness</source>
            <translation>랜드 원형도 검사</translation>
        </message>
        <message>
            <source>check length</source>
            <translation>길이 검사</translation>
        </message>
        <message>
            <source>check end overhang</source>
            <translation>끝단 돌출 검사</translation>
        </message>
        <message>
            <source>check side overhang</source>
            <translation>측면 돌출 검사</translation>
        </message>
        <message>
            <source>check leads</source>
            <translation>리드 검사</translation>
        </message>
        <message>
            <source>check sections</source>
            <translation>구역 검사</translation>
        </message>
        <message>
            <source>check edge</source>
            <translation>가장자리 검사</translation>
        </message>
        <message>
            <source>inspection failed</source>
            <translation>검사 실패</translation>
        </message>
        <message>
            <source>compare to base area</source>
            <translation>기준 면적과 비교</translation>
        </message>
        <message>
            <source>compare to template area</source>
            <translation>템플릿 면적과 비교</translation>
        </message>
        <message>
            <source>compare to base volume</source>
            <translation>기준 부피와 비교</translation>
        </message>
        <message>
            <source>compare template volume</source>
            <translation>템플릿 부피와 비교</translation>
        </message>
        <message>
            <source>defined area ratio</source>
            <translation>설정된 면적 비율</translation>
        </message>
        <message>
            <source>defined area value</source>
            <translation>설정된 면적 값</translation>
        </message>
        <message>
            <source>defined volume ratio</source>
            <translation>설정된 부피 비율</translation>
        </message>
        <message>
            <source>defined volume value</source>
            <translation>설정된 부피 값</translation>
        </message>
        <message>
            <source>current area value</source>
            <translation>현재 면적 값</translation>
        </message>
        <message>
            <source>current volume value</source>
            <translation>현재 부피 값</translation>
        </message>
        <message>
            <source>ratio</source>
            <translation>비율</translation>
        </message>
        <message>
            <source>defined end overhang</source>
            <translation>설정된 끝단 돌출</translation>
        </message>
        <message>
            <source>current end overhang</source>
            <translation>현재 끝단 돌출</translation>
        </message>
        <message>
            <source>defined side overhang</source>
            <translation>설정된 측면 돌출</translation>
        </message>
        <message>
            <source>current side overhang</source>
            <translation>현재 측면 돌출</translation>
        </message>
        <message>
            <source>defined bounding rect</source>
            <translation>설정된 외곽 사각형</translation>
        </message>
        <message>
            <source>current bounding rect</source>
            <translation>현재 외곽 사각형</translation>
        </message>
        <message>
            <source>defined base length</source>
            <translation>설정된 기준 길이</translation>
        </message>
        <message>
            <source>defined template length</source>
            <translation>설정된 템플릿 길이</translation>
        </message>
        <message>
            <source>current length</source>
            <translation>현재 길이</translation>
        </message>
        <message>
            <source>defined length offset</source>
            <translation>설정된 길이 허용 편차</translation>
        </message>
        <message>
            <source>current roundness</source>
            <translation>현재 원형도</translation>
        </message>
        <message>
            <source>defined minimum roundness</source>
            <translation>설정된 최소 원형도</translation>
        </message>
        <message>
            <source>minimum roundness</source>
            <translation>최소 원형도</translation>
        </message>
        <message>
            <source>inspect the template first</source>
            <translation>먼저 템플릿을 검사하세요</translation>
        </message>
        <message>
            <source>no template chip box to compare with</source>
            <translation>비교할 템플릿 칩 영역 없음</translation>
        </message>
        <message>
            <source>no template chip length to compare with</source>
            <translation>비교할 템플릿 칩 길이 없음</translation>
        </message>
        <message>
            <source>land count in image</source>
            <translation>이미지의 랜드 개수</translation>
        </message>
        <message>
            <source>land count in template</source>
            <translation>템플릿의 랜드 개수</translation>
        </message>
        <message>
            <source>use ratio</source>
            <translation>비율 사용</translation>
        </message>
        <message>
            <source>use area</source>
            <translation>면적 사용</translation>
        </message>
        <message>
            <source>use size</source>
            <translation>크기 사용</translation>
        </message>
        <message>
            <source>auto threshold</source>
            <translation>자동 임계값</translation>
        </message>
        <message>
            <source>sigma</source>
            <translation>시그마</translation>
        </message>
        <message>
            <source>size range</source>
            <translation>크기 범위</translation>
        </message>
        <message>
            <source>land size</source>
            <translation>랜드 크기</translation>
        </message>
        <message>
            <source>leads</source>
            <translation>리드</translation>
        </message>
        <message>
            <source>sections</source>
            <translation>구역</translation>
        </message>
        <message>
            <source>threshold</source>
            <translation>임계값</translation>
        </message>
        <message>
            <source>threshold difference</source>
            <translation>임계값 차이</translation>
        </message>
        <message>
            <source>image chip edge</source>
            <translation>이미지 칩 가장자리</translation>
        </message>
        <message>
            <source>s%1 area range</source>
            <translation>s%1 면적 범위</translation>
        </message>
        <message>
            <source>s%1 volume range</source>
            <translation>s%1 부피 범위</translation>
        </message>
        <message>
            <source>s%1 land area</source>
            <translation>s%1 랜드 면적</translation>
        </message>
        <message>
            <source>s%1 land volume</source>
            <translation>s%1 랜드 부피</translation>
        </message>
        <message>
            <source>s%1 auto threshold</source>
            <translation>s%1 자동 임계값</translation>
        </message>
        <message>
            <source>s%1 size range</source>
            <translation>s%1 크기 범위</translation>
        </message>
        <message>
            <source>s%1 land size</source>
            <translation>s%1 랜드 크기</translation>
        </message>
        <message>
            <source>base area</source>
            <translation>기준 면적</translation>
        </message>
        <message>
            <source>base volume</source>
            <translation>기준 부피</translation>
        </message>
        <message>
            <source>blob count</source>
            <translation>블롭 개수</translation>
        </message>
        <message>
            <source>Possible Solder Balls</source>
            <translation>솔더 볼 후보</translation>
        </message>
        <message>
            <source>Size Matched Solder Balls</source>
            <translation>크기가 맞는 솔더 볼</translation>
        </message>
        <message>
            <source>No Solder Ball</source>
            <translation>솔더 볼 없음</translation>
        </message>
        <message>
            <source>size</source>
            <translation>크기</translation>
        </message>
        <message>
            <source>roundness</source>
            <translation>원형도</translation>
        </message>
        <message>
            <source>solder width</source>
            <translation>솔더 폭</translation>
        </message>
        <message>
            <source>width error</source>
            <translation>폭 오류</translation>
        </message>
        <message>
            <source>parameter error</source>
            <translation>파라미터 오류</translation>
        </message>
        <message>
            <source>the region lies outside the image or is under 10 pixels</source>
            <translation>영역이 이미지 밖에 있거나 10픽셀 미만임</translation>
        </message>
        <message>
            <source>the image has no grey pixels for the region</source>
            <translation>이미지에 이 영역의 회색 픽셀이 없음</translation>
        </message>
        <message>
            <source>the scan line is not drawn</source>
            <translation>스캔 라인이 그려지지 않음</translation>
        </message>
        <message>
            <source>the pins changed during the inspection</source>
            <translation>검사 중에 핀이 바뀜</translation>
        </message>
        <message>
            <source>the leads changed during the inspection</source>
            <translation>검사 중에 리드가 바뀜</translation>
        </message>
        <message>
            <source>no template area to compare with</source>
            <translation>비교할 템플릿 면적 없음</translation>
        </message>
        <message>
            <source>no template volume to compare with</source>
            <translation>비교할 템플릿 부피 없음</translation>
        </message>
        <message>
            <source>no template land box to compare with</source>
            <translation>비교할 템플릿 랜드 영역 없음</translation>
        </message>
        <message>
            <source>no template length to compare with</source>
            <translation>비교할 템플릿 길이 없음</translation>
        </message>
        <message>
            <source>no template angle to compare with</source>
            <translation>비교할 템플릿 각도 없음</translation>
        </message>
        <message>
            <source>no land found</source>
            <translation>랜드를 찾지 못함</translation>
        </message>
        <message>
            <source>outer ms</source>
            <translation>외부 평균,편차</translation>
        </message>
        <message>
            <source>segme ms</source>
            <translation>링 평균,편차</translation>
        </message>
        <message>
            <source>inner ms</source>
            <translation>내부 평균,편차</translation>
        </message>
        <message>
            <source>q%1</source>
            <translation>사분면%1</translation>
        </message>
        <message>
            <source>is outside %1</source>
            <translation>범위 밖, 허용 범위 %1</translation>
        </message>
        <message>
            <source>no template reference for land area</source>
            <translation>템플릿 기준 없음: 랜드 면적</translation>
        </message>
        <message>
            <source>no template reference for land volume</source>
            <translation>템플릿 기준 없음: 랜드 체적</translation>
        </message>
        <message>
            <source>no template reference for template land box</source>
            <translation>템플릿 기준 없음: 템플릿 랜드 영역</translation>
        </message>
        <message>
            <source>no template reference for template length</source>
            <translation>템플릿 기준 없음: 템플릿 길이</translation>
        </message>
        <message>
            <source>no template reference for template angle</source>
            <translation>템플릿 기준 없음: 템플릿 각도</translation>
        </message>
        <message>
            <source>no template reference for template chip box</source>
            <translation>템플릿 기준 없음: 템플릿 칩 영역</translation>
        </message>
        <message>
            <source>no template reference for template chip length</source>
            <translation>템플릿 기준 없음: 템플릿 칩 길이</translation>
        </message>
        <message>
            <source>land area</source>
            <translation>랜드 면적</translation>
        </message>
        <message>
            <source>land volume</source>
            <translation>랜드 체적</translation>
        </message>
        <message>
            <source>template land box</source>
            <translation>템플릿 랜드 영역</translation>
        </message>
        <message>
            <source>template length</source>
            <translation>템플릿 길이</translation>
        </message>
        <message>
            <source>template angle</source>
            <translation>템플릿 각도</translation>
        </message>
        <message>
            <source>template chip box</source>
            <translation>템플릿 칩 영역</translation>
        </message>
        <message>
            <source>template chip length</source>
            <translation>템플릿 칩 길이</translation>
        </message>
    </context>
    <context>
        <name>ovbStatus_Detail</name>
        <message>
            <source>Remove</source>
            <translation>제거</translation>
        </message>
        <message>
            <source>Remove All</source>
            <translation>모두 제거</translation>
        </message>
        <message>
            <source>Detail Status</source>
            <translation>상세 상태</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>통계</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>매개변수</translation>
        </message>
        <message>
            <source>TRAY</source>
            <translation>트레이</translation>
        </message>
        <message>
            <source>TOTAL BOARD</source>
            <translation>전체 보드</translation>
        </message>
        <message>
            <source>GOOD</source>
            <translation>양품</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>TIME</source>
            <translation>시간</translation>
        </message>
        <message>
            <source>general</source>
            <translation>일반</translation>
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
            <translation>트레이: %1</translation>
        </message>
        <message>
            <source>Boards:   total=%1, good=%2, ng=%3</source>
            <translation>보드:   전체=%1, 양품=%2, NG=%3</translation>
        </message>
        <message>
            <source>%1: total=%2, good=%3, ng=%4</source>
            <translation>%1: 전체=%2, 양품=%3, NG=%4</translation>
        </message>
        <message>
            <source>Preparing new Tray...</source>
            <translation>새 트레이 준비 중...</translation>
        </message>
        <message>
            <source>No Trays</source>
            <translation>트레이 없음</translation>
        </message>
        <message>
            <source>Multi-Trays</source>
            <translation>여러 트레이</translation>
        </message>
        <message>
            <source>The tray records %1 could not be written before ORVI ended; they are kept in %2 and written at the next start.</source>
            <translation>ORVI가 끝나기 전에 트레이 기록 %1을(를) 기록하지 못했습니다. %2에 보관되어 다음 시작 때 기록됩니다.</translation>
        </message>
        <message>
            <source>The tray records %1 could not be written before ORVI ended, nor kept for the next start; what they hold since their last save is lost.</source>
            <translation>ORVI가 끝나기 전에 트레이 기록 %1을(를) 기록하지 못했고 다음 시작을 위해 보관하지도 못했습니다. 마지막 저장 이후의 내용은 잃게 됩니다.</translation>
        </message>
        <message>
            <source>The tray records %1 kept when ORVI last ended are written now.</source>
            <translation>ORVI가 지난번 종료될 때 보관된 트레이 기록 %1을(를) 지금 기록합니다.</translation>
        </message>
        <message>
            <source>The tray records %1 kept when ORVI last ended still cannot be written; they stay in %2.</source>
            <translation>ORVI가 지난번 종료될 때 보관된 트레이 기록 %1을(를) 아직 기록할 수 없습니다. %2에 남아 있습니다.</translation>
        </message>
        <message>
            <source>it is no settings file</source>
            <translation>설정 파일이 아닙니다</translation>
        </message>
        <message>
            <source>The tray records %1 cannot be read (%2) and could not be set aside; new records are started.</source>
            <translation>트레이 기록 %1을(를) 읽을 수 없고(%2) 따로 보관할 수도 없었습니다. 새 기록을 시작합니다.</translation>
        </message>
        <message>
            <source>The tray records %1 cannot be read (%2); the file was kept as %3 and new records are started.</source>
            <translation>트레이 기록 %1을(를) 읽을 수 없습니다(%2). 파일은 %3(으)로 보관되고 새 기록을 시작합니다.</translation>
        </message>
        <message>
            <source>The tray records %1 are written again.</source>
            <translation>트레이 기록 %1이(가) 다시 기록됩니다.</translation>
        </message>
        <message>
            <source>The tray records %1 could not be written; the file keeps its previous contents and the new records are kept and written as soon as they can be.</source>
            <translation>트레이 기록 %1을(를) 기록하지 못했습니다. 파일은 이전 내용을 유지하며, 새 기록은 보관되었다가 가능해지는 즉시 기록됩니다.</translation>
        </message>
        <message>
            <source>The tray %1 keeps its name: &quot;%2&quot; cannot name a tray here.</source>
            <translation>트레이 %1은(는) 이름을 유지합니다: &quot;%2&quot;은(는) 여기서 트레이 이름이 될 수 없습니다.</translation>
        </message>
        <message>
            <source>The tray %1 could not be renamed to %2%3; it keeps its name and its records.</source>
            <translation>트레이 %1의 이름을 %2(으)로 바꾸지 못했습니다%3. 이름과 기록은 그대로 유지됩니다.</translation>
        </message>
        <message>
            <source>Tray records are not written yet; they are kept and written as soon as they can be.</source>
            <translation>트레이 기록이 아직 기록되지 않았습니다. 보관되어 있으며 가능해지는 대로 기록됩니다.</translation>
        </message>
        <message>
            <source>The tray records %1 cannot be written.</source>
            <translation>트레이 기록 %1에 기록할 수 없습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovbStatus_Simple</name>
        <message>
            <source>Good Count</source>
            <translation>양품 수</translation>
        </message>
        <message>
            <source>Current tray : </source>
            <translation>현재 트레이 : </translation>
        </message>
        <message>
            <source>Board Count</source>
            <translation>보드 수</translation>
        </message>
        <message>
            <source>Total Board :</source>
            <translation>전체 보드 :</translation>
        </message>
        <message>
            <source>Good :</source>
            <translation>양품 :</translation>
        </message>
        <message>
            <source>NG Count</source>
            <translation>NG 수</translation>
        </message>
        <message>
            <source>NG : </source>
            <translation>NG : </translation>
        </message>
        <message>
            <source>Open</source>
            <translation>열기</translation>
        </message>
        <message>
            <source>Simple Status</source>
            <translation>간단 상태</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>닫기</translation>
        </message>
        <message>
            <source>Current Tray</source>
            <translation>현재 트레이</translation>
        </message>
    </context>
    <context>
        <name>ovbTableModel_DockProperty</name>
        <message>
            <source>Not Inspected</source>
            <translation>검사 안 됨</translation>
        </message>
        <message>
            <source>Good</source>
            <translation>양품</translation>
        </message>
        <message>
            <source>NG</source>
            <translation>NG</translation>
        </message>
        <message>
            <source>NAME</source>
            <translation>이름</translation>
        </message>
        <message>
            <source>TYPE</source>
            <translation>유형</translation>
        </message>
        <message>
            <source>RESULT</source>
            <translation>결과</translation>
        </message>
        <message>
            <source>NOTES</source>
            <translation>비고</translation>
        </message>
        <message>
            <source>General(Rect)</source>
            <translation>일반(사각형)</translation>
        </message>
        <message>
            <source>Chip</source>
            <translation>칩</translation>
        </message>
        <message>
            <source>R Chip</source>
            <translation>저항 칩</translation>
        </message>
        <message>
            <source>L Chip</source>
            <translation>인덕터 칩</translation>
        </message>
        <message>
            <source>Ring</source>
            <translation>링</translation>
        </message>
        <message>
            <source>General(Poly)</source>
            <translation>일반(다각형)</translation>
        </message>
        <message>
            <source>BGA/Pins</source>
            <translation>BGA/핀</translation>
        </message>
        <message>
            <source>QFP/QFN</source>
            <translation>QFP/QFN</translation>
        </message>
        <message>
            <source>NSection</source>
            <translation>N 구간 칩</translation>
        </message>
        <message>
            <source>Auto Line</source>
            <translation>자동 라인</translation>
        </message>
        <message>
            <source>Unknown Type</source>
            <translation>알 수 없는 종류</translation>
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
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
    </context>
    <context>
        <name>ovb_QFP</name>
        <message>
            <source>MT is not movable. Right click on it to see the &quot;Movable&quot; option</source>
            <translation>MT를 이동할 수 없습니다. 마우스 오른쪽 버튼으로 클릭하여 &quot;이동 가능&quot; 옵션을 확인하십시오</translation>
        </message>
    </context>
    <context>
        <name>ovb_Ring</name>
        <message>
            <source>ring points : %1</source>
            <translation>링 점 : %1</translation>
        </message>
    </context>
    <context>
        <name>ovvASTMStandard</name>
        <message>
            <source>ASTM Level %1: type = %2, thickness = %3, </source>
            <translation>ASTM 레벨 %1: 유형 = %2, 두께 = %3, </translation>
        </message>
        <message>
            <source>Area &lt;= %1%2, Count &lt;= %3</source>
            <translation>면적 &lt;= %1%2, 개수 &lt;= %3</translation>
        </message>
    </context>
    <context>
        <name>ovvDialog_AlignmentSetting</name>
        <message>
            <source>Alignment Settings</source>
            <translation>정렬 설정</translation>
        </message>
        <message>
            <source>Selected Template: </source>
            <translation>선택한 템플릿: </translation>
        </message>
        <message>
            <source>TextLabel</source>
            <translation>TextLabel</translation>
        </message>
        <message>
            <source>General</source>
            <translation>일반</translation>
        </message>
        <message>
            <source>Use Image Alignment</source>
            <translation>이미지 정렬 사용</translation>
        </message>
        <message>
            <source>Set use image alignment or not for selected template.</source>
            <translation>선택한 템플릿에 이미지 정렬을 사용할지 설정합니다.</translation>
        </message>
        <message>
            <source>Use Hybrid Alignment</source>
            <translation>하이브리드 정렬 사용</translation>
        </message>
        <message>
            <source>Try more times to get better result.</source>
            <translation>더 여러 번 시도하여 더 나은 결과를 얻습니다.</translation>
        </message>
        <message>
            <source>Set Maximum Alignment Score</source>
            <translation>최대 정렬 점수 설정</translation>
        </message>
        <message>
            <source>If the alignment score larger than this, Alignment Error will be shown. 
Default value is 1000.</source>
            <translation>정렬 점수가 이 값보다 크면 정렬 오류가 표시됩니다. 
기본값은 1000입니다.</translation>
        </message>
        <message>
            <source>Set Alignment Speed</source>
            <translation>정렬 속도 설정</translation>
        </message>
        <message>
            <source>x1 = slow but more accurate
X4 = normal
X16 = quite fast, but less accurate</source>
            <translation>x1 = 느리지만 더 정확함
X4 = 보통
X16 = 꽤 빠르지만 덜 정확함</translation>
        </message>
        <message>
            <source>Advanced</source>
            <translation>고급</translation>
        </message>
        <message>
            <source>Set Alignment Algorithms</source>
            <translation>정렬 알고리즘 설정</translation>
        </message>
        <message>
            <source>Use Affine Transformation</source>
            <translation>아핀 변환 사용</translation>
        </message>
        <message>
            <source>Affine Transformation includes: Translation, Rotation, Scaling, Shear.</source>
            <translation>아핀 변환은 이동, 회전, 배율, 전단을 포함합니다.</translation>
        </message>
        <message>
            <source>Use Rigid Transformation</source>
            <translation>강체 변환 사용</translation>
        </message>
        <message>
            <source>With Large Angle Rotation</source>
            <translation>큰 각도 회전 포함</translation>
        </message>
        <message>
            <source>Rigid Transformation includes: Translation, Rotation.</source>
            <translation>강체 변환은 이동, 회전을 포함합니다.</translation>
        </message>
        <message>
            <source>Use Edge-based Alignment</source>
            <translation>에지 기반 정렬 사용</translation>
        </message>
        <message>
            <source>If uncheck, use intensity-based alignment
If checked, use edge-based alignment.
Edge-based alignment is suitable for quite different images but lose stablility.</source>
            <translation>선택하지 않으면 강도 기반 정렬을 사용합니다
선택하면 에지 기반 정렬을 사용합니다.
에지 기반 정렬은 많이 다른 이미지에 적합하지만 안정성이 떨어집니다.</translation>
        </message>
        <message>
            <source>Preprocessing</source>
            <translation>전처리</translation>
        </message>
        <message>
            <source>Preprocessing for target image before doing registration.</source>
            <translation>정합 전에 대상 이미지를 전처리합니다.</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>위로</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>아래로</translation>
        </message>
        <message>
            <source>r</source>
            <translation>r</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>제거</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>필터</translation>
        </message>
        <message>
            <source>Parameter</source>
            <translation>매개변수</translation>
        </message>
        <message>
            <source>Subtraction</source>
            <translation>차감</translation>
        </message>
        <message>
            <source>Enable Subtraction</source>
            <translation>차감 사용</translation>
        </message>
    </context>
    <context>
        <name>ovvDialog_VoidDefinition</name>
        <message>
            <source>Void Width in : </source>
            <translation>보이드 폭 범위 : </translation>
        </message>
        <message>
            <source>Void Height in : </source>
            <translation>보이드 높이 범위 : </translation>
        </message>
        <message>
            <source>Void Area in : </source>
            <translation>보이드 면적 범위 : </translation>
        </message>
        <message>
            <source>Void Dia. in : </source>
            <translation>보이드 직경 범위 : </translation>
        </message>
        <message>
            <source>Total Voids Count in :</source>
            <translation>전체 보이드 개수 범위 :</translation>
        </message>
        <message>
            <source>Biggest Void Area Ratio in :</source>
            <translation>최대 보이드 면적 비율 범위 :</translation>
        </message>
        <message>
            <source>Biggest Void Dia. Ratio in :</source>
            <translation>최대 보이드 직경 비율 범위 :</translation>
        </message>
        <message>
            <source>Total Voids Area Ratio in : </source>
            <translation>전체 보이드 면적 비율 범위 : </translation>
        </message>
        <message>
            <source>Total Voids Dia. Ratio in:</source>
            <translation>전체 보이드 직경 비율 범위:</translation>
        </message>
        <message>
            <source>count = </source>
            <translation>개수 = </translation>
        </message>
        <message>
            <source>biggest area = </source>
            <translation>최대 면적 = </translation>
        </message>
        <message>
            <source>biggest dia. = </source>
            <translation>최대 직경 = </translation>
        </message>
        <message>
            <source>voids area = </source>
            <translation>보이드 면적 = </translation>
        </message>
        <message>
            <source>voids dia. = </source>
            <translation>보이드 직경 = </translation>
        </message>
        <message>
            <source>index</source>
            <translation>번호</translation>
        </message>
        <message>
            <source>condition</source>
            <translation>조건</translation>
        </message>
        <message>
            <source>Void Settings For ROI</source>
            <translation>ROI 보이드 설정</translation>
        </message>
        <message>
            <source>ORVI Evaluation</source>
            <translation>ORVI 평가</translation>
        </message>
        <message>
            <source>ASTM Evaluation</source>
            <translation>ASTM 평가</translation>
        </message>
        <message>
            <source>Relationship of one line : AND, Relationship of each lines : OR</source>
            <translation>한 줄 안의 관계 : AND, 줄 사이의 관계 : OR</translation>
        </message>
        <message>
            <source>ROI is NG if its</source>
            <translation>다음 경우 ROI는 NG</translation>
        </message>
        <message>
            <source>Conditions</source>
            <translation>조건</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>제거</translation>
        </message>
        <message>
            <source>Add Condition</source>
            <translation>조건 추가</translation>
        </message>
        <message>
            <source>Total Void Diameter Ratio in ROI (Void Diameter / Bump Diameter)</source>
            <translation>ROI의 전체 보이드 직경 비율 (보이드 직경 / 범프 직경)</translation>
        </message>
        <message>
            <source>Show Label</source>
            <translation>라벨 표시</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>초기화</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>확인</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>적용</translation>
        </message>
        <message>
            <source>Enable ASTM Evaluation </source>
            <translation>ASTM 평가 사용 </translation>
        </message>
        <message>
            <source>Void Settings For ROI (Template Locked)</source>
            <translation>ROI 보이드 설정 (템플릿 잠김)</translation>
        </message>
        <message>
            <source>0 ROI Selected. Image Calibration is [%1]</source>
            <translation>선택한 ROI 0개. 이미지 캘리브레이션은 [%1]</translation>
        </message>
        <message>
            <source>0 ROI Selected. No Image</source>
            <translation>선택한 ROI 0개. 이미지 없음</translation>
        </message>
        <message>
            <source> %1 ROIs Selected. Image Calibration is [%2%3]</source>
            <translation> ROI %1개 선택됨. 이미지 캘리브레이션은 [%2%3]</translation>
        </message>
        <message>
            <source>No Images</source>
            <translation>이미지 없음</translation>
        </message>
        <message>
            <source>No images. Please load image or template.</source>
            <translation>이미지가 없습니다. 이미지나 템플릿을 불러오십시오.</translation>
        </message>
        <message>
            <source>No Selected</source>
            <translation>선택 없음</translation>
        </message>
        <message>
            <source>No selected MT. Please select any MT.</source>
            <translation>선택한 MT가 없습니다. MT를 선택하십시오.</translation>
        </message>
        <message>
            <source>Template is Locked.</source>
            <translation>템플릿이 잠겨 있습니다.</translation>
        </message>
        <message>
            <source>No Conditions</source>
            <translation>조건 없음</translation>
        </message>
        <message>
            <source>No conditions. Please add conditions.</source>
            <translation>조건이 없습니다. 조건을 추가하십시오.</translation>
        </message>
        <message>
            <source>Invalid Input value</source>
            <translation>잘못된 입력 값</translation>
        </message>
        <message>
            <source>Check Input value. Minimum value can&apos;t be higher than Maximum value.</source>
            <translation>입력 값을 확인하십시오. 최소값은 최대값보다 클 수 없습니다.</translation>
        </message>
        <message>
            <source>IM: Can not open e155 file (%1)</source>
            <translation>IM: e155 파일을 열 수 없습니다 (%1)</translation>
        </message>
        <message>
            <source>Image is Not Calibrated</source>
            <translation>이미지가 캘리브레이션되지 않음</translation>
        </message>
        <message>
            <source>Image is not calibrated, please calibrate image first</source>
            <translation>이미지가 캘리브레이션되지 않았습니다. 먼저 이미지를 캘리브레이션하십시오</translation>
        </message>
        <message>
            <source>Image Calibrated</source>
            <translation>이미지 캘리브레이션됨</translation>
        </message>
        <message>
            <source>Please calibrate image to Millimeter</source>
            <translation>이미지를 밀리미터로 캘리브레이션하십시오</translation>
        </message>
        <message>
            <source>Levels</source>
            <translation>레벨</translation>
        </message>
        <message>
            <source>Level %1</source>
            <translation>레벨 %1</translation>
        </message>
        <message>
            <source>Thickness</source>
            <translation>두께</translation>
        </message>
        <message>
            <source>ASTM Standard Issue</source>
            <translation>ASTM 표준 문제</translation>
        </message>
        <message>
            <source>Selected ASTM standards are conflicted</source>
            <translation>선택한 ASTM 표준이 서로 충돌합니다</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>너비</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>높이</translation>
        </message>
        <message>
            <source>Void ratio = voids area / ROI area</source>
            <translation>보이드 비율 = 보이드 면적 / ROI 면적</translation>
        </message>
        <message>
            <source>Dia. ratio = void dia. / ROI dia.</source>
            <translation>직경 비율 = 보이드 직경 / ROI 직경</translation>
        </message>
    </context>
    <context>
        <name>ovOutsideWrites</name>
        <message>
            <source>lies in the template folder %1, whose files only the template library writes.</source>
            <translation>은(는) 템플릿 폴더 %1 안에 있으며, 이 폴더의 파일은 템플릿 라이브러리만 씁니다.</translation>
        </message>
        <message>
            <source>is the same file as %1 in the template folder, whose files only the template library writes.</source>
            <translation>은(는) 템플릿 폴더의 %1 와(과) 같은 파일이며, 이 폴더의 파일은 템플릿 라이브러리만 씁니다.</translation>
        </message>
        <message>
            <source>%1 refused: %2 %3</source>
            <translation>%1 거부됨: %2 %3</translation>
        </message>
    </context>
</TS>
