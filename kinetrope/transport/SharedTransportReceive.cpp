// Reading and announcing what the relay sends.
#include <sys/socket.h>

#include <cerrno>

#include "kinetrope/transport/SharedTransport.h"

namespace {
// Upper limit for the end of a selection, 2 to the power 62, which leaves room below the 64-bit
// maximum.
constexpr int64_t kLargestEnd = int64_t(1) << 62;

// A selection the view can use: a positive scale with a range of sane numbers.
bool isUsableSelection(int64_t start, int64_t duration)
{
    // The test subtracts because start + duration could overflow; duration is already known not to
    // be negative, so the difference stays in range. A start of 2^62 with duration 1 fails, since
    // 2^62 is greater than 2^62 - 1.
    return start >= 0 && duration >= 0 && start <= kLargestEnd - duration;
}
}  // namespace

void SharedTransport::remoteEvent()
{
    if (!isConnected()) return;
    unsigned char buffer[4096];
    ssize_t got = recv(_socket, buffer, sizeof buffer, MSG_DONTWAIT);
    // Having nothing to read, or being interrupted by a signal, leaves the connection open. Other
    // errors, and a count of 0 for the peer's orderly close, end it below.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (got <= 0) {
        closeFd(true);
        return;
    }
    // Whole messages only: a relay pausing mid-message leaves the rest
    // buffered rather than holding the event loop.
    _received.append(buffer, static_cast<std::size_t>(got));
    SharedMessage message;
    // The connection is tested again before each message, because a callback run by dispatch may
    // have closed it.
    while (isConnected()) {
        SharedStream::Result result = _received.next(message, false);
        if (result == SharedStream::Result::NeedMore) return;
        if (result == SharedStream::Result::Broken) {
            closeFd(true);
            return;
        }
        if (result == SharedStream::Result::Message) dispatch(message);
    }
}

void SharedTransport::dispatch(const SharedMessage& message)
{
    switch (message.type()) {
    case SHARED_CURRENT_TIME: {
        MediaTime_CBStruct t{_currentTime, _timeScale, false};
        callCallbacks(currentTimeChangedCallback, &t);
        break;
    }
    case SHARED_SELECTION: {
        MediaSelectionChanged_CBStruct s{message.selectionStart(), message.selectionDuration(),
                                         message.selectionTimeScale()};
        // A scale of 0 or less means no selection and is still announced, with start and duration
        // cleared. A positive scale with an unusable range is dropped without a notice.
        if (s.timeScale <= 0) {
            s.start = 0;
            s.duration = 0;
        } else if (!isUsableSelection(s.start, s.duration)) {
            break;
        }
        callCallbacks(selectionChangedCallback, &s);
        break;
    }
    case SHARED_PLAY_SEL_ONLY:
    case SHARED_LOOP_MODE: {
        // Callbacks get the address of this local, so it is valid only during the call.
        int value = message.value();
        callCallbacks(message.type() == SHARED_LOOP_MODE ? playbackModeChangedCallback
                                                         : playSelOnlyChangedCallback,
                      &value);
        break;
    }
    case SHARED_SPEED: {
        // The speed is read as a signed 16-bit number, so 65535 becomes -1.
        int value = static_cast<int16_t>(message.value());
        callCallbacks(playbackSpeedChangedCallback, &value);
        break;
    }
    case SHARED_SEEK:
    case SHARED_STOP: {
        // The stop notice goes out before the scale is tested, so a stop without a usable time is
        // still announced. A seek shares only the time part.
        if (message.type() == SHARED_STOP) callCallbacks(stopPlayingCallback, nullptr);
        // A time without a scale cannot be placed: it is dropped.
        if (message.payloadTimeScale() == 0) break;
        MediaTime_CBStruct t{message.payloadTime(), message.payloadTimeScale(), false};
        callCallbacks(currentTimeChangedCallback, &t);
        break;
    }
    case SHARED_START: {
        // The announced speed is fixed at 1.0; the message is not asked for one.
        double speed = 1.0;
        callCallbacks(beginPlayingCallback, &speed);
        break;
    }
    default:
        break;
    }
}
