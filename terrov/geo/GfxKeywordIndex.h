// The keywords of a level's outline tables, indexed once per build so that
// each data name is found without scanning or sorting the tables. A lookup
// answers exactly as a scan of the tables in list order would (each table
// scanned from its last hit, wrapping round), and moves the table's last
// hit the same way: with duplicated keywords the same row wins as before.
#ifndef TERROV_GEO_GFXKEYWORDINDEX_H
#define TERROV_GEO_GFXKEYWORDINDEX_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "terrov/geo/GeoRef.h"


//! Keyword index over the outline tables of one list.
class GfxKeywordIndex {
public:
    //! What find answers for one text.
    struct Found {
        bool found;
        unsigned listIndex;
        unsigned row;
    };

    //! Indexes column keywords of every table of list (a string column),
    //! holding the list; its tables must not change while the index is used.
    GfxKeywordIndex(DvTableList* list, unsigned keywords);

    //! Finds text: the first table of the list holding it, and in that
    //! table the first row holding it at or after the table's last hit,
    //! else the first row holding it; that row becomes the table's last
    //! hit. False (nothing changed) when no table holds it.
    bool find(const char* text, unsigned* listIndex, unsigned* row);
    //! find for each of n texts in turn, into found[0..n-1]; the answers
    //! and last hits are those of n calls of find in that order.
    void findAll(const char* const* texts, size_t n, Found* found);
    //! True when a table of the list holds text (no last hit moves).
    bool holds(const char* text) const;
    //! True when list holds the tables indexed, in the same order, with
    //! as many rows each as when indexed, and keywords is the column indexed.
    bool indexes(DvTableList* list, unsigned keywords) const;
    //! What find and holds look a text up by: its hash, and its first
    //! bytes, which tell most texts apart without reading them.
    struct Key {
        size_t hash;
        uint64_t prefix;
    };
    //! The key of text.
    static Key keyOf(const char* text);
    //! findAll with the texts' keys (keyOf) given.
    void findAll(const char* const* texts, const Key* keys, size_t n, Found* found);
    //! Where a text is: the first table holding it (kNowhere when none)
    //! and what its slot there says.
    struct Place {
        unsigned table;
        unsigned first;
        unsigned range;
    };
    static constexpr unsigned kNowhere = ~0u;
    //! The places of n texts with their keys given (no last hit moves):
    //! held where the table is not kNowhere. Texts in ascending byte
    //! order (as a sorted column's distinct names) cost less.
    void placeAll(const char* const* texts, const Key* keys, size_t n, Place* places) const;
    //! find for a text that placeAll placed while the index indexed the
    //! same tables as now: the same answer and last hit, without looking
    //! the text up again.
    bool findPlaced(const Place& place, unsigned* listIndex, unsigned* row);
    //! findAll, taking each text that is (by address) the next of the
    //! nPlaced placed texts, or the one before, at its place.
    void findAllPlaced(const char* const* texts, size_t n, const char* const* placedTexts,
                       const Place* places, size_t nPlaced, Found* found);

private:
    // One table's keywords: a hash table of their distinct texts (open
    // addressing, at most half full). A slot holds the text, its prefix
    // (so that neither a probe past another text nor, for a short text,
    // a hit need read the text), its first row and, for a text on several
    // rows, 1 + the index of its row range.
    struct Slot {
        const char* text;  // null when empty
        uint64_t prefix;
        unsigned first;
        unsigned range;    // 0: the text is on one row only
    };
    struct Table {
        GeoRef<DvTable> held;              // so that no other table or column
        GeoRef<DvColumn> heldColumn;       // takes the place of these
        DvTable* table;
        DvColumn* column;                  // the keywords indexed
        unsigned nRows;                    // the table's rows when indexed
        std::vector<Slot> slots;          // a power of two
        std::vector<unsigned> rangeStart;  // per range, plus an end
        std::vector<unsigned> rows;        // each range's rows, ascending
        std::vector<Slot> ordered;         // the full slots in byte order of their texts
        //! The slot holding text, or the empty slot where it would go.
        size_t slotOf(const char* text, const Key& key) const;
        //! Brings the slot a text would be looked for first into the cache.
        void prefetchSlot(const Key& key) const;
        //! And the text held there when it has to be read (its slot should
        //! be cached by then).
        void prefetchText(const Key& key) const;
    };
    static void index(Table& entry, unsigned keywords);
    //! Byte order of two texts with their prefixes.
    static int order(uint64_t prefixA, const char* a, uint64_t prefixB, const char* b);
    //! placeAll for texts in ascending byte order: a walk of each table's
    //! ordered slots instead of a lookup per text.
    void placeAscending(const char* const* texts, const Key* keys, size_t n, Place* places) const;
    bool find(const char* text, const Key& key, unsigned* listIndex, unsigned* row);
    Place place(const char* text, const Key& key) const;

    GeoRef<DvTableList> _list;  // held, with its tables, while indexed
    unsigned _keywords;         // the column indexed
    std::vector<Table> _tables;
};

#endif
