// The notice frames: round trip, limits, and garbled mailboxes.
#include <gtest/gtest.h>

#include <string>

#include "Vk/VkMsgWire.h"

namespace {

VkMsgWireNotice sample()
{
    VkMsgWireNotice n;
    n.name = "SyncTerrovSliders";
    // The explicit length 4 keeps the NUL bytes; built from the literal alone, the first string
    // would stop at its leading \x00 and be empty. The last argument covers a zero-length value
    // with a non-zero mode.
    n.args = {{0, std::string("\x00\x00\x30\x39", 4)}, {0, "form"}, {0, std::string("\x3f\x00\x00\x00", 4)}, {2, ""}};
    return n;
}

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

TEST(VkMsgWire, FramesRoundTripInOrder)
{
    std::string box;
    ASSERT_TRUE(vkMsgEncode(sample(), box));
    VkMsgWireNotice q;
    q.name = "QuerySyncTerrovSliders";
    ASSERT_TRUE(vkMsgEncode(q, box));
    // Starting at -1 shows that the decoder writes the count even when nothing was dropped.
    int dropped = -1;
    auto got = vkMsgDecode(bytes(box), box.size(), &dropped);
    EXPECT_EQ(dropped, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "SyncTerrovSliders");
    ASSERT_EQ(got[0].args.size(), 4u);
    EXPECT_EQ(got[0].args[0].bytes, std::string("\x00\x00\x30\x39", 4));
    EXPECT_EQ(got[0].args[1].bytes, "form");
    EXPECT_EQ(got[0].args[3].mode, 2);
    EXPECT_EQ(got[1].name, "QuerySyncTerrovSliders");
    EXPECT_TRUE(got[1].args.empty());
    // Big-endian header: magic, then the body length.
    EXPECT_EQ(box.substr(0, 4), "VKM1");
}

TEST(VkMsgWire, RefusesWhatDoesNotFit)
{
    std::string box;
    VkMsgWireNotice big = sample();
    // The payload alone is as large as a whole frame may be, so the name and the other arguments
    // push it over.
    big.args.push_back({0, std::string(kVkMsgMaxFrame, 'x')});
    EXPECT_FALSE(vkMsgEncode(big, box));
    VkMsgWireNotice many;
    many.name = "n";
    many.args.resize(kVkMsgMaxArgs + 1);
    EXPECT_FALSE(vkMsgEncode(many, box));
    VkMsgWireNotice unnamed;
    EXPECT_FALSE(vkMsgEncode(unnamed, box));
    // All three refusals share this box, so a refused notice must leave no partial bytes behind.
    EXPECT_TRUE(box.empty());
}

TEST(VkMsgWire, GarbledMailboxesNeverCrashAndKeepGoodFrames)
{
    std::string good;
    ASSERT_TRUE(vkMsgEncode(sample(), good));
    // A frame whose inside lies about an argument length is skipped; the
    // next frame still decodes.
    std::string lying = good;
    // Index 33 is 8 header bytes, 2 + 17 for the name, 2 for the argument count, 1 for the mode
    // and 3 into the length: its low byte. The length goes from 4 to 127, more than the frame
    // holds, while the header stays intact so the decoder can find the next frame.
    lying[8 + 2 + 17 + 2 + 1 + 3] = '\x7f';
    int dropped = 0;
    auto got = vkMsgDecode(bytes(lying + good), lying.size() + good.size(), &dropped);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(dropped, 1);
    // A broken header ends decoding.
    std::string cases[] = {
        "garbage bytes that are not a frame",
        good.substr(0, good.size() - 1),
        std::string("VKM1\xff\xff\xff\xff", 8),
        std::string("VKM1\x00\x00\x00\x01", 8),
        good + "VKM",
    };
    // Only the last case yields a notice: its whole frame decodes and the three-byte tail counts
    // as one drop. The count is not reset between calls, so the decoder must overwrite it rather
    // than add to it.
    for (const std::string& c : cases) {
        got = vkMsgDecode(bytes(c), c.size(), &dropped);
        EXPECT_EQ(dropped, 1);
        EXPECT_LE(got.size(), 1u);
    }
    EXPECT_TRUE(vkMsgDecode(nullptr, 0).empty());
    // Every prefix of a valid mailbox decodes without reading past its end.
    std::string two = good + good;
    for (size_t n = 0; n <= two.size(); ++n) vkMsgDecode(bytes(two), n);
}

}  // namespace
