// Scenes for pixel tests of the scene nodes: an orthographic camera
// looking down -z at a base-colour scene (no lighting) on black with
// render caching off, so that drawn colours come out exact; and the chart
// set-up every glyph runs under (level of detail, table node, scatter
// chart).
#ifndef DG_TEST_SCENE_H
#define DG_TEST_SCENE_H

#include <Inventor/SbBox3f.h>
#include <Inventor/SbLinear.h>
#include <Inventor/nodes/SoOrthographicCamera.h>

#include <vector>

#include "tests/lib/dg/support/DgTestOffscreen.h"

class DgBar;
class DgLOD;
class DgScatterChart;
class DgTable;
class DvTable;
class SoNode;
class SoSeparator;

//! Camera, base-colour light model and content.
class DgTestScene {
public:
    //! The camera at eye looking down -z, viewHeight world units high.
    explicit DgTestScene(float viewHeight = 10.0f, const SbVec3f& eye = SbVec3f(0.0f, 0.0f, 10.0f));
    ~DgTestScene();
    DgTestScene(const DgTestScene&) = delete;
    DgTestScene& operator=(const DgTestScene&) = delete;

    SoSeparator* root() const { return _root; }                 //!< held by the scene
    SoOrthographicCamera* camera() const { return _camera; }    //!< the camera
    //! Appends node after the camera and light model.
    void add(SoNode* node);
    //! Renders the scene offscreen.
    bool render(int width, int height, DgTestImage& image) const;
    //! The pixel (column, row from the bottom) that world falls on in a
    //! width x height render.
    SbVec2s pixelOf(const SbVec3f& world, int width, int height) const;
    //! The world point at window coordinates (x, y from the bottom left,
    //! depth 0 at the near plane, 1 at the far one) of a width x height
    //! render, as GL feedback gives them.
    SbVec3f worldOf(const SbVec3f& window, int width, int height) const;

private:
    SoSeparator* _root;
    SoOrthographicCamera* _camera;
};

//! A chart set-up: a group holding a DgLOD (unless left out), a DgTable
//! with one table and a DgScatterChart over it.
struct DgTestChart {
    SoSeparator* group = nullptr;  //!< count 0 until stored
    DgLOD* lod = nullptr;          //!< null without one
    DgTable* tableNode = nullptr;
    DgScatterChart* chart = nullptr;
};

//! Charts table with bars at the columns x, y, z (indices; 0xffffffff:
//! none), under a DgLOD when withLOD.
DgTestChart dgTestChart(DvTable* table, const std::vector<DgBar*>& bars, unsigned x, unsigned y, unsigned z,
                        bool withLOD = true);

#endif
