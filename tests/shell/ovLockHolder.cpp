// Not a test: another program holding a file's lock, as QSettings and ORVI take it. Locks the
// file named by its argument, writes "held" once it holds it, and lets go when its input ends.
#include <QCoreApplication>
#include <QLockFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QLockFile lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.tryLock(0))
        return 1;
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF)
    {}
    lock.unlock();
    return 0;
}
