// Date-time cells: signed 64-bit seconds since 1753-01-01 00:00:00 on the
// Gregorian calendar, no time zone. The null is the most negative value.
// Text goes in and out under the directive formats of DvDateTimeFormat.
#ifndef LIB_DV_TYPES_DVDATETIMETYPE_H
#define LIB_DV_TYPES_DVDATETIMETYPE_H

#include <cstdint>

#include "lib/dv/types/DvDataType.h"
#include "lib/dv/types/DvDateTimeCalendar.h"

//! The format of date-time cells in the text sinks (initially "%D-%3N-%2Y").
extern const char* DvDateTimeDefaultFormatString;
//! The column width of date-time cells in the fixed-width sink (initially 10).
extern int DvDateTimeMaxFixedWidth;

//! A database's 7-byte date: century + 100, year of century + 100, month,
//! day, hour + 1, minute + 1, second + 1.
struct oracleDate {
    unsigned char bytes[7];  //!< in the order above
};

//! A database's decimal: base-100 digits with exponent and sign.
struct dvInformixDecimal {
    int16_t dec_exp;                //!< exponent, base 100
    int16_t dec_pos;                //!< sign
    int16_t dec_ndgts;              //!< significant digits
    unsigned char dec_dgts[16];     //!< base-100 digits
};

//! A database's date-time record: qualifier and decimal digits.
struct dtime {
    int16_t qual;                   //!< 3594 year to second; 0 null
    dvInformixDecimal dec;          //!< year (two digits), month, day, hour, minute, second
};

//! A database's date-time: days since 1900-01-01 and 1/300 s since midnight.
struct dvSybaseDateTime {
    int32_t dtdays;  //!< days since 1900-01-01
    int32_t dttime;  //!< three-hundredths of a second since midnight
};

//! Date-time cell type.
class DvDateTimeType : public DvDataType {
    DV_BASE_HEADER(DvDateTimeType)

public:
    DvDateTimeType() {}
    ~DvDateTimeType() override;

    //! The null value, the most negative 64-bit count.
    static long long nullValue() { return INT64_MIN; }

    dvSize size() const override { return 8; }
    dvSize alignTo() const override { return 8; }
    void copyValue(const void* source, void* target) const override;
    void zeroValue(void* cell) const override;
    Boolean isntZero(const void* cell) const override;
    Boolean hasNull() const override { return true; }
    Boolean isNull(const void* cell) const override;
    void setNull(void* cell) const override;
    const void* nullp() const override;
    Boolean supportsStringValue() const override { return true; }
    Boolean prefersStringValue() const override { return true; }
    //! Text under format ("%V1" when none); "?" for null; null when the
    //! format is unusable.
    const char* stringValue(const void* cell, StringValueFlag flag,
                            const char* format) const override;
    Boolean supportsSetFromString() const override { return true; }
    //! Reads text under "%V1" (the field readers' entry).
    dvError setFromString(void* cell, const char* text, char backslashFlag) const override;
    binFunc addFunc() const override;
    binFunc subtractFunc() const override;
    dvCompareFunc compareFunc(dvCompareType type, dvCompareNullsType nulls) const override;

    virtual Boolean supportsLongLongValue() const { return true; }  //!< longLongIntValue works
    //! The 64-bit count (the null pattern for null).
    virtual long long longLongIntValue(const void* cell) const;
    //! Reads text under a directive format ("%V1" when none); the cell
    //! changes only on success.
    virtual dvError setFromString(void* cell, const char* text, const char* format,
                                  char flag) const;
    virtual Boolean supportsSetFromLongLongInt() const { return true; }  //!< setFromLongLongInt works
    //! Stores a count; negative counts return DVE_TIME_OUT_OF_RANGE.
    virtual dvError setFromLongLongInt(void* cell, long long value) const;

    //! Calendar year of a non-null cell.
    long long yearValue(const void* cell) const;
    //! Month of a non-null cell, 1 to 12.
    int monthValue(const void* cell) const;
    //! Quarter of a non-null cell, 1 to 4.
    int quarterValue(const void* cell) const;
    //! Day of the month of a non-null cell.
    int dateValue(const void* cell) const;

    //! result = a + b on the counts; null when either is null or on overflow.
    void addTimeValues(const void* a, const void* b, void* result) const;
    //! result = a - b on the counts; null when either is null or on overflow.
    void subtractTimeValues(const void* a, const void* b, void* result) const;
    static int compareTimeValues(const void* a, const void* b);         //!< nulls give the null
    static int compareTimeValuesNullsLT(const void* a, const void* b);  //!< nulls lowest

    //! result = cell advanced by a quantity such as "3 months" or "1Q".
    dvError addQuantityToTime(const void* cell, const char* quantity, void* result) const;

    //! Stores a database date; DVE_BAD_DATA_FORMAT or DVE_TIME_OUT_OF_RANGE.
    dvError setFromOracleDateType(void* cell, const oracleDate& d) const;
    //! The database date of a cell (first byte 0 when not representable),
    //! in one static record that the next call overwrites.
    const oracleDate& oracleDateValue(const void* cell) const;
    //! Stores a database date-time; qualifier 0 gives null.
    static dvError setFromInformixDateTimeType(void* cell, const dtime* dval);
    //! Stores a database date-time.
    static dvError setFromSybaseDateTimeType(void* cell, const dvSybaseDateTime& record);

    //! The count held by a cell.
    static long long get(const void* cell);
    //! Stores a count into a cell.
    static void put(void* cell, long long value);
};

#endif
