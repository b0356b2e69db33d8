// Tables of the link glyph tests: the chart's rows at points and a link
// table (origin and destination row columns, colours) that a table node
// puts at index 1 of the state beside the chart's table at 0.
#ifndef DG_LINK_TEST_TABLES_H
#define DG_LINK_TEST_TABLES_H

#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

//! One link: origin and destination rows (null when the flag says so)
//! and its colour.
struct DgTestLink {
    int origin, destination;
    std::array<float, 3> color;
    bool nullOrigin = false;
};

//! Rows at points: columns x, y, z.
inline DvTable* dgLinkTestRows(const std::vector<SbVec3f>& points)
{
    std::vector<float> x, y, z;
    for (const SbVec3f& p : points) {
        x.push_back(p[0]);
        y.push_back(p[1]);
        z.push_back(p[2]);
    }
    return dgTestTable({dgTestFloats("x", x), dgTestFloats("y", y), dgTestFloats("z", z)});
}

//! Links: columns origin (0, integers), destination (1), color (2) and
//! name (3, text). Count 0.
inline DvTable* dgLinkTestLinks(const std::vector<DgTestLink>& links)
{
    std::vector<int> o, d;
    std::vector<bool> nullOrigin;
    std::vector<std::array<float, 3>> c;
    std::vector<std::string> names;
    for (const DgTestLink& l : links) {
        o.push_back(l.origin);
        d.push_back(l.destination);
        nullOrigin.push_back(l.nullOrigin);
        c.push_back(l.color);
        names.push_back("link");
    }
    DvTable* table = dgTestTable({dgTestColors("color", c)});
    DvTable* result = DvTable::create(DvName(), 4);
    result->addColumn(dgTestIntColumn("origin", o, nullOrigin));
    result->addColumn(dgTestIntColumn("destination", d));
    result->addColumn(table->column(0));
    result->addColumn(dgTestTextColumn("name", names));
    table->ref();
    table->unref();
    return result;
}

#endif
