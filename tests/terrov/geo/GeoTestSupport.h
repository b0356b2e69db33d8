// Shared pieces of the hierarchy tests: reports thrown as exceptions,
// recorded busy texts and warnings, a private folder for files and the
// missing-objects report, and small tables made from texts.
#ifndef TESTS_TERROV_GEO_GEOTESTSUPPORT_H
#define TESTS_TERROV_GEO_GEOTESTSUPPORT_H

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lib/dv/misc/DvError.h"
#include "terrov/ui/BusyIndicator.h"
#include "terrov/ui/WarningPoster.h"

class DvTable;

//! A report of the data library, thrown by the test handler.
struct GeoReport : std::runtime_error {
    using std::runtime_error::runtime_error;
};

//! Busy calls as texts: "busy:<message>" and "notBusy".
class RecordingBusy : public BusyIndicator {
public:
    void busy(const char* message) override { events.push_back(std::string("busy:") + (message ? message : "")); }
    void notBusy() override { events.push_back("notBusy"); }
    std::vector<std::string> events;  //!< in call order
};

//! Warnings as posted.
class RecordingWarnings : public WarningPoster {
public:
    void postWarning(const char* text) override { texts.push_back(text); }
    std::vector<std::string> texts;  //!< in post order
};

//! Cell types of test columns.
enum class GeoKind {
    String,     //!< counted texts (the grammar's string)
    Int,        //!< 32-bit integers
    Double,     //!< doubles
    NoSum,      //!< integers without a sum: aggregate to the last value
    Vector,     //!< two doubles, blank-separated
    TextVector  //!< two texts, blank-separated
};

//! A test column: name and cell type.
struct GeoColumn {
    const char* name;
    GeoKind kind;
};

//! A new unnamed table (count 0) of those columns; each row gives one text
//! per column, "?" for a null.
DvTable* geoTable(const std::vector<GeoColumn>& columns,
                  const std::vector<std::vector<std::string>>& rows);
//! Column names, then one line per row, cells in their precise text
//! form, TAB-separated; null table: "(none)".
std::string geoTableText(DvTable* table);
//! The texts of one column, blank-separated.
std::string geoColumnText(DvTable* table, const char* column);

//! A committed fixture file of the hierarchy tests.
std::string geoFixture(const std::string& name);
//! The whole file; "(absent)" when it cannot be read.
std::string geoReadFile(const std::string& path);

//! Base of the hierarchy tests: reports throw GeoReport, busy texts and
//! warnings are recorded, the missing-objects report goes to a private
//! folder (dir), and no counted text outlives the test.
class GeoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    //! Writes text to dir/name (making folders); returns the path.
    std::string write(const std::string& name, const std::string& text);
    //! Copies the three-level fixture (three.hierarchy, counties.gfx,
    //! states.gfx) into dir/sub; returns the hierarchy file's path.
    std::string copyThreeLevels(const std::string& sub = "three");
    //! The missing-objects report's text, or "(absent)".
    std::string missingReport() const;

    std::string dir;          //!< private folder, removed after the test
    std::string reportPath;   //!< where the report goes
    RecordingBusy busy;       //!< installed for the test
    RecordingWarnings warnings;  //!< installed for the test

private:
    DvErrorHandler _previousHandler = nullptr;
    BusyIndicator* _previousBusy = nullptr;
    WarningPoster* _previousWarnings = nullptr;
    size_t _liveTexts = 0;
};

#endif
