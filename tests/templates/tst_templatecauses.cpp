// Templates whose picture cannot be read, in the main window: on every road that refuses such a
// picture (the template folder read at start and the template then chosen, Import Template, the
// folder read by a line's "Load Templates" and the template then named, Replace Image) what the
// user is shown names the reader's cause, as File > Load does, not only that the template is not
// used.
#include "ovDicomBytes.h"
#include "ovDicomWriting.h"
#include "ovFifoWatch.h"
#include "ovLogCatcher.h"
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovbInspection.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplatePictureCheck.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "shell/ovMainWindow.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeView>

#include "docks/ovTreeView_Templates.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dctk.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
QString tutorialFile(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials/pcb/") + name);
}

// A damaged kind of picture: its bytes (empty for a pipe at the picture's name), the type the
// template's file names, and the words of the cause the user must read.
struct Kind
{
    QString tag;
    QString type;
    QByteArray bytes;
    QString cause;
};

QList<Kind> kinds()
{
    QList<Kind> out;
    const cv::Mat board = ovTest::boardPicture(CV_8UC1);
    const QByteArray png = ovTest::encoded(".png", board);
    const QByteArray bmp = ovTest::encoded(".bmp", board);
    out.append({QStringLiteral("cutpng"), QStringLiteral("png"), png.left(png.size() * 6 / 10),
                QStringLiteral("the file is damaged")});
    out.append({QStringLiteral("cutbmp"), QStringLiteral("bmp"), bmp.left(bmp.size() / 2),
                QStringLiteral("the file is damaged")});
    for (const ovTest::DamagedPicture& damaged : ovTest::damagedPictures())
    {
        const QString suffix = QFileInfo(damaged.name).suffix();
        if (damaged.name.startsWith(QLatin1String("colour-")) || damaged.name.endsWith(QLatin1String("-16.tif")))
            continue;
        QString tag = QFileInfo(damaged.name).completeBaseName();
        tag.remove(QLatin1Char('-'));
        out.append({tag, suffix, damaged.bytes, QStringLiteral("the file is damaged: ") + damaged.reason});
    }
    out.append({QStringLiteral("fifo"), QStringLiteral("png"), QByteArray(), QStringLiteral("not a regular file")});
    return out;
}

// The tutorial's grey board as a JPEG, wrapped as the one frame of a DICOM file of the JPEG
// baseline transfer syntax (as img2dcm wraps it). Empty when DCMTK cannot write it.
QByteArray jpegDicom(const QString& scratch)
{
    const cv::Mat board = ovTest::boardPicture(CV_8UC1);
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ovTest::describeGrey(ds, Uint16(board.rows), Uint16(board.cols), 8, "MONOCHROME2", "1.2.826.0.1.3680043.2.1143.86");
    if (!ovTest::putJpegFrame(ds, ovTest::encoded(".jpg", board)))
        return QByteArray();
    return ovTest::savedDicom(file, EXS_JPEGProcess1, scratch);
}

// Pictures whose headers are sound and whose data are not: only decoding them whole finds it.
QList<Kind> damagedBehindHeader(const QString& scratch)
{
    const QString missing = QStringLiteral("the file is damaged: part of its picture data is missing");
    const QByteArray dicom = jpegDicom(scratch);
    QList<Kind> out;
    out.append({QStringLiteral("dcmgarbled"), QStringLiteral("png"), ovTest::withJpegScanGarbled(dicom),
                QStringLiteral("the file is damaged: ")});
    out.append({QStringLiteral("dcmendedearly"), QStringLiteral("bmp"), ovTest::withJpegEndedEarly(dicom), missing});
    for (const ovTest::DamagedPicture& damaged : ovTest::damagedPictures())
        if (damaged.name == QLatin1String("grey-cut-with-end-marker.jpg"))
            out.append({QStringLiteral("jpgendmarker"), QStringLiteral("jpg"), damaged.bytes,
                        QStringLiteral("the file is damaged: ") + damaged.reason});
    return out;
}

// The tutorial's template under `name` in `folder`, its picture of the kind (a pipe for the pipe);
// the pipe's watch is kept in `pipes`.
bool writeTemplate(const QString& folder, const QString& name, const Kind* kind,
                   std::vector<std::unique_ptr<FifoWatch>>* pipes)
{
    QFile source(tutorialFile(QStringLiteral("PCB_Tutorial.xml")));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QString xml = QString::fromUtf8(source.readAll());
    const QString type = kind ? kind->type : QStringLiteral("bmp");
    xml.replace(QStringLiteral("DPN_ImageType=\"bmp\""), QStringLiteral("DPN_ImageType=\"%1\"").arg(type));
    if (!ovTest::writeFile(QDir(folder).filePath(name + QStringLiteral(".xml")), xml.toUtf8()))
        return false;
    const QString picture = QDir(folder).filePath(name + QLatin1Char('.') + type);
    if (!kind)
        return QFile::copy(tutorialFile(QStringLiteral("PCB_Tutorial.bmp")), picture);
    if (kind->bytes.isEmpty())
    {
        pipes->push_back(std::make_unique<FifoWatch>(picture));
        return pipes->back()->isMade();
    }
    return ovTest::writeFile(picture, kind->bytes);
}

using road::answerInTurn;
} // namespace

class tst_templatecauses : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void roads_data();
    void roads();
    void damageBehindTheHeaderIsFoundAtStart_data();
    void damageBehindTheHeaderIsFoundAtStart();

private:
    QModelIndex templateRow(const QString& name) const;
    bool clickTemplateRow(const QString& name);
    // The template row's context menu, its entry chosen and the file typed into the dialog.
    void menuOnRow(const QString& row, const QString& entry, const QString& file);
    // Every text the status bar showed while `act` ran (boxes on the way closed and kept too).
    QStringList shownWhile(const std::function<void()>& act);

    ovMainWindow* m_window = nullptr;
    road::PasswordAnswers m_passwords;
    ovTest::RemoteLine m_line;
    QString m_folder;
    QString m_outside;
    std::vector<std::unique_ptr<FifoWatch>> m_pipes;
    // What the log hub (the status bar) said while the window started and read the folder.
    std::unique_ptr<ovLogCatcher> m_start;
    // The tool tips of template rows once the start's check of the pictures had ended.
    QMap<QString, QString> m_startTips;
};

void tst_templatecauses::initTestCase()
{
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    m_folder = ovTest::makeTempFolder(QStringLiteral("templates"));
    m_outside = ovTest::makeTempFolder(QStringLiteral("elsewhere"));
    QVERIFY(writeTemplate(m_folder, QStringLiteral("Sound"), nullptr, &m_pipes));
    for (const Kind& kind : kinds())
    {
        QVERIFY(writeTemplate(m_folder, QStringLiteral("Start_") + kind.tag, &kind, &m_pipes));
        QVERIFY(writeTemplate(m_outside, QStringLiteral("Imp_") + kind.tag, &kind, &m_pipes));
        if (kind.bytes.isEmpty())
            continue;
        QVERIFY(ovTest::writeFile(QDir(m_outside).filePath(QStringLiteral("picture_%1.%2").arg(kind.tag, kind.type)),
                                  kind.bytes));
    }
    for (const Kind& kind : damagedBehindHeader(QDir(m_outside).filePath(QStringLiteral("made.dcm"))))
    {
        QVERIFY2(!kind.bytes.isEmpty(), qPrintable(kind.tag));
        QVERIFY(writeTemplate(m_folder, QStringLiteral("Deep_") + kind.tag, &kind, &m_pipes));
    }
    ovSettings::instance()->setTemplateDir(m_folder);

    m_start = std::make_unique<ovLogCatcher>();
    QVERIFY(road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION")));
    m_window = ovMainWindow::instance();
    QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->templatesDock()->isLibraryReady(), 60000);
    // What the rows of the templates damaged behind their headers said once the start's check of
    // the pictures had ended.
    QTRY_VERIFY_WITH_TIMEOUT(!ovCore_ImageManager::instance()->templatePictureCheck()->isRunning(), 120000);
    for (const Kind& kind : damagedBehindHeader(QDir(m_outside).filePath(QStringLiteral("made.dcm"))))
    {
        const QString name = QStringLiteral("Deep_") + kind.tag;
        m_startTips.insert(name, templateRow(name).data(Qt::ToolTipRole).toString());
    }
    m_startTips.insert(QStringLiteral("Sound"), templateRow(QStringLiteral("Sound")).data(Qt::ToolTipRole).toString());
    // Administrator rights, for Import and Replace.
    road::whenShown([this](QWidget* shown) { return road::answerPassword(shown, &m_passwords); }, 10000);
    QTest::mouseClick(m_window->templatesDock()->lockButton(), Qt::LeftButton);
    QTRY_VERIFY(ovUserDatabase::instance()->isAdministrator());
}

void tst_templatecauses::cleanupTestCase()
{
    m_start.reset();
    // No reader ever opened a pipe put where a picture should be.
    for (const auto& pipe : m_pipes)
        QCOMPARE(pipe->readersSeen(), 0);
}

QModelIndex tst_templatecauses::templateRow(const QString& name) const
{
    return road::templateRow(m_window, name);
}

bool tst_templatecauses::clickTemplateRow(const QString& name)
{
    return road::clickTemplateRow(m_window, name);
}

void tst_templatecauses::menuOnRow(const QString& row, const QString& entry, const QString& file)
{
    bool typed = false;
    answerInTurn({road::menuEntry(entry),
                  [file, &typed](QWidget* shown) { return typed = road::typeIntoFileDialog(shown, file); }});
    QVERIFY(road::openTemplateRowMenu(m_window, row));
    QVERIFY(QTest::qWaitFor([&typed] { return typed; }, 20000));
}

QStringList tst_templatecauses::shownWhile(const std::function<void()>& act)
{
    QSignalSpy status(m_window->statusBar(), &QStatusBar::messageChanged);
    QStringList shown = road::closingBoxes(act);
    QCoreApplication::processEvents();
    for (const QList<QVariant>& message : qAsConst(status))
        shown << message.value(0).toString();
    return shown;
}

void tst_templatecauses::roads_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("cause");
    for (const char* road : {"folder at start", "Import Template", "Load Templates", "Replace Image"})
        for (const Kind& kind : kinds())
        {
            // Replace Image asks for a file; a pipe is never offered by a file dialog's list.
            if (QLatin1String(road) == QLatin1String("Replace Image") && kind.bytes.isEmpty())
                continue;
            QTest::addRow("%s/%s", road, qPrintable(kind.tag)) << road << kind.tag << kind.type << kind.cause;
        }
}

void tst_templatecauses::roads()
{
    QFETCH(QString, road);
    QFETCH(QString, tag);
    QFETCH(QString, type);
    QFETCH(QString, cause);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QString name;
    QStringList shown;
    if (road == QLatin1String("folder at start"))
    {
        // Listed from the folder when the window started; chosen in the Templates dock now. A
        // picture refused from its header is said at start already.
        name = QStringLiteral("Start_") + tag;
        shown = m_start->texts;
        if (templateRow(name).isValid())
            shown << shownWhile([&] { clickTemplateRow(name); });
    }
    else if (road == QLatin1String("Import Template"))
    {
        name = QStringLiteral("Imp_") + tag;
        shown = shownWhile([&] {
            menuOnRow(QStringLiteral("Sound"), QStringLiteral("Import Template"),
                      QDir(m_outside).filePath(name + QStringLiteral(".xml")));
        });
        if (templateRow(name).isValid())
            shown << shownWhile([&] { clickTemplateRow(name); });
    }
    else if (road == QLatin1String("Load Templates"))
    {
        // A line reads another folder, then names the template for a board: the status bar says
        // why the template is not there.
        name = QStringLiteral("Line_") + tag;
        // A folder of its own each time: a folder read again unchanged is not listed again.
        const QString folder = ovTest::makeTempFolder(QStringLiteral("linefolder"));
        QVERIFY(writeTemplate(folder, QStringLiteral("Sound"), nullptr, &m_pipes));
        for (const Kind& kind : kinds())
            if (kind.tag == tag)
                QVERIFY(writeTemplate(folder, name, &kind, &m_pipes));
        shown = shownWhile([&] {
            const ovRemote::Reply loaded = m_line.request(ovRemote::LoadTemplates, folder, 120000);
            QCOMPARE(loaded.result, quint16(0));
            QTRY_VERIFY_WITH_TIMEOUT(m_window->templatesDock()->isLibraryReady(), 60000);
            // Answered; a template listed but unreadable answers 7, one refused when listed is no
            // template of the library at all.
            bool answered = false;
            m_line.request(ovRemote::AddImageWithTemplate,
                           tutorialFile(QStringLiteral("board_good.png")) + QLatin1Char(';') + name, 120000, &answered);
            QVERIFY(answered);
        });
    }
    else
    {
        // The picture offered for a sound template: refused, said, the template keeps its own.
        ovImage* templ = manager->usableTemplate(QStringLiteral("Sound"));
        QVERIFY(templ);
        const cv::Mat before = templ->originalMat().clone();
        const QString picture = QDir(m_outside).filePath(QStringLiteral("picture_%1.%2").arg(tag, type));
        name = picture;
        shown = shownWhile([&] { menuOnRow(QStringLiteral("Sound"), QStringLiteral("Replace Image"), picture); });
        templ = manager->usableTemplate(QStringLiteral("Sound"));
        QVERIFY(templ);
        QVERIFY(ovTest::sameMat(templ->originalMat(), before));
        QVERIFY2(shown.filter(QStringLiteral("Image not loaded [%1]: ").arg(picture)).size() > 0,
                 qPrintable(shown.join(QLatin1Char('\n'))));
    }
    if (QTest::currentTestFailed())
        return;
    // Never used: nothing judges with it.
    if (road != QLatin1String("Replace Image"))
        QVERIFY(!manager->usableTemplate(name));
    // A line the user reads names the template (or its picture) and the reader's cause together.
    bool said = false;
    for (const QString& text : qAsConst(shown))
        said = said || (text.contains(name) && text.contains(cause));
    QVERIFY2(said, qPrintable(shown.join(QLatin1Char('\n'))));
    // Never only the bare words that say nothing of why.
    QVERIFY(!shown.contains(QStringLiteral("Template %1 cannot be read; it is not used.").arg(name)));
}

// A template whose picture's header is sound and whose data are damaged: the program starts, the
// template is listed and then, once its picture was decoded beside the window, marked as not
// readable with the reader's cause, without anyone choosing it; a line that names it for a board
// is answered as for a template that cannot be read, and nothing is judged with it.
void tst_templatecauses::damageBehindTheHeaderIsFoundAtStart_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("cause");
    for (const Kind& kind : damagedBehindHeader(QDir(m_outside).filePath(QStringLiteral("rows.dcm"))))
        QTest::newRow(qPrintable(kind.tag)) << kind.tag << kind.cause;
}

void tst_templatecauses::damageBehindTheHeaderIsFoundAtStart()
{
    QFETCH(QString, tag);
    QFETCH(QString, cause);
    const QString name = QStringLiteral("Deep_") + tag;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // At start: listed, its row saying why, as the status bar said while nobody chose it; the
    // sound template beside it unmarked.
    QVERIFY2(m_startTips.value(name).contains(cause), qPrintable(m_startTips.value(name)));
    QVERIFY(m_startTips.contains(QStringLiteral("Sound")) && m_startTips.value(QStringLiteral("Sound")).isEmpty());
    bool said = false;
    for (const QString& text : qAsConst(m_start->texts))
        said = said || (text.contains(name) && text.contains(cause));
    QVERIFY2(said, qPrintable(m_start->texts.join(QLatin1Char('\n'))));

    // The folder read again as a line asks for it (a line may have read another one meanwhile):
    // the same once its check has ended.
    if (QFileInfo(ovSettings::instance()->templateDir()).canonicalFilePath() != QFileInfo(m_folder).canonicalFilePath())
        QCOMPARE(m_line.request(ovRemote::LoadTemplates, m_folder, 120000).result, quint16(0));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->templatesDock()->isLibraryReady(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!manager->templatePictureCheck()->isRunning(), 120000);
    const QModelIndex row = templateRow(name);
    QVERIFY(row.isValid());
    QVERIFY2(row.data(Qt::ToolTipRole).toString().contains(cause), qPrintable(row.data(Qt::ToolTipRole).toString()));
    QVERIFY(row.data(Qt::ForegroundRole).isValid());

    // 101 naming it: answered as for a template that cannot be read; the board is not judged
    // with it.
    const ovRemote::Reply reply =
        m_line.ask(ovRemote::AddImageWithTemplate,
                   tutorialFile(QStringLiteral("board_good.png")) + QLatin1Char(';') + name, 120000);
    QCOMPARE(reply.result, quint16(ovRemote::ErrNoTemplate));
    QVERIFY(!manager->usableTemplate(name));
    // Never read whole: nothing was ever judged with it.
    ovImage* templ = nullptr;
    for (ovImage* listed : manager->templates())
        if (listed->name() == name)
            templ = listed;
    QVERIFY(templ);
    QVERIFY(manager->isTemplateUnread(templ));
}

OV_TEST_MAIN(tst_templatecauses)
#include "tst_templatecauses.moc"
