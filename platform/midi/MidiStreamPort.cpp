// Raw MIDI bytes from a file descriptor (a FIFO a test or a tool writes).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/midi/MidiPort.h"

namespace {
class MidiStreamPort : public _MDport {
public:
    explicit MidiStreamPort(int fd) : _fd(fd) {}
    ~MidiStreamPort() override { close(_fd); }
    int fd() const override { return _fd; }
    void pump() override
    {
        unsigned char buffer[4096];
        for (;;) {
            ssize_t got = read(_fd, buffer, sizeof buffer);
            if (got > 0) {
                decoder.feed(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            return;
        }
    }

private:
    int _fd;
};
}  // namespace

std::unique_ptr<_MDport> openMidiStreamPort(const char* path)
{
    // Read-write: a FIFO then never reports an end when its writer leaves.
    int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<MidiStreamPort>(fd);
}
