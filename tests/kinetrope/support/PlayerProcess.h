// The kinetrope program run as a person runs it: its own process, its
// output kept in files the test reads, killed at the end if still running.
#ifndef TESTS_KINETROPE_SUPPORT_PLAYERPROCESS_H
#define TESTS_KINETROPE_SUPPORT_PLAYERPROCESS_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

//! Waits until pred holds, polling every 20 ms; false when timeoutMs passed.
bool waitFor(const std::function<bool()>& pred, int timeoutMs = 30000);

class PlayerProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    //! Starts `program args...` with env added to this process's
    //! environment; standard output and error go to files of their own.
    PlayerProcess(const std::string& program, const std::vector<std::string>& args,
                  const Environment& env = {});
    //! Kills the program if it still runs.
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    pid_t pid() const { return _pid; }
    //! The exit status (128 + signal when killed by one), or -1 when it did
    //! not end within timeoutMs (it is killed then).
    int wait(int timeoutMs = 30000);
    //! Whether the process has not ended yet.
    bool running();
    //! Sends a signal.
    void signal(int sig);
    //! What it wrote so far to standard output and to standard error.
    std::string output() const;
    std::string errors() const;

private:
    pid_t _pid = -1;
    int _status = -1;
    std::string _outPath;
    std::string _errPath;
};

#endif
