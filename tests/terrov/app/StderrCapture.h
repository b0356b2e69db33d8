// What the code under test writes to standard error while one lives.
#ifndef TESTS_TERROV_APP_STDERRCAPTURE_H
#define TESTS_TERROV_APP_STDERRCAPTURE_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

//! Sends standard error to a file until text() is read.
class StderrCapture {
public:
    StderrCapture()
    {
        char name[] = "/tmp/terrovStderrXXXXXX";
        _fd = mkstemp(name);
        _path = name;
        std::fflush(stderr);
        _saved = dup(2);
        dup2(_fd, 2);
    }
    ~StderrCapture() { restore(); }
    //! Restores standard error and returns what was written.
    std::string text()
    {
        restore();
        std::ifstream in(_path);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }

private:
    void restore()
    {
        if (_saved < 0) return;
        std::fflush(stderr);
        dup2(_saved, 2);
        close(_saved);
        close(_fd);
        _saved = -1;
    }
    int _fd;
    int _saved;
    std::string _path;
};

#endif
