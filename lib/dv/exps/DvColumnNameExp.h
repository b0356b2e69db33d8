// A leaf reading the cell of the evaluated row in the column of a name. It
// works on any table holding that name, rebinding (and adopting the
// column's own type object) whenever the cached position does not match.
// The result's cells never change form: parents fetched their operations
// and operators sized their cells for them, so a column of another class
// or cell size is converted to the result type (or read as missing, with a
// report, when no conversion exists).
#ifndef LIB_DV_EXPS_DVCOLUMNNAMEEXP_H
#define LIB_DV_EXPS_DVCOLUMNNAMEEXP_H

#include "lib/dv/exps/DvExp.h"
#include "lib/dv/misc/DvName.h"

//! Column reference by name.
class DvColumnNameExp : public DvExp {
    DV_BASE_HEADER(DvColumnNameExp)

public:
    //! Column name declared of type (position cached as 0).
    DvColumnNameExp(DvName name, DvDataType* type);
    //! Column name found in sampleTable, with that column's type.
    DvColumnNameExp(DvName name, DvTable* sampleTable);
    ~DvColumnNameExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    //! The column name.
    DvName name() const { return _name; }
    //! The position where the name was last found.
    dvCount savedColumnIndex() const { return _saveColumnIndex; }

private:
    //! The cell of columnType converted into the buffer.
    void* convert(DvDataType* columnType, const void* cell);
    //! Releases a converted value the buffer owns.
    void releaseConverted();

    DvName _name;               //!< interned column name
    dvCount _saveColumnIndex;   //!< cached position
    DvDataType* _checkedType;   //!< referenced; last column type found of _type's class
    DvDataType* _convertFrom;   //!< referenced; last column type converted from
    DvDataType::convFunc _convert;  //!< its converter, null when there is none
    bool _converted;            //!< the buffer owns a converted value
};

#endif
