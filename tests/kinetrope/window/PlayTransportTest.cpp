// The transport panel on a display: the volume dial both ways, the time
// label rewritten only on a new text, and the frame steps.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <Xm/Xm.h>

#include <memory>
#include <string>
#include <vector>

#include "MadeMovies.h"
#include "Vk/VkMsgApp.h"
#include "VkTestSupport.h"
#include "Vr/VrDial.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "kinetrope/window/PlayTransport.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// Both functions have the toolkit's callback shape: self is the log given to addCallback as client
// data, and data points at the payload, which is copied here because the vectors are read after
// the call has ended.
struct PanelLog {
    std::vector<float> volumes;
    std::vector<MediaTime_CBStruct> times;
    static void volume(VkCallbackObject*, void* self, void* data)
    {
        static_cast<PanelLog*>(self)->volumes.push_back(
            static_cast<PlayVolume_CBStruct*>(data)->volume);
    }
    static void time(VkCallbackObject*, void* self, void* data)
    {
        static_cast<PanelLog*>(self)->times.push_back(*static_cast<MediaTime_CBStruct*>(data));
    }
};

class PlayTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 50 images at 25 per second make two seconds, so the time 1200/600 used below is the
        // movie's end and reads as frame 50.
        std::string name = makeMovie(temp.file("clip.mv"),
                                     {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                                 DM_TOP_TO_BOTTOM, 25.0, 50}});
        ASSERT_FALSE(name.empty());
        document = std::make_unique<Composition>(name.c_str(), 0);
        ASSERT_FALSE(document->isScratchFile());
        shell = XtVaAppCreateShell("panel", "VkTest", topLevelShellWidgetClass,
                                   testApp()->display(), XmNwidth, 400, nullptr);
        panel = std::make_unique<PlayTransport>("transport", shell, document.get());
        panel->addCallback(PlayTransport::volumeChangedCallback, &PanelLog::volume, &log);
        panel->addCallback(PlayTransport::currentTimeChangedCallback, &PanelLog::time, &log);
        XtRealizeWidget(shell);
        // The dial must be viewable before a test reads it or calls its callbacks, so the events
        // of mapping the shell are run first.
        ASSERT_TRUE(runUntil([&] { return isViewable(panel->volumeDial()); }));
    }
    void TearDown() override
    {
        // The panel goes while the shell it was built under still exists. Its document outlives
        // both, since the fixture releases that only afterwards.
        panel.reset();
        XtDestroyWidget(shell);
        runIdle();
    }
    int dialValue()
    {
        int v = 0;
        XtVaGetValues(panel->volumeDial(), XmNvalue, &v, nullptr);
        return v;
    }
    // Calls the dial's drag callbacks with a made value. The dial's own XmNvalue is not touched,
    // so the panel can learn the value only from the struct.
    void dragTo(int value)
    {
        VrDialCallbackStruct cb{XmCR_DRAG, nullptr, value};
        XtCallCallbacks(panel->volumeDial(), XmNdragCallback, &cb);
    }

    // Declared before the document so that it is destroyed after it: the movie file's directory
    // stays for as long as the document does.
    TempDir temp;
    std::unique_ptr<Composition> document;
    Widget shell = nullptr;
    std::unique_ptr<PlayTransport> panel;
    PanelLog log;
};

TEST_F(PlayTransportTest, VolumeDialFollowsAndAnnounces)
{
    EXPECT_EQ(dialValue(), 360) << "the movie's volume 1.0 at start";
    // The dial runs from 270 to 360, so a volume shows at 270 + 90 * volume: 0.5 gives 270 + 45 =
    // 315.
    const struct {
        float volume;
        int dial;
    } shown[] = {{0.5f, 315}, {0.0f, 270}, {1.0f, 360}};
    for (const auto& c : shown) {
        PlayVolume_CBStruct v{c.volume};
        panel->newVolume_CB(nullptr, nullptr, &v);
        EXPECT_EQ(dialValue(), c.dial) << c.volume;
    }
    dragTo(360);
    dragTo(270);
    dragTo(315);
    // The way back is (value - 270) / 90, so 315 gives 0.5. Exactly three entries also show that
    // the newVolume_CB calls above announced nothing, so a volume told to the panel is not sent
    // out again.
    EXPECT_EQ(log.volumes, (std::vector<float>{1.0f, 0.0f, 0.5f}));
    panel->enableDial(false);
    EXPECT_FALSE(XtIsSensitive(panel->volumeDial()));
}

TEST_F(PlayTransportTest, LabelIsSetOnlyWhenItsTextChanges)
{
    // Counted from here, as building the panel may have set the label already.
    int before = panel->labelUpdates();
    MediaTime_CBStruct t{1200, 600, true};
    panel->newCurrentTime_CB(nullptr, nullptr, &t);
    EXPECT_EQ(compoundText(panel->timeLabel(), XmNlabelString), "2.00");
    EXPECT_EQ(panel->labelUpdates(), before + 1);
    panel->newCurrentTime_CB(nullptr, nullptr, &t);
    // 2400/1200 is two seconds, as 1200/600 is. The numbers differ and the text does not, so the
    // panel has to compare the text and not the time struct.
    MediaTime_CBStruct same{2400, 1200, true};
    panel->newCurrentTime_CB(nullptr, nullptr, &same);
    EXPECT_EQ(panel->labelUpdates(), before + 1) << "the same text is not set again";

    // A new unit rewrites the label from the last time told, with no new time needed: 2 s at 25
    // frames per second is 50.
    TimeUnitType frames = TIME_UNIT_FRAMES;
    panel->newTimeUnit_CB(nullptr, nullptr, &frames);
    EXPECT_EQ(compoundText(panel->timeLabel(), XmNlabelString), "50");
    EXPECT_EQ(panel->labelUpdates(), before + 2);
}

TEST_F(PlayTransportTest, FrameStepsMoveOneFrameInTheImageRateScale)
{
    MediaTime_CBStruct start{400, 2500, false};  // frame 4
    panel->newCurrentTime_CB(nullptr, nullptr, &start);
    panel->framefwdButtonActivate();
    ASSERT_EQ(log.times.size(), 1u);
    // Compared by cross-multiplying, so the scale the panel chooses does not matter: frame 5 is
    // 500/2500, or 0.2 s.
    EXPECT_EQ(log.times[0].time * 2500, 500 * static_cast<int64_t>(log.times[0].timeScale))
        << log.times[0].time << "/" << log.times[0].timeScale;
    EXPECT_FALSE(log.times[0].fromPlayback);
    panel->framebackActivate();
    panel->framebackActivate();
    ASSERT_EQ(log.times.size(), 3u);
    // Two steps back from frame 5 end at frame 3, which is 300/2500. The test never tells the
    // panel the times it announced, so each step has to start where the last one ended.
    EXPECT_EQ(log.times[2].time * 2500, 300 * static_cast<int64_t>(log.times[2].timeScale));
}

}  // namespace
