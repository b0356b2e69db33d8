// The audio port interface: configurations, ports that play or record
// 16-bit samples, and the default device's parameters (the rates set on the
// audio panel). Ports go to the device named by AudioSettings: an ALSA PCM,
// a WAV file sink ("sndfile:PATH") or the in-memory sink and input
// ("memory") that tests read back through MemoryAudio.
//
// Units: queue size, fill point and filled count are in samples (frames
// times channels); reads and writes are in frames.
#ifndef PLATFORM_AUDIO_AUDIOPORT_H
#define PLATFORM_AUDIO_AUDIOPORT_H

struct ALconfigImpl;
struct ALportImpl;
typedef ALconfigImpl* ALconfig;
typedef ALportImpl* ALport;

//! Error handler: error number and a printf format with its arguments.
typedef void (*ALerrfunc)(long, const char*, ...);

enum {
    AL_SAMPFMT_TWOSCOMP = 1,  //!< two's complement integer samples
    AL_SAMPLE_16 = 2,         //!< width of 16-bit samples, in bytes
    AL_DEFAULT_DEVICE = 1,    //!< the one audio device
};

//! Parameters of the default device (ALgetparams, ALgetdefault).
enum {
    AL_INPUT_SOURCE = 0,         //!< where input comes from
    AL_INPUT_RATE = 3,           //!< input rate, frames per second
    AL_OUTPUT_RATE = 4,          //!< output rate; AL_RATE_INPUTRATE follows the input
    AL_OUTPUT_COUNT = 8,         //!< output ports open now (read only)
    AL_INPUT_COUNT = 12,         //!< input ports open now (read only)
    AL_DIGITAL_INPUT_RATE = 20,  //!< rate of the digital input, when the device has one
};

enum {
    AL_INPUT_LINE = 0,     //!< analog line input
    AL_INPUT_MIC = 1,      //!< microphone
    AL_INPUT_DIGITAL = 2,  //!< digital input
    AL_RATE_INPUTRATE = -1,  //!< output rate value: follow the input rate
};

//! Installs an error handler; null switches the library's messages off. Returns the old one.
ALerrfunc alSetErrorHandler(ALerrfunc handler);

//! New configuration: stereo, 16-bit two's complement, queue of 100000 samples.
ALconfig alNewConfig();
//! Frees a configuration; 0, or -1 for null.
int alFreeConfig(ALconfig config);
//! Sample format (only AL_SAMPFMT_TWOSCOMP); 0 or -1.
int alSetSampFmt(ALconfig config, long format);
//! Sample width in bytes (only AL_SAMPLE_16); 0 or -1.
int alSetWidth(ALconfig config, long width);
//! Queue size in samples; 0 or -1.
int alSetQueueSize(ALconfig config, long samples);
//! Channels per frame (1 or 2); 0 or -1.
int alSetChannels(ALconfig config, long channels);

//! Opens a port on the configured device; direction "r" or "w". Null on failure.
ALport alOpenPort(const char* name, const char* direction, ALconfig config);
//! Closes a port (null is ignored); 0.
int alClosePort(ALport port);
//! The port counts as ready when this many samples are free (writing) or held (reading).
int alSetFillPoint(ALport port, long samples);
//! A descriptor that a wait for writing (or reading) wakes on when the port is ready.
int ALgetfd(ALport port);
//! Writes frames, blocking until they are queued; frames written, or -1 (error or aborted).
int alWriteFrames(ALport port, const void* samples, int frames);
//! Reads frames, blocking until they arrive; frames read, or -1 (error or aborted).
int alReadFrames(ALport port, void* samples, int frames);
//! Samples the port holds (input) or has queued (output).
int alGetFilled(ALport port);
//! Blocking reads and writes give up with -1 once fd becomes readable (-1: never).
int alSetAbortFD(ALport port, int fd);

//! Fills the values of parameter/value pairs of a device; 0, or -1 for an unknown device.
long ALgetparams(long device, long* pvbuf, long count);
//! Default value of a device parameter; negative when the device does not know it.
long ALgetdefault(long device, long param);

#endif
