// The update checker's reading of an update description and its checks before anything is
// offered: a newer published version, a plain installer name and a matching SHA-256.
#include "ovTestSupport.h"

#include "platform/ovUpdateDescription.h"

#include <QCryptographicHash>
#include <QtTest>

// Feeds update descriptions built in memory through parsing and then through the judgement of the
// parsed offer, and checks installer names and hashes on their own. Parsing and judging are
// separate steps: a description can be read successfully and its offer still be refused, so
// several tests assert both results. A function ending in _data fills the table its partner
// fetches by column name, so names and types on both sides must agree. The tests share only
// constant data and can run in any order.
class tst_UpdateDescription : public QObject
{
    Q_OBJECT
private slots:
    void readsTheApplicationsElement();
    void readsAnotherRootAfterSayingSo_data();
    void readsAnotherRootAfterSayingSo();
    void refusesMalformedDescriptions_data();
    void refusesMalformedDescriptions();
    void offersOnlyNewerPublishedVersions_data();
    void offersOnlyNewerPublishedVersions();
    void keepsOnlyPlainInstallerNames_data();
    void keepsOnlyPlainInstallerNames();
    void verifiesTheInstallerHash();
};

namespace {
// toHex gives lower-case digits. The default arguments below and the hash test use this one value,
// so a default description carries the right hash for the content "installer".
const QByteArray kHash = QCryptographicHash::hash("installer", QCryptographicHash::Sha256).toHex();

// The defaults describe a published offer with a plain file name and a valid hash. A row that
// overrides one argument therefore fails or passes because of that argument alone.
QByteArray description(const QByteArray& version, const QByteArray& publish = "1",
                       const QByteArray& file = "ORVI-Setup.run", const QByteArray& hash = kHash)
{
    // Other stands first and carries 9.9.9, so a reader that took the first AppVersion in the
    // document would report major 9 instead of the version passed in.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ORVI><Other><AppVersion>9.9.9</AppVersion></Other>"
           "<ORVI-Kardo><Publish>" +
           publish + "</Publish><AppVersion>" + version +
           "</AppVersion><BuildTimes>4</BuildTimes><ChangeLogs>Faster reports</ChangeLogs><Filename>" + file +
           "</Filename><SHA256>" + hash + "</SHA256></ORVI-Kardo></ORVI>";
}
} // namespace

void tst_UpdateDescription::readsTheApplicationsElement()
{
    ovUpdateOffer offer;
    QString warning;
    QVERIFY(ovParseUpdateDescription(description("2.8.100"), QStringLiteral("ORVI-Kardo"), offer, warning));
    QCOMPARE(warning, QString());
    QVERIFY(offer.found);
    QCOMPARE(offer.publish, 1);
    QCOMPARE(offer.major, 2);
    QCOMPARE(offer.minor, 8);
    QCOMPARE(offer.build, 100);
    QCOMPARE(offer.changeLogs, QStringLiteral("Faster reports"));
    QCOMPARE(offer.fileName, QStringLiteral("ORVI-Setup.run"));
    QCOMPARE(offer.sha256, kHash);
    // A version of another shape is not taken; another application's element is not read.
    QVERIFY(ovParseUpdateDescription(description("2.8"), QStringLiteral("ORVI-Kardo"), offer, warning));
    // The offer still held major 2 from the first parse. Reading 0 here shows that a reused offer
    // does not keep an old version when the new one has two parts instead of three, although the
    // parse itself succeeds.
    QCOMPARE(offer.major, 0);
    QVERIFY(ovParseUpdateDescription(description("2.8.1"), QStringLiteral("Other"), offer, warning));
    // The 9 comes from the 9.9.9 of Other; 2 would mean that ORVI-Kardo had been read.
    QCOMPARE(offer.major, 9);
}

void tst_UpdateDescription::readsAnotherRootAfterSayingSo_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("offered");
    const QByteArray inside = "<ORVI-Kardo><Publish>1</Publish><AppVersion>2.8.1</AppVersion><Filename>ORVI.run"
                              "</Filename><SHA256>" +
                              kHash + "</SHA256></ORVI-Kardo>";
    QTest::newRow("other root, newer version") << "<Updates>" + inside + "</Updates>" << true;
    // The root name is compared with its case: orvi draws the same warning as Updates, and its
    // offer is still read.
    QTest::newRow("root in other case") << "<orvi>" + inside + "</orvi>" << true;
    QTest::newRow("other root, no hash")
        << QByteArray("<Updates><ORVI-Kardo><Publish>1</Publish><AppVersion>3.0.0</AppVersion><Filename>ORVI.run"
                      "</Filename></ORVI-Kardo></Updates>")
        << false;
    // The application's element is a child of the root, whatever the root is called.
    QTest::newRow("other root, element deeper") << "<Updates><Group>" + inside + "</Group></Updates>" << false;
    QTest::newRow("other root, empty") << QByteArray("<Updates/>") << false;
}

// A description under another root is said in the log and read all the same; what is offered is
// still held to a newer published version and a SHA-256 the download must carry.
void tst_UpdateDescription::readsAnotherRootAfterSayingSo()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, offered);
    ovUpdateOffer offer;
    QString warning;
    QVERIFY(ovParseUpdateDescription(xml, QStringLiteral("ORVI-Kardo"), offer, warning));
    QCOMPARE(warning, QStringLiteral("[AutoUpdater]: Root tag name error. Not ORVI"));
    // The installed version is 2.7.500. For 2.8.1 the minor decides, 8 over 7; in the refused rows
    // the offer lacks the hash or was not found at all, while the parse still returned true.
    QCOMPARE(ovIsOfferUsable(offer, 2, 7, 500), offered);
}

void tst_UpdateDescription::refusesMalformedDescriptions_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("warning");
    QTest::newRow("not XML") << QByteArray("<ORVI><a>") << "[AutoUpdater]: XML file error";
    // This document is well-formed, yet it must be refused: it declares an entity of its own and
    // uses it in the text.
    QTest::newRow("entities") << QByteArray("<!DOCTYPE ORVI [<!ENTITY a \"aaaa\">]><ORVI>&a;</ORVI>")
                              << "[AutoUpdater]: XML file error";
    QTest::newRow("deep") << "<ORVI>" + QByteArray("<a>").repeated(100) << "[AutoUpdater]: XML file error";
    // Nested elements inside a text element were read by a recursion per element.
    QTest::newRow("deep inside a text") << "<ORVI><ORVI-Kardo><ChangeLogs>" + QByteArray("<a>").repeated(100000) +
                                               QByteArray("</a>").repeated(100000) + "</ChangeLogs></ORVI-Kardo></ORVI>"
                                        << "[AutoUpdater]: XML file error";
}

void tst_UpdateDescription::refusesMalformedDescriptions()
{
    QFETCH(QByteArray, xml);
    ovUpdateOffer offer;
    QString warning;
    QVERIFY(!ovParseUpdateDescription(xml, QStringLiteral("ORVI-Kardo"), offer, warning));
    QTEST(warning, "warning");
    // Against an installed 0.0.0 nearly any version counts as newer, so this shows that a refused
    // description leaves nothing usable behind in the offer.
    QVERIFY(!ovIsOfferUsable(offer, 0, 0, 0));
}

void tst_UpdateDescription::offersOnlyNewerPublishedVersions_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("offered");
    // Installed: 2.7.500.
    QTest::newRow("newer build") << description("2.7.501") << true;
    // The parts are compared from the left: minor 8 beats 7 before build 1 is set against 500. In
    // the row with 1.9.999 major 1 loses to 2, whatever follows.
    QTest::newRow("newer minor, lower build") << description("2.8.1") << true;
    QTest::newRow("same version") << description("2.7.500") << false;
    QTest::newRow("older major, higher minor") << description("1.9.999") << false;
    QTest::newRow("not published") << description("3.0.0", "0") << false;
    // Version and publish flag would pass here, so the empty hash alone has to stop the offer. The
    // next row does the same for the file name.
    QTest::newRow("no hash") << description("3.0.0", "1", "ORVI-Setup.run", "") << false;
    QTest::newRow("file name with a folder") << description("3.0.0", "1", "../ORVI-Setup.run") << false;
}

void tst_UpdateDescription::offersOnlyNewerPublishedVersions()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, offered);
    ovUpdateOffer offer;
    QString warning;
    QVERIFY(ovParseUpdateDescription(xml, QStringLiteral("ORVI-Kardo"), offer, warning));
    QCOMPARE(ovIsOfferUsable(offer, 2, 7, 500), offered);
}

// A refused name comes back empty and is not shortened to its last part: ../../.bashrc must not
// become .bashrc. Two dots in a row are refused even without a separator, as in a..b, and a name
// of blanks counts as empty.
void tst_UpdateDescription::keepsOnlyPlainInstallerNames_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << "ORVI-2.8.1.run"
                           << "ORVI-2.8.1.run";
    QTest::newRow("parent folder") << "../../.bashrc"
                                   << "";
    QTest::newRow("absolute") << "/usr/bin/orvi"
                              << "";
    QTest::newRow("backslash") << "..\\evil.exe"
                               << "";
    QTest::newRow("hidden dots") << "a..b"
                                 << "";
    QTest::newRow("control character") << QStringLiteral("a\nb") << "";
    QTest::newRow("empty") << "  "
                           << "";
}

void tst_UpdateDescription::keepsOnlyPlainInstallerNames()
{
    QFETCH(QString, published);
    QTEST(ovSafeInstallerName(published), "kept");
}

void tst_UpdateDescription::verifiesTheInstallerHash()
{
    QVERIFY(ovInstallerMatches("installer", kHash));
    // The published hash may be written in either case of hex digits.
    QVERIFY(ovInstallerMatches("installer", kHash.toUpper()));
    QVERIFY(!ovInstallerMatches("installer!", kHash));
    // An empty expected hash must count as a mismatch, not as nothing to check.
    QVERIFY(!ovInstallerMatches("installer", QByteArray()));
}

QTEST_APPLESS_MAIN(tst_UpdateDescription)
#include "tst_updatedescription.moc"
