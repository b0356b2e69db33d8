/*
 * Drives a real slider form in an Xt window and reads back what it draws and announces. A
 * SliderWindow starts Coin, builds the form inside a Harness, and must be shown before pixels are
 * read or the pointer moves. Grid coordinates pass through gridToPixel to become pointer
 * positions, and a SliderReceiver copies the records that the form's callbacks deliver.
 */
#include "tests/lib/ovk/twoslider/TwoSliderTestSupport.h"

#include <Inventor/Xt/SoXt.h>
#include <Xm/Form.h>

#include <cmath>
#include <cstdlib>

#include "Vk/VkMsgApp.h"
#include "Vk/VkSimpleWindow.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "tests/lib/ovk/OvkTestSupport.h"

namespace ovktest {

void initCoin()
{
    static bool done = false;
    if (done) return;
    SoXt::init(app()->baseWidget());
    done = true;
}

void SliderReceiver::listen(OvkComplexTwoSliderForm* form)
{
    form->addCallback(OvkComplexTwoSliderForm::complexTwoSlider1Callback, this,
                      static_cast<VkCallbackMethod>(&SliderReceiver::slider1));
    form->addCallback(OvkComplexTwoSliderForm::complexTwoSlider2Callback, this,
                      static_cast<VkCallbackMethod>(&SliderReceiver::slider2));
}

namespace {
std::array<float, 4> recordOf(void* callData)
{
    // callData has to point at four or more floats; they are copied, so a record outlives the
    // callback.
    const float* r = static_cast<const float*>(callData);
    return {r[0], r[1], r[2], r[3]};
}
}  // namespace

void SliderReceiver::slider1(VkCallbackObject*, void*, void* callData)
{
    records1.push_back(recordOf(callData));
}

void SliderReceiver::slider2(VkCallbackObject*, void*, void* callData)
{
    records2.push_back(recordOf(callData));
}

SliderWindow::SliderWindow(int nDimensions, std::initializer_list<int> sizes, int width, int x)
{
    initCoin();
    _harness = new Harness("twoSliderWindow", width, 600);
    if (x < 0 && width > 640) x = 0;
    if (x >= 0) XtVaSetValues(_harness->window()->baseWidget(), XmNx, x, nullptr);
    _form = new OvkComplexTwoSliderForm("ovkAnimationPanel", _harness->form());
    XtVaSetValues(_form->baseWidget(), XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                  XmATTACH_FORM, nullptr);
    std::vector<int> s(sizes);
    // The largest coordinate is one less than the size: 11 grid points give 10. An unused second
    // dimension keeps 0, which gridToPixel takes as the one-row case.
    _maxima[0] = s.size() > 0 ? static_cast<float>(s[0] - 1) : 0.0f;
    _maxima[1] = nDimensions == 2 && s.size() > 1 ? static_cast<float>(s[1] - 1) : 0.0f;
    if (nDimensions) _form->setDimensions(nDimensions, s.data());
    _form->show();
}

SliderWindow::~SliderWindow()
{
    // The form's widget is a child of the harness's form, so the form goes first.
    delete _form;
    delete _harness;
}

Widget SliderWindow::glWidget() const { return _form->glWidget(); }

void SliderWindow::show()
{
    _harness->show(_form->glWidget());
    runFor(100);
}

unsigned long SliderWindow::gridPixel(int x, int y) const { return pixelAt(glWidget(), x, y); }

// With 11 points across 300 pixels, gx 5 lands on 150, and gx 10 gives 300, clamped to 299. The
// first size must be at least 2, because _maxima[0] is a divisor.
void SliderWindow::gridToPixel(float gx, float gy, int* x, int* y) const
{
    Dimension width = 0, height = 0;
    XtVaGetValues(glWidget(), XmNwidth, &width, XmNheight, &height, nullptr);
    // x 0..max1 spans the area left to right, y 0..max2 bottom to top (one
    // dimension: the strip's middle row).
    auto clamp = [](long v, int size) { return static_cast<int>(v < 0 ? 0 : v >= size ? size - 1 : v); };
    *x = clamp(std::lround(gx / _maxima[0] * width), width);
    *y = _maxima[1] > 0 ? clamp(std::lround((1.0f - gy / _maxima[1]) * height), height) : height / 2;
}

void SliderWindow::dragPath(std::initializer_list<std::array<float, 2>> gridPoints)
{
    bool first = true;
    for (const auto& g : gridPoints) {
        int x = 0, y = 0;
        gridToPixel(g[0], g[1], &x, &y);
        pointerTo(glWidget(), x, y);
        runFor(30);
        // The button goes down only once the pointer is at the first point, so the drag starts
        // there.
        if (first) pointerButton(1, true);
        first = false;
        runFor(30);
    }
    pointerButton(1, false);
    runFor(50);
}

bool nearColor(unsigned long a, unsigned long b, int tol)
{
    for (int shift : {16, 8, 0}) {
        int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tol) return false;
    }
    return true;
}

// (1, 0.5, 0) gives 0xFF8000, since 127.5 rounds to 128. Components must lie in 0..1, or one would
// spill into its neighbour's bits.
unsigned long packColor(float r, float g, float b)
{
    auto c = [](float v) { return static_cast<unsigned long>(std::lround(v * 255.0f)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace ovktest
