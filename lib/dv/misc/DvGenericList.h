// A growable array of plain elements whose pointer lives in the owner's own
// variable, so the owner indexes it directly.
#ifndef LIB_DV_MISC_DVGENERICLIST_H
#define LIB_DV_MISC_DVGENERICLIST_H

//! Growable array kept in the owner's pointer variable.
class DvGenericList {
public:
    //! Allocates initial elements of elementSize bytes into *arrayVar.
    DvGenericList(unsigned elementSize, void** arrayVar, unsigned initial, unsigned growthBase);
    ~DvGenericList();
    DvGenericList(const DvGenericList&) = delete;
    DvGenericList& operator=(const DvGenericList&) = delete;

    //! Sets the count to n, growing to growthBase * 2^k > n elements; 0 or -1.
    int reserve(unsigned n);
    unsigned count() const { return _count; }          //!< elements in use
    unsigned allocated() const { return _allocated; }  //!< elements of room

private:
    unsigned _count;        //!< elements in use
    unsigned _elementSize;  //!< bytes per element
    unsigned _allocated;    //!< elements of room
    unsigned _growthBase;   //!< allocations are this times a power of two
    void** _arrayVar;       //!< the owner's array pointer
};

#endif
