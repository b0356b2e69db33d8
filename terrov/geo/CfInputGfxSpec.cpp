#include "terrov/geo/CfInputGfxSpec.h"

#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "platform/base/FatalAssert.h"
#include "terrov/geo/GeoFileSearch.h"
#include "terrov/geo/GeoRef.h"

CfInputGfxSpec::CfInputGfxSpec()
    : _haveFile(false), _xmin(0), _xmax(0), _ymin(0), _ymax(0), _haveUnscaledXYminMax(false)
{
}

CfInputGfxSpec::~CfInputGfxSpec() {}

void CfInputGfxSpec::setFile(const char* file)
{
    FATAL_ASSERT(file);
    _file = file;
    _haveFile = true;
}

void CfInputGfxSpec::setFilePath(const char* const* dirs, int n)
{
    freeFilePathDirs();
    if (!dirs || n <= 0) return;
    _filePathDirs.assign(dirs, dirs + n);
}

void CfInputGfxSpec::setLastDir(const std::string& dir)
{
    _lastDir = dir;
}

void CfInputGfxSpec::freeFilePathDirs()
{
    _filePathDirs.clear();
}

void CfInputGfxSpec::setUnscaledXYminMax(double xmin, double xmax, double ymin, double ymax)
{
    _xmin = xmin;
    _xmax = xmax;
    _ymin = ymin;
    _ymax = ymax;
    _haveUnscaledXYminMax = true;
}

bool CfInputGfxSpec::usable(DvTable* table) const
{
    // A table of that name that is not an outline table (a user may name an
    // outline file like one of the library's working tables) is no match.
    if (table->findColumnIndex(DvName("geoGfxKeywordNames"), 1) == DV_SEARCH_NO_MATCH) return false;
    if (!_haveUnscaledXYminMax) return true;
    double xmin, xmax, ymin, ymax;
    DvGeoGfxTableReader::getUnscaledXYminMax(table, &xmin, &xmax, &ymin, &ymax);
    return xmin <= _xmin && xmax >= _xmax && ymin <= _ymin && ymax >= _ymax;
}

DvTable* CfInputGfxSpec::readTableCommon(const char* fileName)
{
    FATAL_ASSERT(fileName || _haveFile);
    // Outline tables are registered under the file they were read from, so
    // a file named by several levels or hierarchies is read once, and one
    // of the same name in another directory is not taken for it.
    const std::string file = geoFindFile(fileName ? fileName : getFile(), _filePathDirs, _lastDir);
    const char* name = file.c_str();
    GeoRef<DvGeoGfxTableReader> reader(new DvGeoGfxTableReader);
    reader->setFile(name);
    std::vector<const char*> dirs;
    for (const std::string& dir : _filePathDirs) dirs.push_back(dir.c_str());
    reader->setFilePath(dirs.data(), int(dirs.size()));
    if (_haveUnscaledXYminMax) reader->setUnscaledXYminMax(_xmin, _xmax, _ymin, _ymax);
    DvTable* table = DvTable::findTable(DvName(name));
    if (table && !usable(table)) table = nullptr;
    if (!table) table = reader->read(name);
    return table;
}
