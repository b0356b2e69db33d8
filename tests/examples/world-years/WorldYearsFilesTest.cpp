// The world-years example's data file against the world example it draws
// on: one row per region of the world map, in its order, and per row
// either 33 figures (11 years of population, life-years and fertility
// weight) that make plausible rates, or none at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<std::string>> rowsOf(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; std::getline(fields, field, '\t');) row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(WorldYearsFiles, OneRowPerRegionOfTheWorldMapWithAllOrNoFigures)
{
    const auto world = rowsOf(ORELANE_SOURCE_DIR "/examples/world/countries.data");
    const auto years = rowsOf(ORELANE_SOURCE_DIR "/examples/world-years/countries-years.data");
    ASSERT_EQ(years.size(), world.size());
    int withFigures = 0;
    for (size_t r = 0; r < years.size(); r++) {
        const auto& row = years[r];
        SCOPED_TRACE(row.empty() ? "" : row[0]);
        ASSERT_EQ(row.size(), 36u);
        // Code, name and continent as the world example has them.
        for (size_t c = 0; c < 3; c++) EXPECT_EQ(row[c], world[r].at(c));
        if (row[3] == "?") {
            for (size_t c = 3; c < 36; c++) EXPECT_EQ(row[c], "?");
            continue;
        }
        withFigures++;
        for (size_t year = 0; year < 11; year++) {
            const double population = std::atof(row[3 + year].c_str());
            const double life = std::atof(row[14 + year].c_str()) / population;
            const double fertility = std::atof(row[25 + year].c_str()) / population;
            EXPECT_GT(population, 0);
            EXPECT_GT(life, 15);
            EXPECT_LT(life, 90);
            EXPECT_GT(fertility, 0.5);
            EXPECT_LT(fertility, 9);
        }
    }
    EXPECT_EQ(withFigures, 59);
}
