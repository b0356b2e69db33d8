// Shared by the display tests of the Vk layer: one message application per
// test process (made on first use from a resource file written here), event
// pumping until a condition holds or the loop is idle, and synthetic
// pointer clicks through XTest.
#ifndef TESTS_PLATFORM_VK_VKTESTSUPPORT_H
#define TESTS_PLATFORM_VK_VKTESTSUPPORT_H

#include <X11/Intrinsic.h>

#include <functional>
#include <string>

class VkMsgApp;

//! The process's application ("VkTest" class), made on first use.
VkMsgApp* testApp();
//! Makes an application of class className whose defaults are resources,
//! written to a file read as the display opens. Display tests of other
//! layers make theirs through this.
VkMsgApp* makeTestApp(const char* className, const char* resources);
//! Processes app's events until pred holds or timeoutMs passes; returns pred().
bool runAppUntil(VkMsgApp* app, const std::function<bool()>& pred, int timeoutMs);
//! Processes events until pred holds or timeoutMs passes; returns pred().
//! The deadline is generous: a loaded machine must not fail a test.
bool runUntil(const std::function<bool()>& pred, int timeoutMs = 20000);
//! Processes events until the server has answered every request made so
//! far and nothing is left to dispatch (events, due time-outs); false when
//! that takes longer than timeoutMs. Checks that something did not happen
//! follow this, never a fixed wait.
bool runIdle(int timeoutMs = 20000);
//! Moves the pointer to the middle of w (which must be viewable) and clicks.
void clickWidget(Widget w, unsigned button = 1);
//! Whether w is realized and mapped on the screen.
bool isViewable(Widget w);
//! Realizes shell with its pixels kept off screen when the server can, so
//! another test's window never covers what a test reads back.
void realizeOffScreen(Widget shell);
//! The same for a shell that is realized already (what it shows is drawn
//! again off screen from its next exposure on).
void keepOffScreen(Widget shell);
//! One character per column of w's window, margin pixels in from its
//! edges: '#' where a pixel of the column differs from w's background
//! (text drawn there), else '.'.
std::string inkColumns(Widget w, int margin);
//! Pixels that differ from w's background in rows top to top + rows - 1,
//! margin pixels in from the left and right edges.
int inkInRows(Widget w, int top, int rows, int margin);
//! The text of a compound-string resource of w.
std::string compoundText(Widget w, const char* resource);

#endif
