// Starts the test FTP servers of ftp_test_server.py and stops them again.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// One server process on 127.0.0.1; port() is 0 when it did not start. events() gives the
// lines the server printed since the last look (the scripted server reports what it did).
class FtpTestServer {
public:
    explicit FtpTestServer(const QStringList& args)
    {
        std::vector<std::string> strings = {NORVEL_PYTHON3, NORVEL_FTP_TEST_SERVER};
        for (const QString& a : args) strings.push_back(a.toStdString());
        std::vector<char*> argv;
        for (std::string& s : strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        out_ = pipeFds[0];
        const QString first = readLine(15000);
        port_ = first.toInt();
    }
    ~FtpTestServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    int port() const { return port_; }

    // Every line printed so far, waiting up to waitMs for at least one more.
    QStringList events(int waitMs = 300)
    {
        QStringList lines;
        for (QString line; !(line = readLine(lines.isEmpty() ? waitMs : 50)).isNull();) lines << line;
        return lines;
    }

private:
    QString readLine(int timeoutMs)
    {
        for (;;) {
            const qsizetype nl = buffer_.indexOf('\n');
            if (nl >= 0) {
                const QString line = QString::fromUtf8(buffer_.left(nl));
                buffer_.remove(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (out_ < 0 || ::poll(&p, 1, timeoutMs) <= 0) return {};
            char chunk[4096];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, n);
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    QByteArray buffer_;
};
