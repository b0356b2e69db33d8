// The drive half of the CD audio interface: opening, status, seeking and
// reading frames with their made-up Q sub-code.
#include "platform/cdaudio/CDAudio.h"
#include "platform/cdaudio/CDAudioSettings.h"
#include "platform/cdaudio/CDSubcode.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>

#include <cerrno>
#include <cstring>
#include <string>

// A last below first, as in the defaults 0 and -1, marks a drive without a readable disc; status,
// seek and read all depend on it. cdda works on top of cdio, so it is closed first and without
// freeing cdio.
struct CDPLAYERImpl {
    CdIo_t* cdio = nullptr;
    cdrom_drive_t* cdda = nullptr;  //!< digital audio reader, when the drive supports it
    int first = 0;       //!< first track number
    int last = -1;       //!< last track number
    lsn_t leadout = 0;   //!< first frame of the lead-out
    lsn_t pos = 0;       //!< read position
};

namespace {

// The length test comes first because size() - n would wrap round for a string shorter than the
// tail. The match is case-sensitive.
bool endsWith(const std::string& s, const char* tail)
{
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// libcdio's own warnings (probing drivers) would clutter the library's
// messages; errors still show.
void quietLog(cdio_log_level_t level, const char* message)
{
    if (level >= CDIO_LOG_ERROR) fprintf(stderr, "libcdio: %s\n", message);
}

// Gives the last track that starts at or before pos: with starts 0, 1000 and 2500, position 1200
// is in the second track. A position ahead of the first track counts as the first.
int trackAt(const CDPLAYERImpl* cd, lsn_t pos)
{
    if (pos >= cd->leadout) return CD_LEADOUT_TRACK;
    int track = cd->first;
    for (int t = cd->first; t <= cd->last; ++t)
        if (cdio_get_track_lsn(cd->cdio, static_cast<track_t>(t)) <= pos) track = t;
    return track;
}

// One frame of audio at the read position, as little-endian samples.
bool readAudio(CDPLAYERImpl* cd, unsigned char* audio)
{
    if (!cd->cdda) return cdio_read_audio_sector(cd->cdio, audio, cd->pos) == DRIVER_OP_SUCCESS;
    int16_t samples[CDDA_NUMSAMPLES];  // host order from the extractor
    if (cdio_cddap_read(cd->cdda, samples, cd->pos, 1) != 1) return false;
    // Splitting by shifts gives the same bytes on any host: sample 0x1234 is stored as 0x34, 0x12.
    for (int i = 0; i < CDDA_NUMSAMPLES; ++i) {
        uint16_t v = static_cast<uint16_t>(samples[i]);
        audio[2 * i] = static_cast<unsigned char>(v);
        audio[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
    return true;
}

}  // namespace

CDPLAYER* CDopen(const char* dev, const char* mode)
{
    if (mode && std::strcmp(mode, "r") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    cdio_log_set_handler(quietLog);
    std::string device = dev ? dev : CDAudioSettings::defaultDevice();
    CdIo_t* p = nullptr;
    if (endsWith(device, ".cue")) p = cdio_open(device.c_str(), DRIVER_BINCUE);
    else p = cdio_open(device.empty() ? nullptr : device.c_str(), DRIVER_DEVICE);
    if (!p) {
        if (errno == 0) errno = ENODEV;
        return nullptr;
    }
    auto* cd = new CDPLAYERImpl;
    cd->cdio = p;
    track_t first = cdio_get_first_track_num(p);
    track_t count = cdio_get_num_tracks(p);
    if (first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK && count > 0) {
        cd->first = first;
        // Tracks are numbered without gaps: first 1 and count 12 give last 12.
        cd->last = first + count - 1;
        cd->leadout = cdio_get_track_lsn(p, CDIO_CDROM_LEADOUT_TRACK);
        cd->pos = cdio_get_track_lsn(p, first);
        // Digital audio extraction knows drive quirks; plain sector reads
        // remain the fallback.
        cd->cdda = cdio_cddap_identify_cdio(p, CDDA_MESSAGE_FORGETIT, nullptr);
        // Only the reader is closed; cdio stays open because readAudio falls back to it for plain
        // sector reads.
        if (cd->cdda && cdio_cddap_open(cd->cdda) != 0) {
            cdio_cddap_close_no_free_cdio(cd->cdda);
            cd->cdda = nullptr;
        }
    }
    return cd;
}

int CDclose(CDPLAYER* cd)
{
    if (!cd) return 0;
    if (cd->cdda) cdio_cddap_close_no_free_cdio(cd->cdda);
    cdio_destroy(cd->cdio);
    delete cd;
    return 1;
}

int CDgetstatus(CDPLAYER* cd, CDSTATUS* status)
{
    if (!cd || !status) return 0;
    std::memset(status, 0, sizeof *status);
    bool disc = cd->last >= cd->first;
    status->state = disc ? CD_READY : CD_NODISC;
    status->first = cd->first;
    status->last = cd->last;
    status->cur_block = cd->pos;
    status->track = disc ? trackAt(cd, cd->pos) : 0;
    // One audio track anywhere on the disc sets the flag, so it does not say that the current
    // track is audio.
    for (int t = cd->first; disc && t <= cd->last; ++t)
        if (cdio_get_track_format(cd->cdio, static_cast<track_t>(t)) == TRACK_FORMAT_AUDIO) status->scsi_audio = 1;
    return 1;
}

int CDseektrack(CDPLAYER* cd, int t)
{
    if (!cd || t < cd->first || t > cd->last) return -1;
    lsn_t lsn = cdio_get_track_lsn(cd->cdio, static_cast<track_t>(t));
    if (lsn == CDIO_INVALID_LSN) return -1;
    cd->pos = lsn;
    // A track can start at frame 0, so only -1 means failure.
    return lsn;
}

int CDreadda(CDPLAYER* cd, CDFRAME* buf, int count)
{
    if (!cd || !buf || count < 0 || cd->last < cd->first) return 0;
    for (int i = 0; i < count; ++i) {
        CDFRAME& f = buf[i];
        int track = trackAt(cd, cd->pos);
        lsn_t start;
        if (track == CD_LEADOUT_TRACK) {
            // Lead-out frames need no read, and pos keeps counting past the end, so a caller finds
            // the end of the disc by the track number and not by a short count.
            std::memset(f.audio, 0, sizeof f.audio);
            start = cd->leadout;
        } else {
            // A failed read returns the count of frames already delivered and leaves pos on the
            // failing frame, so the next call tries that one again.
            if (!readAudio(cd, f.audio)) return i;
            start = cdio_get_track_lsn(cd->cdio, static_cast<track_t>(track));
        }
        bool data = track != CD_LEADOUT_TRACK &&
                    cdio_get_track_format(cd->cdio, static_cast<track_t>(track)) != TRACK_FORMAT_AUDIO;
        // Absolute time counts from 150 frames before frame 0: position 0 reads 00:02:00, as 150 /
        // 75 is 2 seconds.
        CDSubcode::makeQ(f.subcode, track, data, cd->pos - start, cd->pos + CDIO_PREGAP_SECTORS);
        ++cd->pos;
    }
    return count;
}
