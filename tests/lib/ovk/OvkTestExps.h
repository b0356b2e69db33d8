// Reading back the conditions the search rows build: their tree as text
// and the rows of a table they keep.
#ifndef TESTS_LIB_OVK_OVKTESTEXPS_H
#define TESTS_LIB_OVK_OVKTESTEXPS_H

#include <string>
#include <vector>

class DvExp;
class DvTable;

namespace ovktest {

//! The tree as text: "(pop > 10) OR (pop < 2)", "lower(name) contains 'ab'",
//! "NOT ISNULL(c)"; conversions are left out, "-" for no condition.
std::string describe(DvExp* exp);
//! describe, then frees the tree when nobody holds it.
std::string describeOnce(DvExp* exp);
//! The rows of table for which exp holds (exp is freed when nobody holds it).
std::vector<unsigned> keptRows(DvTable* table, DvExp* exp);

}  // namespace ovktest

#endif
