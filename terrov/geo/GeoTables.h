// Table helpers shared by the hierarchy's build steps: byte-wise searches
// and sorts on one column, row views, and the report that ends a step.
// Every comparison here is the data model's compare type 1 (texts compare
// byte by byte) in ascending order.
#ifndef TERROV_GEO_GEOTABLES_H
#define TERROV_GEO_GEOTABLES_H

class DvIndexList;
class DvTable;

namespace geo {

//! The text a string cell holds ("" for an all-zero cell).
const char* cellText(const void* cell);
//! True when two string cells hold equal texts.
bool sameText(const void* a, const void* b);

//! Reports through the data library's handler; ends the program should
//! the handler return (the step cannot go on).
[[noreturn]] void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

//! Row of table whose column holds the value of the cell value, by binary
//! search on rows sorted by that column (sorted set) or a scan that starts
//! at the last hit; DV_SEARCH_NO_MATCH when none.
unsigned findRow(DvTable* table, unsigned column, const void* value, char sorted);
//! The first and last row (inclusive) of the run of rows of table, sorted
//! by column, that hold value; first is DV_SEARCH_NO_MATCH (and last
//! untouched) when none does.
void findTableRowRange(DvTable* table, unsigned column, const void* value, unsigned* first,
                       unsigned* last);

//! table sorted by column, a row view named name (count 0).
DvTable* sortTable(DvTable* table, unsigned column, const char* name);
//! A new unnamed table (count 0) with one column per column of table,
//! named like it, showing it through rows.
DvTable* viewTable(DvTable* table, DvIndexList* rows);

}  // namespace geo

#endif
