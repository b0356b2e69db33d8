// What a test reads back from disk after a save: a file's bytes and the
// names in a folder.
#ifndef TESTS_SUPPORT_FOLDERCONTENTS_H
#define TESTS_SUPPORT_FOLDERCONTENTS_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

//! The file's bytes (empty when it cannot be read).
inline std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

//! Writes `bytes` as the whole file.
inline void put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

//! The names in the folder, sorted.
inline std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

#endif
