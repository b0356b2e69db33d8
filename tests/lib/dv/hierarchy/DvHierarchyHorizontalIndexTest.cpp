// The per-depth node order of a hierarchy and the search for the nodes on
// either side of a position.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchyHorizontalIndex.h"
#include "lib/dv/types/DvIntType.h"

namespace {

// Node positions along their level; compare answers position - node.
struct Layout {
    // Both maps are read with at(), which throws for a node that was not entered, so nodes have to
    // come through Tree.
    std::map<DvHierarchyTable*, float> x;
    std::map<DvHierarchyTable*, std::string> name;
    // Negative means the position lies before the node, zero on it, positive after it: position 5
    // against a node at 10 gives -5.
    static float compare(DvHierarchyTable* t, void* data1, void* data2)
    {
        return *static_cast<float*>(data2) - static_cast<Layout*>(data1)->x.at(t);
    }
    std::string find(const DvHierarchyHorizontalIndex& index, unsigned depth, float at)
    {
        // Both start as null, so a side without a node prints as "-". An exact hit sets both to
        // the same node.
        DvHierarchyTable* before = nullptr;
        DvHierarchyTable* after = nullptr;
        // The last two arguments reach compare as data1 and data2 in this order; swapping them
        // would make its casts wrong.
        index.bsearch(compare, depth, before, after, this, &at);
        return (before ? name.at(before) : "-") + "|" + (after ? name.at(after) : "-");
    }
};

struct Tree {
    DvHierarchy* h = new DvHierarchy(DvName());
    DvIntType* keyType = new DvIntType;
    DvHierarchyTable* root = DvHierarchyTable::create(DvName(), 0);
    Layout layout;
    int nextKey = 0;

    Tree()
    {
        // The tree keeps one reference to the hierarchy and one to the key type. The root gets
        // none, as the hierarchy holds it after setRoot.
        h->ref();
        keyType->ref();
        h->setRoot(root);
        layout.name[root] = "root";
        layout.x[root] = 0;
    }
    ~Tree()
    {
        h->unref();
        keyType->unref();
    }
    DvHierarchyTable* add(DvHierarchyTable* parent, const char* name, float x)
    {
        // Keys count upwards and do not repeat, so findChild creates a new child each time instead
        // of returning an existing one.
        int key = nextKey++;
        DvHierarchyTable* t = parent->findChild(&key, 1, keyType, h);
        layout.name[t] = name;
        layout.x[t] = x;
        return t;
    }
};

}  // namespace

TEST(DvHierarchyHorizontalIndex, RootOnlyIsOneLevel)
{
    Tree tree;
    EXPECT_EQ(tree.h->getDepth(), 1u);
    DvHierarchyHorizontalIndex* index = new DvHierarchyHorizontalIndex(tree.h);
    index->ref();
    EXPECT_STREQ(index->typeName(), "HierarchyHorizontalIndex");
    ASSERT_EQ(index->getDepth(), 1u);
    EXPECT_EQ(index->nTables(0), 1u);
    EXPECT_EQ(tree.layout.find(*index, 0, -1), "-|root");
    EXPECT_EQ(tree.layout.find(*index, 0, 0), "root|root");
    EXPECT_EQ(tree.layout.find(*index, 0, 1), "root|-");
    // A level the index does not have brackets nothing.
    EXPECT_EQ(tree.layout.find(*index, 1, 0), "-|-");
    index->unref();
}

TEST(DvHierarchyHorizontalIndex, LevelsInDepthFirstOrder)
{
    Tree tree;
    DvHierarchyTable* a = tree.add(tree.root, "a", 0);
    DvHierarchyTable* b = tree.add(tree.root, "b", 10);
    tree.add(tree.root, "c", 20);
    // b's child is made before a's later children: the index still puts
    // the children of a first.
    tree.add(a, "a1", 0);
    tree.add(b, "b1", 30);
    tree.add(a, "a2", 10);
    tree.add(a, "a3", 20);
    // Declared after the tree, the index is destroyed before the hierarchy it was built from.
    DvHierarchyHorizontalIndex index(tree.h);
    ASSERT_EQ(index.getDepth(), 3u);
    std::string order;
    // Creation order would be a1, b1, a2, a3, at positions 0, 30, 10, 20. A binary search needs
    // ascending positions, and the depth-first order gives 0, 10, 20, 30.
    for (unsigned i = 0; i < index.nTables(2); i++) order += tree.layout.name.at(index.table(2, i)) + " ";
    EXPECT_EQ(order, "a1 a2 a3 b1 ");

    struct Case {
        unsigned depth;
        float at;
        const char* expected;
    };
    // The nodes of depth 2 have two parents, yet the level is searched as one list: 25 lies
    // between a3 at 20 and b1 at 30, so the pair crosses from a's children to b's.
    const Case cases[] = {
        {1, -5, "-|a"},  {1, 0, "a|a"},   {1, 5, "a|b"},    {1, 15, "b|c"},   {1, 20, "c|c"},
        {1, 25, "c|-"},  {2, 15, "a2|a3"},  // between the two middle nodes of four
        {2, 5, "a1|a2"}, {2, 25, "a3|b1"}, {2, 31, "b1|-"}, {2, -1, "-|a1"}, {2, 30, "b1|b1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " at " + std::to_string(c.at));
        EXPECT_EQ(tree.layout.find(index, c.depth, c.at), c.expected);
    }
}
