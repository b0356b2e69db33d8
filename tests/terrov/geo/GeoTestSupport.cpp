/*
 * Turns short texts into typed tables and back, and gives each hierarchy test its own
 * surroundings. geoTable picks a cell type per column and parses the row texts into its storage;
 * geoTableText and geoColumnText print cells through the same column types, so a test can compare
 * whole tables as strings. GeoTest::SetUp swaps in the throwing handler and the recorders and
 * TearDown puts the earlier ones back, so the two must stay in step.
 */
#include "tests/terrov/geo/GeoTestSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "terrov/geo/MissingObjectsReport.h"

namespace {

void throwingHandler(const char* message)
{
    throw GeoReport(message);
}

// Integers whose type has no sum: a region keeps its last child's value.
class NoSumIntType : public DvIntType {
public:
    binFunc addFunc() const override { return nullptr; }
};

DvDataType* makeType(GeoKind kind)
{
    switch (kind) {
    case GeoKind::String: return new DvStringType;
    case GeoKind::Int: return new DvIntType;
    case GeoKind::Double: return new DvDoubleType;
    case GeoKind::NoSum: return new NoSumIntType;
    case GeoKind::Vector:
    case GeoKind::TextVector: {
        // The cast gives both branches one common pointer type; without it the conditional would
        // not compile.
        DvDataType* element = kind == GeoKind::Vector ? static_cast<DvDataType*>(new DvDoubleType)
                                                      : new DvStringType;
        // Two elements split at a blank: "1 2" is one cell, and "? 3" has a null first element.
        DvFixedVectorType* vector = new DvFixedVectorType(element, 2);
        vector->setInputSeparator(' ');
        vector->setOutputSeparator(' ');
        return vector;
    }
    }
    return nullptr;
}

}  // namespace

DvTable* geoTable(const std::vector<GeoColumn>& columns,
                  const std::vector<std::vector<std::string>>& rows)
{
    DvTable* table = DvTable::create(DvName(), unsigned(columns.size()));
    for (unsigned c = 0; c < columns.size(); c++) {
        DvDataType* type = makeType(columns[c].kind);
        DvDataColumnStorage* storage = new DvDataColumnStorage(type, unsigned(rows.size()));
        table->addColumn(new DvColumn(DvName(columns[c].name), storage));
        for (unsigned r = 0; r < rows.size(); r++) {
            EXPECT_EQ(rows[r].size(), columns.size()) << "row " << r;
            // The size check above records a failure but does not stop the loop, so a short row is
            // padded with nulls here instead of being read past its end.
            const std::string& text = c < rows[r].size() ? rows[r][c] : "?";
            EXPECT_EQ(type->setFromString(storage->datap(r), text.c_str(), 0), 0) << text;
        }
    }
    return table;
}

std::string geoTableText(DvTable* table)
{
    if (!table) return "(none)";
    std::ostringstream out;
    for (unsigned c = 0; c < table->nColumns(); c++)
        out << (c ? "\t" : "") << table->column(c)->name().getString();
    out << "\n";
    for (unsigned r = 0; r < table->nRows(); r++) {
        for (unsigned c = 0; c < table->nColumns(); c++) {
            DvColumn* column = table->column(c);
            out << (c ? "\t" : "")
                << column->type()->stringValue(column->datap(r), DV_STRING_PRECISE, nullptr);
        }
        out << "\n";
    }
    return out.str();
}

std::string geoColumnText(DvTable* table, const char* name)
{
    DvColumn* column = table->findColumn(DvName(name), 1);
    if (!column) return std::string("(no column ") + name + ")";
    std::string out;
    for (unsigned r = 0; r < column->nItems(); r++) {
        if (r) out += " ";
        out += column->type()->stringValue(column->datap(r), DV_STRING_PRECISE, nullptr);
    }
    return out;
}

std::string geoFixture(const std::string& name)
{
    return std::string(ORELANE_FIXTURES) + "/terrov/geo/" + name;
}

std::string geoReadFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) return "(absent)";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void GeoTest::SetUp()
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/geotestXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    reportPath = dir + "/,terrov.missing.gfx";
    MissingObjectsReport::setPath(reportPath.c_str());
    _previousHandler = dvSetErrorHandler(throwingHandler);
    _previousBusy = BusyIndicator::install(&busy);
    _previousWarnings = WarningPoster::install(&warnings);
    // The baseline for the leak check: texts already alive before the test body are not charged to
    // it.
    _liveTexts = DvStringType::liveTexts();
}

void GeoTest::TearDown()
{
    // The test body's locals are gone by now, but members of a derived fixture are not: a table
    // held in one would still count here.
    EXPECT_EQ(DvStringType::liveTexts(), _liveTexts) << "counted texts left behind";
    // The recorders are members of the fixture, so they must be uninstalled before it is
    // destroyed.
    WarningPoster::install(_previousWarnings);
    BusyIndicator::install(_previousBusy);
    dvSetErrorHandler(_previousHandler);
    MissingObjectsReport::setPath(nullptr);
    std::filesystem::remove_all(dir);
}

std::string GeoTest::write(const std::string& name, const std::string& text)
{
    std::string path = dir + "/" + name;
    // Lets name carry folders, as "three/counties.gfx" does in copyThreeLevels.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // caller gets the path.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string GeoTest::copyThreeLevels(const std::string& sub)
{
    for (const char* name : {"three.hierarchy", "counties.gfx", "states.gfx"})
        write(sub + "/" + name, geoReadFile(geoFixture(name)));
    return dir + "/" + sub + "/three.hierarchy";
}

std::string GeoTest::missingReport() const
{
    return geoReadFile(reportPath);
}
