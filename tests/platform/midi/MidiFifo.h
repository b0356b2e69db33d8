// A FIFO in a private folder that a test writes raw MIDI bytes into, named
// to the MIDI library through $ORELANE_MIDI_INPUT for the object's life.
#ifndef TESTS_PLATFORM_MIDI_MIDIFIFO_H
#define TESTS_PLATFORM_MIDI_MIDIFIFO_H

#include <string>
#include <vector>

//! The FIFO; held open read-write, so a reader never sees its end.
class MidiFifo {
public:
    MidiFifo();
    ~MidiFifo();
    MidiFifo(const MidiFifo&) = delete;
    MidiFifo& operator=(const MidiFifo&) = delete;

    const std::string& path() const { return _path; }
    //! Writes the bytes in one write.
    bool write(const std::vector<unsigned char>& bytes);

private:
    std::string _dir;
    std::string _path;
    int _fd = -1;
};

#endif
