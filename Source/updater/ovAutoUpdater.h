#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class ovUpdateChecker;

// The update offer: shown only when a newer, published and verifiable version exists; downloads
// the installer, keeps it only when its SHA-256 matches, and offers to save and/or install it.
class ovAutoUpdater : public QDialog
{
    Q_OBJECT
public:
    explicit ovAutoUpdater(QWidget* parent = nullptr);
    // Puts in the translations of ORVI's chosen language, as the other side programs do; called
    // before the dialog is made, whose texts are set as it is built.
    static void speakOrviLanguage();
    void startCheck(const QString& application, int major, int minor, int build);
    ovUpdateChecker* checker() const { return m_checker; }
    // Opens the downloaded installer with the desktop's program for it; without one, a box says
    // where the installer is. True when it was opened.
    bool openInstaller(const QString& path);

public slots:
    void slotCheckUpdateFinished(bool offered, const QString& message);
    void slotQuit();
    void slotDownload();
    void slotFileDownloaded(const QString& path);
    void slotUpdateDownloadProgress(qint64 received, qint64 total);

private:
    void installAndEnd(const QString& path);
    static void showFailure(QWidget* parent, const QString& title, const QString& text, const QString& cause,
                            const QString& details);
    void stopDownloadBar();

    ovUpdateChecker* m_checker = nullptr;
    QString m_application;
    int m_version[3] = {0, 0, 0};
    QLabel* label_title = nullptr;
    QLabel* label_version = nullptr;
    QTextEdit* textEdit = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* btn_remindMeLater = nullptr;
    QPushButton* btn_download = nullptr;
};
