/*
 * Runs one update check and, when a version is offered, leads the user from the offer to the
 * installer. The constructor builds the hidden dialog and connects the checker's signals;
 * startCheck sets the check going, and from there control comes back through those signals and the
 * button clicks. Without an offer the event loop is ended, otherwise the dialog is shown and its
 * download button starts or cancels the transfer. A finished download leads to a choice of saving,
 * installing or both, after which the program ends. A failed download resets the bar and button so
 * that it can be tried again.
 */
#include "updater/ovAutoUpdater.h"
#include "platform/ovSaveFile.h"

#include "base/ovSideLanguage.h"

#include "platform/ovParentWatch.h"
#include "platform/ovTrace.h"
#include "platform/ovUpdateChecker.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QTextEdit>
#include <QUrl>

#include <unistd.h>

namespace {
// A missing key gives an empty list, and the order of the setting is kept.
QList<QUrl> urlsFromSetting(const QSettings& settings, const char* key)
{
    QList<QUrl> urls;
    for (const QString& text : settings.value(QLatin1String(key)).toStringList())
    {
        // An entry typed without a scheme is given one here; text that makes no valid URL is
        // skipped, so one bad entry does not cost the others.
        const QUrl url = QUrl::fromUserInput(text);
        if (url.isValid())
            urls << url;
    }
    return urls;
}
} // namespace

ovAutoUpdater::ovAutoUpdater(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ovAutoUpdaterDialog"));
    setWindowTitle(tr("ORVI Auto Updater"));
    setWindowIcon(QIcon(QStringLiteral(":/VAutoUpdater/Icons/orvi_32x32.ico")));
    resize(554, 368);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/VAutoUpdater/Icons/orvi_48x48.ico")));
    grid->addWidget(picture, 0, 0, 3, 1);
    label_title = new QLabel(tr("A new version of ORVI is available !"), this);
    label_title->setMinimumHeight(40);
    QFont titleFont = label_title->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    label_title->setFont(titleFont);
    label_title->setTextFormat(Qt::PlainText);
    label_title->setAlignment(Qt::AlignCenter);
    grid->addWidget(label_title, 0, 2);
    label_version = new QLabel(tr("ORVI 1.0.xxx is now available (you have 1.0.xxx)."), this);
    label_version->setMinimumHeight(30);
    label_version->setAlignment(Qt::AlignCenter);
    label_version->setTextFormat(Qt::PlainText);
    grid->addWidget(label_version, 1, 2);
    grid->addWidget(new QLabel(tr("Release Notes:"), this), 2, 2);
    textEdit = new QTextEdit(this);
    textEdit->setReadOnly(true);
    textEdit->setFrameShape(QFrame::NoFrame);
    grid->addWidget(textEdit, 3, 2);
    progressBar = new QProgressBar(this);
    progressBar->setValue(0);
    grid->addWidget(progressBar, 4, 2);
    auto* row = new QHBoxLayout();
    row->addStretch();
    btn_remindMeLater = new QPushButton(tr("Remind Me Later"), this);
    btn_remindMeLater->setMinimumWidth(100);
    btn_download = new QPushButton(tr("Download"), this);
    row->addWidget(btn_remindMeLater);
    row->addWidget(btn_download);
    grid->addLayout(row, 5, 2);

    m_checker = new ovUpdateChecker(this);
    // The servers are settings of the updater (organisation KELM, application ovAutoUpdater).
    QSettings settings(QStringLiteral("KELM"), QStringLiteral("ovAutoUpdater"));
    // The server lists are read once, here, so a change to the settings takes effect at the next
    // start of the program.
    m_checker->setDescriptionUrls(urlsFromSetting(settings, "DescriptionUrls"));
    m_checker->setDownloadBases(urlsFromSetting(settings, "DownloadUrls"));
    connect(m_checker, &ovUpdateChecker::sigChecked, this, &ovAutoUpdater::slotCheckUpdateFinished);
    connect(m_checker, &ovUpdateChecker::sigProgress, this, &ovAutoUpdater::slotUpdateDownloadProgress);
    connect(m_checker, &ovUpdateChecker::sigDownloaded, this, &ovAutoUpdater::slotFileDownloaded);
    // The bar and button are reset before the box opens, because showFailure blocks until the box
    // is closed and the dialog behind it would go on looking busy.
    connect(m_checker, &ovUpdateChecker::sigDownloadFailed, this, [this](const QString& cause, const QString& details) {
        qCDebug(ovTrace).noquote() << cause << details;
        stopDownloadBar();
        showFailure(this, tr("Update"), tr("The new version could not be downloaded."), cause, details);
    });
    // This box has no parent because the dialog is still hidden during a check: only an offer
    // shows it.
    connect(m_checker, &ovUpdateChecker::sigCheckUnreachable, this,
            [](const QString& site, const QString& cause, const QString& details) {
                showFailure(nullptr, tr("Check Update Failed"),
                            tr("Please goto ") + site + tr(" to get latest version"), cause, details);
            });
    connect(m_checker, &ovUpdateChecker::sigDownloadUnreachable, this,
            [this](const QString& site, const QString& cause, const QString& details) {
                stopDownloadBar();
                showFailure(this, tr("URL Error"), tr("Please directly download ORVI from ") + site, cause, details);
            });
    connect(btn_remindMeLater, &QPushButton::clicked, this, &ovAutoUpdater::slotQuit);
    connect(btn_download, &QPushButton::clicked, this, &ovAutoUpdater::slotDownload);
}

void ovAutoUpdater::speakOrviLanguage()
{
    ovSideLanguage::install(ovSideLanguage::orviLanguage());
}

void ovAutoUpdater::showFailure(QWidget* parent, const QString& title, const QString& text, const QString& cause,
                                const QString& details)
{
    // The box says why (in the user's language) and keeps what each server answered for whoever
    // has to set it right.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setInformativeText(cause);
    box.setDetailedText(details);
    // Blocks in a nested event loop until the user closes the box, so the texts held by reference
    // have to stay valid that long.
    box.exec();
}

// The button text is also the state slotDownload reads: putting "Download" back makes the next
// click start a transfer instead of cancelling one.
void ovAutoUpdater::stopDownloadBar()
{
    // A download that ended leaves no busy bar behind: it stands still, empty, until the next try.
    btn_download->setText(tr("Download"));
    // A range of 0 to 0 would be drawn as a busy indicator, hence the maximum of 1.
    progressBar->setRange(0, 1);
    progressBar->setValue(0);
}

void ovAutoUpdater::startCheck(const QString& application, int major, int minor, int build)
{
    // The name and version are stored before the check starts, since its result may arrive at once
    // and slotCheckUpdateFinished needs them for its texts.
    m_application = application;
    m_version[0] = major;
    m_version[1] = minor;
    m_version[2] = build;
    m_checker->check(application, major, minor, build);
}

void ovAutoUpdater::slotCheckUpdateFinished(bool offered, const QString& message)
{
    qCDebug(ovTrace).noquote() << QStringLiteral("[AutoUpdater]: Check update finished[ %1 ]").arg(offered);
    if (!message.isEmpty())
        qCDebug(ovTrace).noquote() << message;
    if (!offered)
    {
        // exit only tells the event loop to end and then comes back, so the return is needed to
        // keep the offer from being shown.
        QCoreApplication::exit(0);
        return;
    }
    const ovUpdateOffer& offer = m_checker->offer();
    label_title->setText(tr("A new version of %1 is available ! ").arg(m_application));
    // With ORVI 1.0.250 running and 1.0.300 offered, this reads "ORVI 1.0.300 is now available
    // (You have 1.0.250)."
    label_version->setText(tr("%1 %2.%3.%4 is now available (You have %5.%6.%7).")
                               .arg(m_application)
                               .arg(offer.major)
                               .arg(offer.minor)
                               .arg(offer.build)
                               .arg(m_version[0])
                               .arg(m_version[1])
                               .arg(m_version[2]));
    // Set as plain text, so markup in the change log is displayed literally and not interpreted.
    textEdit->setPlainText(offer.changeLogs);
    show();
}

void ovAutoUpdater::slotQuit()
{
    QCoreApplication::exit(0);
}

void ovAutoUpdater::slotDownload()
{
    if (!m_checker->isOffered())
        return;
    // One button serves both actions, told apart by its label. The comparison goes through tr
    // because the label is translated, so the language must not change while the dialog exists.
    if (btn_download->text() == tr("Download"))
    {
        m_checker->download();
        btn_download->setText(tr("Cancel"));
        return;
    }
    m_checker->cancelDownload();
    stopDownloadBar();
}

void ovAutoUpdater::slotUpdateDownloadProgress(qint64 received, qint64 total)
{
    // Counted in KiB because the bar takes int: bytes would overflow it from 2 GiB on. A total of
    // 5242880 gives a maximum of 5120, and 1048576 received gives 1024, or 20%. A negative total,
    // or one below 1024, gives the range 0 to 0, which shows as busy.
    progressBar->setRange(0, int(qMax<qint64>(0, total / 1024)));
    progressBar->setValue(int(received / 1024));
}

// Blocks on the box, then acts on the button pressed. Cancel matches none of the branches, so it
// goes straight to the exit at the end, which the other choices reach as well.
void ovAutoUpdater::slotFileDownloaded(const QString& path)
{
    qCDebug(ovTrace) << "[AutoUpdater]: Download Succeed!";
    QMessageBox box;
    box.setText(tr("Download Completed!"));
    box.setInformativeText(tr("Do you want to install new version? "));
    QPushButton* save = box.addButton(tr("Save File"), QMessageBox::ActionRole);
    QPushButton* saveInstall = box.addButton(tr("Save && Install"), QMessageBox::ActionRole);
    QPushButton* install = box.addButton(tr("Install"), QMessageBox::ActionRole);
    box.addButton(tr("Cancel"), QMessageBox::ActionRole);
    box.setDefaultButton(install);
    box.exec();
    QAbstractButton* chosen = box.clickedButton();
    // Buttons are compared by pointer, so the translated labels play no part.
    if (chosen == save || chosen == saveInstall)
    {
        // An empty name means the file dialog was cancelled; then nothing is saved and, for "Save
        // && Install", nothing is installed either.
        const QString target = QFileDialog::getSaveFileName(nullptr, tr("Save File"), QFileInfo(path).fileName());
        if (!target.isEmpty())
        {
            // The copy replaces an earlier file only when all of it is written.
            QFile source(path);
            QSaveFile copy(target);
            // The chain stops at the first step that fails, so the commit is reached only when the
            // number of bytes written equals the source's size.
            const bool saved = source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly) &&
                               copy.write(source.readAll()) == source.size() && ovCommitSaveFile(copy);
            if (!saved)
                QMessageBox::warning(nullptr, tr("Save File"),
                                     tr("The installer could not be saved as %1.").arg(target));
            // Installs from the downloaded file and not from the copy, so it goes ahead even when
            // saving failed.
            if (chosen == saveInstall)
                installAndEnd(path);
        }
    }
    else if (chosen == install)
        installAndEnd(path);
    QCoreApplication::exit(0);
}

void ovAutoUpdater::installAndEnd(const QString& path)
{
    // Only the ORVI that started this checker is asked to end; the installer was verified against
    // the published SHA-256 when it was downloaded. This program outlives that ORVI on purpose,
    // to open the installer.
    ovParentWatch::outliveParent();
    // Must come after outliveParent, or the end of the parent could take this program along before
    // the installer is opened.
    ovEndOrviProcess(qint64(::getppid()));
    openInstaller(path);
}

bool ovAutoUpdater::openInstaller(const QString& path)
{
    // True means the desktop accepted the file, not that the installation has finished or
    // succeeded.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    // A desktop without a program for the installer would show nothing at all: the user is told
    // where it was kept, to run it from there.
    QMessageBox::warning(nullptr, tr("Install"),
                         tr("No program on this desktop opens the installer. It was saved as %1; run it from there.")
                             .arg(QDir::toNativeSeparators(path)));
    return false;
}
