/*
 * Names a file's type from one constant table in two passes: the first bytes of a regular file are
 * tried against the rows' magic, and only when none fits is the file's name tried against their
 * patterns. Within a pass the first fitting row wins. Returned pointers lead into the static
 * table, so callers may keep them and must not free them.
 */
#include "Vr/VrFileTypes.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

struct Magic {
    int offset;
    const char* bytes;
    int length;
};

struct TypeRow {
    VrFileType type;
    Magic magic[8];        // any one identifies the file (length 0 ends)
    const char* patterns;  // name patterns, separated by spaces
};

// Rows without magic or patterns never match in the two passes: "MovieFile" serves as a parent,
// and "Directory" is looked up by name.
const TypeRow kTypes[] = {
    {{"MovieFile", "Movie Files", nullptr, nullptr}, {}, ""},
    {{"QuickTimeMovie", "QuickTime Movie", "MovieFile", "APPLE_QUICKTIME_FILE"},
     {{4, "moov", 4}, {4, "mdat", 4}, {4, "ftyp", 4}, {4, "wide", 4}, {4, "free", 4},
      {4, "skip", 4}, {4, "pnot", 4}},
     "*.mov *.qt *.MOV"},
    {{"VrlMovie", "Movie", "MovieFile", "VRL_MOVIE_FILE"},
     {{0, "MOVI", 4}, {0, "\x00\x01\x04\x00", 4}},
     "*.mv *.movie"},
    {{"MpegMovie", "MPEG-1 Movie", "MovieFile", nullptr},
     {{0, "\x00\x00\x01\xBA", 4}, {0, "\x00\x00\x01\xB3", 4}},
     "*.mpg *.mpeg *.m1v"},
    {{"AviMovie", "AVI Movie", "MovieFile", nullptr}, {{8, "AVI ", 4}}, "*.avi"},
    {{"Directory", "Folder", nullptr, nullptr}, {}, ""},
};

bool magicFits(const TypeRow& row, const unsigned char* head, ssize_t size)
{
    for (const Magic& m : row.magic) {
        if (m.length == 0) break;
        // A short or failed read cannot match: "AVI " at offset 8 needs 12 bytes, so a size of 10,
        // or -1, is turned down.
        if (m.offset + m.length <= size && std::memcmp(head + m.offset, m.bytes, m.length) == 0)
            return true;
    }
    return false;
}

bool nameFits(const TypeRow& row, const char* leaf)
{
    std::string patterns = row.patterns;
    size_t start = 0;
    while (start < patterns.size()) {
        size_t end = patterns.find(' ', start);
        if (end == std::string::npos) end = patterns.size();
        if (end > start && fnmatch(patterns.substr(start, end - start).c_str(), leaf, 0) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

const VrFileType* VrFileTypeOfFile(const char* path)
{
    if (!path) return nullptr;
    struct stat st {};
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return VrFileTypeNamed("Directory");
    unsigned char head[16] = {};
    ssize_t size = 0;
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; only regular files are
    // read. A file that cannot be opened leaves size at 0, and its name decides.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        if (S_ISREG(st.st_mode)) size = read(fd, head, sizeof head);
        close(fd);
    }
    for (const TypeRow& row : kTypes) {
        if (magicFits(row, head, size)) return &row.type;
    }
    const char* slash = std::strrchr(path, '/');
    const char* leaf = slash ? slash + 1 : path;
    for (const TypeRow& row : kTypes) {
        if (nameFits(row, leaf)) return &row.type;
    }
    return nullptr;
}

const VrFileType* VrFileTypeNamed(const char* name)
{
    if (!name) return nullptr;
    for (const TypeRow& row : kTypes) {
        if (std::strcmp(row.type.name, name) == 0) return &row.type;
    }
    return nullptr;
}

// Climbs the parents until a name matches: "AviMovie" reaches "MovieFile" on the second step. The
// limit of 8 steps ends the walk even if parents formed a loop.
bool VrFileTypeIsA(const VrFileType* type, const char* ancestor)
{
    for (int depth = 0; type && ancestor && depth < 8; ++depth) {
        if (std::strcmp(type->name, ancestor) == 0) return true;
        type = VrFileTypeNamed(type->parent);
    }
    return false;
}

// Gives the type's own value only, without asking its parents: "MpegMovie" has none and yields
// null.
const char* VrFileTypeValue(const VrFileType* type, const char* key)
{
    if (!type || !key) return nullptr;
    if (std::strcmp(key, "SelectionTarget") == 0) return type->selectionTarget;
    return nullptr;
}
