// The playback event queue: selection, order, growth and the descriptor.
#include <gtest/gtest.h>
#include <poll.h>

#include "movie/api/MVevents.h"
#include "movie/internal/MVeventQueue.h"

namespace {

// Takes the event queue through its whole life in one sequence: a send before it exists, the
// default selection, growth under load, then draining in order. The descriptor is polled with a
// zero timeout at each stage, so a wrong state fails at once instead of hanging. The steps depend
// on each other, and the first send must stay ahead of mvGetEventFD.
bool readable(int fd)
{
    struct pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// One test: the queue is process-wide and created once.
TEST(EventQueue, SelectionOrderGrowthAndDescriptor)
{
    // Before the queue exists, events are dropped.
    EXPECT_EQ(__mvEV_SendEventFor(1, 0, 0, MV_EVENT_MASK_STOP), 0);
    int fd = -1;
    ASSERT_EQ(mvGetEventFD(&fd), 0);
    EXPECT_EQ(mvPendingEvents(), 0);
    EXPECT_FALSE(readable(fd));
    MVevent none{};
    // A value no event here uses, so reading 0 afterwards proves the peek wrote to the struct.
    none.kind = 99;
    mvPeekEvent(&none);
    EXPECT_EQ(none.kind, 0) << "an empty queue copies a zeroed event";

    EXPECT_EQ(mvGetSelectEvents(), 12);
    __mvEV_SendEventFor(5, 1, 0, MV_EVENT_MASK_FRAME);
    __mvEV_SendEventFor(5, 1, 0, MV_EVENT_MASK_SLOW_PLAY);
    EXPECT_EQ(mvPendingEvents(), 0) << "frame and slow-play events are not selected by default";

    // 30 adds 2 and 16 to the default 12, which lets all four kinds through.
    mvSetSelectEvents(30);
    const int bits[] = {MV_EVENT_MASK_FRAME, MV_EVENT_MASK_STOP, MV_EVENT_MASK_ERROR,
                        MV_EVENT_MASK_SLOW_PLAY};
    // Each send carries 2011, but only error events may deliver it: i = 2 arrives as kind 3 with
    // 2011, i = 0 as kind 1 with 0.
    for (int i = 0; i < 11; ++i) __mvEV_SendEventFor(MVid(100 + i), i, 2011, bits[i % 4]);
    EXPECT_EQ(mvPendingEvents(), 11);
    EXPECT_EQ(__mvEV_RingSize(), 20);
    EXPECT_TRUE(readable(fd));

    MVevent first{}, again{};
    mvPeekEvent(&first);
    mvPeekEvent(&again);
    EXPECT_EQ(first.movie, MVid(100));
    EXPECT_EQ(again.movie, MVid(100));
    EXPECT_EQ(mvPendingEvents(), 11);

    for (int i = 0; i < 11; ++i) {
        EXPECT_TRUE(readable(fd)) << "while " << 11 - i << " are pending";
        MVevent e{};
        ASSERT_EQ(mvNextEvent(&e), 0);
        EXPECT_EQ(e.movie, MVid(100 + i));
        EXPECT_EQ(e.frame, i);
        EXPECT_EQ(e.kind, i % 4 + 1);
        EXPECT_EQ(e.error, e.kind == MV_EVENT_ERROR ? 2011 : 0) << "kind " << e.kind;
    }
    EXPECT_FALSE(readable(fd));
    __mvEV_SendEventFor(7, 3, 0, MV_EVENT_MASK_STOP);
    EXPECT_TRUE(readable(fd));
    MVevent e{};
    mvNextEvent(&e);
    EXPECT_FALSE(readable(fd));
    EXPECT_EQ(__mvEV_RingSize(), 20) << "the ring never shrinks";
    // Puts the default selection back, since the queue outlives this test.
    mvSetSelectEvents(12);
}

}  // namespace
