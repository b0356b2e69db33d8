/*
 * Ties a variable to a key table, taking its cell type from column 0, so the table must be
 * non-null and have a column.
 */
#include "lib/cf/CfKeyVar.h"

#include <cstdlib>
#include <cstring>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/ops/DvPrependNullOp.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: CfKeyVar.cpp,v 1.1 $");

DV_BASE_SOURCE(CfKeyVar, CfVar, "CfKeyVar")

CfKeyVar::CfKeyVar(DvName name, DvTable* keyTable, int error, const char* format)
    : CfVar(name, keyTable->column(0)->type(), error),
      _keyTable(keyTable),
      _nullTable(nullptr),
      _format(nullptr)
{
    _keyTable->ref();
    if (format) {
        _format = strdup(format);
        FATAL_ASSERT(_format);
    }
}

CfKeyVar::~CfKeyVar()
{
    _keyTable->unref();
    DvRef::unrefIf(_nullTable);
    std::free(_format);
}

DvTable* CfKeyVar::getNullTable()
{
    // Built on first use and kept with its own reference; later calls return the same table, owned
    // by this variable.
    if (!_nullTable) {
        _nullTable = DvPrependNullOp::makeNullKeyTable(_keyTable);
        _nullTable->ref();
    }
    return _nullTable;
}
