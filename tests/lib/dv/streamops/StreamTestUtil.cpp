/*
 * Reads a folder's entry names through the POSIX directory calls, skipping the . and .. entries
 * and keeping the order readdir gives, which is not sorted.
 */
#include "tests/lib/dv/streamops/StreamTestUtil.h"

#include <dirent.h>

std::vector<std::string> streamtest::listDir(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    // A folder that cannot be opened gives an empty list, just as an empty one does.
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    return names;
}
