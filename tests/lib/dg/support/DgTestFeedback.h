// GL feedback capture around the nodes under test: an opening callback
// node switches a render to GL_FEEDBACK, a closing one switches back and
// parses what was drawn between them (primitive kinds, window coordinates
// and colours). Nothing between the two reaches the pixels.
#ifndef DG_TEST_FEEDBACK_H
#define DG_TEST_FEEDBACK_H

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>
#include <Inventor/nodes/SoCallback.h>

#include <vector>

class SoAction;

//! One vertex as GL fed it back.
struct DgTestFeedbackVertex {
    SbVec3f window;  //!< window x, y (pixels from the bottom left) and depth
    SbColor color;   //!< red, green, blue
    float alpha = 1.0f;  //!< opacity
};

//! One primitive as GL fed it back.
struct DgTestFeedbackPrimitive {
    enum Kind { POINT, LINE, POLYGON, OTHER };
    Kind kind = OTHER;
    std::vector<DgTestFeedbackVertex> vertices;
};

//! The capture: put open() before and close() after the nodes to watch.
class DgTestFeedback {
public:
    DgTestFeedback();
    ~DgTestFeedback();
    DgTestFeedback(const DgTestFeedback&) = delete;
    DgTestFeedback& operator=(const DgTestFeedback&) = delete;

    SoCallback* open() const { return _open; }    //!< starts capturing (held)
    SoCallback* close() const { return _close; }  //!< stops and parses (held)

    //! What the last render drew between the two (each render replaces it).
    const std::vector<DgTestFeedbackPrimitive>& primitives() const { return _primitives; }
    //! Primitives of one kind.
    int count(DgTestFeedbackPrimitive::Kind kind) const;
    //! Vertices of every primitive of one kind.
    int vertexCount(DgTestFeedbackPrimitive::Kind kind) const;
    //! The distinct colours of the vertices of one kind (within 1/512).
    std::vector<SbColor> colors(DgTestFeedbackPrimitive::Kind kind) const;
    //! The window-space box of the vertices of one kind.
    bool bounds(DgTestFeedbackPrimitive::Kind kind, SbVec2f& low, SbVec2f& high) const;
    //! True when the buffer overflowed in the last capture.
    bool overflowed() const { return _overflowed; }

private:
    static void openCB(void* data, SoAction* action);
    static void closeCB(void* data, SoAction* action);

    SoCallback* _open;
    SoCallback* _close;
    std::vector<float> _buffer;
    std::vector<DgTestFeedbackPrimitive> _primitives;
    bool _capturing = false;
    bool _overflowed = false;
};

#endif
