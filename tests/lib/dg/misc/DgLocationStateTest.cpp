// Location states: the saved text written byte for byte, the reader's
// leniency and rejections, round trips, and the camera put back relative
// to the object of the path.
#include <gtest/gtest.h>

#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/dg/misc/DgInit.h"
#include "lib/dg/misc/DgLocationState.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvSafePath.h"

namespace {

// Captures the output of saveToFile() in memory, so tests can compare it byte for byte without a
// temporary file.
std::string written(const DgLocationState& state)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    state.saveToFile(file);
    // The stream must be closed before buffer and size are used, since they are only brought up to
    // date by a flush or close. The buffer then belongs to the caller, hence the free().
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// The state read from text (null when rejected) and how far it read.
DgLocationState* read(const std::string& text, size_t* consumed = nullptr)
{
    // The reader takes a modifiable character pointer and advances it, so it works on a private
    // copy. The distance from the start of the copy is the number of characters consumed. The
    // caller owns the returned state.
    std::string copy = text;
    char* cursor = &copy[0];
    DgLocationState* state = DgLocationState::restoreFromString(cursor);
    if (consumed) *consumed = size_t(cursor - &copy[0]);
    return state;
}

class DgLocationStateTest : public testing::Test {
protected:
    static void SetUpTestSuite() { DgInit::init(); }
    void SetUp() override
    {
        _camera = new SoPerspectiveCamera;
        _camera->ref();
        _camera->position.setValue(0.0f, 5.0f, 10.0f);
    }
    void TearDown() override { _camera->unref(); }
    SoPerspectiveCamera* _camera = nullptr;
};

TEST_F(DgLocationStateTest, StateWithoutAPathWritesTheExactText)
{
    SoSeparator* root = new SoSeparator;
    root->ref();
    DgLocationState state(nullptr, root, _camera);
    // With no path, neither a path nor an offsets part is written. The camera's default
    // orientation appears as axis (0,0,1) with angle 0, and every number has six decimals.
    EXPECT_EQ(written(state),
              "location(position(0.000000,5.000000,10.000000), orientation(0.000000,0.000000,1.000000,0.000000))");
    // The outputs start with values the call must overwrite: a non-null pointer that is never
    // dereferenced and a count of -1.
    DvPath* live = reinterpret_cast<DvPath*>(1);
    int lost = -1;
    SbVec3f position;
    SbRotation orientation;
    // Moving the camera after the state was built shows that the state keeps the position it had
    // at construction: the result must still be (0,5,10).
    _camera->position.setValue(7, 7, 7);
    EXPECT_TRUE(state.getPositionInfo(nullptr, root, live, lost, position, orientation));
    EXPECT_EQ(live, nullptr);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(position, SbVec3f(0, 5, 10));
    EXPECT_EQ(orientation, SbRotation::identity());
    root->unref();
}

TEST_F(DgLocationStateTest, ReaderAcceptsTheseTexts)
{
    struct Case {
        const char* text;
        SbVec3f position;
        SbVec3f axis;
        float angle;
    };
    // Parts may come in either order, with or without a comma between them, with extra spaces and
    // with shortened names such as pos, or and orient. An omitted number reads as zero, so (,,3)
    // gives (0,0,3). Text after the closing bracket does not cause rejection.
    const Case cases[] = {
        {"location(position(1,2,3) orientation(0,1,0,1.5))", {1, 2, 3}, {0, 1, 0}, 1.5f},
        {"location(orientation(0,0,1,0),position(1,2,3))", {1, 2, 3}, {0, 0, 1}, 0.0f},
        {"location ( pos(1,2,3), or(0,0,1,0) )", {1, 2, 3}, {0, 0, 1}, 0.0f},
        {"location(position( -1.5e1 , .25,3 ),orient(1,0,0,0.5))trailing", {-15, 0.25f, 3}, {1, 0, 0}, 0.5f},
        {"location(position(,,3), orientation(0,0,1,0))", {0, 0, 3}, {0, 0, 1}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t consumed = 0;
        DgLocationState* state = read(c.text, &consumed);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getPosition(), c.position);
        SbVec3f axis;
        float angle;
        state->getOrientation().getValue(axis, angle);
        EXPECT_NEAR(angle, c.angle, 1e-5f);
        // A rotation by zero has no meaningful axis, so the axis is compared only for a real turn.
        // The tolerance allows for rounding, as the rotation is stored as a quaternion and
        // converted back.
        if (c.angle != 0.0f) {
            EXPECT_TRUE(axis.equals(c.axis, 1e-5f));
        }
        // No closing bracket may remain unread, so the cursor must have passed the end of the
        // location, though trailing text can be left over.
        EXPECT_EQ(std::string(c.text).substr(consumed).find(')'), std::string::npos);
        delete state;
    }
}

TEST_F(DgLocationStateTest, ReaderRejectsTheseTexts)
{
    // Beyond the reasons noted beside them, the cases cover repeated parts, offsets placed before
    // the path, a path length that disagrees with its entries or with the number of offsets,
    // unknown names, wrong separators and leading space. The value 1e999 overflows to infinity and
    // is refused like inf.
    const char* const cases[] = {
        "location(position(1,2,3))",                                        // no orientation
        "location(orientation(0,0,1,0))",                                   // no position
        "location(path(1, Hierarchy), position(1,2,3), orientation(0,0,1,0))",  // path without offsets
        "location(offsets(none), path(1, Hierarchy), position(1,2,3), orientation(0,0,1,0))",
        "location(position(1,2,3), position(1,2,3), orientation(0,0,1,0))",
        "location(orientation(0,0,1,0), orientation(0,0,1,0), position(1,2,3))",
        "location(path(2, Hierarchy, Table), offsets(none), position(1,2,3), orientation(0,0,1,0))",
        "location(path(1, Hierarchy), offsets(none, none), position(1,2,3), orientation(0,0,1,0))",
        "location(path(1, Hierarchy), path(1, Hierarchy), offsets(none), position(1,2,3), orientation(0,0,1,0))",
        "location(pa(1, Hierarchy), offsets(none), position(1,2,3), orientation(0,0,1,0))",
        "location(position(1,2,3), orientation(0,0,1,0), wrong(1))",
        "location(position(1;2;3), orientation(0,0,1,0))",
        "location(position(1,2,3), orientation(0,0,1,0)",                   // no closing bracket
        "location(position(nan,2,3), orientation(0,0,1,0))",                // nowhere
        "location(position(1,inf,3), orientation(0,0,1,0))",
        "location(position(1,2,1e999), orientation(0,0,1,0))",
        " location(position(1,2,3), orientation(0,0,1,0))",
        "place(position(1,2,3), orientation(0,0,1,0))",
        "location(path(1, Hierarchy), offsets(offset(1,2)), position(1,2,3), orientation(0,0,1,0))",
        "location(path(1, Hierarchy), offsets(elsewhere), position(1,2,3), orientation(0,0,1,0))",
        "",
    };
    for (const char* text : cases) {
        DgLocationState* state = read(text);
        EXPECT_EQ(state, nullptr) << text;
        delete state;
    }
}

TEST_F(DgLocationStateTest, PathAndOffsetsRoundTripInAnyLocale)
{
    // The parts are in the writer's own order and number format; the reader accepts other layouts,
    // but only this one can come back identical.
    const std::string text =
        "location(path(2, Hierarchy(\"regions\"), HierarchyTable(\"\", \"north\")), "
        "position(1.500000,-2.000000,30.250000), orientation(0.000000,1.000000,0.000000,0.500000), "
        "offsets(none, offset(0.500000,1.000000,-2.000000)))";
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The string returned by setlocale() may be overwritten by the next call, so it is copied
    // before the locale changes.
    const std::string saved = old ? old : "C";
    // Both locales use a decimal comma, which would break numbers read or written by locale rules.
    // If neither is installed, the round trip runs in the current locale.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "fr_FR.UTF-8");
    DgLocationState* state = read(text);
    std::string again = state ? written(*state) : "";
    // The locale is restored before the first assertion, because a fatal failure returns at once
    // and would leave later tests in the changed locale.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(again, text);
    ASSERT_NE(state->getPath(), nullptr);
    EXPECT_EQ(state->getPath()->getLength(), 2u);
    // The flag starts true so that the "none" entry must actively clear it; the second call must
    // then set it again for the real offset.
    bool valid = true;
    state->getOffset(0, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(state->getOffset(1, valid), SbVec3f(0.5f, 1.0f, -2.0f));
    EXPECT_TRUE(valid);
    delete state;
}

}  // namespace
