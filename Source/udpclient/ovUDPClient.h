#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QStringList>

#include <sys/types.h>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QSettings;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QTimer;
class QUdpSocket;
class ovRefusedReplies;

// A small program for trying the remote control by hand: pick a command, type its payload,
// send it to ORVI and read the replies in the log. It can send a script of requests and load
// images with a template in a loop.
class ovUDPClient : public QDialog
{
    Q_OBJECT
public:
    // Ports 0: ORVI's settings ("RemoteControl_ServerPort", "RemoteControl_ReplyPort"), else
    // 8149 and 8150.
    explicit ovUDPClient(QWidget* parent = nullptr, quint16 serverPort = 0, quint16 replyPort = 0);
    ~ovUDPClient() override;

    // Sends one request; returns its identifier.
    quint16 sendDatagram(quint16 command, const QString& payload);
    // The command code each entry of the command list sends (0: "Script" and the loop).
    static quint16 commandOfEntry(const QString& entry);
    static QStringList commandEntries();
    // The English name of a command list entry, whatever language it is shown in.
    static QString entryOf(const QListWidgetItem* item);
    // Lines of "<code>,<payload>"; other lines are skipped.
    static QList<QPair<quint16, QString>> parseScript(const QString& text);

    bool isReceiving() const;
    quint16 serverPort() const { return m_serverPort; }
    quint16 replyPort() const { return m_replyPort; }
    int outstandingRequests() const { return m_sent.size(); }
    quint16 lastRequestId() const { return m_lastId; }
    // The replies refused as not ORVI's, told in the log as a count per interval.
    ovRefusedReplies* refusedReplies() const { return m_refused; }

    // The widgets, for the tests.
    QListWidget* commandList() const { return listWidget; }
    QTextEdit* parameterEdit() const { return te_para; }
    QTextEdit* logView() const { return te_debug; }
    QComboBox* imageCombo() const { return cb_images; }
    QComboBox* templateCombo() const { return cb_templates; }
    QCheckBox* loopCheck() const { return cb_loop; }
    QSpinBox* intervalSpin() const { return spin_interval; }

public slots:
    void slotSendMessage();
    void slotReadPendingDatagrams();
    void slotItemClicked(QListWidgetItem* item);
    void slotComboBoxClicked(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Sent
    {
        quint16 id;
        quint16 command;
    };
    void setupUi();
    void retranslateUi();
    void startLoop();
    void loopStep();
    void loopReplyOrTimeout();
    void handleReply(const QByteArray& datagram);

    QSettings* m_store = nullptr;    // "KELM" / "UDP Client": the last payload
    QSettings* m_dirStore = nullptr; // "KELM" / "ORVI-UDP": the last image folder
    QUdpSocket* m_send = nullptr;
    QUdpSocket* m_receive = nullptr;
    ovRefusedReplies* m_refused = nullptr;
    quint16 m_serverPort = 0;
    quint16 m_replyPort = 0;
    quint16 m_lastId = 0;
    QElapsedTimer m_sinceSend;
    // Requests still waiting for their reply, in sending order.
    QList<Sent> m_sent;
    pid_t m_peer = 0; // ORVI's process, as last found

    // The loop: the lines, the next one, the identifier waited for, and its timers.
    QStringList m_loopLines;
    int m_loopIndex = 0;
    quint16 m_loopWaitId = 0;
    bool m_loopRemoving = false;
    bool m_loopRepeat = false;
    QTimer* m_loopTimeout = nullptr;
    QTimer* m_loopPause = nullptr;

    QGridLayout* gridLayout = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QListWidget* listWidget = nullptr;
    QFrame* frame = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cb_images = nullptr;
    QComboBox* cb_templates = nullptr;
    QGroupBox* groupBox = nullptr;
    QTextEdit* te_para = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QTextEdit* te_debug = nullptr;
    QFrame* frame_2 = nullptr;
    QPushButton* btn_send = nullptr;
    QCheckBox* cb_loop = nullptr;
    QSpinBox* spin_interval = nullptr;
};
