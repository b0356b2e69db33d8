// The playback globals: the semaphore arena, the one-slot command mailbox
// to the main playback thread, the first bind's set-up and the teardown at
// process exit.
#include <cerrno>
#include <cstdlib>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVeventQueue.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVplayback.h"
#include "movie/internal/MVplaybackCommand.h"

namespace {

const char arenaName[] = "movie-playback";
std::mutex arenaLock;
usptr_t* arena = nullptr;

struct Mailbox {
    std::mutex slotLock;  //!< the slot, and the whole dispatch
    usema_t* commandSem = nullptr;  //!< pollable: one post per command
    int commandFd = -1;
    usema_t* replySem = nullptr;  //!< posted when the command is done
    MVpbCommand* slot = nullptr;
};
Mailbox mailbox;

std::atomic<int> initialised{0};
std::mutex initLock;

// The hardware flags, set by the first bind's probe.
std::atomic<int> hasRGB{0};
std::atomic<int> hasLightGraphics{0};

// Every display here draws in RGB through GLX; no light-graphics board is
// fitted to this kind of machine.
void probeGraphics()
{
    hasRGB = 1;
    hasLightGraphics = 0;
}

int fail()
{
    __mvSetErrno(errno ? errno : ENOMEM);
    return -1;
}

int initCommandSemaphores()
{
    if (mailbox.commandSem) return 0;
    usptr_t* a = __mvPB_GetSharedArena();
    if (!a) return -1;
    mailbox.replySem = usnewsema(a, 0);
    mailbox.commandSem = usnewpollsema(a, 0);
    mailbox.commandFd = mailbox.commandSem ? usopenpollsema(mailbox.commandSem, 0600) : -1;
    if (!mailbox.replySem || mailbox.commandFd < 0) return fail();
    uspsema(mailbox.commandSem);  // armed for the first command
    return 0;
}

void destroyCommandSemaphores()
{
    if (mailbox.commandSem) usfreepollsema(mailbox.commandSem, arena);
    if (mailbox.replySem) usfreesema(mailbox.replySem, arena);
    mailbox.commandSem = mailbox.replySem = nullptr;
    mailbox.commandFd = -1;
}

// A structural change of a bound movie: its instance follows, in the
// editing thread (which holds the movie's lock), unless it is still opening
// or already closing.
void refresh(MVmovie* movie)
{
    MVplayback* p = nullptr;
    if (__mvPB_FindByMovieID(MVid(movie), &p) == 0 && p->followsEdits) __mvPB_UpdateMovieData(p);
}

void atExit()
{
    std::vector<MVplayback*> all;
    __mvPB_ForEach([&](MVplayback* p) { all.push_back(p); });
    for (MVplayback* p : all) {
        __mvPB_Close(p);
        __mvPB_Destroy(p);
    }
    __mvPB_FreeListHead();
    __mvPB_DestroyPlaybackGlobals();
}

}  // namespace

usptr_t* __mvPB_GetSharedArena()
{
    std::lock_guard<std::mutex> lock(arenaLock);
    if (!arena) {
        arena = usinit(arenaName);
        if (!arena) __mvSetErrno(errno);
    }
    return arena;
}

const char* __mvPB_GetSharedArenaFname() { return __mvPB_GetSharedArena() ? arenaName : nullptr; }

std::recursive_mutex& __mvPB_CallerLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

int __mvPB_CommandFd() { return mailbox.commandFd; }

int __mvPB_SendCommand(MVpbCommand& command)
{
    if (!initialised) return 0;
    std::lock_guard<std::recursive_mutex> caller(__mvPB_CallerLock());
    {
        std::lock_guard<std::mutex> slot(mailbox.slotLock);
        mailbox.slot = &command;
    }
    mvClearErrno();
    usvsema(mailbox.commandSem);
    uspsema(mailbox.replySem);
    if (command.error) {
        __mvSetErrno(command.error);
        __mvSetErrorDetail("%s", command.detail.c_str());
    }
    return command.status;
}

void __mvPB_DispatchCommand()
{
    std::lock_guard<std::mutex> slot(mailbox.slotLock);
    // The descriptor went readable for a post already taken; this wait
    // makes it unreadable until the next one.
    while (uspsema(mailbox.commandSem) == 1) {}
    MVpbCommand* command = mailbox.slot;
    if (!command) return;
    mailbox.slot = nullptr;
    __mvSetErrno(0);
    command->status = 0;
    __mvPB_RunHandler(*command);
    command->error = __mvGetErrno();
    if (command->error) command->detail = __mvErrorDetail();
    usvsema(mailbox.replySem);
}

int __mvPB_IsInitialized() { return initialised; }
int __mvPB_SystemHasRGB() { return hasRGB; }
int __mvPB_SystemHasLightGraphics() { return hasLightGraphics; }

int __mvPB_InitOpenGLPlaybackGlobals()
{
    std::lock_guard<std::mutex> lock(initLock);
    if (initialised) return 0;
    static bool exitHandler = false;
    if (__mvPB_MakeListHead() != 0) return -1;
    if (!exitHandler) {
        std::atexit(atExit);
        exitHandler = true;
    }
    probeGraphics();
    if (initCommandSemaphores() != 0 || __mvPB_InitGLLock() != 0) return -1;
    __mvMV_SetPlaybackRefresh(refresh);
    if (__mvPB_InitPlaybackThread() != 0 || __mvPB_InitFileIOThread() != 0) return -1;
    initialised = 1;
    return 0;
}

void __mvPB_DestroyPlaybackGlobals()
{
    __mvPB_KillPlaybackThread();
    __mvPB_KillFileIOThread();
    initialised = 0;
    __mvEV_DestroyEventQueue();
    destroyCommandSemaphores();
    __mvPB_DestroyGLLock();
}
