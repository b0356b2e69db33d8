// More set-up for the glyph tests: a chart that reports its rows sorted by
// distance, witness cubes around the chart that show whether a Coin shape
// drawn after a glyph gets its own colour, what was drawn grouped by row,
// and line segments in world space.
#ifndef DG_GLYPH_SCENE_TEST_H
#define DG_GLYPH_SCENE_TEST_H

#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

//! A scatter chart whose rows are said to come nearest first.
class DgSortedTestChart : public DgScatterChart {
public:
    int renderRowsAreSortedByDist() override { return 1; }
};

//! What was drawn about one row.
struct DgRowDrawn {
    int polygons = 0;
    int lines = 0;
    SbBox3f box;  //!< world box of its vertices
};

class DgGlyphSceneTest : public DgGlyphTest {
protected:
    static constexpr float kWitness = 4.5f;  // witnesses at (-4.5, 4.5) and (4.5, -4.5)

    //! Puts a magenta witness cube before the chart (call before chart()).
    void witnessBefore() { _scene.add(witness(SbVec3f(-kWitness, kWitness, 0))); }
    //! Puts one after the chart (call after chart()). Both share one
    //! colour node: the toolkit sends its colour again only when it knows
    //! that the GL colour changed.
    void witnessAfter() { _scene.add(witness(SbVec3f(kWitness, -kWitness, 0))); }
    //! Renders to pixels and answers the witnesses' colours (before, after).
    std::pair<uint32_t, uint32_t> witnessColours()
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        const SbVec2s a = _scene.pixelOf(SbVec3f(-kWitness, kWitness, 0), kSize, kSize);
        const SbVec2s b = _scene.pixelOf(SbVec3f(kWitness, -kWitness, 0), kSize, kSize);
        return {image.at(a[0], a[1]), image.at(b[0], b[1])};
    }

    //! Replaces the chart by one that reports its rows sorted by distance.
    void sortChart()
    {
        DgScatterChart* sorted = new DgSortedTestChart;
        sorted->xPosition = 0;
        sorted->yPosition = 1;
        sorted->zPosition = 2;
        sorted->bars = _set.chart->bars;
        _set.group->replaceChild(_set.chart, sorted);
        _set.chart = sorted;
    }

    //! The last capture's primitives grouped by the nearest of the rows'
    //! x positions (world), counted per kind.
    std::vector<DgRowDrawn> byRow(const std::vector<float>& xs) const
    {
        std::vector<DgRowDrawn> rows(xs.size());
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
            if (p.vertices.empty()) continue;
            SbBox3f box;
            for (const DgTestFeedbackVertex& v : p.vertices) box.extendBy(_scene.worldOf(v.window, kSize, kSize));
            const float cx = box.getCenter()[0];
            size_t best = 0;
            for (size_t i = 1; i < xs.size(); i++)
                if (std::fabs(xs[i] - cx) < std::fabs(xs[best] - cx)) best = i;
            DgRowDrawn& row = rows[best];
            if (p.kind == DgTestFeedbackPrimitive::POLYGON) row.polygons++;
            if (p.kind == DgTestFeedbackPrimitive::LINE) row.lines++;
            row.box.extendBy(box);
        }
        return rows;
    }

    //! The last capture's line segments in world space.
    std::vector<std::pair<SbVec3f, SbVec3f>> segments() const
    {
        std::vector<std::pair<SbVec3f, SbVec3f>> found;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives())
            if (p.kind == DgTestFeedbackPrimitive::LINE)
                found.emplace_back(_scene.worldOf(p.vertices[0].window, kSize, kSize),
                                   _scene.worldOf(p.vertices[1].window, kSize, kSize));
        return found;
    }

    //! True when a segment joins a and b (either way round).
    bool hasSegment(const SbVec3f& a, const SbVec3f& b, float tolerance = 1e-3f) const
    {
        for (const auto& s : segments())
            if ((dgNear(s.first, a, tolerance) && dgNear(s.second, b, tolerance)) ||
                (dgNear(s.first, b, tolerance) && dgNear(s.second, a, tolerance)))
                return true;
        return false;
    }

private:
    SoSeparator* witness(const SbVec3f& at)
    {
        if (!_witnessColor) {
            _witnessColor = new SoBaseColor;
            _witnessColor->rgb.setValue(1, 0, 1);
        }
        SoSeparator* sep = new SoSeparator;
        SoTranslation* move = new SoTranslation;
        move->translation = at;
        SoCube* cube = new SoCube;
        cube->width = cube->height = cube->depth = 0.6f;
        sep->addChild(_witnessColor);
        sep->addChild(move);
        sep->addChild(cube);
        return sep;
    }

    SoBaseColor* _witnessColor = nullptr;  //!< held by the witnesses
};

#endif
