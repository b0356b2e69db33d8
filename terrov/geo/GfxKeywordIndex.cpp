#include "terrov/geo/GfxKeywordIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "platform/base/FatalAssert.h"
#include "terrov/geo/GeoTables.h"

namespace {

size_t hashOf(const char* text)
{
    return std::hash<std::string_view>()(std::string_view(text));
}

}  // namespace

GfxKeywordIndex::GfxKeywordIndex(DvTableList* list, unsigned keywords) : _list(list)
{
    _tables.resize(list->getLength());
    for (unsigned i = 0; i < list->getLength(); i++) {
        _tables[i].table = list->getTable(i);
        index(_tables[i], keywords);
    }
}

unsigned GfxKeywordIndex::Table::slotOf(const char* text, size_t hash) const
{
    const size_t mask = slots.size() - 1;
    size_t s = hash & mask;
    while (slots[s] != 0 && std::strcmp(groupText[slots[s] - 1], text) != 0) s = (s + 1) & mask;
    return unsigned(s);
}

void GfxKeywordIndex::index(Table& entry, unsigned keywords)
{
    FATAL_ASSERT(entry.table && keywords < entry.table->nColumns());
    DvColumn* column = entry.table->column(keywords);
    const unsigned n = entry.table->nRows();
    size_t size = 16;
    while (size < 2 * size_t(n)) size *= 2;
    entry.slots.assign(size, 0);
    std::vector<unsigned> groupOf(n);
    std::vector<unsigned> count;
    for (unsigned r = 0; r < n; r++) {
        const char* text = geo::cellText(column->datap(r));
        unsigned& slot = entry.slots[entry.slotOf(text, hashOf(text))];
        if (slot == 0) {
            entry.groupText.push_back(text);
            count.push_back(0);
            slot = unsigned(count.size());
        }
        groupOf[r] = slot - 1;
        count[groupOf[r]]++;
    }
    // A counting sort by group keeps each group's rows ascending.
    entry.groupStart.assign(count.size() + 1, 0);
    for (size_t g = 0; g < count.size(); g++) entry.groupStart[g + 1] = entry.groupStart[g] + count[g];
    std::vector<unsigned> next(entry.groupStart.begin(), entry.groupStart.end() - 1);
    entry.rows.resize(n);
    for (unsigned r = 0; r < n; r++) entry.rows[next[groupOf[r]]++] = r;
}

bool GfxKeywordIndex::find(const char* text, unsigned* listIndex, unsigned* row)
{
    const size_t hash = hashOf(text);
    for (size_t i = 0; i < _tables.size(); i++) {
        Table& entry = _tables[i];
        const unsigned slot = entry.slots[entry.slotOf(text, hash)];
        if (slot == 0) continue;
        auto begin = entry.rows.begin() + entry.groupStart[slot - 1];
        auto end = entry.rows.begin() + entry.groupStart[slot];
        auto at = std::lower_bound(begin, end, entry.table->getLastHit());
        *listIndex = unsigned(i);
        *row = at != end ? *at : *begin;
        entry.table->setLastHit(*row);
        return true;
    }
    return false;
}

bool GfxKeywordIndex::holds(const char* text) const
{
    const size_t hash = hashOf(text);
    for (const Table& entry : _tables)
        if (entry.slots[entry.slotOf(text, hash)] != 0) return true;
    return false;
}

bool GfxKeywordIndex::indexes(DvTableList* list) const
{
    if (list->getLength() != _tables.size()) return false;
    for (unsigned i = 0; i < list->getLength(); i++)
        if (list->getTable(i) != _tables[i].table) return false;
    return true;
}
