/*
 * Makes a FIFO in a fresh temporary folder and publishes its path in the environment, then undoes
 * both on destruction.
 */
#include "MidiFifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

MidiFifo::MidiFifo()
{
    char dir[] = "/tmp/midififoXXXXXX";
    if (!mkdtemp(dir)) std::abort();
    _dir = dir;
    _path = _dir + "/input";
    if (mkfifo(_path.c_str(), 0600) != 0) std::abort();
    // With O_RDWR on Linux the open does not wait for a reader.
    _fd = open(_path.c_str(), O_RDWR);
    setenv("ORELANE_MIDI_INPUT", ("stream:" + _path).c_str(), 1);
}

MidiFifo::~MidiFifo()
{
    unsetenv("ORELANE_MIDI_INPUT");
    close(_fd);
    // rmdir needs an empty folder, so the FIFO goes first.
    unlink(_path.c_str());
    rmdir(_dir.c_str());
}

bool MidiFifo::write(const std::vector<unsigned char>& bytes)
{
    return ::write(_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}
