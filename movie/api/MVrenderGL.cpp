// Drawing a movie into the current GL context: the GL state the tracks'
// drawing could be disturbed by is saved, set plain and put back.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVrender.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmovieRender.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Capabilities switched off while drawing; the extension ones only when the
// context names their extension.
struct Capability {
    GLenum cap;
    // Null for core capabilities, which are queried without a test. Otherwise the context must
    // list this name first, because asking about an unknown capability raises a GL error.
    const char* extension;
};
const Capability capabilities[] = {
    {GL_ALPHA_TEST, nullptr},
    {GL_BLEND, nullptr},
    {GL_DEPTH_TEST, nullptr},
    {GL_FOG, nullptr},
    {GL_LIGHTING, nullptr},
    {GL_INDEX_LOGIC_OP, nullptr},
    {GL_STENCIL_TEST, nullptr},
    {GL_TEXTURE_1D, nullptr},
    {GL_TEXTURE_2D, nullptr},
    {GL_CONVOLUTION_1D_EXT, "GL_EXT_convolution"},
    {GL_CONVOLUTION_2D_EXT, "GL_EXT_convolution"},
    {GL_SEPARABLE_2D_EXT, "GL_EXT_convolution"},
    {GL_HISTOGRAM_EXT, "GL_EXT_histogram"},
    {GL_MINMAX_EXT, "GL_EXT_histogram"},
    {GL_TEXTURE_3D_EXT, "GL_EXT_texture3D"},
};
constexpr int capabilityCount = sizeof capabilities / sizeof capabilities[0];
// The four scales must stay ahead of the four biases: saveAndPlain sets indexes 0 to 3 to 1 and
// the rest to 0, the values that leave colours unchanged.
const GLenum transfers[8] = {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE,
                             GL_RED_BIAS,  GL_GREEN_BIAS,  GL_BLUE_BIAS,  GL_ALPHA_BIAS};

// `on` and `transfer` run parallel to the tables above, index for index, so saving and restoring
// must walk the same tables.
struct SavedState {
    bool on[capabilityCount];
    GLboolean mapColor;
    GLfloat transfer[8];
    GLint viewport[4];
    GLint matrixMode;
};

bool hasExtension(const char* name)
{
    // Null when the query fails, for instance without a current context; the extension then counts
    // as missing.
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    size_t n = std::strlen(name);
    // A name must match a whole word of the space-separated list. "GL_EXT_texture" found inside
    // "GL_EXT_texture3D" is passed over because a '3' follows it.
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + n, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

void saveAndPlain(SavedState* s)
{
    for (int i = 0; i < capabilityCount; ++i) {
        const Capability& c = capabilities[i];
        // True only for what was supported and on, so restore switches back exactly what was
        // switched off here.
        s->on[i] = (!c.extension || hasExtension(c.extension)) && glIsEnabled(c.cap);
        if (s->on[i]) glDisable(c.cap);
    }
    glGetBooleanv(GL_MAP_COLOR, &s->mapColor);
    if (s->mapColor) glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    for (int i = 0; i < 8; ++i) {
        glGetFloatv(transfers[i], &s->transfer[i]);
        glPixelTransferf(transfers[i], i < 4 ? 1.0f : 0.0f);
    }
    glGetIntegerv(GL_VIEWPORT, s->viewport);
    glGetIntegerv(GL_MATRIX_MODE, &s->matrixMode);
    // Errors pending from before, or raised by the queries above, are dropped so that they are not
    // taken for errors of the drawing.
    __mvMV_ClearGLErrors();
}

void restore(const SavedState& s)
{
    for (int i = 0; i < capabilityCount; ++i)
        if (s.on[i]) glEnable(capabilities[i].cap);
    if (s.mapColor) glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
    for (int i = 0; i < 8; ++i) glPixelTransferf(transfers[i], s.transfer[i]);
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    // Set last, because popMatrices leaves the projection stack selected and the caller may have
    // had another one.
    glMatrixMode(GLenum(s.matrixMode));
    __mvMV_ClearGLErrors();
}

void popMatrices()
{
    // Each stack is popped in its own mode, undoing the two pushes of __mvMV_RenderToGL. This must
    // come before restore, which sets the caller's mode again.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

// One pass over the layers; -1 on a track's failure other than "nothing
// to draw", else whether anything was drawn.
int drawLayers(MVmovie* movie, int64_t time, int32_t scale, int playing, int savedError)
{
    bool drawn = false;
    // With the depth test off, later drawing covers earlier, so the lowest layer ends on top.
    // Tracks on layers 2, 0 and 2 are drawn first, third, then second; within a layer, track order
    // decides.
    for (int layer = movie->_maxLayer; layer >= movie->_minLayer; --layer) {
        for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
            MVtrack* track = nullptr;
            __mvMV_FindTrackByIndex(movie, i, &track);
            if (__mvT_GetEnable(track) != 1 || __mvT_GetLayer(track) != layer) continue;
            int status = playing ? __mvT_RenderToGLPlay(track, time, scale)
                                 : __mvT_RenderToGL(track, time, scale);
            if (status == 0) {
                drawn = true;
                continue;
            }
            int error = __mvGetErrno();
            if (error != MV_UNDEFINED_FOR_TRACK && error != MV_NO_DATA_RENDERED) return -1;
            // The harmless error is wiped, so a later success does not leave it behind for the
            // caller.
            __mvSetErrno(savedError);
        }
    }
    return drawn ? 1 : 0;
}

}  // namespace

bool __mvMV_ClearGLErrors(void)
{
    // Bounded: a context in error may never answer "no error".
    bool any = false;
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) any = true;
    return any;
}

int __mvMV_RenderToGL(MVmovie* movie, int64_t time, int32_t scale, int playing)
{
    int savedError = __mvGetErrno();
    SavedState saved;
    saveAndPlain(&saved);
    int32_t view[4];
    __mvMV_GetRect(movie, view);
    // The rectangle holds two corners while GL wants a corner and a size: 10, 20, 330, 260 becomes
    // 320 by 240 at 10, 20.
    glViewport(view[0], view[1], view[2] - view[0], view[3] - view[1]);
    int32_t bounds[4];
    __mvMV_GetBoundingRect(movie, bounds);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Fits the movie's bounding rectangle to the whole viewport. glOrtho takes left, right,
    // bottom, top, hence the index order 0, 2, 1, 3.
    glOrtho(bounds[0], bounds[2], bounds[1], bounds[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Translating before scaling in GL means that points are scaled first and the offset itself is
    // not: with scale 2 and offset 10, x = 5 lands at 20.
    glTranslatef(movie->_matrix[0][2], movie->_matrix[1][2], 0.0f);
    glScalef(movie->_matrix[0][0], movie->_matrix[1][1], 1.0f);
    // The result is kept until matrices and state are back, so failures leave the context as found
    // too.
    int drawn = drawLayers(movie, time, scale, playing, savedError);
    popMatrices();
    restore(saved);
    if (drawn < 0) return -1;
    if (drawn == 0) {
        // Drawing nothing is a failure of its own, which drawOffscreen recognises by this error
        // and turns into a zero image.
        __mvSetErrno(MV_NO_DATA_RENDERED);
        return -1;
    }
    return 0;
}

// A shown track whose frame cannot be read or decoded fails the preparation,
// so that play reports it rather than painting an older picture; a time
// without data (2053) is no failure. The tracks after it are prepared when
// they are drawn.
int __mvMV_PrepareVideo(MVmovie* movie, int64_t time, int32_t scale)
{
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        __mvMV_FindTrackByIndex(movie, i, &track);
        int orientation = 0;
        // Preparation runs for disabled image tracks as well, but their failure is ignored. Only
        // an enabled track with an error other than "no data" stops the loop.
        if (__mvT_GetMedium(track) == DM_IMAGE &&
            __mvIT_PrepareVideo(track, time, scale, &orientation) != 0 &&
            __mvT_GetEnable(track) == 1 && __mvGetErrno() != MV_NO_DATA_RENDERED)
            return -1;
    }
    return 0;
}

DMstatus mvRenderMovieToOpenGL(MVid movie, int64_t time, int32_t scale)
{
    return __mvOnMovie(movie, DM_FAILURE,
                       [&](MVmovie* m) { return __mvMV_RenderToGL(m, time, scale, 0); });
}

DMstatus mvRenderTrackToOpenGL(MVid track, int64_t time, int32_t scale)
{
    return __mvOnTrack(track, DM_FAILURE,
                       [&](MVtrack* t) { return __mvT_RenderToGL(t, time, scale); });
}
