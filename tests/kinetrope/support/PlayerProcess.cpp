/*
 * Starts a program with fork and execve, sends its output to two temporary files and learns of its
 * end through waitpid. Once running() or wait() has collected the exit status, it stays in _status
 * and running() answers false without using the pid, which the system may by then have given to
 * another process. That is why signal() and the destructor ask running() before they send
 * anything.
 */
#include "PlayerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <chrono>
#include <fstream>
#include <cstdlib>
#include <sstream>
#include <thread>

bool waitFor(const std::function<bool()>& pred, int timeoutMs)
{
    // pred is tried before the clock is read, so it runs at least once even with a timeout of 0. A
    // slow pred can overrun the timeout, which is checked only between calls.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

namespace {

std::string tempFile(const char* stem)
{
    std::string path = std::string(P_tmpdir) + "/" + stem + "XXXXXX";
    // mkstemp fills in the six X's and creates the file, which is why the child can open it
    // without O_CREAT.
    int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    return path;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

PlayerProcess::PlayerProcess(const std::string& program, const std::vector<std::string>& args,
                             const Environment& env)
    : _outPath(tempFile("player-out")), _errPath(tempFile("player-err"))
{
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    // Everything the child needs is made before the fork: the test process
    // may have threads.
    Environment added = env;
    // The sanitizer build: the system libraries' own leaks are known.
    added.emplace_back("LSAN_OPTIONS", "suppressions=" ORELANE_SOURCE_DIR
                                       "/tests/support/lsan.supp:print_suppressions=0");
    std::vector<std::string> environment;
    // An inherited variable that is also in added is dropped, so the child finds one value for it,
    // the added one.
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& kv : added) replaced = replaced || kv.first == name;
        if (!replaced) environment.push_back(entry);
    }
    for (const auto& [name, value] : added) environment.push_back(name + "=" + value);
    // These pointers lead into the strings of all and environment, so neither vector may change
    // before execve.
    std::vector<char*> argv, envp;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
        int out = open(_outPath.c_str(), O_WRONLY | O_TRUNC);
        int err = open(_errPath.c_str(), O_WRONLY | O_TRUNC);
        if (out >= 0) dup2(out, 1);
        if (err >= 0) dup2(err, 2);
        execve(argv[0], argv.data(), envp.data());
        // _exit skips the exit handlers and the stdio buffers copied from the test process.
        _exit(127);
    }
}

PlayerProcess::~PlayerProcess()
{
    if (running()) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    unlink(_outPath.c_str());
    unlink(_errPath.c_str());
}

bool PlayerProcess::running()
{
    // A failed fork leaves _pid at -1, which kill would take as every process it may signal;
    // answering false here keeps callers from that.
    if (_pid <= 0 || _status >= 0) return false;
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) != _pid) return true;
    // A program killed by signal 9 gives 137.
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

int PlayerProcess::wait(int timeoutMs)
{
    if (!waitFor([&] { return !running(); }, timeoutMs)) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _status = 128 + SIGKILL;
        return -1;
    }
    return _status;
}

void PlayerProcess::signal(int sig)
{
    if (running()) kill(_pid, sig);
}

std::string PlayerProcess::output() const { return readAll(_outPath); }

std::string PlayerProcess::errors() const { return readAll(_errPath); }
