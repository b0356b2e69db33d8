/*
 * Evaluates a text child and has the subclass's convertString write the converted text into a
 * buffer owned by the node. The node's cell refers to that buffer, so each evaluation overwrites
 * the text of the one before.
 */
#include "lib/dv/exps/DvStringExp.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "lib/dv/types/DvStringType.h"

DV_BASE_SOURCE(DvStringExp, DvExp, "StringExp")
DV_BASE_SOURCE(DvDowncaseExp, DvStringExp, "DowncaseExp")

namespace {
constexpr size_t INITIAL_BUFFER = 8192;
}

DvStringExp::DvStringExp(DvExp* child) : _buffer(nullptr), _bufferSize(0), _child(nullptr)
{
    FATAL_ASSERT(child);
    FATAL_ASSERT(child->type()->isSubClass(DvStringType::getClassTypeId()));
    setChild(_child, child);
    setType(new DvStringType);
    _buffer = static_cast<char*>(std::malloc(INITIAL_BUFFER));
    FATAL_ASSERT(_buffer != nullptr);
    _bufferSize = INITIAL_BUFFER;
    _buffer[0] = '\0';
    DvStringType::setText(_buf, _buffer);
}

DvStringExp::~DvStringExp()
{
    freeChild(_child);
    std::free(_buffer);
}

void* DvStringExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    const char* t = DvStringType::text(_child->evaluateInternal(state));
    if (t == nullptr) t = "";
    size_t need = std::strlen(t) + 1;
    // A text of 9000 characters needs 9001 bytes, more than the initial 8192, so the buffer grows
    // to exactly 9001 and keeps that size.
    if (need > _bufferSize) {
        // Grown rather than cut: a long text keeps all of itself.
        char* grown = static_cast<char*>(std::realloc(_buffer, need));
        FATAL_ASSERT(grown != nullptr);
        _buffer = grown;
        _bufferSize = need;
        // realloc may move the block, so the cell must be pointed at the new address.
        DvStringType::setText(_buf, _buffer);
    }
    convertString(t, _buffer);
    return _buf;
}

DvDowncaseExp::DvDowncaseExp(DvExp* child) : DvStringExp(child) {}

DvDowncaseExp::~DvDowncaseExp() {}

// Writes as many bytes as it reads plus the terminator, which fits the size the caller reserved.
// The unsigned char cast matters because tolower is undefined for negative values other than EOF.
void DvDowncaseExp::convertString(const char* source, char* target)
{
    while (*source) *target++ = static_cast<char>(std::tolower(static_cast<unsigned char>(*source++)));
    *target = '\0';
}
