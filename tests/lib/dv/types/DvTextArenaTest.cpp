// Texts carved from an arena follow the cell-memory rule of every counted
// text: each count owns its text, copies share it, and the memory goes when
// the last text of a block goes, in any order, the arena gone or not.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/types/DvStringType.h"
#include "lib/dv/misc/DvLargeBlock.h"
#include "lib/dv/types/DvTextArena.h"

TEST(DvTextArena, TextsOwnTheirCountAndFreeTheirBlocksLast)
{
    const size_t alive = DvStringType::liveTexts();
    std::vector<const char*> texts;
    std::vector<std::string> expected;
    {
        DvTextArena arena;
        // Enough texts for several blocks, and one too long for any block.
        for (int i = 0; i < 20000; i++) {
            std::string s = "text " + std::to_string(i * 7919);
            texts.push_back(arena.copyText(s.c_str(), s.size()));
            expected.push_back(s);
        }
        std::string longText(100000, 'x');
        texts.push_back(arena.copyText(longText.c_str(), longText.size()));
        expected.push_back(longText);
        EXPECT_EQ(DvStringType::liveTexts(), alive + texts.size());
        EXPECT_EQ(DvStringType::textRefs(texts[0]), 1u);
    }
    // The arena is gone; its texts are not. Copies take references.
    for (size_t i = 0; i < texts.size(); i += 3) DvStringType::refText(texts[i]);
    EXPECT_EQ(DvStringType::textRefs(texts[3]), 2u);
    for (size_t i = 0; i < texts.size(); i++) ASSERT_EQ(expected[i], texts[i]);
    // The first references dropped from the end, then from the start:
    // blocks free as they empty, and the copies keep their texts.
    const size_t half = texts.size() / 2;
    for (size_t i = texts.size(); i-- > half;) DvStringType::unrefText(texts[i]);
    for (size_t i = 0; i < half; i++) DvStringType::unrefText(texts[i]);
    for (size_t i = 0; i < texts.size(); i += 3) {
        ASSERT_EQ(expected[i], texts[i]);
        DvStringType::unrefText(texts[i]);
    }
    EXPECT_EQ(DvStringType::liveTexts(), alive);
}

TEST(DvTextArena, StringCellsHoldArenaTextsLikeAnyOther)
{
    DvStringType type;
    type.ref();
    const size_t alive = DvStringType::liveTexts();
    const char* cells[2] = {nullptr, nullptr};
    {
        DvTextArena arena;
        DvStringType::setText(&cells[0], arena.copyText("?", 1));
        EXPECT_TRUE(type.isNull(&cells[0]));
        type.copyValue(&cells[0], &cells[1]);
        type.replaceValue(type.safeZerop(), &cells[0]);
        EXPECT_STREQ(DvStringType::text(&cells[0]), "");
    }
    EXPECT_STREQ(DvStringType::text(&cells[1]), "?");
    type.releaseValues(cells, 2);
    EXPECT_EQ(DvStringType::liveTexts(), alive);
    EXPECT_EQ(DvStringType::textRefs(DvStringType::text(type.nullp())), SIZE_MAX);
    type.unrefNoDelete();
}

TEST(DvTextArena, BlockMadeReadyIsTheNextCarvedOrFreedUnused)
{
    const size_t alive = DvStringType::liveTexts();
    std::vector<char*> texts;
    {
        DvTextArena arena;
        size_t bytes = 0;
        // Small expectations keep small blocks, which are not made ready.
        EXPECT_EQ(arena.prepareNextBlock(bytes), nullptr);
        arena.expect(size_t(8) << 20);
        char* first = static_cast<char*>(arena.prepareNextBlock(bytes));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(bytes, DV_HUGE_PAGE_BYTES);
        EXPECT_EQ(arena.prepareNextBlock(bytes), nullptr);  // one at a time
        texts.push_back(arena.copyText("abc", 3));
        EXPECT_GT(texts.back(), first);
        EXPECT_LT(texts.back(), first + bytes);
        // The next one only when this one is half carved.
        EXPECT_EQ(arena.prepareNextBlock(bytes), nullptr);
        char* second = nullptr;
        for (int i = 0; second == nullptr; i++) {
            texts.push_back(arena.copyText("0123456789abcdef", 16));
            second = static_cast<char*>(arena.prepareNextBlock(bytes));
        }
        EXPECT_GT(texts.size() * 32, DV_HUGE_PAGE_BYTES / 2 - 64);
        while (texts.back() < second || texts.back() >= second + DV_HUGE_PAGE_BYTES)
            texts.push_back(arena.copyText("0123456789abcdef", 16));
        EXPECT_STREQ(texts[0], "abc");
        EXPECT_STREQ(texts.back(), "0123456789abcdef");
        // One more made ready and never carved from goes with the arena.
        while (arena.prepareNextBlock(bytes) == nullptr) texts.push_back(arena.copyText("x", 1));
    }
    for (char* text : texts) DvStringType::unrefText(text);
    EXPECT_EQ(DvStringType::liveTexts(), alive);
}
