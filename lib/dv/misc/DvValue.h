// Scratch buffer for one cell value; scalars fit the inline 8 bytes.
#ifndef LIB_DV_MISC_DVVALUE_H
#define LIB_DV_MISC_DVVALUE_H

#include "platform/base/FatalAssert.h"

//! A buffer for one value of a cell type.
class DvValue {
public:
    DvValue() : _value(nullptr), _capacity(0) {}
    ~DvValue();
    DvValue(const DvValue&) = delete;
    DvValue& operator=(const DvValue&) = delete;

    //! Makes the buffer hold at least n bytes; contents are not kept.
    void setSize(unsigned n);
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
    alignas(8) unsigned char _inline[8];
};

#endif
