/*
 * Implements a pick detail that shares an SoPath by reference count: construction takes a
 * reference, destruction gives it back, and copy goes through the constructor, so original and
 * copy can be deleted in either order.
 */
#include "lib/dg/misc/DgSpotlightDetail.h"

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgSpotlightDetail.cpp,v 1.1 $");

SO_DETAIL_SOURCE(DgSpotlightDetail);

void DgSpotlightDetail::initClass()
{
    if (classTypeId != SoType::badType()) return;
    classTypeId = SoType::createType(SoDetail::getClassTypeId(), "DgSpotlightDetail", nullptr, 0);
}

DgSpotlightDetail::DgSpotlightDetail(SoPath* path) : _path(path)
{
    if (_path) _path->ref();
}

DgSpotlightDetail::~DgSpotlightDetail()
{
    if (_path) _path->unref();
}

SoDetail* DgSpotlightDetail::copy() const
{
    return new DgSpotlightDetail(_path);
}
