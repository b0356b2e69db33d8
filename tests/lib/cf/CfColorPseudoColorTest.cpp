// Colour allocation that fails: on a true-colour screen it never does, so
// this test runs its own X server with an 8-bit PseudoColor screen and
// fills the colour map.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Vk/VkApp.h"
#include "Vk/VkWarningDialog.h"
#include "lib/cf/CfColor.h"

namespace {

// An X server of this test's own, for the life of the test program.
class PseudoColorServer : public ::testing::Environment {
public:
    void SetUp() override
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        _pid = fork();
        ASSERT_NE(_pid, -1);
        if (_pid == 0) {
            close(fds[0]);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x8", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buf[32];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, size_t(n));
        }
        close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
        setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
    }
    void TearDown() override
    {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }

private:
    pid_t _pid = -1;
};

::testing::Environment* const server = ::testing::AddGlobalTestEnvironment(new PseudoColorServer);

TEST(CfColorPseudoColor, FullColourMapGivesBlackAndWhiteAndWarnsOnce)
{
    static char arg0[] = "cfcolortest";
    static char* argv[] = {arg0, nullptr};
    static int argc = 1;
    new VkApp("CfColorTest", &argc, argv);
    Display* d = theApplication->display();
    ASSERT_EQ(DefaultVisual(d, DefaultScreen(d))->c_class, PseudoColor);
    const unsigned long black = BlackPixel(d, DefaultScreen(d));
    const unsigned long white = WhitePixel(d, DefaultScreen(d));
    VkWarningDialog* dialog = getTheWarningDialog();

    // 512 distinct colours for 256 cells.
    int i = 0;
    auto nextColor = [&i] {
        int packed = ((i & 7) * 36) << 16 | (((i >> 3) & 7) * 36) << 8 | ((i >> 6) & 7) * 36;
        i++;
        return packed;
    };
    unsigned long pixel = 0;
    while (i < 512 && CfColor::convertIntToPixel(nextColor(), pixel)) {
    }
    ASSERT_LT(i, 512) << "the colour map never filled";
    EXPECT_EQ(pixel, black);
    ASSERT_TRUE(dialog->isPosted());
    EXPECT_STREQ(dialog->lastMessage(), "cfOutOfColors");
    dialog->unpost();

    // A second failure in a row posts nothing.
    XColor next;
    CfColor::convertIntToXColor(nextColor(), next);
    unsigned long background = 1, foreground = 1;
    EXPECT_FALSE(CfColor::convertXColorToBackgroundAndForeground(next, background, foreground));
    EXPECT_EQ(background, black);
    EXPECT_EQ(foreground, white);
    EXPECT_FALSE(CfColor::convertFloatsToPixel(0.1f, 0.2f, 0.3f, pixel));
    EXPECT_EQ(pixel, black);
    EXPECT_FALSE(dialog->isPosted());
}

}  // namespace
