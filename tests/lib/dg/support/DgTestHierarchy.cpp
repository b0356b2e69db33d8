/*
 * Builds a regular tree of hierarchy tables and, on request, the data and summary tables that go
 * with it. The tree is grown first, because its final table count fixes the root's index and the
 * length of both the data table list and the summary rows. A hierarchy index therefore selects the
 * matching entry in either one.
 */
#include "tests/lib/dg/support/DgTestHierarchy.h"

#include <string>

#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

// Adds the children of t and recurses into each before making its next sibling, until level
// reaches spec.levels; zero levels leave the root alone.
void grow(DvHierarchy* h, DvHierarchyTable* t, DvDataType* keyType, const DgTestHierarchySpec& spec,
          unsigned level)
{
    if (level == spec.levels) return;
    for (unsigned i = 0; i < spec.branching; i++) {
        DvHierarchyTable* child;
        if (spec.stringKeys) {
            void* cell[1] = {nullptr};
            // The text cell lives for one lookup: filled here, passed to findChild, then freed
            // before the recursion.
            keyType->setFromString(cell, ("k" + std::to_string(i)).c_str(), 0);
            child = t->findChild(cell, 1, keyType, h);
            keyType->freeData(cell);
        } else {
            int key = int(i);
            child = t->findChild(&key, 1, keyType, h);
        }
        grow(h, child, keyType, spec, level + 1);
    }
}

void collect(DvHierarchy*, DvHierarchyTable* t, void*, void* data)
{
    static_cast<std::vector<DvHierarchyTable*>*>(data)->push_back(t);
}

}  // namespace

unsigned dgTestTableCount(unsigned branching, unsigned levels)
{
    // Width is the number of tables on the current level: branching 2 with 2 levels gives 1 + 2 +
    // 4 = 7.
    unsigned count = 1, width = 1;
    for (unsigned i = 0; i < levels; i++) {
        width *= branching;
        count += width;
    }
    return count;
}

DvHierarchy* dgTestHierarchy(const DgTestHierarchySpec& spec)
{
    DvHierarchy* h = new DvHierarchy(DvName());
    DvDataType* keyType = spec.stringKeys ? static_cast<DvDataType*>(new DvStringType)
                                          : static_cast<DvDataType*>(new DvIntType);
    h->setKeyType(keyType);
    DvHierarchyTable* root = DvHierarchyTable::create(DvName(), 0);
    h->setRoot(root);
    grow(h, root, keyType, spec, 0);
    const unsigned n = h->getNHierarchyTables() + 1;
    // With branching 2 and 2 levels the children take indices 0 to 5 and the root gets 6, so n is
    // 7.
    root->setHierarchyIndex(n - 1);
    if (spec.dataTables) {
        DvTableList* list = new DvTableList(n, 1);
        // The single value equals the index, so a test can tell which node a data table belongs
        // to.
        for (unsigned i = 0; i < n; i++) list->setTable(dgTestTable({dgTestFloats("value", {float(i)})}), i);
        h->setDataTables(list);
    }
    if (spec.summary) {
        std::vector<float> heights(n, 1.0f);
        std::vector<std::array<float, 3>> colors(n, {0.5f, 0.5f, 0.5f});
        // Surplus entries are ignored and missing ones keep the default: heights {5} for three
        // tables gives 5, 1, 1.
        for (unsigned i = 0; i < n && i < spec.heights.size(); i++) heights[i] = spec.heights[i];
        for (unsigned i = 0; i < n && i < spec.colors.size(); i++) colors[i] = spec.colors[i];
        DvTable* source = dgTestTable({dgTestFloats("height", heights), dgTestColors("color", colors)});
        // The source starts with count 0; holding it until both columns are in the summary lets
        // the unref release it afterwards.
        source->ref();
        DvSummaryTable* summary = DvSummaryTable::create(DvName("summary"), 2);
        summary->addColumn(source->column(0));
        summary->addColumn(source->column(1));
        source->unref();
        h->setSummaryTable(summary);
    }
    return h;
}

std::vector<DvHierarchyTable*> dgTestTables(DvHierarchy* h)
{
    std::vector<DvHierarchyTable*> tables;
    h->traverse(collect, nullptr, &tables);
    return tables;
}
