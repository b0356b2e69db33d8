// Interned text cells: the type owns a quark table and every cell points
// into it, so equal texts of one type are equal pointers.
#ifndef LIB_DV_TYPES_DVUNIQUESTRINGTYPE_H
#define LIB_DV_TYPES_DVUNIQUESTRINGTYPE_H

#include "lib/dv/misc/DvQuarkTable.h"
#include "lib/dv/types/DvStringType.h"

//! Unique-string cell type.
class DvUniqueStringType : public DvStringType {
    DV_BASE_HEADER(DvUniqueStringType)

public:
    DvUniqueStringType() : _safeZero(nullptr), _null(nullptr) {}
    ~DvUniqueStringType() override;

    void safeZeroValue(void* cell) const override;
    const void* safeZerop() const override;
    void setNull(void* cell) const override;
    const void* nullp() const override;
    dvError setFromString(void* cell, const char* text, char backslashFlag) const override;
    void freeData(void* cell) const override;
    //! Interned texts are shared without counts.
    void copyValue(const void* source, void* target) const override;
    //! Copies n cells' bytes.
    void copyValues(const void* source, void* target, dvCount n) const override;
    Boolean ownsCellData() const override { return false; }
    dvCompareFunc compareFunc(dvCompareType type, dvCompareNullsType nulls) const override;

    //! The table that owns every text of this type's cells.
    DvQuarkTable& getTable() const { return _table; }

    //! Order of two interned pointers: 0 when the same entry; nulls give the null.
    static int identicalCompareUniqueStrings(const void* a, const void* b);
    //! Order of two interned pointers: 0 when the same entry.
    static int identicalCompareUniqueStringsNullsLT(const void* a, const void* b);

private:
    // Interning does not change what the type means, so the const
    // operations may add to the table.
    mutable const char* _safeZero;  //!< the table's empty text, once asked
    mutable const char* _null;      //!< the table's "?", once asked
    mutable DvQuarkTable _table;    //!< owns every text
};

#endif
