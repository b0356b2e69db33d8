// The folder and the last name of a path, as the system reads them.
#ifndef PLATFORM_BASE_PATHPARTS_H
#define PLATFORM_BASE_PATHPARTS_H

#include <string>

//! "." for a bare name, "/" for a name in the root.
inline std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

inline std::string leafOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

#endif
