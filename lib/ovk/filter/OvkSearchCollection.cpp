/*
 * Keeps a growing array of row pointers and passes each request on to the rows in the order they
 * were added. Conditions are folded from the first row to the last through andExp(), so rows
 * without one drop out. The array obeys _nExps <= _mallocedExps, and it is null exactly while the
 * capacity is 0.
 */
#include "lib/ovk/filter/OvkSearchCollection.h"

#include <cstdlib>

#include "lib/ovk/misc/OvkLook.h"
#include "platform/base/FatalAssert.h"

OvkSearchCollection::OvkSearchCollection(const char* name, Widget parent)
    : OvkSearchCollectionUI(name, parent), _searchExps(nullptr), _nExps(0), _mallocedExps(0)
{
    ovkSetScrolledWindowBackground(_baseWidget, parent);
}

OvkSearchCollection::OvkSearchCollection(const char* name)
    : OvkSearchCollectionUI(name), _searchExps(nullptr), _nExps(0), _mallocedExps(0)
{
}

OvkSearchCollection::~OvkSearchCollection() { free(_searchExps); }

const char* OvkSearchCollection::className() { return "OvkSearchCollection"; }

void OvkSearchCollection::addExp(OvkSearchExp* row)
{
    FATAL_ASSERT(_mallocedExps >= _nExps);
    if (_nExps == _mallocedExps) {
        if (_mallocedExps == 0) {
            FATAL_ASSERT(_searchExps == NULL);
            _mallocedExps = 5;
        } else {
            FATAL_ASSERT(_searchExps != NULL);
            _mallocedExps *= 2;
        }
        // Capacity runs 5, 10, 20 and so on; realloc() of the null array acts as malloc() the
        // first time.
        void* grown = realloc(_searchExps, _mallocedExps * sizeof *_searchExps);
        FATAL_ASSERT(grown != NULL);
        _searchExps = static_cast<OvkSearchExp**>(grown);
    }
    _searchExps[_nExps++] = row;
}

void OvkSearchCollection::setNumExps(unsigned n)
{
    // Past this test n exceeds the rows held, so the new size cannot cut off a stored pointer.
    if (n <= _nExps) return;
    if (_mallocedExps == 0) FATAL_ASSERT(_searchExps == NULL);
    void* grown = realloc(_searchExps, n * sizeof *_searchExps);
    FATAL_ASSERT(grown != NULL);
    _searchExps = static_cast<OvkSearchExp**>(grown);
    _mallocedExps = n;
}

DvExp* OvkSearchCollection::getExp()
{
    DvExp* result = nullptr;
    // With conditions none, c2, c3 the result goes NULL, c2, (c2 AND c3).
    for (unsigned i = 0; i < _nExps; ++i) result = _searchExps[i]->andExp(result);
    return result;
}

void OvkSearchCollection::clear()
{
    for (unsigned i = 0; i < _nExps; ++i) _searchExps[i]->clear();
}

void OvkSearchCollection::setSensitive(Boolean sensitive)
{
    OvkSearchExp::setSensitive(sensitive);
    // Calling each row, rather than relying on the window's own sensitivity, lets a row's override
    // react as well.
    for (unsigned i = 0; i < _nExps; ++i) _searchExps[i]->setSensitive(sensitive);
}

VkComponent* OvkSearchCollection::CreateOvkSearchCollection(const char* name, Widget parent)
{
    return new OvkSearchCollection(name, parent);
}

const OvkInterfaceEntry* OvkSearchCollection::RegisterOvkSearchCollectionInterface()
{
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
