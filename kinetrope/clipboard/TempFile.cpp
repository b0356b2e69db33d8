#include "kinetrope/clipboard/TempFile.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

std::string createTempFile(const char* prefix)
{
    const char* dir = getenv("TMPDIR");
    if (!dir || !*dir) dir = P_tmpdir;
    std::string pattern = std::string(dir) + "/" + (prefix ? prefix : "") + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp creates the file itself (O_EXCL, mode 0600): no other
    // process can have placed a file or a link under that name.
    int fd = mkstemp(name.data());
    if (fd < 0) return std::string();
    close(fd);
    return std::string(name.data());
}
