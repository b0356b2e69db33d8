// Building the map's branches: one switch per row, holding the row's scale,
// colour and draw style and the shapes of every outline row it draws.
#include "lib/dg/nodes/DgGeography.h"

#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvVariableVectorType.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgGeographyBuild.cpp,v 1.1 2026/12/17 21:10:00 orelane Exp $");

namespace {

// Height of flat shapes: just above the ground so they are not hidden in it.
constexpr float kFlatZ = 0.0001f;

// The columns of one outline table that the node draws from, and which of
// its polygons have been drawn (only without heights).
struct GfxTable {
    DvTable* table;
    unsigned keywordIndex;
    // Each of these columns is read with the row numbers of table above, so a row found in one
    // outline table must not be used with another's columns.
    DvColumn* hints;
    DvColumn* subRows;
    DvColumn* scaled;
    // One flag per row of table, and empty when there are heights, so it may only be indexed
    // without them.
    std::vector<char> drawn;
};

// Copies the cell's count and pointer, not its elements: they still belong to the column and must
// not be used after it has gone.
DvVariableVectorType::Cell vectorCell(const DvColumn* column, unsigned row)
{
    DvVariableVectorType::Cell cell;
    std::memcpy(&cell, column->datap(row), sizeof cell);
    return cell;
}

// Looks a column up by name and treats a missing one as fatal, so callers use the result without a
// null check.
DvColumn* gfxColumn(DvTable* table, const char* name)
{
    unsigned index = table->findColumnIndex(DvName(name), 1);
    // Every outline table carries the reader's derived columns.
    if (index == DV_SEARCH_NO_MATCH) FATAL_ASSERT_TEXT(name);
    return table->column(index);
}

// Adds a unit post that spans z 0 to 1, so that the row's scale turns its length into the height
// and leaves the radius alone. The translation must come before the rotation: a later transform
// acts on the shape first, so the cylinder turns about its own centre and is then moved.
void addPost(SoSeparator* parent, const float* xy)
{
    SoTranslation* t = new SoTranslation;
    t->translation.setValue(xy[0], xy[1], 0.5f);
    SoRotationXYZ* r = new SoRotationXYZ;
    r->axis = SoRotationXYZ::X;
    // A cylinder stands along y; a quarter turn about x makes it stand along z.
    r->angle = 1.5707964f;
    SoCylinder* c = new SoCylinder;
    c->radius = 0.007f;
    c->height = 1.0f;
    parent->addChild(t);
    parent->addChild(r);
    parent->addChild(c);
}

void addSegment(SoSeparator* parent, const float* a, const float* b)
{
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.set1Value(0, a[0], a[1], kFlatZ);
    coords->point.set1Value(1, b[0], b[1], kFlatZ);
    SoLineSet* line = new SoLineSet;
    line->numVertices.setValue(2);
    parent->addChild(coords);
    parent->addChild(line);
}

// A line that rises to a third of its Manhattan length in the middle.
void addArc(SoSeparator* parent, const float* a, const float* b)
{
    SoComplexity* complexity = new SoComplexity;
    complexity->value = 0.8f;
    const float mx = (a[0] + b[0]) / 2.0f, my = (a[1] + b[1]) / 2.0f;
    // Only the two middle control points lie at h; the curve itself passes through just its end
    // points and reaches about three quarters of h. From (0,0) to (2,1), h is (2 + 1) / 3 = 1 and
    // the curve peaks near 0.75.
    const float h = (std::fabs(b[0] - a[0]) + std::fabs(b[1] - a[1])) / 3.0f;
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.set1Value(0, a[0], a[1], kFlatZ);
    coords->point.set1Value(1, mx, my, h);
    coords->point.set1Value(2, mx, my, h);
    coords->point.set1Value(3, b[0], b[1], kFlatZ);
    SoNurbsCurve* curve = new SoNurbsCurve;
    curve->numControlPoints = 4;
    // Four equal knots at each end make a cubic that starts and ends exactly on the outer control
    // points. The knot count must stay the number of control points plus four.
    static const float knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    curve->knotVector.setValues(0, 8, knots);
    parent->addChild(complexity);
    parent->addChild(coords);
    parent->addChild(curve);
}

// A region: its top face, and with heights its bottom face and sides, as a
// prism from z 0 to 1 that the row's scale stretches to its height.
void addPrism(SoSeparator* parent, const float* xy, int p, const char* hints, bool withHeights)
{
    // The outline is written backwards unless the hint is "ccwise": four vertices go out as 3, 2,
    // 1, 0. The comparison ignores case, and other hint texts get neither shape hints nor a
    // forward order.
    bool wantHints = false, reversed = true;
    if (strcasecmp(hints, "concave") == 0) {
        wantHints = true;
    } else if (strcasecmp(hints, "ccwise") == 0) {
        wantHints = true;
        reversed = false;
    }
    if (withHeights && wantHints) {
        SoShapeHints* sh = new SoShapeHints;
        sh->shapeType = SoShapeHints::SOLID;
        // An unknown face type makes the renderer split faces into triangles properly, which a
        // concave outline needs; assuming convex faces would fill in its notches.
        sh->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
        parent->addChild(sh);
    }
    std::vector<SbVec3f> v;
    // With heights there are p vertices for the top, p for the bottom and four for each of p
    // sides. A triangle gives 18 vertices with face counts 3, 3, 4, 4, 4.
    v.reserve(withHeights ? 6 * p : p);
    auto vertex = [&](int i, float z) { v.emplace_back(xy[2 * i], xy[2 * i + 1], z); };
    // The top lies at z 1 even without heights; the row's scale then keeps its initial factor and
    // presses the face down to kFlatZ.
    for (int i = 0; i < p; i++) vertex(reversed ? p - 1 - i : i, 1.0f);
    std::vector<int32_t> counts(1, p);
    if (withHeights) {
        for (int i = 0; i < p; i++) vertex(reversed ? p - 1 - i : i, 0.0f);
        for (int i = 0; i < p; i++) {
            // The modulo joins the last vertex to vertex 0. A repeated closing vertex would give a
            // side of zero width here, which is why the caller drops it first.
            const int j = (i + 1) % p;
            vertex(i, 0.0f);
            vertex(i, 1.0f);
            vertex(j, 1.0f);
            vertex(j, 0.0f);
        }
        counts.push_back(p);
        counts.insert(counts.end(), p, 4);
    }
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.setValues(0, int(v.size()), v.data());
    SoFaceSet* faces = new SoFaceSet;
    faces->numVertices.setValues(0, int(counts.size()), counts.data());
    parent->addChild(coords);
    parent->addChild(faces);
}

// Ends the process; the row is printed counting from 1.
[[noreturn]] void mixedMacro(const char* keyword, unsigned gfxRow)
{
    std::fprintf(stderr,
                 "\nDgGeography: macro object '%s' (gfx file line %d)\n mixes 'line' subobject with "
                 "'point' and/or 'complex' subobject\n",
                 keyword, int(gfxRow + 1));
    std::exit(1);
}

}  // namespace

// Takes the keyword column that defines the rows, finds each keyword in the outline tables, and
// follows that outline row's list of sub-object rows to the shapes to add. Branches are appended,
// so _children must be empty on entry, or child i would no longer be row i.
void DgGeography::generateGeoObjects()
{
    FATAL_ASSERT(_gfxTableList);
    DvTable* gfxTable = _gfxTableList->getTable(0);
    FATAL_ASSERT(gfxTable);
    const unsigned gfxKeywordsColIndex = gfxTable->findColumnIndex(DvName("geoGfxKeywordNames"), 1);
    FATAL_ASSERT(gfxKeywordsColIndex != DV_SEARCH_NO_MATCH);

    DvColumn* keywords;
    // With data, the data rows decide which branches exist; without it, each row of the first
    // outline table gets one.
    if (_dataTable != nullptr) {
        FATAL_ASSERT(_dataKeywordsColIndex != DV_SEARCH_NO_MATCH);
        keywords = _dataTable->column(_dataKeywordsColIndex);
    } else {
        keywords = gfxTable->column(gfxKeywordsColIndex);
    }
    // The new column is referenced before the old one is released, because both may be the same
    // object and releasing first could destroy it. Holding it also lets modifyChildren recognise
    // the column by its address.
    keywords->ref();
    DvRef::unrefIf(_builtKeywords);
    _builtKeywords = keywords;
    _builtRowOfKeyword.clear();

    const bool withData = _dataTable != nullptr;
    const bool withHeights = _dataHeightsColIndex != DV_SEARCH_NO_MATCH;
    const bool withColors = _dataColorsColIndex != DV_SEARCH_NO_MATCH;

    std::vector<GfxTable> gfx;
    for (unsigned i = 0; i < _gfxTableList->getLength(); i++) {
        DvTable* t = _gfxTableList->getTable(i);
        if (t == nullptr) continue;
        GfxTable g{t, t->findColumnIndex(DvName("geoGfxKeywordNames"), 1),
                   gfxColumn(t, "geoGfxShapeHints"), gfxColumn(t, "_geoGfxSubObjectRows"),
                   gfxColumn(t, "_geoGfxScaledVertexPairs"), {}};
        FATAL_ASSERT(g.keywordIndex != DV_SEARCH_NO_MATCH);
        // Without heights a region shared by several keywords is drawn once, so the flags start
        // cleared. With heights each row needs its own copy to scale.
        if (!withHeights) g.drawn.assign(t->nRows(), 0);
        gfx.push_back(std::move(g));
    }

    const unsigned n = keywords->nItems();
    delete[] _scaleIndex;
    delete[] _colorIndex;
    delete[] _drawStyleIndex;
    _scaleIndex = new int[n];
    _colorIndex = new int[n];
    _drawStyleIndex = new int[n];
    DvDataType* keywordType = keywords->type();

    for (unsigned r = 0; r < n; r++) {
        // The argument is only a size hint for the child list; whichChild is what makes the branch
        // visible.
        SoSwitch* sw = new SoSwitch(1);
        sw->whichChild = SO_SWITCH_ALL;
        SoSeparator* rowSep = new SoSeparator;
        sw->addChild(rowSep);
        // The switch is appended before the null test below, so a row with a null keyword still
        // takes its place, with an empty separator, and later rows keep their numbers.
        _children->append(sw);
        _scaleIndex[r] = _colorIndex[r] = _drawStyleIndex[r] = -1;

        const void* keyCell = keywords->datap(r);
        if (keywordType->isNull(keyCell)) continue;
        const std::string keyword = keywordType->stringValue(keyCell, DV_STRING_PLAIN, nullptr);
        // emplace keeps the first entry: if a keyword stands in rows 2 and 5, lookups by text give
        // row 2.
        _builtRowOfKeyword.emplace(keyword, r);

        const char* keyText = keyword.c_str();
        // The search takes an array of pointers to cells, and a text cell is itself a pointer to
        // characters, hence the two levels.
        const void* value = &keyText;
        GfxTable* g = nullptr;
        unsigned gRow = DV_SEARCH_NO_MATCH;
        // Tables are tried in list order and the first match wins, so an earlier table can
        // override a later one.
        for (GfxTable& t : gfx) {
            gRow = t.table->search(&t.keywordIndex, &value, 1, 0, DV_COMPARE_EQUAL, DV_ASCENDING);
            if (gRow != DV_SEARCH_NO_MATCH) {
                g = &t;
                break;
            }
        }
        if (g == nullptr) {
            std::fprintf(stderr,
                         "\nDgGeography::generateGeoObjects cannot find keyword '%s' (data row %d) in "
                         "gfxTable.\n",
                         keyText, int(r));
            std::exit(1);
        }

        const DvVariableVectorType::Cell drawnRows = vectorCell(g->subRows, gRow);
        // Four floats are two x, y pairs, so this keyword draws a line.
        const bool isLine = vectorCell(g->scaled, gRow).nElements == 4;

        SoScale* scale = new SoScale;
        // Lines keep a z factor of 1 because an arc's rise is already in its points. Everything
        // else starts flat until modifyChildren writes a height.
        scale->scaleFactor.setValue(1.0f, 1.0f, isLine ? 1.0f : kFlatZ);
        rowSep->addChild(scale);
        if (!isLine) _scaleIndex[r] = 0;
        if (withColors) {
            SoPackedColor* color = new SoPackedColor;
            color->orderedRGBA.setValue(_nullColor);
            // The index is taken before the node is added, so it is the position the node will
            // get: 1 here, after the scale. A draw style then comes at 2, or at 1 without colours.
            _colorIndex[r] = rowSep->getNumChildren();
            rowSep->addChild(color);
        }
        if (isLine) {
            SoDrawStyle* style = new SoDrawStyle;
            style->style = SoDrawStyle::LINES;
            style->lineWidth = 1.0f;
            _drawStyleIndex[r] = rowSep->getNumChildren();
            rowSep->addChild(style);
        }
        SoSeparator* shapes = new SoSeparator;
        rowSep->addChild(shapes);

        const int32_t* rows = static_cast<const int32_t*>(drawnRows.elements);
        const unsigned gfxRows = g->table->nRows();
        int firstPairs = 0;
        for (uint32_t j = 0; j < drawnRows.nElements; j++) {
            // A negative row number becomes a huge unsigned value, so the one check below catches
            // both ends of the range.
            const unsigned d = unsigned(rows[j]);
            FATAL_ASSERT(d < gfxRows);
            const DvVariableVectorType::Cell xyCell = vectorCell(g->scaled, d);
            const float* xy = static_cast<const float*>(xyCell.elements);
            // Five pairs whose last equals the first become four. The test needs at least three
            // pairs, so a line with equal ends stays a line, and without data the closing pair is
            // kept because the outline is drawn segment by segment.
            int nVertexPairs = int(xyCell.nElements / 2);
            // A closing vertex repeats the first: the faces close by themselves.
            if (withData && xyCell.nElements >= 6 && xy[2 * nVertexPairs - 2] == xy[0] &&
                xy[2 * nVertexPairs - 1] == xy[1])
                nVertexPairs--;
            FATAL_ASSERT(nVertexPairs > 0);
            const std::string hints =
                g->hints->type()->stringValue(g->hints->datap(d), DV_STRING_PLAIN, nullptr);

            if (j == 0) {
                // The first sub-object sets the kind for the rest. Posts and regions may be mixed,
                // but lines cannot join them, as a row shows its height either by scale or by line
                // width.
                firstPairs = nVertexPairs;
            } else if ((firstPairs == 2) != (nVertexPairs == 2)) {
                mixedMacro(keyText, gRow);
            }

            SoSeparator* parent = shapes;
            if (drawnRows.nElements > 1) {
                // Several shapes each get a separator, or the translation and rotation of one post
                // would also move the shapes after it.
                parent = new SoSeparator;
                shapes->addChild(parent);
            }

            if (nVertexPairs == 1) {
                addPost(parent, xy);
            } else if (nVertexPairs == 2) {
                if (!withData || hints == "flat") addSegment(parent, xy, xy + 2);
                else addArc(parent, xy, xy + 2);
            } else {
                if (!withHeights) {
                    if (g->drawn[d]) continue;
                    g->drawn[d] = 1;
                }
                if (!withData) {
                    // Consecutive vertices are joined, so five pairs give four segments, the last
                    // one ending on the closing vertex.
                    for (int i = 0; i + 1 < nVertexPairs; i++) addSegment(parent, xy + 2 * i, xy + 2 * i + 2);
                } else {
                    addPrism(parent, xy, nVertexPairs, hints.c_str(), withHeights);
                }
            }
        }
    }
}
