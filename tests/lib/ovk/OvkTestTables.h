// Small tables for the component tests, built column by column. Missing
// values (std::nullopt) are nulls.
#ifndef TESTS_LIB_OVK_OVKTESTTABLES_H
#define TESTS_LIB_OVK_OVKTESTTABLES_H

#include <optional>
#include <string>
#include <vector>

class DvDataType;
class DvTable;

namespace ovktest {

using Ints = std::vector<std::optional<int>>;
using Doubles = std::vector<std::optional<double>>;
using Texts = std::vector<std::optional<std::string>>;

//! A new unnamed table (count 0) with room for n columns.
DvTable* newTable(unsigned nColumns = 8);
//! Appends an integer column.
void addIntColumn(DvTable* table, const char* name, const Ints& values);
//! Appends a double column.
void addDoubleColumn(DvTable* table, const char* name, const Doubles& values);
//! Appends a plain string column.
void addStringColumn(DvTable* table, const char* name, const Texts& values);
//! Appends an interned-string column.
void addUniqueStringColumn(DvTable* table, const char* name, const Texts& values);
//! Appends a column of type whose n cells stay zero.
void addZeroColumn(DvTable* table, const char* name, DvDataType* type, unsigned n);

}  // namespace ovktest

#endif
