/*
 * Runs the program with its home, resource and temporary folders all set to the test's own folder,
 * and keeps one clip in static locals for the tests to share.
 */
#include "PlayerAtDesk.h"

const ClipMovie& PlayerAtDesk::clip()
{
    // Declared before the clip made in it, so it is also destroyed after it.
    static TempDir folder;
    static ClipMovie made = makeClipMovie(folder.path());
    return made;
}

std::unique_ptr<PlayerProcess> PlayerAtDesk::start(std::vector<std::string> args)
{
    for (auto& a : args) {
        if (a == "CLIP") a = clip().path;
    }
    return std::make_unique<PlayerProcess>(
        KINETROPE_PROGRAM, args,
        PlayerProcess::Environment{
            {"XAPPLRESDIR", home.path()}, {"HOME", home.path()}, {"TMPDIR", home.path()}});
}

bool PlayerAtDesk::awaitErrors(PlayerProcess& player, const std::string& text)
{
    return waitFor([&] { return player.errors().find(text) != std::string::npos; });
}
