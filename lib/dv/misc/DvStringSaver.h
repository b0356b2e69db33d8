// Quoting and unquoting of one string of the saved path text. Both calls
// share one buffer: a result is valid until the next call of either.
#ifndef LIB_DV_MISC_DVSTRINGSAVER_H
#define LIB_DV_MISC_DVSTRINGSAVER_H

//! Static quoting helpers of the saved path text.
class DvStringSaver {
public:
    DvStringSaver() = delete;

    //! The quoted, backslash-escaped form of text.
    static const char* saveString(const char* text);
    //! The unquoted string at s, s advanced past its closing quote; null
    //! (s unchanged when no quote starts there) when it is incomplete.
    static const char* restoreString(char*& s);
};

#endif
