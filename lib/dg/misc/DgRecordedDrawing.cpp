/*
 * Keeps one display list per cache context, with what is needed to tell whether it is still
 * current. A glyph asks replay first; when that returns false it calls beginRecording, draws, and
 * calls endRecording. Table and columns are compared by address and positions by value, and a
 * mismatch drops the entry, so the next recording starts afresh. Each reference an entry takes
 * goes back through release.
 */
#include "lib/dg/misc/DgRecordedDrawing.h"

#include <GL/gl.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/elements/SoGLDisplayList.h>

#include <algorithm>
#include <cstring>

#include "lib/dg/misc/DgReplaceHeld.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgRecordedDrawing.cpp,v 1.1 $");

DgRecordedDrawing::DgRecordedDrawing() : _recording(false) {}

DgRecordedDrawing::~DgRecordedDrawing()
{
    clear();
}

// The pointer is into _entries and holds only until an entry is added or erased.
DgRecordedDrawing::Entry* DgRecordedDrawing::find(int context)
{
    for (Entry& e : _entries)
        if (e.context == context) return &e;
    return nullptr;
}

// Leaves the positions as they are, since callers erase the entry straight after.
void DgRecordedDrawing::release(Entry& entry, SoState* state)
{
    if (entry.list) entry.list->unref(state);
    entry.list = nullptr;
    dgReplaceHeld<DvTable>(entry.table, nullptr);
    for (DvColumn*& c : entry.columns) dgReplaceHeld<DvColumn>(c, nullptr);
}

std::vector<float> DgRecordedDrawing::positionValues(const Source& source)
{
    std::vector<float> values;
    for (DvColumn* column : source.positions) {
        const unsigned n = column->getColumnStorage()->nItems();
        const float* cells = static_cast<const float*>(column->array());
        values.insert(values.end(), cells, cells + n);
    }
    return values;
}

bool DgRecordedDrawing::drawnFrom(const Entry& entry, const Source& source)
{
    if (entry.table != source.table || entry.columns[0] != source.columns[0] ||
        entry.columns[1] != source.columns[1])
        return false;
    // Chart field changes give new positions without a notice to the glyph.
    size_t k = 0;
    for (DvColumn* column : source.positions) {
        const unsigned n = column->getColumnStorage()->nItems();
        // Checked before the comparison, which would otherwise read past the stored values when
        // the table has grown.
        if (k + n > entry.positions.size()) return false;
        // Bytewise, so equal NaN bits match; 0 and -0 differ, which costs no more than a new
        // recording.
        if (std::memcmp(entry.positions.data() + k, column->array(), n * sizeof(float)) != 0) return false;
        k += n;
    }
    // Catches a table that has shrunk: 30 stored values against 24 current ones do not match.
    return k == entry.positions.size();
}

bool DgRecordedDrawing::replay(SoState* state, const Source& source)
{
    const int context = SoGLCacheContextElement::get(state);
    Entry* entry = find(context);
    if (!entry) return false;
    if (!drawnFrom(*entry, source)) {
        release(*entry, state);
        _entries.erase(_entries.begin() + (entry - _entries.data()));
        return false;
    }
    glCallList(entry->list->getFirstIndex());
    return true;
}

bool DgRecordedDrawing::beginRecording(SoState* state, const Source& source)
{
    // A list cannot be opened inside one the toolkit is recording.
    if (SoCacheElement::anyOpen(state)) return false;
    const int context = SoGLCacheContextElement::get(state);
    if (Entry* old = find(context)) {
        release(*old, state);
        _entries.erase(_entries.begin() + (old - _entries.data()));
    }
    SoGLDisplayList* list = new SoGLDisplayList(state, SoGLDisplayList::DISPLAY_LIST);
    list->ref();
    // Index 0 means GL gave no list; the caller then has to draw without recording.
    if (list->getFirstIndex() == 0) {
        list->unref(state);
        return false;
    }
    Entry entry;
    entry.context = context;
    entry.list = list;
    dgReplaceHeld(entry.table, source.table);
    for (int i = 0; i < 2; i++) dgReplaceHeld(entry.columns[i], source.columns[i]);
    entry.positions = positionValues(source);
    // Entry has no destructor, so the move hands its references to the vector without releasing
    // them.
    _entries.push_back(std::move(entry));
    _recording = true;
    // Executing while compiling puts this first drawing on the screen as well as in the list.
    glNewList(list->getFirstIndex(), GL_COMPILE_AND_EXECUTE);
    return true;
}

void DgRecordedDrawing::endRecording()
{
    // Lets the caller end unconditionally, even after beginRecording returned false.
    if (!_recording) return;
    glEndList();
    _recording = false;
}

void DgRecordedDrawing::clear()
{
    for (Entry& e : _entries) release(e, nullptr);
    _entries.clear();
}
