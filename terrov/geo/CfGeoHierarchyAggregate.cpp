// Aggregation of one level's table into the next coarser level: one row per
// parent region, each column the sum of its children's values (types
// without a sum: the empty text for texts, else the last value in row
// order; nulls never count).
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatingImpl.h"
#include "lib/dv/types/DvVariableVectorType.h"
#include "terrov/geo/CfGeoHierarchyBuild.h"
#include "terrov/geo/GeoTables.h"

namespace {

// The new cells of one column, one per source row, until handed to the
// new table (released if a report unwinds first).
class AggregateColumn {
public:
    //! initNewData: n cells, each null (a vector cell gets as many null
    //! elements as the column's first cell has).
    AggregateColumn(DvColumn* column, unsigned n)
        : _type(column->type()), _size(_type->size()), _n(n), _vector(nullptr), _add(nullptr)
    {
        _cells = static_cast<char*>(std::calloc(n ? n : 1, _size));
        FATAL_ASSERT(_cells);
        if (_type->isSubClass(DvVectorType::getClassTypeId())) {
            _vector = static_cast<const DvVectorType*>(_type);
            _add = _vector->getSubType()->addFunc();
            initVectors(column);
        } else {
            _add = _type->addFunc();
            _text = _type->prefersStringValue();
            for (unsigned i = 0; i < n; i++) _type->setNull(cell(i));
        }
    }
    ~AggregateColumn()
    {
        if (_cells) _type->releaseValues(_cells, _n);
        std::free(_cells);
    }
    AggregateColumn(const AggregateColumn&) = delete;
    AggregateColumn& operator=(const AggregateColumn&) = delete;

    void* cell(unsigned i) const { return _cells + size_t(i) * _size; }

    //! aggregateNewData: adds source (a cell of the column) into group's cell.
    void add(const void* source, unsigned group)
    {
        void* target = cell(group);
        if (_vector) return addElements(source, target);
        if (_type->isNull(source)) return;
        if (_add) {
            if (_type->isNull(target)) _type->zeroValue(target);
            (_type->*_add)(source, target, target);
        } else if (_text) {
            if (_type->isNull(target)) {
                _type->freeData(target);
                _type->safeZeroValue(target);
            }
        } else {
            _type->replaceValue(source, target);
        }
    }

    //! True for plain double cells, which addDouble adds.
    bool isDouble() const { return _type->getTypeId() == DvDoubleType::getClassTypeId(); }
    //! add for plain double cells, without a call per cell.
    void addDouble(const void* source, unsigned group)
    {
        if (dvfloating::isNullCell<double>(source)) return;
        void* target = cell(group);
        double sum = dvfloating::isNullCell<double>(target) ? 0.0 : dvfloating::get<double>(target);
        // The operands in the order of the type's sum (source first).
        dvfloating::put<double>(target, dvfloating::get<double>(source) + sum);
    }

    //! A new column named name with the first n cells (the rest released).
    DvColumn* handOver(DvName name, unsigned n)
    {
        _type->releaseValues(cell(n), _n - n);
        char* cells = _cells;
        _cells = nullptr;
        if (n < _n) {
            char* shrunk = static_cast<char*>(std::realloc(cells, n ? size_t(n) * _size : _size));
            if (shrunk) cells = shrunk;
        }
        return new DvColumn(name, new DvArrayColumnStorage(_type, n, cells));
    }

private:
    void initVectors(DvColumn* column)
    {
        const DvDataType* element = _vector->getSubType();
        const dvCount nElements = column->nItems() ? _vector->nElements(column->datap(0)) : 0;
        const bool variable = _type->isSubClass(DvVariableVectorType::getClassTypeId());
        for (unsigned i = 0; i < _n; i++) {
            if (variable) {
                DvVariableVectorType::Cell vector = {nElements, nullptr};
                if (nElements) {
                    vector.elements = std::calloc(nElements, element->size());
                    FATAL_ASSERT(vector.elements);
                }
                std::memcpy(cell(i), &vector, sizeof vector);
            }
            for (dvCount e = 0; e < nElements; e++) element->setNull(_vector->element(cell(i), e));
        }
    }

    void addElements(const void* source, void* target)
    {
        const DvDataType* element = _vector->getSubType();
        dvCount n = _vector->nElements(source);
        const dvCount room = _vector->nElements(target);
        if (n > room) n = room;
        for (dvCount e = 0; e < n; e++) {
            const void* from = _vector->element(source, e);
            void* to = _vector->element(target, e);
            if (element->isNull(from)) continue;
            if (_add) {
                if (element->isNull(to)) element->zeroValue(to);
                (element->*_add)(from, to, to);
            } else {
                element->replaceValue(from, to);
            }
        }
    }

    DvDataType* _type;               //!< the column's cell type
    dvSize _size;                    //!< bytes per cell
    unsigned _n;                     //!< cells
    char* _cells;                    //!< owned until handed over
    const DvVectorType* _vector;     //!< the type as a vector type, or null
    DvDataType::binFunc _add;        //!< the (element) type's sum, or null
    bool _text = false;              //!< texts aggregate to the empty text
};

}  // namespace

DvTable* CfGeoHierarchy::aggregateDataTable(DvTable* table, unsigned level, unsigned namingColumn,
                                            const Tables& sorted, const unsigned* knownRows) const
{
    if (!(level + 1 < sorted.size())) FATAL_ASSERT_TEXT("nextHierarchyLevel < _geoHierarchyTable->nColumns()");
    const unsigned nRows = table->nRows();
    if (nRows == 0) return table;

    DvTable* hierarchy = sorted[level].get();
    DvColumn* parents = hierarchy->column(level + 1);
    DvColumn* names = table->column(namingColumn);
    const DvDataType* nameType = names->type();
    // Each row's group first, so that the new columns get one cell per
    // group. Parents are interned texts: a group is found by its text's
    // address.
    constexpr unsigned NO_GROUP = ~0u;
    std::unordered_map<const char*, unsigned> groups;
    std::vector<const char*> groupNames;
    std::vector<unsigned> groupOf(nRows, NO_GROUP);
    const geo::Cells nameCells(names), parentCells(parents);
    geo::SortedRowFinder finder(hierarchy, level);
    for (unsigned r = 0; r < nRows; r++) {
        const void* name = nameCells[r];
        if (nameType->isNull(name)) continue;
        // A name on one row only: the search would find that row and leave it as the last hit.
        unsigned hierarchyRow;
        if (knownRows && knownRows[r] != DV_SEARCH_NO_MATCH) {
            hierarchyRow = knownRows[r];
            hierarchy->setLastHit(hierarchyRow);
        } else {
            hierarchyRow = finder.find(name);
        }
        FATAL_ASSERT(hierarchyRow != DV_SEARCH_NO_MATCH);
        const char* parent = geo::cellText(parentCells[hierarchyRow]);
        // Rows of one parent often follow each other.
        if (r > 0 && groupOf[r - 1] != NO_GROUP && groupNames[groupOf[r - 1]] == parent) {
            groupOf[r] = groupOf[r - 1];
            continue;
        }
        auto found = groups.emplace(parent, unsigned(groupNames.size()));
        if (found.second) groupNames.push_back(parent);
        groupOf[r] = found.first->second;
    }
    const unsigned nGroups = unsigned(groupNames.size());

    const unsigned nColumns = table->nColumns();
    std::vector<std::unique_ptr<AggregateColumn>> columns;
    for (unsigned c = 0; c < nColumns; c++)
        columns.emplace_back(new AggregateColumn(table->column(c), nGroups));
    for (unsigned g = 0; g < nGroups; g++) {
        void* groupName = columns[namingColumn]->cell(g);
        nameType->freeData(groupName);
        nameType->setFromString(groupName, groupNames[g], 0);
    }
    // A column at a time; each group's cell still adds its rows in order.
    for (unsigned c = 0; c < nColumns; c++) {
        if (c == namingColumn) continue;
        const geo::Cells cells(table->column(c));
        AggregateColumn& sums = *columns[c];
        if (sums.isDouble()) {
            for (unsigned r = 0; r < nRows; r++)
                if (groupOf[r] != NO_GROUP) sums.addDouble(cells[r], groupOf[r]);
        } else {
            for (unsigned r = 0; r < nRows; r++)
                if (groupOf[r] != NO_GROUP) sums.add(cells[r], groupOf[r]);
        }
    }

    GeoRef<DvTable> result(DvTable::create(DvName(), nColumns));
    for (unsigned c = 0; c < nColumns; c++)
        result->addColumn(columns[c]->handOver(table->column(c)->name(), nGroups));
    // The unsorted table lives on only in the sorted view's columns.
    return geo::sortTable(result.get(), namingColumn, "data");
}
