// Scratch buffer for several values of one size.
#ifndef LIB_DV_MISC_DVVALUES_H
#define LIB_DV_MISC_DVVALUES_H

#include <cstddef>

#include "platform/base/FatalAssert.h"

//! A buffer for n values of one cell type.
class DvValues {
public:
    DvValues() : _value(nullptr), _size(0), _number(1) {}
    ~DvValues();
    DvValues(const DvValues&) = delete;
    DvValues& operator=(const DvValues&) = delete;

    //! Sets the size of one value (only before a buffer exists).
    void setSize(unsigned size);
    //! Sets the number of values, keeping the first ones when keep is set.
    void setNumber(unsigned n, char keep);
    //! The buffer (one must exist).
    void* value() const
    {
        FATAL_ASSERT(_value);
        return _value;
    }
    //! Value i of the buffer.
    void* value(unsigned i) const { return static_cast<char*>(value()) + size_t(i) * _size; }
    //! True when the buffer is the inline one.
    bool isInline() const { return _value == _inline; }
    unsigned size() const { return _size; }      //!< bytes per value
    unsigned number() const { return _number; }  //!< number of values

private:
    void* _value;       //!< null, _inline or a malloc'ed block
    unsigned _size;     //!< bytes per value
    unsigned _number;   //!< values in the buffer
    alignas(8) unsigned char _inline[8];
};

#endif
