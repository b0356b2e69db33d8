// A hierarchy build as a monitored re-read runs it (files already read, a
// new data table) over 3,200 counties in 50 states in one country, outline
// files for counties and states, and the county names with ten double
// columns. Baseline: the same algorithm on plain vectors (the same sorts,
// binary searches, resumed linear scans and per-cell sums) with std::sort
// and std::lower_bound; the library's rebuild finds the sorts of the kept
// hierarchy rows cached, the baseline sorts them again. The shuffled variant
// lists the counties of the outline file in random order, which the
// completion's linear search feels.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvStringType.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/geo/MissingObjectsReport.h"

namespace {

constexpr unsigned N_COUNTIES = 3200;
constexpr unsigned N_STATES = 50;
constexpr unsigned N_VALUES = 10;

std::string countyName(unsigned i)
{
    char text[16];
    std::snprintf(text, sizeof text, "k%04u", i);
    return text;
}

std::string stateName(unsigned i)
{
    char text[16];
    std::snprintf(text, sizeof text, "s%02u", i);
    return text;
}

unsigned stateOf(unsigned county)
{
    return county * N_STATES / N_COUNTIES;
}

std::string square(const std::string& keyword, double x, double y)
{
    char vertices[128];
    std::snprintf(vertices, sizeof vertices, "%g %g %g %g %g %g %g %g", x, y, x + 1, y, x + 1, y + 1,
                  x, y + 1);
    return keyword + "\t" + keyword + "\t4\tconcave\t" + vertices + "\n";
}

// The generated files in a private folder: name-ordered and shuffled
// county outlines, states, and a hierarchy file for each county order.
struct Files {
    std::string dir;
    Files()
    {
        char pattern[] = "/tmp/geobenchXXXXXX";
        dir = mkdtemp(pattern);
        std::vector<unsigned> order(N_COUNTIES);
        std::iota(order.begin(), order.end(), 0u);
        writeCounties("counties.gfx", order);
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        writeCounties("shuffled.gfx", order);
        std::ofstream states(dir + "/states.gfx");
        for (unsigned s = 0; s < N_STATES; s++) states << square(stateName(s), s * 64.0, 0);
        writeHierarchy("ordered.hierarchy", "counties.gfx");
        writeHierarchy("shuffled.hierarchy", "shuffled.gfx");
        MissingObjectsReport::setPath((dir + "/,missing").c_str());
    }
    ~Files() { std::filesystem::remove_all(dir); }
    void writeCounties(const char* name, const std::vector<unsigned>& order)
    {
        std::ofstream out(dir + "/" + name);
        for (unsigned i : order) out << square(countyName(i), i % 64, i / 64);
    }
    void writeHierarchy(const char* name, const char* counties)
    {
        std::ofstream out(dir + "/" + name);
        out << "county\tstate\tcountry\n" << counties << "\tstates.gfx\t\n";
        for (unsigned i = 0; i < N_COUNTIES; i++)
            out << countyName(i) << "\t" << stateName(stateOf(i)) << "\tUS\n";
    }
};

const Files& files()
{
    static Files f;
    return f;
}

// Data rows: county names in random order, ten doubles each.
struct Data {
    std::vector<std::string> names;
    std::vector<std::array<double, N_VALUES>> values;
    Data()
    {
        std::mt19937 rng(42);
        for (unsigned i = 0; i < N_COUNTIES; i++) names.push_back(countyName(i));
        std::shuffle(names.begin(), names.end(), rng);
        values.resize(N_COUNTIES);
        for (auto& row : values)
            for (double& v : row) v = double(rng() % 100000) / 8.0;
    }
};

const Data& data()
{
    static Data d;
    return d;
}

DvTable* dataTable()
{
    const Data& d = data();
    DvTable* table = DvTable::create(DvName(), N_VALUES + 1);
    DvStringType* text = new DvStringType;
    DvDataColumnStorage* names = new DvDataColumnStorage(text, N_COUNTIES);
    table->addColumn(new DvColumn(DvName("name"), names));
    for (unsigned r = 0; r < N_COUNTIES; r++) text->setFromString(names->datap(r), d.names[r].c_str(), 0);
    for (unsigned c = 0; c < N_VALUES; c++) {
        DvDoubleType* number = new DvDoubleType;
        DvDataColumnStorage* cells = new DvDataColumnStorage(number, N_COUNTIES);
        std::string name = "v" + std::to_string(c);
        table->addColumn(new DvColumn(DvName(name.c_str()), cells));
        for (unsigned r = 0; r < N_COUNTIES; r++) number->setFromDouble(cells->datap(r), d.values[r][c]);
    }
    return table;
}

void buildHierarchy(benchmark::State& state, const char* hierarchyFile)
{
    GeoRef<DvTable> table(dataTable());
    GeoRef<CfGeoHierarchy> hierarchy(new CfGeoHierarchy);
    hierarchy->setFile((files().dir + "/" + hierarchyFile).c_str());
    hierarchy->setDataTable(table.get());
    hierarchy->createGeoHierarchy();  // reads the files once
    for (auto _ : state) {
        // A re-read gives a new table, whose sorts nothing has cached yet.
        state.PauseTiming();
        table.reset(dataTable());
        state.ResumeTiming();
        hierarchy->setDataTable(table.get());
        hierarchy->createGeoHierarchy();
        benchmark::DoNotOptimize(hierarchy->getDataTableList());
    }
    if (hierarchy->getDataTableList()->getTable(2)->nRows() != 1) state.SkipWithError("wrong country count");
}

void BM_GeoHierarchyBuild(benchmark::State& state)
{
    buildHierarchy(state, "ordered.hierarchy");
}
BENCHMARK(BM_GeoHierarchyBuild)->Unit(benchmark::kMillisecond);

void BM_GeoHierarchyBuildShuffledOutlines(benchmark::State& state)
{
    buildHierarchy(state, "shuffled.hierarchy");
}
BENCHMARK(BM_GeoHierarchyBuildShuffledOutlines)->Unit(benchmark::kMillisecond);

// --- Baseline: the same steps on plain vectors ---

typedef std::vector<const char*> Texts;

// Row order of column sorted byte-wise.
std::vector<unsigned> sortedRows(const Texts& column)
{
    std::vector<unsigned> rows(column.size());
    std::iota(rows.begin(), rows.end(), 0u);
    std::sort(rows.begin(), rows.end(),
              [&column](unsigned a, unsigned b) { return std::strcmp(column[a], column[b]) < 0; });
    return rows;
}

// Position in rows (sorted by column) of a row holding text, or -1.
long find(const Texts& column, const std::vector<unsigned>& rows, const char* text)
{
    auto it = std::lower_bound(rows.begin(), rows.end(), text, [&column](unsigned r, const char* t) {
        return std::strcmp(column[r], t) < 0;
    });
    return it != rows.end() && std::strcmp(column[*it], text) == 0 ? long(it - rows.begin()) : -1;
}

struct Level {
    Texts names;
    std::vector<std::array<double, N_VALUES>> sums;
};

// One level up: group rows by the parent of their name (linear search of
// the groups by pointer), add the values, sort the groups by name.
Level aggregate(const Level& level, const std::vector<Texts>& hierarchy,
                const std::vector<std::vector<unsigned>>& sorted, unsigned column)
{
    Level up;
    for (unsigned r = 0; r < level.names.size(); r++) {
        long h = find(hierarchy[column], sorted[column], level.names[r]);
        const char* parent = hierarchy[column + 1][sorted[column][size_t(h)]];
        size_t g = std::find(up.names.begin(), up.names.end(), parent) - up.names.begin();
        if (g == up.names.size()) {
            up.names.push_back(parent);
            up.sums.emplace_back();
            up.sums.back().fill(std::nan(""));
        }
        for (unsigned c = 0; c < N_VALUES; c++) {
            double v = level.sums[r][c];
            if (std::isnan(v)) continue;
            double& sum = up.sums[g][c];
            sum = std::isnan(sum) ? v : sum + v;
        }
    }
    std::vector<unsigned> order = sortedRows(up.names);
    Level sortedLevel;
    for (unsigned i : order) {
        sortedLevel.names.push_back(up.names[i]);
        sortedLevel.sums.push_back(up.sums[i]);
    }
    return sortedLevel;
}

void BM_GeoHierarchyBaseline(benchmark::State& state)
{
    // The hierarchy as interned texts, the outline keywords in file order.
    std::vector<std::string> store;
    store.reserve(2 * N_COUNTIES + N_STATES + 1);
    for (unsigned i = 0; i < N_COUNTIES; i++) store.push_back(countyName(i));
    for (unsigned s = 0; s < N_STATES; s++) store.push_back(stateName(s));
    store.push_back("US");
    std::vector<Texts> hierarchy(3);
    for (unsigned i = 0; i < N_COUNTIES; i++) {
        hierarchy[0].push_back(store[i].c_str());
        hierarchy[1].push_back(store[N_COUNTIES + stateOf(i)].c_str());
        hierarchy[2].push_back(store.back().c_str());
    }
    Texts counties = hierarchy[0], states;
    for (unsigned s = 0; s < N_STATES; s++) states.push_back(store[N_COUNTIES + s].c_str());
    const Data& d = data();

    for (auto _ : state) {
        std::vector<std::vector<unsigned>> sorted;
        for (const Texts& column : hierarchy) sorted.push_back(sortedRows(column));

        // Naming column: the data sorted by name; each distinct name looked
        // up at every level (sorted outline copies, the country column).
        Texts names;
        for (const std::string& n : d.names) names.push_back(n.c_str());
        std::vector<unsigned> byName = sortedRows(names);
        std::vector<unsigned> countyRows = sortedRows(counties), stateRows = sortedRows(states);
        unsigned counts[3] = {0, 0, 0};
        const char* previous = "";
        for (unsigned r : byName) {
            if (std::strcmp(names[r], previous) == 0) continue;
            previous = names[r];
            counts[0] += find(counties, countyRows, names[r]) >= 0;
            counts[1] += find(states, stateRows, names[r]) >= 0;
            counts[2] += find(hierarchy[2], sorted[2], names[r]) >= 0;
        }

        // Completion: a scan of the outline keywords in file order that
        // resumes at the last hit.
        size_t lastHit = 0;
        unsigned found = 0;
        for (unsigned r : byName) {
            for (size_t k = 0; k < counties.size(); k++) {
                size_t i = (lastHit + k) % counties.size();
                if (std::strcmp(counties[i], names[r]) == 0) {
                    lastHit = i;
                    found++;
                    break;
                }
            }
        }

        // Compression: the rows of each name's range.
        std::vector<unsigned> kept;
        for (unsigned r : byName) {
            long at = find(hierarchy[0], sorted[0], names[r]);
            long first = at, last = at;
            while (first > 0 && std::strcmp(hierarchy[0][sorted[0][size_t(first - 1)]], names[r]) == 0) first--;
            while (size_t(last + 1) < sorted[0].size() &&
                   std::strcmp(hierarchy[0][sorted[0][size_t(last + 1)]], names[r]) == 0)
                last++;
            for (long h = first; h <= last; h++) kept.push_back(unsigned(h));
        }

        // Single parents.
        unsigned twoParents = 0;
        for (unsigned c = 0; c + 1 < 3; c++)
            for (size_t i = 1; i < sorted[c].size(); i++)
                if (std::strcmp(hierarchy[c][sorted[c][i]], hierarchy[c][sorted[c][i - 1]]) == 0 &&
                    std::strcmp(hierarchy[c + 1][sorted[c][i]], hierarchy[c + 1][sorted[c][i - 1]]) != 0)
                    twoParents++;

        Level level0;
        for (unsigned r : byName) {
            level0.names.push_back(hierarchy[0][sorted[0][size_t(find(hierarchy[0], sorted[0], names[r]))]]);
            level0.sums.push_back(d.values[r]);
        }
        Level level1 = aggregate(level0, hierarchy, sorted, 0);
        Level level2 = aggregate(level1, hierarchy, sorted, 1);
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(kept.data());
        benchmark::DoNotOptimize(twoParents);
        if (level2.names.size() != 1) state.SkipWithError("wrong country count");
    }
}
BENCHMARK(BM_GeoHierarchyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
