// The test client program's dialog against a stand-in server: every command entry sends its code
// and payload, replies are shown and matched to the request they answer, scripts and the loop.
#include "ovForeignSender.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"
#include "ovTraceCatcher.h"

#include "base/ovSettingsReader.h"
#include "base/ovSideLanguage.h"
#include "platform/ovRemoteProtocol.h"
#include "udpclient/ovUDPClient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTextEdit>
#include <QUdpSocket>

namespace {
quint16 freePort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress(QHostAddress::LocalHost), 0) ? probe.localPort() : 0;
}
} // namespace

class tst_udpclient : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entriesSendTheirCommands_data();
    void entriesSendTheirCommands();
    void identifiersCannotBeGuessed();
    void repliesAreShownAndFillTheLists();
    void foreignAndShortRepliesAreIgnored();
    void repliesFromAnotherProgramAreIgnored();
    void floodOfForgedRepliesRefusedByTheirPort();
    void scripts_data();
    void scripts();
    void loopWaitsForEachReply();
    void loopGoesOnWithoutAReply();
    void replyPortTaken();
    void windowInOrvisLanguage_data();
    void windowInOrvisLanguage();
    void orviSettingsOnlyRead_data();
    void orviSettingsOnlyRead();
    void ownSettingsMended();

private:
    // The requests the stand-in server has received so far.
    QList<ovRemote::Request> received();
    void reply(quint16 id, quint16 result, const QString& text);
    void select(const QString& entry);

    QUdpSocket* m_server = nullptr;
    ovUDPClient* m_dialog = nullptr;
    quint16 m_replyPort = 0;
};

void tst_udpclient::init()
{
    m_server = new QUdpSocket(this);
    QVERIFY(m_server->bind(QHostAddress(QHostAddress::LocalHost), 0));
    m_replyPort = freePort();
    m_dialog = new ovUDPClient(nullptr, m_server->localPort(), m_replyPort);
    QVERIFY(m_dialog->isReceiving());
}

void tst_udpclient::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
    delete m_server;
    m_server = nullptr;
}

QList<ovRemote::Request> tst_udpclient::received()
{
    QList<ovRemote::Request> requests;
    QTest::qWait(30);
    while (m_server->hasPendingDatagrams())
    {
        ovRemote::Request request;
        if (ovRemote::decodeRequest(m_server->receiveDatagram().data(), &request) == ovRemote::RequestError::None)
            requests << request;
    }
    return requests;
}

void tst_udpclient::reply(quint16 id, quint16 result, const QString& text)
{
    m_server->writeDatagram(ovRemote::encodeReply(id, result, text), QHostAddress::LocalHost, m_replyPort);
}

void tst_udpclient::select(const QString& entry)
{
    const QList<QListWidgetItem*> items = m_dialog->commandList()->findItems(entry, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    m_dialog->commandList()->setCurrentItem(items.first());
}

void tst_udpclient::entriesSendTheirCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("withPayload");
    const QList<QPair<const char*, int>> withText{{"Add Image", 100},
                                                  {"Add Image With Template", 101},
                                                  {"Add Image With Calibration", 112},
                                                  {"Remove Image", 102},
                                                  {"Inspect Image", 104},
                                                  {"Calibration", 105},
                                                  {"Show Image", 108},
                                                  {"Generate Report", 109},
                                                  {"Integrate Report", 113},
                                                  {"Capture Image", 110},
                                                  {"Get Defect Info", 203},
                                                  {"Get ROI List", 204},
                                                  {"Feedback", 900},
                                                  {"InspectROIs", 210}};
    for (const auto& e : withText)
        QTest::newRow(e.first) << QString::fromLatin1(e.first) << e.second << true;
    const QList<QPair<const char*, int>> withoutText{{"Remove All Image", 103},
                                                     {"Show Window", 106},
                                                     {"Hide Window", 107},
                                                     {"Get Version", 200},
                                                     {"Get All Image IDs", 205},
                                                     {"Get All Template Names", 202},
                                                     {"Auto Inspection Started", 500},
                                                     {"Auto Inspection Stopped", 599}};
    for (const auto& e : withoutText)
        QTest::newRow(e.first) << QString::fromLatin1(e.first) << e.second << false;
}

void tst_udpclient::entriesSendTheirCommands()
{
    QFETCH(QString, entry);
    QFETCH(int, command);
    QFETCH(bool, withPayload);
    QCOMPARE(m_dialog->commandList()->count(), 24);
    const QString text = QStringLiteral("/data/Prüfung/board.png;T1");
    m_dialog->parameterEdit()->setPlainText(text);
    select(entry);
    m_dialog->slotSendMessage();
    const QList<ovRemote::Request> requests = received();
    QCOMPARE(requests.size(), 1);
    const quint16 id = requests.first().id;
    QVERIFY(id != 0);
    QCOMPARE(int(requests.first().command), command);
    QCOMPARE(ovRemote::decodePayload(requests.first().payload), withPayload ? text : QString());
    QVERIFY(m_dialog->logView()->toPlainText().contains(QStringLiteral("[Send ACK=%1] cmd=%2").arg(id).arg(command)));
}

// Identifiers numbered 1, 2, 3, ... let another program answer the next request: they are drawn
// at random, and never one of a request still waiting.
void tst_udpclient::identifiersCannotBeGuessed()
{
    QList<quint16> ids;
    for (int i = 0; i < 300; ++i)
        ids << m_dialog->sendDatagram(200, QString());
    received();
    int following = 0;
    for (int i = 0; i < ids.size(); ++i)
    {
        QVERIFY(ids.at(i) != 0);
        QCOMPARE(ids.count(ids.at(i)), 1);
        if (i > 0 && ids.at(i) == quint16(ids.at(i - 1) + 1))
            ++following;
    }
    QVERIFY2(following < 5, qPrintable(QString::number(following)));
    QCOMPARE(m_dialog->outstandingRequests(), 300);
}

void tst_udpclient::repliesAreShownAndFillTheLists()
{
    const quint16 ids = m_dialog->sendDatagram(205, QString());
    const quint16 names = m_dialog->sendDatagram(202, QString());
    const quint16 added = m_dialog->sendDatagram(101, QStringLiteral("a.png;T"));
    const quint16 missing = m_dialog->sendDatagram(203, QStringLiteral("x.png"));
    QCOMPARE(m_dialog->outstandingRequests(), 4);
    reply(ids, 0, QStringLiteral("{a};{b};"));
    reply(names, 0, QStringLiteral("T1;T2;"));
    reply(added, 0, QStringLiteral("{c};NG"));
    reply(missing, 4, QString());
    QTRY_COMPARE(m_dialog->outstandingRequests(), 0);
    // The trailing ";" leaves an empty last entry, as the server's lists end with one.
    QComboBox* images = m_dialog->imageCombo();
    QCOMPARE(images->count(), 5);
    QCOMPARE(images->itemText(0), QStringLiteral("{a}"));
    QCOMPARE(images->itemText(2), QString());
    QCOMPARE(images->itemText(3), QStringLiteral("{c}"));
    QCOMPARE(images->itemText(4), QStringLiteral("NG"));
    QCOMPARE(m_dialog->templateCombo()->count(), 3);
    const QString log = m_dialog->logView()->toPlainText();
    QVERIFY2(
        log.contains(QStringLiteral("[Recv ACK=%1] cmd=VUDP_RET_SUCCESS,len=8,para={a};{b};,elapsed time=").arg(ids)),
        qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("[Recv ACK=%1] cmd=VUDP_RET_ERR_NO_IMAGE,len=0,para=,").arg(missing)));
    // Choosing an entry of a list puts it into the parameter box; "Remove All Image" empties
    // the image list at once, before any reply.
    m_dialog->parameterEdit()->clear();
    m_dialog->slotComboBoxClicked(QStringLiteral("{a}"));
    QCOMPARE(m_dialog->parameterEdit()->toPlainText(), QStringLiteral("{a}"));
    select(QStringLiteral("Remove All Image"));
    m_dialog->slotSendMessage();
    QCOMPARE(images->count(), 0);
}

void tst_udpclient::foreignAndShortRepliesAreIgnored()
{
    const quint16 id = m_dialog->sendDatagram(205, QString());
    const QString before = m_dialog->logView()->toPlainText();
    // A reply to a request never sent, a short datagram, one without the magic.
    reply(quint16(id + 7), 0, QStringLiteral("{x};"));
    m_server->writeDatagram(QByteArray("ORVIORVI\x01"), QHostAddress::LocalHost, m_replyPort);
    QByteArray foreign = ovRemote::encodeReply(id, 0, QStringLiteral("{y};"));
    foreign.replace(0, 8, "XXXXXXXX");
    m_server->writeDatagram(foreign, QHostAddress::LocalHost, m_replyPort);
    QTest::qWait(100);
    QCOMPARE(m_dialog->logView()->toPlainText(), before);
    QCOMPARE(m_dialog->imageCombo()->count(), 0);
    QCOMPARE(m_dialog->outstandingRequests(), 1);
    // The real reply still finds its request; a second copy of it finds none.
    reply(id, 0, QStringLiteral("{z};"));
    QTRY_COMPARE(m_dialog->imageCombo()->count(), 2);
    reply(id, 0, QStringLiteral("{w};"));
    QTest::qWait(100);
    QCOMPARE(m_dialog->imageCombo()->count(), 2);
}

// Another program of this user sends a reply with the identifier of an open request: it is not
// ORVI (it does not hold ORVI's server socket) and is ignored; ORVI's own reply is taken.
void tst_udpclient::repliesFromAnotherProgramAreIgnored()
{
    const quint16 id = m_dialog->sendDatagram(205, QString());
    QCOMPARE(received().size(), 1);
    const QString before = m_dialog->logView()->toPlainText();
    {
        const ForeignSender forger(ovRemote::encodeReply(id, 0, QStringLiteral("{forged};")), m_replyPort);
        QVERIFY(forger.pid > 0);
        QTRY_VERIFY(m_dialog->logView()->toPlainText().contains(QStringLiteral("Replies refused: 1 ")));
        QTest::qWait(300);
        QVERIFY(!m_dialog->logView()->toPlainText().contains(QStringLiteral("forged")));
        QVERIFY(m_dialog->logView()->toPlainText().startsWith(before));
        QCOMPARE(m_dialog->imageCombo()->count(), 0);
        QCOMPARE(m_dialog->outstandingRequests(), 1);
    }
    reply(id, 0, QStringLiteral("{a};"));
    QTRY_COMPARE(m_dialog->imageCombo()->count(), 2);
    QCOMPARE(m_dialog->imageCombo()->itemText(0), QStringLiteral("{a}"));
}

namespace {
// The counts of the "Replies refused: N" lines among `lines`.
QList<int> refusedCounts(const QStringList& lines)
{
    QList<int> counts;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("Replies refused: ")))
            counts << line.section(QLatin1Char(' '), 2, 2).toInt();
    return counts;
}
} // namespace

// Thousands of forged replies from a socket that is not ORVI's server port, one of them with the
// identifier of the open request. The sender here is a socket of the very process that holds the
// server socket, which no look into /proc tells from ORVI: only the port does. They are refused by
// their port and told as one count line per interval, not one line each; ORVI's reply comes through.
void tst_udpclient::floodOfForgedRepliesRefusedByTheirPort()
{
    const quint16 id = m_dialog->sendDatagram(205, QString());
    QCOMPARE(received().size(), 1);
    QUdpSocket forger;
    QVERIFY(forger.bind(QHostAddress(QHostAddress::LocalHost), 0));
    ovLogCatcher hub;
    int sent = 0;
    {
        const ovTraceCatcher trace;
        for (int batch = 0; batch < 30; ++batch)
        {
            for (int i = 0; i < 100; ++i, ++sent)
            {
                const quint16 forgedId = i == 0 ? id : quint16(id + 1 + i);
                forger.writeDatagram(ovRemote::encodeReply(forgedId, 0, QStringLiteral("{forged};")),
                                     QHostAddress::LocalHost, m_replyPort);
            }
            // Lets the client read them: the socket's buffer holds only a few hundred.
            QTest::qWait(5);
        }
        reply(id, 0, QStringLiteral("{a};"));
        QTRY_COMPARE(m_dialog->imageCombo()->count(), 2);
        QCOMPARE(m_dialog->imageCombo()->itemText(0), QStringLiteral("{a}"));
        QVERIFY2(trace.lines().size() <= 2, qPrintable(QString::number(trace.lines().size())));
    }
    QVERIFY(!m_dialog->logView()->toPlainText().contains(QStringLiteral("forged")));
    // The first refusal is told at once, the rest of the flood when the interval ends.
    QTRY_COMPARE_WITH_TIMEOUT(refusedCounts(hub.texts).size(), 2, 30000);
    const QList<int> counts = refusedCounts(hub.texts);
    QCOMPARE(counts.at(0), 1);
    QVERIFY2(counts.at(1) >= 100 && counts.at(0) + counts.at(1) <= sent, qPrintable(QString::number(counts.at(1))));
    // The window's log tells the same lines.
    QCOMPARE(refusedCounts(m_dialog->logView()->toPlainText().split(QLatin1Char('\n'))), counts);
}

void tst_udpclient::scripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<QStringList>("payloads");
    QTest::newRow("two lines and one skipped") << "200,\n205,\n200" << QList<int>{200, 205} << QStringList{"", ""};
    QTest::newRow("payloads, empty lines") << "\n102,a.png\n\n203,b.png\n"
                                           << QList<int>{102, 203} << QStringList{"a.png", "b.png"};
    QTest::newRow("three fields, not a number") << "102,a,b\nabc,x\n70000,x" << QList<int>{} << QStringList{};
}

void tst_udpclient::scripts()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, commands);
    QFETCH(QStringList, payloads);
    m_dialog->parameterEdit()->setPlainText(script);
    select(QStringLiteral("Script"));
    m_dialog->slotSendMessage();
    const QList<ovRemote::Request> requests = received();
    QCOMPARE(requests.size(), commands.size());
    for (int i = 0; i < requests.size(); ++i)
    {
        QCOMPARE(int(requests.at(i).command), commands.at(i));
        QCOMPARE(ovRemote::decodePayload(requests.at(i).payload), payloads.at(i));
    }
}

void tst_udpclient::loopWaitsForEachReply()
{
    // Two lines with Loop set: each 101 is sent only after the reply to the one before; a round
    // ends with 103; Loop cleared while the second round's first line waits ends the loop there.
    m_dialog->parameterEdit()->setPlainText(QStringLiteral("a.png;T\nb.png;T"));
    m_dialog->intervalSpin()->setValue(10);
    m_dialog->loopCheck()->setChecked(true);
    select(QStringLiteral("Add Image With Template Loop"));
    m_dialog->slotSendMessage();
    QList<int> sequence;
    QStringList lines;
    for (int step = 0; step < 4; ++step)
    {
        QList<ovRemote::Request> requests;
        QElapsedTimer clock;
        clock.start();
        while (requests.isEmpty() && clock.elapsed() < 30000)
            requests = received();
        QCOMPARE(requests.size(), 1); // nothing more before the reply
        sequence << requests.first().command;
        lines << ovRemote::decodePayload(requests.first().payload);
        if (step == 3)
            m_dialog->loopCheck()->setChecked(false);
        reply(requests.first().id, 0, QStringLiteral("{i};GOOD"));
    }
    QCOMPARE(sequence, (QList<int>{101, 101, 103, 101}));
    QCOMPARE(lines, (QStringList{"a.png;T", "b.png;T", "", "a.png;T"}));
    QTest::qWait(300);
    QVERIFY(received().isEmpty());
}

void tst_udpclient::loopGoesOnWithoutAReply()
{
    // Loop clear: each line once; a reply that never comes ends its wait after 3 s.
    m_dialog->parameterEdit()->setPlainText(QStringLiteral("a.png;T\nb.png;T"));
    m_dialog->intervalSpin()->setValue(0);
    select(QStringLiteral("Add Image With Template Loop"));
    QElapsedTimer clock;
    clock.start();
    m_dialog->slotSendMessage();
    QCOMPARE(received().size(), 1);
    QList<ovRemote::Request> second;
    while (second.isEmpty() && clock.elapsed() < 30000)
        second = received();
    QCOMPARE(second.size(), 1);
    QCOMPARE(ovRemote::decodePayload(second.first().payload), QStringLiteral("b.png;T"));
    QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
    reply(second.first().id, 0, QStringLiteral("{b};GOOD"));
    QTest::qWait(200);
    QVERIFY(received().isEmpty()); // no 103 without Loop
}

void tst_udpclient::replyPortTaken()
{
    // A second copy cannot bind the reply port: it says so and still sends.
    ovUDPClient second(nullptr, m_server->localPort(), m_replyPort);
    QVERIFY(!second.isReceiving());
    QVERIFY(second.logView()->toPlainText().contains(QStringLiteral("port %1 is in use").arg(m_replyPort)));
    second.sendDatagram(200, QString());
    QCOMPARE(received().size(), 1);
}

namespace {
// A value QSettings decodes through QDataStream as a list of 2^31 - 1 variants: reading it
// aborted the program at every start.
const QByteArray kCrafted = "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)";

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    quint32 seed = 12345;
    for (char& b : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        b = char(seed >> 24);
    }
    return bytes;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void tst_udpclient::windowInOrvisLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("send"); // the "Send UDP Package" button
    QTest::newRow("Korean") << QStringLiteral("Korean") << QStringLiteral("UDP 패킷 보내기");
    QTest::newRow("Chinese") << QStringLiteral("Chinese") << QString();
    QTest::newRow("Japanese") << QStringLiteral("Japanese") << QString();
}

// The client started while ORVI speaks another language: ORVI and the side programs share their
// translations, so its whole window reads in that language (the command list too), and an entry
// still sends its command.
void tst_udpclient::windowInOrvisLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, send);
    const QString orvi = ovSettingsReader::storeFile(QStringLiteral("KELM"), QStringLiteral("ORVI"));
    QVERIFY(ovTest::writeFile(orvi, "[General]\nSoftwareLanguage=" + language.toLatin1() + "\n"));
    QStringList english;
    {
        ovUDPClient client(nullptr, m_server->localPort(), freePort());
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        if (!send.isEmpty())
            QCOMPARE(client.findChild<QPushButton*>(QStringLiteral("btn_send"))->text(), send);
        // English words of three letters or more left on the window (codes in capitals, such as
        // UDP, ROI or ID, are the same in every language).
        static const QRegularExpression word(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
        const auto check = [&](const QString& where, const QString& text) {
            auto it = word.globalMatch(text);
            while (it.hasNext())
                if (it.next().captured().size() >= 3)
                {
                    english << QStringLiteral("%1: \"%2\"").arg(where, text);
                    return;
                }
        };
        for (QWidget* w : client.findChildren<QWidget*>())
        {
            if (!w->isVisible())
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                check(w->objectName(), label->text());
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                check(w->objectName(), button->text());
            else if (auto* box = qobject_cast<QGroupBox*>(w))
                check(w->objectName(), box->title());
        }
        QListWidget* list = client.commandList();
        QCOMPARE(list->count(), 24);
        for (int i = 0; i < list->count(); ++i)
            check(QStringLiteral("command list"), list->item(i)->text());
        // "Get Version", chosen by its place in the list as a user sees it, still asks for 200.
        QListWidgetItem* version = list->item(ovUDPClient::commandEntries().indexOf(QStringLiteral("Get Version")));
        QCOMPARE(ovUDPClient::entryOf(version), QStringLiteral("Get Version"));
        list->setCurrentItem(version);
        client.slotSendMessage();
        const QList<ovRemote::Request> requests = received();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(int(requests.first().command), 200);
    }
    QFile::remove(orvi);
    // Back to English for the tests after this one.
    QVERIFY(ovSideLanguage::install(QStringLiteral("English")));
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
}

void tst_udpclient::orviSettingsOnlyRead_data()
{
    QTest::addColumn<QByteArray>("orviText");
    QTest::addColumn<int>("serverPort");
    QTest::addColumn<int>("replyPort");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("readable") << QByteArray(
                                     "[General]\nRemoteControl_ServerPort=18149\nRemoteControl_ReplyPort=18150\n")
                              << 18149 << 18150 << QStringList{};
    QTest::newRow("another value damaged")
        << "[General]\nRemoteControl_ServerPort=18422\nRemoteControl_ReplyPort=18423\nsetTemplateDirName=" + kCrafted +
               "\nSoftwareLanguage=English\n"
        << 18422 << 18423 << QStringList{};
    // The client speaks ORVI's language: that value it reads too.
    QTest::newRow("the language damaged")
        << "[General]\nRemoteControl_ServerPort=18422\nRemoteControl_ReplyPort=18423\nSoftwareLanguage=" + kCrafted +
               "\nsetTemplateDirName=/data/templates\n"
        << 18422 << 18423 << QStringList{"SoftwareLanguage in", "English is used instead"};
    QTest::newRow("a port damaged") << "[General]\nRemoteControl_ServerPort=" + kCrafted +
                                           "\nRemoteControl_ReplyPort=18423\n"
                                    << 8149 << 18423
                                    << QStringList{"RemoteControl_ServerPort in", "port 8149 is used instead"};
    QTest::newRow("no port number")
        << QByteArray("[General]\nRemoteControl_ServerPort=18422\nRemoteControl_ReplyPort=x\n") << 18422 << 8150
        << QStringList{"RemoteControl_ReplyPort in", "\"x\" is no port number", "port 8150 is used instead"};
    QTest::newRow("random bytes") << randomBytes(4096) << 8149 << 8150
                                  << QStringList{"RemoteControl_ServerPort in", "port 8149 is used instead",
                                                 "RemoteControl_ReplyPort in", "port 8150 is used instead"};
}

// The test client only reads ORVI's settings: the file stays as it is, whatever it holds; the
// values it can read are used, and for one it cannot it says which and what it uses instead, in
// its window and in the log.
void tst_udpclient::orviSettingsOnlyRead()
{
    QFETCH(QByteArray, orviText);
    QFETCH(int, serverPort);
    QFETCH(int, replyPort);
    QFETCH(QStringList, told);
    const QString orvi = ovSettingsReader::storeFile(QStringLiteral("KELM"), QStringLiteral("ORVI"));
    QVERIFY(ovTest::writeFile(orvi, orviText));
    QFile::remove(orvi + QStringLiteral(".damaged"));
    ovLogCatcher hub;
    {
        ovUDPClient client;
        QCOMPARE(int(client.serverPort()), serverPort);
        QCOMPARE(int(client.replyPort()), replyPort);
        const QString log = client.logView()->toPlainText();
        for (const QString& text : told)
        {
            QVERIFY2(log.contains(text), qPrintable(log));
            QVERIFY2(!hub.texts.filter(text).isEmpty(), qPrintable(hub.texts.join('\n')));
        }
        if (told.isEmpty())
            QVERIFY2(!log.contains(QStringLiteral("cannot be read")), qPrintable(log));
    }
    QCOMPARE(contents(orvi), orviText);
    QVERIFY(!QFileInfo::exists(orvi + QStringLiteral(".damaged")));
    QFile::remove(orvi);
}

// The client's own store is its own to mend: a damaged value is dropped, the others kept, and
// the file as it was stays beside it.
void tst_udpclient::ownSettingsMended()
{
    const QString own = ovSettingsReader::storeFile(QStringLiteral("KELM"), QStringLiteral("UDP Client"));
    QVERIFY(ovTest::writeFile(own, "[General]\nLastString=/data/a.png\n"));
    {
        ovUDPClient client;
        QCOMPARE(client.parameterEdit()->toPlainText(), QStringLiteral("/data/a.png"));
    }
    const QByteArray ownText = "[General]\nLastString=" + kCrafted + "\n[Other]\nKept=1\n";
    QVERIFY(ovTest::writeFile(own, ownText));
    {
        ovUDPClient client;
        QVERIFY(client.parameterEdit()->toPlainText().isEmpty());
        const QString log = client.logView()->toPlainText();
        QVERIFY2(log.contains(own + QStringLiteral(" held values that cannot be read")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("LastString dropped")), qPrintable(log));
    }
    QCOMPARE(contents(own + QStringLiteral(".damaged")), ownText);
    QCOMPARE(QSettings(own, QSettings::IniFormat).value(QStringLiteral("Other/Kept")).toInt(), 1);
    QFile::remove(own);
}

OV_TEST_MAIN(tst_udpclient)
#include "tst_udpclient.moc"
