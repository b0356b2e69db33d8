/*
 * Checks how paths and path lists grow, hold their members and refuse misuse. A path takes a
 * reference on each entry it is given and drops it when the entry is removed or the path goes
 * away; a path list does the same with paths. Entries also decide whether they fit their place,
 * which a path asks as it adds them. Destructions of a test entry class are counted in a shared
 * counter.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvPathList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"

namespace {

int entriesDestroyed = 0;

class AnywhereEntry : public DvPathEntry {
    DV_BASE_HEADER(AnywhereEntry)
public:
    ~AnywhereEntry() override { entriesDestroyed++; }
};
DV_BASE_SOURCE(AnywhereEntry, DvPathEntry, "Anywhere")

}  // namespace

TEST(DvPath, RoomGrowsByFourAndEntriesAreHeld)
{
    entriesDestroyed = 0;
    DvPath* path = new DvPath(0);
    path->ref();
    EXPECT_EQ(path->getMallocedLength(), 0u);
    AnywhereEntry* kept = new AnywhereEntry;
    kept->ref();
    // Five entries take the room from 0 to 4 and then to 8.
    for (int i = 0; i < 5; i++) path->addEntry(i == 0 ? kept : new AnywhereEntry);
    EXPECT_EQ(path->getLength(), 5u);
    EXPECT_EQ(path->getMallocedLength(), 8u);
    EXPECT_EQ(kept->getRefCount(), 2);
    path->truncate(5);
    EXPECT_EQ(path->getLength(), 5u);
    path->removeLastEntry();
    EXPECT_EQ(entriesDestroyed, 1);
    // Of the four entries left, three are destroyed, which with the one removed before makes 4.
    path->truncate(0);
    EXPECT_EQ(entriesDestroyed, 4);  // the one we hold survives
    EXPECT_EQ(kept->getRefCount(), 1);
    path->unref();
    kept->unref();
    EXPECT_EQ(entriesDestroyed, 5);
}

TEST(DvPath, Copies)
{
    DvPath path(2);
    DvTable* table = DvTable::create(DvName(), 0);
    path.addEntry(table);
    path.addEntry(new DvTableRowPathEntry(0));
    DvPath* whole = path.copy();
    EXPECT_EQ(whole->getRefCount(), 0);
    EXPECT_EQ(whole->getLength(), 2u);
    EXPECT_EQ(whole->getEntry(0), table);
    EXPECT_EQ(table->getRefCount(), 2);
    // A length beyond the end is cut to the path's own, 2 here.
    DvPath* more = path.copy(10);
    EXPECT_EQ(more->getLength(), 2u);
    DvPath* first = path.copy(1);
    EXPECT_EQ(first->getLength(), 1u);
    // A copy gets room for just the entries it takes.
    EXPECT_EQ(first->getMallocedLength(), 1u);
    DvPath empty(0);
    DvPath* none = empty.copy();
    EXPECT_EQ(none->getLength(), 0u);
    EXPECT_EQ(none->getMallocedLength(), 0u);
    for (DvPath* p : {whole, more, first, none}) {
        // Copies start unheld, so taking and dropping one reference deletes them and releases
        // their hold on the table.
        p->ref();
        p->unref();
    }
    EXPECT_EQ(table->getRefCount(), 1);
}

TEST(DvPathDeathTest, EntriesRefuseWrongPlaces)
{
    EXPECT_DEATH({
        DvPath path(0);
        path.addEntry(new DvTableRowPathEntry(0));
    }, "entry->checkInPath\\(this, _length-1\\)");
    // Here the row entry does follow another entry, but one that is not a table.
    EXPECT_DEATH({
        DvPath path(0);
        path.addEntry(new AnywhereEntry);
        path.addEntry(new DvTableRowPathEntry(0));
    }, "entry->checkInPath\\(this, _length-1\\)");
    EXPECT_DEATH({
        DvPath path(0);
        path.getEntry(0);
    }, "index < _length");
    EXPECT_DEATH({
        DvPath path(0);
        path.removeLastEntry();
    }, "_length > 0");
    EXPECT_DEATH({
        DvPath path(0);
        path.truncate(1);
    }, "newLength <= _length");
    EXPECT_DEATH({
        DvPath path(0);
        path.addEntry(nullptr);
    }, "entry");
}

TEST(DvPathList, RoomDoubles)
{
    DvPathList* list = new DvPathList(0);
    list->ref();
    EXPECT_EQ(list->getMallocedPaths(), 5u);
    DvPath* p = new DvPath(0);
    p->ref();
    // The same path may be added repeatedly and is held once per place: 11 plus the test's own
    // reference makes 12. The room goes from 5 to 10 to 20.
    for (int i = 0; i < 11; i++) list->addPath(p);
    EXPECT_EQ(list->getNPaths(), 11u);
    EXPECT_EQ(list->getMallocedPaths(), 20u);
    EXPECT_EQ(list->getPath(10), p);
    EXPECT_EQ(p->getRefCount(), 12);
    list->unref();
    EXPECT_EQ(p->getRefCount(), 1);
    p->unref();
}

TEST(DvPathEntryDeathTest, EntryWithoutDescriptionCannotBeSaved)
{
    AnywhereEntry e;
    char* s = nullptr;
    char** strings = nullptr;
    unsigned n = 0;
    EXPECT_DEATH(e.getStringDescription(nullptr, 0, s, strings, n), "FALSE");
}
