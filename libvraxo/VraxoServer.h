// The process's one playback server. Its thread opens a stereo 16-bit
// output port and, every cycle, asks each listed source for 0.2 s of
// samples, mixes the playing ones (weighted, divided by the number of listed
// sources, saturated to 16 bits), sends the blocks of the transmitting ones,
// drops the finished ones and writes the mix to the port. It follows changes
// of the output rate by reopening the port.
//
// Locking: one mutex guards the list, the sources' play and transmit flags
// and the cycle's bookkeeping; it is never held across a source's getSamples,
// sendSamples or a user callback. Removals a cycle decides are applied at its
// end, and the divisor stays fixed for a cycle. A caller that changes or
// destroys a source first makes the cycle leave it (Hold, forgetSound): the
// source's blocking waits watch the abort descriptor, which is signalled
// for that. Stopping is cooperative: a flag and the same descriptors, then
// a join.
#ifndef LIBVRAXO_VRAXOSERVER_H
#define LIBVRAXO_VRAXOSERVER_H

#include "libvraxo/VraxoTypes.h"
#include "platform/audio/AudioPort.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class VSound;

class VraxoServer {
public:
    //! How initializeServer starts the server.
    enum class StartMode {
        Thread,  //!< a thread runs serverLoop
        Manual,  //!< no thread: the caller runs cycles with runCycle (tests, benchmarks)
        Fail,    //!< starting fails (tests)
    };

    //! Keeps the cycle out of a source while the caller changes what the
    //! source's cycle uses (its connection, port, drive or buffers). Waits,
    //! asking the source's waits to give up, while a cycle of another thread
    //! is inside it; a held source is skipped (it still counts in the divisor).
    class Hold {
    public:
        //! Holds sound on VSound::server (nothing without a server).
        explicit Hold(VSound* sound);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        VraxoServer* _server;
        VSound* _sound;
    };

    //! Channels of the output port and of every block.
    static const int channels = 2;

    VraxoServer();
    //! Stops and joins the thread, closes the port.
    ~VraxoServer();
    VraxoServer(const VraxoServer&) = delete;
    VraxoServer& operator=(const VraxoServer&) = delete;

    //! Starts the server thread; its id, or a negative value on failure.
    int initializeServer();
    //! Thread entry: runs serverLoop of the server passed.
    static void startServer(void* serverObject);
    //! Puts a source at the head of the list.
    void addSound(VSound* sound);
    //! Takes a source off the list (message when it is not there).
    void removeSound(VSound* sound);
    //! Output rate of the default device; -1 or -2 when it has none.
    static int getOutputRate();
    //! Input rate of the default device; -1 (digital input) or -2 when it has none.
    static int getInputRate();
    //! Adds scratchBuf into outBuf with the weight scale, divided by the cycle's source count.
    void mixScratch(float nSeconds, float scale);
    //! Sizes and allocates outBuf and scratchBuf for sampleRate; 0 or -1.
    int allocateBuffers();
    //! (Re)opens the output port at the current output rate; 0 or -1.
    int initializePort();
    //! Thread body: cycles until stopped.
    void serverLoop();

    //! One cycle (rate check, wait, mix, write); 0, or -1 when nothing was written.
    int runCycle();
    //! Takes a source off for good before it is destroyed; makes a cycle of
    //! another thread leave it first.
    void forgetSound(VSound* sound);
    //! Sleeps one scheduler tick (10 ms); false when the source in use must give up.
    bool napTick();
    //! Readable while the source in use must give up its wait: the server is
    //! stopping, or a caller waits to change or destroy that source. For the
    //! blocking waits of sources (network, audio input).
    int getAbortFD() const { return _abortFd; }
    //! True once the server is stopping.
    bool stopRequested() const { return _stop.load(); }

    //! Current output rate.
    int getSampleRate() const { return sampleRate; }
    //! Sources on the list.
    int getNumSound();
    //! The mix block (tests and benchmarks).
    Sample* getOutBuf() const { return outBuf; }

    //! How servers created from now on start.
    static void setStartMode(StartMode mode);
    //! Stops and deletes VSound::server; sources stay, unlisted (tests, exit).
    //! From the server's own thread (a callback) it only asks the cycles to end.
    static void shutdownServer();

    //! Id of the thread of VSound::server (the process id without a thread).
    static int serverPID;

private:
    friend class VSound;  // start and stop change the flags and the list in one step

    void requestStop();
    //! requestStop, then joins the thread (never from the thread itself).
    void stopThread();
    //! True on the thread this server started.
    bool onServerThread();
    void setFillPoint();
    void addSoundLocked(VSound* sound);
    void unlinkLocked(VSound* sound);
    void removeSoundLocked(VSound* sound);
    //! removeSoundLocked, then makes a cycle of another thread leave the source.
    void takeOffLocked(std::unique_lock<std::mutex>& lock, VSound* sound);
    void holdSound(VSound* sound);
    void releaseSound(VSound* sound);
    //! Makes a cycle of another thread leave the source and waits until it has.
    void waitUntilLeftLocked(std::unique_lock<std::mutex>& lock, VSound* sound);
    bool waitWritable();

    VSound* sourceHead = nullptr;
    int numSound = 0;
    int sampleRate = -1;
    int bufferSize = 0;
    Sample* outBuf = nullptr;
    Sample* scratchBuf = nullptr;
    ALconfig config = nullptr;
    ALport outPort = nullptr;
    int portFD = -1;

    std::mutex _mutex;
    std::condition_variable _idle;     //!< signalled when _current changes, on a leave request and on stop
    std::vector<VSound*> _walk;        //!< this cycle's sources; null once forgotten
    std::vector<VSound*> _finished;    //!< sources that ended this cycle
    VSound* _current = nullptr;        //!< source the cycle is using now
    bool _leaveAsked = false;          //!< a caller waits for the cycle to leave _current
    std::thread::id _cycleThread;      //!< thread running cycles
    std::thread::id _serverThread;     //!< the thread initializeServer started, if any
    int _pid = 0;                      //!< this server's thread id, from initializeServer
    int _divisor = 0;                  //!< listed sources at the start of the cycle
    bool _started = false;             //!< the first port opening was done
    std::atomic<bool> _stop{false};
    int _stopFd = -1;                  //!< readable once stopping: the server's own waits
    int _abortFd = -1;                 //!< readable while the source in use must give up
    std::thread _thread;
    static StartMode _startMode;
};

#endif
