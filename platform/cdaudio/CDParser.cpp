// The parser half of the CD audio interface: turns frames into samples and
// sub-code events for the registered callbacks.
#include "platform/cdaudio/CDAudio.h"
#include "platform/cdaudio/CDSubcode.h"

#include <cstring>

// The -1 values match no decoded track or index, so the first valid frame reports both. The
// samples buffer is reused for each frame, so a callback that keeps audio must copy it.
struct CDPARSERImpl {
    CDCALLBACKFUNC funcs[cd_atime + 1] = {};
    void* args[cd_atime + 1] = {};
    int lastTrack = -1;
    int lastIndex = -1;
    int16_t samples[CDDA_NUMSAMPLES];
};

CDPARSER* CDcreateparser()
{
    return new CDPARSERImpl;
}

void CDdeleteparser(CDPARSER* parser)
{
    delete parser;
}

void CDaddcallback(CDPARSER* parser, CDDATATYPES type, CDCALLBACKFUNC func, void* arg)
{
    if (!parser || type < cd_audio || type > cd_atime) return;
    parser->funcs[type] = func;
    parser->args[type] = arg;
}

void CDparseframe(CDPARSER* parser, CDFRAME* frame)
{
    if (!parser || !frame) return;
    if (parser->funcs[cd_audio]) {
        // Disc audio is little-endian; callers get native samples.
        for (int i = 0; i < CDDA_NUMSAMPLES; ++i)
            parser->samples[i] = static_cast<int16_t>(frame->audio[2 * i] | (frame->audio[2 * i + 1] << 8));
        parser->funcs[cd_audio](parser->args[cd_audio], cd_audio, parser->samples);
    }
    const unsigned char* q = frame->subcode;
    // Audio has gone out already, so a frame with a damaged sub-code loses only its position
    // events.
    if (!CDSubcode::validQ(q)) return;
    int track = CDSubcode::fromBCD(q[1]);
    if (track != parser->lastTrack) {
        // Noted even without a callback, so one registered in mid-track hears nothing until the
        // track changes.
        parser->lastTrack = track;
        if (parser->funcs[cd_pnum]) parser->funcs[cd_pnum](parser->args[cd_pnum], cd_pnum, &track);
    }
    int index = CDSubcode::fromBCD(q[2]);
    if (index != parser->lastIndex) {
        parser->lastIndex = index;
        if (parser->funcs[cd_index]) parser->funcs[cd_index](parser->args[cd_index], cd_index, &index);
    }
    // The zero byte q[6] between the two times is skipped. Both codes are locals, so the pointers
    // handed out hold only during the callbacks.
    CDTIMECODE rel{q[3], q[4], q[5]};
    CDTIMECODE abs{q[7], q[8], q[9]};
    if (parser->funcs[cd_ptime]) parser->funcs[cd_ptime](parser->args[cd_ptime], cd_ptime, &rel);
    if (parser->funcs[cd_atime]) parser->funcs[cd_atime](parser->args[cd_atime], cd_atime, &abs);
}

// Writes neither separators nor a terminator, so s must already hold a pattern such as "00:00:00".
// Byte 0x59 gives '5' and '9'.
void CDtimetoa(char* s, CDTIMECODE tc)
{
    if (!s) return;
    auto digit = [](int d) { return static_cast<char>(d >= 10 ? '-' : '0' + d); };
    const unsigned char bytes[3] = {tc.minutes, tc.seconds, tc.frames};
    for (int i = 0; i < 3; ++i) {
        s[3 * i] = digit(bytes[i] >> 4);
        s[3 * i + 1] = digit(bytes[i] & 0x0f);
    }
}
