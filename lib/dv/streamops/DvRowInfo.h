// A record schema: ordered attributes and the memory layout of one record
// derived from their types' sizes and alignments. A schema can own one
// record's value buffer; its value pointers are the value array that
// producers hand to data sinks.
#ifndef LIB_DV_STREAMOPS_DVROWINFO_H
#define LIB_DV_STREAMOPS_DVROWINFO_H

#include "lib/dv/misc/DvBase.h"
#include "lib/dv/misc/DvGenericList.h"
#include "lib/dv/misc/DvName.h"
#include "lib/dv/streamops/DvAttribDesc.h"

class DvTable;

//! Record schema.
class DvRowInfo : public DvBase {
    DV_BASE_HEADER(DvRowInfo)

public:
    //! No attributes, no value buffer.
    DvRowInfo();
    //! One new attribute per column of table, with its name and cell type.
    explicit DvRowInfo(DvTable& table);
    //! The same descriptors as other (offsets computed again; no buffer).
    DvRowInfo(DvRowInfo& other);
    //! Releases the descriptors and frees the buffer.
    ~DvRowInfo() override;

    //! Appends descriptor (not null; referenced); 0 or -1.
    dvError addAttrib(DvAttribDesc* newAttrib);
    //! End of the last attribute rounded up to alignment; 0 without any.
    unsigned getStructSize(int alignment) const;
    //! Allocates the value buffer and points the value array into it.
    dvError allocValues();
    //! A new table (count 0) with one growable column per attribute.
    DvTable* makeTable(DvName name);
    //! Index of the first attribute named name, or -1.
    int getIndex(DvName name) const;
    //! Prints the attributes to standard output.
    void printMe() const;

    //! Number of attributes.
    unsigned nAttribs() const { return attlist_l.nMembers(); }
    //! Descriptor of attribute index.
    DvAttribDesc* getAttrib(unsigned index) const;
    //! Cell type of attribute index (may be null).
    DvDataType* getType(unsigned index) const { return getAttrib(index)->type; }
    //! Name of attribute index.
    DvName getName(unsigned index) const { return getAttrib(index)->name; }
    //! Byte offset of attribute index in a record.
    unsigned getOffset(unsigned index) const { return _offsets[index]; }
    //! The value array: slot addresses, null before allocValues.
    void** getValues() const { return _values; }

private:
    //! The attribute list with the member count its checks speak of.
    struct AttribList {
        AttribList() : items(nullptr), list(sizeof(DvAttribDesc*), reinterpret_cast<void**>(&items), 0, 10) {}
        unsigned nMembers() const { return list.count(); }
        DvAttribDesc** items;  //!< referenced descriptors
        DvGenericList list;    //!< owns items
    };

    AttribList attlist_l;    //!< the attributes
    void** _values;          //!< one slot address per attribute
    DvGenericList _valueList;  //!< owns _values
    unsigned* _offsets;      //!< byte offset per attribute
    DvGenericList _offsetList;  //!< owns _offsets
    char* _buffer;           //!< one record, or null
};

#endif
