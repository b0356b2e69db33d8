/*
 * Forwards the float type's static null helpers to dvfloating, so the null pattern is defined in
 * one place.
 */
#include "lib/dv/types/DvFloatType.h"

#include "lib/dv/types/DvFloatingImpl.h"

DV_BASE_SOURCE(DvFloatType, DvNumberType, "float")

DvFloatType::~DvFloatType() {}

float DvFloatType::nullValue() { return dvfloating::nullValue<float>(); }
Boolean DvFloatType::isNullFloat(const void* cell) { return dvfloating::isNullCell<float>(cell); }
