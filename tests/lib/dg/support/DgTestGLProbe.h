// Reads the GL modes that direct-GL nodes must leave as they found them
// (polygon modes, face culling, depth test and function, lighting, the
// light model's ambient colour and the front material's ambient and
// emissive colours), at the place in a render where its node stands.
#ifndef DG_TEST_GL_PROBE_H
#define DG_TEST_GL_PROBE_H

#include <GL/gl.h>
#include <Inventor/nodes/SoCallback.h>

#include <string>
#include <vector>

class SoAction;

//! The modes one probe read.
struct DgTestGLState {
    GLint polygonMode[2] = {0, 0};  //!< front, back
    GLboolean cullFace = GL_FALSE;
    GLboolean depthTest = GL_FALSE;
    GLint depthFunc = 0;
    GLboolean lighting = GL_FALSE;
    GLfloat lightModelAmbient[4] = {0, 0, 0, 0};
    GLfloat frontAmbient[4] = {0, 0, 0, 0};
    GLfloat frontEmission[4] = {0, 0, 0, 0};

    bool operator==(const DgTestGLState& o) const;
    bool operator!=(const DgTestGLState& o) const { return !(*this == o); }
    //! The modes as text, for failure messages.
    std::string text() const;
};

//! A callback node that records the modes each time a render passes it.
class DgTestGLProbe {
public:
    DgTestGLProbe();
    ~DgTestGLProbe();
    DgTestGLProbe(const DgTestGLProbe&) = delete;
    DgTestGLProbe& operator=(const DgTestGLProbe&) = delete;

    SoCallback* node() const { return _node; }  //!< held by the probe
    //! What every pass read, in order.
    const std::vector<DgTestGLState>& seen() const { return _seen; }

private:
    static void readCB(void* data, SoAction* action);

    SoCallback* _node;
    std::vector<DgTestGLState> _seen;
};

#endif
