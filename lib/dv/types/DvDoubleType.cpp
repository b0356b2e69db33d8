/*
 * Supplies the null value and null test of double cells by forwarding to the shared floating-point
 * templates.
 */
#include "lib/dv/types/DvDoubleType.h"

#include "lib/dv/types/DvFloatingImpl.h"

DV_BASE_SOURCE(DvDoubleType, DvNumberType, "double")

DvDoubleType::~DvDoubleType() {}

double DvDoubleType::nullValue() { return dvfloating::nullValue<double>(); }
Boolean DvDoubleType::isNullDouble(const void* cell) { return dvfloating::isNullCell<double>(cell); }
