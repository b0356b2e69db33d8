// Timecode conversions. Only non-drop types exist here, so a timecode is a
// plain frame count at the type's frame rate.
#include "platform/mediaparams/Timecode.h"

#include <cmath>
#include <cstdio>

namespace {

// Frames per second of a timecode type; 0 for a type this layer lacks.
int framesPerSecond(int tcType)
{
    return tcType == DM_TC_30_ND ? 30 : 0;
}

bool valid(const DMtimecode* tc, int fps)
{
    return tc->hour >= 0 && tc->hour < 100 && tc->minute >= 0 && tc->minute < 60 &&
           tc->second >= 0 && tc->second < 60 && tc->frame >= 0 && tc->frame < fps;
}

}  // namespace

DMstatus dmTCFromSeconds(DMtimecode* tc, int tcType, double seconds)
{
    int fps = framesPerSecond(tcType);
    if (!tc || fps == 0 || !(seconds >= 0.0) || seconds >= 100.0 * 3600.0) return DM_FAILURE;
    // A hair of slack so that 1/30 s steps computed in floating point land
    // on their own frame.
    long long frames = static_cast<long long>(std::floor(seconds * fps + 1e-6));
    tc->frame = static_cast<int>(frames % fps);
    long long total = frames / fps;
    tc->second = static_cast<int>(total % 60);
    tc->minute = static_cast<int>(total / 60 % 60);
    tc->hour = static_cast<int>(total / 3600);
    tc->tc_type = tcType;
    return DM_SUCCESS;
}

DMstatus dmTCToSeconds(const DMtimecode* tc, double* seconds)
{
    if (!tc || !seconds) return DM_FAILURE;
    int fps = framesPerSecond(tc->tc_type);
    if (fps == 0 || !valid(tc, fps)) return DM_FAILURE;
    *seconds = tc->hour * 3600.0 + tc->minute * 60.0 + tc->second +
               static_cast<double>(tc->frame) / fps;
    return DM_SUCCESS;
}

DMstatus dmTCToString(char* text, const DMtimecode* tc)
{
    if (!text || !tc) return DM_FAILURE;
    int fps = framesPerSecond(tc->tc_type);
    if (fps == 0 || !valid(tc, fps)) return DM_FAILURE;
    std::snprintf(text, 12, "%02d:%02d:%02d:%02d", tc->hour, tc->minute, tc->second, tc->frame);
    return DM_SUCCESS;
}

DMstatus dmTCFromString(DMtimecode* tc, const char* text, int tcType)
{
    int fps = framesPerSecond(tcType);
    if (!tc || !text || fps == 0) return DM_FAILURE;
    DMtimecode parsed{0, 0, 0, 0, tcType};
    int used = 0;
    if (std::sscanf(text, " %2d:%2d:%2d:%2d%n", &parsed.hour, &parsed.minute, &parsed.second,
                    &parsed.frame, &used) != 4)
        return DM_FAILURE;
    for (const char* p = text + used; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\n') return DM_FAILURE;
    if (!valid(&parsed, fps)) return DM_FAILURE;
    *tc = parsed;
    return DM_SUCCESS;
}
