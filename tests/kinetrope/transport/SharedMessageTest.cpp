// The shared transport's wire bytes and their reassembly from pieces.
#include <gtest/gtest.h>

#include <vector>

#include "kinetrope/transport/SharedMessage.h"
#include "kinetrope/transport/SharedStream.h"

namespace {

// Copies the used part of the buffer, so comparing two results checks the length along with the
// bytes.
std::vector<unsigned char> bytesOf(const SharedMessage& m)
{
    return std::vector<unsigned char>(m.bytes, m.bytes + m.size);
}

TEST(SharedMessageTest, SeekAndSettingsBytes)
{
    // Numbers go out high byte first. The 8-byte header holds the length 0x0C = 12 and the type 7;
    // the payload is an 8-byte time, 0x012C = 300, and a 4-byte scale, 0x0258 = 600.
    EXPECT_EQ(
        bytesOf(SharedMessage::time(SHARED_SEEK, 300, 600)),
        (std::vector<unsigned char>{0x00, 0x01, 0x00, 0x0C, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x00, 0x02, 0x58}));
    // A simple message has no payload: its value sits in the last two header bytes. As 16 bits,
    // -200 is 65536 - 200 = 65336 = 0xFF38.
    EXPECT_EQ(bytesOf(SharedMessage::simple(SHARED_SPEED, static_cast<uint16_t>(-200))),
              (std::vector<unsigned char>{0, 1, 0, 0, 0, 6, 0xFF, 0x38}));
    // The payload is 8 + 8 + 4 = 20 bytes, and with the 8-byte header the size is 28. The start of
    // -1 shows that reading back keeps the sign; building a message does not refuse it.
    SharedMessage s = SharedMessage::selection(-1, 5, 600);
    EXPECT_EQ(s.size, 28u);
    EXPECT_EQ(s.length(), 20);
    EXPECT_EQ(s.selectionStart(), -1);
    EXPECT_EQ(s.selectionDuration(), 5);
    EXPECT_EQ(s.selectionTimeScale(), 600);
}

TEST(SharedMessageTest, StreamYieldsWholeMessagesFromPieces)
{
    SharedMessage seek = SharedMessage::time(SHARED_SEEK, 300, 600);
    SharedStream stream;
    SharedMessage out;
    // The stream is asked before each byte is added, so it is tried with 0 to 19 of the 20 bytes,
    // including the point at 8 where the header is whole but the payload is absent.
    for (std::size_t i = 0; i < seek.size; ++i) {
        EXPECT_EQ(stream.next(out, true), SharedStream::Result::NeedMore) << i;
        stream.append(seek.bytes + i, 1);
    }
    ASSERT_EQ(stream.next(out, true), SharedStream::Result::Message);
    EXPECT_EQ(out.payloadTime(), 300);
    EXPECT_EQ(out.payloadTimeScale(), 600u);
    // Handing out the message also removed it; otherwise the same seek would come out again.
    EXPECT_EQ(stream.next(out, true), SharedStream::Result::NeedMore);
}

TEST(SharedMessageTest, StreamChecksHeaders)
{
    // Lenient reading passes over a foreign magic or an unknown type, while strict reading breaks
    // on them. A length that is too large or does not fit a known type breaks both. The first two
    // rows hold just a header, so the verdict has to come before any payload arrives.
    struct {
        const char* what;
        std::vector<unsigned char> bytes;
        SharedStream::Result lenient, strict;
    } cases[] = {
        {"40-byte payload",
         {0, 1, 0, 40, 0, 7, 0, 0},
         SharedStream::Result::Broken,
         SharedStream::Result::Broken},
        {"seek without its payload",
         {0, 1, 0, 0, 0, 7, 0, 0},
         SharedStream::Result::Broken,
         SharedStream::Result::Broken},
        {"start with a payload",
         {0, 1, 0, 4, 0, 9, 0, 0, 1, 2, 3, 4},
         SharedStream::Result::Broken,
         SharedStream::Result::Broken},
        {"type 0",
         {0, 1, 0, 0, 0, 0, 0, 0},
         SharedStream::Result::Ignored,
         SharedStream::Result::Broken},
        {"unknown type with payload",
         {0, 1, 0, 4, 0, 12, 0, 0, 1, 2, 3, 4},
         SharedStream::Result::Ignored,
         SharedStream::Result::Broken},
        {"wrong magic",
         {0, 2, 0, 0, 0, 9, 0, 0},
         SharedStream::Result::Ignored,
         SharedStream::Result::Broken},
    };
    for (const auto& c : cases) {
        // Each mode gets a stream of its own, so nothing left by the lenient run can influence the
        // strict one.
        for (bool strict : {false, true}) {
            SharedStream stream;
            stream.append(c.bytes.data(), c.bytes.size());
            SharedMessage out;
            EXPECT_EQ(stream.next(out, strict), strict ? c.strict : c.lenient) << c.what;
        }
    }
    // A skipped message leaves the next one whole.
    SharedStream stream;
    // The skip has to cover 8 header bytes and 4 payload bytes. Dropping the header alone would
    // make 1, 2, 3, 4 the start of the next header.
    const unsigned char unknown[] = {0, 1, 0, 4, 0, 12, 0, 0, 1, 2, 3, 4};
    SharedMessage start = SharedMessage::simple(SHARED_START, 0);
    stream.append(unknown, sizeof unknown);
    stream.append(start.bytes, start.size);
    SharedMessage out;
    // One call skips one message and says so, even with a good one waiting behind it. A reader has
    // to call again after Ignored.
    EXPECT_EQ(stream.next(out, false), SharedStream::Result::Ignored);
    ASSERT_EQ(stream.next(out, false), SharedStream::Result::Message);
    EXPECT_EQ(out.type(), SHARED_START);
}

}  // namespace
