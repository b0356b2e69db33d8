/*
 * Completes a partly typed file name, either against a given list of names or against a directory
 * read from disk. VrCompletePath splits the path at its last slash, lets VrCompleteName extend the
 * last part, and joins the two again.
 */
#include "Vr/VrPathCompletion.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

std::string VrCompleteName(const std::vector<std::string>& names, const std::string& typed, bool exact)
{
    std::vector<std::string> candidates;
    bool wantHidden = !typed.empty() && typed[0] == '.';
    for (const std::string& n : names) {
        if (n == "." || n == "..") continue;
        if (!wantHidden && !n.empty() && n[0] == '.') continue;
        if (n.compare(0, typed.size(), typed) != 0) continue;
        if (n == typed) return n;
        candidates.push_back(n);
    }
    if (candidates.size() == 1) return candidates[0];
    if (candidates.empty() || exact) return typed;
    std::string common = candidates[0];
    for (const std::string& c : candidates) {
        size_t i = 0;
        while (i < common.size() && i < c.size() && common[i] == c[i]) ++i;
        // The shared prefix can only shrink: main.c and makefile leave ma, so a typed m becomes
        // ma.
        common.resize(i);
    }
    return common.size() > typed.size() ? common : typed;
}

std::string VrCompletePath(const std::string& path, const std::string& base, bool exact)
{
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? base : path.substr(0, slash + 1);
    std::string typed = slash == std::string::npos ? path : path.substr(slash + 1);
    // The prefix stays empty for a bare name, so base is searched but does not appear in the
    // answer.
    std::string prefix = slash == std::string::npos ? std::string() : dir;
    if (dir.empty()) dir = ".";
    DIR* d = opendir(dir.c_str());
    if (!d) return path;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    std::string done = VrCompleteName(names, typed, exact);
    // Text that neither grew nor names an entry gives the path back unchanged; a name already
    // complete goes on, so that a directory still gains its slash.
    if (done == typed && std::find(names.begin(), names.end(), typed) == names.end()) return path;
    std::string full = prefix + done;
    std::string onDisk = (dir.back() == '/' ? dir : dir + "/") + done;
    struct stat st;
    if (std::find(names.begin(), names.end(), done) != names.end() && stat(onDisk.c_str(), &st) == 0 &&
        S_ISDIR(st.st_mode)) {
        full += '/';
    }
    return full;
}
