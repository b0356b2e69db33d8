// The hidden header before every counted text of string cells (private to
// the string type and the text arena). A text lives in its own malloc'ed
// block or inside an arena block; either way its count owns it.
#ifndef LIB_DV_TYPES_DVCOUNTEDTEXT_H
#define LIB_DV_TYPES_DVCOUNTEDTEXT_H

#include <cstddef>
#include <cstdint>

namespace dvtext {

//! Eight bytes before the characters.
struct Header {
    uint32_t count;  //!< references; IMMORTAL for the shared texts
    uint32_t block;  //!< 0: own block; else bytes back to the arena block
};

//! The count of texts that are never freed: the shared ones, and any text
//! whose count would overflow (it is kept rather than freed too early).
constexpr uint32_t IMMORTAL = UINT32_MAX;

//! Counted texts alive now.
extern size_t live;

inline Header* header(const char* text)
{
    return reinterpret_cast<Header*>(const_cast<char*>(text) - sizeof(Header));
}

}  // namespace dvtext

#endif
