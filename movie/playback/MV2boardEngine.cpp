// The board engine's life: the mailbox between the application's thread and
// the engine thread, the engine thread's start-up and teardown, and close.
#include <sys/eventfd.h>
#include <unistd.h>

#include <cassert>
#include <cstdint>
#include <cstdio>

#include "movie/internal/MV2boardSteps.h"
#include "movie/internal/MV2player.h"
#include "platform/board/BoardCodes.h"
#include "platform/board/BoardVideoOutput.h"

// Runs the board engine on its own thread and talks to it through a mailbox holding one command. A
// sender takes the mutex semaphore, writes the command and posts commandSem; the engine copies the
// command and frees the mailbox, then posts replySem when the sender may go on. Setup creates the
// semaphores, starts the thread and waits for its first reply, which tells whether the hardware
// came up. Close wakes blocked waits, sends the last command and joins the thread before freeing
// what both sides share.
void __mv2Nimbra_SendCommand(MV2player* p, int command, int argument)
{
    // Taken here but released by __mv2Nimbra_PollCommand on the receiving side, so a second sender
    // cannot overwrite a command that has not been read. A lock that must be released by its owner
    // would not do.
    uspsema(p->mutex);
    p->command = command;
    p->argument = argument;
    usvsema(p->commandSem);
}

void __mv2Nimbra_WaitReply(MV2player* p)
{
    // The engine thread posts the replies, so waiting for one on that thread would never end.
    assert(p->playerPid != std::this_thread::get_id() && "p->playerPid != getpid()");
    uspsema(p->replySem);
}

int __mv2Nimbra_PollCommand(MV2player* p, bool block, int* command, int* argument)
{
    // Returns at once when the mailbox is empty. The test and the wait that follows are separate
    // steps, so this avoids blocking only while a single thread takes commands.
    if (!block && ustestsema(p->commandSem) <= 0) return 0;
    uspsema(p->commandSem);
    *command = p->command;
    *argument = p->argument;
    // Only after both fields are copied may the next sender write.
    usvsema(p->mutex);
    return 1;
}

void __mv2Nimbra_SignalApp(MV2player* p)
{
    usvsema(p->replySem);
}

namespace {

void sendAndWait(MV2player* p, int command, int argument)
{
    __mv2Nimbra_SendCommand(p, command, argument);
    __mv2Nimbra_WaitReply(p);
}

// Black windows above and below the video, in the application window's parent.
void makeBands(MV2player* p)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // If the parent cannot be found, the bands become children of the video window itself.
    if (!XQueryTree(p->display, p->window, &root, &parent, &children, &count)) parent = p->window;
    // Xlib allocates the list of children, which is not needed here but must still be freed.
    if (children) XFree(children);
    for (Window* band : {&p->topBand, &p->bottomBand}) {
        *band = XCreateSimpleWindow(p->display, parent, 0, 0, 100, 100, 0, 0, 0);
        XMapWindow(p->display, *band);
    }
    XFlush(p->display);
}

// Each part is checked before it is released and its pointer cleared, so this also serves a start
// that failed halfway. The transfer ends before its path is destroyed, and the path goes before
// the connection that owns it.
void teardown(MV2player* p)
{
    MV2video& v = p->video;
    if (v.server) {
        if (v.dataPath > 0) {
            if (vlEndTransfer(v.server, v.dataPath) != 0) vlPerror("dirude: vlEndTransfer");
            if (vlDestroyPath(v.server, v.dataPath) != 0) vlPerror("dirude: vlDestroyPath");
        }
        vlCloseVideo(v.server);
        v.server = nullptr;
    }
    if (p->clSetup.decompressor) {
        if (p->clSetup.ring) {
            // Tells the ring that no more data will come, before waiting for the output to drain.
            p->clSetup.ring->markDone();
            // Let the output drain what it holds, unless it has stopped.
            BoardDecompressor::ImageInfo info, before;
            p->clSetup.decompressor->nextImageInfo(&before);
            // Polls every 10 ms until the image count stands still between two readings. Counts of
            // 40, 42 and 42 end the wait at the third.
            do {
                info = before;
                usleep(10000);
                while (p->clSetup.decompressor->nextImageInfo(&before) == BOARD_BAD_DATA) {}
            } while (before.imageCount != info.imageCount);
        }
        if (p->clSetup.decompressor->close() != 0)
            __mv2_Message(2, "Error closing decompressor!\n");
        p->clSetup.decompressor = nullptr;
        // Dropped together with the decompressor that created it; it is not freed separately here.
        p->clSetup.ring = nullptr;
    }
    if (p->audioPort) {
        ALcloseport(p->audioPort);
        p->audioPort = nullptr;
    }
}

void engineThread(MV2player* p)
{
    // Set before the first reply is posted, so the check in __mv2Nimbra_WaitReply has the right
    // thread to compare with.
    p->playerPid = std::this_thread::get_id();
    setscheduling();
    p->initResult = 0;
    p->shownFrame = -1;
    p->lastFrameSent = -1;
    p->fieldCounter = 1;
    p->fieldsPerFrame = 2;
    p->state = MV2_IDLE;
    p->position = -1.0;
    // From here each step runs only if the ones before it worked, and a single failure path below
    // cleans up.
    bool ok = mv2NimbraClInit(p) == 0;
    if (ok) {
        int w = p->displayedWidth;
        // 768 and 384 are the full and half widths of square-pixel PAL; other widths get NTSC
        // timing.
        int timing = (w == 768 || w == 384) ? BoardVideoOutput::PAL : BoardVideoOutput::NTSC;
        ok = __mv2Nimbra_SetupVideo(p, timing) == 0;
    }
    if (ok) {
        p->audioOn = 0;
        if (p->audioTrackPresent) {
            mv2GetAudioInfo(p);
            if (__mv2_SetupALPort(p) == 0) p->audioOn = 1;
            else ok = false;
        }
    }
    if (ok) {
        p->clSetup.ring = p->clSetup.decompressor->createRing(0x100000, 1);
        ok = p->clSetup.ring && p->clSetup.decompressor->startContinuous() == 0;
    }
    if (ok) mv2NimbraPrimeVideo(p);
    if (!ok) {
        p->initResult = -1;
        teardown(p);
        // Thread ids may be reused once a thread ends, and a stale one could trip the check in
        // __mv2Nimbra_WaitReply.
        p->playerPid = std::thread::id();
        // Posted last, because it lets mv2NimbraSetup go on to read initResult.
        __mv2Nimbra_SignalApp(p);
        return;
    }
    __mv2Nimbra_SignalApp(p);
    __mv2Nimbra_PlayLoop(p);
    teardown(p);
    p->engineRunning = false;
    // The hardware is released before this signal, so an application woken by it finds the board
    // and the audio port free.
    __mv2Nimbra_SignalApp(p);
}

}  // namespace

int mv2NimbraSetup(MV2player* p, Display* display, Window window)
{
    // The mutex starts at 1 because the mailbox is free; the other two start at 0 because no
    // command or reply is waiting.
    p->mutex = usnewsema(p->arena, 1);
    p->commandSem = usnewsema(p->arena, 0);
    p->replySem = usnewsema(p->arena, 0);
    p->abortFd = eventfd(0, EFD_CLOEXEC);
    if (!p->mutex || !p->commandSem || !p->replySem || p->abortFd < 0) return -1;
    p->window = window;
    p->display = display;
    p->framepairhead = p->framepairtail = 0;
    // Set before the thread exists, so the engine cannot see it unset.
    p->engineRunning = true;
    try {
        p->engineThread = std::thread(engineThread, p);
    } catch (const std::system_error&) {
        p->engineRunning = false;
        return -1;
    }
    __mv2Nimbra_WaitReply(p);
    if (p->initResult != 0) {
        // The thread may still be inside its last semaphore call after the reply arrives, so it is
        // joined before the semaphores are freed.
        p->engineThread.join();
        p->engineRunning = false;
        usfreesema(p->mutex, p->arena);
        usfreesema(p->commandSem, p->arena);
        usfreesema(p->replySem, p->arena);
        p->mutex = p->commandSem = p->replySem = nullptr;
        close(p->abortFd);
        p->abortFd = -1;
        return p->initResult;
    }
    // The bands are made here rather than by the engine thread: an X
    // connection is not shared between threads.
    makeBands(p);
    // Sent only once start-up has succeeded, and waited for, so setup returns after the engine has
    // answered for frame 0.
    sendAndWait(p, MV2_SET_FRAME, 0);
    return 0;
}

// This and the two commands after it return only when the engine has replied, so they must not be
// called on the engine thread.
void mv2NimbraSetCurrentFrame(MV2player* p, int frame) { sendAndWait(p, MV2_SET_FRAME, frame); }
void mv2NimbraPlay(MV2player* p) { sendAndWait(p, MV2_PLAY, 0); }
void mv2NimbraStop(MV2player* p) { sendAndWait(p, MV2_STOP, 0); }
void mv2NimbraSetPlaySpeed(MV2player* p, double speed) { p->engineSpeed = speed; }
double mv2NimbraGetPlaySpeed(MV2player* p) { return p->engineSpeed; }

int mv2NimbraClose(MV2player* p)
{
    XWindowAttributes attributes;
    if (p->topBand && XGetWindowAttributes(p->display, p->window, &attributes)) {
        // Covers the video with a black band while the engine shuts down. The window's position is
        // relative to its parent, which is also the band's parent, so it can be used as it is.
        XMoveResizeWindow(p->display, p->topBand, attributes.x, attributes.y,
                          unsigned(attributes.width), unsigned(attributes.height));
        XRaiseWindow(p->display, p->topBand);
    }
    XFlush(p->display);
    // Waits for ring space or an audio write must not keep the close out.
    uint64_t one = 1;
    // The count makes the descriptor readable, and it must be written before the close command, or
    // an engine stuck in a wait might never read that command. A failure returns before anything
    // is released.
    if (write(p->abortFd, &one, sizeof one) != ssize_t(sizeof one)) return -1;
    sendAndWait(p, MV2_CLOSE, 0);
    // After the join nothing else uses the semaphores or the descriptor, so they can be freed
    // below.
    p->engineThread.join();
    p->playerPid = std::thread::id();
    // The bands are destroyed on the application's side, as they were made there.
    for (Window band : {p->topBand, p->bottomBand})
        if (band) XDestroyWindow(p->display, band);
    p->topBand = p->bottomBand = 0;
    XFlush(p->display);
    usfreesema(p->mutex, p->arena);
    usfreesema(p->commandSem, p->arena);
    usfreesema(p->replySem, p->arena);
    close(p->abortFd);
    p->abortFd = -1;
    return 0;
}
