/*
 * Gives glyphs their shared groundwork: finding and type-checking the table columns their fields
 * refer to, and telling which rows of the current cell to serve. A glyph looks up its columns with
 * one failed flag, which the lookups only ever set, so the flag can be tested once after the last
 * of them. The row helpers read _cell, so setCell must have been called before they run; the
 * column lookups do not need it.
 */
#include "lib/dg/nodes/DgBar.h"

#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFUInt32.h>

#include <Inventor/actions/SoRayPickAction.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvStringType.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgBar.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgBar);

namespace {

// As an index field's value this means no column was chosen, which is not the same as an index out
// of range.
const unsigned kNoColumn = 0xffffffffu;
const float kNullColor[3] = {0.1f, 0.1f, 0.1f};

bool hasKind(const DvColumn* column, DgBar::ColumnKind kind)
{
    switch (kind) {
    case DgBar::ColumnKind::FLOAT:
        return column->type()->isSubClass(DvFloatType::getClassTypeId());
    case DgBar::ColumnKind::COLOR:
        return column->type()->isSubClass(DvColorVectorType::getClassTypeId());
    case DgBar::ColumnKind::NUMBER:
        return column->type()->supportsDoubleValue();
    case DgBar::ColumnKind::FLOAT_VECTOR:
        // The fixed vector test must come first: the cast to reach the element type is valid only
        // after it.
        return column->type()->isSubClass(DvFixedVectorType::getClassTypeId()) &&
               static_cast<const DvFixedVectorType*>(column->type())->getSubType()->isSubClass(
                   DvFloatType::getClassTypeId());
    case DgBar::ColumnKind::TEXT:
        return column->type()->isSubClass(DvStringType::getClassTypeId());
    case DgBar::ColumnKind::ANY:
        break;
    }
    return true;
}

// Completes the warning for a column that hasKind rejected, so a new kind needs a case in both
// switches. ANY rejects nothing, and its empty text is never posted.
const char* kindText(DgBar::ColumnKind kind)
{
    switch (kind) {
    case DgBar::ColumnKind::FLOAT:
        return "does not hold floats";
    case DgBar::ColumnKind::COLOR:
        return "does not hold colours";
    case DgBar::ColumnKind::NUMBER:
        return "does not hold numbers";
    case DgBar::ColumnKind::FLOAT_VECTOR:
        return "does not hold fixed-length float vectors";
    case DgBar::ColumnKind::TEXT:
        return "does not hold strings";
    case DgBar::ColumnKind::ANY:
        break;
    }
    return "";
}

}  // namespace

void DgBar::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_ABSTRACT_CLASS(DgBar, SoNode, "Node");
    DgWriteVrmlAction::addMethod(getClassTypeId(), writeVrmlCB);
    // The toolkit sends ray picks of plain nodes to pick(); these pick rows.
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
}

DgBar::DgBar() : _cell(nullptr)
{
    SO_NODE_CONSTRUCTOR(DgBar);
}

DgBar::~DgBar() {}

void DgBar::writeVrml(DgWriteVrmlAction*) {}

void DgBar::writeVrmlCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgWriteVrmlAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    // DgBar's writeVrml is not virtual, so this call reaches the empty one above whatever the
    // node's type. A glyph type with VRML output has to register its own method with the action.
    static_cast<DgBar*>(node)->writeVrml(static_cast<DgWriteVrmlAction*>(action));
}

DvColumn* DgBar::findColumn(DvTable* table, const SoSFString& field, ColumnKind kind, bool required,
                            bool& failed)
{
    const SbString& name = field.getValue();
    DvColumn* column = nullptr;
    // An empty name skips the lookup and counts as a missing column.
    if (name.getLength() > 0)
        column = table->findColumn(DvName(name.getString()), table->getColumnLookupDirection());
    const std::string quoted = std::string("\"") + name.getString() + "\"";
    if (!column) {
        // An optional column may be missing without a warning, but one that exists with the wrong
        // type fails below even when optional.
        if (required) {
            failed = true;
            _warnings.post(this, field, quoted, "is missing");
        }
        return nullptr;
    }
    if (!hasKind(column, kind)) {
        failed = true;
        _warnings.post(this, field, quoted, kindText(kind));
        return nullptr;
    }
    return column;
}

DvColumn* DgBar::findColumn(DvTable* table, const SoSFUInt32& field, ColumnKind kind, bool required,
                            bool& failed)
{
    const unsigned index = field.getValue();
    const std::string named = std::to_string(index);
    // Must be tested before the range check, which would otherwise report the no-column value as
    // past the table's columns.
    if (index == kNoColumn) {
        if (required) {
            failed = true;
            _warnings.post(this, field, "none", "is missing");
        }
        return nullptr;
    }
    // Fails for optional columns too: in a table of 5 columns, index 5 is an error, not an absent
    // column.
    if (index >= table->nColumns()) {
        failed = true;
        _warnings.post(this, field, named, "is past the table's columns");
        return nullptr;
    }
    DvColumn* column = table->column(index);
    if (!hasKind(column, kind)) {
        failed = true;
        _warnings.post(this, field, named, kindText(kind));
        return nullptr;
    }
    return column;
}

// The range is half open: a table of 4 rows without a list gives 0 to 4, and a list holding just
// row 7 gives 7 to 8.
void DgBar::servedRows(unsigned& begin, unsigned& end) const
{
    const DvIndexList* rows = _cell->rows();
    if (!rows) {
        begin = 0;
        end = _cell->table()->nRows();
        return;
    }
    if (rows->count() != 1) fatalAssertionFailed("_cell->rows()->nIndices() == 1", __FILE__, __LINE__);
    begin = (*rows)[0];
    end = begin + 1;
}

unsigned DgBar::oneRow() const
{
    const DvIndexList* rows = _cell->rows();
    // Unlike servedRows, a missing list is fatal here, because it would mean all rows and not one.
    if (!rows) fatalAssertionFailed("_cell->rows()", __FILE__, __LINE__);
    if (rows->count() != 1) fatalAssertionFailed("_cell->rows()->nIndices() == 1", __FILE__, __LINE__);
    return (*rows)[0];
}

const float* DgBar::colorOrNull(const float* cell)
{
    // The result points either into the caller's cell or at the static grey, so it must not be
    // freed and lasts no longer than the cell's data.
    return DvColorVectorType::isNullColor(cell) ? kNullColor : cell;
}
