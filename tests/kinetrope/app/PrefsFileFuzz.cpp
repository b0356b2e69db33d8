// Fuzz target of the player's preferences file: any text is read and
// written back with the two preferences the player saves. Both must come
// out as lines of their own (not the continuation of another line), once
// each, and saving the same values again must change nothing.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Vk/ClassResourceManager.h"

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// How many lines of text are exactly `line` and start a resource line: the
// line before does not continue into them.
int resourceLines(const std::string& text, const std::string& line)
{
    int found = 0;
    bool continued = false;
    std::istringstream in(text);
    std::string physical;
    while (std::getline(in, physical)) {
        if (!continued && physical == line) ++found;
        continued = !physical.empty() && physical.back() == '\\';
    }
    return found;
}

const std::string& folder()
{
    static const std::string dir = [] {
        // In memory: each save syncs the file it writes.
        char pattern[] = "/dev/shm/prefsfuzzXXXXXX";
        if (!mkdtemp(pattern)) __builtin_trap();
        setenv("XAPPLRESDIR", pattern, 1);
        unsetenv("XUSERFILESEARCHPATH");
        return std::string(pattern);
    }();
    return dir;
}

void save(ClassResourceManager& manager)
{
    if (!manager.setValue("*defaultLoopMode", "Swing") || !manager.setValue("*autoPlay", "True"))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = folder() + "/Kinetrope";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ClassResourceManager manager(nullptr, 0, "Kinetrope", true, false);
    if (manager.fileName() != path) __builtin_trap();
    save(manager);
    std::string once = readAll(path);
    if (resourceLines(once, "*defaultLoopMode: Swing") != 1 ||
        resourceLines(once, "*autoPlay: True") != 1)
        __builtin_trap();
    save(manager);
    if (readAll(path) != once) __builtin_trap();
    return 0;
}
