// Helpers shared by the built-in access methods.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVerrno.h"

int __mvAM_Fail(int code, const char* format, ...)
{
    if (format) {
        va_list ap;
        va_start(ap, format);
        __mvSetErrorV(code, format, ap);
        va_end(ap);
    } else {
        __mvSetErrno(code);
    }
    errno = code;
    return -1;
}

int __mvAM_NullHandle(const char* who)
{
    return __mvAM_Fail(EBADF, "%s(): file pointer is null", who);
}

namespace {

enum class Arg { None, Word };

struct CommandMap {
    int platform;
    int local;
    Arg arg;
};

// The platform's command numbers that have a counterpart here. Its other
// accepted numbers (space allocation, remote locks, direct-I/O queries)
// name facilities this system lacks and are refused like unknown ones.
const CommandMap kCommands[] = {
    {0, F_DUPFD, Arg::Word},  {1, F_GETFD, Arg::None},   {2, F_SETFD, Arg::Word},
    {3, F_GETFL, Arg::None},  {4, F_SETFL, Arg::Word},   {6, F_SETLK, Arg::Word},
    {7, F_SETLKW, Arg::Word}, {14, F_GETLK, Arg::Word},  {23, F_GETOWN, Arg::None},
    {24, F_SETOWN, Arg::Word},
};

}  // namespace

int __mvAM_SystemFcntl(int fd, int command, uintptr_t argument, const char* who,
                       const char* refusal)
{
    for (const CommandMap& c : kCommands) {
        if (c.platform != command) continue;
        int result = c.arg == Arg::None ? ::fcntl(fd, c.local) : ::fcntl(fd, c.local, argument);
        if (result == -1) {
            int e = errno;
            return __mvAM_Fail(e, "%s(): fcntl(): %s", who, std::strerror(e));
        }
        return result;
    }
    __mvAM_Fail(EINVAL, nullptr);
    std::snprintf(__mvErrorDetail(), MV_ERROR_TEXT_SIZE, refusal, command);
    return -1;
}

namespace {

// Moves exactly `count` bytes with `step` (read or write from `done` on),
// retrying interruptions; `call` names the system call in the detail text and
// `shortCode` is the error when the descriptor moves nothing more.
template <class Step>
int transferFully(int count, const char* who, const char* call, int shortCode, Step step)
{
    if (count < 0) return __mvAM_Fail(EINVAL, "%s(): invalid value (%d) for 'count'", who, count);
    int done = 0;
    while (done < count) {
        ssize_t n = step(done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            return __mvAM_Fail(e, "%s(): %s(): %s", who, call, std::strerror(e));
        }
        if (n == 0) return __mvAM_Fail(shortCode, nullptr);
        done += static_cast<int>(n);
    }
    return count;
}

}  // namespace

int __mvAM_ReadFully(int fd, void* buffer, int count, const char* who)
{
    char* p = static_cast<char*>(buffer);
    return transferFully(count, who, "read", MV_READ_FAILED, [&](int done) {
        return ::read(fd, p + done, static_cast<size_t>(count - done));
    });
}

int __mvAM_WriteFully(int fd, const void* buffer, int count, const char* who)
{
    const char* p = static_cast<const char*>(buffer);
    return transferFully(count, who, "write", MV_WRITE_FAILED, [&](int done) {
        return ::write(fd, p + done, static_cast<size_t>(count - done));
    });
}

std::string __mvS_LocalPath(const char* name)
{
    if (!name) return std::string();
    const char* p = name;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (strncasecmp(p, "file://localhost", 16) == 0) return std::string(p + 16);
    if (strncasecmp(p, "file:", 5) == 0) return std::string(p + 5);
    return std::string(name);
}
