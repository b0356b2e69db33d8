// Shared set-up of the geography tests: Coin with the node registered, and
// a node built from outline and data tables made in code.
#ifndef DG_GEOGRAPHY_TEST_UTIL_H
#define DG_GEOGRAPHY_TEST_UTIL_H

#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include "lib/dg/nodes/DgGeography.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "tests/lib/dg/support/DgTestTables.h"

//! Triangles a callback action generates under node.
inline int countTriangles(SoNode* node)
{
    int n = 0;
    SoCallbackAction action;
    action.addTriangleCallback(SoShape::getClassTypeId(),
                               [](void* data, SoCallbackAction*, const SoPrimitiveVertex*,
                                  const SoPrimitiveVertex*, const SoPrimitiveVertex*) {
                                   ++*static_cast<int*>(data);
                               },
                               &n);
    action.apply(node);
    return n;
}

class DgGeographyTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SoDB::init();
        DgGeography::initClass();
    }

    void TearDown() override
    {
        if (_geo) _geo->unref();
    }

    //! A node over these outline objects; with data rows it gets the data
    //! table (keywords, heights and colours as asked) and builds.
    DgGeography* build(const std::vector<DgTestGfxObject>& gfx, const std::vector<DgTestDataRow>* data,
                       bool heights = true, bool colors = true)
    {
        _geo = new DgGeography;
        _geo->ref();
        DvTableList* list = new DvTableList;
        list->addTable(dgTestGfxTable(gfx));
        _geo->setGfxTableList(list);
        if (data) {
            _geo->setDataKeywordsColumn(0);
            if (colors) _geo->setDataColorsColumn(2);
            if (heights) _geo->setDataHeightsColumn(1);
            _geo->setDataTable(dgTestDataTable(*data));
        }
        return _geo;
    }

    //! The row separator of built row r.
    SoSeparator* row(int r) const
    {
        SoSwitch* sw = static_cast<SoSwitch*>((*_geo->getChildren())[r]);
        return static_cast<SoSeparator*>(sw->getChild(0));
    }
    //! Its whichChild.
    int which(int r) const { return static_cast<SoSwitch*>((*_geo->getChildren())[r])->whichChild.getValue(); }
    //! The shapes separator (last child) of row r.
    SoSeparator* shapes(int r) const
    {
        SoSeparator* sep = row(r);
        return static_cast<SoSeparator*>(sep->getChild(sep->getNumChildren() - 1));
    }

    DgGeography* _geo = nullptr;
};

#endif
