// The command mailbox between the application's threads and the main
// playback thread: one typed record in flight at a time.
#ifndef MOVIE_INTERNAL_MVPLAYBACKCOMMAND_H
#define MOVIE_INTERNAL_MVPLAYBACKCOMMAND_H

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <mutex>
#include <string>

struct MVplayback;

enum MVpbCommandCode {
    MV_CMD_VIEW_OFFSET = 1,
    MV_CMD_VIEW_SIZE = 2,
    MV_CMD_VIEW_BACKGROUND = 3,
    MV_CMD_RESIZE_WINDOW = 4,
    MV_CMD_SET_FRAME = 6,
    MV_CMD_SCRUB_FRAME = 7,
    MV_CMD_ENABLE_AUDIO = 8,
    MV_CMD_ENABLE_VIDEO = 9,
    MV_CMD_LOOP_MODE = 10,
    MV_CMD_LOOP_LIMIT = 11,
    MV_CMD_LOOP_COUNT = 12,
    MV_CMD_SPEED = 14,
    MV_CMD_EVERY_FRAME = 15,
    MV_CMD_SHOW_FRAME = 16,
    MV_CMD_STOP = 17,
    MV_CMD_PLAY = 18,
    MV_CMD_ADD_PLAYBACK = 19,
    MV_CMD_REMOVE_PLAYBACK = 20
};

struct MVpbCommand {
    MVpbCommand(int c = 0, MVplayback* p = nullptr) : code(c), instance(p) {}
    int code;
    MVplayback* instance;
    int x = 0, y = 0, z = 0;  //!< integer arguments (offsets, sizes, colour, frame, flags)
    double speed = 0;
    Display* display = nullptr;  //!< the window-resize command's
    Window window = 0;
    GLXContext context = nullptr;
    // The reply.
    int status = 0;
    int error = 0;
    std::string detail;
};

//! Sends the command and waits for the reply; the reply's error number and
//! detail become the calling thread's. Answers the status.
int __mvPB_SendCommand(MVpbCommand& command);
//! Held by a public call from its instance lookup until its reply (and
//! through close and destroy), so one calling thread at a time uses the slot.
std::recursive_mutex& __mvPB_CallerLock();
//! Runs one command's handler (main playback thread).
void __mvPB_RunHandler(MVpbCommand& command);

//! The command descriptor the main playback thread polls, and its dispatch.
int __mvPB_CommandFd();
void __mvPB_DispatchCommand();
int __mvPB_InitPlaybackThread();
void __mvPB_KillPlaybackThread();
//! Wakes the main playback thread's poll (its stop flag already set).
void __mvPB_WakeMainThread();

int __mvPB_InitFrameSemaphores(MVplayback* p);
void __mvPB_DestroySemaphores(MVplayback* p);
int __mvPB_MakeListHead();
void __mvPB_FreeListHead();
//! The main playback thread's watch: add (answers the first frame's
//! preparation) and remove.
int __mvPBmain_AddPlayback(MVplayback* p);
int __mvPBmain_RemovePlayback(MVplayback* p);

#endif
