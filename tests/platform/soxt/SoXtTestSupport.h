// Shared helpers of the binding's display tests: one SoXt start-up per
// process, running the Xt loop until a condition holds or nothing is left to
// do, reading window pixels and sending synthetic input (its event times
// advance 10 ms per event, whatever the real time).
#ifndef SOXT_TEST_SUPPORT_H
#define SOXT_TEST_SUPPORT_H

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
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
//! Runs the Xt loop (events, time-outs, Coin sensors) until pred holds or
//! ms pass; returns pred(). The deadline is generous: a loaded machine must
//! not fail a test.
bool pumpUntil(const std::function<bool()>& pred, int ms = 20000);
//! Runs the Xt loop until the server has answered every request made so far
//! and nothing is left to do now (no event, no due time-out, no Coin delay
//! sensor; running timer sensors are not waited for); false after ms.
//! Checks that something did not happen follow this, never a fixed wait.
bool pumpIdle(int ms = 20000);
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
//! Sends a synthetic enter (or leave) of the window from an outer one.
void sendCrossing(Window window, bool enter);
//! Sends a synthetic key press and release.
void sendKey(Window window, unsigned long keysym, unsigned int state = 0);
//! Drags with a button held from (x0, y0) to (x1, y1) in steps of motion
//! events, held still for a moment (in event time) before the release.
void drag(Window window, int button, int x0, int y0, int x1, int y1, int steps = 8,
          unsigned int state = 0);
//! An orthographic camera on the z axis at 5, looking at the origin, that
//! shows `height` world units across the window's height.
SoOrthographicCamera* frontCamera(float height);
//! Presses and releases a push button widget through its activate action.
void activate(Widget pushButton);

} // namespace soxttest

#endif
