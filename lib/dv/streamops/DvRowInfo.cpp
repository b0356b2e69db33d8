/*
 * Keeps three parallel arrays, one entry per attribute: descriptors, byte offsets and slot
 * addresses. addAttrib grows them together and places the new attribute after the previous one;
 * the slots stay null until allocValues creates the record buffer and points them into it.
 * Attributes should therefore be added before allocValues is called, or it must be called again.
 * Descriptors are reference counted and can be shared between schemas.
 */
#include "lib/dv/streamops/DvRowInfo.h"

#include <cstdio>
#include <cstdlib>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDataType.h"

DV_BASE_SOURCE(DvRowInfo, DvBase, "Row Information")

namespace {

// Works only for alignments that are powers of two, because the mask clears the low bits: 13
// aligned to 8 gives 20 & ~7 = 16.
inline unsigned roundUp(unsigned position, unsigned alignment)
{
    return (position + alignment - 1) & ~(alignment - 1);
}

// A missing type occupies nothing and aligns like a type without an
// alignment of its own.
inline unsigned sizeOf(const DvDataType* type) { return type ? type->size() : 0; }
inline unsigned alignOf(const DvDataType* type) { return type ? type->alignTo() : 4; }

}  // namespace

DvRowInfo::DvRowInfo()
    : _values(nullptr), _valueList(sizeof(void*), reinterpret_cast<void**>(&_values), 0, 10),
      _offsets(nullptr), _offsetList(sizeof(unsigned), reinterpret_cast<void**>(&_offsets), 0, 10),
      _buffer(nullptr)
{
}

DvRowInfo::DvRowInfo(DvTable& table) : DvRowInfo()
{
    for (unsigned i = 0; i < table.nColumns(); i++) {
        DvAttribDesc* desc = new DvAttribDesc;
        desc->name = table.column(i)->name();
        desc->setType(table.column(i)->type());
        // Held during addAttrib, so that the unref below leaves the list's reference alone, or
        // releases the descriptor if it could not be added.
        desc->ref();
        addAttrib(desc);
        desc->unref();
    }
}

DvRowInfo::DvRowInfo(DvRowInfo& other) : DvRowInfo()
{
    // The descriptors are shared, not cloned, so a change to one shows in both schemas.
    for (unsigned i = 0; i < other.nAttribs(); i++) addAttrib(other.getAttrib(i));
}

DvRowInfo::~DvRowInfo()
{
    for (unsigned i = 0; i < attlist_l.nMembers(); i++) attlist_l.items[i]->unref();
    std::free(_buffer);
}

DvAttribDesc* DvRowInfo::getAttrib(unsigned index) const
{
    FATAL_ASSERT(attlist_l.nMembers() > index);
    return attlist_l.items[index];
}

// All three lists are enlarged before anything is stored; if one fails, their counts go back to n
// and the descriptor is not referenced. A 4-byte attribute at offset 0 followed by one aligned to
// 8 puts the second at roundUp(4, 8) = 8.
dvError DvRowInfo::addAttrib(DvAttribDesc* newAttrib)
{
    FATAL_ASSERT(newAttrib);
    unsigned n = attlist_l.nMembers();
    if (attlist_l.list.reserve(n + 1) != 0) return DVE_OUT_OF_MEMORY;
    if (_valueList.reserve(n + 1) != 0 || _offsetList.reserve(n + 1) != 0) {
        attlist_l.list.reserve(n);
        _valueList.reserve(n);
        _offsetList.reserve(n);
        return DVE_OUT_OF_MEMORY;
    }
    newAttrib->ref();
    attlist_l.items[n] = newAttrib;
    _values[n] = nullptr;
    if (n == 0) {
        _offsets[n] = 0;
    } else {
        const DvDataType* previous = attlist_l.items[n - 1]->type;
        _offsets[n] = roundUp(_offsets[n - 1] + sizeOf(previous), alignOf(newAttrib->type));
    }
    return DVE_NO_ERROR;
}

// Reads the stored offsets. A last attribute at offset 8 with 4 bytes ends at 12, which alignment
// 8 rounds up to 16.
unsigned DvRowInfo::getStructSize(int alignment) const
{
    unsigned n = attlist_l.nMembers();
    if (n == 0) return 0;
    return roundUp(_offsets[n - 1] + sizeOf(attlist_l.items[n - 1]->type), unsigned(alignment));
}

// Computes the offsets again from the descriptors' present types, so a type set after addAttrib is
// taken into account. An empty record still gets 8 bytes, because calloc may return null for size
// 0, which would look like lack of memory. Calling it again frees the old buffer, so earlier slot
// addresses and values are lost.
dvError DvRowInfo::allocValues()
{
    unsigned n = attlist_l.nMembers();
    unsigned end = 0;
    for (unsigned i = 0; i < n; i++) {
        const DvDataType* type = attlist_l.items[i]->type;
        _offsets[i] = roundUp(end, alignOf(type));
        end = _offsets[i] + sizeOf(type);
    }
    // Zeroed, so that a cell nobody writes reads as zero rather than garbage.
    char* buffer = static_cast<char*>(std::calloc(1, roundUp(end, 8) ? roundUp(end, 8) : 8));
    if (buffer == nullptr) return DVE_OUT_OF_MEMORY;
    std::free(_buffer);
    _buffer = buffer;
    for (unsigned i = 0; i < n; i++) _values[i] = _buffer + _offsets[i];
    return DVE_NO_ERROR;
}

DvTable* DvRowInfo::makeTable(DvName name)
{
    DvTable* table = DvTable::create(name, 4);
    for (unsigned i = 0; i < attlist_l.nMembers(); i++) {
        DvAttribDesc* desc = attlist_l.items[i];
        table->addColumn(new DvColumn(desc->name, new DvDataColumnStorage(desc->type, 100)));
    }
    return table;
}

// addAttrib accepts repeated names, so a later attribute with the same name can be reached only by
// its index.
int DvRowInfo::getIndex(DvName name) const
{
    for (unsigned i = 0; i < attlist_l.nMembers(); i++)
        if (attlist_l.items[i]->name == name) return int(i);
    return -1;
}

void DvRowInfo::printMe() const
{
    std::printf("rowinfo(%d):{\n", int(attlist_l.nMembers()));
    for (unsigned i = 0; i < attlist_l.nMembers(); i++) {
        const DvAttribDesc* desc = attlist_l.items[i];
        const char* name = desc->name.isNull() ? "" : desc->name.getString();
        std::printf("   %s (%s)\n", name, desc->type ? desc->type->typeName() : "");
    }
    std::printf("   }\n");
}
