// Tables of number columns (the multi-dimensional double type) for the
// layout and shape set tests, and reading a position column back.
#ifndef DG_LAYOUT_TEST_UTIL_H
#define DG_LAYOUT_TEST_UTIL_H

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "lib/dm/DmDataType.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"

//! A null cell for dgNumberTable.
constexpr double kDgNullNumber = std::numeric_limits<double>::quiet_NaN();

//! A table of named number columns (NaN is the null); count 0.
inline DvTable* dgNumberTable(const std::vector<std::pair<std::string, std::vector<double>>>& columns)
{
    DvTable* table = DvTable::create(DvName(), unsigned(columns.size()));
    for (const auto& c : columns) {
        DmDataType* type = new DmDataType;
        DvArrayColumnStorage* storage = new DvArrayColumnStorage(type, unsigned(c.second.size()), nullptr);
        for (size_t r = 0; r < c.second.size(); r++) {
            void* cell = storage->datap(unsigned(r));
            if (std::isnan(c.second[r])) type->setNull(cell);
            else *static_cast<double*>(cell) = c.second[r];
        }
        table->addColumn(new DvColumn(DvName(c.first.c_str()), storage));
    }
    return table;
}

//! The cells of a number column, NaN for nulls.
inline std::vector<double> dgNumbers(DvColumn* column)
{
    std::vector<double> out;
    for (unsigned i = 0; i < column->nItems(); i++) {
        const double* v = static_cast<const double*>(column->datap(i));
        out.push_back(DvDoubleType::isNullDouble(v) ? kDgNullNumber : *v);
    }
    return out;
}

#endif
