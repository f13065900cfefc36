/*
 * Sends command datagrams to ORVI on the loopback address and shows its replies. The send button
 * looks up the chosen list entry, and sendDatagram() writes the request and records its identifier
 * and command in m_sent. A datagram that passes the sender check goes to handleReply(), which
 * takes the matching record out of m_sent and uses its command to decide which list the text
 * fills. The template loop sends one line at a time and is moved on by two timers and the replies.
 */
#include "udpclient/ovUDPClient.h"

#include "base/ovSettingsReader.h"
#include "base/ovSideLanguage.h"
#include "platform/ovLoopbackPeer.h"
#include "platform/ovRefusedReplies.h"
#include "platform/ovRemoteProtocol.h"
#include "platform/ovTrace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QUdpSocket>
#include <QVBoxLayout>

#include <unistd.h>

namespace {
// How long the loop waits for one reply; after that it goes on as if the reply had come.
constexpr int kLoopReplyWaitMs = 3000;

// One row of the command list. The English name is the key both for sending and for the
// translation. Command 0 marks a row that slotSendMessage() handles itself, because it stands for
// a series of requests.
struct Entry
{
    const char* name;
    quint16 command;
};

// The order here is the order on screen. QT_TRANSLATE_NOOP leaves the text unchanged and marks it
// for translation under ovUDPClient, the context in which retranslateUi() looks it up. Names must
// differ, as commandOfEntry() takes the first match.
const Entry kEntries[] = {
    {QT_TRANSLATE_NOOP("ovUDPClient", "Script"), 0},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Add Image"), ovRemote::AddImage},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Add Image With Template"), ovRemote::AddImageWithTemplate},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Add Image With Calibration"), ovRemote::AddImageWithCalibration},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Add Image With Template Loop"), 0},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Remove Image"), ovRemote::RemoveImage},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Remove All Image"), ovRemote::RemoveAllImages},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Inspect Image"), ovRemote::InspectImage},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Calibration"), ovRemote::Calibration},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Show Window"), ovRemote::ShowWindow},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Hide Window"), ovRemote::HideWindow},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Show Image"), ovRemote::ShowImage},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Generate Report"), ovRemote::GenerateReport},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Integrate Report"), ovRemote::IntegrateReport},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Capture Image"), ovRemote::CaptureImage},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Get Version"), ovRemote::GetVersion},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Get All Template Names"), ovRemote::GetAllTemplateNames},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Get Defect Info"), ovRemote::GetDefectInfo},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Get ROI List"), ovRemote::GetRoiList},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Get All Image IDs"), ovRemote::GetAllImageIds},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Auto Inspection Started"), ovRemote::AutoInspectionStarted},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Auto Inspection Stopped"), ovRemote::AutoInspectionStopped},
    {QT_TRANSLATE_NOOP("ovUDPClient", "Feedback"), ovRemote::Feedback},
    {QT_TRANSLATE_NOOP("ovUDPClient", "InspectROIs"), ovRemote::InspectRois}};

// Commands sent without a payload, whatever the parameter box holds.
bool takesNoPayload(quint16 command)
{
    // A command not listed here is sent with the text of the parameter box, so a new one without
    // parameters has to be added.
    switch (command)
    {
    case ovRemote::RemoveAllImages:
    case ovRemote::ShowWindow:
    case ovRemote::HideWindow:
    case ovRemote::GetVersion:
    case ovRemote::GetAllImageIds:
    case ovRemote::GetAllTemplateNames:
    case ovRemote::AutoInspectionStarted:
    case ovRemote::AutoInspectionStopped:
        return true;
    default:
        return false;
    }
}

} // namespace

ovUDPClient::ovUDPClient(QWidget* parent, quint16 serverPort, quint16 replyPort) : QDialog(parent)
{
    // Every store is read through the checked reader: a crafted value in one would crash the
    // program at each start; the damaged file is set aside, said in the log, and defaults used.
    QStringList settingsMessages;
    // The lines are collected first, because the log box that shows them does not exist before
    // setupUi(). Clearing the message between reads keeps one read's line from being listed again
    // after the next.
    QString message;
    // A port argument of 0 means that the configured port is read; any other value wins over the
    // settings.
    m_serverPort =
        serverPort ? serverPort : ovRemote::configuredPort("RemoteControl_ServerPort", ovRemote::kServerPort, &message);
    settingsMessages << message;
    message.clear();
    m_replyPort =
        replyPort ? replyPort : ovRemote::configuredPort("RemoteControl_ReplyPort", ovRemote::kReplyPort, &message);
    settingsMessages << message;
    message.clear();
    m_store = ovSettingsReader::open(QStringLiteral("KELM"), QStringLiteral("UDP Client"), this, &message);
    settingsMessages << message;
    message.clear();
    m_dirStore = ovSettingsReader::open(QStringLiteral("KELM"), QStringLiteral("ORVI-UDP"), this, &message);
    settingsMessages << message;
    // ORVI's language, as ORVI and the side programs share their translations.
    ovSideLanguage::install(ovSideLanguage::orviLanguage(&settingsMessages));
    setupUi();
    settingsMessages.removeAll(QString());
    for (const QString& text : qAsConst(settingsMessages))
        te_debug->append(text);
    // Requests leave from a socket of their own, and replies come to the other one, bound to the
    // reply port. If that bind fails the window can still send, and the loop moves on by its
    // time-out.
    m_send = new QUdpSocket(this);
    m_receive = new QUdpSocket(this);
    // Without address reuse: no other program can bind the reply port beside us and read the
    // replies (and a second copy of this program simply receives none).
    if (!m_receive->bind(QHostAddress::LocalHost, m_replyPort, QAbstractSocket::DontShareAddress))
        te_debug->append(
            tr("Replies cannot be received: port %1 is in use (%2).").arg(m_replyPort).arg(m_receive->errorString()));
    m_loopTimeout = new QTimer(this);
    m_loopTimeout->setSingleShot(true);
    // A coarse timer may end the wait for a reply up to 5 % early.
    m_loopTimeout->setTimerType(Qt::PreciseTimer);
    m_loopPause = new QTimer(this);
    m_loopPause->setSingleShot(true);
    connect(m_loopTimeout, &QTimer::timeout, this, &ovUDPClient::loopReplyOrTimeout);
    connect(m_loopPause, &QTimer::timeout, this, &ovUDPClient::loopStep);

    te_para->setPlainText(m_store->value(QStringLiteral("LastString")).toString());

    m_refused = new ovRefusedReplies(m_serverPort, this);
    connect(m_refused, &ovRefusedReplies::sigLine, te_debug, &QTextEdit::append);
    connect(m_receive, &QUdpSocket::readyRead, this, &ovUDPClient::slotReadPendingDatagrams);
    connect(btn_send, &QPushButton::clicked, this, &ovUDPClient::slotSendMessage);
    connect(listWidget, &QListWidget::itemClicked, this, &ovUDPClient::slotItemClicked);
    // QOverload picks the activated() signal that carries the text. It is sent when the user
    // chooses an item and not when code fills the box, so a list filled by a reply puts nothing
    // into the parameter box.
    connect(cb_images, QOverload<const QString&>::of(&QComboBox::activated), this, &ovUDPClient::slotComboBoxClicked);
    connect(cb_templates, QOverload<const QString&>::of(&QComboBox::activated), this,
            &ovUDPClient::slotComboBoxClicked);
}

// The child widgets are deleted after this body has run, so te_para can still be read here.
ovUDPClient::~ovUDPClient()
{
    m_store->setValue(QStringLiteral("LastString"), te_para->toPlainText());
    m_store->sync();
}

void ovUDPClient::setupUi()
{
    setObjectName(QStringLiteral("ovUDPClient"));
    resize(963, 662);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);

    groupBox_3 = new QGroupBox(this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    auto* commandsLayout = new QVBoxLayout(groupBox_3);
    listWidget = new QListWidget(groupBox_3);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setMaximumWidth(200);
    // Each entry shows its name in the interface language and keeps the English one, by which
    // it sends.
    for (const QString& entry : commandEntries())
    {
        auto* item = new QListWidgetItem(listWidget);
        item->setData(Qt::UserRole, entry);
    }
    commandsLayout->addWidget(listWidget);
    gridLayout->addWidget(groupBox_3, 0, 0, 5, 1);

    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* gridLayout_2 = new QGridLayout(frame);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    gridLayout_2->setHorizontalSpacing(4);
    gridLayout_2->setVerticalSpacing(0);
    label = new QLabel(frame);
    label->setObjectName(QStringLiteral("label"));
    label_2 = new QLabel(frame);
    label_2->setObjectName(QStringLiteral("label_2"));
    cb_images = new QComboBox(frame);
    cb_images->setObjectName(QStringLiteral("cb_images"));
    cb_templates = new QComboBox(frame);
    cb_templates->setObjectName(QStringLiteral("cb_templates"));
    gridLayout_2->addWidget(label, 0, 0);
    gridLayout_2->addWidget(label_2, 0, 1);
    gridLayout_2->addWidget(cb_images, 1, 0);
    gridLayout_2->addWidget(cb_templates, 1, 1);
    gridLayout->addWidget(frame, 0, 2, 1, 2);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setMaximumHeight(250);
    auto* parameterLayout = new QVBoxLayout(groupBox);
    te_para = new QTextEdit(groupBox);
    te_para->setObjectName(QStringLiteral("te_para"));
    te_para->setAcceptRichText(false);
    parameterLayout->addWidget(te_para);
    gridLayout->addWidget(groupBox, 1, 2, 1, 2);

    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* logLayout = new QVBoxLayout(groupBox_2);
    te_debug = new QTextEdit(groupBox_2);
    te_debug->setObjectName(QStringLiteral("te_debug"));
    te_debug->setReadOnly(true);
    logLayout->addWidget(te_debug);
    gridLayout->addWidget(groupBox_2, 2, 2, 1, 2);

    frame_2 = new QFrame(this);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    frame_2->setFrameShape(QFrame::StyledPanel);
    frame_2->setFrameShadow(QFrame::Raised);
    auto* sendLayout = new QHBoxLayout(frame_2);
    btn_send = new QPushButton(frame_2);
    btn_send->setObjectName(QStringLiteral("btn_send"));
    btn_send->setMinimumSize(60, 40);
    cb_loop = new QCheckBox(frame_2);
    cb_loop->setObjectName(QStringLiteral("cb_loop"));
    spin_interval = new QSpinBox(frame_2);
    spin_interval->setObjectName(QStringLiteral("spin_interval"));
    // Milliseconds between two steps of the loop, from 0 up to about 2 hours and 46 minutes.
    spin_interval->setRange(0, 9999999);
    spin_interval->setValue(500);
    sendLayout->addWidget(btn_send);
    sendLayout->addWidget(cb_loop);
    sendLayout->addWidget(spin_interval);
    sendLayout->addStretch();
    gridLayout->addWidget(frame_2, 3, 2, 1, 2);
    // The command list keeps its width; the parameter and log boxes take the rest.
    groupBox_3->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    gridLayout->setColumnStretch(2, 1);
    gridLayout->setColumnStretch(3, 1);
    retranslateUi();
}

void ovUDPClient::retranslateUi()
{
    setWindowTitle(tr("VUDPClient"));
    groupBox_3->setTitle(tr("Commands"));
    label->setText(tr("Image IDs"));
    label_2->setText(tr("Template Names"));
    groupBox->setTitle(tr("Parameter"));
    groupBox_2->setTitle(tr("Information"));
    btn_send->setText(tr("Send UDP Package"));
    cb_loop->setText(tr("Loop"));
    for (int i = 0; i < listWidget->count(); ++i)
    {
        QListWidgetItem* item = listWidget->item(i);
        // The key is the English name kept in the item, not the text on show, so a second language
        // change still finds its translation. Without a translation tr() gives the English name
        // back.
        item->setText(tr(item->data(Qt::UserRole).toString().toLatin1().constData()));
    }
}

void ovUDPClient::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

QString ovUDPClient::entryOf(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QStringList ovUDPClient::commandEntries()
{
    QStringList entries;
    for (const Entry& entry : kEntries)
        entries << QString::fromLatin1(entry.name);
    return entries;
}

// Gives 0 both for an unknown name and for the rows that stand for several requests;
// slotSendMessage() sends nothing for 0.
quint16 ovUDPClient::commandOfEntry(const QString& entry)
{
    for (const Entry& e : kEntries)
        if (entry == QLatin1String(e.name))
            return e.command;
    return 0;
}

// Reads one request per line: code, comma, payload. "12, abc" becomes command 12 with the payload
// " abc", as blanks are trimmed from the code alone, and "12," has an empty payload. Lines that do
// not fit are skipped without a message: "12,a,b" has three fields, so a payload cannot hold a
// comma, and "70000,a" lies above 65535, the largest 16-bit command.
QList<QPair<quint16, QString>> ovUDPClient::parseScript(const QString& text)
{
    QList<QPair<quint16, QString>> requests;
    for (const QString& line : text.split(QLatin1Char('\n')))
    {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() != 2)
            continue;
        bool ok = false;
        const uint code = fields.at(0).trimmed().toUInt(&ok, 10);
        if (!ok || code > 0xFFFF)
            continue;
        requests.append({static_cast<quint16>(code), fields.at(1)});
    }
    return requests;
}

bool ovUDPClient::isReceiving() const
{
    return m_receive->state() == QAbstractSocket::BoundState;
}

// Returns the identifier of the request, by which the loop recognises the reply. It does not wait:
// an answer arrives later through slotReadPendingDatagrams().
quint16 ovUDPClient::sendDatagram(quint16 command, const QString& payload)
{
    m_lastId = ovRemote::unguessableRequestId(m_sent);
    const quint16 id = m_lastId;
    const QByteArray datagram = ovRemote::encodeRequest(id, command, ovRemote::encodePayload(payload));
    qCDebug(ovTrace).noquote() << "send" << datagram.toHex(' ');
    const qint64 written = m_send->writeDatagram(datagram, QHostAddress::LocalHost, m_serverPort);
    m_sinceSend.start();
    te_debug->append(tr("[Send ACK=%1] cmd=%2").arg(id).arg(command));
    // writeDatagram() gives -1 on failure, so this one test covers errors too.
    if (written != datagram.size())
        te_debug->append(tr("Not sent: %1").arg(m_send->errorString()));
    m_sent.append({id, command});
    // Requests never answered are forgotten after this many newer ones.
    while (m_sent.size() > 1000)
        m_sent.removeFirst();
    return id;
}

void ovUDPClient::slotSendMessage()
{
    QListWidgetItem* current = listWidget->currentItem();
    if (!current)
        return;
    const QString text = te_para->toPlainText();
    m_store->setValue(QStringLiteral("LastString"), text);
    m_store->sync();
    const QString entry = entryOf(current);
    if (entry == QLatin1String("Script"))
    {
        // The requests of a script go out one after the other without waiting for replies.
        for (const auto& request : parseScript(text))
            sendDatagram(request.first, request.second);
        return;
    }
    if (entry == QLatin1String("Add Image With Template Loop"))
        return startLoop();
    const quint16 command = commandOfEntry(entry);
    if (!command)
        return;
    sendDatagram(command, takesNoPayload(command) ? QString() : text);
    if (command == ovRemote::RemoveAllImages)
        cb_images->clear();
}

// --- the loop, driven by its two timers and the replies, so the window stays responsive

void ovUDPClient::startLoop()
{
    // During a loop one of the two timers is active: m_loopTimeout while a reply is awaited,
    // m_loopPause between two steps. Both idle means that no loop runs, so no separate flag is
    // kept.
    if (m_loopTimeout->isActive() || m_loopPause->isActive())
        return; // one loop at a time
    // The lines are copied, so editing the box does not disturb a running loop. An empty box gives
    // one empty line and so one request.
    m_loopLines = te_para->toPlainText().split(QLatin1Char('\n'));
    m_loopIndex = 0;
    m_loopRemoving = false;
    // Remembered for the whole run: ticking Loop later does not turn a single pass into a
    // repeating one.
    m_loopRepeat = cb_loop->isChecked();
    loopStep();
}

// Sends the next request and starts the wait for its reply. With the lines A and B and Loop set,
// the requests are A, B, remove all, A, B and so on; without Loop they are A and B.
void ovUDPClient::loopStep()
{
    if (m_loopIndex >= m_loopLines.size())
    {
        if (!m_loopRepeat || !cb_loop->isChecked())
            return;
        // End of a round: clear ORVI's images, then start over.
        m_loopRemoving = true;
        m_loopWaitId = sendDatagram(ovRemote::RemoveAllImages, QString());
        m_loopTimeout->start(kLoopReplyWaitMs);
        return;
    }
    // The identifier can be stored after sending, because replies are read from the event loop and
    // so not before this function returns.
    m_loopWaitId = sendDatagram(ovRemote::AddImageWithTemplate, m_loopLines.at(m_loopIndex));
    m_loopTimeout->start(kLoopReplyWaitMs);
}

// Ends the current step, whether its reply came or the wait ran out. Stopping the timer keeps an
// answered step from timing out as well, and the zeroed identifier keeps a late reply from
// advancing the loop a second time.
void ovUDPClient::loopReplyOrTimeout()
{
    m_loopTimeout->stop();
    m_loopWaitId = 0;
    if (m_loopRemoving)
    {
        m_loopRemoving = false;
        m_loopIndex = 0;
        if (m_loopRepeat && cb_loop->isChecked())
            loopStep();
        return;
    }
    ++m_loopIndex;
    // With Loop set when the loop started, clearing it ends the loop after the current step.
    if (m_loopRepeat && !cb_loop->isChecked())
        return;
    // With two lines and no Loop, the index is 1 after the first step and a pause follows; after
    // the second it is 2, nothing is started and the loop is over. With Loop set a pause follows
    // there too, and loopStep() then finds the index at the end and removes the images. The
    // interval is read afresh, so a change counts from the next pause.
    if (m_loopIndex < m_loopLines.size() || m_loopRepeat)
        m_loopPause->start(spin_interval->value());
}

// --- replies

void ovUDPClient::slotReadPendingDatagrams()
{
    // Everything waiting is read in one go, since Qt does not announce further datagrams while one
    // is left unread.
    while (m_receive->hasPendingDatagrams())
    {
        const QNetworkDatagram datagram = m_receive->receiveDatagram();
        // Replies come from ORVI itself only, from its server port: another program of this
        // machine could fill the lists with its own text under a guessed identifier. The port is
        // compared first, so a flood from elsewhere costs no look into /proc; refusals are told
        // as a count now and then, not one line each.
        const QHostAddress sender = datagram.senderAddress();
        const quint16 senderPort = quint16(datagram.senderPort());
        if (!ovLoopbackPeer::isReplyFromPeerProgram(sender, senderPort, m_serverPort, m_receive->localPort(),
                                                    ::getuid(), &m_peer))
        {
            m_refused->add(sender, senderPort);
            continue;
        }
        handleReply(datagram.data());
    }
}

void ovUDPClient::handleReply(const QByteArray& datagram)
{
    ovRemote::Reply reply;
    if (!ovRemote::decodeReply(datagram, &reply))
    {
        qCDebug(ovTrace) << "dropped a datagram that is not a reply of ORVI," << datagram.size() << "bytes";
        return;
    }
    // Only replies to requests we sent and that are still open: the newest one with that
    // identifier, which is then answered.
    const int index = ovRemote::newestOpenRequest(m_sent, reply.id);
    if (index < 0)
    {
        qCDebug(ovTrace) << "dropped a reply to a request not sent here, identifier" << reply.id;
        return;
    }
    // Taking the record out closes the request, so a second copy of the reply no longer finds it.
    const Sent request = m_sent.takeAt(index);
    const double seconds = m_sinceSend.isValid() ? m_sinceSend.elapsed() / 1000.0 : 0.0;
    te_debug->append(tr("[Recv ACK=%1] cmd=%2,len=%3,para=%4,elapsed time=%5")
                         .arg(reply.id)
                         .arg(ovRemote::resultName(reply.result))
                         .arg(reply.length)
                         .arg(reply.text)
                         .arg(seconds));
    const QStringList fields = reply.text.split(QLatin1Char(';'));
    // The command remembered at sending decides where the text goes; "1;2;3" gives three items.
    // Adding images appends to the list, while the two Get requests replace it.
    switch (request.command)
    {
    case ovRemote::AddImage:
    case ovRemote::AddImageWithTemplate:
        // Splitting an empty text still gives one empty field, which would show as a blank item.
        if (!reply.text.isEmpty())
            cb_images->addItems(fields);
        break;
    case ovRemote::GetAllImageIds:
        cb_images->clear();
        cb_images->addItems(fields);
        break;
    case ovRemote::GetAllTemplateNames:
        cb_templates->clear();
        cb_templates->addItems(fields);
        break;
    default:
        break;
    }
    // 0 means that the loop awaits nothing. A reply with another identifier, say to a request sent
    // by hand, does not move the loop.
    if (m_loopWaitId && reply.id == m_loopWaitId)
        loopReplyOrTimeout();
}

// --- helpers of the parameter box

void ovUDPClient::slotItemClicked(QListWidgetItem* item)
{
    if (entryOf(item) != QLatin1String("Add Image"))
        return;
    // LastDir holds the path of a file, not of a folder: absolutePath() turns "/data/scan/a.png"
    // into "/data/scan", where the file dialog opens.
    const QString lastDir = m_dirStore->value(QStringLiteral("LastDir"), QDir::homePath()).toString();
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Select one or more files to open"), QFileInfo(lastDir).absolutePath(),
                                      tr("Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)"));
    // Cancelling gives an empty list; the parameter box and the stored path then stay as they are.
    if (files.isEmpty())
        return;
    m_dirStore->setValue(QStringLiteral("LastDir"), QFileInfo(files.first()).absoluteFilePath());
    m_dirStore->sync();
    te_para->setPlainText(files.join(QLatin1Char(';')));
}

void ovUDPClient::slotComboBoxClicked(const QString& text)
{
    // The text goes in at the cursor, in place of a selection if there is one, so it can complete
    // parameters already typed.
    te_para->insertPlainText(text);
}
