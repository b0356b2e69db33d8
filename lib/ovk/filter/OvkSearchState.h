// The settings shared by the rows of one filter panel.
#ifndef LIB_OVK_FILTER_OVKSEARCHSTATE_H
#define LIB_OVK_FILTER_OVKSEARCHSTATE_H

#include <X11/Intrinsic.h>

#include "lib/dv/types/DvDataType.h"

//! How the rows compare: strings in lower case or not, and what a null
//! operand makes of a comparison.
struct OvkSearchState {
    Boolean ignoreCase;            //!< compare strings in lower case
    dvCompareNullsType nullsType;  //!< null handling of the comparisons
};

#endif
