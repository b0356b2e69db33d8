// The expression node: a tree built once, bottom-up, then evaluated on many
// rows. A node's type, operation pointers and any construction error are
// fixed when it is built; evaluation writes into the node's own buffer.
#ifndef LIB_DV_EXPS_DVEXP_H
#define LIB_DV_EXPS_DVEXP_H

#include <cstring>

#include "lib/dv/exps/DvEvalState.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvValue.h"
#include "lib/dv/types/DvDataType.h"

class DvPath;
class DvTable;

//! Abstract expression node.
class DvExp : public DvBase {
    DV_BASE_HEADER(DvExp)

public:
    ~DvExp() override;

    //! Computes the value for state; the address of a cell of type().
    //! Parents call their children's evaluateInternal directly.
    virtual void* evaluateInternal(DvEvalState* state) = 0;
    //! True when the value needs no row.
    virtual Boolean isConstant() const;

    //! The value for state; reports a floating overflow of the result.
    void* evaluate(DvEvalState* state);
    //! The value on one row of table (the node must carry no error).
    void* evaluate(DvTable* table, dvCount row);
    //! The value on the item path names (no alternate table).
    void* evaluate(DvPath* path);

    //! The result type.
    DvDataType* type() const { return _type; }
    //! 0 or the first error met while the node or a child was built.
    dvError getError() const { return _error; }

    //! Makes two operands type-compatible by wrapping one in a lossless
    //! conversion; records DVE_INCOMPATIBLE_TYPE on child1 when neither
    //! direction converts.
    static void makeTypesCompatible(DvExp*& child1, DvExp*& child2);

protected:
    DvExp() : _type(nullptr), _buf(nullptr), _cellSize(0), _error(DVE_NO_ERROR) {}

    //! Fixes the result type (once) and sizes the buffer for it.
    void setType(DvDataType* type);
    //! Replaces the result type (a name reference adopting a column's type).
    void replaceType(DvDataType* type);
    //! Stores child in slot with a reference; inherits its error.
    void setChild(DvExp*& slot, DvExp* child);
    //! Releases the child held in slot.
    void freeChild(DvExp*& childLoc);
    //! The node's value buffer.
    void* buffer() const { return _buf; }
    //! Copies one cell of the node's type into the buffer. copyValue is a
    //! byte copy for every cell type (texts are shared), so the size taken
    //! with the type does the same without a call per row.
    void copyCellToBuffer(const void* cell)
    {
        if (_cellSize == 4)
            std::memcpy(_buf, cell, 4);
        else if (_cellSize == 8)
            std::memcpy(_buf, cell, 8);
        else
            std::memcpy(_buf, cell, _cellSize);
    }

    DvValue _value;      //!< one cell of the result type
    DvDataType* _type;   //!< referenced result type
    void* _buf;          //!< _value's buffer, kept for the per-row paths
    dvSize _cellSize;    //!< _type's cell size
    dvError _error;      //!< first construction error; never reset
};

#endif
