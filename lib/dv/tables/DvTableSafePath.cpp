// How tables and table rows describe themselves in the saved path text and
// are found again from it. A saved row keeps its key texts, not its number,
// so it finds its row again after the table was rebuilt.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvSafePath.h"
#include "lib/dv/misc/DvValue.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"

namespace {

DvPathEntry* lastEntry(DvPath* path)
{
    return path->getLength() ? path->getEntry(path->getLength() - 1) : nullptr;
}

DvPathEntry* nearestExactly(DvPath* path, unsigned end, DvTypeId id)
{
    for (unsigned i = end; i-- > 0;)
        if (path->getEntry(i)->getTypeId() == id) return path->getEntry(i);
    return nullptr;
}

bool isSummaryTable(const DvTable* t)
{
    return DvTable::_summaryTableTypeId != nullptr && t->isSubClass(DvTable::_summaryTableTypeId);
}

// The column whose cells and type a key's text comes from: the table's own
// key column. (A key table's label column may be of another type than the
// cells the keyed search compares with, so it is not used here.)
DvColumn* keyColumn(const DvTable* t, const DvKeyList* keys, unsigned i)
{
    unsigned c = keys->count(i);
    return c < t->nColumns() ? t->column(c) : nullptr;
}

}  // namespace

Boolean DvTable::convertDvSafePathEntry(DvSafePath*, DvPath* path, DvPathEntry* first)
{
    if (first == nullptr || first->getTypeId() != getClassTypeId()) return false;
    path->addEntry(first);
    return true;
}

Boolean DvTable::convertDvSafePathEntry(DvSafePath*, DvPath* path, unsigned)
{
    DvPathEntry* last = lastEntry(path);
    if (last == nullptr || last->getTypeId() != DvHierarchyTable::getClassTypeId()) return false;
    DvHierarchyTable* node = static_cast<DvHierarchyTable*>(last);
    DvPathEntry* h = nearestExactly(path, path->getLength() - 1, DvHierarchy::getClassTypeId());
    if (h == nullptr) return false;
    DvTableList* dataTables = static_cast<DvHierarchy*>(h)->getDataTables();
    if (dataTables == nullptr || !node->hasHierarchyIndex()) return false;
    unsigned index = node->hierarchyIndex();
    if (index >= dataTables->getLength()) return false;
    DvTable* table = dataTables->getTable(index);
    if (table == nullptr) return false;
    path->addEntry(table);
    return true;
}

void DvTableRowPathEntry::getStringDescription(DvPath* path, unsigned index, char*& string,
                                               char**& strings, unsigned& nStrings)
{
    FATAL_ASSERT(index > 0);
    DvPathEntry* entry = path->getEntry(index - 1);
    FATAL_ASSERT(entry->isSubClass(DvTable::getClassTypeId()));
    DvTable* t = static_cast<DvTable*>(entry);
    DvKeyList* keys = t->getKeys();
    FATAL_ASSERT(keys || isSummaryTable(t));
    if (keys == nullptr) return;  // a summary row is found by its node
    if (keys->nCounts() == 0) FATAL_ASSERT_TEXT("keys->nKeys()");
    unsigned n = keys->nCounts();
    char** texts = static_cast<char**>(std::malloc(n * sizeof(char*)));
    FATAL_ASSERT(texts != nullptr);
    for (unsigned i = 0; i < n; i++) {
        DvColumn* column = keyColumn(t, keys, i);
        FATAL_ASSERT(column);
        FATAL_ASSERT(column->type()->supportsStringValue());
        FATAL_ASSERT(_row < column->nItems());
        texts[i] = strdup(column->type()->stringValue(column->datap(_row), DV_STRING_PRECISE, nullptr));
        FATAL_ASSERT(texts[i] != nullptr);
    }
    if (n == 1) {
        string = texts[0];
        std::free(texts);
    } else {
        strings = texts;
        nStrings = n;
    }
}

Boolean DvTableRowPathEntry::convertDvSafePathEntry(DvSafePath*, DvPath*, DvPathEntry*)
{
    return false;
}

Boolean DvTableRowPathEntry::convertDvSafePathEntry(DvSafePath* safePath, DvPath* path, unsigned index)
{
    DvPathEntry* last = lastEntry(path);
    if (last == nullptr || !last->isSubClass(DvTable::getClassTypeId())) return false;
    DvTable* t = static_cast<DvTable*>(last);
    DvSafePathEntry* saved = safePath->getEntry(index);
    DvKeyList* keys = t->getKeys();
    if (keys != nullptr && keys->nCounts() > 0 && saved->nStrings() == keys->nCounts()) {
        unsigned n = keys->nCounts();
        std::unique_ptr<DvValue[]> values(new DvValue[n]);
        std::unique_ptr<const void*[]> cells(new const void*[n]);
        unsigned nRead = 0;
        bool ok = true;
        for (; nRead < n; nRead++) {
            DvColumn* column = keyColumn(t, keys, nRead);
            if (column == nullptr ||
                !DvSafePathEntry::readKeyText(column->type(), saved->string(nRead), values[nRead])) {
                ok = false;
                break;
            }
            cells[nRead] = values[nRead].value();
        }
        unsigned row = DV_SEARCH_NO_MATCH;
        if (ok) row = t->search(keys->counts(), cells.get(), n, 0, DV_COMPARE_EQUAL, DV_ASCENDING);
        for (unsigned i = 0; i < nRead; i++) keyColumn(t, keys, i)->type()->freeData(values[i].value());
        if (row == DV_SEARCH_NO_MATCH) return false;
        path->addEntry(new DvTableRowPathEntry(row));
        return true;
    }
    if (isSummaryTable(t)) {
        // A summary row is the hierarchy index of the node before it.
        DvPathEntry* node = nearestExactly(path, path->getLength(), DvHierarchyTable::getClassTypeId());
        if (node == nullptr || !static_cast<DvHierarchyTable*>(node)->hasHierarchyIndex()) return false;
        path->addEntry(new DvTableRowPathEntry(static_cast<DvHierarchyTable*>(node)->hierarchyIndex()));
        return true;
    }
    return false;
}
