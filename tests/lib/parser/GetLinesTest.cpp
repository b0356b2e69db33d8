// The line reader: lines of any length, empty lines, a last line without
// its newline.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lib/parser/GetLines.h"

namespace {

std::vector<std::string> linesOf(const std::string& text, int initialSize)
{
    FILE* f = tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    // Writing left the position at the end, so reading has to go back to the start.
    std::rewind(f);
    GetLines reader(initialSize, nullptr);
    std::vector<std::string> lines;
    int length = -1;
    while (char* line = reader.Get(f, length)) {
        EXPECT_EQ(size_t(length), std::string(line).size());
        // Copied before the next Get, so the result does not depend on how long the reader keeps a
        // line valid.
        lines.push_back(line);
    }
    std::fclose(f);
    return lines;
}

TEST(GetLines, DeliversEveryLineWithoutItsNewline)
{
    // Far longer than each initial size below, so the reader has to grow its buffer, even from 0.
    const std::string longLine(100000, 'x');
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"last", {"last"}},
        {longLine + "\nshort\n", {longLine, "short"}},
    };
    for (int initialSize : {0, 1, 80}) {
        for (const auto& c : cases) {
            // The label is cut to 10 characters to keep the long case readable.
            SCOPED_TRACE(c.text.substr(0, 10));
            EXPECT_EQ(linesOf(c.text, initialSize), c.lines);
        }
    }
}

}  // namespace
