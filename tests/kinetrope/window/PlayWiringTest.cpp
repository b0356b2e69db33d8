// A player window shared through a relay played by a test socket: user
// actions go out and move nothing until the echo, echoes move the window,
// and a lost relay leaves the window working on its own.
#include <gtest/gtest.h>

#include <Xm/MessageB.h>

#include <string>

#include "LoopbackPeer.h"
#include "MadeMovies.h"
#include "PlayAppChild.h"
#include "Vk/VkErrorDialog.h"
#include "Vk/VkMenuItem.h"
#include "Vk/VkMenuToggle.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/transport/SharedTransport.h"
#include "kinetrope/view/VkMoviePreview.h"
#include "kinetrope/window/Play.h"
#include "kinetrope/window/PlayTransport.h"
#include "kinetrope/window/PlayWindow.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// Set by the test before the child starts, as sharedSession takes no path.
std::string moviePath;  // read by the child

// Runs the application's events until pred holds, for about 20 s at most: 2000 rounds with a sleep
// of 10 ms. The result is pred asked once more.
template <typename P>
bool pump(P pred)
{
    for (int i = 0; i < 2000 && !pred(); ++i) {
        while (XtAppPending(theApplication->appContext())) {
            XtAppProcessEvent(theApplication->appContext(), XtIMAll);
        }
        if (!pred()) usleep(10000);
    }
    return pred();
}

// Counted in answerError, so an error is counted only when it was really up and has been answered.
int errorPosts = 0;

// Answers the error dialog's wait as a user would.
void answerError(XtPointer, XtIntervalId*)
{
    // Until the dialog is up, the function sets itself a new timeout of 20 ms. After one answer it
    // stops, so a single timer answers a single message.
    Widget d = getTheErrorDialog()->lastPosted();
    if (d && XtIsManaged(d)) {
        ++errorPosts;
        XtCallCallbacks(XmMessageBoxGetChild(d, XmDIALOG_OK_BUTTON), XmNactivateCallback, nullptr);
        return;
    }
    XtAppAddTimeOut(theApplication->appContext(), 20, answerError, nullptr);
}

int sharedSession(PlayApp*)
{
    // Listens before the transport opens, so the connection finds a port to reach. accept then
    // gives the relay's end of it.
    LoopbackListener listener;
    int status = 0;
    auto* shared = new SharedTransport("sharedTransport", "otherhost", 0, &status);
    if (shared->open(".", listener.port()) != 0) return check(false, "relay reached");
    LoopbackPeer relay = listener.accept();

    auto* document = new Composition();
    const char* message = nullptr;
    document->openFile(moviePath.c_str(), 0, &message);
    auto* window = new PlayWindow("Kinetrope", document);
    Play* play = window->controller();
    // Joined before the window is shown, so the player is already shared when its movie is bound.
    play->setSharedTransport(shared);
    window->show();
    int f = check(pump([&] { return play->view()->isBound(); }), "bound");

    // A user time from the panel goes to the relay and moves nothing yet.
    int64_t before = document->getCurrentTime();
    MediaTime_CBStruct user{1200, 600, false};
    // Announces the time as the panel does for a user's action; false marks it as not coming from
    // playback.
    play->transport()->callCallbacks(MediaTransport::currentTimeChangedCallback, &user);
    SharedMessage sent = relay.receiveMessage(SharedMessage::kHeaderSize + 12);
    f += check(sent.type() == SHARED_SEEK, "a seek of type 7 went out");
    f += check(sent.payloadTime() == 1200 && sent.payloadTimeScale() == 600, "with the time");
    // The message has arrived and the test has not answered it, so a time that changed by now
    // would have been changed by the window itself.
    f += check(document->getCurrentTime() == before, "nothing moves before the echo");

    // The echo moves the window.
    relay.send(SharedMessage::time(SHARED_SEEK, 1200, 600));
    f += check(pump([&] { return document->getCurrentTime() != before; }), "the echo moves it");

    // A ruler selection goes out as the document's global selection.
    document->setGlobalSelection(new MediaSelection(10, 5, 25));
    // All zero on purpose: the message still has to carry 10, 5 and 25, which only the document's
    // selection holds.
    MediaSelectionChanged_CBStruct sel{0, 0, 0};
    play->transport()->callCallbacks(MediaTransport::selectionChangedCallback, &sel);
    SharedMessage selection = relay.receiveMessage(SharedMessage::kHeaderSize + 20);
    f += check(selection.type() == SHARED_SELECTION && selection.selectionStart() == 10 &&
                   selection.selectionDuration() == 5 && selection.selectionTimeScale() == 25,
               "the global selection went out");
    relay.send(SharedMessage::selection(0, 0, 0));
    f += check(pump([&] { return document->getGlobalSelection() == nullptr; }),
               "an echo of scale 0 clears the selection");

    // Speed travels in hundredths as 16 unsigned bits, so -50 goes out as 65486 and has to be read
    // back as signed to give -0.5.
    relay.send(SharedMessage::simple(SHARED_SPEED, static_cast<uint16_t>(-50)));
    f += check(pump([&] { return play->view()->getPlaySpeed() == -0.5; }), "speed -0.5");

    // The relay goes: one message, then local work.
    XtAppAddTimeOut(theApplication->appContext(), 20, answerError, nullptr);
    // Closed only after the timer is set, because the error dialog waits for an answer and nothing
    // else here gives one.
    relay.close();
    f += check(pump([&] { return errorPosts == 1 && play->sharedTransport() == nullptr; }),
               "one message and the window goes local");
    int64_t now = document->getCurrentTime();
    // 2400/600 is four seconds, away from the two seconds the echo set. The check follows without
    // a pump: with no relay to wait for, the panel's action takes effect at once.
    MediaTime_CBStruct local{2400, 600, false};
    play->transport()->callCallbacks(MediaTransport::currentTimeChangedCallback, &local);
    f += check(document->getCurrentTime() != now, "local work after the loss");
    // Going local does not bring back the entries that sharing turned off.
    f += check(!XtIsSensitive(window->findItem("fileMenuName", "edit_prefs")->baseWidget()),
               "Preferences stay inactive");
    f += check(!XtIsSensitive(window->findItem("viewMenuName", "view_playEveryFrame")->baseWidget()),
               "Play Every Frame stays inactive");
    // Counted again at the end, as the local action must not try the lost relay and raise a second
    // error.
    f += check(errorPosts == 1, "one message only");
    return f;
}

TEST(PlayWiringTest, SharedWindowFollowsTheRelayAndGoesLocalWhenItIsLost)
{
    TempDir temp;
    // 100 frames at 25 per second last four seconds, which takes in both times the session seeks
    // to, 2 s and 4 s.
    moviePath = makeMovie(temp.file("clip.mv"), {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                                            DM_TOP_TO_BOTTOM, 25.0, 100}});
    ASSERT_FALSE(moviePath.empty());
    EXPECT_EQ(inChild({}, sharedSession), 0);
}

}  // namespace
