// Scratch buffer for one cell value; scalars fit the inline 8 bytes.
#ifndef LIB_DV_MISC_DVVALUE_H
#define LIB_DV_MISC_DVVALUE_H

#include "platform/base/FatalAssert.h"

class DvDataType;

//! A buffer for one value of a cell type.
class DvValue {
public:
    DvValue() : _value(nullptr), _capacity(0), _type(nullptr) {}
    ~DvValue();
    DvValue(const DvValue&) = delete;
    DvValue& operator=(const DvValue&) = delete;

    //! Makes the buffer hold at least n bytes; contents are not kept (a
    //! held cell is released first and the buffer holds raw bytes again).
    void setSize(unsigned n);
    //! Makes the buffer hold one all-zero cell of type (referenced), which
    //! it releases (freeData) when resized, given a type or destroyed.
    void holdCell(const DvDataType* type);
    //! Releases the held cell's data; the cell stays, all zero.
    void releaseCell();
    //! The type of the held cell, or null for raw bytes.
    const DvDataType* cellType() const { return _type; }
    //! The buffer (one must exist).
    void* value() const
    {
        FATAL_ASSERT(_value);
        return _value;
    }
    //! True when the buffer is the inline one.
    bool isInline() const { return _value == _inline; }
    //! Bytes the buffer holds.
    unsigned capacity() const { return _capacity; }

private:
    void* _value;        //!< null, _inline or a malloc'ed block
    unsigned _capacity;  //!< bytes in the buffer
    const DvDataType* _type;  //!< referenced type of the held cell, or null
    alignas(8) unsigned char _inline[8];
};

#endif
