// The board's video output: weaves decoded fields into frames at the field
// rate of its timing (NTSC or PAL), and its screen drain, which draws the
// frames into an X window through a connection of its own. One per process,
// as the board has one output.
#ifndef PLATFORM_BOARD_BOARDVIDEOOUTPUT_H
#define PLATFORM_BOARD_BOARDVIDEOOUTPUT_H

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class BoardVideoOutput {
public:
    enum Timing { NTSC = 0, PAL = 1 };

    //! Where and how the screen drain draws.
    struct Screen {
        unsigned long window = 0;  //!< X window id; 0: draw nowhere
        int originX = 0, originY = 0;  //!< root-window coordinates of the drawn area
        int offsetX = 0, offsetY = 0;  //!< shift of the video inside the drawn area
        int width = 0, height = 0;     //!< drawn area; 0: the zoomed frame's size
        int zoomNumerator = 1, zoomDenominator = 1;
    };

    static BoardVideoOutput& instance();

    void setTiming(int timing);
    int timing();
    //! Nanoseconds between fields of the current timing.
    double fieldPeriod();

    //! What came out when: a field's time (ns of the media clock) and the
    //! pixel (B, G, R, X) at the centre of the field.
    struct Shown {
        int64_t time;
        uint32_t centre;
    };

    //! Shows one field of BGRX pixels at `time`: `parity` 0 the frame's
    //! even lines, 1 the odd ones; each field line is repeated `repeat` times.
    void presentField(const std::vector<unsigned char>& pixels, int width, int height,
                      int parity, int repeat, int64_t time);
    //! Records every field shown from now on (false: stops and forgets).
    void setRecording(bool on);
    //! The fields shown since recording began, oldest first.
    std::vector<Shown> recorded();
    //! A field period passed without a new field: the output shows its
    //! frame again (the screen drain redraws it once per frame time).
    void repeatField();
    //! The frame woven so far (BGRX) and its size.
    std::vector<unsigned char> frame(int* width, int* height);
    //! Frames completed since start (one per second field).
    uint64_t framesShown();

    Screen screen();
    void setScreen(const Screen& screen);
    //! Starts or stops drawing frames into the screen's window; false when
    //! the system refuses the drawing thread.
    bool setDrawing(bool on);
    //! Drawings the drain has finished.
    uint64_t framesDrawn();

private:
    BoardVideoOutput() = default;
    ~BoardVideoOutput();
    void drainLoop();
    //! Draws the current frame (drawing thread only).
    void drawFrame(void* display);

    std::mutex _lock;
    std::condition_variable _changed;
    int _timing = NTSC;
    std::vector<unsigned char> _frame;
    int _width = 0, _height = 0;
    uint64_t _shown = 0;
    uint64_t _repeats = 0;
    bool _recording = false;
    std::vector<Shown> _record;  //!< fields shown again; a redraw every second one
    uint64_t _drawn = 0;
    Screen _screen;
    bool _drawing = false;
    bool _drainRunning = false;
    std::thread _drain;
};

#endif
