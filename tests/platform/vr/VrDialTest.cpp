// The dial's mapping between pointer angles and values.
#include <gtest/gtest.h>

#include "Vr/VrDial.h"

TEST(VrDial, AnglesAndValuesMapOverTheSweep)
{
    // A volume knob: 270 (silent) at 225 degrees to 360 (full) at -45 degrees.
    struct Case {
        double angle;
        int value;
    } cases[] = {
        {225, 270}, {90, 315}, {-45, 360}, {315, 360}, {180, 285}, {0, 345},
        {-80, 360},  // below the knob, nearer the maximum's end
        {260, 270},  // below the knob, nearer the minimum's end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VrDialValueForAngle(c.angle, 270, 360, 225, 270), c.value) << c.angle;
    }
    EXPECT_DOUBLE_EQ(VrDialAngleForValue(315, 270, 360, 225, 270), 90.0);
    EXPECT_DOUBLE_EQ(VrDialAngleForValue(400, 270, 360, 225, 270), -45.0);
    EXPECT_EQ(VrDialValueForAngle(10, 5, 5, 225, 270), 5);  // empty range
}
