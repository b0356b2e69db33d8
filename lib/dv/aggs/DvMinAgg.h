// Smallest (DvMinAgg) and largest (DvMaxAgg) non-null value fed in.
#ifndef LIB_DV_AGGS_DVMINAGG_H
#define LIB_DV_AGGS_DVMINAGG_H

#include "lib/dv/aggs/DvSimpleResultsAgg.h"

//! Minimum or maximum: keeps the value that compares sign * r > 0 better.
class DvExtremeAgg : public DvSimpleResultsAgg {
public:
    Boolean transitive() const override;
    void reset(unsigned index) override;
    void value(const void* value, unsigned index) override;
    //! Integer, float and double cells in a typed loop.
    void values(const void* cells, const unsigned* rows, unsigned n, unsigned index) override;
    //! Integer, float and double cells in a typed loop.
    void valuesByIndex(const void* cells, unsigned n, const unsigned* indices) override;
    //! One pass with another minimum or maximum of the same kind of cells.
    bool valuesByIndexWith(DvAgg* other, const void* cells, unsigned n, const unsigned* indices) override;
    void result(void* destination, unsigned index) override;

protected:
    //! The source cells that the typed loops take.
    enum CellKind { OTHER_CELLS, INT_CELLS, FLOAT_CELLS, DOUBLE_CELLS };

    explicit DvExtremeAgg(int sign)
        : _compare(nullptr), _compareType(DV_COMPARE_ORDER), _sign(sign), _cellKind(OTHER_CELLS)
    {
    }
    void computeResultType() override;

    dvCompareFunc _compare;      //!< the source type's compare
    dvCompareType _compareType;  //!< used to get it
    int _sign;                   //!< -1: keep smaller values, 1: larger
    CellKind _cellKind;          //!< what _compare compares
};

//! Minimum aggregate.
class DvMinAgg : public DvExtremeAgg {
    DV_BASE_HEADER(DvMinAgg)

public:
    DvMinAgg() : DvExtremeAgg(-1) {}
    ~DvMinAgg() override;
};

//! Maximum aggregate.
class DvMaxAgg : public DvExtremeAgg {
    DV_BASE_HEADER(DvMaxAgg)

public:
    DvMaxAgg() : DvExtremeAgg(1) {}
    ~DvMaxAgg() override;
};

#endif
