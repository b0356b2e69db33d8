// The CD audio interface over libcdio: open a drive (or a BIN/CUE image
// standing in for one), read its status, seek to a track, read digital
// audio frames, and parse frames into samples and sub-code events.
//
// Images carry no sub-channel data, so every frame read gets a made-up Q
// sub-code: track, index 1, track-relative and absolute time, from the
// table of contents and the position. Reading past the last track gives
// silent lead-out frames whose track is CD_LEADOUT_TRACK.
#ifndef PLATFORM_CDAUDIO_CDAUDIO_H
#define PLATFORM_CDAUDIO_CDAUDIO_H

#include <cstdint>

enum {
    CDDA_DATASIZE = 2352,     //!< audio bytes of a frame: 588 stereo 16-bit frames
    CDDA_SUBCODESIZE = 16,    //!< Q sub-code bytes of a frame
    CDDA_BLOCKSIZE = 2368,    //!< one frame as CDreadda delivers it
    CDDA_NUMSAMPLES = 1176,   //!< samples of a frame
    CD_LEADOUT_TRACK = 0xAA,  //!< track number reported for the lead-out
};

//! Drive states.
enum { CD_ERROR = 0, CD_NODISC = 1, CD_READY = 2, CD_PLAYING = 3, CD_PAUSED = 4, CD_STILL = 5, CD_CDROM = 6 };

//! One frame as read: audio (16-bit little-endian stereo), then the Q sub-code.
struct CDFRAME {
    unsigned char audio[CDDA_DATASIZE];
    unsigned char subcode[CDDA_SUBCODESIZE];
};

//! A time code: three BCD bytes.
struct CDTIMECODE {
    unsigned char minutes;
    unsigned char seconds;
    unsigned char frames;
};

//! What CDgetstatus reports.
struct CDSTATUS {
    int state;       //!< CD_READY when a disc with tracks is present
    int track;       //!< track at the read position
    int first;       //!< first track number
    int last;        //!< last track number
    int scsi_audio;  //!< nonzero when digital audio can be read
    int cur_block;   //!< read position, in frames from the start of the disc
};

//! Parser events.
enum CDDATATYPES { cd_audio = 0, cd_pnum = 1, cd_index = 2, cd_ptime = 3, cd_atime = 4 };

//! Parser callback: argument, event type, event data (Sample*, int*, CDTIMECODE*).
typedef void (*CDCALLBACKFUNC)(void* arg, CDDATATYPES type, void* data);

struct CDPLAYERImpl;
struct CDPARSERImpl;
typedef CDPLAYERImpl CDPLAYER;
typedef CDPARSERImpl CDPARSER;

//! Opens a drive or a ".cue" image; null dev: the default (CDAudioSettings). Null with errno set on failure.
CDPLAYER* CDopen(const char* dev, const char* mode);
//! Closes a drive; 1, or 0 for null.
int CDclose(CDPLAYER* cd);
//! Fills status; 1, or 0 on failure.
int CDgetstatus(CDPLAYER* cd, CDSTATUS* status);
//! Moves the read position to the start of track t; the frame number, or -1.
int CDseektrack(CDPLAYER* cd, int t);
//! Reads up to count frames at the read position; frames read (0 at error), position advanced.
int CDreadda(CDPLAYER* cd, CDFRAME* buf, int count);

//! A new parser without callbacks.
CDPARSER* CDcreateparser();
//! Deletes a parser.
void CDdeleteparser(CDPARSER* parser);
//! Registers (null func: removes) the callback of one event type.
void CDaddcallback(CDPARSER* parser, CDDATATYPES type, CDCALLBACKFUNC func, void* arg);
//! Calls the callbacks for one frame: audio, then program number (on change), track time, absolute time.
void CDparseframe(CDPARSER* parser, CDFRAME* frame);
//! Writes the six digits of tc at positions 0-1, 3-4 and 6-7 of s; a digit of 10 or more as '-'.
void CDtimetoa(char* s, CDTIMECODE tc);

#endif
