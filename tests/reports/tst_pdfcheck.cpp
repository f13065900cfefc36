// The check that a written report PDF is whole: a file as the PDF output writes it passes, a large
// one too; one cut anywhere, with a hole where a write failed, or with a table that points amiss,
// is refused.
#include "ovTestSupport.h"

#include "reports/ovPdfCheck.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QtTest>

namespace {
// A PDF as Qt's PDF output writes the reports: `pages` pages, each with a picture of noise
// `side` pixels wide (noise compresses badly: the file is about pages * side * side bytes).
bool writeReportLike(const QString& path, int pages, int side)
{
    QPdfWriter writer(path);
    writer.setResolution(96);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QRandomGenerator random(7);
    for (int p = 0; p < pages; ++p)
    {
        if (p > 0)
            writer.newPage();
        QImage noise(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y)
        {
            auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
            for (int x = 0; x < side; ++x)
                line[x] = random.generate() | 0xff000000u;
        }
        painter.drawText(20, 20, QStringLiteral("Page %1").arg(p + 1));
        painter.drawImage(QRect(20, 40, 600, 600), noise);
    }
    return painter.end();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The offset the cross-reference table gives for object `number`, or -1.
qint64 objectOffset(const QByteArray& pdf, int number)
{
    const int table = pdf.lastIndexOf("\nxref\n") + 1;
    if (table <= 0)
        return -1;
    const int first = pdf.indexOf('\n', pdf.indexOf('\n', table) + 1) + 1; // after "0 <count>"
    return pdf.mid(first + 20 * number, 10).toLongLong();
}
} // namespace

class tst_PdfCheck : public QObject
{
    Q_OBJECT
    QString m_folder;
    QByteArray m_whole;

private slots:
    void initTestCase()
    {
        m_folder = ovTest::makeTempFolder(QStringLiteral("pdfcheck"));
        const QString path = m_folder + QStringLiteral("/whole.pdf");
        QVERIFY(writeReportLike(path, 3, 60));
        m_whole = bytesOf(path);
        QVERIFY(m_whole.size() > 10000);
        QVERIFY(ovPdfIsWhole(path));
    }

    void damagedFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        const QByteArray w = m_whole;
        const auto holeAt = [&w](qint64 at, int size) {
            QByteArray d = w;
            for (int i = 0; i < size && at + i < d.size(); ++i)
                d[int(at + i)] = '\0';
            return d;
        };
        QTest::newRow("as written") << w << true;
        QTest::newRow("line ends after the end mark") << w + "\r\n\n  " << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("header only") << w.left(40) << false;
        for (const int quarter : {1, 2, 3})
            QTest::addRow("cut at %d quarters", quarter) << w.left(w.size() * quarter / 4) << false;
        QTest::newRow("cut in the end mark") << w.left(w.lastIndexOf("%%EOF") + 3) << false;
        QTest::newRow("cut in the table") << w.left(w.lastIndexOf("\nxref\n") + 60) << false;
        QTest::newRow("NUL bytes after the end") << w + QByteArray(4096, '\0') << false;
        QTest::newRow("all NUL") << QByteArray(w.size(), '\0') << false;
        QTest::newRow("4 KB hole from the first object on") << holeAt(objectOffset(w, 1), 4096) << false;
        QTest::newRow("8 bytes of hole at the fifth object") << holeAt(objectOffset(w, 5), 8) << false;
        QTest::newRow("hole over the table") << holeAt(w.lastIndexOf("\nxref\n") + 1, 20) << false;
        QByteArray shifted = w;
        const int entry = shifted.indexOf(" 00000 n", shifted.lastIndexOf("\nxref\n")) - 10;
        const QByteArray moved = QByteArray::number(shifted.mid(entry, 10).toLongLong() + 1).rightJustified(10, '0');
        shifted.replace(entry, 10, moved);
        QTest::newRow("table points beside an object") << shifted << false;
        QByteArray badStart = w;
        const int start = badStart.lastIndexOf("startxref") + 10;
        badStart.replace(start, 1, badStart.mid(start, 1) == "1" ? "2" : "1");
        QTest::newRow("start of the table amiss") << badStart << false;
        QByteArray notPdf = w;
        notPdf.replace(0, 5, "%PDX-");
        QTest::newRow("not a PDF") << notPdf << false;
        QByteArray hugeCount = w;
        const int section = hugeCount.indexOf('\n', hugeCount.lastIndexOf("\nxref\n") + 1) + 1;
        hugeCount.replace(section, hugeCount.indexOf('\n', section) - section, "0 99999999999");
        QTest::newRow("a section longer than the file") << hugeCount << false;
    }
    void damagedFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        const QString path = m_folder + QStringLiteral("/case.pdf");
        QVERIFY(ovTest::writeFile(path, bytes));
        QCOMPARE(ovPdfIsWhole(path), whole);
    }

    void missingOrFolderIsRefused()
    {
        QVERIFY(!ovPdfIsWhole(m_folder + QStringLiteral("/none.pdf")));
        QVERIFY(!ovPdfIsWhole(m_folder));
    }

    // A report of many large pages, tens of megabytes and hundreds of objects, passes whole and
    // is refused when its last megabyte is missing.
    void largeReportIsAccepted()
    {
        const QString path = m_folder + QStringLiteral("/large.pdf");
        QVERIFY(writeReportLike(path, 24, 1000));
        QVERIFY(QFileInfo(path).size() > 20 * 1000 * 1000);
        QVERIFY(ovPdfIsWhole(path));
        QFile f(path);
        QVERIFY(f.resize(f.size() - 1000 * 1000));
        QVERIFY(!ovPdfIsWhole(path));
        QVERIFY(QFile::remove(path));
    }
};

OV_TEST_MAIN(tst_PdfCheck)
#include "tst_pdfcheck.moc"
