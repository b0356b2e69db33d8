// A streaming aggregate: reset, feed values, read the result, for one or
// several independent aggregate indices at once.
#ifndef LIB_DV_AGGS_DVAGG_H
#define LIB_DV_AGGS_DVAGG_H

#include "lib/dv/misc/DvTypes.h"
#include "lib/dv/types/DvDataType.h"

//! Aggregate base.
class DvAgg : public DvBase {
    DV_BASE_HEADER(DvAgg)

public:
    ~DvAgg() override;

    //! True when aggregating partial results gives the same result.
    virtual Boolean transitive() const;
    //! Starts aggregate index afresh.
    virtual void reset(unsigned index);
    //! Feeds one value of the source type.
    virtual void value(const void* value, unsigned index);
    //! Feeds the cells rows[0..n) of an array of source-type cells to
    //! index: value() on each in turn, in one call.
    virtual void values(const void* cells, const unsigned* rows, unsigned n, unsigned index);
    //! Feeds cells 0..n-1 of an array of source-type cells, cell i to index
    //! indices[i]: value() on each in turn, in one call.
    virtual void valuesByIndex(const void* cells, unsigned n, const unsigned* indices);
    //! valuesByIndex of the same cells on this aggregate and on other, in
    //! one pass; false, with nothing fed, when the two cannot share it.
    virtual bool valuesByIndexWith(DvAgg* other, const void* cells, unsigned n, const unsigned* indices);
    //! Copies the result of index into destination.
    virtual void result(void* destination, unsigned index) = 0;
    //! Sets the number of aggregate indices (at least one).
    virtual void nAggs(unsigned n);
    //! The number of aggregate indices.
    virtual unsigned nAggs() const { return _nAggs; }

    //! Sets the type of the values fed in; returns the result type, null
    //! when that type cannot be aggregated.
    DvDataType* setSourceType(DvDataType* type);
    DvDataType* getSourceType() const { return _sourceType; }  //!< values fed in
    DvDataType* getResultType() const { return _resultType; }  //!< result type
    //! Values counted at index since its reset.
    unsigned count(unsigned index) const
    {
        FATAL_ASSERT(index < _nAggs);
        return _counts[index];
    }
    //! 0 or the error code that makes the aggregate unusable.
    int getError() const { return _error; }

protected:
    DvAgg();
    //! Sets _resultType (not referenced yet) from _sourceType.
    virtual void computeResultType() = 0;

    DvDataType* _sourceType;  //!< referenced, or null
    DvDataType* _resultType;  //!< referenced, or null
    unsigned _nAggs;          //!< aggregate indices
    unsigned* _counts;        //!< &_count or an owned array
    unsigned _count;          //!< the inline count
    int _error;               //!< 0 or a DVE_ code
};

#endif
