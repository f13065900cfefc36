// Another program of the same user that sends one datagram to a port of ours: a child process
// that holds nothing of the test process (no socket of it stays open there) and keeps its own
// socket open until the object goes, so that whoever checks the sender finds it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

struct ForeignSender
{
    pid_t pid = -1;
    int release = -1;
    ForeignSender(const QByteArray& datagram, quint16 port)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0)
        {
            // Only system calls from here on: the child of a threaded process.
            ::dup2(fds[0], 3);
            if (::syscall(SYS_close_range, 4u, ~0u, 0u) != 0)
                for (int fd = 4; fd < 4096; ++fd)
                    ::close(fd);
            const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::sendto(s, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            char byte;
            while (::read(3, &byte, 1) > 0)
            {}
            ::_exit(0);
        }
        ::close(fds[0]);
        release = fds[1];
    }
    ~ForeignSender()
    {
        if (release >= 0)
            ::close(release);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
    }
};
