// Runs a check with the player's one application object in a forked child
// (an application object is made once per process).
#ifndef TESTS_KINETROPE_APP_PLAYAPPCHILD_H
#define TESTS_KINETROPE_APP_PLAYAPPCHILD_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kinetrope/app/PlayApp.h"

//! The child's exit status: the number of failed checks (gtest's own
//! failures do not cross the fork); 100 when it died.
inline int inChild(std::vector<std::string> args, int (*body)(PlayApp*))
{
    args.insert(args.begin(), "kinetrope");
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(args.size());
        auto* app = new PlayApp("Kinetrope", &argc, argv.data());
        std::fflush(stderr);
        _exit(body(app));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

//! 0 when ok, else 1 with what failed on standard error.
inline int check(bool ok, const char* what)
{
    if (!ok) std::fprintf(stderr, "failed: %s\n", what);
    return ok ? 0 : 1;
}

#endif
