// Set-up shared by the glyph tests: one glyph under a scatter chart with a
// table node and (unless left out) a level-of-detail node, inside a GL
// feedback capture and between two GL-mode probes; and a catcher of the
// toolkit's warnings.
#ifndef DG_GLYPH_TEST_UTIL_H
#define DG_GLYPH_TEST_UTIL_H

#include <Inventor/errors/SoDebugError.h>

#include <string>
#include <vector>

#include "tests/lib/dg/nodes/DgChartTestUtil.h"
#include "tests/lib/dg/support/DgTestGLProbe.h"
#include "tests/lib/dg/support/DgTestPick.h"

//! Collects the toolkit's warnings while it lives (and passes them on).
class DgWarningCatcher {
public:
    DgWarningCatcher()
    {
        _previous = SoDebugError::getHandlerCallback();
        _previousData = SoDebugError::getHandlerData();
        SoDebugError::setHandlerCallback(catchCB, this);
    }
    ~DgWarningCatcher() { SoDebugError::setHandlerCallback(_previous, _previousData); }
    //! The warnings that name text.
    std::vector<std::string> warnings(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& w : _warnings)
            if (w.find(text) != std::string::npos) found.push_back(w);
        return found;
    }

private:
    static void catchCB(const SoError* error, void* data)
    {
        DgWarningCatcher* self = static_cast<DgWarningCatcher*>(data);
        self->_warnings.push_back(error->getDebugString().getString());
        if (self->_previous) self->_previous(error, self->_previousData);
    }
    SoErrorCB* _previous;
    void* _previousData;
    std::vector<std::string> _warnings;
};

//! One glyph charting a table (columns 0, 1, 2 are x, y, z).
class DgGlyphTest : public DgChartTest {
protected:
    static constexpr int kSize = 100;  // 10 pixels a unit

    //! Builds the scene; call once per test after choosing the table.
    //! Without capture the chart draws to the pixels.
    void chart(DvTable* table, DgBar* glyph, bool withLOD = true, bool capture = true)
    {
        _table = table;
        _table->ref();
        _glyph = glyph;
        _set = dgTestChart(table, {glyph}, 0, 1, 2, withLOD);
        _scene.add(_probe.node());
        if (capture) _scene.add(_feedback.open());
        _scene.add(_set.group);
        if (capture) _scene.add(_feedback.close());
        _scene.add(_probe.node());
    }
    void TearDown() override
    {
        if (_table) _table->unref();
    }
    //! Renders, checks that the GL modes came back, answers what was drawn.
    SbBox3f draw(DgTestFeedbackPrimitive::Kind kind = DgTestFeedbackPrimitive::POLYGON)
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        const std::vector<DgTestGLState>& seen = _probe.seen();
        EXPECT_GE(seen.size(), 2u);
        if (seen.size() >= 2) {
            EXPECT_EQ(seen[seen.size() - 2], seen.back()) << seen[seen.size() - 2].text() << " / " << seen.back().text();
        }
        return dgDrawnBox(_feedback, _scene, kSize, kind);
    }
    //! Looks at the scene from above the front (no face edge-on).
    void lookObliquely()
    {
        _scene.camera()->position.setValue(6, 8, 10);
        _scene.camera()->pointAt(SbVec3f(0, 0, 0));
    }

    DgTestScene _scene{10.0f};
    DgTestFeedback _feedback;
    DgTestGLProbe _probe;
    DvTable* _table = nullptr;
    DgBar* _glyph = nullptr;
    DgTestChart _set;
};

#endif
