// A live source that plays the audio input port. Each block waits until the
// port holds the block, reads it, and resamples only when the input rate
// differs from the server's. Runs at pitch 1.0 only.
#ifndef LIBVRAXO_VSOUNDINPUT_H
#define LIBVRAXO_VSOUNDINPUT_H

#include "libvraxo/VSoundBuffer.h"
#include "platform/audio/AudioPort.h"

class VSoundInput : public VSoundBuffer {
public:
    VSoundInput();
    //! Stops playing, closes the port.
    ~VSoundInput() override;

    //! Opens the input port name at the device's input rate; 0 or -1.
    int openPort(const char* name);
    //! Waits for and reads the next block; 0, or -1 (no port, no usable rate, stopping).
    int getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer) override;
    //! Only 1.0 is accepted; the factor stays 1.0.
    int setPitchShift(float val) override;

private:
    void closePort();
    //! Waits until the port holds samples; false when the server stops.
    bool waitFilled(int samples);

    char* portName = nullptr;
    ALconfig portConfig = nullptr;
    ALport port = nullptr;
};

#endif
