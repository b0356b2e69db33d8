// The source column indices that form an operator's key, in key order; one
// index lives inline, more in an owned array.
#ifndef LIB_DV_OPS_DVKEY_H
#define LIB_DV_OPS_DVKEY_H

//! Key column indices.
class DvKey {
public:
    DvKey() : _indices(nullptr), _inline(0), _count(0) {}
    explicit DvKey(unsigned index) : DvKey() { set(index); }
    DvKey(const unsigned* indices, unsigned n) : DvKey() { set(indices, n); }
    DvKey(const DvKey& other) : DvKey() { set(other._indices, other._count); }
    DvKey& operator=(const DvKey& other);
    ~DvKey();

    //! One index.
    void set(unsigned index);
    //! A copy of n indices.
    void set(const unsigned* indices, unsigned n);

    const unsigned* indices() const { return _indices; }  //!< the indices (null when none)
    unsigned count() const { return _count; }             //!< number of indices
    //! True when the indices live in an owned array.
    bool isAllocated() const { return _count >= 2; }

private:
    void release();

    unsigned* _indices;  //!< null, &_inline or an owned array
    unsigned _inline;    //!< the one inline index
    unsigned _count;     //!< number of indices
};

#endif
