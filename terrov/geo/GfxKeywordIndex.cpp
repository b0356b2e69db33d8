#include "terrov/geo/GfxKeywordIndex.h"

#include <algorithm>

#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "terrov/geo/GeoTables.h"

GfxKeywordIndex::GfxKeywordIndex(DvTableList* list, unsigned keywords)
{
    _tables.resize(list->getLength());
    for (unsigned i = 0; i < list->getLength(); i++) {
        _tables[i].table = list->getTable(i);
        index(_tables[i], keywords);
    }
}

void GfxKeywordIndex::index(Table& entry, unsigned keywords)
{
    DvColumn* column = entry.table->column(keywords);
    const unsigned n = entry.table->nRows();
    std::vector<unsigned> groupOf(n);
    std::vector<unsigned> count;
    entry.group.reserve(n);
    for (unsigned r = 0; r < n; r++) {
        auto inserted = entry.group.emplace(geo::cellText(column->datap(r)), unsigned(count.size()));
        if (inserted.second) count.push_back(0);
        groupOf[r] = inserted.first->second;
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
    for (size_t i = 0; i < _tables.size(); i++) {
        Table& entry = _tables[i];
        auto hit = entry.group.find(text);
        if (hit == entry.group.end()) continue;
        auto begin = entry.rows.begin() + entry.groupStart[hit->second];
        auto end = entry.rows.begin() + entry.groupStart[hit->second + 1];
        auto at = std::lower_bound(begin, end, entry.table->getLastHit());
        *listIndex = unsigned(i);
        *row = at != end ? *at : *begin;
        entry.table->setLastHit(*row);
        return true;
    }
    return false;
}
