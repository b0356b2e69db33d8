// The positions of one axis of a grid chart: each row's integer cell of a
// grid column times the spacing. The column built from is kept with its
// row count and the spacing, so that a chart redrawn over the same table
// reads its grid column once, and a column grown in place (same object,
// more rows) still gets positions for every row.
#ifndef DGGRIDPOSITIONS_H
#define DGGRIDPOSITIONS_H

class DgWarnOnce;
class DvColumn;
class DvTable;
class SoFieldContainer;
class SoSFUInt32;

//! Cached positions of one grid axis.
class DgGridPositions {
public:
    //! The field value meaning "no grid column".
    static constexpr unsigned kNoColumn = 0xffffffffu;

    DgGridPositions() = default;
    ~DgGridPositions();
    DgGridPositions(const DgGridPositions&) = delete;
    DgGridPositions& operator=(const DgGridPositions&) = delete;

    //! Rebuilds the positions when column (object or row count) or factor
    //! changed since they were built; answers whether the column changed.
    bool update(DvColumn* column, float factor);
    //! The positions (held here), or null before the first update.
    DvColumn* positions() const { return _positions; }
    //! The grid column they were built from (held here), or null.
    DvColumn* source() const { return _source; }

    //! The column of table that field names when it holds integer values;
    //! null for none (kNoColumn) or, with one warning from node, when it
    //! is past the table's columns or has no integer values (then bad).
    static DvColumn* gridColumn(DvTable* table, const SoSFUInt32& field, const SoFieldContainer* node,
                                DgWarnOnce& warnings, bool& bad);
    //! The largest integer cell of column plus 1; 0 when it has no
    //! non-null cell or only negative ones.
    static int extent(DvColumn* column);

private:
    DvColumn* _source = nullptr;     //!< grid column built from (held)
    unsigned _rows = 0;              //!< its row count then
    float _factor = 0.0f;            //!< spacing used
    DvColumn* _positions = nullptr;  //!< float positions (held)
};

#endif
