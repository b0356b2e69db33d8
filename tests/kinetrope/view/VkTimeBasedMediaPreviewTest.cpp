// Absolute positioning and zoom bounds of the media view bases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MadeMovies.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "kinetrope/view/VkTimeBasedMediaPreview.h"
#include "movie/api/MVtime.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// A view that records the times it was given and announced.
class RecordingView : public VkTimeBasedMediaPreview {
public:
    using VkTimeBasedMediaPreview::VkTimeBasedMediaPreview;
    void newCurrentTime_CB(VkCallbackObject*, void*, void* callData) override
    {
        given.push_back(*static_cast<MediaTime_CBStruct*>(callData));
    }
    void newTrackStructure_CB(VkCallbackObject*, void*, void*) override {}
    void newMediaContent_CB(VkCallbackObject*, void*, void*) override {}
    void gotoTimecode(const DMtimecode&) override {}
    std::vector<MediaTime_CBStruct> given;
};

void announced(VkCallbackObject*, void* log, void* data)
{
    static_cast<std::vector<MediaTime_CBStruct>*>(log)->push_back(
        *static_cast<MediaTime_CBStruct*>(data));
}

TEST(VkTimeBasedMediaPreviewTest, GotoAbsoluteTimeKeepsWithinTheMovie)
{
    TempDir temp;
    // 300 frames at 30 a second, in the movie's time scale 600: 6000 units.
    std::string name = makeMovie(temp.file("clip.mv"),
                                 {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                             DM_TOP_TO_BOTTOM, 30.0, 300}});
    ASSERT_FALSE(name.empty());
    Composition document(name.c_str(), 0);
    ASSERT_EQ(mvSetMovieTimeScale(document.getMovie(), 600), 0);
    RecordingView view("view", &document);
    std::vector<MediaTime_CBStruct> log;
    view.addCallback(VkTimeBasedMediaPreview::currentTimeChangedCallback, &announced, &log);

    const struct {
        int64_t time, scale;
        int64_t wantTime;
        uint32_t wantScale;
    } cases[] = {
        {-5, 30, 0, 600},        // below 0: 0 in the larger scale
        {15, 30, 300, 600},      // within: converted to the larger scale
        {300, 1200, 300, 1200},  // a finer scale is kept
        {10, 1, 5999, 600},      // the end: the duration - 1 in the movie's scale
        {6000, 600, 5999, 600},  // exactly the end is past it
        {5999, 600, 5999, 600},
    };
    for (const auto& c : cases) {
        view.given.clear();
        log.clear();
        view.gotoAbsoluteTime(c.time, c.scale);
        ASSERT_EQ(view.given.size(), 1u);
        ASSERT_EQ(log.size(), 1u);
        for (const auto& t : {view.given[0], log[0]}) {
            EXPECT_EQ(t.time, c.wantTime) << c.time << "/" << c.scale;
            EXPECT_EQ(t.timeScale, c.wantScale) << c.time << "/" << c.scale;
            EXPECT_FALSE(t.fromPlayback);
        }
    }
}

TEST(VkTimeBasedMediaPreviewTest, ZoomOutsideTheBoundsIsIgnored)
{
    RecordingView view("view", static_cast<Composition*>(nullptr));
    double lo = 0, hi = 0;
    view.getZoomBounds(&lo, &hi);
    EXPECT_EQ(lo, 1.0);
    EXPECT_EQ(hi, 1.0);
    view.setZoom(2.0);
    EXPECT_EQ(view.getZoom(), 1.0);
}

}  // namespace
