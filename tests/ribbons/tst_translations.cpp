// Translations: every text of the code that lupdate extracts (ORVI and the side programs share
// one set of translation sources) has a finished Korean, Chinese and Japanese translation whose
// placeholders, line breaks and ampersands match the English text; and the translations built
// beside the program serve those texts.
#include "ovTestSupport.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {
// Checks the translations from both ends of the build. initTestCase copies the three .ts sources
// into a temporary folder and lets lupdate merge the current texts of the code into the copies;
// two tests then parse those copies with readTs, which yields one Entry per message, and either
// judge each entry with fault or look for particular texts. The last test ignores the copies and
// loads the .qm files from the lang folder beside the executable. The copies are shared state, so
// nothing may read them before initTestCase has finished, an order that Qt Test keeps.
struct Entry
{
    QString context;
    QString source;
    QString translation;
    QString type;
};

// Streams through the file once and collects an entry at each translation element. A file that
// cannot be opened gives an empty list, and malformed XML ends the loop with the entries read so
// far, so callers have to check that they got enough.
QList<Entry> readTs(const QString& path)
{
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    // Kept outside the loop because a .ts file names a context once, ahead of its messages; each
    // message that follows copies the latest name.
    QString context;
    Entry entry;
    while (!xml.atEnd())
    {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            entry = Entry{context, QString(), QString(), QString()};
        else if (xml.name() == QLatin1String("source"))
            entry.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
        {
            // The attribute has to be taken before the text: readElementText moves the reader on
            // to the end tag, where the attributes are no longer available.
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural forms come as child elements; their texts are read together.
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // In a .ts message the translation follows the source, so the entry has its context,
            // source, type and text by now.
            entries.append(entry);
        }
    }
    return entries;
}

// Gives the distinct placeholders in sorted order, so two texts compare equal whatever their word
// order: "%1 of %2" and "%2: %1" both yield %1, %2. A placeholder used twice counts once. The sort
// is needed because a QSet has no dependable order.
QStringList placeholders(const QString& text)
{
    // The digits are matched greedily, so "%12" is one placeholder and not "%1" followed by a 2.
    // "%L1" and "%1" count as different.
    static const QRegularExpression pattern(QStringLiteral("%L?\\d+|%n|%v|%m"));
    QSet<QString> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    QStringList sorted = found.values();
    sorted.sort();
    return sorted;
}

// Tells whether a text has a keyboard mnemonic. Doubled ampersands, which show as a plain one, are
// taken out first: "R&&D" becomes "RD" and has none, "&File" has one, and "A & B" has none because
// a space follows. The text is passed by value since remove changes it.
bool hasAccelerator(QString text)
{
    static const QRegularExpression pattern(QStringLiteral("&[^&\\s]"));
    return pattern.match(text.remove(QStringLiteral("&&"))).hasMatch();
}

// Why a translation is not ready, or empty when it is.
QString fault(const Entry& e)
{
    // Text that is only white space counts as missing even when the entry is marked finished. This
    // comes first so that an untranslated entry is reported as such and not as a placeholder
    // mismatch.
    if (e.type == QLatin1String("unfinished") || e.translation.trimmed().isEmpty())
        return QStringLiteral("unfinished");
    if (placeholders(e.source) != placeholders(e.translation))
        return QStringLiteral("placeholders differ");
    if (e.source.count(QLatin1Char('\n')) != e.translation.count(QLatin1Char('\n')))
        return QStringLiteral("line breaks differ");
    // Only the presence of a mnemonic is compared, not its letter or place, so "&Open" may become
    // a translation that ends in "(&O)". Doubled ampersands must agree in number.
    if (e.source.count(QStringLiteral("&&")) != e.translation.count(QStringLiteral("&&")) ||
        hasAccelerator(e.source) != hasAccelerator(e.translation))
        return QStringLiteral("ampersands differ");
    return QString();
}
} // namespace

class tst_translations : public QObject
{
    Q_OBJECT
private:
    // Holds the refreshed .ts copies for the whole run; the folder and its contents go away with
    // the test object.
    QTemporaryDir m_refreshed;

private slots:
    void initTestCase();
    void everyTextTranslated_data();
    void everyTextTranslated();
    void textsBuiltWithHelpersAreExtracted_data();
    void textsBuiltWithHelpersAreExtracted();
    void builtTranslationsServeTheTexts_data();
    void builtTranslationsServeTheTexts();
};

// The translation sources are refreshed from the code into a copy, as the update script does:
// a text that is new in the code and not yet translated comes in unfinished.
void tst_translations::initTestCase()
{
    QVERIFY(m_refreshed.isValid());
    const QString root = QStringLiteral(ORVI_SOURCE_ROOT);
    // With -no-obsolete, texts that have left the code are dropped from the copies and so are not
    // judged. The -ts switch stays last because the file names appended in the loop below belong
    // to it.
    QStringList arguments{"-silent",     "-locations", "none",           "-no-obsolete",
                          "-extensions", "cpp,h",      root + "/Source", "-ts"};
    for (const char* language : {"ko", "zh", "ja"})
    {
        const QString name = QStringLiteral("orvi_%1.ts").arg(QLatin1String(language));
        // lupdate rewrites the files it is given, so it gets copies and the source tree stays
        // unchanged.
        QVERIFY(QFile::copy(root + "/Source/ovLanguages/" + name, m_refreshed.filePath(name)));
        arguments << m_refreshed.filePath(name);
    }
    QProcess lupdate;
    lupdate.setWorkingDirectory(root);
    lupdate.start(QStringLiteral(ORVI_LUPDATE), arguments);
    // False both when the tool could not be started and when it runs longer than 120000 ms, which
    // is two minutes.
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    // The exit code has a meaning only after a normal exit, so both are checked.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAllStandardError().constData());
}

void tst_translations::everyTextTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Korean") << "ko";
    QTest::newRow("Chinese") << "zh";
    QTest::newRow("Japanese") << "ja";
}

void tst_translations::everyTextTranslated()
{
    QFETCH(QString, language);
    const QList<Entry> entries = readTs(m_refreshed.filePath(QStringLiteral("orvi_%1.ts").arg(language)));
    // An unreadable or nearly empty file would produce no faults and pass, so a minimum number of
    // entries is required first.
    QVERIFY(entries.size() > 1000);
    QStringList faults;
    for (const Entry& e : entries)
    {
        const QString why = fault(e);
        if (!why.isEmpty())
            faults << QStringLiteral("[%1] \"%2\": %3").arg(e.context, e.source, why);
    }
    // The message gives the full count but lists at most the first 25 faults, which keeps the
    // output readable when many texts are new.
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 entries need a translator "
                                                         "(scripts/update-translations.sh lists them):\n")
                                              .arg(faults.size()) +
                                          faults.mid(0, 25).join(QLatin1Char('\n'))));
}

// Texts handed to a helper that translates them later (panel builders, menu builders, the
// side programs' own translate calls) are only extracted when they are marked in the code.
void tst_translations::textsBuiltWithHelpersAreExtracted_data()
{
    // Both columns must equal the extracted entry character for character, including HTML tags and
    // placeholders such as those in "Area(%1%2)".
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::newRow("tab name") << "ovTopRibbon"
                              << "IMAGE";
    QTest::newRow("window's tab") << "ovMainWindow"
                                  << "VOID INSPECTION";
    QTest::newRow("BGA panel group") << "ovbPara_BGA"
                                     << "Pin Segmentation";
    QTest::newRow("general panel combo") << "ovbPara_General"
                                         << "Ratio";
    QTest::newRow("general panel roundness tip")
        << "ovbPara_General"
        << "<html><head/><body><p>Check the roundness of segmented area.</p></body></html>";
    QTest::newRow("general panel wrong part tip")
        << "ovbPara_General"
        << "<html><head/><body><p>Check Wrong Part by solder height.</p><p>C-Chip has lower solder height (intensity "
           "difference)</p><p>Other chips (R,L) have higher solder height.</p></body></html>";
    QTest::newRow("board status caption") << "ovbStatus_Simple"
                                          << "Good Count";
    QTest::newRow("template menu") << "ovDock_Templates"
                                   << "Apply Template";
    QTest::newRow("library time list") << "ovDatabase_MainUI"
                                       << "Last Import";
    QTest::newRow("filter button") << "ovFilter_ParaGaussian"
                                   << "Gaussian";
    QTest::newRow("report column") << "ovMTReportFormat"
                                   << "Area(%1%2)";
    QTest::newRow("remote log") << "VTask"
                                << "Total inspection time: %1 ms";
    QTest::newRow("folder watcher form") << "ovDirectoryWatcherClass"
                                         << "Inspection Mode";
}

void tst_translations::textsBuiltWithHelpersAreExtracted()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    // One language is enough here, because the same lupdate run puts the extracted texts into all
    // three files.
    const QList<Entry> entries = readTs(m_refreshed.filePath(QStringLiteral("orvi_ko.ts")));
    // The context must match as well as the text: Qt looks translations up by both, so the same
    // words under another class would not serve this one.
    const bool found = std::any_of(entries.cbegin(), entries.cend(),
                                   [&](const Entry& e) { return e.context == context && e.source == source; });
    QVERIFY2(found, qPrintable(context + QLatin1String(": ") + source));
}

void tst_translations::builtTranslationsServeTheTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Korean tab") << "ko"
                                << "ovTopRibbon"
                                << "IMAGE" << QStringLiteral("이미지");
    QTest::newRow("Korean void tab") << "ko"
                                     << "ovMainWindow"
                                     << "VOID INSPECTION" << QStringLiteral("보이드 검사");
    QTest::newRow("Chinese tab") << "zh"
                                 << "ovMainWindow"
                                 << "PCB INSPECTION" << QStringLiteral("PCB 检测");
    QTest::newRow("Japanese panel") << "ja"
                                    << "ovbPara_BGA"
                                    << "Pin Segmentation" << QStringLiteral("ピンの分割");
    QTest::newRow("Japanese watcher") << "ja"
                                      << "ovDirectoryWatcherClass"
                                      << "Inspection Mode" << QStringLiteral("検査モード");
}

void tst_translations::builtTranslationsServeTheTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    // For "ko" this gives lang/orvi_ko.qm below the folder of the test executable.
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/lang/orvi_%1.qm").arg(language);
    QTranslator translator;
    QVERIFY2(translator.load(built), qPrintable(built));
    // translate returns an empty string for a text it does not hold, so a missing entry fails the
    // comparison just as a wrong one does.
    QCOMPARE(translator.translate(context.toLatin1().constData(), source.toUtf8().constData()), expected);
}

OV_TEST_MAIN(tst_translations)
#include "tst_translations.moc"
