// (value, colour index) pairs: the breakpoints of a colour scale or of
// colour buckets, kept in the order added.
#ifndef LIB_CF_CFCOLORVALUELIST_H
#define LIB_CF_CFCOLORVALUELIST_H

#include "lib/dv/misc/DvBase.h"

//! Colour-value list.
class CfColorValueList : public DvBase {
    DV_BASE_HEADER(CfColorValueList)

public:
    //! Empty, with room for capacity pairs (5 when 0).
    explicit CfColorValueList(unsigned capacity);
    ~CfColorValueList() override;

    //! Appends a pair.
    void addValue(double value, unsigned colorIndex);
    //! Pair index (below getNumValues).
    void getValue(unsigned index, double& value, unsigned& colorIndex) const;

    //! Number of pairs.
    unsigned getNumValues() const { return _nValues; }
    //! One more than the colour index of the pair added last.
    unsigned getNumColors() const { return _nColors; }
    //! Largest colour index added (0 when empty).
    unsigned getMaxColorIndex() const { return _maxColorIndex; }

private:
    struct Pair {
        double value;         //!< breakpoint
        unsigned colorIndex;  //!< index into a colour list
    };

    Pair* _values;             //!< malloc'ed pairs
    unsigned _nValues;         //!< pairs in use
    unsigned _mallocedValues;  //!< room
    unsigned _nColors;         //!< last colour index + 1
    unsigned _maxColorIndex;   //!< largest colour index
};

#endif
