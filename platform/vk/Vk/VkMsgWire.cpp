/*
 * Turns notices into length-prefixed frames and a mailbox's bytes back into notices. vkMsgEncode
 * builds the body first, then appends magic, body length and body to the caller's string, so
 * several frames can share one buffer. vkMsgDecode steps through such a buffer by those lengths
 * and hands each body to parseBody. Both directions apply the same limits on name length, argument
 * count, mode and frame size.
 */
#include "Vk/VkMsgWire.h"

#include <cstring>

#include "platform/base/ByteOrder.h"

namespace {
const char kMagic[4] = {'V', 'K', 'M', '1'};

void putBE16(std::string& s, unsigned v)
{
    unsigned char b[2];
    byteorder::writeBE16(b, static_cast<uint16_t>(v));
    s.append(reinterpret_cast<char*>(b), 2);
}

void putBE32(std::string& s, uint32_t v)
{
    unsigned char b[4];
    byteorder::writeBE32(b, v);
    s.append(reinterpret_cast<char*>(b), 4);
}

// Parses one frame body; false when it is inconsistent.
bool parseBody(const unsigned char* p, size_t n, VkMsgWireNotice& notice)
{
    size_t at = 0;
    if (n < 2) return false;
    size_t nameLen = byteorder::readBE16(p);
    at = 2;
    // at never passes n, so the unsigned n - at cannot wrap, however large the length it is
    // compared with.
    if (nameLen == 0 || nameLen > kVkMsgMaxName || n - at < nameLen) return false;
    notice.name.assign(reinterpret_cast<const char*>(p + at), nameLen);
    // The patterns property separates names with '\0', so a name containing one is refused.
    if (notice.name.find('\0') != std::string::npos) return false;
    at += nameLen;
    if (n - at < 2) return false;
    size_t argc = byteorder::readBE16(p + at);
    at += 2;
    if (argc > kVkMsgMaxArgs) return false;
    for (size_t i = 0; i < argc; ++i) {
        if (n - at < 5) return false;
        int mode = p[at];
        uint32_t len = byteorder::readBE32(p + at + 1);
        at += 5;
        if (mode > 2 || n - at < len) return false;
        notice.args.push_back(VkMsgWireArg{mode, std::string(reinterpret_cast<const char*>(p + at), len)});
        at += len;
    }
    // Bytes left over after the last argument make the body inconsistent too.
    return at == n;
}
}  // namespace

bool vkMsgEncode(const VkMsgWireNotice& notice, std::string& out)
{
    if (notice.name.empty() || notice.name.size() > kVkMsgMaxName ||
        notice.args.size() > kVkMsgMaxArgs) {
        return false;
    }
    // Built apart from out, so a check that fails midway leaves out unchanged. Name "Hi" with one
    // 3-byte argument gives a body of 2 + 2 + 2 + 1 + 4 + 3 = 14 bytes and a frame of 22.
    std::string body;
    putBE16(body, static_cast<unsigned>(notice.name.size()));
    body += notice.name;
    putBE16(body, static_cast<unsigned>(notice.args.size()));
    for (const VkMsgWireArg& a : notice.args) {
        if (a.mode < 0 || a.mode > 2) return false;
        body += static_cast<char>(a.mode);
        if (a.bytes.size() > kVkMsgMaxFrame) return false;
        putBE32(body, static_cast<uint32_t>(a.bytes.size()));
        body += a.bytes;
    }
    if (body.size() + 8 > kVkMsgMaxFrame) return false;
    out.append(kMagic, 4);
    putBE32(out, static_cast<uint32_t>(body.size()));
    out += body;
    return true;
}

std::vector<VkMsgWireNotice> vkMsgDecode(const unsigned char* data, size_t length, int* dropped)
{
    std::vector<VkMsgWireNotice> notices;
    int bad = 0;
    size_t at = 0;
    while (data && at < length) {
        if (length - at < 8 || memcmp(data + at, kMagic, 4) != 0) {
            ++bad;  // no frame boundary to resynchronise on: drop the rest
            break;
        }
        uint32_t bodyLen = byteorder::readBE32(data + at + 4);
        // The frame limit includes the 8 header bytes, so a body may have at most 65536 - 8 =
        // 65528.
        if (bodyLen > kVkMsgMaxFrame - 8 || length - at - 8 < bodyLen) {
            ++bad;
            break;
        }
        VkMsgWireNotice notice;
        if (parseBody(data + at + 8, bodyLen, notice)) {
            notices.push_back(std::move(notice));
        } else {
            ++bad;
        }
        // Reached for a rejected body as well, so that costs one notice and decoding goes on at
        // the next frame.
        at += 8 + bodyLen;
    }
    if (dropped) *dropped = bad;
    return notices;
}
