// The keywords of a level's outline tables, indexed once per build so that
// each data name is found without scanning or sorting the tables. A lookup
// answers exactly as a scan of the tables in list order would (each table
// scanned from its last hit, wrapping round), and moves the table's last
// hit the same way: with duplicated keywords the same row wins as before.
#ifndef TERROV_GEO_GFXKEYWORDINDEX_H
#define TERROV_GEO_GFXKEYWORDINDEX_H

#include <cstddef>
#include <vector>

#include "lib/dv/tables/DvTableList.h"
#include "terrov/geo/GeoRef.h"

class DvTable;

//! Keyword index over the outline tables of one list.
class GfxKeywordIndex {
public:
    //! Indexes column keywords of every table of list (a string column),
    //! holding the list; its tables must not change while the index is used.
    GfxKeywordIndex(DvTableList* list, unsigned keywords);

    //! Finds text: the first table of the list holding it, and in that
    //! table the first row holding it at or after the table's last hit,
    //! else the first row holding it; that row becomes the table's last
    //! hit. False (nothing changed) when no table holds it.
    bool find(const char* text, unsigned* listIndex, unsigned* row);
    //! True when a table of the list holds text (no last hit moves).
    bool holds(const char* text) const;
    //! True when list holds the tables indexed, in the same order.
    bool indexes(DvTableList* list) const;

private:
    // One table's keywords: a hash table of their distinct texts (open
    // addressing; slot holds group number + 1, 0 when empty), and each
    // text's rows in ascending order, packed one text after another.
    struct Table {
        DvTable* table;
        std::vector<unsigned> slots;           // a power of two, at most half full
        std::vector<const char*> groupText;    // per group
        std::vector<unsigned> groupStart;      // per group, plus an end
        std::vector<unsigned> rows;
        //! The slot holding text, or the empty slot where it would go.
        unsigned slotOf(const char* text, size_t hash) const;
    };
    static void index(Table& entry, unsigned keywords);

    GeoRef<DvTableList> _list;  // held, with its tables, while indexed
    std::vector<Table> _tables;
};

#endif
