// A pipe (FIFO) that tells whether anyone opened it for reading. A thread keeps opening it for
// writing without blocking: that succeeds only while a reader has it open (else ENXIO). Each
// success is counted and the writer closed at once, which also frees a reader blocked in open()
// or read(): code that would hang on the pipe fails the test instead of stopping it.
// A step given to the watch runs between the looks (the tests swap names with it).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoWatch
{
public:
    // `fifo` is made here (it must not exist yet); watch it under that name even when other
    // names (hard links) of it are moved around.
    explicit FifoWatch(const QString& fifo, std::function<void()> step = {})
        : m_name(QFile::encodeName(fifo)), m_step(std::move(step))
    {
        m_made = ::mkfifo(m_name.constData(), 0600) == 0;
        if (m_made)
            m_thread = std::thread([this]() { run(); });
    }
    ~FifoWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool isMade() const { return m_made; }
    // How many times a reader had the pipe open.
    int readersSeen() const { return m_readers; }
    // How many looks were taken (to know the watch ran while the code under test did).
    int looks() const { return m_looks; }

private:
    void run()
    {
        while (!m_stop)
        {
            const int fd = ::open(m_name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
            {
                ++m_readers;
                ::close(fd);
            }
            ++m_looks;
            if (m_step)
                m_step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    QByteArray m_name;
    std::function<void()> m_step;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_readers{0};
    std::atomic<int> m_looks{0};
    std::thread m_thread;
};

// Puts the object named `source` at `target` in one step (a hard link renamed over the name), so
// that `target` holds now a regular file, now a pipe, and is never missing.
inline void placeAt(const QString& source, const QString& target)
{
    const QByteArray temporary = QFile::encodeName(target + QStringLiteral(".swap"));
    ::unlink(temporary.constData());
    if (::link(QFile::encodeName(source).constData(), temporary.constData()) == 0)
        ::rename(temporary.constData(), QFile::encodeName(target).constData());
}
