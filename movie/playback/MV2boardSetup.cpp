// The board engine's set-up: the decompressor with its blank frame, the
// video paths, and priming the output with frame 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "movie/internal/MV2boardSteps.h"
#include "platform/board/BoardCodes.h"
#include "platform/board/BoardCompressor.h"

// Prepares the board for play in three stages that share clSetup and video in the player. The
// first compresses a grey blank frame and opens the decompressor, the second opens the video
// server and builds a running timing path and a data path, and the third queues frame 0 and starts
// the data path. The last stage needs the results of the other two, as well as a ring to send
// into. Failures in the first two send an error event carrying the last shown frame and return -1,
// while priming only prints its problems.
void __mv2Nimbra_SendError(MV2player* p, int error, int frame)
{
    MVevent event{};
    event.kind = MV_EVENT_ERROR;
    event.movie = p->movie;
    event.frame = frame;
    event.error = error;
    __mv2EV_SendEvent(&event);
}

namespace {

// The error event for a codec that cannot be opened.
void openFailed(MV2player* p, int code)
{
    if (code == BOARD_NOT_INSTALLED) {
        __mv2_Message(32 | 8 | MV2_SIGN_BIT, "Decompressor is not installed.\n");
        __mv2Nimbra_SendError(p, 2001, p->shownFrame);
    } else if (code == BOARD_IN_USE) {
        __mv2_Message(32 | 8 | MV2_SIGN_BIT, "Decompressor is in use.\n");
        __mv2Nimbra_SendError(p, 2002, p->shownFrame);
    } else {
        __mv2_Message(32 | 8 | MV2_SIGN_BIT, "Unable to open decompressor - %u\n", unsigned(code));
        __mv2Nimbra_SendError(p, 2022, p->shownFrame);
    }
}

// Leaves a compressed grey frame in clSetup.blankFrame for empty edits. Returns 0 or the code that
// openFailed turns into an error event.
int makeBlankFrame(MV2player* p, int width, int height)
{
    BoardCompressor* coder = nullptr;
    int code = BoardCompressor::open(BOARD_SCHEME_JPEG, &coder);
    if (code != 0) return code;
    std::vector<unsigned char> grey(std::size_t(width) * height * 8, 0xb2);
    // Half the height, because the frame is compressed as two images, one for each field: a height
    // of 480 gives two images of 240 lines.
    int params[] = {BOARD_PARAM_WIDTH, width, BOARD_PARAM_HEIGHT, height / 2};
    int made = -1;
    // If the parameters are refused, made stays -1, so that failure and a short compression meet
    // in the same test below, after the coder has been closed.
    if (coder->setParams(params, 4) == 0) made = coder->compress(2, grey.data(), p->clSetup.blankFrame);
    coder->close();
    if (made != 2) {
        // Leaves no partial frame behind that a later send could queue.
        p->clSetup.blankFrame.clear();
        return BOARD_FAILED;
    }
    return 0;
}

// Accepts a difference of up to 7 lines either way, so 233 to 247 count as 240.
bool near(int value, int target) { return value >= target - 7 && value <= target + 7; }

}  // namespace

int mv2NimbraClInit(MV2player* p)
{
    p->clSetup = MV2clSetup();
    int width = p->width, height = p->height;
    int field = p->interlacing ? height / 2 : height;
    // A picture of about 240 or 288 lines is decoded at twice the field height. A height of 240
    // without interlacing gives field 240 and decoded 480; an interlaced 480 gives 240 for both.
    int decoded = (near(height, 240) || near(height, 288)) ? field * 2 : field;
    // The compressor is closed again before this returns, so it is not open together with the
    // decompressor.
    int code = makeBlankFrame(p, width, height);
    if (code != 0) {
        openFailed(p, code);
        return -1;
    }
    code = BoardDecompressor::open(BOARD_SCHEME_JPEG, &p->clSetup.decompressor);
    if (code != 0) {
        openFailed(p, code);
        return -1;
    }
    // Parameter numbers and values alternate; the count passed below is that of the integers, 14,
    // not of the seven pairs.
    int pairs[] = {21, width, 22, field, 0, width, 1, decoded,
                   int(0x80000001u), 1, 20, 1, int(0x8000000Bu), 1011};
    if (p->clSetup.decompressor->setParams(pairs, 14) != 0) {
        __mv2_Message(32 | 8 | MV2_SIGN_BIT, "Error Setting Parameters.\n");
        __mv2Nimbra_SendError(p, 2022, p->shownFrame);
        p->clSetup.decompressor->close();
        p->clSetup.decompressor = nullptr;
        return -1;
    }
    return 0;
}

namespace {

// The common way out of SetupVideo: it prints the library's error before the clean-up calls can
// replace it, releases the timing path and the server, resets the video state and reports the
// error. A null prefix means there is no library error to print. The result is -1 so that callers
// can return it directly.
int videoFailed(MV2player* p, int error, const char* prefix)
{
    if (prefix) vlPerror(prefix);
    MV2video& v = p->video;
    if (v.timingPath > 0) vlDestroyPath(v.server, v.timingPath);
    if (v.server) vlCloseVideo(v.server);
    p->video = MV2video();
    __mv2Nimbra_SendError(p, error, p->shownFrame);
    return -1;
}

}  // namespace

int __mv2Nimbra_SetupVideo(MV2player* p, int timing)
{
    MV2video& v = p->video;
    v.zoomNumerator = v.zoomDenominator = 1;
    v.server = vlOpenVideo(nullptr);
    if (!v.server) return videoFailed(p, 2003, "Unable to open video -- ");
    VLDevList list;
    bool found = false;
    if (vlGetDeviceList(v.server, &list) == 0)
        for (int i = 0; i < list.numDevices; ++i)
            if (std::string(list.devices[i].name) == "nbx") {
                v.device = list.devices[i].dev;
                found = true;
            }
    if (!found) return videoFailed(p, 2003, nullptr);

    // A temporary path, used just to reach the device's sync control and destroyed before the
    // playing paths are made.
    VLNode deviceNode = vlGetNode(v.server, VL_DEVICE, 0, VL_ANY);
    VLPath devicePath = vlCreatePath(v.server, v.device, deviceNode, deviceNode);
    if (devicePath < 0) return videoFailed(p, 2004, "vlCreatePath failed for device path");
    vlSetupPaths(v.server, &devicePath, 1, 1, 2);
    VLControlValue value;
    // The sync setting is changed only when it holds this one value. A failed change gives a
    // warning and set-up goes on.
    if (vlGetControl(v.server, devicePath, deviceNode, VL_SYNC, &value) == 0 &&
        value.intVal == 0x10000000) {
        value.intVal = 0;
        if (vlSetControl(v.server, devicePath, deviceNode, VL_SYNC, &value) != 0)
            vlPerror("Warning: unable to set video timing -- ");
    }
    vlDestroyPath(v.server, devicePath);

    v.timingSource = vlGetNode(v.server, VL_SRC, VL_SCREEN, VL_ANY);
    v.timingPathDrain = vlGetNode(v.server, VL_DRN, VL_VIDEO, 2);
    v.timingPath = vlCreatePath(v.server, v.device, v.timingSource, v.timingPathDrain);
    if (v.timingPath < 0) return videoFailed(p, 2004, "vlCreatePath failed for timing path");
    if (vlSetupPaths(v.server, &v.timingPath, 1, 1, 2) != 0)
        return videoFailed(p, 2004, "Unable to start video timing -- ");
    // The timing path runs from here on, whereas the data path is only set up and starts
    // transferring in mv2NimbraPrimeVideo.
    if (vlBeginTransfer(v.server, v.timingPath) != 0)
        return videoFailed(p, 2004, "Unable to vlBeginTransfer video timing -- ");
    v.timingStarted = 1;

    v.source = vlGetNode(v.server, VL_SRC, VL_VIDEO, 1);
    v.screenDrain = vlGetNode(v.server, VL_DRN, VL_SCREEN, VL_ANY);
    v.dataPath = vlCreatePath(v.server, v.device, v.source, v.screenDrain);
    if (v.dataPath < 0) return videoFailed(p, 2004, "vlCreatePath failed for data path");
    v.videoOutDrain = vlGetNode(v.server, VL_DRN, VL_VIDEO, 0);
    // Both extra drains have to join the path before vlSetupPaths sets it up as a whole.
    if (vlAddNode(v.server, v.dataPath, v.videoOutDrain) != 0)
        return videoFailed(p, 2004, "voutdrn Node Error");
    v.timingDrain = vlGetNode(v.server, VL_DRN, VL_VIDEO, 2);
    if (vlAddNode(v.server, v.dataPath, v.timingDrain) != 0)
        return videoFailed(p, 2004, "dataTiming Node Error");
    if (vlSetupPaths(v.server, &v.dataPath, 1, 1, 2) != 0)
        return videoFailed(p, 2004, "Unable to setup data path");

    if (vlGetControl(v.server, v.dataPath, v.videoOutDrain, VL_TIMING, &value) == 0 &&
        value.intVal != timing) {
        value.intVal = timing;
        vlSetControl(v.server, v.dataPath, v.videoOutDrain, VL_TIMING, &value);
        // Reads the value back to learn whether the device took it. A mismatch is only a warning,
        // so the function still returns 0.
        vlGetControl(v.server, v.dataPath, v.videoOutDrain, VL_TIMING, &value);
        if (value.intVal != timing)
            __mv2_Message(MV2_ANY_BIT,
                          "Warning: Unable to set VL_TIMING to appropriate PAL/NTSC setting!\n");
    }
    return 0;
}

// Gets decoded pictures out of the board before the window is connected to it. Frame 0 is queued
// twice, and the loop waits until the board's image count reaches 2.
void mv2NimbraPrimeVideo(MV2player* p)
{
    mv2NimbraSendImage(p, 0);
    mv2NimbraSendImage(p, 0);
    BoardDecompressor::ImageInfo info;
    for (;;) {
        int code = p->clSetup.decompressor->nextImageInfo(&info);
        if (code == 0 && info.imageCount >= 2) break;
        if (code == 0) usleep(10000);
        else if (code == BOARD_NEXT_NOT_READY) usleep(1000);
        else std::printf("clGetNextImageFailed!\n");
    }
    MV2video& v = p->video;
    VLControlValue value;
    value.intVal = int(p->window);
    vlSetControl(v.server, v.dataPath, v.screenDrain, VL_WINDOW, &value);
    // Each control is read first so that only y changes and x keeps its value: a height of 486
    // becomes 480, and the offset then moves by 3.
    if (vlGetControl(v.server, v.dataPath, v.screenDrain, VL_SIZE, &value) == 0) {
        value.xyVal.y -= 6;
        vlSetControl(v.server, v.dataPath, v.screenDrain, VL_SIZE, &value);
    }
    if (vlGetControl(v.server, v.dataPath, v.screenDrain, VL_OFFSET, &value) == 0) {
        value.xyVal.y -= 3;
        vlSetControl(v.server, v.dataPath, v.screenDrain, VL_OFFSET, &value);
    }
    // Started last, so the window, size and offset are in place before any video flows.
    if (vlBeginTransfer(v.server, v.dataPath) != 0) vlPerror("screenPath couldn't transfer");
}
