// Hierarchies of keyed tables, their registry, traversal and key checks,
// summary tables, and the places nodes, summary tables and rows take in paths.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

template <class T>
struct Ref {
    // New objects start with no references, so this one makes the holder an owner; when it is the
    // last, the destructor's unref frees the object.
    explicit Ref(T* o) : obj(o) { obj->ref(); }
    ~Ref() { obj->unref(); }
    // A copied holder would release twice what was taken once.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return obj; }
    T* get() const { return obj; }
    T* obj;
};

// Records the visits of a traversal as "pre:key" and "post:key".
struct Visits {
    std::vector<std::string> log;
    // Traversal takes plain functions and an untyped pointer, so the log travels as data and is
    // cast back here.
    static void pre(DvHierarchy*, DvHierarchyTable*, void* key, void* data)
    {
        static_cast<Visits*>(data)->log.push_back("pre:" + keyText(key));
    }
    static void post(DvHierarchy*, DvHierarchyTable*, void* key, void* data)
    {
        static_cast<Visits*>(data)->log.push_back("post:" + keyText(key));
    }
    // The root has no key and arrives with null. Other keys are read as int, so these callbacks
    // suit integer-keyed trees only.
    static std::string keyText(void* key) { return key ? std::to_string(*static_cast<int*>(key)) : "root"; }
};

// root -> 1 -> (11, 12), root -> 2, numbered by findChild.
DvHierarchyTable* buildTree(DvHierarchy* h, DvDataType* keyType)
{
    // The hierarchy holds the root after setRoot; the returned pointer is borrowed and is valid
    // only as long as the hierarchy keeps it.
    DvHierarchyTable* root = DvHierarchyTable::create(DvName(), 0);
    h->setRoot(root);
    int k1 = 1, k2 = 2, k11 = 11, k12 = 12;
    // The calls run depth first, so the nodes with keys 1, 11, 12 and 2 get the indexes 0, 1, 2
    // and 3. The root stays unnumbered.
    DvHierarchyTable* one = root->findChild(&k1, 1, keyType, h);
    one->findChild(&k11, 1, keyType, h);
    one->findChild(&k12, 1, keyType, h);
    root->findChild(&k2, 1, keyType, h);
    return root;
}

}  // namespace

TEST(DvHierarchy, WithoutARoot)
{
    Ref<DvHierarchy> h(new DvHierarchy(DvName()));
    Visits v;
    h->traverse(Visits::pre, Visits::post, &v);
    EXPECT_TRUE(v.log.empty());
    // With no root, the check passes only while no key type is declared; declaring one turns it to
    // false. A root without rows behaves differently, as VerifyKeyType shows.
    EXPECT_TRUE(h->verifyKeyType());
    h->setKeyType(new DvIntType);
    EXPECT_FALSE(h->verifyKeyType());
    EXPECT_EQ(h->findADataTable(), nullptr);
    EXPECT_STREQ(h->typeName(), "Hierarchy");
}

TEST(DvHierarchy, RegistryFindsTheNewestOfAName)
{
    DvHierarchy* older = new DvHierarchy(DvName("provinces"));
    older->ref();
    DvHierarchy* newer = new DvHierarchy(DvName("provinces"));
    newer->ref();
    // This is the newest hierarchy of all, but without a name it must not get in the way of the
    // lookup.
    Ref<DvHierarchy> unnamed(new DvHierarchy(DvName()));
    EXPECT_EQ(DvHierarchy::findHierarchy(DvName("provinces")), newer);
    // The registry holds no reference of its own: the last unref removes the newer hierarchy and
    // uncovers the older one of the same name.
    newer->unref();
    EXPECT_EQ(DvHierarchy::findHierarchy(DvName("provinces")), older);
    older->unref();
    EXPECT_EQ(DvHierarchy::findHierarchy(DvName("provinces")), nullptr);
    // Looking up the empty name is a broken precondition that stops the program, while an unknown
    // name just gives null.
    EXPECT_DEATH(DvHierarchy::findHierarchy(DvName()), "name");
}

TEST(DvHierarchy, FindChildCreatesNumbersAndDeepens)
{
    Ref<DvHierarchy> h(new DvHierarchy(DvName()));
    DvIntType* keyType = new DvIntType;
    h->setKeyType(keyType);
    DvHierarchyTable* root = DvHierarchyTable::create(DvName(), 0);
    h->setRoot(root);
    int k = 7;
    // A key count of zero yields no child and leaves the root without columns; they are added with
    // the first real key.
    EXPECT_EQ(root->findChild(&k, 0, keyType, h.get()), nullptr);
    EXPECT_EQ(root->nColumns(), 0u);
    DvHierarchyTable* child = root->findChild(&k, 1, keyType, h.get());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(root->nColumns(), DV_HIERARCHY_TOTAL_COLUMNS);
    EXPECT_EQ(root->nChildren(), 1u);
    EXPECT_EQ(root->child(0), child);
    EXPECT_EQ(*static_cast<int*>(root->childKey(0)), 7);
    // Numbering starts at 0 with the first child made, not with the root.
    EXPECT_EQ(child->hierarchyIndex(), 0u);
    EXPECT_EQ(child->depth(), 1u);
    EXPECT_EQ(child->parent(), root);
    // The parent index is the child's row in its parent, a different number from the hierarchy
    // index; both happen to be 0 here.
    EXPECT_EQ(child->parentIndex(), 0u);
    EXPECT_EQ(child->parentKeyType(), root->column(DV_HIERARCHY_KEY_COLUMN)->type());
    // Depth counts levels including the root, whereas the table count covers only the nodes that
    // findChild numbered.
    EXPECT_EQ(h->getDepth(), 2u);
    EXPECT_EQ(h->getNHierarchyTables(), 1u);
    // A key already present returns its child, so the call can be repeated without adding a row or
    // using up a number.
    EXPECT_EQ(root->findChild(&k, 1, keyType, h.get()), child);  // one child per key
    EXPECT_EQ(root->nChildren(), 1u);
    int deeper = 8;
    DvHierarchyTable* grandchild = child->findChild(&deeper, 1, keyType, h.get());
    EXPECT_EQ(grandchild->hierarchyIndex(), 1u);
    EXPECT_EQ(grandchild->depth(), 2u);
    EXPECT_EQ(h->getDepth(), 3u);
    // Numbers are given by findChild, and the root was made by create. Reading the index before
    // one is set stops the program, so hasHierarchyIndex has to be asked first.
    EXPECT_FALSE(root->hasHierarchyIndex());
    EXPECT_DEATH(root->hierarchyIndex(), "_hierarchyIndex != DV_COUNT_NONE");
    // The count, 2 here, is the next free number after 0 and 1. An index can be set once only, as
    // the next check shows.
    root->setHierarchyIndex(h->getNHierarchyTables());
    EXPECT_DEATH(root->setHierarchyIndex(9), "_hierarchyIndex == DV_COUNT_NONE");
    // The key type is required even though the hierarchy has one declared; findChild does not fall
    // back on it.
    EXPECT_DEATH(child->findChild(&k, 1, nullptr, h.get()), "keyType");
    EXPECT_STREQ(root->typeName(), "HierarchyTable");
    // The one key list names the key column.
    ASSERT_NE(root->getKeys(), nullptr);
    // The pointers are equal: nodes share one key list object, so a change made through one node
    // would show in the others.
    EXPECT_EQ(root->getKeys(), child->getKeys());
}

TEST(DvHierarchy, TraversalVisitsPreAndPostOrder)
{
    Ref<DvHierarchy> h(new DvHierarchy(DvName()));
    DvIntType* keyType = new DvIntType;
    h->setKeyType(keyType);
    buildTree(h.get(), keyType);
    Visits v;
    h->traverse(Visits::pre, Visits::post, &v);
    // A node's "pre" comes before its children and its "post" after them, and children follow in
    // row order. A leaf therefore logs both in a row.
    std::vector<std::string> expected = {"pre:root", "pre:1",   "pre:11",  "post:11", "pre:12",
                                         "post:12",  "post:1",  "pre:2",   "post:2",  "post:root"};
    EXPECT_EQ(v.log, expected);
    Visits preOnly;
    // Either callback may be left out, but not both. The five visits are the root and its four
    // descendants.
    h->traverse(Visits::pre, nullptr, &preOnly);
    EXPECT_EQ(preOnly.log.size(), 5u);
    EXPECT_DEATH(h->traverse(nullptr, nullptr, nullptr), "preFunc \\|\\| postFunc");

    // Children added by a callback to the node being visited are visited too.
    struct Grow {
        static void pre(DvHierarchy* hh, DvHierarchyTable* t, void* key, void* data)
        {
            static_cast<Visits*>(data)->log.push_back(Visits::keyText(key));
            // The key is tested before it is read because the root passes null. The child count
            // limits the growth to a node that is still a leaf.
            if (key && *static_cast<int*>(key) == 2 && t->nChildren() == 0) {
                int k = 21;
                t->findChild(&k, 1, hh->getKeyType(), hh);
            }
        }
    };
    Visits grown;
    // The node with key 2 is the root's last child, so 21, added during its visit, comes at the
    // very end: root, 1, 11, 12, 2, 21. A child count read before the callback would miss it.
    h->traverse(Grow::pre, nullptr, &grown);
    EXPECT_EQ(grown.log.back(), "21");
}

TEST(DvHierarchy, VerifyKeyType)
{
    Ref<DvHierarchy> h(new DvHierarchy(DvName()));
    DvIntType* keyType = new DvIntType;
    DvHierarchyTable* root = DvHierarchyTable::create(DvName(), 0);
    h->setRoot(root);
    // The declared type disagrees with the integer keys used below, but with no key stored yet
    // there is nothing to contradict it.
    h->setKeyType(new DvDoubleType);
    EXPECT_TRUE(h->verifyKeyType());  // a root with no rows
    int k = 1;
    root->findChild(&k, 1, keyType, h.get());
    EXPECT_FALSE(h->verifyKeyType());
    // Types are compared by what they are, not by address, so a second integer type object
    // satisfies the check.
    h->setKeyType(new DvIntType);  // another object of the same class
    EXPECT_TRUE(h->verifyKeyType());
    // All keys are integers, so declaring no type is wrong here; null is right only when the key
    // types are mixed.
    h->setKeyType(nullptr);
    EXPECT_FALSE(h->verifyKeyType());

    // Mixed key types below: true exactly when no key type is declared.
    DvStringType* text = new DvStringType;
    text->ref();
    const char* name = "leaf";
    // A string cell holds a pointer to the text, so the key is passed as an array of one such
    // pointer, where an integer key is passed by its own address.
    void* cell[1] = {const_cast<char*>(name)};
    root->child(0)->findChild(cell, 1, text, h.get());
    // The declared type is still null from above, and the tree now has integer keys under the root
    // and text keys below them, so the same setting that failed before passes.
    EXPECT_TRUE(h->verifyKeyType());
    h->setKeyType(keyType);
    EXPECT_FALSE(h->verifyKeyType());
    text->unref();
}

TEST(DvHierarchy, CopySharesWhatTheFlagsAsk)
{
    Ref<DvHierarchy> h(new DvHierarchy(DvName()));
    DvIntType* keyType = new DvIntType;
    h->setKeyType(keyType);
    DvHierarchyTable* root = buildTree(h.get(), keyType);
    DvTableList* data = new DvTableList(4, 1);
    h->setDataTables(data);
    DvSummaryTable* summary = DvSummaryTable::create(DvName(), 1);
    h->setSummaryTable(summary);
    h->setRootLabel("Canada");

    // The three flags ask for the root, the data tables and the summary table. With none set, the
    // key type, the depth and the node count are still copied, but the root label is not.
    Ref<DvHierarchy> bare(DvHierarchy::copyHierarchy(h.get(), 0, 0, 0, DvName("bare")));
    EXPECT_EQ(bare->getRoot(), nullptr);
    EXPECT_EQ(bare->getDataTables(), nullptr);
    EXPECT_EQ(bare->getSummaryTable(), nullptr);
    EXPECT_EQ(bare->getKeyType(), keyType);
    EXPECT_EQ(bare->getDepth(), h->getDepth());
    EXPECT_EQ(bare->getNHierarchyTables(), 4u);
    EXPECT_EQ(bare->getRootLabel(), nullptr);
    EXPECT_EQ(DvHierarchy::findHierarchy(DvName("bare")), bare.get());

    // The count is taken before copying, so the check below shows that the copy adds exactly one
    // reference to the same root and does not duplicate the tree.
    int rootRefs = root->getRefCount();
    Ref<DvHierarchy> full(DvHierarchy::copyHierarchy(h.get(), 1, 1, 1, DvName()));
    EXPECT_EQ(full->getRoot(), root);
    EXPECT_EQ(root->getRefCount(), rootRefs + 1);
    EXPECT_EQ(full->getDataTables(), data);
    EXPECT_EQ(full->getSummaryTable(), summary);
    EXPECT_STREQ(h->getRootLabel(), "Canada");
    // Each of these can be set once only, and even the same object is refused the second time.
    // EXPECT_DEATH runs its statement in a child process, so h is unchanged here.
    EXPECT_DEATH(h->setRoot(root), "!_root");
    EXPECT_DEATH(h->setDataTables(data), "!_dataTables");
    EXPECT_DEATH(h->setSummaryTable(summary), "!_summaryTable");
}

TEST(DvHierarchy, DataTablesAndNodeContracts)
{
    Ref<DvHierarchy> h(new DvHierarchy(DvName()));
    DvTableList* data = new DvTableList(3, 1);
    DvTable* second = DvTable::create(DvName(), 0);
    // Slot 0 has no table, so findADataTable has to pass over it to reach the one in slot 1.
    data->setTable(nullptr, 0);
    data->setTable(second, 1);
    h->setDataTables(data);
    EXPECT_EQ(h->findADataTable(), second);

    Ref<DvHierarchyTable> node(DvHierarchyTable::create(DvName(), 0));
    Ref<DvHierarchyTable> child(DvHierarchyTable::create(DvName(), 0));
    DvIntType* keyType = new DvIntType;
    keyType->ref();
    int k = 3;
    node->addChild(child.get(), &k, keyType);
    // One reference belongs to the holder in this test and one to the node, so addChild takes its
    // own.
    EXPECT_EQ(child->getRefCount(), 2);
    double d = 1;
    DvDoubleType* dbl = new DvDoubleType;
    dbl->ref();
    Ref<DvHierarchyTable> other(DvHierarchyTable::create(DvName(), 0));
    // The first child fixed the key column as integer, and from then on a key of another type
    // stops the program.
    EXPECT_DEATH(node->addChild(other.get(), &d, dbl),
                 "column\\(DV_HIERARCHY_KEY_COLUMN\\)->type\\(\\)->isSameType\\(type\\)");
    // A node refuses to be copied on its own; copyHierarchy shares the whole tree instead.
    EXPECT_DEATH(node->copy(0, DvName()), "FALSE");
    EXPECT_DEATH(node->child(1), "index < nChildren\\(\\)");
    keyType->unref();
    dbl->unref();
}

TEST(DvHierarchy, AChildKeptElsewhereOutlivesItsParent)
{
    DvHierarchyTable* parent = DvHierarchyTable::create(DvName(), 0);
    parent->ref();
    DvIntType* keyType = new DvIntType;
    keyType->ref();
    int k = 1;
    // A node can find or create children without belonging to a hierarchy.
    DvHierarchyTable* child = parent->findChild(&k, 1, keyType, nullptr);
    // This is a second reference beside the parent's, and it is what keeps the child alive below.
    child->ref();
    EXPECT_EQ(child->getRefCount(), 2);
    // Freeing the parent drops its reference and clears the child's link to it; without that,
    // parent() would return a pointer to freed memory.
    parent->unref();
    EXPECT_EQ(child->getRefCount(), 1);
    EXPECT_EQ(child->parent(), nullptr);
    child->unref();
    keyType->unref();
}

TEST(DvSummaryTable, RefusesKeysAndCopiesAsASummaryTable)
{
    Ref<DvSummaryTable> s(DvSummaryTable::create(DvName("sums"), 2));
    EXPECT_STREQ(s->typeName(), "SummaryTable");
    unsigned k = 0;
    // Naming a key column stops the program on a summary table, whereas passing null, meaning no
    // keys, is accepted.
    EXPECT_DEATH(s->setKeys(&k, 1, nullptr), "!isSubClass\\(DvSummaryTable::getClassTypeId\\(\\)\\)");
    s->setKeys(nullptr);
    // Other tables still take keys.
    Ref<DvTable> plain(DvTable::create(DvName(), 1));
    plain->setKeys(&k, 1, nullptr);
    EXPECT_NE(plain->getKeys(), nullptr);

    DvIntType* t = new DvIntType;
    s->addColumn(new DvColumn(DvName("total"), new DvDataColumnStorage(t, 0)));
    // Copying goes through the base class interface, yet the result must still be a summary table,
    // or it would start accepting keys.
    Ref<DvTable> copy(s->copy(3, DvName("sums2")));
    EXPECT_TRUE(copy->isSubClass(DvSummaryTable::getClassTypeId()));
    // The copy shares the column object instead of duplicating its data, so a change to the
    // column's values shows in both tables.
    EXPECT_EQ(copy->column(0), s->column(0));
    // The 4 is the one column in use plus the 3 spare places asked for. The source's own unused
    // place is not added, or this would be 5.
    EXPECT_EQ(copy->columns().columnsAllocated(), 4u);
    EXPECT_EQ(copy->name(), DvName("sums2"));
}

TEST(DvHierarchyPaths, PlacesOfNodesSummaryTablesAndRows)
{
    Ref<DvHierarchy> h(new DvHierarchy(DvName()));
    DvIntType* keyType = new DvIntType;
    h->setKeyType(keyType);
    DvHierarchyTable* root = buildTree(h.get(), keyType);
    Ref<DvSummaryTable> summary(DvSummaryTable::create(DvName(), 1));

    // The shape a hierarchy search reports: hierarchy, node, summary table, row.
    Ref<DvPath> path(new DvPath);
    // Each entry is checked against what precedes it at the moment it is added, so the order of
    // these calls is part of what is tested.
    path->addEntry(h.get());
    path->addEntry(root->child(0));
    path->addEntry(summary.get());
    // Row 0 fits the node above: root->child(0) has hierarchy index 0, and that index is its
    // summary row.
    path->addEntry(new DvTableRowPathEntry(0));
    EXPECT_EQ(path->getLength(), 4u);

    Ref<DvPath> nodeRow(new DvPath);
    nodeRow->addEntry(h.get());
    nodeRow->addEntry(root);
    // A node is itself a table, so a row may follow it directly. Row 1 of the root is the one with
    // key 2.
    nodeRow->addEntry(new DvTableRowPathEntry(1));
    EXPECT_EQ(nodeRow->getLength(), 3u);

    Ref<DvPath> rowFirst(new DvPath);
    // A row needs a table before it, so it can neither open a path nor, as the next case shows,
    // follow a hierarchy directly.
    EXPECT_DEATH(rowFirst->addEntry(new DvTableRowPathEntry(0)), "checkInPath");
    Ref<DvPath> rowAfterHierarchy(new DvPath);
    rowAfterHierarchy->addEntry(h.get());
    EXPECT_DEATH(rowAfterHierarchy->addEntry(new DvTableRowPathEntry(0)), "checkInPath");
    Ref<DvPath> nodeFirst(new DvPath);
    // A node is accepted after its hierarchy, but not at the start of a path and not after a
    // summary table.
    EXPECT_DEATH(nodeFirst->addEntry(root), "checkInPath");
    Ref<DvPath> nodeAfterTable(new DvPath);
    nodeAfterTable->addEntry(summary.get());
    EXPECT_DEATH(nodeAfterTable->addEntry(root), "checkInPath");
}
