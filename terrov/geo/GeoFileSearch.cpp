#include "terrov/geo/GeoFileSearch.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool readableFile(const std::string& path)
{
    struct stat st;
    return access(path.c_str(), R_OK) == 0 && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// dir joined to name; an empty dir stands for no directory at all (it would
// make the name absolute).
bool inDir(const std::string& dir, const std::string& name, std::string* path)
{
    if (dir.empty()) return false;
    *path = dir + (dir.back() == '/' ? "" : "/") + name;
    return readableFile(*path);
}

}  // namespace

std::string geoFindFile(const std::string& name, const std::vector<std::string>& dirs,
                        const std::string& lastDir)
{
    if (name.empty() || name[0] == '/') return name;
    std::string path;
    for (const std::string& dir : dirs)
        if (inDir(dir, name, &path)) return path;
    if (readableFile(name)) return name;
    if (inDir(lastDir, name, &path)) return path;
    return name;
}
