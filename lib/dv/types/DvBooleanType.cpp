/*
 * Adds no cell behaviour of its own; the integer base supplies it.
 */
#include "lib/dv/types/DvBooleanType.h"

DV_BASE_SOURCE(DvBooleanType, DvIntType, "boolean")

DvBooleanType::~DvBooleanType() {}
