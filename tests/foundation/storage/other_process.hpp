// Another process for a test: it runs a body, tells the test what the body answered, and
// stays until the test lets it go (an exit of its own, without clean-up) or kills it
// (SIGKILL, as a crash or a power loss would end it). Everything is ordered by the pipes
// between the two, never by time.
#pragma once

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class OTHER_PROCESS
{
public:
    explicit OTHER_PROCESS(const std::function<std::string()> &body)
    {
        int told[2], stay[2];
        if (::pipe(told) != 0) return;
        if (::pipe(stay) != 0)
        {
            ::close(told[0]);
            ::close(told[1]);
            return;
        }
        child = ::fork();
        if (child == 0)
        {
            ::close(told[0]);
            ::close(stay[1]);
            const std::string answer = body();
            const char *at = answer.c_str();
            for (std::size_t left = answer.size() + 1; left > 0;)
            {
                const ssize_t n = ::write(told[1], at, left);
                if (n <= 0) break;
                at += n;
                left -= static_cast<std::size_t>(n);
            }
            // A byte lets it go. The end of the pipe is no sign: processes started after
            // this one hold the pipe's other end as well.
            char byte;
            while (::read(stay[0], &byte, 1) < 0 && errno == EINTR)
            {
            }
            ::_exit(0);
        }
        ::close(told[1]);
        ::close(stay[0]);
        if (child < 0)
        {
            ::close(told[0]);
            ::close(stay[1]);
            return;
        }
        stayOpen = stay[1];
        char byte;
        while (::read(told[0], &byte, 1) == 1 && byte != 0)
            answer += byte;
        ::close(told[0]);
    }
    ~OTHER_PROCESS() { Kill(); }
    OTHER_PROCESS(const OTHER_PROCESS &) = delete;
    OTHER_PROCESS &operator=(const OTHER_PROCESS &) = delete;

    bool Started() const { return child > 0; }
    const std::string &Answer() const { return answer; }

    // Ends the process as a crash would, and waits until it is gone.
    void Kill()
    {
        if (child <= 0) return;
        ::kill(child, SIGKILL);
        End();
    }
    // Lets the process end by itself (no destructor of the body's runs), and waits for it.
    void Finish()
    {
        if (child <= 0) return;
        const char go = 1;
        if (::write(stayOpen, &go, 1) != 1) ::kill(child, SIGKILL);
        End();
    }

private:
    void End()
    {
        ::close(stayOpen);
        int status = 0;
        ::waitpid(child, &status, 0);
        child = -1;
    }

    pid_t child = -1;
    int stayOpen = -1;
    std::string answer;
};
