// The region under the pointer and the selection: from a picked path to
// the region's object, the highlight text in the overlay, and the labels
// of the selection view.
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/lists/SoPathList.h>
#include <Inventor/nodes/SoText2.h>

#include <string>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/ovk/selection/OvkSelectionView.h"
#include "platform/base/FatalAssert.h"
#include "terrov/geo/GeoTables.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"

namespace {

// The readable text of a cell of table.
std::string cellString(DvTable* table, unsigned column, unsigned row)
{
    DvColumn* cells = table->column(column);
    const char* text = cells->type()->stringValue(cells->datap(row), DV_STRING_READABLE, nullptr);
    return text ? text : "";
}

// Row of object in the objects column: the tables derived along the slider
// keep the data's order, so a sorted search usually finds it at once.
unsigned objectRow(DvTable* table, unsigned column, const void* object)
{
    unsigned row = geo::findRow(table, column, object, 1);
    if (row == DV_SEARCH_NO_MATCH) row = geo::findRow(table, column, object, 0);
    return row;
}

// A line of the overlay as the window can show it: the 3-D toolkit's text
// node writes out of its buffer for lines far wider than the window.
std::string overlayLine(const std::string& text)
{
    const size_t kMaxOverlayLine = 200;
    if (text.size() <= kMaxOverlayLine) return text;
    return text.substr(0, kMaxOverlayLine - 3) + "...";
}

// The first table of gfx (and its row) whose keyword is object.
unsigned findGfxRow(DvTableList* gfx, unsigned keywordColumn, const void* object, DvTable** table)
{
    for (unsigned i = 0; gfx && i < gfx->getLength(); i++) {
        DvTable* candidate = gfx->getTable(i);
        if (!candidate) continue;
        const unsigned row = geo::findRow(candidate, keywordColumn, object, 0);
        if (row != DV_SEARCH_NO_MATCH) {
            *table = candidate;
            return row;
        }
    }
    *table = nullptr;
    return DV_SEARCH_NO_MATCH;
}

}  // namespace

int TerrovViewer::highlightCB(void* userData, const SoPickedPoint* pickedPoint, SoPathList& paths)
{
    return static_cast<TerrovViewer*>(userData)->displayHighlightText(pickedPoint, paths);
}

int TerrovViewer::unhighlightCB(void* userData, const SoPath*, const SoPathList&)
{
    static_cast<TerrovViewer*>(userData)->_messageText->string.setValue("");
    return 1;
}

const void* TerrovViewer::searchPathToGfxObject(const SoPath* path, int* pathIndex) const
{
    if (!path || !_geography || !_unfilteredDataTable) return nullptr;
    const int at = path->findNode(_geography);
    if (at < 0) return nullptr;
    // A pick below the map passes one of its children (hidden ones, beyond
    // the path's visible length). Child i was made from row i of the
    // unfiltered table.
    const int row = path->getIndex(at + 1);
    FATAL_ASSERT(row >= 0 && unsigned(row) < _unfilteredDataTable->nRows());
    if (pathIndex) *pathIndex = at + 1;
    return _unfilteredDataTable->column(_gfxObjectsColumnIndex)->datap(unsigned(row));
    return nullptr;
}

int TerrovViewer::displayHighlightText(const SoPickedPoint* pickedPoint, SoPathList& paths)
{
    if (_displayXYcoordinates || !pickedPoint) return 0;
    SoPath* picked = pickedPoint->getPath();
    if (!picked) return 0;
    int index = 0;
    const void* object = searchPathToGfxObject(picked, &index);
    if (!object) {
        paths.append(picked);
        return 1;
    }
    SoPath* region = picked->copy(0, index + 1);
    region->ref();
    DvTable* gfx = nullptr;
    const unsigned gfxRow =
        findGfxRow(_activeGfxTableList.get(), _gfxKeywordsColumnIndex, object, &gfx);
    FATAL_ASSERT(gfxRow != DV_SEARCH_NO_MATCH);
    SoMFString& lines = _messageText->string;
    lines.setNum(0);
    const std::string name = cellString(gfx, _gfxFullNameColumnIndex, gfxRow);
    lines.set1Value(0, overlayLine(_pointerIsOverStr + name).c_str());
    // Only rows of the viewed table can be picked, so the snapshot has it.
    const unsigned row = objectRow(_snapshotDataTable.get(), _gfxObjectsColumnIndex, object);
    FATAL_ASSERT(row != DV_SEARCH_NO_MATCH);
    const std::string message = _settings.getMessage()->getMessage(_snapshotDataTable.get(), row);
    int line = 1;
    for (size_t begin = 0; begin <= message.size();) {
        size_t end = message.find('\n', begin);
        if (end == std::string::npos) end = message.size();
        if (end > begin)
            lines.set1Value(line++, overlayLine(message.substr(begin, end - begin)).c_str());
        begin = end + 1;
    }
    paths.append(region);
    region->unref();
    return 1;
}

void TerrovViewer::updateSelection(const void* object)
{
    // The cell lives in the table it came from: hold that table while the
    // selection does (a re-read may replace the viewer's).
    if (object != _selectedObject) _selectedObjectTable = _unfilteredDataTable;
    _selectedObject = object;
    if (!object) {
        _selectedObjectTable.reset();
        _selectedGfxTable = nullptr;
        _selectedRow = DV_SEARCH_NO_MATCH;
        _terrovViewerForm->selectionView()->clearLabels();
        return;
    }
    _selectedRow = findGfxRow(_activeGfxTableList.get(), _gfxKeywordsColumnIndex, object,
                              &_selectedGfxTable);
    updateSelectionLabel();
}

void TerrovViewer::updateSelectionLabel()
{
    if (!_selectedObject) return;
    OvkSelectionView* view = _terrovViewerForm->selectionView();
    // A selection a filter or a re-read took off the map keeps its object
    // and shows empty labels until it is back.
    const unsigned row = _snapshotDataTable
                             ? objectRow(_snapshotDataTable.get(), _gfxObjectsColumnIndex,
                                         _selectedObject)
                             : DV_SEARCH_NO_MATCH;
    if (row == DV_SEARCH_NO_MATCH || _selectedRow == DV_SEARCH_NO_MATCH) {
        view->clearLabels();
        return;
    }
    std::string message = _settings.getMessage()->getMessage(_snapshotDataTable.get(), row);
    for (char& c : message)
        if (c == '\n') c = ' ';
    const std::string fullName =
        cellString(_selectedGfxTable, _gfxFullNameColumnIndex, _selectedRow);
    view->setLabels(fullName.c_str(), message.c_str());
}
