// Two players on one shared transport, as two people at one screen use
// them: one relay, both pictures move on either's action, and each plays
// on alone once the relay is gone.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "ClipScreenTest.h"
#include "ProcessLinks.h"

namespace {

constexpr int kLastFrame = ClipMovie::frames - 1;

class SharedPlayTest : public ClipScreenTest {
protected:
    void SetUp() override
    {
        ClipScreenTest::SetUp();
        port = freeTcpPort();
        ASSERT_GT(port, 0);
    }

    // A player of the clip on the shared port, its window's left edge at x.
    std::unique_ptr<PlayerProcess> startSharing(int x)
    {
        return startPlayer({"-nofork", "-port", std::to_string(port), "-S",
                            std::to_string(x) + ",300", clip.path});
    }
    // The clip's window that is not `other`.
    Window awaitWindowBesides(Window other)
    {
        Window found = None;
        waitFor([&] {
            for (Window w : windowsNamed(screen.display(), "clip.mov")) {
                if (w != other) found = w;
            }
            return found != None;
        });
        return found;
    }
    // Whether place shows one frame for a while (a playing view changes
    // every 40 ms); the frame in *frame.
    bool settled(const ClipPlace& place, int* frame)
    {
        *frame = shown(place);
        return *frame >= 0 && holdsFor([&] { return shown(place) == *frame; }, 300);
    }
    // The relay: the child of the player that listens on the port.
    pid_t relayOf(pid_t player)
    {
        for (pid_t child : childrenOf(player)) {
            if (processAlive(child) && listensOn(child, port)) return child;
        }
        return -1;
    }
    // Whether player is connected to the port, and the relay holds the other end.
    bool joined(pid_t player, pid_t relay)
    {
        for (const TcpLink& mine : tcpLinksOf(player)) {
            if (!mine.established || mine.remotePort != port) continue;
            for (const TcpLink& theirs : tcpLinksOf(relay)) {
                if (theirs.established && theirs.localPort == port &&
                    theirs.remotePort == mine.localPort)
                    return true;
            }
        }
        return false;
    }
    // Whether a child of pid has ended with status and none runs.
    bool childrenEnded(pid_t pid, int status)
    {
        bool found = false;
        for (pid_t child : childrenOf(pid)) {
            if (processAlive(child)) return false;
            found = found || exitStatusOf(child) == status;
        }
        return found;
    }
    // Dismisses an error dialog by its default button.
    void dismiss(Window dialog)
    {
        screen.pointerTo(dialog, 10, 10);
        screen.focus(dialog);
        screen.key(XK_Return);
    }

    int port = 0;
};

TEST_F(SharedPlayTest, PlayersOnOnePortShareOneRelayThenPlayAloneWhenItIsGone)
{
    auto first = startSharing(0);
    ClipPlace a = frames->awaitFirst(screen, screen.awaitWindow("clip.mov"));
    ASSERT_NE(a.window, None) << first->errors();
    pid_t relay = -1;
    ASSERT_TRUE(waitFor([&] {
        return (relay = relayOf(first->pid())) > 0 && joined(first->pid(), relay);
    })) << "the first player forks the relay and connects to it";

    auto second = startSharing(640);
    ClipPlace b = frames->awaitFirst(screen, awaitWindowBesides(a.window));
    ASSERT_NE(b.window, None) << second->errors();
    EXPECT_TRUE(waitFor([&] { return joined(second->pid(), relay); }))
        << "the second player joins the first's relay";
    EXPECT_TRUE(waitFor([&] { return childrenEnded(second->pid(), 1); }))
        << "the second's own relay found the port taken and ended";

    // Play in the second plays both; stop in the first stops both on one
    // frame, which then stays.
    press(b, kPlay);
    EXPECT_TRUE(waitFor([&] { return shown(a) > 0; })) << "the first's picture advances";
    EXPECT_TRUE(waitFor([&] { return shown(b) > 0; })) << "the second's picture advances";
    press(a, kStop);
    int stoppedAt = -1;
    EXPECT_TRUE(waitFor([&] {
        return settled(a, &stoppedAt) && stoppedAt > 0 && shown(b) == stoppedAt;
    })) << "both stop on one frame";
    EXPECT_LT(stoppedAt, kLastFrame) << "stopped by the button, not by the end of the movie";
    EXPECT_TRUE(holdsFor([&] { return shown(a) == stoppedAt && shown(b) == stoppedAt; }, 600));

    EXPECT_TRUE(windowsNamed(screen.display(), "Error").empty());
    ASSERT_EQ(kill(relay, SIGKILL), 0);
    std::vector<Window> dialogs;
    EXPECT_TRUE(waitFor([&] {
        return (dialogs = windowsNamed(screen.display(), "Error")).size() == 2;
    })) << "each player tells its user the relay is lost";
    for (Window dialog : dialogs) dismiss(dialog);
    EXPECT_TRUE(screen.awaitGone("Error"));

    // Now each panel drives its own window only.
    press(b, kPlay);
    EXPECT_TRUE(waitFor([&] { return shown(b) > stoppedAt; })) << "the second plays alone";
    EXPECT_EQ(shown(a), stoppedAt) << "the first stays where it stopped";
    press(b, kStop);
    int secondStop = -1;
    EXPECT_TRUE(waitFor([&] { return settled(b, &secondStop) && secondStop > stoppedAt; }));
    press(a, kPlay);
    EXPECT_TRUE(waitFor([&] { return shown(a) > stoppedAt; })) << "the first plays alone";
    EXPECT_TRUE(holdsFor([&] { return shown(b) == secondStop; }, 600))
        << "the second stays stopped";
    EXPECT_TRUE(first->running() && second->running());
}

TEST_F(SharedPlayTest, ALateJoinerShowsWhereThePlayersStoppedWithoutPlaying)
{
    auto first = startSharing(0);
    ClipPlace a = frames->awaitFirst(screen, screen.awaitWindow("clip.mov"));
    ASSERT_NE(a.window, None) << first->errors();
    press(a, kPlay);
    ASSERT_TRUE(waitFor([&] { return shown(a) > 0; })) << "the first plays through its relay";
    press(a, kStop);
    int stoppedAt = -1;
    ASSERT_TRUE(waitFor([&] { return settled(a, &stoppedAt) && stoppedAt > 0; }));

    // The relay tells a newcomer the latest stop and its time, never the start.
    auto second = startSharing(640);
    Window late = awaitWindowBesides(a.window);
    ASSERT_NE(late, None) << second->errors();
    ClipPlace b;
    b.window = late;
    EXPECT_TRUE(screen.awaitPicture(late, frames->frame(stoppedAt), &b.x, &b.y))
        << "the newcomer shows frame " << stoppedAt;
    EXPECT_TRUE(holdsFor([&] { return shown(b) == stoppedAt && shown(a) == stoppedAt; }, 600))
        << "and neither plays";
}

}  // namespace
