/*
 * Recognises binary data by the magic text plus the big-endian word after it, reading 28 bytes.
 */
#include "lib/dv/streamops/DvBinaryFormat.h"

#include <cstring>

#include "platform/base/ByteOrder.h"

bool dvbinary::isBinaryData(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return std::memcmp(b, magicText, sizeof magicText) == 0 &&
           byteorder::readBE32(b + H_MAGIC_WORD) == magicWord;
}
