// The error number, its detail text and the message table.
#include "movie/internal/MVerrno.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Keeps a thread's last error as three parts: the number, an optional detail text and the number
// that text was written for. The setters keep the parts in step, and mvGetErrorStr joins the
// table's message with the detail only when the number asked about is the detail's own. Code that
// sets number and detail separately must set the number first, since __mvSetErrorDetail ties the
// text to the current number. All of this state is per thread, so no lock is taken.
thread_local int tErrno = 0;
thread_local char tDetail[MV_ERROR_TEXT_SIZE];
// The error number the detail was written for: a detail never outlives
// its failure into the message of another.
thread_local int tDetailErrno = 0;
// Library messages and system texts have separate buffers, so fetching a system text leaves an
// earlier library message intact.
thread_local char tMessage[MV_ERROR_TEXT_SIZE];
thread_local char tSystemText[256];

struct Message {
    int code;
    const char* text;
};

// Looked up by code, so the order is free and gaps are allowed: 2056 has no entry and gets the
// unknown-error text. An entry may hold one "%s" at most, as a second would be shown literally.
const Message kMessages[] = {
    {2001, "Bad movie or track ID"},
    {2002, "This machine does not support GL RGB mode. Cannot display movies"},
    {2003, "File is not a movie file or is an unsupported format"},
    {2004, "Unable to allocate memory"},
    {2005, "mvGrabTesselGL()/mvReleaseTesselGL() called out of order"},
    {2006, "Editing a movie requires write access to the file"},
    {2007, "Unsupported QuickTime(tm) Feature: %s"},
    {2008, "Internal movie library error"},
    {2009, "No track of requested type"},
    {2010, "Only audio and image tracks are supported"},
    {2011, "Frame number is out of range for track"},
    {2012, "Unknown image compression scheme"},
    {2013, "Unsupported image compression scheme"},
    {2014, "Frame sizes not the same when copying between tracks"},
    {2015, "Destination movie in mvOptimize is not empty"},
    {2016, "A QuickTime(tm) movie must have an image track"},
    {2017, "QuickTime(tm) codecs (libqt) not present"},
    {2018, "Bad settings for audio track: %s"},
    {2019, "Bad settings for image track: %s"},
    {2020, "Bad settings for movie"},
    {2021, "Space for in-memory movie is too small"},
    {2022, "Error in compression library: %s"},
    {2023, "Image format not supported for playback"},
    {2024, "Values for user parameters must be strings: %s"},
    {2025, "Parameter value supplied is of the wrong type: %s"},
    {2026, "An MPEG-1 movie must have an image track"},
    {2027, "Unsupported MPEG-1 feature: %s"},
    {2028, "Bad parameter passed by user"},
    {2029, "Time Value Passed is out of range"},
    {2030, "Function has not been implemented for TesselGL"},
    {2031, "No suitable visual can be found"},
    {2032, "Cannot create Pixmap"},
    {2033, "Cannot create Open GL Pixmap"},
    {2034, "Cannot create Open GL Rendering Context"},
    {2035, "Error occured in making rendering context current"},
    {2036, "Error occured in OpenGL rendering"},
    {2037, "Function undefined for track object"},
    {2038, "Internal Error: Edit List Corrupted"},
    {2039, "Boundary Type Unknown Error"},
    {2040, "Dynamic Linking Error: %s"},
    {2041, "Port in use"},
    {2042, "Scheduler thread died unexpectedly"},
    {2043, "Out of context"},
    {2044, "Buffer size was not big enough to hold requested data"},
    {2045, "Parameter out of range"},
    {2046, "Audio library error: %s"},
    {2047, "OMFI Toolkit error: %s"},
    {2048, "Unsupported OMFI feature: %s"},
    {2049, "Different Q tables detected between frames. Not supported in OMFI files."},
    {2050, "Video Library Error: %s"},
    {2051, "Unsupported"},
    {2052, "Process was cancelled by user"},
    {2053, "No data was rendered"},
    {2054, "Cannot Save Edited Movie as VRL format.  Please flatten to single image/audio "
           "tracks or save as another format."},
    {2055, "All chunks in an audio track should have the same rate"},
    {2057, "Unsupported AVI Feature: %s"},
    {2058, "Function not implemented for OpenGL"},
    {2059, "Write to movie file failed (ran out of space)"},
    {2060, "Read from movie file failed (corrupted file)"},
};

const char* messageText(int code)
{
    for (const Message& m : kMessages)
        if (m.code == code) return m.text;
    return "Unknown movie library error";
}

// The only conversion a message holds is one "%s": substitute it by hand so
// no text of ours is ever used as a printf format. Cut at 1023 characters.
void formatMessage(char* out, const char* text, const char* detail)
{
    std::string_view t(text);
    std::string result;
    size_t at = t.find("%s");
    if (at == std::string_view::npos) {
        result = text;
    } else {
        // For 2022 the "%s" is found at 30, so the first 30 characters are kept, the detail
        // follows, and the tail from 32 is empty. With no detail the message just ends after the
        // colon.
        result.assign(text, at);
        result += detail;
        result += text + at + 2;
    }
    // One byte is held back for the terminator, which memcpy does not write.
    size_t n = std::min<size_t>(result.size(), MV_ERROR_TEXT_SIZE - 1);
    std::memcpy(out, result.data(), n);
    out[n] = '\0';
}

}  // namespace

void __mvSetErrno(int errcode)
{
    // Putting back the number a failure set keeps its detail.
    if (errcode != tDetailErrno) {
        // Setting 2004 after a detailed 2022 drops the detail, and going back to 2022 afterwards
        // does not recover it.
        tDetail[0] = '\0';
        tDetailErrno = errcode;
    }
    tErrno = errcode;
}

int __mvGetErrno(void)
{
    return tErrno;
}

// Hands out the live buffer, not a copy: the next detail set on this thread changes the text under
// the caller.
char* __mvErrorDetail(void)
{
    return tDetail;
}

void __mvSetErrorDetail(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    // Longer text is cut to fit and still terminated. The arguments must not point into tDetail
    // itself, for instance through __mvErrorDetail, because vsnprintf does not allow source and
    // target to overlap.
    std::vsnprintf(tDetail, sizeof tDetail, format, ap);
    va_end(ap);
    // If the detail were written while the number is still 0, a following __mvSetErrno(2007) would
    // find a mismatch and erase it.
    tDetailErrno = tErrno;
}

// Sets text and number together, so no order of calls matters. The caller still owns ap and must
// end it, and cannot read further arguments from it.
void __mvSetErrorV(int errcode, const char* format, va_list ap)
{
    std::vsnprintf(tDetail, sizeof tDetail, format, ap);
    tDetailErrno = errcode;
    tErrno = errcode;
}

void __mvSetError(int errcode, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    __mvSetErrorV(errcode, format, ap);
    va_end(ap);
}

int mvGetErrno(void)
{
    return tErrno;
}

void mvClearErrno(void)
{
    // Going through __mvSetErrno also discards a detail left by a numbered failure.
    __mvSetErrno(0);
}

const char* mvGetErrorStr(int errcode)
{
    // This form of strerror_r returns a pointer that may be to a fixed system string and not to
    // tSystemText, so the return value must be used and the buffer not read directly. Zero and
    // negative numbers come this way too.
    if (errcode < 2000) return strerror_r(errcode, tSystemText, sizeof tSystemText);
    formatMessage(tMessage, messageText(errcode), errcode == tDetailErrno ? tDetail : "");
    return tMessage;
}
