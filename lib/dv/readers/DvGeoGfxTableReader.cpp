/*
 * Reads an outline file through the base reader and then adds three derived columns: raw
 * coordinates, the rows each object draws, and scaled coordinates. One pass over the rows collects
 * values in flat arrays with start offsets, which are then packed into one vector cell per row. A
 * row with a positive pair count supplies its own vertices and draws itself; a row with count 0
 * joins the lists of rows before it. Scaling comes last because it needs the complete extent,
 * which is either fixed by setUnscaledXYminMax before the read or gathered from the coordinates
 * during the pass.
 */
#include "lib/dv/readers/DvGeoGfxTableReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/misc/DvCLocale.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

DV_BASE_SOURCE(DvGeoGfxTableReader, DvFileTableReader, "GeoGfxTableReader")

namespace {

typedef DvVariableVectorType::Cell VectorCell;

// Sub-object lists are copied into every macro object that names them, so
// nesting could multiply them without end; no real map comes near this.
constexpr size_t MAX_DRAWN_ROWS = size_t(1) << 22;

// Column positions in the table, in the order in which the constructor declares the fields. A
// change there must be made here and in the texts of appendExtremes too.
enum Field { KEYWORD = 0, FULL_NAME = 1, N_PAIRS = 2, SHAPE_HINTS = 3, VERTICES = 4 };

// A null text becomes an empty one, so the callers can scan it or build a string view from it
// without a test.
const char* textAt(DvTable* table, unsigned column, unsigned row)
{
    const char* text = DvStringType::text(table->column(column)->datap(row));
    return text ? text : "";
}

// Next blank-separated token of text at *p, or false at the end.
bool nextToken(const char*& p, std::string& token)
{
    while (*p == ' ') p++;
    // At the end of the text the token keeps its former value, so callers use it only after a true
    // result.
    if (*p == '\0') return false;
    const char* end = std::strchr(p, ' ');
    if (end == nullptr) end = p + std::strlen(p);
    token.assign(p, size_t(end - p));
    p = end;
    return true;
}

// The array of n vector cells, each owning its own malloc'ed elements as
// the column's type expects (the storage releases them); null when out of
// memory.
template <typename T>
char* packVectors(const std::vector<T>& elements, const std::vector<size_t>& starts, unsigned n,
                  char*& block)
{
    // At least one cell is requested so that a table without rows still gets a block; null is left
    // to mean that memory ran out. starts needs n + 1 entries, as row r covers starts[r] up to
    // starts[r + 1]: starts of 0, 8, 8, 14 give cells of 8, 0 and 6 elements.
    block = static_cast<char*>(std::calloc(n ? n : 1, sizeof(VectorCell)));
    if (block == nullptr) return nullptr;
    for (unsigned r = 0; r < n; r++) {
        VectorCell cell = {uint32_t(starts[r + 1] - starts[r]), nullptr};
        if (cell.nElements > 0) {
            cell.elements = std::malloc(cell.nElements * sizeof(T));
            if (cell.elements == nullptr) {
                // Only rows before r have stored their cells. Empty ones among them hold null,
                // which free accepts.
                for (unsigned i = 0; i < r; i++) {
                    VectorCell done;
                    std::memcpy(&done, block + size_t(i) * sizeof(VectorCell), sizeof done);
                    std::free(done.elements);
                }
                std::free(block);
                block = nullptr;
                return nullptr;
            }
            std::memcpy(cell.elements, elements.data() + starts[r], cell.nElements * sizeof(T));
        }
        std::memcpy(block + size_t(r) * sizeof(VectorCell), &cell, sizeof cell);
    }
    return block;
}

// The block passes to the column's storage with its cells, so callers do not free it. The column
// goes after those already in the table, which leaves the positions in Field unchanged.
void addVectorColumn(DvTable* table, const char* name, DvDataType* elementType, unsigned n,
                     char* block)
{
    DvVariableVectorType* type = new DvVariableVectorType(elementType);
    table->addColumn(new DvColumn(DvName(name), new DvArrayColumnStorage(type, n, block)));
}

}  // namespace

// Five fields are declared here, and deriveColumns adds the other three to the finished table. The
// extent starts inverted so that the first vertex sets both ends of each axis.
DvGeoGfxTableReader::DvGeoGfxTableReader(unsigned)
    : DvFileTableReader(8),
      _xmin(DBL_MAX),
      _xmax(-DBL_MAX),
      _ymin(DBL_MAX),
      _ymax(-DBL_MAX),
      _extentFixed(0)
{
    addColumn("geoGfxKeywordNames", new DvUniqueStringType);
    addColumn("geoGfxFullNames", new DvUniqueStringType);
    addColumn("geoGfxNumVertexPairs", new DvIntType);
    addColumn("geoGfxShapeHints", new DvUniqueStringType);
    addColumn("geoGfxVertexPairsStrings", new DvUniqueStringType);
}

DvGeoGfxTableReader::~DvGeoGfxTableReader() {}

// Besides stopping the gathering of the extent, this makes read append a record for it. Vertices
// outside the given extent are kept and scale to values beyond -0.5 to 0.5.
void DvGeoGfxTableReader::setUnscaledXYminMax(double xmin, double xmax, double ymin, double ymax)
{
    _xmin = xmin;
    _xmax = xmax;
    _ymin = ymin;
    _ymax = ymax;
    _extentFixed = 1;
}

DvTable* DvGeoGfxTableReader::read(const char* name)
{
    DvTable* table = DvFileTableReader::read(name);
    // The extra record must be in place before the columns are derived, because it is parsed like
    // a record of the file and needs its own derived cells.
    if (_extentFixed) appendExtremes(table);
    // On false the table has already been deleted, so null is the only result that can be
    // returned.
    if (!deriveColumns(table, name ? name : displayName())) return nullptr;
    return table;
}

void DvGeoGfxTableReader::appendExtremes(DvTable* table)
{
    char vertices[1600];  // four "%.6f" of up to 309 digits each
    // Lower corner first, then upper corner: two pairs, matching the count of 2 set below. For x
    // from 0 to 100 and y from 0 to 50 the text is "0.000000 0.000000 100.000000 50.000000". The C
    // locale keeps the decimal point in the form that deriveColumns parses.
    DvCLocale::format(vertices, sizeof vertices, "%.6f %.6f %.6f %.6f", _xmin, _ymin, _xmax, _ymax);
    const char* texts[5] = {"#EXTREMES#", "#EXTREMES#", nullptr, "", vertices};
    for (unsigned c = 0; c < 5; c++) {
        DvColumn* column = table->column(c);
        // Writing one past the last item appends it. Each of the five columns gets one cell, so
        // they stay equally long.
        void* cell = column->datap(column->nItems());
        if (c == N_PAIRS) column->type()->setFromInt(cell, 2);
        else column->type()->setFromString(cell, texts[c], 0);
    }
}

bool DvGeoGfxTableReader::deriveColumns(DvTable* table, const char* name)
{
    const unsigned n = table->column(KEYWORD)->nItems();
    std::vector<double> rawData;
    // Both offset arrays begin with 0 and gain one entry per finished row, so an earlier row's
    // range can be looked up while later rows are still being read.
    std::vector<size_t> rawStarts(1, 0);
    std::vector<int32_t> subObjRows;
    std::vector<size_t> subObjStarts(1, 0);
    rawStarts.reserve(size_t(n) + 1);
    subObjStarts.reserve(size_t(n) + 1);
    std::unordered_map<std::string_view, unsigned> firstRowOf;  // built for the first macro object
    std::string token;

    // Reports a problem of line r + 1: the table goes first, as nobody
    // else holds it yet.
    auto fail = [&](const char* format, auto... args) {
        table->ref();  // nobody else holds the new table: this deletes it,
        table->unref();  // and its storages release the cells read so far
        dvReportErrorPrintf(format, args...);
        return false;
    };

    for (unsigned r = 0; r < n; r++) {
        const int line = int(r) + 1;
        int32_t pairs;
        std::memcpy(&pairs, table->column(N_PAIRS)->datap(r), sizeof pairs);
        const char* p = textAt(table, VERTICES, r);
        if (pairs < 0)
            return fail("%s: line %d: bad vertex pair count %s", name, line,
                        table->column(N_PAIRS)->type()->stringValue(
                            table->column(N_PAIRS)->datap(r), DV_STRING_PRECISE, nullptr));
        if (pairs > 0) {
            // An outline with its own vertices draws exactly one row, itself.
            subObjRows.push_back(int32_t(r));
            // Doubled in 64 bits, since a count above 1073741823 would overflow an int. Text after
            // the counted numbers is not looked at.
            int64_t nCoordinates = 2 * int64_t(pairs);
            for (int64_t i = 0; i < nCoordinates; i++) {
                if (!nextToken(p, token))
                    return fail("%s: line %d: item %d: missing (%d vertex pairs need %lld numbers)",
                                name, line, int(i + 1), pairs, (long long)nCoordinates);
                char* end = nullptr;
                double v = DvCLocale::toDouble(token.c_str(), &end);
                if (end == token.c_str())
                    return fail("%s: line %d: item %d: '%s' fails to parse", name, line, int(i + 1),
                                token.c_str());
                // An infinite vertex would make the whole map's extent infinite.
                if (!std::isfinite(v))
                    return fail("%s: line %d: item %d: '%s' is not a finite coordinate", name, line,
                                int(i + 1), token.c_str());
                // Even positions are x and odd ones y. With a fixed extent the members must stay
                // as they were given.
                if (!_extentFixed) {
                    if (i % 2 == 0) {
                        if (v < _xmin) _xmin = v;
                        if (v > _xmax) _xmax = v;
                    } else {
                        if (v < _ymin) _ymin = v;
                        if (v > _ymax) _ymax = v;
                    }
                }
                rawData.push_back(v);
            }
        } else {
            if (firstRowOf.empty()) {
                // emplace keeps the first entry for a key, so a repeated keyword refers to its
                // first row. The keys are views of the table's own text, not copies.
                for (unsigned k = 0; k < n; k++) firstRowOf.emplace(textAt(table, KEYWORD, k), k);
            }
            bool any = false;
            while (nextToken(p, token)) {
                any = true;
                auto found = firstRowOf.find(token);
                if (found == firstRowOf.end())
                    return fail("%s: line %d: unknown subobject '%s'", name, line, token.c_str());
                unsigned d = found->second;
                if (d == r)
                    return fail("%s: line %d: macro object %s contains itself as subobject", name,
                                line, token.c_str());
                // Only rows already processed have a list to copy. The rule also makes cycles
                // impossible, so no recursion is needed.
                if (d > r)
                    return fail("%s: line %d: subobject '%s' is defined after the macro object",
                                name, line, token.c_str());
                // Lists are stored already flattened, so one copy resolves nesting of any depth.
                // With A in row 0, B in row 1, C made of A and B, and D made of C and A, the lists
                // are {0}, {1}, {0, 1} and {0, 1, 0}, and the offsets are 0, 1, 2, 4, 7.
                size_t from = subObjStarts[d], to = subObjStarts[d + 1];
                // The limit applies to the total over the rows so far and is tested before the
                // list grows.
                if (subObjRows.size() + (to - from) > MAX_DRAWN_ROWS)
                    return fail("%s: line %d: macro object %s draws too many objects", name, line,
                                textAt(table, KEYWORD, r));
                subObjRows.insert(subObjRows.end(), subObjRows.begin() + long(from),
                                  subObjRows.begin() + long(to));
            }
            if (!any)
                return fail("%s: line %d: macro object %s has no subobjects", name, line,
                            textAt(table, KEYWORD, r));
        }
        // A row made of sub-objects added no coordinates, so its raw offset repeats the previous
        // one and its raw cell comes out empty.
        rawStarts.push_back(rawData.size());
        subObjStarts.push_back(subObjRows.size());
    }

    char* rawVerticesVector = nullptr;
    packVectors(rawData, rawStarts, n, rawVerticesVector);
    // packVectors sets the block to null when it fails, so testing the block also covers its
    // result.
    FATAL_ASSERT(rawVerticesVector);
    addVectorColumn(table, "_geoGfxRawVertexPairs", new DvDoubleType, n, rawVerticesVector);

    char* subObjRowData = nullptr;
    packVectors(subObjRows, subObjStarts, n, subObjRowData);
    FATAL_ASSERT(subObjRowData);
    addVectorColumn(table, "_geoGfxSubObjectRows", new DvIntType, n, subObjRowData);

    // The longer side of the extent spans -0.5 to 0.5 around 0. A single
    // point (or nothing at all) has no size: it keeps a unit scale.
    double cx = (_xmin + _xmax) / 2;
    double cy = (_ymin + _ymax) / 2;
    // One scale serves both axes, which keeps the map's proportions. For x from 0 to 200 and y
    // from 0 to 100 the scale is 0.005 and the centre (100, 50), so the vertex (200, 100) becomes
    // (0.5, 0.25).
    double side = _xmax - _xmin > _ymax - _ymin ? _xmax - _xmin : _ymax - _ymin;
    double s = side > 0 ? 1 / side : 1;
    // An extent that is still inverted has no centre, so 0 is used. A single point keeps its own
    // centre and lands on 0.
    if (!(side > 0) && !(_xmin <= _xmax)) cx = cy = 0;
    // One scaled value for each raw one, in the same order, so rawStarts serves both columns.
    // Every row adds an even number of values, which is why the parity of the flat index tells x
    // from y. The centre is subtracted in double precision, before the result is narrowed to
    // float.
    std::vector<float> scaled(rawData.size());
    for (size_t i = 0; i < rawData.size(); i++)
        scaled[i] = float((rawData[i] - (i % 2 == 0 ? cx : cy)) * s);
    char* scaledVerticesVector = nullptr;
    packVectors(scaled, rawStarts, n, scaledVerticesVector);
    FATAL_ASSERT(scaledVerticesVector);
    addVectorColumn(table, "_geoGfxScaledVertexPairs", new DvFloatType, n, scaledVerticesVector);
    return true;
}
