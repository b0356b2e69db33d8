// The media dialog's history file read and written without a dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kinetrope/dialogs/MediaHistoryFile.h"

namespace {

using Places = std::vector<std::string>;

// Writes by length, so zero bytes in the text reach the file too, and rewinds because the writing
// left the position at the end.
Places readText(const std::string& text)
{
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    Places places = readHistoryPlaces(f);
    std::fclose(f);
    return places;
}

std::string written(const Places& places)
{
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(writeHistoryPlaces(f, places));
    // Writing leaves the position at the end of the file, so ftell() gives its length.
    std::string text(size_t(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(&text[0], 1, text.size(), f), text.size());
    std::fclose(f);
    return text;
}

TEST(MediaHistoryFile, LinesAreWholePlaces)
{
    const std::string longPath = "/" + std::string(3000, 'd') + "/clip.mov";
    const struct {
        const char* what;
        // A std::string, so the last case can hold a zero byte: its 11 bytes are given explicitly,
        // as the literal alone would stop after "/a".
        std::string text;
        Places places;
    } cases[] = {
        {"one place a line", "/a\n/b/c\n", {"/a", "/b/c"}},
        {"a last line without its newline", "/a\n/b", {"/a", "/b"}},
        {"empty lines are empty places", "\n/a\n\n", {"", "/a", ""}},
        {"an empty file", "", {}},
        // Longer than any piece a line was once read in.
        {"a path of 3000 characters", longPath + "\n/x\n", {longPath, "/x"}},
        {"a place ends at a zero byte", std::string("/a\0junk\n/b\n", 11), {"/a", "/b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(readText(c.text), c.places) << c.what;
}

TEST(MediaHistoryFile, WrittenLastFirstAndReadBackWhole)
{
    const std::string longPath = "/" + std::string(2000, 'e');
    Places places = {"/newest", longPath, "", "/oldest"};
    std::string text = written(places);
    // The empty place becomes a bare newline, the second of the two after "/oldest".
    EXPECT_EQ(text, "/oldest\n\n" + longPath + "\n/newest\n");
    // Reading keeps the file's order, so one round trip reverses the list.
    EXPECT_EQ(readText(text), Places(places.rbegin(), places.rend()));
}

}  // namespace
