/*
 * Keeps _indices null for no index, on _inline for one and on a malloc'd array for more, so the
 * count alone tells release whether to free.
 */
#include "lib/dv/ops/DvKey.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/FatalAssert.h"

DvKey::~DvKey()
{
    release();
}

DvKey& DvKey::operator=(const DvKey& other)
{
    if (this != &other) {
        // Copy first: other's indices may be the ones released.
        DvKey copy(other);
        set(copy._indices, copy._count);
    }
    return *this;
}

void DvKey::release()
{
    if (_count >= 2) std::free(_indices);
    _indices = nullptr;
    _count = 0;
}

void DvKey::set(unsigned index)
{
    release();
    _inline = index;
    _indices = &_inline;
    _count = 1;
}

void DvKey::set(const unsigned* indices, unsigned n)
{
    // Passed by value, so the index survives the release even when indices points into this key.
    if (n == 1) {
        set(indices[0]);
        return;
    }
    unsigned* copy = nullptr;
    if (n >= 2) {
        copy = static_cast<unsigned*>(std::malloc(sizeof(unsigned) * n));
        FATAL_ASSERT(copy != nullptr);
        std::memcpy(copy, indices, sizeof(unsigned) * n);
    }
    // Released only after the copy is made, for the same reason.
    release();
    _indices = copy;
    _count = n;
}
