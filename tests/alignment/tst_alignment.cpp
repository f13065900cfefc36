/*
 * Checks how the image manager aligns a board image to a template: settings first, then the
 * numeric transform, then the whole path from a template name to copied tools. Settings travel as
 * dynamic properties between the settings store, templates and images, and the dialog tests answer
 * through a replaced peer object, so no window waits for a user. Synthetic board pairs come with
 * their true transform, which the recovered one is measured against in pixels. The test functions
 * share one manager, its templates and the store, so they deselect templates, log out or use fresh
 * names where leftovers would disturb a later check.
 */
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include "../admin/adminFixture.h"
#include "../registration/ovRegTestBoard.h"

#include "core/ovvDialog_AlignmentSetting.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "base/ovUserDatabase.h"
#include "core/registration/ovRegistrationFrames.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTPoint.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>

#include <opencv2/imgproc.hpp>

#include <functional>
#include <memory>

// Lets cv::Mat travel through QVariant, which the image columns of failures_data need.
Q_DECLARE_METATYPE(cv::Mat)

using namespace ovAlignmentKeys;

namespace {
using LogCatcher = ovLogCatcher;

// Answers the settings dialog without a nested event loop.
class Peers : public ovCore_ImageManagerPeers
{
public:
    // Counts each dialog the manager asks for, including one that is not the settings dialog, so a
    // test can also prove that no dialog came up.
    int dialogs = 0;
    // Stands in for the user: it may read and change the dialog and returns the dialog result.
    // While it is empty, dialogs are rejected.
    std::function<int(ovvDialog_AlignmentSetting*)> answer;
    int execDialog(QDialog* dialog) override
    {
        ++dialogs;
        // The cast gives null for a dialog of another class, which then falls through to Rejected.
        auto* settings = qobject_cast<ovvDialog_AlignmentSetting*>(dialog);
        if (settings && answer)
            return answer(settings);
        return QDialog::Rejected;
    }
};

// The four corner pixels, inclusive: a rectangle at 0,0 of 256 x 256 gives 0 and 255 as its
// extremes, not 256. A transform error in angle or scale grows with distance, so the corners show
// it more clearly than the centre.
std::vector<cv::Point2d> corners(const cv::Rect& r)
{
    return {cv::Point2d(r.x, r.y), cv::Point2d(r.x + r.width - 1, r.y), cv::Point2d(r.x, r.y + r.height - 1),
            cv::Point2d(r.x + r.width - 1, r.y + r.height - 1)};
}

// The stored transform as a template-to-image map, whichever direction it was stored in.
cv::Mat templateToImage()
{
    // Reads the result the manager kept from its last alignment, so it has to be called before
    // another alignment runs.
    cv::Mat stored;
    bool imageToTemplate = false;
    ovCore_ImageManager::instance()->lastAlignmentTransform(stored, imageToTemplate);
    return imageToTemplate ? ovInvertTransform(stored) : stored.clone();
}

// Writes the same seven properties on each call, so an object used again keeps none of these
// values from the previous round. Script and Subtraction are not touched. A registration is
// accepted when its score is low enough: the default maximum of 1000 lets the good fits here pass,
// and a maximum of 1 is used to force a rejection.
void setSettings(QObject* o, int algorithm, bool largeAngle, const QString& speed, int maxScore = 1000,
                 bool hybrid = false, bool edge = false)
{
    o->setProperty(UseAlignment, true);
    o->setProperty(Algorithm, algorithm);
    o->setProperty(LargeAngle, largeAngle);
    o->setProperty(Speed, speed);
    o->setProperty(MaxScore, maxScore);
    o->setProperty(Hybrid, hybrid);
    o->setProperty(UseEdge, edge);
}

// Builds a tool through the manager's own factory path, with one vertex per point. Usage 0 makes
// an ordinary tool that is copied to the board; the tests pass 0x10 for a tool that marks the
// alignment region.
ovMTBase* addTool(ovImage* image, const QList<QPointF>& points, int usage = 0)
{
    ovMTBase* mt = ovCore_ImageManager::instance()->createMeasurementTool(image, ovCore_MTFactory::kGenericTypeId);
    for (const QPointF& p : points)
        mt->addPoint(p, ovMTPoint::Vertex);
    mt->setUsage(usage);
    return mt;
}

// Offset of the template's patch around p within the image near p (integer peak of the
// normalised correlation).
cv::Point patchOffset(const cv::Mat& templ, const cv::Mat& image, const cv::Point& p, int half = 20, int search = 6)
{
    // The 16-bit boards have to be converted first, because matchTemplate takes only 8-bit or
    // 32-bit float input.
    cv::Mat a;
    cv::Mat b;
    templ.convertTo(a, CV_32F);
    image.convertTo(b, CV_32F);
    // The point must lie at least half + search pixels, 26 by default, inside both images, or
    // cv::Rect reaches outside the matrix and OpenCV throws. With the defaults the patch is 41 x
    // 41 and the window 53 x 53, which leaves a 13 x 13 score map.
    const cv::Mat patch = a(cv::Rect(p.x - half, p.y - half, 2 * half + 1, 2 * half + 1));
    const cv::Mat window =
        b(cv::Rect(p.x - half - search, p.y - half - search, 2 * (half + search) + 1, 2 * (half + search) + 1));
    cv::Mat score;
    // The normalised coefficient ignores differences in brightness and contrast, so the resampled
    // and smoothed board can be compared with the raw template.
    cv::matchTemplate(window, patch, score, cv::TM_CCOEFF_NORMED);
    cv::Point best;
    cv::minMaxLoc(score, nullptr, nullptr, nullptr, &best);
    // The peak is counted from the window's top left corner, where the patch would be shifted by
    // -search. A peak at 6,6 therefore means no offset, and 7,6 means one pixel to the right.
    return best - cv::Point(search, search);
}

// Shared by the whole program, because templates stay registered in the manager after a test and
// are looked up by name.
int serial = 0;
QString uniqueName(const QString& base)
{
    return QStringLiteral("%1_%2").arg(base).arg(++serial);
}
} // namespace

// Qt Test calls initTestCase first and then the slots in the order declared here. settingsCopies
// has to come first among the tests, since it looks at the store as the manager's creation left
// it.
class tst_alignment : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void settingsCopies();
    void settingsDialog();
    void settingsDialogSavesTheTemplateFile();
    void recoversBoardTransforms_data();
    void recoversBoardTransforms();
    void hybridRetryKeepsTheRegionOffset();
    void failures_data();
    void failures();
    void templateToolsLandOnTheirFeatures();
    void inspectUnknownImage();

private:
    ovCore_ImageManager* m = nullptr;
    // Kept beside the manager's pointer so that tests can swap the answer and read the dialog
    // count.
    Peers* peers = nullptr;
};

// The store is reset before the manager is first asked for here, because creating the manager
// writes the default alignment settings that settingsCopies then expects. Doing it the other way
// round would wipe them.
void tst_alignment::initTestCase()
{
    // Lets a signal argument of this pointer type be recorded in a QVariant, which is how
    // QSignalSpy keeps arguments.
    qRegisterMetaType<ovMTBase*>("ovMTBase*");
    adminTest::resetStore(adminTest::kPassword);
    m = ovCore_ImageManager::instance();
    peers = new Peers;
    m->setPeers(peers);
}

// Walks through the combinations of copyAlignmentSettings(receiver, giver). A null giver means the
// store, both null puts the defaults back into the store, and a giver with a null receiver is
// ignored.
void tst_alignment::settingsCopies()
{
    ovSettings* store = ovSettings::instance();
    // The manager's creation reset the store.
    QCOMPARE(store->value(QLatin1String(Speed)).toString(), QStringLiteral("x4"));
    QCOMPARE(store->value(QLatin1String(UseAlignment)).toBool(), true);
    QCOMPARE(store->value(QLatin1String(MaxScore)).toInt(), 1000);

    // A store without values gives the read defaults.
    for (const char* key : {UseAlignment, Algorithm, LargeAngle, MaxScore, UseEdge, Speed, Hybrid, Subtraction, Script})
        store->remove(QLatin1String(key));
    // The pixels can be empty, since only properties are read and written here.
    ovImage fresh(cv::Mat(), QStringLiteral("fresh"));
    QVERIFY(!m->hasAlignmentSettings(&fresh));
    m->copyAlignmentSettings(&fresh, nullptr);
    QVERIFY(m->hasAlignmentSettings(&fresh));
    QCOMPARE(fresh.property(MaxScore), QVariant(1000));
    // The default used when a value is missing differs from the one written by a reset: "0" here
    // against "x4" above. The speed factor for "0" is 1.
    QCOMPARE(fresh.property(Speed), QVariant(QStringLiteral("0")));
    QCOMPARE(fresh.property(LargeAngle), QVariant(0));
    QCOMPARE(fresh.property(UseAlignment), QVariant(false));
    QCOMPARE(ovAlignmentSettings::fromObject(&fresh).speedFactor(), 1);

    // The reset restores the store, and the second copy shows that an image which already has
    // settings is overwritten: its speed goes from "0" to "x4" and image alignment from off to on.
    m->copyAlignmentSettings(nullptr, nullptr);
    m->copyAlignmentSettings(&fresh, nullptr);
    QCOMPARE(fresh.property(Speed), QVariant(QStringLiteral("x4")));
    QVERIFY(m->hasImageAlignment(&fresh));

    // From a template read back from its file every value is text; the copy gives types.
    ovImage giver(cv::Mat(), QStringLiteral("giver"));
    giver.setProperty(UseAlignment, QStringLiteral("true"));
    giver.setProperty(Algorithm, QStringLiteral("1"));
    giver.setProperty(LargeAngle, QStringLiteral("true"));
    giver.setProperty(MaxScore, QStringLiteral("250"));
    giver.setProperty(Speed, QStringLiteral("x16"));
    giver.setProperty(Hybrid, QStringLiteral("true"));
    giver.setProperty(Script, QStringLiteral("Invert"));
    ovImage receiver(cv::Mat(), QStringLiteral("receiver"));
    m->copyAlignmentSettings(&receiver, &giver);
    QVERIFY(m->hasAlignmentSettings(&receiver));
    QCOMPARE(receiver.property(UseAlignment), QVariant(true));
    QCOMPARE(receiver.property(Algorithm), QVariant(1));
    QCOMPARE(receiver.property(LargeAngle), QVariant(true));
    QCOMPARE(receiver.property(MaxScore), QVariant(250));
    // Hybrid is the exception among the typed values: it stays the text that was given, and
    // fromObject below still reads it as true.
    QCOMPARE(receiver.property(Hybrid), QVariant(QStringLiteral("true")));
    // The giver has no UseEdge property, so the receiver gets the default instead of being left
    // without one.
    QCOMPARE(receiver.property(UseEdge), QVariant(false));
    QCOMPARE(receiver.property(Script), QVariant(QStringLiteral("Invert")));
    const ovAlignmentSettings read = ovAlignmentSettings::fromObject(&receiver);
    QVERIFY(read.hybrid);
    // The factor is not the number in the text: "x16" gives 4.
    QCOMPARE(read.speedFactor(), 4);

    // A giver without a receiver, and null images, do nothing.
    store->setValue(QLatin1String(MaxScore), 77);
    m->copyAlignmentSettings(nullptr, &giver);
    QCOMPARE(store->value(QLatin1String(MaxScore)).toInt(), 77);
    QVERIFY(!m->hasAlignmentSettings(nullptr));
    QVERIFY(!m->hasImageAlignment(nullptr));
    m->setImageAlignment(nullptr, true);
    m->setImageAlignment(&receiver, false);
    QVERIFY(!m->hasImageAlignment(&receiver));
    // Puts the defaults back, since 77 would otherwise stay in the store shared with the later
    // tests.
    m->copyAlignmentSettings(nullptr, nullptr);
}

// Runs the same dialog answer three times: without rights, cancelled, and accepted with rights.
// The answer changes the dialog's values each time, so only the manager decides whether they reach
// the store and the templates.
void tst_alignment::settingsDialog()
{
    ovSettings* store = ovSettings::instance();
    m->copyAlignmentSettings(nullptr, nullptr);
    // Selection decides which templates the dialog serves, and other templates may be registered
    // in the shared manager.
    for (ovImage* t : m->templates())
        t->setSelected(false);

    // Nothing selected: no dialog.
    peers->dialogs = 0;
    m->slotAlignmentSettings();
    QCOMPARE(peers->dialogs, 0);

    const cv::Mat pixels = ovRegTest::workingCopy(ovRegTest::makeBoardPair(64, 0, 1, 0, cv::Point2d()).templ16);
    auto* first = new ovImage(pixels.clone(), uniqueName("A"));
    auto* second = new ovImage(pixels.clone(), uniqueName("B"));
    m->registerTemplate(first);
    m->registerTemplate(second);
    first->setSelected(true);
    second->setSelected(true);
    // Marked as already having settings, so that opening the dialog does not fill this template
    // from the store. Its algorithm 1 and its missing maximum score are checked for that below.
    second->setProperty(Defined, true);
    second->setProperty(Algorithm, 1);
    // Differs from the reset value of 1000, so a dialog showing 640 must have taken it from the
    // store.
    store->setValue(QLatin1String(MaxScore), 640);

    QString shownInfo;
    int shownScore = 0;
    QString shownSpeed;
    bool shownReadOnly = false;
    // Makes an answer that first records what the dialog shows and then changes it. The result is
    // captured by value because the parameter is gone once this call returns; the shown values are
    // captured by reference, so the answer must not outlive this function.
    auto answer = [&](int result) {
        return [&, result](ovvDialog_AlignmentSetting* d) {
            shownInfo = d->findChild<QLabel*>(QStringLiteral("label_template"))->text();
            shownScore = d->maxScore();
            shownSpeed = d->speed();
            shownReadOnly = d->isReadOnly();
            d->setAlgorithm(1);
            d->setSpeed(QStringLiteral("x16"));
            d->setMaxScore(321);
            d->setHybrid(true);
            d->setScript(QStringLiteral("Invert"));
            return result;
        };
    };

    // Without administrator rights the dialog only shows the settings.
    QVERIFY(!ovUserDatabase::instance()->isAdministrator());
    LogCatcher locked;
    // Accepted on purpose: even with changed values and an accepting result, nothing may be taken
    // over while the user has no rights.
    peers->answer = answer(QDialog::Accepted);
    m->slotAlignmentSettings();
    QCOMPARE(peers->dialogs, 1);
    QVERIFY(shownReadOnly);
    // Each selected template's name is followed by a space, including the last one.
    QCOMPARE(shownInfo, first->name() + " " + second->name() + " ");
    QCOMPARE(shownScore, 640);
    QCOMPARE(shownSpeed, QStringLiteral("x4"));
    QVERIFY(locked.hasPrefix(QStringLiteral("Template is Locked."), 2));
    // The first template received the store's settings when the dialog opened; nothing else.
    QVERIFY(m->hasAlignmentSettings(first));
    QCOMPARE(first->property(MaxScore).toInt(), 640);
    QCOMPARE(second->property(Algorithm).toInt(), 1);
    QVERIFY(!second->property(MaxScore).isValid());
    QCOMPARE(store->value(QLatin1String(MaxScore)).toInt(), 640);
    // Unchanged pixels show that the script entered in the dialog was not run either.
    QVERIFY(ovTest::sameMat(first->originalMat(), pixels));

    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    // Cancelled: nothing changes.
    peers->answer = answer(QDialog::Rejected);
    m->slotAlignmentSettings();
    QVERIFY(!shownReadOnly);
    QCOMPARE(store->value(QLatin1String(MaxScore)).toInt(), 640);
    QCOMPARE(first->property(Speed).toString(), QStringLiteral("x4"));

    // Accepted: the store and both templates take the values, and each template runs the script.
    LogCatcher log;
    peers->answer = answer(QDialog::Accepted);
    m->slotAlignmentSettings();
    QCOMPARE(store->value(QLatin1String(MaxScore)).toInt(), 321);
    QCOMPARE(store->value(QLatin1String(Speed)).toString(), QStringLiteral("x16"));
    // The script comes back with a trailing space that setScript was not given; the log line below
    // has it too.
    QCOMPARE(store->value(QLatin1String(Script)).toString(), QStringLiteral("Invert "));
    cv::Mat inverted;
    // The expected pixels come from the originals as they were before any dialog. Inverting is its
    // own reverse, so a script that ran twice would restore the original pixels and fail the
    // comparison.
    cv::bitwise_not(pixels, inverted);
    for (ovImage* t : {first, second})
    {
        QVERIFY(m->hasAlignmentSettings(t));
        QCOMPARE(t->property(Algorithm).toInt(), 1);
        QCOMPARE(t->property(MaxScore).toInt(), 321);
        QCOMPARE(t->property(Speed).toString(), QStringLiteral("x16"));
        QVERIFY(t->property(Hybrid).toBool());
        QVERIFY(ovTest::sameMat(t->originalMat(), inverted));
    }
    QVERIFY(log.hasPrefix(QStringLiteral("Invert "), 0));

    ovUserDatabase::instance()->logOut();
    first->setSelected(false);
    second->setSelected(false);
    // The stored answer refers to local variables of this function and must not be called after it
    // returns.
    peers->answer = nullptr;
}

// The accepted dialog writes the settings into the template's file, so a template read back
// from the library aligns the same way; without rights the file stays as it was.
void tst_alignment::settingsDialogSavesTheTemplateFile()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("saved"));
    // Points the template folder setting at a temporary folder, the same one the template is
    // created in.
    ovSettings::instance()->setTemplateDir(folder);
    // Templates from earlier tests would otherwise take part in the dialog as well.
    for (ovImage* t : m->templates())
        t->setSelected(false);
    const cv::Mat pixels = ovRegTest::workingCopy(ovRegTest::makeBoardPair(64, 0, 1, 0, cv::Point2d()).templ16);
    const QString name = uniqueName(QStringLiteral("Saved"));

    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    std::unique_ptr<ovImage> source(new ovImage(pixels.clone(), QStringLiteral("board")));
    ovImage* templ = m->createTemplate(source.get(), QRect(), folder, name);
    QVERIFY(templ);
    const QString xml = folder + QLatin1Char('/') + name + QStringLiteral(".xml");
    QVERIFY(QFileInfo::exists(xml));
    templ->setSelected(true);

    // A file that cannot be opened reads as empty, and two failed reads would compare equal. That
    // is why the file's existence is checked before this is used.
    auto readFile = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    peers->answer = [](ovvDialog_AlignmentSetting* d) {
        d->setUseImageAlignment(true);
        d->setAlgorithm(1);
        d->setSpeed(QStringLiteral("x16"));
        d->setMaxScore(275);
        d->setHybrid(true);
        return int(QDialog::Accepted);
    };

    // Locked: the dialog is shown, the file is not touched.
    ovUserDatabase::instance()->logOut();
    // Taken just before the locked dialog, so a difference can only come from the dialog calls
    // that follow. The same bytes serve as the reference for the second, permitted dialog.
    const QByteArray before = readFile(xml);
    m->slotAlignmentSettings();
    QCOMPARE(readFile(xml), before);

    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    m->slotAlignmentSettings();
    QVERIFY(readFile(xml) != before);

    // Read back from the file alone.
    m->clearAllTemplates();
    ovImage* loaded = m->loadTemplate(xml);
    QVERIFY(loaded);
    QVERIFY(loaded->property(UseAlignment).toBool());
    QCOMPARE(loaded->property(Algorithm).toInt(), 1);
    QCOMPARE(loaded->property(Speed).toString(), QStringLiteral("x16"));
    QCOMPARE(loaded->property(MaxScore).toInt(), 275);
    QVERIFY(loaded->property(Hybrid).toBool());

    ovUserDatabase::instance()->logOut();
    m->clearAllTemplates();
    peers->answer = nullptr;
}

// Each row is one board distortion with the settings that should recover it. Algorithm 0 is affine
// and 1 is rigid, so the rigid rows keep scale 1 and shear 0. The turns beyond a few degrees are
// run with the large-angle search on. A null region means the whole image.
void tst_alignment::recoversBoardTransforms_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<bool>("largeAngle");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("shear");
    QTest::addColumn<QPointF>("shift");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<bool>("edges");

    QTest::newRow("affine x4 shift") << 0 << false << "x4" << 256 << 0.0 << 1.0 << 0.0 << QPointF(6.3, -4.7) << QRect()
                                     << false;
    QTest::newRow("affine x1 turn scale shear")
        << 0 << false << "x1" << 256 << -2.5 << 0.98 << -0.015 << QPointF(4.4, 2.6) << QRect() << false;
    QTest::newRow("affine x16 turn scale shear")
        << 0 << false << "x16" << 512 << 2.0 << 1.02 << 0.01 << QPointF(-7.5, 9.25) << QRect() << false;
    QTest::newRow("affine x4 region") << 0 << false << "x4" << 256 << 2.0 << 1.01 << 0.01 << QPointF(3.5, -2.5)
                                      << QRect(40, 56, 160, 140) << false;
    // The region covers columns -60 to 189 and rows -30 to 189, so it has to be clipped to the
    // image before it can be used.
    QTest::newRow("affine x4 region partly off the image")
        << 0 << false << "x4" << 256 << 1.5 << 1.0 << 0.0 << QPointF(-2.5, 4.0) << QRect(-60, -30, 250, 220) << false;
    QTest::newRow("rigid x4 small region at full resolution")
        << 1 << false << "x4" << 256 << 1.0 << 1.0 << 0.0 << QPointF(2.5, -1.5) << QRect(60, 60, 64, 44) << false;
    QTest::newRow("affine x4 edges") << 0 << false << "x4" << 256 << 1.5 << 1.0 << 0.0 << QPointF(3.0, 2.0) << QRect()
                                     << true;
    QTest::newRow("rigid x4 small turn") << 1 << false << "x4" << 256 << 4.0 << 1.0 << 0.0 << QPointF(5.5, 3.25)
                                         << QRect() << false;
    QTest::newRow("rigid x1 large turn") << 1 << true << "x1" << 256 << 63.0 << 1.0 << 0.0 << QPointF(-6.0, 8.5)
                                         << QRect() << false;
    QTest::newRow("rigid x4 half turn") << 1 << true << "x4" << 256 << 180.0 << 1.0 << 0.0 << QPointF(2.0, 3.0)
                                        << QRect() << false;
    QTest::newRow("rigid x16 turn -155") << 1 << true << "x16" << 512 << -155.0 << 1.0 << 0.0 << QPointF(8.0, -12.0)
                                         << QRect() << false;
    QTest::newRow("rigid x4 turn 120 region")
        << 1 << true << "x4" << 256 << 120.0 << 1.0 << 0.0 << QPointF(3.0, 1.0) << QRect(48, 40, 180, 176) << false;
}

// Aligns one board pair and compares the stored transform with the true one. The pixels are passed
// to alignImage directly, without a template or a processing image, so a failure here lies in the
// registration and not in the copying of tools or state.
void tst_alignment::recoversBoardTransforms()
{
    QFETCH(int, algorithm);
    QFETCH(bool, largeAngle);
    QFETCH(QString, speed);
    QFETCH(int, size);
    QFETCH(double, degrees);
    QFETCH(double, scale);
    QFETCH(double, shear);
    QFETCH(QPointF, shift);
    QFETCH(QRect, region);
    QFETCH(bool, edges);

    const ovRegTest::ovBoardPair pair =
        ovRegTest::makeBoardPair(size, degrees, scale, shear, cv::Point2d(shift.x(), shift.y()));
    const cv::Mat image8 = ovRegTest::workingCopy(pair.image16);
    const cv::Mat templ8 = ovRegTest::workingCopy(pair.templ16);
    // alignImage must leave its input alone; this copy is what the image is compared with
    // afterwards.
    const cv::Mat imageBefore = image8.clone();
    // Carries the settings and receives the status flags; its own pixels are empty because the
    // image is passed separately.
    ovImage target(cv::Mat(), QStringLiteral("target"));
    setSettings(&target, algorithm, largeAngle, speed, 1000, false, edges);

    LogCatcher log;
    QVERIFY(m->alignImage(&target, image8, templ8, region));
    QCOMPARE(target.statusFlags(), 0);
    QVERIFY(ovTest::sameMat(image8, imageBefore));
    QVERIFY(log.hasPrefix(QStringLiteral("Use alignment algorithm = %1").arg(algorithm), 0));
    QVERIFY(log.hasPrefix(QStringLiteral("registration 1: "), 0));

    // With a region, the fit is judged at the corners of the clipped region. Outside it nothing
    // was matched, so a small angle error would grow with distance and say little about the
    // registration.
    cv::Rect judged(0, 0, size, size);
    if (!region.isNull())
        ovClipAlignmentRegion(region, cv::Size(size, size), judged);
    // Half a pixel is the limit, so a transform rounded to whole pixels would not be enough for
    // shifts such as 6.3 and -4.7.
    const double error = ovTransformDistance(templateToImage(), pair.truth, corners(judged));
    QVERIFY2(error < 0.5, qPrintable(QString("corner error %1 px").arg(error)));
}

void tst_alignment::hybridRetryKeepsTheRegionOffset()
{
    // With the rigid hybrid, the swapped registration (template onto image) runs when the first
    // one is rejected. A maximum score between the two scores makes the retry the accepted one;
    // its transform must still carry the region's offset.
    const QRect region(70, 60, 150, 140);
    ovImage target(cv::Mat(), QStringLiteral("target"));

    // Reads a score out of the first log line with the given prefix, for example 12.5 from a line
    // ending in "score = 12.5". No such line gives -1, and a line without a readable number gives
    // 0, so the caller takes only values above 0.
    auto scoreOf = [](const LogCatcher& log, const QString& prefix) {
        for (const QString& t : log.texts)
            if (t.startsWith(prefix))
                return t.section("score = ", 1).toDouble();
        return -1.0;
    };
    // Boards of several seeds: the first on which the swapped registration scores lower.
    ovRegTest::ovBoardPair pair;
    // Declared outside the loop, because the second half of the test needs the images and scores
    // of the seed that was found.
    cv::Mat image8;
    cv::Mat templ8;
    double first = 0.0;
    double second = 0.0;
    bool found = false;
    for (unsigned seed = 1; seed <= 12 && !found; ++seed)
    {
        pair = ovRegTest::makeBoardPair(256, 2.0, 1.0, 0.0, cv::Point2d(4.0, -3.0), 250.0, seed);
        image8 = ovRegTest::workingCopy(pair.image16);
        templ8 = ovRegTest::workingCopy(pair.templ16);
        // A maximum score of 1 rejects both registrations, so both run and both scores appear in
        // the log. That is also why alignImage is expected to fail here.
        setSettings(&target, 1, false, "x4", 1, true);
        LogCatcher both;
        QVERIFY(!m->alignImage(&target, image8, templ8, region));
        first = scoreOf(both, "registration 1: ");
        second = scoreOf(both, "Second registration time: ");
        // A lower score is a better fit. The swapped registration must win by more than 1, and the
        // test above 0 also drops seeds for which no second score was found.
        found = second > 0.0 && second < first - 1.0;
    }
    QVERIFY(found);

    // The limit is the truncated mean of the two scores. With 44.0 and 40.0 it becomes 42, which
    // rejects the first registration and accepts the retry.
    setSettings(&target, 1, false, "x4", int((first + second) / 2), true);
    LogCatcher log;
    QVERIFY2(m->alignImage(&target, image8, templ8, region), qPrintable(log.texts.join(" | ")));
    QVERIFY(log.hasPrefix(QStringLiteral("Second registration time: "), 0));
    cv::Mat stored;
    bool imageToTemplate = false;
    m->lastAlignmentTransform(stored, imageToTemplate);
    // The retry is stored in the opposite direction, and this flag is the sign that the accepted
    // result is the swapped one. templateToImage inverts it before the comparison.
    QVERIFY(imageToTemplate);
    cv::Rect judged;
    // Judged at the region's corners, where a lost region offset of 70,60 would be far above the
    // half-pixel limit.
    ovClipAlignmentRegion(region, image8.size(), judged);
    const double error = ovTransformDistance(templateToImage(), pair.truth, corners(judged));
    QVERIFY2(error < 0.5, qPrintable(QString("corner error %1 px").arg(error)));
}

// Every failure leaves the pixels alone, sets the flag and says why; the template's tools are
// still copied.
void tst_alignment::failures_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<cv::Mat>("templ");
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("maxScore");
    QTest::addColumn<bool>("hybrid");
    QTest::addColumn<QRect>("region");
    // The log text is a prefix and is checked together with its level, so a row fails if the
    // alignment gives up for another reason than the one it names.
    QTest::addColumn<QString>("logText");
    QTest::addColumn<int>("logLevel");
    QTest::addColumn<int>("flags");

    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(128, 3.0, 1.0, 0.0, cv::Point2d(2, 1));
    const cv::Mat image = ovRegTest::workingCopy(pair.image16);
    const cv::Mat templ = ovRegTest::workingCopy(pair.templ16);
    const cv::Mat larger = ovRegTest::workingCopy(ovRegTest::makeBoardPair(160, 0, 1, 0, cv::Point2d()).templ16);
    const int error = ovImage::StatusAlignmentError;

    // The logged size is the distance between the tool's two points. A QRect 9 wide from 20 ends
    // at 28, so the width reads 8, and a height of 40 reads 39.
    QTest::newRow("region 9 wide") << image << templ << 0 << 1000 << false << QRect(20, 20, 9, 40)
                                   << "[Alignment Tool Error] Alignment ROI too small 20,20,8,39" << 2 << error;
    // The region starts at column 200 of an image 128 wide, so clipping leaves nothing of it.
    QTest::newRow("region outside the image") << image << templ << 0 << 1000 << false << QRect(200, 10, 30, 30)
                                              << "[Alignment Tool Error] Alignment ROI too small" << 2 << error;
    QTest::newRow("template larger than the image") << image << larger << 0 << 1000 << false << QRect()
                                                    << "[Alignment Tool Error] Template size 160 x 160" << 2 << error;
    // Mid-grey passes the dark or white check and fails later, because a constant image gives the
    // registration nothing to match.
    QTest::newRow("flat image") << cv::Mat(128, 128, CV_8U, cv::Scalar(128)) << templ << 0 << 1000 << false << QRect()
                                << "    registration image has no contrast" << 0 << error;
    QTest::newRow("score above the maximum")
        << image << templ << 0 << 1 << false << QRect() << "registration 1: " << 0 << error;
    // 7 is neither affine nor rigid. With hybrid on and a maximum of 1, the alignment must still
    // end with the error flag.
    QTest::newRow("unknown algorithm in hybrid mode")
        << image << templ << 7 << 1 << true << QRect() << "registration 1: " << 0 << error;
    // The message names registration 4, so the affine hybrid has to work through its retries
    // before it gives up.
    QTest::newRow("affine hybrid, every retry rejected")
        << image << templ << 0 << 1 << true << QRect() << "registration 4 error" << 0 << error;
    QTest::newRow("rigid hybrid, retry rejected")
        << image << templ << 1 << 1 << true << QRect() << "registration error" << 0 << error;
    // This row expects its own flag without the alignment error. The cast is needed because the
    // column holds an int and the enum value would not match its type.
    QTest::newRow("dark image") << cv::Mat(128, 128, CV_8U, cv::Scalar(3)) << templ << 0 << 1000 << false << QRect()
                                << "Image is dark or white , 3" << 0 << int(ovImage::StatusDarkOrWhite);
}

// Goes through applyTemplate, as opposed to recoversBoardTransforms, because the rule under test
// covers tools and template state as well as the alignment.
void tst_alignment::failures()
{
    QFETCH(cv::Mat, image);
    QFETCH(cv::Mat, templ);
    QFETCH(int, algorithm);
    QFETCH(int, maxScore);
    QFETCH(bool, hybrid);
    QFETCH(QRect, region);
    QFETCH(QString, logText);
    QFETCH(int, logLevel);
    QFETCH(int, flags);

    auto* t = new ovImage(templ.clone(), uniqueName("F"));
    m->registerTemplate(t);
    setSettings(t, algorithm, false, "x4", maxScore, hybrid);
    // The region reaches the alignment only through a tool on the template. Its points are the
    // first and last pixel of the rectangle, and a row without a region gets no such tool.
    if (!region.isNull())
        addTool(t, {QPointF(region.left(), region.top()), QPointF(region.right(), region.bottom())}, 0x10);
    addTool(t, {QPointF(30, 30), QPointF(50, 40)});

    ovImage* board = m->newImageFromMat(image.clone(), uniqueName("board"), QString());
    // applyTemplate takes only a template name and works on the processing image, so the board has
    // to be set first.
    m->setProcessingImage(board, false);
    board->setStatusFlags(ovImage::StatusAlignmentError); // a stale flag from before is cleared first
    const cv::Mat before = board->originalMat().clone();
    QSignalSpy applied(m, &ovCore_ImageManager::sigTemplateApplied);
    LogCatcher log;
    m->applyTemplate(t->name());

    QVERIFY2(log.hasPrefix(logText, logLevel), qPrintable(log.texts.join(" | ")));
    // An exact comparison: the dark image row would fail if the stale alignment error were still
    // set beside its own flag.
    QCOMPARE(board->statusFlags(), flags);
    QVERIFY(ovTest::sameMat(board->originalMat(), before));
    QCOMPARE(board->templateState().usingTemplate, t->name());
    // The board counts as transformed even after a failed alignment, although its pixels are
    // unchanged.
    QVERIFY(board->templateState().isTransformed());
    QCOMPARE(applied.count(), 1);
    // The template has two tools in the rows with a region, but only the ordinary one is copied;
    // the region tool is not.
    QCOMPARE(board->measurementTools().size(), 1);
    QVERIFY(!board->measurementTools().first()->isMovable());
}

// Follows one template through applyTemplate: alignment, state, file attributes and tools, and
// then a second template on the same board. Tools keep the template's coordinates, and it is the
// board's pixels that are resampled to fit under them.
void tst_alignment::templateToolsLandOnTheirFeatures()
{
    // A 16-bit board turned by 120 degrees and shifted; the template asks for rigid alignment with
    // the large-angle search inside an alignment region.
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(256, 120.0, 1.0, 0.0, cv::Point2d(5.0, -3.5));
    const QString name = uniqueName("T");
    auto* t = new ovImage(pair.templ16.clone(), name);
    m->registerTemplate(t);
    setSettings(t, 1, true, "x4");
    // The template's void settings as its file gives them.
    QVERIFY(t->templateState().fromAttribute(QStringLiteral("ShowSumInfo"), QStringLiteral("true")));
    QVERIFY(t->templateState().fromAttribute(QStringLiteral("REM_VerifyROI_Similarity"), QStringLiteral("0.75")));
    t->setProperty(Script, QStringLiteral("Smooth 1 1"));
    // The points lie inside the alignment region set below and more than 26 pixels from the image
    // border, as patchOffset requires.
    const QList<QPoint> features{{90, 96}, {160, 110}, {128, 165}};
    for (const QPoint& p : features)
        addTool(t, {QPointF(p), QPointF(p) + QPointF(12, 8)});
    addTool(t, {QPointF(10, 10), QPointF(20, 20)}, 0x10 | 0x1); // an earlier alignment tool: the last one counts
    addTool(t, {QPointF(40, 36), QPointF(219, 215)}, 0x10);

    ovImage* board = m->newImageFromMat(pair.image16.clone(), name + "_board", QString());
    m->setProcessingImage(board, false);
    addTool(board, {QPointF(5, 5), QPointF(9, 9)}); // replaced by the template's tools
    QSignalSpy applied(m, &ovCore_ImageManager::sigTemplateApplied);
    QSignalSpy removed(m, &ovCore_ImageManager::sigRemoveMeasurementTool);
    m->applyTemplate(name);

    QCOMPARE(applied.count(), 1);
    // One removal, for the single tool the board had before.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(board->statusFlags(), 0);
    QVERIFY(!board->templateState().hasAlignmentError());
    QCOMPARE(board->templateState().usingTemplate, name);
    QVERIFY(board->templateState().showsSumInfo());
    QCOMPARE(board->templateState().verifyRoiSimilarity, std::optional<double>(0.75));
    // The board's file stores that state under the names it always had, and reads it back, all
    // but the frame: a file holds the pixels as loaded.
    const QMap<QString, QString> stored = board->toXmlAttributes();
    const QMap<QString, QString> expected{{QStringLiteral("DPN_UsingTemplate"), name},
                                          {QStringLiteral("DPN_TransformedByTemplate"), QStringLiteral("true")},
                                          {QStringLiteral("DPN_AlignedToTemplate"), name},
                                          {QStringLiteral("DPN_AlignmentError"), QStringLiteral("false")},
                                          {QStringLiteral("DPN_ShowSumInfo"), QStringLiteral("true")},
                                          {QStringLiteral("DPN_REM_Defect_VerifyROI"), QStringLiteral("false")},
                                          {QStringLiteral("DPN_REM_VerifyROIMethod"), QStringLiteral("0")},
                                          {QStringLiteral("DPN_REM_VerifyROI_Capacity"), QStringLiteral("0")},
                                          {QStringLiteral("DPN_REM_VerifyROI_AccuracyRate"), QStringLiteral("0")},
                                          {QStringLiteral("DPN_REM_VerifyROI_Similarity"), QStringLiteral("0.75")}};
    // The fallback text keeps a missing attribute apart from one that is stored empty.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(stored.value(it.key(), QStringLiteral("(missing)")), it.value());
    ovImage reread(cv::Mat(4, 4, CV_8UC1, cv::Scalar(0)), QStringLiteral("reread"));
    reread.fromAttributes(stored);
    QCOMPARE(reread.templateState().usingTemplate, name);
    QCOMPARE(reread.templateState().alignedToTemplate(), name);
    // An empty optional, not false: the attribute was written as true, but a board read from its
    // file has not been transformed in memory.
    QVERIFY(!reread.templateState().transformed.has_value());
    QCOMPARE(reread.templateState().alignmentError, std::optional<bool>(false));
    QCOMPARE(reread.templateState().verifyRoiSimilarity, std::optional<double>(0.75));
    // The state is held in templateState alone and must not also turn up as a dynamic property.
    QVERIFY(!reread.property("UsingTemplate").isValid());
    QCOMPARE(reread.toXmlAttributes().value(QStringLiteral("DPN_REM_VerifyROI_Similarity")), QStringLiteral("0.75"));
    // The working copy used for registration must not replace the board's pixels: depth and size
    // stay those of the loaded image.
    QCOMPARE(board->originalMat().type(), CV_16UC1);
    QCOMPARE(board->originalMat().size(), pair.image16.size());
    QVERIFY(board->isRegistrationValid() || !board->registration().empty());

    // The copies sit where the template's tools sit, and the resampled image shows the template's
    // features under them.
    QCOMPARE(board->measurementTools().size(), features.size());
    for (int i = 0; i < features.size(); ++i)
    {
        const ovMTBase* copy = board->measurementTools().at(i);
        QVERIFY(!copy->isMovable());
        QCOMPARE(copy->pos(), t->measurementTools().at(i)->pos());
        const cv::Point offset =
            patchOffset(pair.templ16, board->originalMat(), cv::Point(features[i].x(), features[i].y()));
        // One pixel of tolerance, since the measured offset is a whole number and the board was
        // resampled and smoothed.
        QVERIFY2(std::abs(offset.x) <= 1 && std::abs(offset.y) <= 1,
                 qPrintable(QString("tool %1 is off by %2, %3").arg(i).arg(offset.x).arg(offset.y)));
    }

    // A second template aligns the board again, from its pixels as loaded with its own script,
    // never from the first template's frame; it replaces the tools.
    const cv::Mat transformed = board->originalMat().clone();
    auto* other = new ovImage(pair.templ16.clone(), uniqueName("T"));
    m->registerTemplate(other);
    // Affine without the large-angle search is asked of a board turned by 120 degrees. The checks
    // cover the changed pixels, the recorded template name and the replaced tools, not the quality
    // of this fit.
    setSettings(other, 0, false, "x4");
    other->setProperty(Script, QStringLiteral("Invert"));
    addTool(other, {QPointF(1, 1), QPointF(3, 3)});
    m->applyTemplate(other->name());
    QVERIFY(!ovTest::sameMat(board->originalMat(), transformed));
    QCOMPARE(board->templateState().alignedToTemplate(), other->name());
    // The second template's one tool has taken the place of the three earlier copies.
    QCOMPARE(board->measurementTools().size(), 1);
    QCOMPARE(board->templateState().usingTemplate, other->name());
    QCOMPARE(applied.count(), 2);

    // Unknown template names and a template as processing image change nothing.
    m->applyTemplate(QStringLiteral("no such template"));
    QCOMPARE(applied.count(), 2);
    // The template exists this time, but the processing image is itself a template. The signal
    // count staying at 2 shows that nothing was applied.
    m->setProcessingImage(other, false);
    m->applyTemplate(name);
    QCOMPARE(applied.count(), 2);
}

void tst_alignment::inspectUnknownImage()
{
    // Both start at the opposite of what is expected, so the checks pass only if the callback
    // really ran and passed false. It must run before judgeImageNamed returns, as no event loop is
    // spun in between.
    bool told = false;
    bool judged = true;
    m->judgeImageNamed(QStringLiteral("nobody.png"), QStringLiteral("T"), [&](bool done) {
        told = true;
        judged = done;
    });
    // No such image: told at once, not judged.
    QVERIFY(told);
    QVERIFY(!judged);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// meta-object code has to be included below, after the class.
OV_TEST_MAIN(tst_alignment)
#include "tst_alignment.moc"
