// Reading the hierarchy file: record #1 names the levels (finest first),
// record #2 names each level's outline file, every further line is one row
// of the hierarchy table. The file and its outline files are read once per
// object and kept as read.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/cf/CfInputSpec.h"
#include "lib/cf/CfVar.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTableListList.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/geo/CfInputGfxSpec.h"
#include "terrov/geo/GeoFileSearch.h"
#include "terrov/geo/GeoTables.h"
#include "terrov/ui/BusyIndicator.h"

namespace {

// Outline tables of this many rows or more make reading the hierarchy rows
// worth a busy text of its own.
constexpr unsigned LARGE_GFX_TABLE_ROWS = 4000;

// The stream until the hierarchy rows' reader takes it over.
class OpenFile {
public:
    explicit OpenFile(FILE* fp) : _fp(fp) {}
    ~OpenFile()
    {
        if (_fp) std::fclose(_fp);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    FILE* get() const { return _fp; }
    //! Hands the stream over (the taker closes it).
    FILE* release()
    {
        FILE* fp = _fp;
        _fp = nullptr;
        return fp;
    }

private:
    FILE* _fp;
};

// Opens path for reading; a directory is not the file.
FILE* openForReading(const std::string& path)
{
    FILE* fp = std::fopen(path.c_str(), "re");
    if (!fp) return nullptr;
    struct stat st;
    if (fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(fp);
        return nullptr;
    }
    return fp;
}

// The next line without its line feed (nothing else removed); false at
// the end of the file. No length limit.
bool readRecord(FILE* fp, std::string& record)
{
    char* line = nullptr;
    size_t room = 0;
    ssize_t n = getline(&line, &room, fp);
    if (n < 0) {
        std::free(line);
        return false;
    }
    record.assign(line, size_t(n));
    std::free(line);
    if (!record.empty() && record.back() == '\n') record.pop_back();
    return true;
}

// The TAB-terminated pieces of record + TAB: a final TAB gives one more,
// empty, piece.
std::vector<std::string> splitFields(const std::string& record)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = record.find('\t', start);
        if (tab == std::string::npos) {
            fields.push_back(record.substr(start));
            return fields;
        }
        fields.push_back(record.substr(start, tab - start));
        start = tab + 1;
    }
}

// The opened path's directory with its final '/', or "." for a bare name.
std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

void CfGeoHierarchy::readGeoHierarchyFile()
{
    if (!_file) return;
    const std::string& name = *_file;
    const std::string opened = geoFindFile(name, _filePathDirs, _configDir);
    OpenFile file(openForReading(opened));
    if (!file.get()) geo::report("Cannot find Hierarchy file '%s'", name.c_str());

    std::string record;
    if (!readRecord(file.get(), record))
        geo::report("Hierarchy file '%s' needs record #1 with column name(s)", name.c_str());
    _gfxFilePathDirs.assign(1, directoryOf(opened));
    _gfxFilePathDirs.insert(_gfxFilePathDirs.end(), _filePathDirs.begin(), _filePathDirs.end());

    // A fresh description, kept only when the whole file has been read.
    std::unique_ptr<CfInputSpec> spec(new CfInputSpec);
    const std::vector<std::string> levelNames = splitFields(record);
    for (const std::string& level : levelNames)
        spec->addVar(new CfVar(DvName(level.c_str()), new DvUniqueStringType, 0));

    if (!readRecord(file.get(), record))
        geo::report("Hierarchy file '%s' needs record #2 with Gfx File name(s)", name.c_str());
    bool large = false;
    GeoRef<DvTableListList> lists = readGfxFiles(splitFields(record), unsigned(levelNames.size()), &large);

    DvTable* rows;
    {
        std::unique_ptr<BusyIndicator::Scope> busy;
        if (large) busy.reset(new BusyIndicator::Scope("reading hierarchy file"));
        // The rows' reader closes the stream from here on, also on errors.
        rows = spec->readTableCommon(nullptr, file.release());
    }
    _fileHierarchyTable.reset(rows);
    _fileGfxTableListList = lists;
    _inputSpec = std::move(spec);
    _fileRead = true;
}

GeoRef<DvTableListList> CfGeoHierarchy::readGfxFiles(const std::vector<std::string>& fields,
                                                     unsigned nLevels, bool* large)
{
    const std::string& name = *_file;
    GeoRef<DvTableListList> lists(new DvTableListList(0, 0, 10));
    BusyIndicator::Scope busy("reading gfx file(s)");
    _gfxKeywordsColumnIndex = DV_SEARCH_NO_MATCH;
    std::vector<const char*> dirs;
    for (const std::string& dir : _gfxFilePathDirs) dirs.push_back(dir.c_str());

    for (unsigned level = 0; level < nLevels; level++) {
        CfInputGfxSpec gfxSpec;
        if (level >= fields.size())
            geo::report("Hierarchy file '%s' record #2 has insufficient Gfx File names", name.c_str());
        const std::string& field = fields[level];
        GeoRef<DvTableList> list;
        if (!field.empty()) {
            if (_geoOutlinesHierarchy) {
                // Every outline file of the objects is read in the frame of
                // the outlines hierarchy's first outline list.
                DvTableListList* outlines = _geoOutlinesHierarchy->getGfxTableListList();
                DvTableList* frame = nullptr;
                for (unsigned i = 0; !frame && i < outlines->getLength(); i++)
                    frame = outlines->getTableList(i);
                if (!frame) {
                    const char* outlinesFile = _geoOutlinesHierarchy->getFile();
                    geo::report("Outlines hierarchy file '%s' has no Gfx File,\n"
                                "so the extent of the map objects cannot be taken from it",
                                outlinesFile ? outlinesFile : "");
                }
                double xmin, xmax, ymin, ymax;
                DvGeoGfxTableReader::getUnscaledXYminMax(frame, &xmin, &xmax, &ymin, &ymax);
                gfxSpec.setUnscaledXYminMax(xmin, xmax, ymin, ymax);
            }
            gfxSpec.setFile(field.c_str());
            gfxSpec.setFilePath(dirs.data(), int(dirs.size()));
            gfxSpec.setLastDir(_configDir);
            DvTable* gfxTable = gfxSpec.readTableCommon(nullptr);
            FATAL_ASSERT(gfxTable);
            list.reset(new DvTableList(0, 0, 10));
            list->addTable(gfxTable);
            if (_gfxKeywordsColumnIndex == DV_SEARCH_NO_MATCH) {
                _gfxKeywordsColumnIndex = gfxTable->findColumnIndex(
                    DvName("geoGfxKeywordNames"), gfxTable->getColumnLookupDirection());
                FATAL_ASSERT(_gfxKeywordsColumnIndex != DV_SEARCH_NO_MATCH);
            }
            if (gfxTable->nRows() >= LARGE_GFX_TABLE_ROWS) *large = true;
        }
        lists->addTableList(list.get());
    }
    return lists;
}
