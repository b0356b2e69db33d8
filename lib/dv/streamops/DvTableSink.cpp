#include "lib/dv/streamops/DvTableSink.h"

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvTableSink, DvDataSink, "Table data sink")

DvTableSink::~DvTableSink()
{
    DvRef::unrefIf(_table);
}

dvError DvTableSink::init_specialized(DvName name, DvRowInfo* schema)
{
    DvTable* table = schema->makeTable(name);
    return init_specialized(table, schema);
}

dvError DvTableSink::init_specialized(DvTable* table, DvRowInfo* schema)
{
    setInputSpec(schema);
    DvRef::refIf(table);
    DvRef::unrefIf(_table);
    _table = table;
    // A cell copied into a narrower column would overrun it.
    unsigned n = schema->nAttribs() < table->nColumns() ? schema->nAttribs() : table->nColumns();
    for (unsigned i = 0; i < n; i++) {
        const DvDataType* type = schema->getType(i);
        if (type == nullptr || type->size() != table->column(i)->type()->size())
            return DVE_INCOMPATIBLE_TYPE;
    }
    return DVE_NO_ERROR;
}

dvError DvTableSink::accept(void** values)
{
    unsigned _nColumns = _table->nColumns();
    for (unsigned index = 0; index < _input_spec->nAttribs(); index++) {
        FATAL_ASSERT(index<_nColumns);
        DvColumnStorage* storage = _table->column(index)->getColumnStorage();
        _input_spec->getType(index)->copyValue(values[index], storage->datap(storage->nItems()));
    }
    return DVE_NO_ERROR;
}
