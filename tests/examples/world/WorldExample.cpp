/*
 * Reads the world example's files into tables and hands tests plain C++ values from their cells.
 * The three read functions return a table that already carries a reference for the caller, who has
 * to release it. While a WorldReportTrap lives, errors reported by the table library arrive as
 * WorldReport exceptions, and the reader in use is released as they unwind; the trap has to be in
 * place before the read it is meant to cover.
 */
#include "tests/examples/world/WorldExample.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

void throwingHandler(const char* message)
{
    throw WorldReport(message);
}

// Holds a reader for one read; a report thrown out of read releases it.
template <typename Reader>
struct HeldReader {
    Reader* reader;
    explicit HeldReader(Reader* r) : reader(r) { reader->ref(); }
    ~HeldReader() { reader->unref(); }
    // A copy would call unref a second time for the single ref taken in the constructor.
    HeldReader(const HeldReader&) = delete;
    HeldReader& operator=(const HeldReader&) = delete;
};

// Runs inside the return expression, before the caller's HeldReader is destroyed, so the table has
// its own reference by the time the reader is let go.
DvTable* referenced(DvTable* table)
{
    if (table == nullptr) throw WorldReport("read returned no table");
    table->ref();
    return table;
}

// Stops just past the newline, so whoever reads fp next starts on the following line. An empty
// line and the end of the file both give an empty string.
std::string readLine(FILE* fp)
{
    std::string line;
    for (int c = std::fgetc(fp); c != EOF && c != '\n'; c = std::fgetc(fp)) line += char(c);
    return line;
}

DvVariableVectorType::Cell vectorCell(DvTable* outlines, const char* column, unsigned row)
{
    DvColumn* c = outlines->findColumn(DvName(column), 1);
    if (c == nullptr) throw WorldReport(std::string("no column ") + column);
    DvVariableVectorType::Cell cell;
    // Copies the count and the element pointer, not the elements, so the result is usable only as
    // long as the table's storage is.
    std::memcpy(&cell, c->datap(row), sizeof cell);
    return cell;
}

}  // namespace

// The previous handler is kept and put back on destruction, so nested traps must end in reverse
// order, as scoped objects do.
WorldReportTrap::WorldReportTrap() : _previous(dvSetErrorHandler(throwingHandler)) {}

WorldReportTrap::~WorldReportTrap()
{
    dvSetErrorHandler(_previous);
}

std::string worldFile(const std::string& name)
{
    return std::string(ORELANE_SOURCE_DIR) + "/examples/world/" + name;
}

DvTable* readWorldOutlines(const std::string& name)
{
    const std::string path = worldFile(name);
    HeldReader<DvGeoGfxTableReader> held(new DvGeoGfxTableReader(0));
    held.reader->setFile(path.c_str());
    return referenced(held.reader->read(path.c_str()));
}

DvTable* readWorldData()
{
    // A null name would reach addColumn if this list had fewer entries than kWorldDataColumns;
    // more would not compile.
    struct Declared {
        const char* name;
        bool number;
    };
    // As world.terrov declares them: "string" and "double".
    const Declared declared[kWorldDataColumns] = {{"code", false},      {"name", false},
                                                  {"continent", false}, {"population", true},
                                                  {"area", true},       {"lifeYears", true},
                                                  {"lifePopulation", true}};
    const std::string path = worldFile("countries.data");
    HeldReader<DvFileTableReader> held(new DvFileTableReader(kWorldDataColumns));
    for (const Declared& d : declared)
        held.reader->addColumn(d.name, d.number ? static_cast<DvDataType*>(new DvDoubleType)
                                                : static_cast<DvDataType*>(new DvUniqueStringType));
    held.reader->setFile(path.c_str());
    return referenced(held.reader->read(path.c_str()));
}

DvTable* readWorldHierarchy(std::vector<std::string>& headers)
{
    const std::string path = worldFile("world.hierarchy");
    FILE* fp = std::fopen(path.c_str(), "r");
    if (fp == nullptr) throw WorldReport("cannot open " + path);
    // Braces evaluate left to right, so the first line of the file becomes headers[0] and the
    // second headers[1]; the reader then gets the rest.
    headers = {readLine(fp), readLine(fp)};
    HeldReader<DvFileTableReader> held(new DvFileTableReader(2));
    // "a<tab>b" names the columns "a" and "b". Without a tab, substr takes the whole line as the
    // first name and the second is empty.
    const size_t tab = headers[0].find('\t');
    held.reader->addColumn(headers[0].substr(0, tab).c_str(), new DvUniqueStringType);
    held.reader->addColumn(tab == std::string::npos ? "" : headers[0].substr(tab + 1).c_str(),
                           new DvUniqueStringType);
    held.reader->setFile(fp);  // closed by the reader
    return referenced(held.reader->read(path.c_str()));
}

std::string worldCellText(DvTable* table, unsigned column, unsigned row)
{
    DvColumn* c = table->column(column);
    return c->type()->stringValue(c->datap(row), DV_STRING_PRECISE, nullptr);
}

double worldCellNumber(DvTable* table, unsigned column, unsigned row)
{
    DvColumn* c = table->column(column);
    // NaN equals nothing, itself included, so a null cell cannot pass an equality check as a
    // number.
    if (c->type()->isNull(c->datap(row))) return std::numeric_limits<double>::quiet_NaN();
    return c->type()->doubleValue(c->datap(row));
}

// Compares the precise text of each cell and returns the first match. Callers must test for -1
// before converting the result to an unsigned row.
int worldFindRow(DvTable* table, unsigned column, const std::string& text)
{
    for (unsigned r = 0; r < table->nRows(); r++)
        if (worldCellText(table, column, r) == text) return int(r);
    return -1;
}

std::vector<double> worldRawPairs(DvTable* outlines, unsigned row)
{
    DvVariableVectorType::Cell cell = vectorCell(outlines, "_geoGfxRawVertexPairs", row);
    const double* v = static_cast<const double*>(cell.elements);
    // The vector owns its copy, so it outlives the table; nElements counts single doubles.
    return std::vector<double>(v, v + cell.nElements);
}

std::vector<int> worldDrawnRows(DvTable* outlines, unsigned row)
{
    DvVariableVectorType::Cell cell = vectorCell(outlines, "_geoGfxSubObjectRows", row);
    // Nothing here checks the element type: the cast must agree with what the column stores, int
    // here and double in worldRawPairs.
    const int* v = static_cast<const int*>(cell.elements);
    return std::vector<int>(v, v + cell.nElements);
}
