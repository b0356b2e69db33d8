/*
 * Keeps one reference on the table per detail, from constructor to destructor, so a copy and its
 * original can be deleted in either order. initClass needs SoDetail's own type to be registered
 * first.
 */
#include "lib/dg/misc/DgNewHierarchyDetail.h"

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgNewHierarchyDetail.cpp,v 1.1 $");

SO_DETAIL_SOURCE(DgNewHierarchyDetail);

void DgNewHierarchyDetail::initClass()
{
    if (classTypeId != SoType::badType()) return;
    classTypeId = SoType::createType(SoDetail::getClassTypeId(), "DgNewHierarchyDetail", nullptr, 0);
}

DgNewHierarchyDetail::DgNewHierarchyDetail(pickType type, DvHierarchyTable* table)
    : _pickType(type), _hierarchyTable(table)
{
    if (_hierarchyTable) _hierarchyTable->ref();
}

DgNewHierarchyDetail::~DgNewHierarchyDetail()
{
    if (_hierarchyTable) _hierarchyTable->unref();
}

SoDetail* DgNewHierarchyDetail::copy() const
{
    return new DgNewHierarchyDetail(_pickType, _hierarchyTable);
}
