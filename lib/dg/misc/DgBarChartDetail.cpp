/*
 * Records which table row a picked item stands for. The table may be null; otherwise each detail
 * holds its own reference, copies included, as copy uses the constructor.
 */
#include "lib/dg/misc/DgBarChartDetail.h"

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgBarChartDetail.cpp,v 1.1 $");

SO_DETAIL_SOURCE(DgBarChartDetail);

void DgBarChartDetail::initClass()
{
    if (classTypeId != SoType::badType()) return;
    // With no factory function, SoType cannot create instances by itself.
    classTypeId = SoType::createType(SoDetail::getClassTypeId(), "DgBarChartDetail", nullptr, 0);
}

DgBarChartDetail::DgBarChartDetail(DvTable* table, int row) : _row(row), _table(table)
{
    if (_table) _table->ref();
}

DgBarChartDetail::~DgBarChartDetail()
{
    if (_table) _table->unref();
}

SoDetail* DgBarChartDetail::copy() const
{
    return new DgBarChartDetail(_table, _row);
}
