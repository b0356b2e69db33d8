// Shared set-up of the landscape tests: a hierarchy made in code under a
// landscape whose template is a graph base, measured by any action.
#ifndef DG_LANDSCAPE_TEST_UTIL_H
#define DG_LANDSCAPE_TEST_UTIL_H

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <vector>

#include "lib/dg/nodes/DgGraphBase.h"
#include "lib/dg/nodes/DgNewHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "tests/lib/dg/nodes/DgChartTestUtil.h"
#include "tests/lib/dg/support/DgTestHierarchy.h"

//! A landscape over a hierarchy, with a graph-base template.
class DgLandscapeTest : public DgChartTest {
protected:
    void SetUp() override
    {
        DgChartTest::SetUp();
        if (IsSkipped()) return;
        _land = new DgNewHierarchy;
        _land->ref();
        _template = new DgGraphBase;
        _template->heights = 0;
        _template->colors = 1;
        _land->rootTemplate = _template;
    }
    void TearDown() override
    {
        if (_land) _land->unref();
        if (_h) _h->unref();
    }
    //! Shows a new hierarchy of spec.
    void show(const DgTestHierarchySpec& spec)
    {
        if (_h) _h->unref();
        _h = dgTestHierarchy(spec);
        _h->ref();
        _tables = dgTestTables(_h);
        _land->hierarchy.setValue(_h);
    }
    //! Runs whatever is pending, through a bounding-box action.
    SbBox3f bounds(SoNode* root = nullptr)
    {
        SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
        action.apply(root ? root : _land);
        return action.getBoundingBox();
    }
    //! The table of hierarchy index i.
    DvHierarchyTable* table(unsigned i) const
    {
        for (DvHierarchyTable* t : _tables)
            if (t->hierarchyIndex() == i) return t;
        return nullptr;
    }

    DgNewHierarchy* _land = nullptr;
    DgGraphBase* _template = nullptr;
    DvHierarchy* _h = nullptr;
    std::vector<DvHierarchyTable*> _tables;  //!< pre-order, root first
};

#endif
