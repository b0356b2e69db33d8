/*
 * Checks and cuts text by the UTF-8 byte rules. sequenceLength judges one position, and
 * utf8Repaired and utf8Length walk the text with it, moving on by one byte where it answers 0, so
 * bad input cannot stall them. utf8Prefix and utf8PopBack do not test for well-formed text: they
 * step back over continuation bytes, and so find character borders in text that is already UTF-8,
 * such as the result of utf8Repaired.
 */
#include "platform/base/Utf8.h"

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed sequence at text[i], or 0.
size_t sequenceLength(const std::string& text, size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return 1;
    size_t length;
    unsigned long value;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        // Continuation bytes, 0xC0 and 0xC1 (which could only begin overlong forms) and 0xF5
        // upwards cannot lead a sequence.
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; k++) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(c)) return 0;
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static const unsigned long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // For example E0 80 80 has the right shape for three bytes, but its value 0 is below 0x800.
    if (value < kSmallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    return length;
}

}  // namespace

std::string utf8Repaired(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(text, i);
        if (length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            const unsigned char c = static_cast<unsigned char>(text[i++]);
            // Only bytes from 0x80 up get here, and each becomes two: 0xE9 gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8Prefix(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return text;
    // text[end] is the first byte left out. If it continues a character, that whole character must
    // go: C3 A9 cut to one byte gives an empty text.
    size_t end = maxBytes;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end]))) end--;
    return text.substr(0, end);
}

size_t utf8Length(const std::string& text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(text, i);
        i += length > 0 ? length : 1;
        count++;
    }
    return count;
}

void utf8PopBack(std::string& text)
{
    if (text.empty()) return;
    size_t end = text.size() - 1;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end]))) end--;
    text.erase(end);
}
