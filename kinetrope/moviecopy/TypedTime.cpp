/*
 * Turns the typed text into a count of scale units with one parsing path per unit, where text that
 * yields no number ends as 0.
 */
#include "kinetrope/moviecopy/TypedTime.h"

#include <X11/Intrinsic.h>

#include <cstdlib>
#include <string>

#include "Vk/VkPrefText.h"
#include "movie/api/MVtime.h"
#include "platform/mediaparams/Timecode.h"

int64_t TextFieldToTime(TimeUnitType unit, int32_t scale, double frameRate, VkPrefText* field)
{
    if (!field) return 0;
    char* value = field->getValue();
    std::string text = value ? value : "";
    XtFree(value);
    switch (unit) {
    case TIME_UNIT_SECONDS:
        return static_cast<int64_t>(std::strtod(text.c_str(), nullptr) * scale);
    case TIME_UNIT_FRAMES: {
        // Hundredths of a frame keep a fractional rate whole: at 12.5 frames a second frameScale
        // is 1250, so 25 typed frames become 2500 units of it, two seconds, or 1200 in scale 600.
        int32_t frameScale = static_cast<int32_t>(frameRate * 100);
        if (frameScale <= 0) return 0;
        return mvConvertTime(std::strtoll(text.c_str(), nullptr, 10) * 100, frameScale, scale);
    }
    case TIME_UNIT_TIMECODE: {
        DMtimecode tc{};
        double seconds = 0;
        if (dmTCFromString(&tc, text.c_str(), DM_TC_30_ND) != DM_SUCCESS ||
            dmTCToSeconds(&tc, &seconds) != DM_SUCCESS)
            return 0;
        return static_cast<int64_t>(seconds * scale);
    }
    }
    return 0;
}
