// How hierarchies, their nodes and summary tables describe themselves in the
// saved path text and are found again from it.
#include <cstdlib>
#include <cstring>

#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvSafePath.h"
#include "lib/dv/misc/DvValue.h"

namespace {

DvPathEntry* lastEntry(DvPath* path)
{
    return path->getLength() ? path->getEntry(path->getLength() - 1) : nullptr;
}

// The nearest entry of exactly class id at or before index, or null.
DvPathEntry* nearestExactly(DvPath* path, unsigned end, DvTypeId id)
{
    // end is exclusive: 3 tries entries 2, 1 and 0, and 0 tries none. The test comes before the
    // decrement, so the unsigned i does not wrap inside the loop.
    for (unsigned i = end; i-- > 0;)
        if (path->getEntry(i)->getTypeId() == id) return path->getEntry(i);
    return nullptr;
}

// True when text, read as a cell of type, equals cell.
bool keyTextMatches(DvDataType* type, const char* text, const void* cell)
{
    DvValue value;
    if (!DvSafePathEntry::readKeyText(type, text, value)) return false;
    // A type without this comparison counts as no match.
    dvCompareFunc compare = type->compareFunc(DV_COMPARE_IDENTICAL, DV_NULLS_LOWEST);
    bool equal = compare != nullptr && compare(value.value(), cell) == 0;
    // The parsed cell may own storage, such as a counted text, so it is freed whether or not the
    // keys are equal.
    type->freeData(value.value());
    return equal;
}

}  // namespace

void DvHierarchy::getStringDescription(DvPath*, unsigned, char*& string, char**&, unsigned&)
{
    if (!_name.isNull()) string = strdup(_name);
}

Boolean DvHierarchy::convertDvSafePathEntry(DvSafePath*, DvPath* path, DvPathEntry* first)
{
    // The caller's object stands for the saved one; names are not compared.
    if (first == nullptr || first->getTypeId() != getClassTypeId()) return false;
    path->addEntry(first);
    return true;
}

Boolean DvHierarchy::convertDvSafePathEntry(DvSafePath*, DvPath*, unsigned)
{
    // A hierarchy is accepted solely as the object the caller passes in, so this form, which gets
    // just an index, refuses.
    return false;
}

void DvHierarchyTable::getStringDescription(DvPath* path, unsigned index, char*&, char**& strings,
                                            unsigned& nStrings)
{
    FATAL_ASSERT(index > 0);
    DvPathEntry* h = path->getEntry(index - 1);
    FATAL_ASSERT(h->getTypeId() == DvHierarchy::getClassTypeId());
    int depth = int(_depth);
    unsigned n = unsigned(depth) + 1;
    // One string per level, root first: a node at depth 2 gets three, its own key at index 2, its
    // parent's at 1 and the root's at 0. The walk goes upwards, so the array is filled from the
    // back.
    strings = static_cast<char**>(std::malloc(n * sizeof(char*)));
    FATAL_ASSERT(strings != nullptr);
    for (const DvHierarchyTable* t = this; t != nullptr; t = t->parent(), depth--) {
        FATAL_ASSERT(depth >= 0);
        if (t->parent() == nullptr) {
            strings[depth] = strdup("");
        } else {
            FATAL_ASSERT(t->parentKeyType());
            // The key of a node is kept by its parent, at the row parentIndex gives.
            const void* key = t->parent()->childKey(t->parentIndex());
            strings[depth] = strdup(t->parentKeyType()->stringValue(key, DV_STRING_PRECISE, nullptr));
        }
        FATAL_ASSERT(strings[depth] != nullptr);
    }
    // Holds when the node's depth equals its number of ancestors, which means that each slot was
    // filled.
    FATAL_ASSERT(depth == -1);
    nStrings = n;
}

Boolean DvHierarchyTable::convertDvSafePathEntry(DvSafePath*, DvPath*, DvPathEntry*)
{
    return false;
}

Boolean DvHierarchyTable::convertDvSafePathEntry(DvSafePath* safePath, DvPath* path, unsigned index)
{
    DvPathEntry* last = lastEntry(path);
    // The strings are resolved in the hierarchy restored just before, so that must be the last
    // entry.
    if (last == nullptr || last->getTypeId() != DvHierarchy::getClassTypeId()) return false;
    DvSafePathEntry* saved = safePath->getEntry(index);
    if (saved->nStrings() == 0) return false;
    DvHierarchyTable* node = static_cast<DvHierarchy*>(last)->getRoot();
    if (node == nullptr) return false;
    // String 0 names the root by its key in its parent; empty for a root
    // without one.
    if (saved->string(0)[0] != '\0') {
        DvDataType* type = node->parentKeyType();
        if (type == nullptr) return false;
        if (!keyTextMatches(type, saved->string(0), node->parent()->childKey(node->parentIndex())))
            return false;
    }
    // Each further string goes one level down: strings 1 and 2 lead from the root to its child and
    // then to that child's child.
    for (unsigned i = 1; i < saved->nStrings(); i++) {
        if (node->nColumns() == 0) return false;
        DvDataType* type = node->column(DV_HIERARCHY_KEY_COLUMN)->type();
        DvValue value;
        if (!DvSafePathEntry::readKeyText(type, saved->string(i), value)) return false;
        DvHierarchyTable* child = node->findChild(value.value(), 0, nullptr, nullptr);
        // Released before the null test, so that a failed lookup frees the key as well.
        type->freeData(value.value());
        if (child == nullptr) return false;
        node = child;
    }
    // Reached only when each key was found, so a failure adds nothing to path.
    path->addEntry(node);
    return true;
}

Boolean DvSummaryTable::convertDvSafePathEntry(DvSafePath*, DvPath*, DvPathEntry*)
{
    return false;
}

Boolean DvSummaryTable::convertDvSafePathEntry(DvSafePath*, DvPath* path, unsigned)
{
    // Other entries may follow the hierarchy in the path: with a hierarchy and then a node, the
    // search starts at the node and steps back to the hierarchy.
    DvPathEntry* h = nearestExactly(path, path->getLength(), DvHierarchy::getClassTypeId());
    if (h == nullptr) return false;
    DvSummaryTable* summary = static_cast<DvHierarchy*>(h)->getSummaryTable();
    if (summary == nullptr) return false;
    path->addEntry(summary);
    return true;
}
