// The check that a saved report PDF is whole, on reports of 6, 20 and 60 pages of about a
// megabyte each (a picture of noise per page, as the PDF output writes them): ours looks at each
// object in place, in one pass over the file; the reference copies the rest of the file for every
// object it checks, as the check did before, and grows with the square of the file's size.
#include "benchIsolatedMain.h"

#include "reports/ovPdfCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>

namespace {
constexpr int kSide = 950; // pixels of a page's picture: about 1 MB each (as JPEG)

QString reportOf(int pages)
{
    static QTemporaryDir folder;
    static std::map<int, QString> made;
    auto found = made.find(pages);
    if (found != made.end())
        return found->second;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("report-%1.pdf").arg(pages));
    QPdfWriter writer(path);
    writer.setResolution(96);
    QPainter painter(&writer);
    QRandomGenerator random(pages);
    for (int p = 0; p < pages; ++p)
    {
        if (p > 0)
            writer.newPage();
        QImage noise(kSide, kSide, QImage::Format_RGB32);
        for (int y = 0; y < kSide; ++y)
        {
            auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
            for (int x = 0; x < kSide; ++x)
                line[x] = random.generate() | 0xff000000u;
        }
        painter.drawText(20, 20, QStringLiteral("Page %1").arg(p + 1));
        painter.drawImage(QRect(20, 40, 600, 600), noise);
    }
    painter.end();
    made[pages] = path;
    return path;
}

bool isDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The check as it was: a copy of the rest of the file for every object.
bool referenceIsWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size() || !bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        return false;
    const int startxref = bytes.lastIndexOf("startxref");
    if (startxref < 0)
        return false;
    const QList<QByteArray> tail = bytes.mid(startxref + 9).simplified().split(' ');
    if (tail.size() != 2 || !isDigits(tail.at(0)) || tail.at(1) != "%%EOF")
        return false;
    const qint64 table = tail.at(0).toLongLong();
    if (table <= 0 || table >= startxref || !bytes.mid(int(table)).startsWith("xref"))
        return false;
    int at = bytes.indexOf('\n', int(table)) + 1;
    int objects = 0;
    while (at > 0 && at < startxref && !bytes.mid(at).startsWith("trailer"))
    {
        const int lineEnd = bytes.indexOf('\n', at);
        if (lineEnd < 0)
            return false;
        const QList<QByteArray> head = bytes.mid(at, lineEnd - at).simplified().split(' ');
        if (head.size() != 2 || !isDigits(head.at(0)) || !isDigits(head.at(1)))
            return false;
        const int first = head.at(0).toInt();
        const int count = head.at(1).toInt();
        at = lineEnd + 1;
        if (count < 0 || at + qint64(count) * 20 > startxref)
            return false;
        for (int i = 0; i < count; ++i, at += 20)
        {
            const QByteArray entry = bytes.mid(at, 20);
            if (entry.size() != 20 || entry.at(17) == 'f')
                continue;
            if (entry.at(17) != 'n' || !isDigits(entry.left(10)))
                return false;
            const qint64 offset = entry.left(10).toLongLong();
            if (offset <= 0 || offset >= table ||
                !bytes.mid(int(offset)).startsWith(QByteArray::number(first + i) + " 0 obj"))
                return false;
            ++objects;
        }
    }
    return at > 0 && objects > 0;
}

void run(benchmark::State& state, bool (*check)(const QString&))
{
    const QString path = reportOf(int(state.range(0)));
    for (auto _ : state)
    {
        const bool whole = check(path);
        if (!whole)
            state.SkipWithError("a whole report was refused");
        benchmark::DoNotOptimize(whole);
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_ReportCheck_Ours(benchmark::State& state)
{
    run(state, ovPdfIsWhole);
}

void BM_ReportCheck_Reference(benchmark::State& state)
{
    run(state, referenceIsWhole);
}
} // namespace

BENCHMARK(BM_ReportCheck_Ours)->Arg(6)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);
// The 60-page report takes the reference over a minute a run.
BENCHMARK(BM_ReportCheck_Reference)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
