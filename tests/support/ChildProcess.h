// Tests that change what a whole process is (its user, its mounts) run that
// part in a forked child: the test program itself stays as it was.
#ifndef TESTS_SUPPORT_CHILDPROCESS_H
#define TESTS_SUPPORT_CHILDPROCESS_H

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

//! The user and group that own nothing: mode bits apply to them in full.
constexpr uid_t kNobodyUid = 65534;
constexpr gid_t kNobodyGid = 65534;

//! Runs `body` in a forked child and answers what it answered (0 when all
//! went well; the child reports why not on standard error), or 128 plus the
//! signal that ended it.
inline int inChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        int answer = body();
        std::fflush(nullptr);
        _exit(answer);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

//! In a child of a root test: acts as nobody from now on. False when it
//! could not.
inline bool becomeNobody()
{
    return setgroups(0, nullptr) == 0 && setegid(kNobodyGid) == 0 && seteuid(kNobodyUid) == 0;
}

//! In a child of a root test: a new file system of `kib` KiB on `folder`,
//! seen by the child alone. False when it could not be made.
inline bool mountSmallDisk(const std::string& folder, int kib)
{
    std::string options = "size=" + std::to_string(kib) + "k";
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

#endif
