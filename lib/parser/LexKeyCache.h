// The identifiers a lexer has met, with their interned keys and the
// keyword each stands for in the keyword lists as they were when it was
// last looked up. The identifiers of a configuration repeat a great deal:
// this spares each repetition the interning table and the keyword lists.
#ifndef LIB_PARSER_LEXKEYCACHE_H
#define LIB_PARSER_LEXKEYCACHE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lib/parser/LexKeyword.h"

//! Cache of identifier keys.
class LexKeyCache {
public:
    //! One identifier.
    struct Entry {
        const char* key = nullptr;                //!< interned text; null for a free slot
        unsigned length = 0;                      //!< its length
        uint32_t hash = 0;                        //!< its hash
        const __LexKeyword* keyword = nullptr;    //!< its keyword, or null
        unsigned generation = 0;                  //!< keyword lists keyword was found in
    };

    LexKeyCache();

    //! The hash of no text; each character goes in with hashStep.
    static constexpr uint32_t HASH_START = 5381;
    //! The hash with one more character.
    static uint32_t hashStep(uint32_t h, char c) { return h * 33 + static_cast<unsigned char>(c); }

    //! The entry of the n bytes at text (whose hash is h), made on the
    //! first meeting with intern (which takes a NUL-terminated copy, made
    //! in buffer). When intern gives nothing (out of memory), a passing
    //! entry over buffer.
    Entry& find(const char* text, unsigned n, uint32_t h, char* buffer, const char* (*intern)(const char*));

private:
    void grow();

    std::vector<Entry> _slots;  //!< open addressing, a power of two
    size_t _used;               //!< slots taken
    Entry _passing;             //!< given when interning failed
};

#endif
