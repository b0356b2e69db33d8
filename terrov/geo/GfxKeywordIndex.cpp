/*
 * Maps keyword texts to table rows through one hash table per outline table, built once in the
 * constructor. A lookup has two halves: place finds the first table holding the text without
 * changing anything, and findPlaced then picks the row by that table's last hit and moves it.
 * Because each answer depends on the last hit left by the one before, the batch calls must settle
 * their texts in the order given. Work that leaves last hits alone, such as hashing, prefetching
 * and placing, can be done ahead.
 */
#include "terrov/geo/GfxKeywordIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lib/dv/misc/DvTextPrefix.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "platform/base/FatalAssert.h"
#include "terrov/geo/GeoTables.h"

namespace {

// Lookups of many texts run this far ahead: the slot a text is looked for
// first is fetched kAhead texts early and the text it holds half as early,
// so that a large index costs no cache miss per lookup.
constexpr size_t kAhead = 16;

// The keys of n texts.
std::vector<GfxKeywordIndex::Key> keysOf(const char* const* texts, size_t n)
{
    std::vector<GfxKeywordIndex::Key> keys(n);
    for (size_t i = 0; i < n; i++) keys[i] = GfxKeywordIndex::keyOf(texts[i]);
    return keys;
}

}  // namespace

GfxKeywordIndex::Key GfxKeywordIndex::keyOf(const char* text)
{
    // Byte-wise FNV-1a, mixed so that the low bits the slots use depend on
    // every byte.
    uint64_t h = 14695981039346656037ull;
    // Bytes are read as unsigned, so the hash does not depend on whether char is signed. The loop
    // stops at the terminating null, so text must not be null.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++)
        h = (h ^ *p) * 1099511628211ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return Key{size_t(h), dvTextPrefix(text)};
}

GfxKeywordIndex::GfxKeywordIndex(DvTableList* list, unsigned keywords) : _list(list), _keywords(keywords)
{
    _tables.resize(list->getLength());
    for (unsigned i = 0; i < list->getLength(); i++) {
        _tables[i].table = list->getTable(i);
        _tables[i].held.reset(_tables[i].table);
        index(_tables[i], keywords);
        Table& entry = _tables[i];
        // Copied only after index has finished, because a slot's range number is set while later
        // rows are read.
        for (const Slot& slot : entry.slots)
            if (slot.text) entry.ordered.push_back(slot);
        std::sort(entry.ordered.begin(), entry.ordered.end(), [](const Slot& a, const Slot& b) {
            return order(a.prefix, a.text, b.prefix, b.text) < 0;
        });
    }
}

int GfxKeywordIndex::order(uint64_t prefixA, const char* a, uint64_t prefixB, const char* b)
{
    if (prefixA != prefixB) return prefixA < prefixB ? -1 : 1;
    // With equal prefixes, a prefix that is the whole text proves the texts equal; only longer
    // texts need strcmp.
    if (dvPrefixIsWholeText(prefixA) || a == b) return 0;
    return std::strcmp(a, b);
}

size_t GfxKeywordIndex::Table::slotOf(const char* text, const Key& key) const
{
    const size_t mask = slots.size() - 1;
    const bool whole = dvPrefixIsWholeText(key.prefix);
    // The mask works because the size is a power of two: with 16 slots, hash 47 starts at slot 15,
    // and the next probe wraps to slot 0. The loop ends because index keeps at least half the
    // slots empty.
    size_t s = key.hash & mask;
    for (;; s = (s + 1) & mask) {
        const Slot& slot = slots[s];
        if (!slot.text) break;
        if (slot.prefix != key.prefix) continue;
        if (whole || slot.text == text || std::strcmp(slot.text, text) == 0) break;
    }
    return s;
}

void GfxKeywordIndex::Table::prefetchSlot(const Key& key) const
{
    __builtin_prefetch(&slots[key.hash & (slots.size() - 1)]);
}

void GfxKeywordIndex::Table::prefetchText(const Key& key) const
{
    // Only the first slot probed is looked at. A text further along is simply not fetched early,
    // which costs time but changes no answer.
    const Slot& slot = slots[key.hash & (slots.size() - 1)];
    if (slot.text && slot.prefix == key.prefix && !dvPrefixIsWholeText(key.prefix)) __builtin_prefetch(slot.text);
}

void GfxKeywordIndex::index(Table& entry, unsigned keywords)
{
    FATAL_ASSERT(entry.table && keywords < entry.table->nColumns());
    DvColumn* column = entry.table->column(keywords);
    const unsigned n = entry.table->nRows();
    entry.column = column;
    entry.heldColumn.reset(column);
    entry.nRows = n;
    // At least twice as many slots as rows: 8 rows keep 16 slots, 20 rows need 40 and so get 64.
    size_t size = 16;
    while (size < 2 * size_t(n)) size *= 2;
    entry.slots.assign(size, Slot{nullptr, 0, 0, 0});
    std::vector<const char*> texts(n);
    // The slots keep these pointers, not copies of the texts, so they last only as long as the
    // column's cells do.
    for (unsigned r = 0; r < n; r++) texts[r] = geo::cellText(column->datap(r));
    const std::vector<Key> keys = keysOf(texts.data(), n);

    // Texts on several rows get a range each, numbered in order of their
    // first row; count holds their row counts until the ranges are laid out.
    std::vector<unsigned> count;
    for (unsigned r = 0; r < n; r++) {
        if (r + kAhead < n) entry.prefetchSlot(keys[r + kAhead]);
        if (r + kAhead / 2 < n) entry.prefetchText(keys[r + kAhead / 2]);
        Slot& slot = entry.slots[entry.slotOf(texts[r], keys[r])];
        if (!slot.text) {
            slot = Slot{texts[r], keys[r].prefix, r, 0};
        } else {
            // The second row of a text opens its range, and the 1 pushed counts the first row,
            // already in slot.first. For a, b, a, a the slot of a gets range 1 and a count of 2,
            // then 3; b keeps range 0.
            if (slot.range == 0) {
                count.push_back(1);
                slot.range = unsigned(count.size());
            }
            count[slot.range - 1]++;
        }
    }
    // Without repeated texts rangeStart and rows stay empty; findPlaced reads them only for a
    // range other than 0.
    if (count.empty()) return;
    entry.rangeStart.assign(count.size() + 1, 0);
    // Running sums: counts 3 and 2 give starts 0, 3, 5, so range 1 is rows[0..2] and range 2 is
    // rows[3..4].
    for (size_t g = 0; g < count.size(); g++) entry.rangeStart[g + 1] = entry.rangeStart[g] + count[g];
    entry.rows.resize(entry.rangeStart.back());
    // Rows are placed in ascending order, so each range comes out ascending.
    std::vector<unsigned> next(entry.rangeStart.begin(), entry.rangeStart.end() - 1);
    for (unsigned r = 0; r < n; r++) {
        const Slot& slot = entry.slots[entry.slotOf(texts[r], keys[r])];
        if (slot.range) entry.rows[next[slot.range - 1]++] = r;
    }
}

bool GfxKeywordIndex::find(const char* text, unsigned* listIndex, unsigned* row)
{
    return find(text, keyOf(text), listIndex, row);
}

bool GfxKeywordIndex::find(const char* text, const Key& key, unsigned* listIndex, unsigned* row)
{
    return findPlaced(place(text, key), listIndex, row);
}

GfxKeywordIndex::Place GfxKeywordIndex::place(const char* text, const Key& key) const
{
    for (size_t i = 0; i < _tables.size(); i++) {
        const Table& entry = _tables[i];
        const Slot& slot = entry.slots[entry.slotOf(text, key)];
        if (slot.text) return Place{unsigned(i), slot.first, slot.range};
    }
    return Place{kNowhere, 0, 0};
}

void GfxKeywordIndex::placeAscending(const char* const* texts, const Key* keys, size_t n, Place* places) const
{
    std::vector<size_t> at(_tables.size(), 0);  // per table, its first slot not below the texts so far
    for (size_t i = 0; i < n; i++) {
        places[i] = Place{kNowhere, 0, 0};
        for (size_t t = 0; t < _tables.size(); t++) {
            const std::vector<Slot>& ordered = _tables[t].ordered;
            // A reference, so the position carries over to the next text; it only moves forward,
            // which is why the texts must ascend. Tables after the one that matches are not
            // advanced for this text and catch up when a later text reaches them.
            size_t& j = at[t];
            int c = 1;
            while (j < ordered.size() && (c = order(ordered[j].prefix, ordered[j].text, keys[i].prefix, texts[i])) < 0)
                j++;
            if (j < ordered.size() && c == 0) {
                places[i] = Place{unsigned(t), ordered[j].first, ordered[j].range};
                break;
            }
        }
    }
}

bool GfxKeywordIndex::findPlaced(const Place& place, unsigned* listIndex, unsigned* row)
{
    if (place.table == kNowhere) return false;
    Table& entry = _tables[place.table];
    *listIndex = place.table;
    if (place.range == 0) {
        *row = place.first;
    } else {
        auto begin = entry.rows.begin() + entry.rangeStart[place.range - 1];
        auto end = entry.rows.begin() + entry.rangeStart[place.range];
        // With rows 2, 5, 9 a last hit of 5 gives 5, 6 gives 9, and 10 finds none and wraps to 2.
        auto at = std::lower_bound(begin, end, entry.table->getLastHit());
        *row = at != end ? *at : *begin;
    }
    entry.table->setLastHit(*row);
    return true;
}

void GfxKeywordIndex::findAll(const char* const* texts, size_t n, Found* found)
{
    // The temporary key vector lives until the end of this full expression, so its data stays
    // valid throughout the call.
    findAll(texts, keysOf(texts, n).data(), n, found);
}

void GfxKeywordIndex::findAll(const char* const* texts, const Key* keys, size_t n, Found* found)
{
    for (size_t i = 0; i < n; i++) {
        for (const Table& entry : _tables) {
            if (i + kAhead < n) entry.prefetchSlot(keys[i + kAhead]);
            if (i + kAhead / 2 < n) entry.prefetchText(keys[i + kAhead / 2]);
        }
        Found& f = found[i];
        // Zeroed first because find leaves both untouched on a miss.
        f.listIndex = f.row = 0;
        f.found = find(texts[i], keys[i], &f.listIndex, &f.row);
    }
}

void GfxKeywordIndex::findAllPlaced(const char* const* texts, size_t n, const char* const* placedTexts,
                                    const Place* places, size_t nPlaced, Found* found)
{
    size_t next = 0;
    for (size_t i = 0; i < n; i++) {
        Found& f = found[i];
        f.listIndex = f.row = 0;
        // For placed texts A, B and texts A, A, B, the first A takes place 0, the second matches
        // the one before, and B takes place 1. next moves only on a match, so if a placed text
        // never turns up, later texts go through find, with the same answers.
        if (next < nPlaced && texts[i] == placedTexts[next])
            f.found = findPlaced(places[next++], &f.listIndex, &f.row);
        else if (next > 0 && texts[i] == placedTexts[next - 1])
            f.found = findPlaced(places[next - 1], &f.listIndex, &f.row);
        else
            f.found = find(texts[i], &f.listIndex, &f.row);
    }
}

bool GfxKeywordIndex::holds(const char* text) const
{
    return place(text, keyOf(text)).table != kNowhere;
}

void GfxKeywordIndex::placeAll(const char* const* texts, const Key* keys, size_t n, Place* places) const
{
    bool ascending = true;
    // The order must be strict: two equal neighbours send the whole batch to the hashed lookups
    // below. No text or a single one counts as ascending.
    for (size_t i = 1; i < n && ascending; i++)
        ascending = order(keys[i - 1].prefix, texts[i - 1], keys[i].prefix, texts[i]) < 0;
    if (ascending) return placeAscending(texts, keys, n, places);
    for (size_t i = 0; i < n; i++) {
        for (const Table& entry : _tables) {
            if (i + kAhead < n) entry.prefetchSlot(keys[i + kAhead]);
            if (i + kAhead / 2 < n) entry.prefetchText(keys[i + kAhead / 2]);
        }
        places[i] = place(texts[i], keys[i]);
    }
}

bool GfxKeywordIndex::indexes(DvTableList* list, unsigned keywords) const
{
    if (keywords != _keywords || list->getLength() != _tables.size()) return false;
    for (unsigned i = 0; i < list->getLength(); i++) {
        const Table& entry = _tables[i];
        DvTable* table = list->getTable(i);
        // The column count is tested before column(keywords) is asked for. Tables and columns are
        // compared by address, not by their texts.
        if (table != entry.table || keywords >= table->nColumns() || table->column(keywords) != entry.column ||
            table->nRows() != entry.nRows)
            return false;
    }
    return true;
}
