// Debugging dumps of forks, containers and Finder-information records.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "movie/internal/MVresourceFork.h"
#include "platform/base/ByteOrder.h"

namespace {

// Prints in-memory resource structures to standard output for a person to read. One dump lists a
// fork's types and their references, one the header and entries of a container, and one the fields
// of a Finder-information record. They take no storage and load nothing, so they show just what is
// already in memory. Four-character codes and dates go through shared helpers, and multi-byte
// fields are read as big-endian.
void putCode(uint32_t code)
{
    // Highest byte first, so 0x54455854 prints as TEXT; bytes that cannot be printed become dots,
    // which keeps the code four characters wide.
    for (int shift = 24; shift >= 0; shift -= 8) {
        int c = (code >> shift) & 0xFF;
        std::putchar(std::isprint(c) ? c : '.');
    }
}

const char* entryName(uint32_t id)
{
    static const char* const names[] = {"Data Fork", "Resource Fork", "Real Name",
                                        "Comment",   "Icon, BW",      "Icon, Color",
                                        "NOT USED",  "File Dates",    "Finder Info",
                                        "Mac File Info"};
    // Ids count from 1 and the array from 0: id 3 gives names[2], "Real Name". Id 0 and ids above
    // 10 get the fallback text.
    return id >= 1 && id <= 10 ? names[id - 1] : "Unknown entry type";
}

// Stored as seconds from 1 January 1904 in local time.
void putDate(const char* indent, const char* label, uint32_t macSeconds)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // 2082844800 is the number of seconds from 1904 to 1970, where time_t starts. Taking off the
    // zone's offset as well turns local time into UTC, which ctime_r expects. With an offset of 0,
    // a stored 2082844800 gives 0.
    std::time_t t = static_cast<std::time_t>(macSeconds) - 2082844800 - local.tm_gmtoff;
    char text[32];
    // ctime_r ends its text with a newline, so the fallback carries one too and the printf below
    // adds none.
    if (!ctime_r(&t, text)) std::snprintf(text, sizeof text, "?\n");
    std::printf("%s%s\t%s", indent, label, text);
}

}  // namespace

void __mvdump_nodes(const MVresourceFork* fork)
{
    int refs = 0;
    // A first pass, because the total is printed ahead of the list.
    for (const MVresourceType& t : fork->_types) refs += static_cast<int>(t._refs.size());
    int types = static_cast<int>(fork->_types.size());
    std::printf("%d type%s, ", types, types == 1 ? "" : "s");
    std::printf("%d total reference%s:\n", refs, refs == 1 ? "" : "s");
    for (const MVresourceType& t : fork->_types) {
        int n = static_cast<int>(t._refs.size());
        std::printf("    `");
        putCode(t._code);
        std::printf("'");
        std::printf(" %d ref%s, ", n, n == 1 ? "" : "s");
        std::printf(" totpnlen %d\n", t._nameTotal);
        for (const MVresourceRef& r : t._refs) {
            if (r._hasName)
                std::printf("\tid %d  (%d) \"%s\": ", r._id, static_cast<int>(r._name.size()),
                            r._name.c_str());
            else
                std::printf("\tid %d  (unnamed): ", r._id);
            // A resource added by __mvputrsent has no place in the file yet and carries offset -1,
            // which is shown as 0.
            std::printf("data len 0x%x, offset 0x%x\n", r._length,
                        static_cast<unsigned>(r._fileOffset < 0 ? 0 : r._fileOffset));
        }
    }
}

int __mvdump_asd_nodes(const MVresourceFork* fork)
{
    if (!fork->_container) return -1;
    const unsigned char* h = fork->_asdHeader;
    // The header holds two four-byte words, then 16 bytes of text at 8 to 23, then a two-byte
    // entry count at 24.
    std::printf("magic 0x%x, version 0x%x, entries 0x%x, \"", byteorder::readBE32(h),
                byteorder::readBE32(h + 4), byteorder::readBE16(h + 24));
    for (int i = 8; i < 24; ++i)
        if (std::isprint(h[i])) std::putchar(h[i]);
    std::printf("\"");
    std::printf("\n    Apple S/D Entries:\n");
    for (const MVasdEntry& e : fork->_asdEntries) {
        std::printf("\t%s (0x%x):\toffset 0x%x, len 0x%x\n", entryName(e._id), e._id, e._offset,
                    e._length);
        // The size tests below keep each read inside these bytes: four dates need 16, two codes
        // and the flags 10. A shorter entry prints just its heading.
        const std::vector<unsigned char>& b = e._bytes;
        if (e._id == 3) {
            std::printf("\t\t");
            // Printed by count, so the name needs no terminating zero.
            for (unsigned char c : b)
                if (std::isprint(c)) std::putchar(c);
            std::printf("\n");
        } else if (e._id == 8 && b.size() >= 16) {
            putDate("\t\t", "Create date:", byteorder::readBE32(b.data()));
            putDate("\t\t", "Modify date:", byteorder::readBE32(b.data() + 4));
            putDate("\t\t", "Backup date:", byteorder::readBE32(b.data() + 8));
            putDate("\t\t", "Access date:", byteorder::readBE32(b.data() + 12));
        } else if (e._id == 9 && b.size() >= 10) {
            std::printf("%stype    `", "\t\t");
            putCode(byteorder::readBE32(b.data()));
            std::printf("'\n%screator `", "\t\t");
            putCode(byteorder::readBE32(b.data() + 4));
            std::printf("'\n%sflags  0x%x\n", "\t\t", byteorder::readBE16(b.data() + 8));
        } else if (e._id == 10 && b.size() >= 4) {
            std::printf("\t\tFile info bits: 0x%lx\n",
                        static_cast<unsigned long>(byteorder::readBE32(b.data())));
        }
    }
    return 0;
}

void __mvdumpaient(const MVancillaryRecord* record)
{
    const unsigned char* b = record->_bytes;
    // Reads at most size - 1 bytes, so a field without a zero does not run into the next one.
    auto text = [&](int offset, int size) {
        const char* p = reinterpret_cast<const char*>(b + offset);
        return std::string(p, strnlen(p, size - 1));
    };
    // The text fields adjoin: the comment fills 54 to 253, the long name 254 to 285 and the short
    // name 286 to 299. A changed size would shift those after it.
    std::printf("long name \"%s\", short name \"%s\"\n", text(254, 32).c_str(),
                text(286, 14).c_str());
    std::printf("attributes 0x%x, version 0x%x\n", byteorder::readBE16(b + 52),
                byteorder::readBE32(b + 48));
    std::printf("comment \"%s\"\n", text(54, 200).c_str());
    std::printf("      type: `");
    putCode(byteorder::readBE32(b + 8));
    std::printf("', creator: `");
    putCode(byteorder::readBE32(b + 12));
    std::printf("'\n");
    std::printf("cdate 0x%x, bdate 0x%x, flags 0x%x\n", byteorder::readBE32(b + 40),
                byteorder::readBE32(b + 44), byteorder::readBE16(b + 16));
}
