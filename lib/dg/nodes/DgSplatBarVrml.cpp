// The splat glyph's VRML 2.0 export: one instance of the style's splat
// prototype for every row that would be drawn.
#include <fstream>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgVrmlText.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgSplat.h"
#include "lib/dg/nodes/DgSplatBar.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "platform/base/FatalAssert.h"

namespace {

// The points and constant styles share one prototype, the rings and
// texture styles the other.
bool linearProto(DgSplatBar::Style style)
{
    // Both headerVrml and writeVrml ask this, so the prototype declared is the one the instances
    // name.
    return style == DgSplatBar::CONSTANT || style == DgSplatBar::LINEAR;
}

}  // namespace

void DgSplatBar::writeVrmlCB(SoAction* action, SoNode* node)
{
    // The casts below check nothing at run time, so both types are verified first.
    FATAL_ASSERT(action->isOfType(DgWriteVrmlAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgSplatBar*>(node)->writeVrml(static_cast<DgWriteVrmlAction*>(action));
}

void DgSplatBar::headerVrml(std::ostream& out)
{
    const bool linear = linearProto(_style);
    // The name here must stay the same as the one writeVrml opens each instance with, and the
    // three fields the same as those it writes.
    out << " \n"
        << (linear ? "EXTERNPROTO LinearSplat [\n" : "EXTERNPROTO TextureSplat [\n")
        << "\texposedField SFVec3f position \n"
        << "\texposedField SFColor color \n"
        << "\texposedField SFFloat trans \n"
        << " ] \n"
        << (linear ? "\"protos/splats/LinearSplatProto.wrl\"\n" : "\"protos/splats/TextureSplatProto.wrl\"\n")
        << "\n";
}

void DgSplatBar::writeVrml(DgWriteVrmlAction* action)
{
    std::ofstream* out = action->getStream();
    if (!out) return;
    // Goes straight to the stream, while the instances are gathered in text and written at the
    // end; the declaration therefore comes before its uses.
    headerVrml(*out);
    DgVrmlText text;
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* ccol = table ? findColumn(table, colors, ColumnKind::COLOR, true, failed) : nullptr;
    DvColumn* ocol = table ? findColumn(table, opacities, ColumnKind::FLOAT, true, failed) : nullptr;
    // Distances are not required, unlike when drawing, because nothing is sorted here. On this
    // path the declaration is written but no instance is added.
    if (!table || failed || !_cell->xpos() || !_cell->ypos() || !_cell->zpos()) {
        text.writeTo(*out);
        return;
    }
    const DgCellReader color(ccol), opacity(ocol);
    // These columns and the table are both in the unsorted row order, so one index serves them
    // all.
    const DgCellReader x(_cell->xpos()), y(_cell->ypos()), z(_cell->zpos());
    const char* const open = linearProto(_style) ? "LinearSplat {\n" : "TextureSplat {\n";
    const float s = float(double(opacityScale.getValue()) * 100.0);
    for (unsigned i = table->nRows(); i-- > 0;) {
        const float k = s * *opacity.floats(i);
        // The same threshold as in GLRender, so the export and the screen leave out the same rows,
        // NaN opacities included.
        if (!(k >= 3.0f)) continue;
        const float* c = color.floats(i);
        // A null colour goes out as the grey drawn on the screen.
        if (DvColorVectorType::isNullColor(c)) c = DgSplat::GREY;
        // The last field takes the table entry itself, where GLRender takes one minus it: an
        // opacity value of 0.5 with a scale of 1 is written as about 0.607 and drawn with an alpha
        // of 0.393.
        text << open << "  position \t" << double(*x.floats(i)) << ' ' << double(*y.floats(i)) << ' '
             << double(*z.floats(i)) << "\n"
             << "  color \t" << double(c[0]) << ' ' << double(c[1]) << ' ' << double(c[2]) << "\n"
             << "  trans \t" << double(_expTable[k >= 999.0f ? 999 : int(k)]) << "\n"
             << " }\n";
    }
    text.writeTo(*out);
}
