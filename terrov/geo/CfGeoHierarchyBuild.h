// What one build of a CfGeoHierarchy makes, held apart from the hierarchy
// until the build has succeeded: a report that unwinds the build drops it
// all and leaves the hierarchy as the previous build left it.
#ifndef TERROV_GEO_CFGEOHIERARCHYBUILD_H
#define TERROV_GEO_CFGEOHIERARCHYBUILD_H

#include <memory>
#include <vector>

#include "lib/cf/CfVar.h"
#include "lib/dv/columns/DvColumnListBase.h"
#include "lib/dv/tables/DvTableListList.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/geo/GfxKeywordIndex.h"

//! State of a build in progress.
struct CfGeoHierarchy::Build {
    GeoRef<DvTable> hierarchy;         //!< the file's rows, a completed copy or a compressed view
    bool ownHierarchy = false;         //!< hierarchy is this build's growable copy
    Tables sorted;                     //!< hierarchy sorted by each column
    //! Outline keyword index per level, made on first use (or kept from
    //! the last build while it indexes the same tables); null until then
    std::vector<std::shared_ptr<GfxKeywordIndex>> keywords;
    //! The naming column's distinct names (by address, in row order) and
    //! their places in placedIndex, the data level's keyword index, as
    //! choosing the column found them; empty when not made
    std::vector<const char*> placedTexts;
    std::vector<GfxKeywordIndex::Place> places;
    std::shared_ptr<GfxKeywordIndex> placedIndex;
    GeoRef<DvTableListList> gfxLists;  //!< outline list per level
    GeoRef<DvTable> data;              //!< the data, sorted by names once chosen
    //! Per data row, the row of sorted[dataLevel] holding its name when
    //! that is the only one (else DV_SEARCH_NO_MATCH), as compressing found
    //! it; empty when not known
    std::vector<unsigned> dataRows;
    unsigned dataColumn = DV_SEARCH_NO_MATCH;  //!< the naming column
    unsigned dataLevel = 0;                    //!< the data level
    GeoRef<CfVar> levelVar;            //!< the level variable
    GeoRef<CfVar> dataGfxVar;          //!< named after the naming column
    unsigned startLevel = 0;           //!< level to start at
    GeoRef<DvTableList> dataTables;    //!< one table per level
    Tables drillTables;                //!< empty slots, one per hierarchy column
    unsigned currentLevel = 0;         //!< level to show
    GeoRef<DvTable> currentTable;      //!< its table

    //! The keyword index of the outline list of level (which must exist).
    GfxKeywordIndex& keywordIndex(unsigned level, unsigned keywordColumn)
    {
        DvTableList* list = gfxLists->getTableList(level);
        if (keywords.size() <= level) keywords.resize(level + 1);
        // A build's own copy of a list holds the same tables.
        if (!keywords[level] || !keywords[level]->indexes(list, keywordColumn))
            keywords[level].reset(new GfxKeywordIndex(list, keywordColumn));
        return *keywords[level];
    }
    //! Number of hierarchy columns (0 without a hierarchy table).
    unsigned nLevels() const { return hierarchy ? hierarchy->nColumns() : 0; }
    //! True with a hierarchy table that has rows.
    bool hierarchyHasRows() const { return hierarchy && hierarchy->nRows() > 0; }
};

#endif
