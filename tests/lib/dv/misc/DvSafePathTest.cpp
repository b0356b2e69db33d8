// The saved path text: exact writing, lenient but safe reading, and
// resolving a saved path against rebuilt data.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvSafePath.h"
#include "lib/dv/misc/DvStringSaver.h"
#include "lib/dv/misc/DvValue.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace {

// Holds one reference for the length of a scope, so a failing ASSERT that leaves the test early
// still releases the object. Null is accepted, which lets a test wrap the result of a refused read
// and then compare it with null. Copying is deleted because a copied holder would release a
// reference it never took.
template <class T>
struct Ref {
    explicit Ref(T* o) : obj(o) { if (obj) obj->ref(); }
    ~Ref() { if (obj) obj->unref(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return obj; }
    T* get() const { return obj; }
    T* obj;
};

// Collects the output of saveToFile in memory. The stream is closed before data and size are used,
// as they are settled only then, and the buffer belongs to the caller, hence the free.
std::string written(const DvSafePath* sp)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    sp->saveToFile(f);
    std::fclose(f);
    std::string s(data, size);
    std::free(data);
    return s;
}

// Reads text; returns null or the path, and what was left unread.
DvSafePath* readBack(const std::string& text, std::string* rest = nullptr)
{
    // The reader advances a char pointer, so it gets a writable, null-terminated copy. The rest is
    // copied out before the buffer goes away, and it is set for a refused text too.
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    char* s = buf.data();
    DvSafePath* sp = DvSafePath::restoreFromString(s);
    if (rest) *rest = s;
    return sp;
}

// A three-level hierarchy named regions: root -> north -> (coast, hills),
// root -> south -> plain, with one data table per node (named after it)
// whose rows are keyed by a text column "town" and an int column "zip".
// The rows of each table are added in the given order.
struct World {
    DvHierarchy* h;
    // Shared by the town columns of all data tables and by the keys of the nodes, so the world
    // keeps its own reference to it.
    DvUniqueStringType* keyType;
    // The indices the tests use: north 0, coast 1, hills 2, south 3, plain 4. The root is not in
    // the list.
    std::vector<DvHierarchyTable*> nodes;  // in findChild order

    explicit World(bool reversedRows = false)
        : h(new DvHierarchy(DvName("regions"))), keyType(new DvUniqueStringType)
    {
        h->ref();
        keyType->ref();
        DvHierarchyTable* root = DvHierarchyTable::create(DvName(), 0);
        h->setRoot(root);
        DvHierarchyTable* north = child(root, "north");
        child(north, "coast");
        child(north, "hills");
        // The inner call runs first, so south is stored before plain.
        child(child(root, "south"), "plain");
        DvTableList* data = new DvTableList(0);
        // Tables are added in the order of nodes, so getTable(1) is the table of nodes[1], coast.
        // The tests rely on this pairing.
        for (DvHierarchyTable* n : nodes) data->addTable(dataTable(n, reversedRows));
        h->setDataTables(data);
        DvSummaryTable* summary = DvSummaryTable::create(DvName("summary"), 0);
        h->setSummaryTable(summary);
    }
    ~World()
    {
        h->unref();
        keyType->unref();
    }

    // Makes the key cell from text and looks it up below parent. As the tree starts with only its
    // root, findChild has to create the child, and the new node is then recorded in nodes.
    DvHierarchyTable* child(DvHierarchyTable* parent, const char* key)
    {
        DvValue v;
        v.setSize(keyType->size());
        keyType->setFromString(v.value(), key, 0);
        DvHierarchyTable* c = parent->findChild(v.value(), 1, keyType, h);
        nodes.push_back(c);
        return c;
    }

    DvTable* dataTable(DvHierarchyTable* node, bool reversed)
    {
        DvTable* t = DvTable::create(DvName("data"), 0);
        DvColumnStorage* towns = new DvDataColumnStorage(keyType, 0);
        DvColumnStorage* zips = new DvDataColumnStorage(new DvIntType, 0);
        // Ayr occurs twice, so the town alone does not pick out a row; only town and zip together
        // do.
        const char* names[] = {"Ayr", "Bray", "Ayr"};
        int codes[] = {10, 20, 30};
        for (int i = 0; i < 3; i++) {
            // With reversed rows, position 0 takes entry 2, position 1 stays the same and position
            // 2 takes entry 0. The contents are equal, only the row numbers change.
            int r = reversed ? 2 - i : i;
            // Asking for the cell at nItems() appends one, so both columns grow by one cell in
            // each round and stay equally long.
            keyType->setFromString(towns->datap(towns->nItems()), names[r], 0);
            // Adding the hierarchy index makes the zips of each node its own: coast has index 1,
            // so its rows carry 11, 21 and 31.
            int zip = codes[r] + int(node->hierarchyIndex());
            std::memcpy(zips->datap(zips->nItems()), &zip, 4);
        }
        t->addColumn(new DvColumn(DvName("town"), towns));
        t->addColumn(new DvColumn(DvName("zip"), zips));
        const unsigned keys[] = {0, 1};
        t->setKeys(keys, 2, nullptr);
        return t;
    }
};

}  // namespace

TEST(DvSafePath, WritesTheExactText)
{
    World w;
    DvPath* path = new DvPath(0);
    Ref<DvPath> hold(path);
    path->addEntry(w.h);
    path->addEntry(w.nodes[1]);  // coast
    Ref<DvSafePath> sp(new DvSafePath(path));
    // The node is saved as the chain of keys from the root down. The root has no name, so the
    // chain starts with an empty string.
    EXPECT_EQ(written(sp.get()), "path(2, Hierarchy(\"regions\"), HierarchyTable(\"\", \"north\", \"coast\"))");

    path->addEntry(w.h->getDataTables()->getTable(1));
    // Row 2 of the coast table is Ayr with 30 + 1 = 31. The row is saved by these key values, not
    // by its number.
    path->addEntry(new DvTableRowPathEntry(2));
    Ref<DvSafePath> full(new DvSafePath(path));
    EXPECT_EQ(written(full.get()),
              "path(4, Hierarchy(\"regions\"), HierarchyTable(\"\", \"north\", \"coast\"), "
              "Table(\"data\"), TableRow(\"Ayr\", \"31\"))");
    // The description is the last string of the last entry, here the zip and not the town.
    EXPECT_STREQ(full->getFriendlyDescription(), "31");
}

TEST(DvSafePath, RoundTripResolvesAgainstRebuiltData)
{
    std::string text;
    {
        // This world is gone at the end of the block, so the text is all that links the saved path
        // to the data built afterwards.
        World w;
        Ref<DvPath> path(new DvPath(0));
        path->addEntry(w.h);
        path->addEntry(w.nodes[1]);
        path->addEntry(w.h->getDataTables()->getTable(1));
        path->addEntry(new DvTableRowPathEntry(2));  // Ayr, 31
        Ref<DvSafePath> sp(new DvSafePath(path.get()));
        text = written(sp.get());
    }
    // The same data rebuilt with the rows in the other order.
    World again(true);
    std::string rest;
    // The added tail shows that reading ends right behind the closing parenthesis and leaves the
    // following blank unread.
    Ref<DvSafePath> sp(readBack(text + " tail", &rest));
    ASSERT_NE(sp.get(), nullptr);
    EXPECT_EQ(rest, " tail");
    EXPECT_EQ(written(sp.get()), text);
    Ref<DvPath> live(sp->getDvPath(again.h));
    ASSERT_EQ(live->getLength(), 4u);
    EXPECT_EQ(live->getEntry(0), again.h);
    EXPECT_EQ(live->getEntry(1), again.nodes[1]);
    EXPECT_EQ(live->getEntry(2), again.h->getDataTables()->getTable(1));
    auto* row = static_cast<DvTableRowPathEntry*>(live->getEntry(3));
    // Reversed, the first row added is entry 2, Ayr with 31, so the same keys now lead to row 0.
    EXPECT_EQ(row->getRow(), 0u);  // was row 2 before the rebuild
}

TEST(DvSafePath, ResolvesAsFarAsTheDataStillGoes)
{
    World w;
    struct Case {
        const char* what;
        const char* text;
        // Chooses the live object the path starts from: the hierarchy if true, otherwise a plain
        // table without a name.
        bool hierarchyFirst;
        // How many leading entries resolve. The first one that fails ends the live path, and
        // nothing after it counts.
        unsigned length;
    };
    // An entry resolves as a whole or not at all: in "grandchild gone" north exists but moor does
    // not, so the length stays 1 and the path does not stop at north. A class word without
    // strings, such as Hierarchy or Table, still resolves, as the "row gone" case shows: its first
    // three entries are found and only the key 99 fails, which gives 3.
    const Case cases[] = {
        {"node gone", "path(2, Hierarchy(\"regions\"), HierarchyTable(\"\", \"west\"))", true, 1},
        {"grandchild gone", "path(3, Hierarchy, HierarchyTable(\"\", \"north\", \"moor\"), Table)", true, 1},
        {"row gone", "path(4, Hierarchy, HierarchyTable(\"\", \"south\"), Table, TableRow(\"Ayr\", \"99\"))",
         true, 3},
        {"row key not a number", "path(4, Hierarchy, HierarchyTable(\"\", \"south\"), Table, TableRow(\"Ayr\", \"x\"))",
         true, 3},
        {"wrong key count", "path(4, Hierarchy, HierarchyTable(\"\", \"south\"), Table, TableRow(\"Ayr\"))", true, 3},
        {"root named but has no parent", "path(2, Hierarchy, HierarchyTable(\"top\"))", true, 1},
        {"node not after a hierarchy", "path(3, Hierarchy, SummaryTable, HierarchyTable(\"\"))", true, 2},
        {"first entry of another class", "path(1, Table)", true, 0},
        {"node cannot come first", "path(1, HierarchyTable(\"\"))", true, 0},
        {"hierarchy saved, table given", "path(1, Hierarchy)", false, 0},
        {"hierarchy not later", "path(2, Hierarchy, Hierarchy)", true, 1},
        {"table needs a node before it", "path(2, Hierarchy, Table)", true, 1},
        {"root itself has no data table", "path(3, Hierarchy, HierarchyTable(\"\"), Table)", true, 2},
        {"summary row", "path(4, Hierarchy, HierarchyTable(\"\", \"north\", \"hills\"), SummaryTable, TableRow)",
         true, 4},
    };
    Ref<DvTable> plain(DvTable::create(DvName(), 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DvSafePath> sp(readBack(c.text));
        ASSERT_NE(sp.get(), nullptr);
        // The cast gives both branches of the conditional one type, since a hierarchy and a table
        // are different classes.
        Ref<DvPath> live(sp->getDvPath(c.hierarchyFirst ? static_cast<DvPathEntry*>(w.h) : plain.get()));
        EXPECT_EQ(live->getLength(), c.length);
    }
    // The summary row resolves to the hierarchy index of its node.
    Ref<DvSafePath> sp(readBack(cases[13].text));
    // The text comes from cases[13], the last case, "summary row"; a case inserted before it would
    // shift that index. Node 2 is hills.
    Ref<DvPath> live(sp->getDvPath(w.h));
    EXPECT_EQ(live->getEntry(2), w.h->getSummaryTable());
    EXPECT_EQ(static_cast<DvTableRowPathEntry*>(live->getEntry(3))->getRow(), w.nodes[2]->hierarchyIndex());
    // A plain table as the first entry, with a keyed row after it.
    DvTable* data = w.h->getDataTables()->getTable(0);
    // Table 0 belongs to north, whose index is 0, so its zips are 10, 20 and 30, and Bray with 20
    // is row 1.
    Ref<DvSafePath> row(readBack("path(2, Table, TableRow(\"Bray\", \"20\"))"));
    Ref<DvPath> onData(row->getDvPath(data));
    ASSERT_EQ(onData->getLength(), 2u);
    EXPECT_EQ(static_cast<DvTableRowPathEntry*>(onData->getEntry(1))->getRow(), 1u);
}

TEST(DvSafePath, SummaryRowAndFriendlyDescription)
{
    World w;
    Ref<DvPath> path(new DvPath(0));
    path->addEntry(w.h);
    path->addEntry(w.nodes[4]);  // plain
    path->addEntry(w.h->getSummaryTable());
    // A row of the summary table is addressed by the hierarchy index of its node, not by key
    // values.
    path->addEntry(new DvTableRowPathEntry(w.nodes[4]->hierarchyIndex()));
    Ref<DvSafePath> sp(new DvSafePath(path.get()));
    // The summary table is named; its row has no strings.
    EXPECT_EQ(written(sp.get()),
              "path(4, Hierarchy(\"regions\"), HierarchyTable(\"\", \"south\", \"plain\"), "
              "SummaryTable(\"summary\"), TableRow)");
    // The last entry has no strings, so the description comes from the entry before it, the name
    // of the summary table.
    EXPECT_STREQ(sp->getFriendlyDescription(), "summary");
    EXPECT_EQ(sp->getEntry(3)->nStrings(), 0u);

    Ref<DvPath> unnamed(new DvPath(0));
    // A table without a name is written without parentheses, and with no string in the whole path
    // the description is null rather than an empty text.
    unnamed->addEntry(DvTable::create(DvName(), 0));
    Ref<DvSafePath> none(new DvSafePath(unnamed.get()));
    EXPECT_EQ(written(none.get()), "path(1, Table)");
    EXPECT_EQ(none->getFriendlyDescription(), nullptr);
}

TEST(DvSafePath, EmptyPathReadsBack)
{
    Ref<DvPath> empty(new DvPath(0));
    Ref<DvSafePath> sp(new DvSafePath(empty.get()));
    EXPECT_EQ(written(sp.get()), "path(0)");
    Ref<DvSafePath> back(readBack("path(0)"));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->getLength(), 0u);
    World w;
    // A start object is given, but with no saved entry to match it the live path stays empty.
    Ref<DvPath> live(back->getDvPath(w.h));
    EXPECT_EQ(live->getLength(), 0u);
}

TEST(DvSafePath, ReaderLeniencyAndRejections)
{
    struct Case {
        const char* what;
        std::string text;
        // The length of the path that was read; a negative number means that reading must return
        // null.
        int entries;  // -1: rejected
        // Compared only for accepted texts, which is why rejected cases can leave it null.
        const char* rest;
        // One number for each entry. The check below indexes it by entry, so an accepted case must
        // list as many numbers as it has entries.
        std::vector<unsigned> nStrings;
    };
    // Holds 98 strings and an open list. One more makes 99, the longest list accepted here, and
    // two more make 100, which is refused.
    std::string many = "path(1, Table(";
    for (int i = 0; i < 98; i++) many += "\"s\", ";
    const Case cases[] = {
        {"blank before the parenthesis, none after the comma", "path (1,Table)", 1, "", {0}},
        {"white space round every separator", "path( 2 , Table ( \"a\" , \"b\" ) , TableRow )", 2, "", {2, 0}},
        {"no commas between entries or strings", "path(2, Table(\"a\" \"b\") TableRow)", 2, "", {2, 0}},
        {"comma after the last entry and string", "path(1, Table(\"a\",),)", 1, "", {1}},
        {"empty parentheses: no strings", "path(1, Table())", 1, "", {0}},
        {"stops after the closing parenthesis", "path(1, Table) and more", 1, " and more", {0}},
        {"count too high", "path(2, Table)", -1, nullptr, {}},
        {"count too low", "path(1, Table, Table)", -1, nullptr, {}},
        {"zero with a comma", "path(0, )", -1, nullptr, {}},
        {"huge count", "path(4294967295, Table)", -1, nullptr, {}},
        {"count beyond 32 bits", "path(99999999999999999999, Table)", -1, nullptr, {}},
        {"negative count", "path(-1, Table)", -1, nullptr, {}},
        {"not the word path", "Path(1, Table)", -1, nullptr, {}},
        {"blank before the word", " path(1, Table)", -1, nullptr, {}},
        {"no opening parenthesis", "path 1, Table)", -1, nullptr, {}},
        {"unknown class word", "path(1, Row)", -1, nullptr, {}},
        {"class word longer than any text", "path(1, TableRows)", -1, nullptr, {}},
        {"entry not a word", "path(1, \"Table\")", -1, nullptr, {}},
        {"unterminated quote", "path(1, Table(\"abc))", -1, nullptr, {}},
        {"backslash before the end", "path(1, Table(\"abc\\", -1, nullptr, {}},
        {"no closing parenthesis of strings", "path(1, Table(\"a\"", -1, nullptr, {}},
        {"no closing parenthesis of path", "path(1, Table", -1, nullptr, {}},
        {"stray text among strings", "path(1, Table(\"a\" x))", -1, nullptr, {}},
        {"99 strings", many + "\"s\"))", 1, "", {99}},
        {"100 strings", many + "\"s\", \"t\"))", -1, nullptr, {}},
        {"empty text", "", -1, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string rest;
        Ref<DvSafePath> sp(readBack(c.text, &rest));
        if (c.entries < 0) {
            EXPECT_EQ(sp.get(), nullptr);
            continue;
        }
        ASSERT_NE(sp.get(), nullptr);
        EXPECT_EQ(rest, c.rest);
        // Must stop the test on a mismatch, because the loop that follows indexes nStrings by the
        // length of the path.
        ASSERT_EQ(sp->getLength(), unsigned(c.entries));
        for (unsigned i = 0; i < sp->getLength(); i++) EXPECT_EQ(sp->getEntry(i)->nStrings(), c.nStrings[i]);
    }
    // A text that is no saved path leaves the pointer where it was.
    std::string rest;
    EXPECT_EQ(readBack("paths", &rest), nullptr);
    EXPECT_EQ(readBack("Path(1, Table)", &rest), nullptr);
    EXPECT_EQ(rest, "Path(1, Table)");
}

// A class word may be cut short, and the first class in the reader's order that begins with it
// wins. "T" fits both Table and TableRow and gives Table; "TableR" fits only TableRow. The full
// word "Hierarchy" also begins HierarchyTable, so the order of the classes matters here.
TEST(DvSafePath, ShortClassWordsPickTheFirstMatch)
{
    struct Case {
        const char* word;
        const char* classText;
    };
    const Case cases[] = {
        {"H", "Hierarchy"},       {"Hier", "Hierarchy"},       {"Hierarchy", "Hierarchy"},
        {"HierarchyT", "HierarchyTable"}, {"T", "Table"},      {"TableR", "TableRow"},
        {"S", "SummaryTable"},    {"SummaryTable", "SummaryTable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Ref<DvSafePath> sp(readBack(std::string("path(1, ") + c.word + ")"));
        ASSERT_NE(sp.get(), nullptr);
        EXPECT_STREQ(DvSafePathEntry::classText(sp->getEntry(0)->getSavedTypeId()), c.classText);
    }
}

TEST(DvStringSaver, QuotesAndUnquotes)
{
    struct Case {
        const char* text;
        const char* quoted;
    };
    // Quotes, backslashes, tabs and line feeds are escaped; a carriage return and bytes above 127
    // go through as they are. Each row is checked in both directions.
    const Case cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"a\\b", "\"a\\\\b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"tab\there", "\"tab\\there\""},
        {"line\nfeed", "\"line\\nfeed\""},
        {"cr\rstays", "\"cr\rstays\""},
        {"\xe9t\xe9", "\"\xe9t\xe9\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Copied into a string of its own first, since restoreString needs a writable buffer whose
        // pointer it can advance.
        std::string quoted = DvStringSaver::saveString(c.text);
        EXPECT_EQ(quoted, c.quoted);
        std::vector<char> buf(quoted.begin(), quoted.end());
        buf.push_back('\0');
        char* s = buf.data();
        const char* back = DvStringSaver::restoreString(s);
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back, c.text);
        // The pointer has moved past the closing quote, onto the null behind it.
        EXPECT_EQ(*s, '\0');
    }
    // Another escaped character stands for itself; a long string grows the buffer.
    char odd[] = "\"\\q\"";
    char* s = odd;
    EXPECT_STREQ(DvStringSaver::restoreString(s), "q");
    // The result has 5002 characters, the text and its two quotes.
    std::string big(5000, 'x');
    EXPECT_EQ(std::string(DvStringSaver::saveString(big.c_str())), "\"" + big + "\"");
    char noQuote[] = "abc";
    s = noQuote;
    // Without an opening quote nothing is read: the result is null and the pointer stays.
    EXPECT_EQ(DvStringSaver::restoreString(s), nullptr);
    EXPECT_EQ(s, noQuote);
}
