/*
 * Gives three-float colour cells a null carried by the first component alone, and a shared grey as
 * their usable zero in place of all-zero black.
 */
#include "lib/dv/types/DvColorVectorType.h"

#include <cstring>

#include "lib/dv/types/DvFloatType.h"

DV_BASE_SOURCE(DvColorVectorType, DvFixedVectorType, "color vector")

namespace {
const float neutralGrey[3] = {0.8f, 0.8f, 0.8f};
}  // namespace

DvColorVectorType::DvColorVectorType() : DvFixedVectorType(new DvFloatType, 3) {}

DvColorVectorType::~DvColorVectorType() {}

Boolean DvColorVectorType::isNullColor(const void* cell)
{
    return DvFloatType::isNullFloat(cell);
}

Boolean DvColorVectorType::isNull(const void* cell) const { return isNullColor(cell); }

void DvColorVectorType::setNull(void* cell) const
{
    // The other two floats keep their old contents, so ignore them in a null colour.
    _subType->setNull(cell);
}

void DvColorVectorType::safeZeroValue(void* cell) const
{
    std::memcpy(cell, neutralGrey, sizeof neutralGrey);
}

const void* DvColorVectorType::safeZerop() const { return neutralGrey; }
