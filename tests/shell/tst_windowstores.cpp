// What ORVI's own stores do when their files fail: the settings, the tray records, the PDF report
// and the screen capture, each against a damaged file at start (garbage, text of another shape, a
// file cut short), a file removed while ORVI runs, a full disk (a file-size limit) and a folder
// that cannot be written (a file where the folder should be), then room again, then a restart.
// Nothing that was acknowledged is lost, a damaged file is kept beside its place, and the log hub
// (the status line and the log panel) says what happened.
#include "ovFileSizeLimit.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include "acquisition/ovScreenCapture.h"
#include "acquisition/ovScreenCaptureMenu.h"
#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbStatus.h"
#include "board/pcb/ovRobotFactory.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "platform/ovIniFile.h"
#include "platform/ovSharedFolderFiles.h"
#include "reports/ovPdfCheck.h"
#include "reports/ovReportWidgetManager.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemEditorFactory>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

#include <memory>

namespace {
enum class Fault
{
    Garbage,        // NUL bytes in place of the file, found at start
    OtherShape,     // text that is no store of ours, found at start
    Truncated,      // the file cut in the middle of a line, found at start
    Deleted,        // the file (and its folder) removed while ORVI runs
    FullDisk,       // no write past a few bytes, then room again
    FolderIsFile,   // a file where the folder should be, then the folder again
    QuitWhileFailed // the folder cannot be written when ORVI ends; the next start finds it again
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList asideFiles(const QString& path)
{
    const QFileInfo info(path);
    QStringList found;
    for (const QString& name :
         info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files | QDir::Hidden))
        found << info.dir().filePath(name);
    return found;
}

bool said(const ovLogCatcher& log, const QString& part, int level = 2)
{
    for (int i = 0; i < log.texts.size(); ++i)
        if (log.levels[i] == level && log.texts[i].contains(part))
            return true;
    return false;
}

// Puts a file where `folder` was (the folder itself moved aside) and takes it away again.
struct BlockedFolder
{
    QString folder;
    QString away;
    explicit BlockedFolder(const QString& path) : folder(path), away(path + QStringLiteral(".away"))
    {
        QDir().rename(folder, away);
        ovTest::writeFile(folder, "not a folder");
    }
    void lift()
    {
        if (away.isEmpty())
            return;
        QFile::remove(folder);
        QDir().rename(away, folder);
        away.clear();
    }
    ~BlockedFolder() { lift(); }
};

// One store as the tests use it: started and ended as ORVI starts and ends, given numbered units
// (a setting, a tray frame) and read back from the disk.
class Rig
{
public:
    virtual ~Rig() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Gives unit `n`; true when the store acknowledged it (the user was shown it as kept).
    virtual bool give(int n) = 0;
    // The units its files hold now, read from the disk.
    virtual QList<int> onDisk() const = 0;
    // The file a damage at start is made to, and the folder a fault blocks.
    virtual QString file() const = 0;
    virtual QString folder() const { return QFileInfo(file()).absolutePath(); }
};

// The settings store over a folder of its own (so that no other settings object of the process
// shares its file): each unit is a value of its own, acknowledged when set.
class SettingsRig : public Rig
{
public:
    SettingsRig() : m_home(ovTest::makeTempFolder(QStringLiteral("config")))
    {
        // The folder the program's own settings are in now (the test home's), given back after.
        m_previous = QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KELM"),
                                         QStringLiteral("ORVI"))
                                   .fileName())
                         .dir()
                         .absolutePath();
        m_previous = QFileInfo(m_previous).absolutePath();
        for (const QSettings::Format format : {QSettings::NativeFormat, ovIniFile::savedFormat()})
            QSettings::setPath(format, QSettings::UserScope, m_home);
    }
    ~SettingsRig() override
    {
        m_settings.reset();
        for (const QSettings::Format format : {QSettings::NativeFormat, ovIniFile::savedFormat()})
            QSettings::setPath(format, QSettings::UserScope, m_previous);
    }
    void start() override { m_settings = std::make_unique<ovSettings>(); }
    void stop() override { m_settings.reset(); }
    bool give(int n) override
    {
        m_settings->setValue(QStringLiteral("Line/Value%1").arg(n), n);
        m_settings->sync();
        return true;
    }
    QList<int> onDisk() const override
    {
        QList<int> units;
        const QSettings::SettingsMap keys = ovIniFile::storedKeys(file());
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            if (it.key().startsWith(QLatin1String("Line/Value")))
                units << it.key().mid(10).toInt();
        std::sort(units.begin(), units.end());
        return units;
    }
    QString file() const override { return m_home + QStringLiteral("/KELM/ORVI.conf"); }
    ovSettings* settings() const { return m_settings.get(); }

private:
    QString m_home;
    QString m_previous;
    std::unique_ptr<ovSettings> m_settings;
};

// The tray records of one line: unit n is the image Module0_Frame<n>.png, acknowledged once the
// tray is recorded (five frames in sequence), when the table shows it.
class TrayRig : public Rig
{
public:
    TrayRig()
        : m_images(ovTest::makeTempFolder(QStringLiteral("images"))),
          m_records(ovTest::makeTempFolder(QStringLiteral("records")) + QStringLiteral("/.ovrecords"))
    {}
    void start() override { m_panel = std::make_unique<ovbStatus_Detail>(nullptr, m_records); }
    void stop() override { m_panel.reset(); }
    bool give(int n) override
    {
        const QString name = QStringLiteral("Module0_Frame%1.png").arg(n);
        const QString path = QDir(m_images).filePath(name);
        if (!QFile::exists(path))
            ovTest::writeFile(path, "x");
        ovImage image(cv::Mat(4, 4, CV_8UC1, cv::Scalar(0)), name);
        image.setSourceFile(path);
        ovbRobot* robot = ovRobotFactory::instance()->makeRobot(RobotRect);
        robot->setId(7);
        robot->setName(QStringLiteral("R7"));
        image.measurementTools().append(robot);
        m_panel->addInspectedImage(&image);
        qDeleteAll(image.measurementTools());
        image.measurementTools().clear();
        return m_panel->state() == ovbStatus_Detail::Recording;
    }
    QList<int> onDisk() const override
    {
        QList<int> units;
        const QSettings::SettingsMap list = ovIniFile::storedKeys(QDir(m_records).filePath(".orviTrayRecord.ini"));
        for (const QString& tray : list.keys())
        {
            const QSettings::SettingsMap keys =
                ovIniFile::storedKeys(QDir(m_records).filePath(tray + QStringLiteral(".ini")));
            for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
                if (it.key().startsWith(QLatin1String("Board0/Frame")) && it.key().endsWith(QLatin1String("/IsGood")))
                    units << it.key().mid(12).chopped(7).toInt();
        }
        std::sort(units.begin(), units.end());
        return units;
    }
    QString file() const override { return QDir(m_records).filePath(QStringLiteral("Tray_1.ini")); }
    QString listFile() const { return QDir(m_records).filePath(QStringLiteral(".orviTrayRecord.ini")); }
    ovbStatus_Detail* panel() const { return m_panel.get(); }

private:
    QString m_images;
    QString m_records;
    std::unique_ptr<ovbStatus_Detail> m_panel;
};

QList<int> upTo(int last)
{
    QList<int> units;
    for (int n = 0; n <= last; ++n)
        units << n;
    return units;
}

std::unique_ptr<Rig> makeRig(const QString& store)
{
    if (store == QLatin1String("settings"))
        return std::make_unique<SettingsRig>();
    return std::make_unique<TrayRig>();
}

// A picture for the report and the capture, large enough that a few kilobytes never hold it.
QPixmap noisyPicture()
{
    cv::Mat noise(200, 300, CV_8UC1);
    cv::randu(noise, 0, 255);
    return QPixmap::fromImage(QImage(noise.data, noise.cols, noise.rows, int(noise.step), QImage::Format_Grayscale8));
}
} // namespace

Q_DECLARE_METATYPE(Fault)

class tst_windowstores : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void settingsDamagedAtStartAreToldInTheWindow();
    void storeKeepsWhatItWasGiven_data();
    void storeKeepsWhatItWasGiven();
    void damagedStoreIsSetAside_data();
    void damagedStoreIsSetAside();
    void trayRenameThatFailsKeepsTheTray();
    void outputKeepsTheEarlierFile_data();
    void outputKeepsTheEarlierFile();
    // Ends the window: it stays the last test of this program.
    void settingChangedAtTheWindowIsBackAfterQuit();

private:
    QByteArray m_damagedAtStart;
    QString m_settingsFile;
    QString m_statusAtStart;
    QStringList m_loggedAtStart;
};

void tst_windowstores::initTestCase()
{
    // ORVI's own settings file made of NUL bytes before ORVI first starts.
    m_settingsFile =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KELM"), QStringLiteral("ORVI"))
            .fileName();
    m_damagedAtStart = QByteArray(700, '\0');
    QVERIFY(ovTest::writeFile(m_settingsFile, m_damagedAtStart));
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });
    ovLogCatcher log;
    ovMainWindow* window = ovMainWindow::instance();
    m_statusAtStart = window->statusBar()->currentMessage();
    m_loggedAtStart = log.texts;
}

// The settings store is made before the window listens to the log hub: what it found is said
// again once the window stands, in its status line.
void tst_windowstores::settingsDamagedAtStartAreToldInTheWindow()
{
    const QStringList aside = asideFiles(m_settingsFile);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(bytesOf(aside.first()), m_damagedAtStart);
    QVERIFY2(m_statusAtStart.contains(aside.first()), qPrintable(m_statusAtStart));
    QVERIFY(m_loggedAtStart.filter(aside.first()).size() >= 1);
    // The defaults took the damaged file's place and are saved.
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("OVSETTING_UDP_NO_OBJECT")).toString(),
             QStringLiteral("GOOD"));
    ovSettings::instance()->sync();
    QVERIFY(ovSettings::instance()->isSaved());
    QVERIFY(ovIniFile::storedKeys(m_settingsFile).contains(QStringLiteral("OVSETTING_UDP_NO_OBJECT")));
}

void tst_windowstores::storeKeepsWhatItWasGiven_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<Fault>("fault");
    for (const char* store : {"settings", "tray records"})
    {
        const QString name = QString::fromLatin1(store);
        QTest::newRow(qPrintable(name + ": deleted while running")) << name << Fault::Deleted;
        QTest::newRow(qPrintable(name + ": full disk")) << name << Fault::FullDisk;
        QTest::newRow(qPrintable(name + ": file where the folder was")) << name << Fault::FolderIsFile;
    }
    QTest::newRow("settings: ends while it cannot write") << "settings" << Fault::QuitWhileFailed;
    QTest::newRow("tray records: ends while it cannot write") << "tray records" << Fault::QuitWhileFailed;
}

// Units given before, during and after the fault are all in the store the next start reads.
void tst_windowstores::storeKeepsWhatItWasGiven()
{
    QFETCH(QString, store);
    QFETCH(Fault, fault);
    std::unique_ptr<Rig> rig = makeRig(store);
    rig->start();
    for (int n = 0; n < 6; ++n)
        rig->give(n);
    QCOMPARE(rig->onDisk(), upTo(5));

    ovLogCatcher log;
    const QByteArray before = bytesOf(rig->file());
    switch (fault)
    {
    case Fault::Deleted:
        QVERIFY(QDir(rig->folder()).removeRecursively());
        QVERIFY(rig->give(6));
        break;
    case Fault::FullDisk: {
        {
            const FileSizeLimit limit(64);
            QVERIFY(rig->give(6));
            // The write really failed, and the file is as it was.
            QCOMPARE(bytesOf(rig->file()), before);
        }
        QVERIFY2(said(log, rig->file()), qPrintable(log.texts.join('\n')));
        QVERIFY(rig->give(7));
        QVERIFY2(said(log, rig->file(), 1), qPrintable(log.texts.join('\n')));
        break;
    }
    case Fault::FolderIsFile:
    case Fault::QuitWhileFailed: {
        BlockedFolder blocked(rig->folder());
        QVERIFY(rig->give(6));
        QVERIFY(!QFileInfo(rig->file()).exists());
        QVERIFY2(said(log, rig->file()), qPrintable(log.texts.join('\n')));
        if (fault == Fault::QuitWhileFailed)
        {
            rig->stop();
            QVERIFY2(said(log, QStringLiteral("next start")), qPrintable(log.texts.join('\n')));
            blocked.lift();
            rig->start();
            QVERIFY2(said(log, rig->file(), 1), qPrintable(log.texts.join('\n')));
            break;
        }
        blocked.lift();
        QVERIFY(rig->give(7));
        break;
    }
    default:
        QFAIL("not a fault of a running store");
    }
    const QList<int> expected = fault == Fault::Deleted || fault == Fault::QuitWhileFailed ? upTo(6) : upTo(7);
    QCOMPARE(rig->onDisk(), expected);
    rig->stop();
    rig->start();
    QCOMPARE(rig->onDisk(), expected);
    if (auto* settings = dynamic_cast<SettingsRig*>(rig.get()))
        for (int n : expected)
            QCOMPARE(settings->settings()->value(QStringLiteral("Line/Value%1").arg(n)).toInt(), n);
    if (auto* trays = dynamic_cast<TrayRig*>(rig.get()))
        QCOMPARE(trays->panel()->model()->item(0, 1)->text(), QStringLiteral("1"));
}

void tst_windowstores::damagedStoreIsSetAside_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("listFile");
    QTest::newRow("settings: NUL bytes") << "settings" << Fault::Garbage << false;
    QTest::newRow("settings: another shape") << "settings" << Fault::OtherShape << false;
    QTest::newRow("settings: cut short") << "settings" << Fault::Truncated << false;
    QTest::newRow("tray list: NUL bytes") << "tray records" << Fault::Garbage << true;
    QTest::newRow("tray list: another shape") << "tray records" << Fault::OtherShape << true;
    QTest::newRow("tray record: NUL bytes") << "tray records" << Fault::Garbage << false;
    QTest::newRow("tray record: cut short") << "tray records" << Fault::Truncated << false;
}

// A file that is no store of ours is kept beside its place as it was and a new one is started,
// with what could still be read; the log says where the old one is.
void tst_windowstores::damagedStoreIsSetAside()
{
    QFETCH(QString, store);
    QFETCH(Fault, fault);
    QFETCH(bool, listFile);
    std::unique_ptr<Rig> rig = makeRig(store);
    rig->start();
    for (int n = 0; n < 6; ++n)
        rig->give(n);
    rig->stop();
    auto* trays = dynamic_cast<TrayRig*>(rig.get());
    const QString path = listFile && trays ? trays->listFile() : rig->file();
    const QByteArray good = bytesOf(path);
    QByteArray damaged;
    switch (fault)
    {
    case Fault::Garbage:
        damaged = QByteArray(good.size(), '\0');
        break;
    case Fault::OtherShape:
        damaged = "%PDF-1.4\nthis is not a settings file at all\n\x89PNG\n";
        break;
    default:
        // Cut inside the last section's name: its entries are gone, the earlier ones stay.
        damaged = good.left(good.lastIndexOf('[') + 4);
        break;
    }
    QVERIFY(ovTest::writeFile(path, damaged));
    ovLogCatcher log;
    rig->start();
    const QStringList aside = asideFiles(path);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(bytesOf(aside.first()), damaged);
    QVERIFY2(said(log, aside.first()), qPrintable(log.texts.join('\n')));

    // What survives: a tray list is made again from the trays' own files; a damaged settings file
    // keeps what could be read of it; a damaged tray record starts empty.
    if (trays && listFile)
        QCOMPARE(rig->onDisk(), upTo(5));
    else if (trays)
        QVERIFY(rig->onDisk().isEmpty());
    else
    {
        auto* settings = static_cast<SettingsRig*>(rig.get());
        QCOMPARE(settings->settings()->value(QStringLiteral("OVSETTING_UDP_NO_OBJECT")).toString(),
                 QStringLiteral("GOOD"));
        if (fault == Fault::Truncated)
            QVERIFY(settings->settings()->contains(QStringLiteral("MAGIC_PROGRAM_EXECED")));
    }
    // The store goes on, and what it is given now is kept.
    if (!trays)
    {
        QVERIFY(rig->give(9));
        rig->stop();
        rig->start();
        QVERIFY(rig->onDisk().contains(9));
    }
    else
    {
        for (int n = 0; n < 6; ++n)
            rig->give(n);
        QCOMPARE(rig->onDisk(), upTo(5));
    }
    // The damaged file was never written over.
    QCOMPARE(asideFiles(path).size(), 1);
}

// A rename typed into the tray table that cannot be carried out leaves the tray as it was: its
// name in the table and the list, its records in its file, the recording going on there; the
// user is told. With the folder back, the same rename goes through and nothing is lost.
void tst_windowstores::trayRenameThatFailsKeepsTheTray()
{
    TrayRig rig;
    rig.start();
    for (int n = 0; n < 6; ++n)
        rig.give(n);
    ovbStatus_Detail* panel = rig.panel();
    panel->resize(1000, 300);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QTableView* table = panel->tableView();
    const auto rename = [table](const QString& name) {
        const QModelIndex cell = table->model()->index(0, 0);
        const QPoint at = table->visualRect(cell).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The table takes what was typed from its event loop, and then lets the editor go.
        QTRY_VERIFY(table->viewport()->findChildren<QLineEdit*>().isEmpty());
    };

    ovLogCatcher log;
    {
        BlockedFolder blocked(rig.folder());
        rename(QStringLiteral("Morning"));
        QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("Tray_1"));
        QCOMPARE(panel->currentTrayName(), QStringLiteral("Tray_1"));
        QVERIFY2(said(log, QStringLiteral("Tray_1")), qPrintable(log.texts.join('\n')));
        // Recording goes on, held until the folder is back.
        rig.give(6);
    }
    rig.give(7);
    QCOMPARE(rig.onDisk(), upTo(7));
    QVERIFY(QFileInfo::exists(rig.file()));
    QCOMPARE(ovIniFile::storedKeys(rig.listFile()).keys(), QStringList{QStringLiteral("Tray_1")});

    rename(QStringLiteral("Morning"));
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("Morning"));
    rig.give(8);
    rig.stop();
    rig.start();
    QCOMPARE(rig.onDisk(), upTo(8));
    QCOMPARE(ovIniFile::storedKeys(rig.listFile()).keys(), QStringList{QStringLiteral("Morning")});
    QVERIFY(!QFileInfo::exists(rig.file()));
}

void tst_windowstores::outputKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<Fault>("fault");
    for (const char* store : {"report", "capture"})
    {
        const QString name = QString::fromLatin1(store);
        QTest::newRow(qPrintable(name + ": full disk")) << name << Fault::FullDisk;
        QTest::newRow(qPrintable(name + ": file where the folder was")) << name << Fault::FolderIsFile;
    }
}

// A PDF report (as the line's 109 and the console's -g write it) or a saved capture that cannot
// be written whole answers failure, says so, and leaves the earlier file byte for byte; with room
// again the next one is written whole.
void tst_windowstores::outputKeepsTheEarlierFile()
{
    QFETCH(QString, store);
    QFETCH(Fault, fault);
    const bool report = store == QLatin1String("report");
    const QString folder = ovTest::makeTempFolder(QStringLiteral("out"));
    const QString target = QDir(folder).filePath(report ? QStringLiteral("report.pdf") : QStringLiteral("shot.png"));

    ovReportWidgetManager::installHandOffs();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QPixmap picture = noisyPicture();
    ovImage* image = nullptr;
    if (report)
    {
        const QImage grey = picture.toImage();
        image = manager->newImageFromMat(
            cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.bits()), grey.bytesPerLine()).clone(),
            QStringLiteral("board for the report"), QString());
        QVERIFY(image);
    }
    ovScreenCapture overlay;
    ovScreenCapture::setSaveNameAsker([&target](QWidget*, const QString&) { return target; });
    // Writes one file; true when the writer answered success.
    const auto write = [&]() -> bool {
        if (report)
            return manager->generateReport(target, QString()) == int(ovCore_ImageManager::ReportWritten);
        ovLogCatcher failures;
        overlay.startCapture(picture, QRect(QPoint(0, 0), picture.size()), {});
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&overlay, &press);
        QMouseEvent move(QEvent::MouseMove, QPoint(250, 180), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&overlay, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(250, 180), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&overlay, &release);
        overlay.menu()->tb_save->click();
        return !said(failures, target);
    };
    const auto whole = [&]() { return report ? ovPdfIsWhole(target) : QImage(target).size() == QSize(240, 170); };

    QVERIFY(write());
    QVERIFY(whole());
    const QByteArray earlier = bytesOf(target);
    QVERIFY(earlier.size() > 4096);
    ovLogCatcher log;
    if (fault == Fault::FullDisk)
    {
        const FileSizeLimit limit(earlier.size() / 2);
        QVERIFY(!write());
    }
    else
    {
        BlockedFolder blocked(folder);
        QVERIFY(!write());
        QCOMPARE(bytesOf(folder), QByteArray("not a folder"));
    }
    QCOMPARE(bytesOf(target), earlier);
    QVERIFY2(said(log, target), qPrintable(log.texts.join('\n')));
    // Nothing of the failed write is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    QVERIFY(write());
    QVERIFY(whole());
    ovScreenCapture::setSaveNameAsker({});
    if (image)
        manager->slotRemoveVImage(image);
}

// A setting changed at the window while its file cannot be written, and ORVI ended: the next
// start takes it up and saves it.
void tst_windowstores::settingChangedAtTheWindowIsBackAfterQuit()
{
    ovMainWindow* window = ovMainWindow::instance();
    ovSettings* settings = ovSettings::instance();
    settings->sync();
    QVERIFY(settings->isSaved());
    const QString file = settings->store()->fileName();
    // A tab that is not open: clicking it opens it, and the window remembers it as the tab to
    // start with.
    QPushButton* tab = window->topRibbon()->tabButton(QStringLiteral("VIEW"));
    QVERIFY(tab);
    if (tab->isChecked())
        tab = window->topRibbon()->tabButton(QStringLiteral("MEASURE"));
    QVERIFY(tab && !tab->isChecked());
    const QString key = tab == window->topRibbon()->tabButton(QStringLiteral("VIEW")) ? QStringLiteral("VIEW")
                                                                                      : QStringLiteral("MEASURE");
    QVERIFY(ovIniFile::storedKeys(file).value(QStringLiteral("StartupTab")).toString() != key);

    ovLogCatcher log;
    QStringList notices;
    ovMainWindow::setNoticeHook([&notices](const QString& text) { notices << text; });
    BlockedFolder blocked(QFileInfo(file).absolutePath());
    QTest::mouseClick(tab, Qt::LeftButton);
    QCOMPARE(settings->value(QStringLiteral("StartupTab")).toString(), key);
    QVERIFY(window->close());
    ovMainWindow::setNoticeHook({});
    // The file really could not be written, and the user was told where the change waits.
    QVERIFY(!QFileInfo(file).exists());
    QVERIFY(!settings->isSaved());
    const QString kept = settings->keptFile();
    QVERIFY(!kept.isEmpty());
    QCOMPARE(ovIniFile::storedKeys(kept).value(QStringLiteral("set/StartupTab")).toString(), key);
    QVERIFY2(said(log, kept) && said(log, QStringLiteral("next start")), qPrintable(log.texts.join('\n')));
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.first().contains(kept));

    blocked.lift();
    QVERIFY(ovIniFile::storedKeys(file).value(QStringLiteral("StartupTab")).toString() != key);
    {
        // The next start.
        ovSettings next;
        QCOMPARE(next.value(QStringLiteral("StartupTab")).toString(), key);
        QVERIFY(next.isSaved());
        QVERIFY(next.startNotices().join('\n').contains(kept));
    }
    QCOMPARE(ovIniFile::storedKeys(file).value(QStringLiteral("StartupTab")).toString(), key);
    QVERIFY(!QFileInfo::exists(kept));
}

OV_TEST_MAIN(tst_windowstores)
#include "tst_windowstores.moc"
