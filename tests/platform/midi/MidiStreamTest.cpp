// The MIDI library reading raw bytes from a FIFO: short messages, running
// status, system-exclusive messages reassembled whole, and the size limit.
#include <gtest/gtest.h>

#include <poll.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MidiFifo.h"
#include "platform/midi/Midi.h"

namespace {

// Collects events until count arrived (or a generous deadline passed).
std::vector<MDevent> receiveEvents(MDport port, std::size_t count)
{
    std::vector<MDevent> events;
    // 200 polls of at most 100 ms bound the wait to about 20 seconds when nothing arrives.
    for (int tries = 0; tries < 200 && events.size() < count; ++tries) {
        pollfd p{mdGetFd(port), POLLIN, 0};
        poll(&p, 1, 100);
        int waiting = mdGetWaitingEvents(port);
        // Takes everything that is waiting, so the result can exceed count; the callers' exact
        // size checks then catch a surplus event.
        for (int i = 0; i < waiting; ++i) {
            MDevent e;
            if (mdReceive(port, &e, 1) == 1) events.push_back(e);
        }
    }
    return events;
}

std::vector<unsigned char> sysexOf(const MDevent& e)
{
    // Copies msglen bytes, the 0xF0 and 0xF7 framing included. The event's own buffer is
    // untouched, and the tests release it with mdCallFree.
    return std::vector<unsigned char>(e.sysexmsg, e.sysexmsg + e.msglen);
}

TEST(MidiStreamTest, DecodesShortAndSystemExclusiveMessages)
{
    // Must come before the port is opened, because the constructor sets the variable that names
    // the input.
    MidiFifo fifo;
    ASSERT_EQ(mdInit(), 1);
    MDport port = mdOpenInPort(nullptr);
    ASSERT_NE(port, nullptr);
    mdSetStampMode(port, 1);
    std::vector<unsigned char> longSysex = {0xF0, 0x15};
    // The mask keeps data bytes below 0x80; a set high bit would mark a status byte. The whole
    // message is 2 + 1000 + 1 = 1003 bytes.
    for (int i = 0; i < 1000; ++i) longSysex.push_back(static_cast<unsigned char>(i & 0x7F));
    longSysex.push_back(0xF7);
    // 0x41 0x00 comes without a status byte and so reuses 0x90. These bytes make four events: two
    // note messages, a system-exclusive one and a controller change. The long message written next
    // is the fifth.
    std::vector<unsigned char> bytes = {0x90, 0x40, 0x7F, 0x41, 0x00,  // running status
                                        0xF0, 0x15, 0x10, 0x00, 0x44, 0xF7, 0xB0, 0x07, 0x64};
    ASSERT_TRUE(fifo.write(bytes));
    ASSERT_TRUE(fifo.write(longSysex));
    std::vector<MDevent> events = receiveEvents(port, 5);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].msg[0], 0x90);
    EXPECT_EQ(events[0].msg[1], 0x40);
    EXPECT_EQ(events[1].msg[0], 0x90) << "running status gives the status back";
    EXPECT_EQ(events[1].msg[1], 0x41);
    EXPECT_EQ(events[2].msg[0], 0xF0);
    EXPECT_EQ(sysexOf(events[2]), (std::vector<unsigned char>{0xF0, 0x15, 0x10, 0x00, 0x44, 0xF7}));
    EXPECT_EQ(events[3].msg[0], 0xB0);
    EXPECT_EQ(events[3].msg[2], 0x64);
    EXPECT_EQ(sysexOf(events[4]), longSysex) << "pieces are put together";
    EXPECT_GT(events[4].stamp, 0);
    for (auto& e : events) mdCallFree(e.sysexmsg);
    mdClosePort(port);
}

TEST(MidiStreamTest, OverlongSystemExclusiveIsDroppedAndTheNextKept)
{
    MidiFifo fifo;
    MDport port = mdOpenInPort(nullptr);
    ASSERT_NE(port, nullptr);
    std::vector<unsigned char> huge = {0xF0};
    // The resize counts the leading 0xF0, so with the end byte the message is 70 * 1024 + 1 =
    // 71681 bytes, more than the FIFO can hold at once.
    huge.resize(70 * 1024, 0x01);
    huge.push_back(0xF7);
    std::vector<unsigned char> next = {0xF0, 0x15, 0x10, 0x00, 0x45, 0xF7};
    // The FIFO holds 64 KiB: write while the port drains it.
    std::size_t at = 0;
    std::vector<MDevent> events;
    while (at < huge.size()) {
        std::size_t n = std::min<std::size_t>(4096, huge.size() - at);
        ASSERT_TRUE(
            fifo.write(std::vector<unsigned char>(huge.begin() + at, huge.begin() + at + n)));
        at += n;
        // Asking for the count is what makes the port read the FIFO during this loop. It must stay
        // 0 even after the piece with the final 0xF7, since the overlong message yields no event.
        int waiting = mdGetWaitingEvents(port);
        EXPECT_EQ(waiting, 0);
    }
    ASSERT_TRUE(fifo.write(next));
    events = receiveEvents(port, 1);
    // Exactly one event, equal to next, shows that decoding picks up again at the following 0xF0.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(sysexOf(events[0]), next);
    mdCallFree(events[0].sysexmsg);
    mdClosePort(port);
}

TEST(MidiStreamTest, WithoutAnyInputThereIsNoInterface)
{
    // No sound device here: the sequencer cannot be opened.
    unsetenv("ORELANE_MIDI_INPUT");
    // The null port expected below holds only where no interface exists, so a machine that has one
    // skips the test.
    if (mdInit() >= 1) GTEST_SKIP() << "this machine has a MIDI sequencer";
    EXPECT_EQ(mdOpenInPort(nullptr), nullptr);
    setenv("ORELANE_MIDI_INPUT", "stream:/nonexistent/fifo", 1);
    EXPECT_EQ(mdOpenInPort(nullptr), nullptr);
    unsetenv("ORELANE_MIDI_INPUT");
}

}  // namespace
