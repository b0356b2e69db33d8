/*
 * Runs the player on a freshly made clip and judges it from screen grabs alone. SetUp must succeed
 * first: it fills the reference frames, the window and the picture's offset in it, which the later
 * checks share. Frames are recognised by byte-equal RGB at that offset, the label by drawing the
 * expected text and searching for it under the picture. Copying goes through the real menu, and a
 * separate requestor process then pastes, so the clipboard is tested between programs.
 */
#include "PlayerSession.h"

#include <chrono>
#include <filesystem>
#include <sstream>

#include "tests/support/ExternalTool.h"

namespace {

// The time label's font: the toolkit's plain text.
const char kLabelFont[] = "DejaVu Sans-10";

// A rectangle reaching outside image gives an empty picture, which equals no reference frame, so a
// window grabbed too small counts as not showing the frame yet.
ScreenImage crop(const ScreenImage& image, int left, int top, int width, int height)
{
    ScreenImage part;
    if (left < 0 || top < 0 || left + width > image.width || top + height > image.height) return part;
    part.width = width;
    part.height = height;
    for (int y = top; y < top + height; ++y) {
        // Three bytes a pixel, rows without padding: in an image 400 wide, left 10 and y 2 start
        // at byte (2 * 400 + 10) * 3 = 2430.
        const uint8_t* row = &image.rgb[(size_t(y) * size_t(image.width) + size_t(left)) * 3];
        part.rgb.insert(part.rgb.end(), row, row + size_t(width) * 3);
    }
    return part;
}

}  // namespace

void PlayerSession::SetUp()
{
    clip = makeClipMovie(temp.path());
    ASSERT_FALSE(clip.path.empty()) << "ffmpeg made no clip";
    for (int n = 0; n < ClipMovie::frames; ++n) frames.push_back(clip.frame(n));
    // The clipboard's files go to the test's own folder.
    player = std::make_unique<PlayerProcess>(KINETROPE_PROGRAM,
                                             std::vector<std::string>{"-nofork", clip.path},
                                             PlayerProcess::Environment{{"TMPDIR", temp.path()}});
    top = screen.awaitWindow("clip.mov");
    ASSERT_NE(top, None) << player->errors();
    // This search also measures viewX and viewY, which every later crop, click and label search
    // builds on.
    ASSERT_TRUE(screen.awaitPicture(top, frames[0], &viewX, &viewY)) << "frame 0 shows exactly";
    menus = std::make_unique<PlayerMenus>(screen, top);
}

int PlayerSession::referenceIndex(const ScreenImage& picture) const
{
    for (size_t n = 0; n < frames.size(); ++n)
        if (picture.rgb == frames[n].rgb) return static_cast<int>(n);
    return -1;
}

int PlayerSession::shownFrame() const
{
    return referenceIndex(crop(screen.grab(top), viewX, viewY, ClipMovie::width, ClipMovie::height));
}

// n must be an index into frames; it is not checked here.
bool PlayerSession::awaitFrame(int n) const
{
    return waitFor([&] {
        return crop(screen.grab(top), viewX, viewY, ClipMovie::width, ClipMovie::height).rgb ==
               frames[static_cast<size_t>(n)].rgb;
    });
}

bool PlayerSession::awaitLabel(const std::string& text) const
{
    return waitFor([&] {
        // The panel is grabbed anew on each try, and its commonest colour is the text's
        // background, because the drawn pixels must match exactly, blended edges included.
        ScreenImage panel = below(screen.grab(top), viewY + ClipMovie::height);
        ScreenImage drawn = drawnText(screen.display(), kLabelFont, text, 0x000000, commonestColour(panel));
        return panel.find(drawn, nullptr, nullptr);
    });
}

bool PlayerSession::copy() const
{
    std::vector<Window> edit = menus->pane(1);
    return !edit.empty() && menus->choose(edit.front());
}

std::vector<ScreenImage> PlayerSession::pastedFrames() const
{
    PlayerProcess requestor(KINETROPE_REQUESTOR, {"APPLE_QUICKTIME_FILE"});
    EXPECT_EQ(requestor.wait(60000), 0);
    std::istringstream line(requestor.output());
    std::string target, name;
    size_t length = 0;
    line >> target >> length >> name;
    // The requestor prints target, length and file name; fewer than three words leave name empty.
    if (name.empty()) {
        ADD_FAILURE() << "nothing pasted: " << requestor.output();
        return {};
    }
    const std::string raw = temp.file("pasted.rgb");
    // A second paste in one test must not find the frames of the first.
    std::filesystem::remove(raw);
    if (!runFfmpeg({"-i", name, "-an", "-f", "rawvideo", "-pix_fmt", "rgb24", raw})) {
        ADD_FAILURE() << "ffmpeg cannot read " << name;
        return {};
    }
    std::vector<ScreenImage> pasted;
    // The number of frames is not known beforehand; the first empty one ends the list.
    for (int n = 0;; ++n) {
        ScreenImage f = readRgbFrame(raw, ClipMovie::width, ClipMovie::height, n);
        if (f.rgb.empty()) break;
        pasted.push_back(f);
    }
    return pasted;
}

bool PlayerSession::choosePopupEntry(size_t index) const
{
    // Taken before the press, so that the popup can be told from menus already posted.
    std::vector<Window> before = postedMenus(screen);
    screen.pointerTo(top, viewX + 20, viewY + 20);
    screen.button(3, true);
    const auto pressed = std::chrono::steady_clock::now();
    std::vector<Window> entries = menus->awaitNewMenu(before);
    if (entries.size() <= index) {
        screen.button(3, false);
        menus->closeAll();
        return false;
    }
    const Window entry = entries[index];
    // Grabbed before the pointer arrives, since a change from this picture is the sign that the
    // entry is armed.
    ScreenImage idle = screen.grab(entry);
    screen.pointerTo(entry, 8, 8);
    waitFor([&] { return screen.grab(entry).rgb != idle.rgb; }, 3000);
    // Released sooner than a double click's time (200 ms) after the press,
    // it would be a click that leaves the popup posted.
    waitFor([&] { return std::chrono::steady_clock::now() - pressed > std::chrono::milliseconds(600); });
    screen.button(3, false);
    // True means that the menus went, not that the entry's action is finished; callers wait for
    // its effect themselves.
    return waitFor([&] { return postedMenus(screen).empty(); });
}

void PlayerSession::viewCentre(int* x, int* y) const
{
    ScreenRect r = screen.placeOf(top);
    *x = r.x + viewX + ClipMovie::width / 2;
    *y = r.y + viewY + ClipMovie::height / 2;
}
