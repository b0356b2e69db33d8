// Fuzz target of saved path text read directly: any text is read as a
// sequence of saved paths; each one read writes a text that reads back to
// the same text, and resolves against a small hierarchy without harm.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvSafePath.h"
#include "lib/dv/misc/DvValue.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace {

// A hierarchy "regions": root -> north -> coast, one keyed data table
// ("town", "zip") per node and a summary table, made once.
struct World {
    // The hierarchy and the key type each get a reference from the constructor, which the
    // destructor gives back.
    DvHierarchy* h = new DvHierarchy(DvName("regions"));
    DvUniqueStringType* keyType = new DvUniqueStringType;
    std::vector<DvHierarchyTable*> nodes;

    World()
    {
        h->ref();
        keyType->ref();
        DvHierarchyTable* root = DvHierarchyTable::create(DvName(), 0);
        h->setRoot(root);
        // The inner call runs first, so nodes holds north at 0 and coast at 1; the root is not in
        // it and gets no data table.
        child(child(root, "north"), "coast");
        DvTableList* data = new DvTableList(0);
        for (DvHierarchyTable* n : nodes) data->addTable(dataTable(n));
        h->setDataTables(data);
        h->setSummaryTable(DvSummaryTable::create(DvName("summary"), 0));
    }
    ~World()
    {
        h->unref();
        keyType->unref();
    }
    // The key text is turned into a cell of keyType before the lookup. The tree starts with only
    // its root, so findChild has to make the child here.
    DvHierarchyTable* child(DvHierarchyTable* parent, const char* key)
    {
        DvValue v;
        v.setSize(keyType->size());
        keyType->setFromString(v.value(), key, 0);
        DvHierarchyTable* c = parent->findChild(v.value(), 1, keyType, h);
        nodes.push_back(c);
        return c;
    }
    DvTable* dataTable(DvHierarchyTable* node)
    {
        DvTable* t = DvTable::create(DvName("data"), 0);
        DvColumnStorage* towns = new DvDataColumnStorage(keyType, 0);
        DvColumnStorage* zips = new DvDataColumnStorage(new DvIntType, 0);
        const char* names[] = {"Ayr", "Bray"};
        for (int i = 0; i < 2; i++) {
            keyType->setFromString(towns->datap(towns->nItems()), names[i], 0);
            // The zip carries the hierarchy index of the node: a node of index 1 gets 11 and 21,
            // so rows of different nodes differ.
            int zip = 10 * (i + 1) + int(node->hierarchyIndex());
            std::memcpy(zips->datap(zips->nItems()), &zip, 4);
        }
        t->addColumn(new DvColumn(DvName("town"), towns));
        t->addColumn(new DvColumn(DvName("zip"), zips));
        const unsigned keys[] = {0, 1};
        t->setKeys(keys, 2, nullptr);
        return t;
    }
};

std::string written(const DvSafePath* sp)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    if (!f) std::abort();
    sp->saveToFile(f);
    // The stream must be closed before data and size are read, since open_memstream settles them
    // only on a flush or close.
    std::fclose(f);
    std::string s(data, size);
    std::free(data);
    return s;
}

// Works on a private copy, because the reader moves the pointer it is given. The path comes back
// without a reference, so the caller takes one.
DvSafePath* read(std::string text, std::string* rest)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    char* s = buffer.data();
    DvSafePath* sp = DvSafePath::restoreFromString(s);
    if (rest) *rest = s;
    return sp;
}

void resolve(DvSafePath* sp, DvPathEntry* first)
{
    DvPath* path = sp->getDvPath(first);
    path->ref();
    // Resolving may stop early and give a shorter path, but one with more entries than were saved
    // is an error.
    if (path->getLength() > sp->getLength()) __builtin_trap();
    path->unref();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and shared by all later ones, so resolving must leave it unchanged.
    static World world;
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    char* s = text.data();
    for (int n = 0; n < 16; ++n) {
        char* before = s;
        DvSafePath* sp = DvSafePath::restoreFromString(s);
        if (!sp) break;
        sp->ref();
        // The pointer may come to rest on the added null at text.data() + size, but not past it.
        if (s < before || s > text.data() + size) __builtin_trap();
        std::string once = written(sp);
        std::string rest;
        DvSafePath* back = read(once, &rest);
        if (!back || !rest.empty()) __builtin_trap();
        back->ref();
        // The second text is compared with the first written one, not with the input, because
        // reading is lenient: "path (1,Table)" is written as "path(1, Table)".
        if (back->getLength() != sp->getLength() || written(back) != once) __builtin_trap();
        back->unref();
        sp->getFriendlyDescription();
        resolve(sp, world.h);
        // A second start, with the data table of coast, reaches saved paths that begin with a
        // table.
        resolve(sp, world.h->getDataTables()->getTable(1));
        sp->unref();
        // Without progress the next round would read the same place again.
        if (s == before) break;
    }
    return 0;
}
