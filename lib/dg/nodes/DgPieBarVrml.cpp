// The pie glyph's VRML 2.0 export: one transformed pie instance per row,
// its slices as polygons in the x-z plane turned about y to their place.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgVrmlText.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgPieBar.h"
#include "lib/dg/nodes/DgSimplePie.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "platform/base/FatalAssert.h"

void DgPieBar::writeVrmlCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgWriteVrmlAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgPieBar*>(node)->writeVrml(static_cast<DgWriteVrmlAction*>(action));
}

// The name passed here has to match the Pie node that writeVrml writes for each row.
void DgPieBar::headerVrml(std::ostream& out)
{
    writeProtoHeader(out, "Pie", "protos/pies/PieProto.wrl#Pie", "protos/pies/SliceProto.wrl#Slice");
}

// The field lists must cover what writeVrml sets: height, label and slices on the pie; prob, geom,
// rotation and color on Slice, whose name is fixed here.
void DgPieBar::writeProtoHeader(std::ostream& out, const char* name, const char* shapeUrl, const char* sliceUrl)
{
    out << " \n"
        << "EXTERNPROTO " << name << " [\n"
        << "\t    exposedField        SFVec3f height \n"
        << "\t    exposedField        MFString label \n"
        << "\t    exposedField        MFNode  slices \n"
        << "\t] \"" << shapeUrl << "\"\n\n"
        << "EXTERNPROTO Slice [ \n"
        << "\t    exposedField        SFFloat\t    prob \n"
        << "\t    exposedField        SFNode\t    geom \n"
        << "\t    exposedField        SFRotation  rotation  \n"
        << "\t    exposedField        SFColor     color  \n"
        << "\t] \"" << sliceUrl << "\"\n\n";
}

// Continues a point list that the caller has opened with the centre (point 0) and 1 0 0 (point 1),
// then closes it and writes one polygon through all the points. The angle must be finite and above
// 0, which writeVrml checks before opening the list.
void DgPieBar::dumpSlice(float a, DgVrmlText& out)
{
    if (a == 0.0f) return;
    // Steps are about 0.3 radians: a quarter turn gives 1.5708 / 0.3 = 5.2, so m = 5 and step =
    // 0.314. An angle below 0.3 gives m = 0 and becomes a single triangle.
    int m = int(double(a) / 0.3);
    float step = a;
    if (m == 0) m = 1;
    else step = float(double(a) / m);
    for (int q = 1; q <= m; q++) {
        // A positive turn about y carries the x axis towards negative z, so the minus sign makes
        // the wedge open in the same sense as the rotation that later places it.
        const float angle = -float(q) * step;
        out << ", " << double(std::cos(angle)) << " 0 " << double(std::sin(angle));
        if (q == 5) out << "\n             ";
    }
    out << "     ]\n"
        << "          } coordIndex  [ 0 1";
    // Rim point q has index q + 1; with m = 5 the face reads 0 1 2 3 4 5 6.
    for (int q = 1; q <= m; q++) out << ' ' << q + 1;
    out << " -1] }\n";
}

void DgPieBar::writeVrml(DgWriteVrmlAction* action)
{
    std::ofstream* out = action->getStream();
    if (!out) return;
    std::fprintf(stderr, "num slices = %d\n", _pie->slices.getNum());
    // Written before the table is looked at, so the declarations go out even when no pie follows.
    headerVrml(*out);
    DvTable* table = _cell->table();
    const unsigned nRows = table ? table->nRows() : 0;
    std::fprintf(stderr, "num rows = %u\n", nRows);
    if (!table) return;
    bool failed = false;
    DvColumn* rcol = findColumn(table, radii, ColumnKind::FLOAT, true, failed);
    DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, true, failed);
    DvColumn* scol = findColumn(table, slices, ColumnKind::FLOAT_VECTOR, true, failed);
    DvColumn* lcol = findColumn(table, labels, ColumnKind::TEXT, true, failed);
    // The four lookups share one flag, tested once here; a missing position axis also ends the
    // export with the declarations alone.
    if (failed || !_cell->xpos() || !_cell->ypos() || !_cell->zpos()) {
        out->flush();
        return;
    }
    const int n = int(static_cast<DvFixedVectorType*>(scol->type())->nElements(nullptr));
    _pie->slices.setNum(n);
    const DgCellReader radius(rcol), height(hcol), slice(scol), label(lcol);
    const SbVec3f off = offset.getValue();
    const float s = scale.getValue();
    SoState* state = action->getState();
    DgVrmlText text;
    for (unsigned i = 0; i < nRows; i++) {
        const float r = *radius.floats(i);
        // In this form the test drops a NaN radius as well as 0 and below.
        if (!(r > 0.0f)) continue;
        const float h = s * *height.floats(i);
        const SbVec3f p = _cell->position(i) + off;
        text << "Transform {\n"
             << "  translation\t" << double(p[0]) << ' ' << double(p[1]) << ' ' << double(p[2]) << "\n"
             << "  children Pie { \n"
             << "    height  " << double(r) << ' ' << double(h) << ' ' << double(r) << "\n"
             << "    label  ";
        text.quoted(lcol->type()->stringValue(label[i], DV_STRING_READABLE, nullptr));
        text << "\n"
             << "    slices [ \n";
        const float* values = slice.floats(i);
        _pie->slices.setValues(0, n, values);
        float rot = 0.0f;
        for (int j = 0; j < n; j++) {
            const float v = values[j];
            const float a = float(double(v) * 6.283185307179586);
            // Only whole positive wedges go out.
            if (!(a > 0.0f) || !std::isfinite(a)) continue;
            // The colour follows the place in the vector, so a skipped wedge does not shift the
            // colours of later ones.
            const float* c = dgDiffuse(state, j + 1);
            text << "      Slice { \n"
                 << "        prob " << double(v) << "\n"
                 << "        geom IndexedFaceSet{ coord Coordinate { \n"
                 << "          point [ 0 0 0,  1 0 0 ";
            dumpSlice(a, text);
            text << "        rotation 0 1 0 " << double(rot) << "\n";
            // Each wedge starts where the last written one ended. Values 0.25, 0, 0.75 give wedges
            // at rotations 0 and 1.5708, in materials 1 and 3.
            rot += a;
            text << "        color " << double(c[0]) << ' ' << double(c[1]) << ' ' << double(c[2]) << " \n"
                 << "      }\n";
        }
        text << "    ]\n"
             << "  }\n"
             << "}\n";
    }
    text.writeTo(*out);
}
