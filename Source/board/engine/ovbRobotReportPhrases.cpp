// The phrases of the inspection reports, as the dock shows them in the interface language
// (ovbRobot::shownReportText). The reports themselves stay in English: peers and files read them.
#include "board/engine/ovbReportText.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
// Nothing reads this array at run time: QT_TRANSLATE_NOOP leaves each string as it is and marks it
// for lupdate, which collects it under the context "ovbRobotReport". shownReportPhrase looks up
// under the same context, so the two names must stay equal. An entry takes effect only if it
// equals, letter for letter, the key built from a report phrase. A comma or colon ends a phrase,
// so "no template reference for land area, template length: inspect the template first" is looked
// up as three keys; that is why such items stand here both with the leading words and alone.
[[maybe_unused]] const char* const kReportPhrases[] = {
    QT_TRANSLATE_NOOP("ovbRobotReport", "check angle"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "angle in image"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "not measured"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no land to take a direction from"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "none"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "the land is about as long as wide"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined base angle"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined template angle"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined angle offset"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "current angle offset"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check land area"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check land volume"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check land size"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check land count"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check land roundness"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check length"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check end overhang"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check side overhang"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check leads"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check sections"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "check edge"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "inspection failed"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "compare to base area"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "compare to template area"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "compare to base volume"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "compare template volume"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined area ratio"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined area value"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined volume ratio"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined volume value"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "current area value"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "current volume value"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "ratio"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined end overhang"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "current end overhang"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined side overhang"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "current side overhang"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined bounding rect"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "current bounding rect"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined base length"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined template length"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "current length"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined length offset"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "current roundness"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "defined minimum roundness"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "minimum roundness"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "inspect the template first"),
    // What a land or chip robot still needs from its template ("no template reference for land
    // area, template length: inspect the template first").
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template reference for land area"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template reference for land volume"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template reference for template land box"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template reference for template length"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template reference for template angle"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template reference for template chip box"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template reference for template chip length"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "land area"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "land volume"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "template land box"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "template length"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "template angle"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "template chip box"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "template chip length"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template chip box to compare with"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template chip length to compare with"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "land count in image"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "land count in template"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "use ratio"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "use area"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "use size"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "auto threshold"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "sigma"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "size range"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "land size"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "leads"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "sections"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "threshold"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "threshold difference"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "image chip edge"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "s%1 area range"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "s%1 volume range"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "s%1 land area"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "s%1 land volume"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "s%1 auto threshold"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "s%1 size range"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "s%1 land size"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "base area"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "base volume"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "blob count"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "Possible Solder Balls"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "Size Matched Solder Balls"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "No Solder Ball"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "size"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "roundness"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "solder width"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "width error"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "parameter error"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "the region lies outside the image or is under 10 pixels"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "the image has no grey pixels for the region"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "the scan line is not drawn"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "the pins changed during the inspection"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "the leads changed during the inspection"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template area to compare with"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template volume to compare with"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template land box to compare with"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template length to compare with"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no template angle to compare with"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "no land found"),
    // The ring's grey statistics: mean and deviation outside, on and inside the ring, and per
    // quarter of the region.
    QT_TRANSLATE_NOOP("ovbRobotReport", "outer ms"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "segme ms"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "inner ms"),
    QT_TRANSLATE_NOOP("ovbRobotReport", "q%1"),
    // A parameter out of its range ("LandCount = 0 is outside 1..3600"): the name stays.
    QT_TRANSLATE_NOOP("ovbRobotReport", "is outside %1"),
};

// One phrase of a report: its numbers stand for %1, %2... in the translation looked up.
QString shownReportPhrase(const QString& phrase)
{
    // For "s2 land area" the key ends up as "s%1 land area" and the numbers as the single entry
    // "2", so one translation serves s1, s2 and s3 alike.
    QString key;
    QStringList numbers;
    // The loop header has no step: both branches below move i themselves, by one character or by a
    // whole number.
    for (int i = 0; i < phrase.size();)
    {
        if (!phrase.at(i).isDigit())
        {
            key += phrase.at(i++);
            continue;
        }
        // A run of digits counts as one number, so "3600" becomes one marker and not four.
        int end = i;
        while (end < phrase.size() && phrase.at(end).isDigit())
            ++end;
        // The number is appended before the marker is written, so the list size is already the
        // marker's number: %1 for the first, %2 for the second. In the other order the count would
        // start at %0, which no entry of the table uses.
        numbers << phrase.mid(i, end - i);
        key += QLatin1Char('%') + QString::number(numbers.size());
        i = end;
    }
    // translate() takes a plain char pointer, so the UTF-8 bytes are held in a named array that
    // outlives the call.
    const QByteArray source = key.toUtf8();
    QString shown = QCoreApplication::translate("ovbRobotReport", source.constData());
    // translate() hands the source text back when it finds no translation. The phrase is then
    // returned as it came, with its numbers still in place; parameter names such as "LandCount",
    // which are not in the table, pass through unchanged this way.
    if (shown == key)
        return phrase;
    // arg() fills the lowest marker that is left, so the first number goes to %1 even where the
    // translation puts %2 in front of it. A translation must keep the markers of its key: if it
    // dropped %1 but kept %2, the first number would land in %2.
    for (const QString& number : qAsConst(numbers))
        shown = shown.arg(number);
    return shown;
}
} // namespace

// Walks the text once and separates runs that begin with a letter, which go through
// shownReportPhrase, from the other characters, which are copied. "LandCount = 0 is outside
// 1..3600" gives the phrases "LandCount" and "is outside 1", the second looked up as "is outside
// %1", while "= 0 " and "..3600" are copied. An empty text comes back empty.
QString ovbShownReportText(const QString& stored)
{
    // The report is kept (and sent to peers) in English; each phrase, a run of words between the
    // signs and numbers of a line ("angle in image    = 12"), is shown in the interface language.
    QString shown;
    // The stored length is only a first estimate; a longer translation makes the string grow.
    shown.reserve(stored.size());
    const int n = stored.size();
    int i = 0;
    while (i < n)
    {
        // Only a letter opens a phrase, though digits may continue one: the 12 after an equals
        // sign is copied as a value, while the 2 of "s2 land area" belongs to its phrase. Signs
        // and line breaks are copied here too.
        if (!stored.at(i).isLetter())
        {
            shown += stored.at(i++);
            continue;
        }
        // A run goes on over letters, digits, spaces and apostrophes, so a phrase of several words
        // is looked up whole. A line break is none of these and ends the run, which keeps a phrase
        // within one line.
        int end = i;
        while (end < n && (stored.at(end).isLetterOrNumber() || stored.at(end) == QLatin1Char(' ') ||
                           stored.at(end) == QLatin1Char('\'')))
            ++end;
        // The padding in front of an equals sign falls into the run but is not part of the table's
        // phrases, so it is cut off before the lookup. In "angle in image    = 12" the run has 18
        // characters and the phrase 14.
        int phraseEnd = end;
        while (phraseEnd > i && stored.at(phraseEnd - 1) == QLatin1Char(' '))
            --phraseEnd;
        shown += shownReportPhrase(stored.mid(i, phraseEnd - i));
        // The spaces that were cut off are put back in the same number; without them the
        // translated phrase would touch the sign after it.
        shown += stored.mid(phraseEnd, end - phraseEnd);
        // The letter at i passes the run's own test, so end lies at least one past i and the loop
        // moves on.
        i = end;
    }
    return shown;
}
