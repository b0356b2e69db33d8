/*
 * Checks a table that interns texts, so that equal texts share one pointer, and that numbers each
 * text by a quark, its offset in the pooled data. Saving writes four big-endian words (section
 * length, version, bucket count, entry count), then a quark for each bucket, the data length and
 * the data. In the data each entry is a link to the next one in its chain followed by its padded
 * text. Loading must restore the same quarks or leave the table as it was. The damage tests rely
 * on these offsets to spoil chosen words.
 */
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvName.h"
#include "lib/dv/misc/DvQuarkTable.h"
#include "platform/base/ByteOrder.h"

namespace {

// The size is taken from the file position after the save, so the bytes returned are just what was
// written. The length that save reports is handed out separately for tests to compare.
std::vector<unsigned char> saveBytes(const DvQuarkTable& table, uint32_t* length = nullptr)
{
    std::FILE* f = std::tmpfile();
    uint32_t n = table.save(f);
    if (length) *length = n;
    std::vector<unsigned char> bytes(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

std::FILE* fileOf(const std::vector<unsigned char>& bytes)
{
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Loading starts at the current position, so the file is wound back first.
    std::rewind(f);
    return f;
}

std::string textOf(int i)
{
    // The number makes each text distinct, and 0 to 36 trailing letters vary the lengths and so
    // the padding.
    return "text number " + std::to_string(i) + std::string(size_t(i % 37), 'z');
}

}  // namespace

TEST(DvQuarkTable, FreshTableSavesExactBytes)
{
    DvQuarkTable table;
    uint32_t length = 0;
    std::vector<unsigned char> bytes = saveBytes(table, &length);
    std::vector<unsigned char> expected = {
        0, 0, 0, 84,  // 20 + 4 * 13 + 12
        0, 0, 0, 1,   // version
        0, 0, 0, 13,  // buckets
        0, 0, 0, 1,   // entries: "?"
    };
    // Quark 0 marks an empty bucket, as the twelve others are.
    for (int b = 0; b < 13; b++) {
        // "?" hashes to 0x3F, bucket 63 % 13 = 11; its entry starts at quark 4.
        unsigned char q = b == 11 ? 4 : 0;
        expected.insert(expected.end(), {0, 0, 0, q});
    }
    expected.insert(expected.end(), {0, 0, 0, 12});              // pool data length
    expected.insert(expected.end(), {0x5A, 0x75, 0x76, 0});      // "Zuv" and the empty text
    expected.insert(expected.end(), {0, 0, 0, 0});               // link: end of chain
    expected.insert(expected.end(), {0x3F, 0, 0, 0});            // "?", terminator, zero padding
    EXPECT_EQ(length, 84u);
    EXPECT_EQ(bytes, expected);
}

TEST(DvQuarkTable, InterningBasics)
{
    DvQuarkTable table;
    EXPECT_EQ(table.nEntries(), 1u);
    EXPECT_EQ(table.nBuckets(), 13u);
    const char* empty = table.add("");
    EXPECT_EQ(table.add(""), empty);
    // The empty text is the terminator after the three letters at the start of the data, so its
    // quark is 3 and it is not counted as an entry.
    EXPECT_EQ(table.string2quark(empty), 3u);
    EXPECT_EQ(table.nEntries(), 1u);
    const char* q = table.add("?");
    // A bucket holds the quark of the entry, 4 here, while string2quark gives that of the text,
    // which lies 4 bytes further, after the link.
    EXPECT_EQ(table.string2quark(q), 8u);
    EXPECT_EQ(table.quark2string(8), q);
    EXPECT_EQ(table.quark2string(0), nullptr);
    EXPECT_EQ(table.string2quark(nullptr), 0u);
    std::string copy = "north";
    const char* north = table.add(copy.c_str());
    // The table keeps its own copy, so the caller's buffer may go away.
    EXPECT_NE(north, copy.c_str());
    EXPECT_EQ(table.add("north"), north);
    EXPECT_EQ(table.nEntries(), 2u);
}

TEST(DvQuarkTable, GrowsAndKeepsEveryText)
{
    DvQuarkTable table;
    std::vector<const char*> added;
    // With "?" already there, 13 texts make 14 entries, more than the 13 buckets, and the table
    // has grown to 31.
    for (int i = 0; i < 13; i++) added.push_back(table.add(textOf(i).c_str()));
    EXPECT_EQ(table.nEntries(), 14u);
    EXPECT_EQ(table.nBuckets(), 31u);
    for (int i = 13; i < 5000; i++) added.push_back(table.add(textOf(i).c_str()));
    EXPECT_EQ(table.nBuckets(), 8117u);
    for (int i = 0; i < 5000; i++) {
        // Growing redistributes the entries but must not move their texts, since callers keep the
        // pointers.
        EXPECT_EQ(table.add(textOf(i).c_str()), added[size_t(i)]);
        uint32_t q = table.string2quark(added[size_t(i)]);
        EXPECT_EQ(table.quark2string(q), added[size_t(i)]);
    }
}

TEST(DvQuarkTable, LongTextGetsAPoolOfItsOwn)
{
    DvQuarkTable table;
    // The link, 5000 letters and a terminator take 5005 bytes, padded to 5008. Quarks count only
    // the used bytes of earlier pools, so this entry starts at 12 and not at 240.
    std::string big(5000, 'b');
    const char* p = table.add(big.c_str());
    EXPECT_EQ(big, p);
    // The pools so far: 240 bytes (base 0, 12 used) and exactly 5008.
    EXPECT_EQ(table.string2quark(p), 12u + 4u);
    // Following texts open the next block size: 512 bytes.
    const char* after = table.add("after");
    EXPECT_EQ(table.string2quark(after), 12u + 5008u + 4u);
    EXPECT_EQ(table.quark2string(table.string2quark(after)), after);
}

TEST(DvQuarkTable, SaveAndLoadThousandTexts)
{
    DvQuarkTable table;
    std::vector<uint32_t> quarks;
    for (int i = 0; i < 1000; i++) quarks.push_back(table.string2quark(table.add(textOf(i).c_str())));
    uint32_t length = 0;
    std::vector<unsigned char> bytes = saveBytes(table, &length);
    EXPECT_EQ(length, bytes.size());
    EXPECT_EQ(byteorder::readBE32(bytes.data()), length);

    std::FILE* f = fileOf(bytes);
    DvQuarkTable loaded;
    ASSERT_EQ(loaded.load(f), DVE_NO_ERROR);
    std::fclose(f);
    EXPECT_EQ(loaded.nEntries(), 1001u);
    for (int i = 0; i < 1000; i++) {
        // Quarks taken before the save must find the same texts after the load, as the data is
        // stored under unchanged offsets.
        const char* p = loaded.quark2string(quarks[size_t(i)]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(textOf(i), p);
        EXPECT_EQ(loaded.add(textOf(i).c_str()), p);
    }
    EXPECT_EQ(loaded.nEntries(), 1001u);
    // A new text opens a pool after the loaded data and saving again keeps
    // every earlier byte.
    const char* extra = loaded.add("one more");
    // Taking the 20 bytes of fixed words and the buckets from the section size leaves the data
    // length, where the new entry starts; its text follows the 4-byte link.
    EXPECT_EQ(loaded.string2quark(extra), uint32_t(bytes.size() - 20 - 4 * table.nBuckets()) + 4);
    EXPECT_EQ(saveBytes(DvQuarkTable(fileOf(bytes))), bytes);
}

TEST(DvQuarkTable, ReadingConstructorAndFullTable)
{
    DvQuarkTable source;
    source.add("alpha");
    std::vector<unsigned char> bytes = saveBytes(source);
    std::FILE* f = fileOf(bytes);
    DvQuarkTable read(f);
    std::fclose(f);
    EXPECT_EQ(read.getLoadError(), DVE_NO_ERROR);
    // Adding "alpha" again returns the text already there, so its quark is the one that was saved.
    EXPECT_STREQ(read.quark2string(source.string2quark(source.add("alpha"))), "alpha");

    DvQuarkTable full;
    for (int i = 0; i < 10; i++) full.add(textOf(i).c_str());
    EXPECT_EQ(full.nEntries(), 11u);
    f = fileOf(bytes);
    // A table with 11 entries refuses to load over them, and does so before reading: the file
    // position stays at 0.
    EXPECT_EQ(full.load(f), DVE_TOO_MUCH_DATA);
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
    EXPECT_EQ(full.nEntries(), 11u);
}

TEST(DvQuarkTable, DamagedSectionsAreRejected)
{
    DvQuarkTable source;
    for (int i = 0; i < 20; i++) source.add(textOf(i).c_str());
    const std::vector<unsigned char> good = saveBytes(source);
    const size_t nb = source.nBuckets();
    // Offsets into the section: with 31 buckets, for example, the data length would be at 140 and
    // the data at 144.
    const size_t bucketsAt = 16, lengthAt = 16 + 4 * nb, dataAt = lengthAt + 4;
    size_t firstBucket = 0;
    // "?" is in every table, so some bucket is in use and the search finds one whose chain can be
    // damaged.
    for (size_t b = 0; b < nb; b++)
        if (byteorder::readBE32(&good[bucketsAt + 4 * b]) != 0) { firstBucket = b; break; }
    uint32_t firstQuark = byteorder::readBE32(&good[bucketsAt + 4 * firstBucket]);

    struct Damage {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> apply;
    };
    // Each case spoils one rule of the layout in a copy of a good section holding 21 entries,
    // hence the counts 3 and 300. The last text loses its terminator only if all four final bytes
    // are overwritten, as padding zeros may follow it.
    const Damage cases[] = {
        {"truncated header", [](auto& b) { b.resize(10); }},
        {"truncated data", [](auto& b) { b.resize(b.size() - 3); }},
        {"zero buckets", [](auto& b) { byteorder::writeBE32(&b[8], 0); }},
        {"bucket count beyond the primes", [](auto& b) { byteorder::writeBE32(&b[8], 0xFFFFFFFFu); }},
        {"section length disagrees", [](auto& b) { byteorder::writeBE32(&b[0], 12); }},
        {"huge data length", [&](auto& b) { byteorder::writeBE32(&b[lengthAt], 0x7FFFFFF0u); }},
        {"bucket quark outside the data",
         [&](auto& b) { byteorder::writeBE32(&b[bucketsAt + 4 * firstBucket], 0x00FFFFFFu); }},
        {"bucket quark inside Zuv", [&](auto& b) { byteorder::writeBE32(&b[bucketsAt + 4 * firstBucket], 1); }},
        {"link pointing to itself",
         [&](auto& b) { byteorder::writeBE32(&b[dataAt + firstQuark], firstQuark); }},
        {"self-linked entry claiming every count",
         [&](auto& b) {
             // A chain walk limited only by the entry count would go round this loop about four
             // billion times, so the walk needs a bound of its own.
             byteorder::writeBE32(&b[dataAt + firstQuark], firstQuark);
             byteorder::writeBE32(&b[12], 0xFFFFFFFFu);
         }},
        {"entry count too small", [](auto& b) { byteorder::writeBE32(&b[12], 3); }},
        {"entry count too large", [](auto& b) { byteorder::writeBE32(&b[12], 300); }},
        {"unterminated last text", [](auto& b) { b[b.size() - 1] = 'x'; b[b.size() - 2] = 'x'; b[b.size() - 3] = 'x'; b[b.size() - 4] = 'x'; }},
        {"empty text not terminated", [&](auto& b) { b[dataAt + 3] = 'x'; }},
    };
    for (const Damage& d : cases) {
        std::vector<unsigned char> bytes = good;
        d.apply(bytes);
        std::FILE* f = fileOf(bytes);
        DvQuarkTable table;
        // Added before the load to show that a failed one keeps earlier texts and their pointers.
        // The two entries counted below are "?" and this one.
        const char* before = table.add("kept");
        EXPECT_EQ(table.load(f), DVE_CORRUPT_BINARY_FILE) << d.what;
        std::fclose(f);
        EXPECT_EQ(table.add("kept"), before) << d.what;
        EXPECT_EQ(table.nEntries(), 2u) << d.what;
    }
}

TEST(DvName, EqualTextsGiveEqualNames)
{
    // Two separate buffers, so equal names must come from interning and not from a shared address.
    std::string a = "population", b = "population";
    DvName na(a.c_str()), nb(b.c_str()), other("area"), none(nullptr);
    EXPECT_TRUE(na == nb);
    EXPECT_EQ(static_cast<const char*>(na), static_cast<const char*>(nb));
    EXPECT_FALSE(na == other);
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(static_cast<const char*>(none), nullptr);
    EXPECT_TRUE(none == DvName());
    EXPECT_STREQ(na, "population");
}

TEST(DvQuarkTable, RandomDamageNeverReadsOutside)
{
    // Flipped bytes anywhere in a section: the load either succeeds with a
    // usable table or fails cleanly; the sanitizers catch any stray read.
    DvQuarkTable source;
    for (int i = 0; i < 40; i++) source.add(textOf(i).c_str());
    const std::vector<unsigned char> good = saveBytes(source);
    // A fixed seed makes each run damage the same bytes; the unsigned arithmetic wraps by
    // definition.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 500; round++) {
        std::vector<unsigned char> bytes = good;
        // One to four bits are flipped. Two flips may hit the same bit and cancel out, or change
        // only letters of a text, so a successful load is a valid result too.
        int flips = 1 + int(next() % 4);
        for (int f = 0; f < flips; f++) bytes[next() % bytes.size()] ^= static_cast<unsigned char>(1u << (next() % 8));
        std::FILE* f = fileOf(bytes);
        DvQuarkTable table;
        dvError err = table.load(f);
        std::fclose(f);
        EXPECT_TRUE(err == DVE_NO_ERROR || err == DVE_CORRUPT_BINARY_FILE);
        if (err == DVE_NO_ERROR) {
            // Texts may have changed under a section that still loads, so only a usable answer is
            // asked for, not the old pointers or counts.
            for (int i = 0; i < 40; i++) EXPECT_NE(table.add(textOf(i).c_str()), nullptr);
            EXPECT_GT(saveBytes(table).size(), 20u);
        }
    }
}
