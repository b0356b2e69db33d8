// The example binary data file of the tests (integer, string, unique
// string, double) and a reader of such files into a fresh table.
#ifndef TESTS_LIB_DV_STREAMOPS_BINARYTESTUTIL_H
#define TESTS_LIB_DV_STREAMOPS_BINARYTESTUTIL_H

#include <cstdio>
#include <string>
#include <vector>

#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace streamtest {

//! One record of the example schema.
struct ExampleRecord {
    int i;
    const char* s;
    const char* u;
    double d;
};

//! The three records: the string texts x, yz, x; nulls in the last.
extern const std::vector<ExampleRecord> exampleRecords;

//! Writes records through a binary sink on fp (spool in dir); returns the
//! first non-zero code of init, accept or flush.
int writeExample(std::FILE* fp, const std::string& dir, const std::vector<ExampleRecord>& records);

//! A table read from fp's position by a new example schema (new types).
struct ReadResult {
    int error = 0;            //!< the reader's code
    DvTable* table = nullptr; //!< held; rows as accepted
    ReadResult() = default;
    ReadResult(const ReadResult&) = delete;
    ReadResult& operator=(const ReadResult&) = delete;
    ~ReadResult();
};

//! Reads the example layout from fp into result.
void readExample(std::FILE* fp, ReadResult& result);

//! Checks that table holds exactly records.
void expectExampleTable(DvTable* table, const std::vector<ExampleRecord>& records);

}  // namespace streamtest

#endif
