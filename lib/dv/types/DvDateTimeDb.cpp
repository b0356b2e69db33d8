// Date-time cells from and to the date records of database client libraries.
#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDateTimeType.h"

namespace {

// The one record that oracleDateValue returns by reference; the next call overwrites it.
oracleDate oracleRecord;

// Days from 1753-01-01 to 1900-01-01.
constexpr long long daysTo1900 = 53690;

// Stores a calendar date and time after checking its ranges.
dvError storeFields(void* cell, long long year, int month, int day, int hour, int minute,
                    int second)
{
    // The day is checked only against 31, so 31 February passes and mkDateTime carries it into
    // March. The lower bounds also meet the assertions there.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return DVE_BAD_DATA_FORMAT;
    // mkDateTime asserts a year offset of at least 0, so earlier years must be turned away first.
    if (year < DV_EPOCH_YEAR) return DVE_TIME_OUT_OF_RANGE;
    dtm d = {year - DV_EPOCH_YEAR, month - 1, day, hour, minute, second, 0};
    long long seconds;
    dvError err = mkDateTime(d, seconds);
    if (err != DVE_NO_ERROR) return err;
    DvDateTimeType::put(cell, seconds);
    return DVE_NO_ERROR;
}

}  // namespace

dvError DvDateTimeType::setFromOracleDateType(void* cell, const oracleDate& d) const
{
    const unsigned char* b = d.bytes;
    if (b[0] <= 52 || b[1] >= 200 || b[2] < 1 || b[2] > 12 || b[3] < 1 || b[3] > 31 ||
        b[4] < 1 || b[4] > 24 || b[5] < 1 || b[5] > 60 || b[6] < 1 || b[6] > 60)
        return DVE_BAD_DATA_FORMAT;
    // Both year bytes carry an offset of 100: bytes 120 and 124 give 12000 + 124 - 10100 = 2024.
    long long year = b[0] * 100LL + b[1] - 10100;
    if (year < DV_EPOCH_YEAR) return DVE_TIME_OUT_OF_RANGE;
    // A day past the month's end (31 February) rolls into the next month.
    dtm t = {year - DV_EPOCH_YEAR, b[2] - 1, b[3], b[4] - 1, b[5] - 1, b[6] - 1, 0};
    long long seconds;
    dvError err = mkDateTime(t, seconds);
    if (err != DVE_NO_ERROR) return err;
    put(cell, seconds);
    return DVE_NO_ERROR;
}

const oracleDate& DvDateTimeType::oracleDateValue(const void* cell) const
{
    oracleRecord = oracleDate();
    long long seconds = get(cell);
    if (seconds < 0) return oracleRecord;  // null or before 1753: first byte 0
    dtm d;
    readableDateTime(seconds, d);
    long long year = d.dtm_year + DV_EPOCH_YEAR;
    // The century byte would overflow: 15599 gives 155 + 100 = 255, but 15600 would need 256.
    if (year >= 15600) return oracleRecord;
    unsigned char* b = oracleRecord.bytes;
    b[0] = (unsigned char)(year / 100 + 100);
    b[1] = (unsigned char)(year % 100 + 100);
    b[2] = (unsigned char)(d.dtm_mon + 1);
    b[3] = (unsigned char)d.dtm_mday;
    b[4] = (unsigned char)(d.dtm_hour + 1);
    b[5] = (unsigned char)(d.dtm_min + 1);
    b[6] = (unsigned char)(d.dtm_sec + 1);
    return oracleRecord;
}

dvError DvDateTimeType::setFromInformixDateTimeType(void* cell, const dtime* dval)
{
    if (dval->qual == 0) {
        put(cell, INT64_MIN);
        return DVE_NO_ERROR;
    }
    FATAL_ASSERT(dval->qual == 3594);
    // Digits absent from the decimal count as zero: 20, 24, 3, 15 alone mean midnight on 15 March
    // 2024. With no digits the month is 0, which storeFields rejects.
    int digits[7] = {0, 0, 0, 0, 0, 0, 0};
    int count = dval->dec.dec_ndgts;
    for (int i = 0; i < 7 && i < count; i++) digits[i] = dval->dec.dec_dgts[i];
    return storeFields(cell, digits[0] * 100LL + digits[1], digits[2], digits[3], digits[4],
                       digits[5], digits[6]);
}

dvError DvDateTimeType::setFromSybaseDateTimeType(void* cell, const dvSybaseDateTime& record)
{
    // Days count from 1900 and dttime runs at 300 per second, its fraction dropped: dtdays 1 and
    // dttime 600 give 53691 * 86400 + 2. A dtdays of -53690 reaches second 0; earlier days are
    // refused below.
    long long seconds = (record.dtdays + daysTo1900) * 86400 + record.dttime / 300;
    if (seconds < 0) return DVE_TIME_OUT_OF_RANGE;
    put(cell, seconds);
    return DVE_NO_ERROR;
}
