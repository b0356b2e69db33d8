// Shared helpers of the reader tests: a handler that throws each report so
// that a test can capture it, a scratch folder, and table access.
#ifndef TESTS_LIB_DV_READERS_READERTESTSUPPORT_H
#define TESTS_LIB_DV_READERS_READERTESTSUPPORT_H

#include <string>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"

class DvTable;
class DvFileTableReader;

//! What the throwing handler throws: the reported message.
struct Reported {
    std::string message;
};

//! Installs the throwing handler and makes a scratch folder per test.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    //! Writes text to a file of the scratch folder; returns its path.
    std::string writeFile(const std::string& name, const std::string& text);
    //! The scratch folder.
    const std::string& dir() const { return _dir; }

    //! Reads with reader (released afterwards); the message of the report,
    //! or "" when the read succeeded (the table is then dropped).
    std::string readError(DvFileTableReader* reader);

private:
    std::string _dir;
    DvErrorHandler _previous = nullptr;
};

//! Cell text of a table (precise form), "" past the end.
std::string cellText(DvTable* table, unsigned column, unsigned row);
//! Drops the test's reference (the storages release the cells).
void dropTable(DvTable* table);

#endif
