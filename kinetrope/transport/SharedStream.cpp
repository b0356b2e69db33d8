/*
 * Queues received bytes and cuts them into messages, judging each header as soon as its eight
 * bytes are there, before the payload arrives.
 */
#include "kinetrope/transport/SharedStream.h"

#include <cstring>

#include "platform/base/ByteOrder.h"

void SharedStream::append(const unsigned char* data, std::size_t count)
{
    _bytes.insert(_bytes.end(), data, data + count);
}

SharedStream::Result SharedStream::next(SharedMessage& out, bool strict)
{
    if (_bytes.size() < SharedMessage::kHeaderSize) return Result::NeedMore;
    uint16_t magic = byteorder::readBE16(_bytes.data());
    std::size_t length = byteorder::readBE16(_bytes.data() + 2);
    uint16_t type = byteorder::readBE16(_bytes.data() + 4);
    // This bound keeps total within the 28 bytes of out.bytes for the copy below.
    if (length > SharedMessage::kMaxPayload) return Result::Broken;
    bool known = magic == SharedMessage::kMagic && type >= 1 && type <= 9;
    if (known && length != sharedPayloadLength(type)) return Result::Broken;
    if (!known && strict) return Result::Broken;
    std::size_t total = SharedMessage::kHeaderSize + length;
    // Nothing has been consumed yet, so a later call reads the same header again once more bytes
    // are appended.
    if (_bytes.size() < total) return Result::NeedMore;
    std::memcpy(out.bytes, _bytes.data(), total);
    out.size = total;
    _bytes.erase(_bytes.begin(), _bytes.begin() + static_cast<std::ptrdiff_t>(total));
    return known ? Result::Message : Result::Ignored;
}
