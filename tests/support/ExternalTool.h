// Running a tool (ffmpeg, ffprobe) from a test with its arguments passed as
// they are, no shell in between.
#ifndef TESTS_SUPPORT_EXTERNALTOOL_H
#define TESTS_SUPPORT_EXTERNALTOOL_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

//! Runs `args` (the tool first, found on the path) with its standard output
//! and error going to /dev/null; true when it exits with 0. `cpuSeconds`,
//! where given, gets the CPU time (user and system, all threads) it took.
inline bool runTool(const std::vector<std::string>& args, double* cpuSeconds = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    if (cpuSeconds)
        *cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

//! ffmpeg with the arguments after "-y -loglevel error".
inline bool runFfmpeg(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error"};
    all.insert(all.end(), args.begin(), args.end());
    return runTool(all);
}

#endif
