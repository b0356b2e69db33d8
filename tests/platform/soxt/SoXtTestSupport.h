// Shared helpers of the binding's display tests: one SoXt start-up per
// process, running the Xt loop for a while, reading window pixels and
// sending synthetic input.
#ifndef SOXT_TEST_SUPPORT_H
#define SOXT_TEST_SUPPORT_H

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>
#include <X11/Intrinsic.h>

#include <functional>

namespace soxttest {

//! Initialises SoXt once (an application shell of class "SoXtTest").
Widget initOnce();
//! A new top-level shell at (x, y) of the given size, not yet shown.
Widget makeShell(const char* name, int x, int y, int width, int height);
//! Realizes a shell with its contents kept off screen (Composite), so other
//! tests' windows on the shared display never cover the pixels read back.
void realize(Widget shell);
//! Runs the Xt loop (events, time-outs, Coin sensors) for ms milliseconds.
void pumpFor(int ms);
//! Runs the Xt loop until pred holds or ms pass; returns pred().
bool pumpUntil(const std::function<bool()>& pred, int ms = 3000);
//! The colour of a window's pixel (x, y from the top left), read from the screen.
SbColor readPixel(Window window, int x, int y);
//! How many pixels of a window rectangle are near a colour (one read of the screen).
int countPixels(Window window, int x, int y, int width, int height, const SbColor& color,
                float tol = 0.2f);
//! Whether two colours differ by at most tol in every component.
bool near(const SbColor& a, const SbColor& b, float tol = 0.08f);
//! Sends a synthetic button press or release at (x, y) of the window.
void sendButton(Window window, int button, bool press, int x, int y, unsigned int state = 0);
//! Sends a synthetic pointer motion to (x, y) of the window.
void sendMotion(Window window, int x, int y, unsigned int state = 0);
//! Sends a synthetic key press and release.
void sendKey(Window window, unsigned long keysym, unsigned int state = 0);
//! Drags with a button held from (x0, y0) to (x1, y1) in steps of motion events.
void drag(Window window, int button, int x0, int y0, int x1, int y1, int steps = 8,
          unsigned int state = 0);
//! Presses and releases a push button widget through its activate action.
void activate(Widget pushButton);

} // namespace soxttest

#endif
