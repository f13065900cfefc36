// Without libFuzzer a fuzz target is a plain program that replays inputs: every file named on
// the command line, and every file of every folder named there, in name order. CTest runs it
// over the target's seed corpus, so each input that once found a fault stays a test.
#include "ovFuzzSupport.h"

#include "platform/ovProcessMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i)
    {
        const QString path = QFile::decodeName(argv[i]);
        if (QFileInfo(path).isDir())
        {
            const QDir dir(path);
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                files << dir.filePath(name);
        }
        else
        {
            files << path;
        }
    }
    if (files.isEmpty())
    {
        std::fprintf(stderr, "usage: %s <input file or folder>...\n", argv[0]);
        return 2;
    }
    for (const QString& path : files)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
        {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray input = file.readAll();
        std::fprintf(stderr, "replaying %s (%d bytes)\n", qPrintable(QFileInfo(path).fileName()), int(input.size()));
        // As libFuzzer's memory limit: an input that makes the process grow past the guard fails
        // the run, whether or not the program survived it.
        const bool peakKnown = ovResetPeakResident();
        const long long before = peakKnown ? ovProcessPeakResidentKB() : ovProcessResidentKB();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
        const long long grownKB = (peakKnown ? ovProcessPeakResidentKB() : ovProcessResidentKB()) - before;
        if (grownKB > ovFuzz::inputLimitMB * 1024LL)
        {
            std::fprintf(stderr, "%s took %lld MB, past the memory guard of %d MB\n",
                         qPrintable(QFileInfo(path).fileName()), grownKB / 1024, ovFuzz::inputLimitMB);
            return 1;
        }
    }
    std::fprintf(stderr, "replayed %d inputs\n", int(files.size()));
    return 0;
}
