// Shared by the slider form's display tests: Coin started on the test
// application, a harness window holding one form, a receiver of the form's
// two callbacks, and the grid's pixels read back.
#ifndef TESTS_LIB_OVK_TWOSLIDER_TWOSLIDERTESTSUPPORT_H
#define TESTS_LIB_OVK_TWOSLIDER_TWOSLIDERTESTSUPPORT_H

#include <X11/Intrinsic.h>

#include <array>
#include <vector>

#include "Vk/VkCallbackObject.h"

class OvkComplexTwoSliderForm;

namespace ovktest {

//! Starts Coin's Motif binding on the test application once (the form's
//! timer sensor runs from the toolkit loop after it).
void initCoin();

//! Records every position record the form announces, per callback.
class SliderReceiver : public VkCallbackObject {
public:
    //! Listens to both callbacks of form.
    void listen(OvkComplexTwoSliderForm* form);
    void slider1(VkCallbackObject*, void*, void* callData);
    void slider2(VkCallbackObject*, void*, void* callData);
    std::vector<std::array<float, 4>> records1, records2;
};

class Harness;

//! A harness window holding one form ("ovkAnimationPanel") at its top left.
class SliderWindow {
public:
    //! Builds the form; sizes (count 1 or 2) are set before it is shown
    //! unless count is 0.
    //! The window is width pixels wide, at x (-1: the right half of the
    //! screen, or its left edge when wider than that half).
    SliderWindow(int nDimensions, std::initializer_list<int> sizes, int width = 300, int x = -1);
    ~SliderWindow();
    //! Shows the window and waits until the grid has been drawn.
    void show();
    OvkComplexTwoSliderForm* form() const { return _form; }
    Harness* harness() const { return _harness; }
    Widget glWidget() const;
    //! The grid's colour (0xRRGGBB) at pixel (x, y) of the drawing area.
    unsigned long gridPixel(int x, int y) const;
    //! The drawing area's pixel nearest to grid coordinates (gx, gy).
    void gridToPixel(float gx, float gy, int* x, int* y) const;
    //! Presses, moves through the grid points and releases button 1 with
    //! the real pointer.
    void dragPath(std::initializer_list<std::array<float, 2>> gridPoints);

private:
    Harness* _harness;
    OvkComplexTwoSliderForm* _form;
    float _maxima[2];
};

//! Whether two 0xRRGGBB colours differ by at most tol in each component.
bool nearColor(unsigned long a, unsigned long b, int tol = 6);
//! 0xRRGGBB of float components.
unsigned long packColor(float r, float g, float b);

}  // namespace ovktest

#endif
