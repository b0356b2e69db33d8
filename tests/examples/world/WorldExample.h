// Reading the world example's files as the viewer will: the outline files
// with the outline reader, the data file with the columns its
// configuration declares, the hierarchy rows after the two header lines.
// Every report of the data library is thrown as a WorldReport, so a file
// that does not read fails the test that reads it.
#ifndef TESTS_EXAMPLES_WORLD_WORLDEXAMPLE_H
#define TESTS_EXAMPLES_WORLD_WORLDEXAMPLE_H

#include <stdexcept>
#include <string>
#include <vector>

#include "lib/dv/misc/DvError.h"

class DvTable;

//! A report of the data library while a WorldReportTrap is alive.
struct WorldReport : std::runtime_error {
    using std::runtime_error::runtime_error;
};

//! Makes every report throw a WorldReport while it lives.
class WorldReportTrap {
public:
    WorldReportTrap();
    ~WorldReportTrap();
    WorldReportTrap(const WorldReportTrap&) = delete;
    WorldReportTrap& operator=(const WorldReportTrap&) = delete;

private:
    DvErrorHandler _previous;
};

//! Path of a file of examples/world.
std::string worldFile(const std::string& name);

//! Columns of countries.data, in file order, as world.terrov declares them.
enum WorldDataColumn : unsigned {
    kWorldCode,
    kWorldName,
    kWorldContinent,
    kWorldPopulation,
    kWorldArea,
    kWorldLifeYears,
    kWorldLifePopulation,
    kWorldDataColumns
};

//! An outline file of the example ("countries.gfx", "continents.gfx"),
//! referenced.
DvTable* readWorldOutlines(const std::string& name);
//! countries.data, referenced.
DvTable* readWorldData();
//! The rows of world.hierarchy after its two header lines (columns named
//! by the first), referenced; headers gets those two lines.
DvTable* readWorldHierarchy(std::vector<std::string>& headers);

//! Cell text (precise form; "?" for a null).
std::string worldCellText(DvTable* table, unsigned column, unsigned row);
//! A number cell; NaN for a null.
double worldCellNumber(DvTable* table, unsigned column, unsigned row);
//! Row whose column holds text, or -1.
int worldFindRow(DvTable* table, unsigned column, const std::string& text);
//! The raw vertex pairs of an outline row (x0 y0 x1 y1 ...).
std::vector<double> worldRawPairs(DvTable* outlines, unsigned row);
//! The rows that draw an outline row.
std::vector<int> worldDrawnRows(DvTable* outlines, unsigned row);

#endif
