// A person at the map: pick mode by the viewer's arrow button, the pointer on a region
// found through the viewer's camera, clicks and double clicks with real
// buttons (XTest), and what the overlay and the selection view show.
#ifndef TESTS_TERROV_VIEWER_MAPUSER_H
#define TESTS_TERROV_VIEWER_MAPUSER_H

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

class SoXtExaminerViewer;
class TerrovViewer;

namespace terrovtest {

//! Drives one viewer's map with the pointer and keys.
class MapUser {
public:
    explicit MapUser(TerrovViewer* viewer) : _viewer(viewer) {}

    //! Clicks the viewer's arrow button; false unless viewing went off.
    bool pickMode();
    //! Where region (child) i of the map shows, in pixels of the drawing
    //! area; false when it lies off the view.
    bool regionPoint(int i, int* x, int* y) const;
    //! Where the scene point p shows, in pixels of the drawing area.
    bool screenPoint(float px, float py, float pz, int* x, int* y) const;
    //! Moves the pointer to region i and waits until the overlay names
    //! prefix+name (empty: any text); false on time-out.
    bool pointAt(int i, const std::string& expectLine0 = "");
    //! Moves the pointer to (x, y) of the drawing area.
    void pointTo(int x, int y);
    //! Presses and releases button count times in quick succession where
    //! the pointer is, then waits for the events to be handled.
    void click(unsigned button, int count = 1);
    //! The overlay message's lines.
    std::vector<std::string> overlay() const;
    //! The selection view's name and message fields.
    std::string selectedName() const;
    std::string selectedMessage() const;
    //! The drawing area.
    Widget area() const;

private:
    SoXtExaminerViewer* ex() const;
    TerrovViewer* _viewer;
};

}  // namespace terrovtest

#endif
