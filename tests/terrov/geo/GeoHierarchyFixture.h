// The three-level data of the hierarchy tests: counties c1..c6 in states
// sA, sB, sC in countries X, Y (three.hierarchy, with outline files for
// counties and states only), and data rows that repeat c1 and cZ (a county
// no file knows, on three rows), leave c6 out and have one row without a
// name.
#ifndef TESTS_TERROV_GEO_GEOHIERARCHYFIXTURE_H
#define TESTS_TERROV_GEO_GEOHIERARCHYFIXTURE_H

#include <string>
#include <vector>

#include "lib/cf/CfVar.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "tests/terrov/geo/GeoTestSupport.h"

//! Columns of the three-level data.
inline std::vector<GeoColumn> threeLevelColumns()
{
    return {{"name", GeoKind::String}, {"label", GeoKind::String}, {"pop", GeoKind::Int},
            {"area", GeoKind::Double}, {"code", GeoKind::NoSum},   {"v", GeoKind::Vector}};
}

//! Rows of the three-level data (file order).
inline std::vector<std::vector<std::string>> threeLevelRows()
{
    return {
        {"c2", "b", "20", "2.5", "2", "? 3"},
        {"c1", "a", "10", "1.5", "1", "1 2"},
        {"cZ", "z", "100", "?", "9", "? ?"},
        {"c3", "a", "?", "4", "3", "1 1"},
        {"c1", "a", "1", "?", "5", "? 1"},
        {"?", "n", "7", "7", "7", "7 7"},
        {"cZ", "z", "200", "1", "?", "1 ?"},
        {"c4", "b", "5", "?", "?", "2 2"},
        {"c5", "?", "?", "?", "?", "? ?"},
        {"cZ", "z", "300", "2", "?", "? ?"},
    };
}

//! A new level variable named name.
inline CfVar* levelVar(const char* name)
{
    return new CfVar(DvName(name), new DvUniqueStringType, 0);
}

//! A hierarchy of file with the given data (held) and level variable.
inline GeoRef<CfGeoHierarchy> makeHierarchy(const std::string& file, DvTable* data,
                                            const char* level)
{
    GeoRef<CfGeoHierarchy> hierarchy(new CfGeoHierarchy);
    if (!file.empty()) hierarchy->setFile(file.c_str());
    hierarchy->setDataTable(data);
    if (level) hierarchy->setGeoLevelVar(levelVar(level));
    return hierarchy;
}

#endif
