// Small tables for the configuration-model tests.
#ifndef TESTS_LIB_CF_CFTESTTABLES_H
#define TESTS_LIB_CF_CFTESTTABLES_H

#include <vector>

class DvTable;

//! An unnamed table of one integer column "k" holding values (count 0).
DvTable* intKeyTable(const std::vector<int>& values);
//! An unnamed table of one integer column "k" holding 0..n-1 (count 0).
DvTable* intKeyTable(unsigned n);

#endif
