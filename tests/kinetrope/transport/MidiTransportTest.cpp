// The control-station transport fed through the real MIDI layer from a
// FIFO: keys, jog batches, foreign messages, and no input at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MidiFifo.h"
#include "TransportLog.h"
#include "Vk/VkMsgApp.h"
#include "VkTestSupport.h"
#include "kinetrope/transport/MidiTransport.h"

namespace {

using Bytes = std::vector<unsigned char>;
// Both keys are whole system-exclusive messages, F0 to F7, and differ in the value byte alone:
// 0x44 is announced as "begin", 0x45 as "stop".
const Bytes kPlayKey = {0xF0, 0x15, 0x10, 0x00, 0x44, 0xF7};
const Bytes kStopKey = {0xF0, 0x15, 0x10, 0x00, 0x45, 0xF7};

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class MidiTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        transport = std::make_unique<MidiTransport>("midi");
        ASSERT_TRUE(transport->isActive());
        MediaTime_CBStruct zero{0, 600, false};
        transport->newCurrentTime_CB(nullptr, nullptr, &zero);
        log.watch(*transport);
    }
    // Writes the bytes in one write, then a stop key as a marker, and answers
    // what was announced before the marker.
    std::vector<std::string> announcedFor(const Bytes& bytes)
    {
        // A "stop" left from an earlier call would satisfy the wait below at once, so the log is
        // emptied before anything is written.
        log.seen.clear();
        EXPECT_TRUE(fifo.write(bytes));
        EXPECT_TRUE(fifo.write(kStopKey));
        // The FIFO keeps order, so once the marker's stop is logged, whatever the bytes caused is
        // logged too. The bytes must hold no stop key of their own, or the wait could end on that
        // one.
        EXPECT_TRUE(runUntil([&] { return !log.seen.empty() && log.seen.back() == "stop"; }));
        std::vector<std::string> before = log.seen;
        if (!before.empty()) before.pop_back();
        return before;
    }

    // Declared before the transport, so it exists when SetUp creates the transport and is
    // destroyed after it.
    MidiFifo fifo;
    std::unique_ptr<MidiTransport> transport;
    TransportLog log;
};

TEST_F(MidiTransportTest, StationMessagesBecomeTransportActions)
{
    // Jog counts are signed 7-bit values: 0x7E is 126 - 128 = -2, so 3 and -2 in one batch leave
    // one step, announced once as 1/72. In the last row the unknown command 0x02 stops the parse,
    // so the play key behind it does nothing.
    struct {
        const char* what;
        Bytes bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"play key down", kPlayKey, {"begin 1.000000"}},
        {"play key up", {0xF0, 0x15, 0x10, 0x00, 0x04, 0xF7}, {}},
        {"other key", {0xF0, 0x15, 0x10, 0x00, 0x47, 0xF7}, {}},
        {"jog 3 then -2 in one batch",
         join({{0xF0, 0x15, 0x10, 0x01, 0x03, 0xF7}, {0xF0, 0x15, 0x10, 0x01, 0x7E, 0xF7}}),
         {"time 1/72"}},
        {"jog then key in one message: the move comes first",
         {0xF0, 0x15, 0x10, 0x01, 0x05, 0x10, 0x00, 0x44, 0xF7},
         {"time 1/12", "begin 1.000000"}},  // 1/72 + 5/72
        {"another maker", {0xF0, 0x43, 0x10, 0x00, 0x44, 0xF7}, {}},
        {"notes and controllers", {0x90, 0x3C, 0x7F, 0x80, 0x3C, 0x00, 0xB0, 0x07, 0x64}, {}},
        {"unknown command ends the message",
         {0xF0, 0x15, 0x10, 0x02, 0x00, 0x10, 0x00, 0x44, 0xF7},
         {}},
    };
    // The rows share one transport and its time: the jog of 5 counts from the 1/72 an earlier row
    // left. Moving, adding or removing a jog row changes the expected times after it.
    for (const auto& c : cases) {
        EXPECT_EQ(announcedFor(c.bytes), c.expected) << c.what;
    }
}

// Jog steps are held back and added up, so a key in the same message has to release them first.
// Otherwise the stop would be logged ahead of the move.
TEST_F(MidiTransportTest, WheelStepsBeforeAStopAreAppliedFirst)
{
    log.seen.clear();
    ASSERT_TRUE(fifo.write({0xF0, 0x15, 0x10, 0x01, 0x05, 0x10, 0x00, 0x45, 0xF7}));
    // This message holds a stop itself, which announcedFor would take for its marker, so the test
    // waits for two entries instead.
    EXPECT_TRUE(runUntil([&] { return log.seen.size() >= 2; }));
    EXPECT_EQ(log.seen, (std::vector<std::string>{"time 5/72", "stop"}));
}

// Messages cut before a command's value, from a time of 1 s: the closing
// F7 is no value, and what came whole before it still acts.
TEST_F(MidiTransportTest, AValueCutOffIsIgnored)
{
    // 0xC4 has its high bit set and would become the play value 0x44 if that bit were masked off;
    // the empty expectation shows that it is refused. The whole jog before a cut one gives 72/72 +
    // 5/72 = 77/72.
    struct {
        const char* what;
        Bytes bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"a jog cut before its count", {0xF0, 0x15, 0x10, 0x01, 0xF7}, {}},
        {"a key cut before its value", {0xF0, 0x15, 0x10, 0x00, 0xF7}, {}},
        {"a whole jog, then a cut one", {0xF0, 0x15, 0x10, 0x01, 0x05, 0x10, 0x01, 0xF7}, {"time 77/72"}},
        {"a status byte as a key's value", {0xF0, 0x15, 0x10, 0x00, 0xC4, 0xF7}, {}},
    };
    for (const auto& c : cases) {
        // Going back to 600/600 before each row keeps the rows independent of one another, unlike
        // a table whose jogs add up.
        MediaTime_CBStruct second{600, 600, false};
        transport->newCurrentTime_CB(nullptr, nullptr, &second);
        EXPECT_EQ(announcedFor(c.bytes), c.expected) << c.what;
    }
}

TEST(MidiTransportParseTest, CutMessagesEndWithoutReadingPastThem)
{
    // parsesysex is called directly below, so the parser is tested without an input or the event
    // loop.
    MidiTransport t("midi");  // no input named: inactive
    EXPECT_FALSE(t.isActive());
    TransportLog log;
    log.watch(t);
    struct {
        Bytes bytes;
        // The count can be smaller than the buffer and even 0, as for a lone F0. The whole key
        // gives 5 of 6 bytes, leaving the closing F7, so a caller that loops over a buffer must
        // move on by itself when it gets 0.
        std::size_t consumed;
    } cases[] = {
        {{0xF0, 0x15, 0x10, 0x00}, 2},  // the cut triple ends it
        {{0xF0, 0x15, 0x10}, 2},
        {{0xF0, 0x15}, 1},
        {{0xF0}, 0},
        {{0xF0, 0x15, 0x10, 0x00, 0x44, 0xF7}, 5},
    };
    for (const auto& c : cases) {
        // An exact-size copy: reading past it is a fault the sanitizer sees.
        std::unique_ptr<unsigned char[]> exact(new unsigned char[c.bytes.size()]);
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        EXPECT_EQ(t.parsesysex(exact.get(), c.bytes.size()), c.consumed);
    }
    // The log covers all five rows: the cut ones added nothing, and the whole play key was
    // announced during the call itself.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"begin 1.000000"}));
}

TEST(MidiTransportNoInputTest, WithoutMidiNothingIsAnnounced)
{
    testApp();
    // The variable belongs to the whole process, so it is removed here in case something set it
    // earlier.
    unsetenv("ORELANE_MIDI_INPUT");
    MidiTransport t("midi");
    EXPECT_FALSE(t.isActive());
    TransportLog log;
    log.watch(t);
    // Called by hand, since no input exists to trigger it; it has to return without announcing
    // anything.
    t.midiEvent();
    EXPECT_TRUE(runIdle());
    EXPECT_TRUE(log.seen.empty());
}

}  // namespace
