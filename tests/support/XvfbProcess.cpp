/*
 * Forks an Xvfb that inherits the write end of a pipe, then polls the read end until a whole line
 * with the display number arrives. If the pipe, the fork or the exec fails, or the deadline
 * passes, the display name stays empty. The destructor terminates the child and reaps it, so no
 * zombie is left.
 */
#include "tests/support/XvfbProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

XvfbProcess::XvfbProcess(const std::string& screen, const std::vector<std::string>& extra)
{
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> words = {"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                      "-nolisten", "tcp", "-noreset"};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // argv points into the strings of words, which must not change from here to the exec.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a crashed owner
        close(fds[0]);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held its own write end, a child that died early would give no end of file.
    close(fds[1]);
    // Xvfb writes its display number once it takes connections.
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (_pid > 0 && number.find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, size_t(n));
    }
    close(fds[0]);
    // "7\n" becomes ":7"; a number without its newline may be cut short and is not used.
    if (number.find('\n') != std::string::npos) _display = ":" + number.substr(0, number.find('\n'));
}

XvfbProcess::~XvfbProcess()
{
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
}
