// Operators keyed by source columns (sort, unique, group-by).
#ifndef LIB_DV_OPS_DVKEYOP_H
#define LIB_DV_OPS_DVKEYOP_H

#include "lib/dv/ops/Dv1TableOp.h"
#include "lib/dv/ops/DvKey.h"

//! Keyed one-table operator.
class DvKeyOp : public Dv1TableOp {
    DV_BASE_HEADER(DvKeyOp)

public:
    ~DvKeyOp() override;

    //! KEY_NONE and KEY_PRESERVE; a generating mode is a programming error.
    int checkKeyGeneration(keyGeneration kg) override;
    //! The key columns.
    const DvKey& getKey() const { return _key; }

protected:
    //! A key of one column.
    explicit DvKeyOp(unsigned keyColumn);
    //! A key of nIndices columns (at least one).
    DvKeyOp(const unsigned* keyColumns, unsigned nIndices);

    DvKey _key;  //!< key column indices, in key order
};

#endif
