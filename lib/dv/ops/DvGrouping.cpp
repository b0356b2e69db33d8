#include "lib/dv/ops/DvGrouping.h"

#include <cstdint>
#include <vector>

#include "lib/dv/aggs/DvAgg.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvRadixKeys.h"
#include "lib/dv/types/DvIntType.h"

namespace {

// Rows per run fed to the aggregates in the slot pass.
constexpr unsigned RUN = 4096;
// Slots at most: the per-slot state stays modest.
constexpr uint64_t MOST_SLOTS = uint64_t(1) << 24;
constexpr unsigned NO_ROW = UINT32_MAX;

}  // namespace

DvIndexList* DvGrouping::byKeySlots()
{
    if (_keys.size() != 1) return nullptr;
    const DvRowSort::Key& key = _keys[0];
    if (key.size != 4 || key.compare != &DvIntType::compareIntsNullsLT) return nullptr;
    // Slot 0 holds the null; the numbers follow in order.
    dvradix::Range range = dvradix::scan(dvradix::INT32, key.cells, nullptr, _n);
    uint64_t slots = range.top + 1;
    if (slots > uint64_t(_n) + 1 || slots > MOST_SLOTS) return nullptr;

    std::vector<unsigned> first(size_t(slots), NO_ROW);  // each slot's first row
    uint64_t seen = 0;                                   // slots with a first row
    std::vector<unsigned> saved;
    for (const AggColumn& a : _aggs) {
        saved.push_back(a.agg->nAggs());
        a.agg->nAggs(unsigned(slots));
    }
    // The aggregates go back to their own number of indices however this ends.
    auto restore = dvFinally([&] {
        for (size_t i = 0; i < saved.size(); i++) _aggs[i].agg->nAggs(saved[i]);
    });
    unsigned run[RUN];
    for (unsigned start = 0; start < _n; start += RUN) {
        unsigned length = _n - start < RUN ? _n - start : RUN;
        dvradix::denseInts(range, key.cells, start, length, run);
        // Once every slot has its first row, no row can be a first.
        for (unsigned i = 0; i < length && seen < slots; i++) {
            unsigned slot = run[i];
            if (first[slot] == NO_ROW) {
                first[slot] = start + i;
                seen++;
                for (const AggColumn& a : _aggs) a.agg->reset(slot);
            }
        }
        feedRun(start, length, run);
    }

    unsigned groups = 0;
    for (unsigned f : first) groups += f != NO_ROW;
    DvIndexList* representatives = new DvIndexList(groups, groups);
    auto drop = dvOnThrow([&] { dvDropUnheld(representatives); });
    unsigned g = 0;
    for (uint64_t k = 0; k < slots; k++) {
        unsigned slot = unsigned(_descending ? slots - 1 - k : k);
        if (first[slot] == NO_ROW) continue;
        representatives->indices()[g++] = first[slot];
        for (const AggColumn& a : _aggs) a.agg->result(a.results->append(), slot);
    }
    return representatives;
}

void DvGrouping::feedRun(unsigned start, unsigned length, const unsigned* slots)
{
    for (size_t i = 0; i < _aggs.size(); i++) {
        const AggColumn& a = _aggs[i];
        const char* cells = a.cells + size_t(start) * a.agg->getSourceType()->size();
        // Aggregates of one column, one after the other, may share a pass.
        bool paired = i + 1 < _aggs.size() && _aggs[i + 1].cells == a.cells &&
                      a.agg->valuesByIndexWith(_aggs[i + 1].agg, cells, length, slots);
        if (paired) i++;
        else a.agg->valuesByIndex(cells, length, slots);
    }
}

DvIndexList* DvGrouping::bySortedRows(const unsigned* rows, unsigned n)
{
    FATAL_ASSERT(n <= _n);
    // One integer key compares inline; others through their functions.
    const bool oneInt = _keys.size() == 1 && _keys[0].size == 4 && _keys[0].compare == &DvIntType::compareIntsNullsLT;
    const int32_t* ints = oneInt ? reinterpret_cast<const int32_t*>(_keys[0].cells) : nullptr;
    // Without a compare function every row is its own group.
    auto sameKeys = [this](unsigned a, unsigned b) {
        for (const DvRowSort::Key& k : _keys)
            if (k.compare == nullptr || k.compare(k.cells + a * k.size, k.cells + b * k.size) != 0)
                return false;
        return true;
    };
    DvIndexList* representatives = new DvIndexList(0, 0);
    auto drop = dvOnThrow([&] { dvDropUnheld(representatives); });
    unsigned g = 0;
    for (unsigned p = 0; p < n; g++) {
        unsigned q = p + 1;
        if (oneInt) {
            int32_t k = ints[rows[p]];
            while (q < n && ints[rows[q]] == k) q++;
        } else {
            while (q < n && sameKeys(rows[p], rows[q])) q++;
        }
        representatives->setIndices(g + 1, false);
        representatives->indices()[g] = rows[p];
        for (const AggColumn& a : _aggs) {
            a.agg->reset(0);
            a.agg->values(a.cells, rows + p, q - p, 0);
            a.agg->result(a.results->append(), 0);
        }
        p = q;
    }
    representatives->setIndices(g, true);
    return representatives;
}
