// An Xvfb of a program's own: started on a free display number, which it
// reports once it takes connections, and stopped with its owner. Plain
// POSIX, so tests and benchmarks can share it.
#ifndef TESTS_SUPPORT_XVFBPROCESS_H
#define TESTS_SUPPORT_XVFBPROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

class XvfbProcess {
public:
    //! Starts Xvfb with one screen of the given geometry ("1280x1024x24")
    //! and the extra arguments; waits up to 30 s for its display number.
    explicit XvfbProcess(const std::string& screen, const std::vector<std::string>& extra = {});
    ~XvfbProcess();
    XvfbProcess(const XvfbProcess&) = delete;
    XvfbProcess& operator=(const XvfbProcess&) = delete;

    //! ":N" once the server takes connections; empty when it did not start.
    const std::string& display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

#endif
