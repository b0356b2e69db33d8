// The library anchor and the revision-text holder have no effect.
#include <gtest/gtest.h>

#include "lib/dg/misc/Dg.h"
#include "lib/dg/misc/RCSId.h"

TEST(Dg, InitCanBeCalledAnyNumberOfTimes)
{
    for (int i = 0; i < 3; i++)
        Dg::init();
    SUCCEED();
}

TEST(RCSId, KeepsNothing)
{
    RCSId id("$Id: DgTest.cpp,v 1.1 2026/12/17 20:30:00 orelane Exp $");
    EXPECT_EQ(sizeof id, 1u);
    RCSId none(nullptr);
    (void)none;
}
