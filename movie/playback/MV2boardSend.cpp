// Feeding the board: frames from the movie file into the ring (straight in
// when they do not wrap), still frames, and the frame-pair list that turns
// the board's image count into frame-shown events.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "movie/api/MVedits.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MV2boardSteps.h"

namespace {

// The track's data index at a frame; false for an empty edit or a failure.
bool hasData(MV2player* p, int frame)
{
    int index = -1, offset = 0;
    // Times are in hundredths of a frame so that a fractional rate survives the integer scale. At
    // 12.5 frames a second the scale is 1250, and frame 5 is 500/1250, or 0.4 seconds.
    int32_t scale = int32_t(std::trunc(p->imageRate * 100));
    if (mvGetTrackDataIndexAtTime(p->imageTrack, int64_t(frame) * 100, scale, &index, &offset) !=
        DM_SUCCESS)
        return false;
    return index >= 0;
}

// Called only after the data is in the ring. The pair takes the counter before it is advanced,
// which is the count of the frame's first field, and the counter advances even when no frame
// events are selected.
void frameSent(MV2player* p, int frame)
{
    p->lastFrameSent = frame;
    if (mvGetSelectEvents() & MV_EVENT_MASK_FRAME)
        __mv2Nimbra_FramePairPush(p, p->fieldCounter, frame);
    p->fieldCounter += uint64_t(p->fieldsPerFrame);
}

}  // namespace

// Copies the data in one or two pieces, as the free space may run past the ring's end. For 100
// bytes with 60 free before the end, 60 go to the first span and 40 to the start of the ring.
// Returns 0, or -1 on failure.
int SendFromMemory(MV2player* p, const void* data, int size)
{
    BoardRing* ring = p->clSetup.ring;
    BoardRing::Span part, wrap;
    // The sign is tested first, since a negative size would turn into a huge unsigned one.
    if (size < 0 || ring->queryFree(std::size_t(size), &part, &wrap, p->abortFd) != 0) {
        __mv2_Message(MV2_ANY_BIT, "%s\n", "clQueryFree failed");
        return -1;
    }
    std::size_t first = std::min(part.bytes, std::size_t(size));
    std::memcpy(part.data, data, first);
    if (ring->advanceHead(first) != 0) {
        __mv2_Message(MV2_ANY_BIT, "%s\n", "clUpdateHead failed");
        return -1;
    }
    std::size_t rest = std::size_t(size) - first;
    if (rest == 0) return 0;
    std::memcpy(wrap.data, static_cast<const unsigned char*>(data) + first, rest);
    if (ring->advanceHead(rest) != 0) {
        __mv2_Message(MV2_ANY_BIT, "%s\n", "clUpdateHead feailed");
        return -1;
    }
    return 0;
}

// Takes one of three routes: the blank frame for an empty edit, a read straight into the ring, or
// a read through frameBuffer when the free space is split. A failure returns -1 before frameSent,
// so lastFrameSent and fieldCounter still describe what was really queued.
int mv2NimbraSendImage(MV2player* p, int frame)
{
    if (!hasData(p, frame)) {
        const std::vector<unsigned char>& blank = p->clSetup.blankFrame;
        if (SendFromMemory(p, blank.data(), int(blank.size())) != 0) return -1;
        frameSent(p, frame);
        return 0;
    }
    int size = mvGetCompressedImageSize(p->imageTrack, frame);
    if (size < 1) {
        __mv2_Message(MV2_SIGN_BIT, "WOAH mvGetCompressedImageSize == %d\n", size);
        return -1;
    }
    BoardRing* ring = p->clSetup.ring;
    if (std::size_t(size) > ring->size()) {
        // It could never fit: fail the frame instead of waiting for ever.
        __mv2Nimbra_SendError(p, 2022, p->shownFrame);
        return -1;
    }
    BoardRing::Span part, wrap;
    if (ring->queryFree(std::size_t(size), &part, &wrap, p->abortFd) != 0) {
        __mv2_Message(MV2_ANY_BIT, "%s\n", "clQueryFree failed!");
        return -1;
    }
    // The file read needs one unbroken destination, so a split span goes through frameBuffer. That
    // buffer is kept between frames and resized only when a larger frame arrives.
    if (part.bytes < std::size_t(size)) {
        if (p->frameBufferSize < size &&
            __mv2_reSizeBuffer(size, &p->frameBuffer, &p->frameBufferSize) != 0)
            return -1;
        if (mvReadCompressedImage(p->imageTrack, frame, uint32_t(size), p->frameBuffer) !=
            DM_SUCCESS) {
            __mv2_Message(MV2_ANY_BIT, "%s\n", "mvReadCompressedImage failed");
            return -1;
        }
        if (SendFromMemory(p, p->frameBuffer, size) != 0) return -1;
    } else {
        // The bytes are not handed over until advanceHead, so a failed read leaves the ring's head
        // where it was.
        if (mvReadCompressedImage(p->imageTrack, frame, uint32_t(size), part.data) != DM_SUCCESS) {
            __mv2_Message(MV2_ANY_BIT, "%s\n", "mvReadCompressedImage failed");
            return -1;
        }
        if (ring->advanceHead(std::size_t(size)) != 0) {
            __mv2_Message(MV2_ANY_BIT, "%s\n", "clUpdateHead failed");
            return -1;
        }
    }
    frameSent(p, frame);
    return 0;
}

int __mv2Nimbra_SecondFieldOffset(const unsigned char* data, int size)
{
    // Looks for the JPEG start-of-image marker, FF D8, that opens the second field. Starting at 2
    // skips the first field's own marker and leaves 0 free to mean that none was found.
    for (int at = 2; at + 1 < size; ++at)
        if (data[at] == 0xFF && data[at + 1] == 0xD8) return at;
    return 0;
}

// Builds the still in the caller's vector and sends nothing itself; the caller queues it and
// advances fieldCounter. It also drops the fraction from the player's position.
bool __mv2Nimbra_SendStillFrame(MV2player* p, std::vector<unsigned char>& frame)
{
    p->position = std::trunc(p->position);
    int at = int(p->position);
    if (!hasData(p, at)) {
        frame = p->clSetup.blankFrame;
        return !frame.empty();
    }
    int size = mvGetCompressedImageSize(p->imageTrack, at);
    if (size < 1) return false;
    frame.resize(std::size_t(size) * 2);
    if (mvReadCompressedImage(p->imageTrack, at, uint32_t(size), frame.data()) != DM_SUCCESS)
        return false;
    int offset = __mv2Nimbra_SecondFieldOffset(frame.data(), size);
    // Puts the first field in place of the second, so both show the same moment. With 1000 bytes
    // and a second field at 480, bytes 0 to 479 are copied to 480 and the result is 960 bytes. The
    // offset is below the size, so the doubled buffer has room and the two ranges do not overlap.
    std::memcpy(frame.data() + offset, frame.data(), std::size_t(offset));
    frame.resize(std::size_t(offset) * 2);
    // A frame without a second field gives no still frame at all.
    return offset > 0;
}

void __mv2Nimbra_FramePairPush(MV2player* p, uint64_t fieldCount, int frame)
{
    // One slot stays unused so that head equal to tail can only mean an empty list; it therefore
    // holds one pair fewer than its length.
    int next = (p->framepairhead + 1) % FRAME_PAIR_LIST_LEN;
    if (next == p->framepairtail) return;  // full: this frame gets no event
    p->framePairs[p->framepairhead] = MV2framePair{fieldCount, frame};
    p->framepairhead = next;
}

void __mv2Nimbra_FramePairDrain(MV2player* p, uint64_t imageCount)
{
    // Pairs are stored in the order sent, with rising field counts, so the first one above the
    // board's count ends the search. One call may report several frames.
    while (p->framepairtail != p->framepairhead &&
           p->framePairs[p->framepairtail].fieldCount <= imageCount) {
        MVevent event{};
        event.kind = MV_EVENT_FRAME;
        event.movie = p->movie;
        event.frame = p->framePairs[p->framepairtail].frame;
        __mv2EV_SendEvent(&event);
        p->shownFrame = event.frame;
        p->framepairtail = (p->framepairtail + 1) % FRAME_PAIR_LIST_LEN;
    }
}

int __mv2Nimbra_QueuedBytes(MV2player* p)
{
    return int(p->clSetup.ring->filled());
}
