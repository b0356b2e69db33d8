// Error numbers of the movie library and their texts. Each thread has its
// own error number and detail text, so a playback thread's failure never
// replaces the application's between its failing call and mvGetErrno.
#ifndef MOVIE_API_MVERRORS_H
#define MOVIE_API_MVERRORS_H

//! The library's own error numbers (below 2000: system error numbers).
enum MVerrorcode {
    MV_BAD_ID = 2001,
    MV_NO_RGBMODE = 2002,
    MV_BAD_FILE_FORMAT = 2003,
    MV_NOMEM = 2004,
    MV_TESSELGL_ORDER = 2005,
    MV_READONLY = 2006,
    MV_QT_UNSUPPORTED = 2007,
    MV_INTERNAL = 2008,
    MV_NO_TRACK = 2009,
    MV_BAD_TRACK_MEDIUM = 2010,
    MV_FRAME_OUT_OF_RANGE = 2011,
    MV_UNKNOWN_COMPRESSION = 2012,
    MV_UNSUPPORTED_COMPRESSION = 2013,
    MV_FRAME_SIZE_MISMATCH = 2014,
    MV_OPTIMIZE_NOT_EMPTY = 2015,
    MV_QT_NEEDS_IMAGE = 2016,
    MV_NO_LIBQT = 2017,
    MV_BAD_AUDIO_SETTINGS = 2018,
    MV_BAD_IMAGE_SETTINGS = 2019,
    MV_BAD_MOVIE_SETTINGS = 2020,
    MV_MEMORY_TOO_SMALL = 2021,
    MV_COMPRESSION_ERROR = 2022,
    MV_IMAGE_FORMAT_PLAYBACK = 2023,
    MV_USERPARAM_NOT_STRING = 2024,
    MV_PARAM_WRONG_TYPE = 2025,
    MV_MPEG1_NEEDS_IMAGE = 2026,
    MV_MPEG1_UNSUPPORTED = 2027,
    MV_BAD_PARAM = 2028,
    MV_TIME_OUT_OF_RANGE = 2029,
    MV_TESSELGL_UNIMPLEMENTED = 2030,
    MV_NO_VISUAL = 2031,
    MV_NO_PIXMAP = 2032,
    MV_NO_GLXPIXMAP = 2033,
    MV_NO_GLXCONTEXT = 2034,
    MV_MAKECURRENT_FAILED = 2035,
    MV_GL_ERROR = 2036,
    MV_UNDEFINED_FOR_TRACK = 2037,
    MV_EDIT_LIST_CORRUPT = 2038,
    MV_BAD_BOUNDARY_TYPE = 2039,
    MV_DSO_ERROR = 2040,
    MV_PORT_IN_USE = 2041,
    MV_SCHEDULER_DIED = 2042,
    MV_OUT_OF_CONTEXT = 2043,
    MV_BUFFER_TOO_SMALL = 2044,
    MV_PARAM_OUT_OF_RANGE = 2045,
    MV_AUDIO_ERROR = 2046,
    MV_OMFI_ERROR = 2047,
    MV_OMFI_UNSUPPORTED = 2048,
    MV_OMFI_QTABLES = 2049,
    MV_VIDEO_ERROR = 2050,
    MV_UNSUPPORTED = 2051,
    MV_CANCELLED = 2052,
    MV_NO_DATA_RENDERED = 2053,
    MV_VRL_NEEDS_FLAT = 2054,
    MV_AUDIO_RATE_MISMATCH = 2055,
    MV_AVI_UNSUPPORTED = 2057,
    MV_OPENGL_UNIMPLEMENTED = 2058,
    MV_WRITE_FAILED = 2059,
    MV_READ_FAILED = 2060
};

//! The calling thread's error number (0: none).
int mvGetErrno(void);
//! Sets the calling thread's error number back to 0.
void mvClearErrno(void);
//! Text of an error number: the system's below 2000, the library's message
//! with the detail in place of "%s", else "Unknown movie library error".
//! Library texts live in a per-thread buffer until the thread's next call.
const char* mvGetErrorStr(int errcode);

#endif
