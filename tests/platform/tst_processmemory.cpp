/*
 * Checks readings of the process's resident memory against /proc/self/status and against the
 * growth caused by a matrix of known size. The peak test resets the peak, takes a baseline, fills
 * and frees a matrix, then resets again, and is skipped where a reset fails.
 */
#include "ovTestSupport.h"

#include "image/ovMemoryManager.h"
#include "platform/ovProcessMemory.h"

#include <QFile>

class tst_processmemory : public QObject
{
    Q_OBJECT
private slots:
    void matchesProcStatus();
    void growsWithALargeMatrix();
    void peakFollowsAFreedMatrix();
};

void tst_processmemory::matchesProcStatus()
{
    QFile status("/proc/self/status");
    QVERIFY(status.open(QIODevice::ReadOnly));
    long long expected = -1;
    // The label is six characters, so "VmRSS:  5120 kB" yields 5120; without such a line -1 stays
    // and the next check fails.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            expected = line.mid(6).trimmed().split(' ').first().toLongLong();
    QVERIFY(expected > 0);
    const int kb = ovMemoryManager::processMemoryKB();
    QVERIFY(kb > 0);
    // Both readings are in KiB and taken moments apart.
    QVERIFY2(qAbs(kb - expected) < 16 * 1024, qPrintable(QString("%1 vs %2").arg(kb).arg(expected)));
}

void tst_processmemory::growsWithALargeMatrix()
{
    const int before = ovMemoryManager::processMemoryKB();
    cv::Mat big(8192, 8192, CV_16UC1);
    big.setTo(cv::Scalar(1234)); // touch every page
    const int after = ovMemoryManager::processMemoryKB();
    // 134217728 bytes still fit an int and give 131072 KB, so growth must exceed 117964.
    const int expectedKB = 8192 * 8192 * 2 / 1024;
    QVERIFY2(after - before > expectedKB * 9 / 10,
             qPrintable(QString("before %1 after %2 expected growth %3").arg(before).arg(after).arg(expectedKB)));
    QCOMPARE(big.at<quint16>(100, 100), quint16(1234));
}

// The peak keeps a matrix that is already freed, until it is started afresh.
void tst_processmemory::peakFollowsAFreedMatrix()
{
    if (!ovResetPeakResident())
        QSKIP("the peak cannot be reset here");
    const long long before = ovProcessPeakResidentKB();
    QVERIFY(before >= ovProcessResidentKB() - 1024);
    const long long expectedKB = 8192LL * 8192 * 2 / 1024;
    {
        // The inner scope frees the matrix before the peak is read.
        cv::Mat big(8192, 8192, CV_16UC1);
        big.setTo(cv::Scalar(1));
    }
    QVERIFY(ovProcessPeakResidentKB() - before > expectedKB * 9 / 10);
    QVERIFY(ovResetPeakResident());
    // A peak still holding the matrix would exceed this 65536 KB bound.
    QVERIFY(ovProcessPeakResidentKB() - ovProcessResidentKB() < expectedKB / 2);
}

OV_TEST_MAIN(tst_processmemory)
#include "tst_processmemory.moc"
