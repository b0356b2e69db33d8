// Animation ticks of the slider form against the same frame drawn by a
// plain immediate-mode loop in the same drawing area. A tick advances along
// the path, moves both sliders, fires the callback, redraws the 100 x 100
// grid with its data points and the path, and swaps; the clock advances
// 50 ms a tick. Each benchmark iteration is one tick (or one frame).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "Inventor/Xt/SoXtGLwDrawingArea.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/lib/ovk/twoslider/TwoSliderTestSupport.h"

namespace {

constexpr int kGrid = 100;
constexpr OvkSliderPath::Microseconds kTick = 50000;

class EmptyReceiver : public VkCallbackObject {
public:
    void moved(VkCallbackObject*, void*, void*) {}
};

OvkSliderPath::Microseconds monotonicNow()
{
    auto t = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(t).count();
}

// One window with a 100 x 100 form, summary data, data points shown and a
// path of about 300 points drawn by button-1 events.
struct Scene {
    Scene() : window(2, {kGrid, kGrid})
    {
        OvkComplexTwoSliderForm* form = window.form();
        std::vector<double> sums(kGrid * kGrid);
        for (size_t i = 0; i < sums.size(); ++i) sums[i] = static_cast<double>((i * 7919) % 1000);
        form->setSummData(sums.data(), "Sum Heights:");
        form->addCallback(OvkComplexTwoSliderForm::complexTwoSlider1Callback, &receiver,
                          static_cast<VkCallbackMethod>(&EmptyReceiver::moved));
        window.show();
        Dimension width = 0, height = 0;
        XtVaGetValues(window.glWidget(), XmNwidth, &width, XmNheight, &height, nullptr);
        const int corners[][2] = {{0, 0}, {99, 33}, {0, 66}, {99, 99}};
        for (int k = 0; k < 4; ++k) {
            XEvent event{};
            event.type = k == 0 ? ButtonPress : MotionNotify;
            int x = corners[k][0] * width / (kGrid - 1);
            int y = height - corners[k][1] * height / (kGrid - 1);
            if (k == 0) {
                event.xbutton.button = 1;
                event.xbutton.x = x;
                event.xbutton.y = y;
            } else {
                event.xmotion.state = Button1Mask;
                event.xmotion.x = x;
                event.xmotion.y = y;
            }
            GLwDrawingAreaCallbackStruct cb{};
            cb.event = &event;
            form->GLinputCallback(nullptr, &cb);
        }
        pathPoints = form->path().numPoints();
    }
    ovktest::SliderWindow window;
    EmptyReceiver receiver;
    int pathPoints = 0;
};

Scene& scene()
{
    static Scene* s = new Scene;
    return *s;
}

bool haveDisplay(benchmark::State& state)
{
    if (getenv("DISPLAY")) return true;
    state.SkipWithError("needs an X display with GLX (run under Xvfb)");
    return false;
}

void BM_FormAnimationTick(benchmark::State& state)
{
    if (!haveDisplay(state)) return;
    Scene& s = scene();
    OvkComplexTwoSliderForm* form = s.window.form();
    Display* dpy = XtDisplay(form->glWidget());
    OvkSliderPath::Microseconds clock = 0;
    for (auto _ : state) {
        if (!form->path().isRunning()) {
            // From the start again (the path scale stands at its end).
            form->playButtonCallback(nullptr, nullptr);
            clock = monotonicNow();
        }
        clock += kTick;
        form->animateTick(clock);
        XSync(dpy, False);
    }
    state.counters["pathPoints"] = s.pathPoints;
    form->okToQuit();
}
BENCHMARK(BM_FormAnimationTick)->Iterations(500)->Unit(benchmark::kMillisecond);

// The same frame by a plain loop: clear, one quad strip over the grid,
// 10,000 data-point quads, the path's segments, swap.
void BM_ImmediateModeFrame(benchmark::State& state)
{
    if (!haveDisplay(state)) return;
    Scene& s = scene();
    Widget area = s.window.glWidget();
    Display* dpy = XtDisplay(area);
    XVisualInfo* visual = nullptr;
    XtVaGetValues(area, GLwNvisualInfo, &visual, nullptr);
    GLXContext context = glXCreateContext(dpy, visual, nullptr, True);
    glXMakeCurrent(dpy, XtWindow(area), context);
    Dimension width = 0, height = 0;
    XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
    glViewport(0, 0, width, height);
    glOrtho(0.0, kGrid - 1, 0.0, kGrid - 1, 0.0, 1.0);
    const OvkSliderPath& path = s.window.form()->path();
    const float half = kGrid / 120.0f;
    for (auto _ : state) {
        glXMakeCurrent(dpy, XtWindow(area), context);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j + 1 < kGrid; ++j) {
            for (int k = 0; k < kGrid; ++k) {
                int i = j % 2 == 0 ? k : kGrid - 1 - k;
                float w = static_cast<float>((i * kGrid + j) * 7919 % 1000) / 999.0f;
                glColor3f(1.0f, 1.0f - w, 1.0f - w);
                glVertex2f(static_cast<float>(i), static_cast<float>(j));
                glColor3f(1.0f, w, w);
                glVertex2f(static_cast<float>(i), static_cast<float>(j + 1));
            }
        }
        glEnd();
        glColor3f(0, 0, 0);
        glBegin(GL_QUADS);
        for (int i = 0; i < kGrid; ++i) {
            for (int j = 0; j < kGrid; ++j) {
                glVertex2f(i - half, j - half);
                glVertex2f(i + half, j - half);
                glVertex2f(i + half, j + half);
                glVertex2f(i - half, j + half);
            }
        }
        glEnd();
        glColor3f(0.0f, 0.7f, 0.7f);
        glBegin(GL_LINES);
        for (int i = 0; i + 1 < path.numPoints(); ++i) {
            glVertex2f(path.x(i), path.y(i));
            glVertex2f(path.x(i + 1), path.y(i + 1));
        }
        glEnd();
        glFlush();
        glXSwapBuffers(dpy, XtWindow(area));
        XSync(dpy, False);
    }
    glXMakeCurrent(dpy, None, nullptr);
    glXDestroyContext(dpy, context);
}
BENCHMARK(BM_ImmediateModeFrame)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
