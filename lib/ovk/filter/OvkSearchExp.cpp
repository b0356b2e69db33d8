/*
 * Joins row conditions two at a time and passes sensitivity to the base widget once there is one.
 */
#include "lib/ovk/filter/OvkSearchExp.h"

#include "lib/dv/exps/DvLogicalExp.h"

OvkSearchExp::OvkSearchExp(const char* name) : VkComponent(name), _searchState(nullptr) {}

OvkSearchExp::~OvkSearchExp() {}

const char* OvkSearchExp::className() { return "OvkSearchExp"; }

void OvkSearchExp::clear() {}

void OvkSearchExp::setSensitive(Boolean sensitive)
{
    if (_baseWidget) XtSetSensitive(_baseWidget, sensitive);
}

DvExp* OvkSearchExp::andExp(DvExp* exp)
{
    // Asked once and kept, since every getExp() call builds a new tree.
    DvExp* mine = getExp();
    if (exp && mine) return new DvAndExp(exp, mine);
    return exp ? exp : mine;
}
