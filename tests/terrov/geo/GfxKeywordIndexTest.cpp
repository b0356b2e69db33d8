// The outline keyword index answers as the scan of the tables it replaces:
// the first table holding a keyword wins, and within it the first row at or
// after the table's last hit (wrapping round), which then becomes the last
// hit. Duplicated keywords make the difference visible.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvStringType.h"
#include "terrov/geo/GeoRef.h"
#include "terrov/geo/GeoTables.h"
#include "terrov/geo/GfxKeywordIndex.h"
#include "tests/terrov/geo/GeoTestSupport.h"

namespace {

typedef std::vector<std::vector<std::string>> Keywords;  // per table, in file order

// A list of one-column keyword tables.
GeoRef<DvTableList> keywordList(const Keywords& tables)
{
    GeoRef<DvTableList> list(new DvTableList(0, 0, 10));
    for (const std::vector<std::string>& keywords : tables) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& k : keywords) rows.push_back({k});
        GeoRef<DvTable> table(geoTable({{"keyword", GeoKind::String}}, rows));
        list->addTable(table.get());
    }
    return list;
}

// Whether index holds each text, through placeAll.
std::vector<bool> heldBy(const GfxKeywordIndex& index, const std::vector<const char*>& texts)
{
    std::vector<GfxKeywordIndex::Key> keys;
    for (const char* text : texts) keys.push_back(GfxKeywordIndex::keyOf(text));
    std::vector<GfxKeywordIndex::Place> places(texts.size());
    index.placeAll(texts.data(), keys.data(), texts.size(), places.data());
    std::vector<bool> held;
    for (const GfxKeywordIndex::Place& place : places) held.push_back(place.table != GfxKeywordIndex::kNowhere);
    return held;
}

// "list:row" of a lookup, or "none"; then each table's last hit.
std::string answer(bool found, unsigned listIndex, unsigned row, DvTableList* list)
{
    std::string text = found ? std::to_string(listIndex) + ":" + std::to_string(row) : "none";
    for (unsigned i = 0; i < list->getLength(); i++) text += " " + std::to_string(list->getTable(i)->getLastHit());
    return text;
}

// The scan the index replaces: each table searched unsorted, in list order.
std::string scan(DvTableList* list, const std::string& keyword)
{
    DvStringType type;
    char cell[sizeof(char*)] = {};
    type.setFromString(cell, keyword.c_str(), 0);
    for (unsigned i = 0; i < list->getLength(); i++) {
        const unsigned row = geo::findRow(list->getTable(i), 0, cell, 0);
        if (row != DV_SEARCH_NO_MATCH) {
            type.freeData(cell);
            return answer(true, i, row, list);
        }
    }
    type.freeData(cell);
    return answer(false, 0, 0, list);
}

struct Case {
    const char* name;
    Keywords tables;
    std::vector<std::string> lookups;
    std::vector<std::string> expected;  // "list:row lastHit..." per lookup
};

class GfxKeywordIndexTest : public GeoTest, public ::testing::WithParamInterface<Case> {};

TEST_P(GfxKeywordIndexTest, AnswersAsTheScanOfTheTables)
{
    const Case& c = GetParam();
    GeoRef<DvTableList> indexed = keywordList(c.tables);
    GeoRef<DvTableList> scanned = keywordList(c.tables);
    GfxKeywordIndex index(indexed.get(), 0);
    for (size_t q = 0; q < c.lookups.size(); q++) {
        // Asking whether a keyword is there moves no last hit.
        const std::string before = answer(false, 0, 0, indexed.get());
        const bool held = index.holds(c.lookups[q].c_str());
        EXPECT_EQ(answer(false, 0, 0, indexed.get()), before);
        unsigned listIndex = 99, row = 99;
        const bool found = index.find(c.lookups[q].c_str(), &listIndex, &row);
        EXPECT_EQ(held, found) << c.lookups[q];
        const std::string got = answer(found, listIndex, row, indexed.get());
        EXPECT_EQ(got, scan(scanned.get(), c.lookups[q])) << "lookup " << q << " " << c.lookups[q];
        if (q < c.expected.size()) {
            EXPECT_EQ(got, c.expected[q]) << "lookup " << q << " " << c.lookups[q];
        }
    }
}

// The lookups of a build, made all at once, answer and move the last hits
// as the same lookups made one by one.
TEST_P(GfxKeywordIndexTest, BatchesAnswerAsSingleLookups)
{
    const Case& c = GetParam();
    GeoRef<DvTableList> batched = keywordList(c.tables);
    GeoRef<DvTableList> single = keywordList(c.tables);
    GfxKeywordIndex batchIndex(batched.get(), 0);
    GfxKeywordIndex singleIndex(single.get(), 0);
    std::vector<const char*> texts;
    for (const std::string& lookup : c.lookups) texts.push_back(lookup.c_str());

    const std::vector<bool> held = heldBy(batchIndex, texts);
    std::vector<GfxKeywordIndex::Found> found(texts.size());
    batchIndex.findAll(texts.data(), texts.size(), found.data());
    for (size_t q = 0; q < texts.size(); q++) {
        EXPECT_EQ(held[q], singleIndex.holds(texts[q])) << texts[q];
        unsigned listIndex = 0, row = 0;
        const bool hit = singleIndex.find(texts[q], &listIndex, &row);
        EXPECT_EQ(found[q].found, hit) << "lookup " << q << " " << texts[q];
        if (!hit) continue;
        EXPECT_EQ(found[q].listIndex, listIndex) << "lookup " << q << " " << texts[q];
        EXPECT_EQ(found[q].row, row) << "lookup " << q << " " << texts[q];
    }
    EXPECT_EQ(answer(false, 0, 0, batched.get()), answer(false, 0, 0, single.get()));
}

// Lookups of texts placed beforehand (the distinct texts in lookup order,
// all but every third) answer and move the last hits as findAll does.
void expectPlacedAnswerAsFindAll(const Keywords& tables, const std::vector<std::string>& lookups)
{
    GeoRef<DvTableList> placedList = keywordList(tables);
    GeoRef<DvTableList> plainList = keywordList(tables);
    GfxKeywordIndex placedIndex(placedList.get(), 0);
    GfxKeywordIndex plainIndex(plainList.get(), 0);
    std::set<std::string> interned(lookups.begin(), lookups.end());  // one address per text
    std::vector<const char*> texts, placed;
    for (const std::string& lookup : lookups) {
        texts.push_back(interned.find(lookup)->c_str());
        if (texts.size() == 1 || texts.back() != texts[texts.size() - 2]) placed.push_back(texts.back());
    }
    std::vector<const char*> kept;
    for (size_t i = 0; i < placed.size(); i++)
        if (i % 3 != 2) kept.push_back(placed[i]);
    std::vector<GfxKeywordIndex::Key> keys;
    for (const char* text : kept) keys.push_back(GfxKeywordIndex::keyOf(text));
    std::vector<GfxKeywordIndex::Place> places(kept.size());
    placedIndex.placeAll(kept.data(), keys.data(), kept.size(), places.data());

    std::vector<GfxKeywordIndex::Found> got(texts.size()), expected(texts.size());
    placedIndex.findAllPlaced(texts.data(), texts.size(), kept.data(), places.data(), kept.size(), got.data());
    plainIndex.findAll(texts.data(), texts.size(), expected.data());
    for (size_t q = 0; q < texts.size(); q++) {
        ASSERT_EQ(got[q].found, expected[q].found) << "lookup " << q << " " << texts[q];
        if (!expected[q].found) continue;
        ASSERT_EQ(got[q].listIndex, expected[q].listIndex) << "lookup " << q << " " << texts[q];
        ASSERT_EQ(got[q].row, expected[q].row) << "lookup " << q << " " << texts[q];
    }
    EXPECT_EQ(answer(false, 0, 0, placedList.get()), answer(false, 0, 0, plainList.get()));
}

// Texts in ascending byte order are placed by a walk of the keywords in
// order; the places are those of the lookups one by one (the same texts
// in descending order).
void expectAscendingPlacedAsLookedUp(const Keywords& tables, const std::vector<std::string>& lookups)
{
    GeoRef<DvTableList> list = keywordList(tables);
    GfxKeywordIndex index(list.get(), 0);
    const std::set<std::string> ordered(lookups.begin(), lookups.end());
    std::vector<const char*> up;
    for (const std::string& text : ordered) up.push_back(text.c_str());
    std::vector<const char*> down(up.rbegin(), up.rend());
    auto placesOf = [&](const std::vector<const char*>& texts) {
        std::vector<GfxKeywordIndex::Key> keys;
        for (const char* text : texts) keys.push_back(GfxKeywordIndex::keyOf(text));
        std::vector<GfxKeywordIndex::Place> places(texts.size());
        index.placeAll(texts.data(), keys.data(), texts.size(), places.data());
        return places;
    };
    const std::vector<GfxKeywordIndex::Place> walked = placesOf(up), looked = placesOf(down);
    for (size_t i = 0; i < up.size(); i++) {
        const GfxKeywordIndex::Place& w = walked[i];
        const GfxKeywordIndex::Place& l = looked[up.size() - 1 - i];
        EXPECT_EQ(w.table, l.table) << up[i];
        if (l.table == GfxKeywordIndex::kNowhere) continue;
        EXPECT_EQ(w.first, l.first) << up[i];
        EXPECT_EQ(w.range, l.range) << up[i];
    }
}

TEST_P(GfxKeywordIndexTest, AscendingTextsArePlacedAsLookedUp)
{
    const Case& c = GetParam();
    expectAscendingPlacedAsLookedUp(c.tables, c.lookups);
    // With every keyword asked for as well.
    std::vector<std::string> all = c.lookups;
    for (const std::vector<std::string>& table : c.tables) all.insert(all.end(), table.begin(), table.end());
    expectAscendingPlacedAsLookedUp(c.tables, all);
}

TEST_P(GfxKeywordIndexTest, PlacedLookupsAnswerAsFindAll)
{
    const Case& c = GetParam();
    // Each lookup twice in a row as well, as a sorted column repeats a name.
    std::vector<std::string> twice;
    for (const std::string& lookup : c.lookups) twice.insert(twice.end(), {lookup, lookup});
    expectPlacedAnswerAsFindAll(c.tables, c.lookups);
    expectPlacedAnswerAsFindAll(c.tables, twice);
}

// Many keywords (so that the lookups run ahead of themselves) with some on
// several rows, looked up in an order unlike the tables'.
class GfxKeywordIndexLarge : public GeoTest {};

TEST_F(GfxKeywordIndexLarge, BatchesAnswerAsSingleLookups)
{
    Keywords tables(2);
    for (int i = 0; i < 3000; i++) tables[0].push_back("k" + std::to_string(i % 2500));
    for (int i = 0; i < 500; i++) tables[1].push_back("k" + std::to_string(2000 + i * 3));
    GeoRef<DvTableList> batched = keywordList(tables);
    GeoRef<DvTableList> single = keywordList(tables);
    GfxKeywordIndex batchIndex(batched.get(), 0);
    GfxKeywordIndex singleIndex(single.get(), 0);
    std::vector<std::string> lookups;
    for (int i = 0; i < 4000; i++) lookups.push_back("k" + std::to_string((i * 7919) % 4000));
    std::vector<const char*> texts;
    for (const std::string& lookup : lookups) texts.push_back(lookup.c_str());
    const std::vector<bool> held = heldBy(batchIndex, texts);
    std::vector<GfxKeywordIndex::Found> found(texts.size());
    batchIndex.findAll(texts.data(), texts.size(), found.data());
    unsigned hits = 0;
    for (size_t q = 0; q < texts.size(); q++) {
        ASSERT_EQ(held[q], singleIndex.holds(texts[q])) << texts[q];
        unsigned listIndex = 0, row = 0;
        const bool hit = singleIndex.find(texts[q], &listIndex, &row);
        ASSERT_EQ(found[q].found, hit) << texts[q];
        if (!hit) continue;
        hits++;
        ASSERT_EQ(found[q].listIndex, listIndex) << texts[q];
        ASSERT_EQ(found[q].row, row) << texts[q];
    }
    EXPECT_EQ(hits, 2500u + 500u - 167u);  // k0..k2499, and the second table's beyond them
    EXPECT_EQ(answer(false, 0, 0, batched.get()), answer(false, 0, 0, single.get()));
    expectPlacedAnswerAsFindAll(tables, lookups);
    expectAscendingPlacedAsLookedUp(tables, lookups);
}

// An index kept from an earlier build serves only the tables it indexed as
// they were.
TEST_F(GfxKeywordIndexLarge, IndexesOnlyTheSameTablesAsTheyWere)
{
    GeoRef<DvTableList> list = keywordList({{"a", "b"}, {"c"}});
    GfxKeywordIndex index(list.get(), 0);
    EXPECT_TRUE(index.indexes(list.get(), 0));
    EXPECT_FALSE(index.indexes(list.get(), 1));

    GeoRef<DvTableList> sameTables(new DvTableList(0, 0, 10));
    for (unsigned i = 0; i < list->getLength(); i++) sameTables->addTable(list->getTable(i));
    EXPECT_TRUE(index.indexes(sameTables.get(), 0));

    GeoRef<DvTableList> otherTables = keywordList({{"a", "b"}, {"c"}});
    EXPECT_FALSE(index.indexes(otherTables.get(), 0));

    GeoRef<DvTableList> shorter(new DvTableList(0, 0, 10));
    shorter->addTable(list->getTable(0));
    EXPECT_FALSE(index.indexes(shorter.get(), 0));

    // A table that gained a row no longer matches.
    DvColumn* keywords = list->getTable(1)->column(0);
    keywords->type()->setFromString(keywords->datap(keywords->nItems()), "d", 0);
    EXPECT_FALSE(index.indexes(list.get(), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, GfxKeywordIndexTest,
    ::testing::Values(
        Case{"Unique", {{"a", "b", "c"}}, {"c", "a", "x", "b"}, {"0:2 2", "0:0 0", "none 0", "0:1 1"}},
        // The first duplicate in file order, then the one the last hit
        // reaches first.
        Case{"DuplicateAfterLastHit",
             {{"a", "b", "a"}},
             {"a", "b", "a", "a", "b"},
             {"0:0 0", "0:1 1", "0:2 2", "0:2 2", "0:1 1"}},
        // A duplicate before the last hit wins once the scan wraps round.
        Case{"DuplicateWrapsRound",
             {{"a", "b", "c", "b", "a"}},
             {"c", "a", "b", "c", "b", "a"},
             {"0:2 2", "0:4 4", "0:1 1", "0:2 2", "0:3 3", "0:4 4"}},
        // A keyword of several tables is found in the first; a miss moves
        // no last hit.
        Case{"FirstTableWins",
             {{"a", "b"}, {"b", "c", "b"}},
             {"c", "b", "c", "x", "b"},
             {"1:1 0 1", "0:1 1 1", "1:1 1 1", "none 1 1", "0:1 1 1"}},
        Case{"AllTheSame",
             {{"a", "a", "a", "a"}, {}},
             {"a", "a", "b"},
             {"0:0 0 0", "0:0 0 0", "none 0 0"}},
        Case{"EmptyText", {{"", "a", ""}}, {"a", "", "", "a"}, {"0:1 1", "0:2 2", "0:2 2", "0:1 1"}},
        // Texts of eight bytes and more share their first eight: only the
        // whole texts tell them apart.
        Case{"LongTextsShareTheirFirstBytes",
             {{"abcdefg", "abcdefgh", "abcdefghi", "abcdefgx", "abcdefghij"}},
             {"abcdefghij", "abcdefghk", "abcdefgh", "abcdefg", "abcdef", "abcdefgx", "abcdefghi"},
             {"0:4 4", "none 4", "0:1 1", "0:0 0", "none 0", "0:3 3", "0:2 2"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
