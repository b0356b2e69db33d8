/*
 * Keeps a pick result usable apart from the scene, through a reference on the path and a row
 * record of its own.
 */
#include "lib/dg/misc/DgGraphBaseDetail.h"

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgGraphBaseDetail.cpp,v 1.1 $");

SO_DETAIL_SOURCE(DgGraphBaseDetail);

void DgGraphBaseDetail::initClass()
{
    if (classTypeId != SoType::badType()) return;
    classTypeId = SoType::createType(SoDetail::getClassTypeId(), "DgGraphBaseDetail", nullptr, 0);
}

DgGraphBaseDetail::DgGraphBaseDetail(DgGraphBase::Part part, const DvTableRow* tableRow,
                                     SoPath* path)
    : _part(part), _path(path)
{
    FATAL_ASSERT(part == DgGraphBase::BASE || part == DgGraphBase::GRAPH);
    FATAL_ASSERT(tableRow);
    _tableRow.setInfo(tableRow);
    if (_path) _path->ref();
}

DgGraphBaseDetail::~DgGraphBaseDetail()
{
    if (_path) _path->unref();
}

SoDetail* DgGraphBaseDetail::copy() const
{
    // The constructor takes another reference on the same path, so the copy shares the path rather
    // than duplicating its nodes.
    return new DgGraphBaseDetail(_part, &_tableRow, _path);
}
