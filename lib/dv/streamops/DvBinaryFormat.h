// Fixed facts of the binary data file: its identifying bytes and the sizes
// of its header and table entries. All words in the file are big-endian.
#ifndef LIB_DV_STREAMOPS_DVBINARYFORMAT_H
#define LIB_DV_STREAMOPS_DVBINARYFORMAT_H

#include <cstdint>

namespace dvbinary {

//! The 24 text bytes that open the data.
constexpr char magicText[24] = {'$', 'O', 'r', 'e', 'l', 'a', 'n', 'e', ' ', 'B', 'i', 'n',
                                'a', 'r', 'y', ' ', 'D', 'a', 't', 'a', '\r', '\n', 0, 0};
constexpr uint32_t magicWord = 0xA43C3E14u;   //!< word at offset 24
constexpr uint32_t byteOrderWord = 0x01020304u; //!< word at offset 28
constexpr unsigned identifyingBytes = 28;      //!< magic text and magic word
constexpr unsigned headerSize = 64;            //!< the fixed header
constexpr unsigned attribEntrySize = 8;        //!< code, section index
constexpr unsigned sectionEntrySize = 12;      //!< kind, offset, length
constexpr unsigned blockEntrySize = 20;        //!< offset, first, count, size, records

//! Header word offsets.
enum HeaderField : unsigned {
    H_MAGIC_WORD = 24,
    H_BYTE_ORDER = 28,
    H_RESERVED = 32,
    H_TOTAL_LENGTH = 36,
    H_N_ATTRIBS = 40,
    H_ATTRIB_TABLE = 44,
    H_N_SECTIONS = 48,
    H_SECTION_TABLE = 52,
    H_N_BLOCKS = 56,
    H_BLOCK_TABLE = 60
};

//! Section kinds.
enum SectionKind : uint32_t {
    SECTION_QUARKS = 1,  //!< a quark section of one unique-string type
    SECTION_HEAP = 2     //!< the string heap
};

//! True when p (28 bytes) starts a binary data file.
bool isBinaryData(const void* p);

}  // namespace dvbinary

#endif
