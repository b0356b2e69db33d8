// Appends one computed column per expression, evaluated on every row; the
// source's columns are shared. Later expressions may read earlier results.
#ifndef LIB_DV_OPS_DVEXPOP_H
#define LIB_DV_OPS_DVEXPOP_H

#include "lib/dv/ops/Dv1TableOp.h"

class DvColumn;
class DvExp;
struct DvEvalState;

//! Computed-column operator.
class DvExpOp : public Dv1TableOp {
    DV_BASE_HEADER(DvExpOp)

public:
    //! n expressions (each referenced) and new column names (copied; an
    //! element may be null for an unnamed column).
    DvExpOp(DvExp** exps, char** newColumnNames, unsigned n);
    //! One expression and its column name (may be null).
    DvExpOp(DvExp* exp, const char* name);
    ~DvExpOp() override;

    int checkKeyGeneration(keyGeneration kg) override;
    DvTable* operate(DvTable* source, const char* name) override;
    //! Evaluates on state (null: a temporary one over source).
    DvTable* operate(DvTable* source, DvEvalState* state, const char* name) override;
    Boolean preservesRows() const override;

    //! Row at a time: the result with every column, computed cells unset.
    DvTable* operatePrepare(DvTable* source, const char* name);
    //! Computes the cells of row on source (no alternate table).
    void operateLine(DvTable* source, DvTable* result, unsigned row);
    //! Computes the cells of the state's row, reading result as the
    //! alternate table.
    void operateLine(DvEvalState* state, DvTable* result);
    //! Ends what operatePrepare began.
    void operateComplete(DvTable* source, DvTable* result);

    unsigned nExps() const { return _n; }  //!< number of expressions

private:
    //! One computed column.
    struct Entry {
        DvExp* exp;  //!< referenced
        char* name;  //!< owned copy, or null
    };
    void init(DvExp** exps, const char* const* names, unsigned n);
    //! A new array column for entry i with nRows cells.
    DvColumn* makeColumn(unsigned i, unsigned nRows);
    //! Stores value (of entry i's type) into cell row of column.
    void store(unsigned i, const void* value, DvColumn* column, unsigned row);

    unsigned _n;      //!< entries
    Entry* _entries;  //!< &_inline or an owned array
    Entry _inline;    //!< the one inline entry
};

#endif
