/*
 * Collects resource settings in memory and merges them into the text of a defaults file. setValue
 * records a setting in _pending and, if asked, in the display's live database; save rereads the
 * file, passes its text through withValue once per pending setting and swaps the result in by
 * rename. Saving does not empty _pending, so a later save applies the same settings again over
 * whatever the file then holds. The file name is worked out once, in the constructor.
 */
#include "Vk/ClassResourceManager.h"

#include <X11/Intrinsic.h>
#include <X11/Xresource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

// Settings in the order they were first set, with one entry per exact specifier string, because
// setValue overwrites a match.
struct ClassResourceManager::Pending {
    std::vector<std::pair<std::string, std::string>> values;
};

namespace {

std::string trimmed(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The specifier of one logical resource line, or "" for comments, blank
// lines and include directives.
std::string specifierOf(const std::string& line)
{
    std::string t = trimmed(line);
    if (t.empty() || t[0] == '!' || t[0] == '#') return "";
    // The first colon ends the specifier, so "*title: a:b" gives "*title".
    size_t colon = t.find(':');
    if (colon == std::string::npos) return "";
    return trimmed(t.substr(0, colon));
}

// Splits text into logical lines: a line ending in a backslash continues.
std::vector<std::string> logicalLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string current;
    std::istringstream in(text);
    std::string line;
    bool continuing = false;
    while (std::getline(in, line)) {
        // The backslash and the line break stay in the joined text, so an entry that is not
        // replaced can be written back with its continuation lines as they were.
        current += (continuing ? "\n" : "") + line;
        continuing = !line.empty() && line.back() == '\\';
        if (!continuing) {
            lines.push_back(current);
            current.clear();
        }
    }
    // Text that stops right after a continuation still yields its last entry.
    if (continuing) lines.push_back(current);
    return lines;
}

// A bare name gives "." and a file in the root gives "/", so a slash and a file name can follow in
// each case.
std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads errno, so it must run before another call can change it.
std::string systemError(const char* what, const std::string& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

ClassResourceManager::ClassResourceManager(Display* display, int screen, const char* appClass,
                                           bool saveAtOnce, bool updateDatabase)
    : _display(display),
      _screen(screen),
      _saveAtOnce(saveAtOnce),
      _updateDatabase(updateDatabase),
      _fileName(userDefaultsFile(display, appClass)),
      _pending(new Pending)
{
}

ClassResourceManager::~ClassResourceManager() { delete _pending; }

std::string ClassResourceManager::userDefaultsFile(Display* display, const char* appClass)
{
    const char* cls = appClass ? appClass : "";
    // The toolkit's user search: XUSERFILESEARCHPATH, else the class file
    // (with language folders) in XAPPLRESDIR or the home folder.
    const char* home = std::getenv("HOME");
    const char* resDir = std::getenv("XAPPLRESDIR");
    // An empty XAPPLRESDIR counts as unset. With HOME=/home/u and no XAPPLRESDIR the base becomes
    // "/home/u/"; with neither it is "./".
    std::string base = resDir && *resDir ? resDir : (home ? home : ".");
    if (!base.empty() && base.back() != '/') base += '/';
    const char* userPath = std::getenv("XUSERFILESEARCHPATH");
    // The patterns are tried from left to right, so a file in a language folder wins over the
    // plain class file.
    std::string path = userPath && *userPath
                           ? std::string(userPath)
                           : base + "%L/%N:" + base + "%l/%N:" + base + "%N";
    if (display) {
        SubstitutionRec subs[] = {{'N', const_cast<char*>(cls)}};
        String found = XtResolvePathname(display, nullptr, nullptr, nullptr, path.c_str(), subs,
                                         1, nullptr);
        // The resolved name is allocated by Xt and belongs to the caller, hence the copy before
        // XtFree.
        if (found) {
            std::string result(found);
            XtFree(found);
            return result;
        }
    }
    // Reached without a display or when no pattern matched a file; save can then create this one.
    return base + cls;
}

std::string ClassResourceManager::withValue(const std::string& text, const std::string& specifier,
                                            const std::string& value)
{
    std::string wanted = trimmed(specifier);
    std::string newLine = wanted + ": " + value;
    std::string out;
    bool replaced = false;
    bool continuing = false;
    for (const std::string& line : logicalLines(text)) {
        continuing = !line.empty() && line.back() == '\\';
        // The first match is replaced in place, together with its continuation lines. Setting a to
        // 3 in "a: 1", "b: 2" gives "a: 3", "b: 2".
        if (specifierOf(line) == wanted) {
            if (replaced) continue;  // a later duplicate would override ours
            out += newLine + "\n";
            replaced = true;
        } else {
            out += line + "\n";
        }
    }
    // An empty line ends a last line left continuing, which would otherwise
    // swallow the appended one.
    if (!replaced) out += (continuing ? "\n" : "") + newLine + "\n";
    return out;
}

bool ClassResourceManager::setValue(const char* specifier, const char* value)
{
    if (!specifier || !*specifier) return false;
    const char* v = value ? value : "";
    if (_updateDatabase && _display) {
        XrmDatabase db = XrmGetDatabase(_display);
        // The database may be NULL at first; XrmPutStringResource then creates one and stores it
        // in db, which is why db is handed back to the display afterwards.
        XrmPutStringResource(&db, specifier, v);
        XrmSetDatabase(_display, db);
    }
    bool found = false;
    for (auto& p : _pending->values) {
        if (p.first == specifier) {
            p.second = v;
            found = true;
        }
    }
    if (!found) _pending->values.emplace_back(specifier, v);
    // Without _saveAtOnce, true means only that the value is held in memory. After a failed save
    // the value stays pending, so a later save tries it again.
    return _saveAtOnce ? save() : true;
}

bool ClassResourceManager::save()
{
    _error.clear();
    std::string text;
    struct stat st {};
    bool exists = ::stat(_fileName.c_str(), &st) == 0;
    if (exists) {
        std::ifstream in(_fileName, std::ios::binary);
        // An existing file that cannot be opened stops the save, since going on would replace its
        // contents with the pending settings alone.
        if (!in) {
            _error = systemError("cannot read", _fileName);
            return false;
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    for (const auto& p : _pending->values) text = withValue(text, p.first, p.second);

    // A temporary file beside the old one, renamed over it: a failed write
    // never leaves the user's defaults half written.
    std::string temp = directoryOf(_fileName) + "/.resources-XXXXXX";
    // mkstemp writes the chosen name over the XXXXXX, so it needs a writable, null-terminated
    // copy.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    // mkstemp gives the file owner-only access; the mode of the old file, or 0644 for a new one,
    // is put on it next.
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        _error = systemError("cannot create a file in", directoryOf(_fileName));
        return false;
    }
    ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop advances by the count it reports.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The data is forced to disk before the rename, so that the real name does not come to stand
    // for contents not yet stored.
    bool ok = done == text.size() && ::fsync(fd) == 0;
    if (!ok) _error = systemError("cannot write", name.data());
    // close can still report a write error. It is recorded only if nothing failed earlier, which
    // keeps the first error text.
    if (::close(fd) != 0 && ok) {
        ok = false;
        _error = systemError("cannot write", name.data());
    }
    if (ok && ::rename(name.data(), _fileName.c_str()) != 0) {
        ok = false;
        _error = systemError("cannot replace", _fileName);
    }
    // On failure the temporary file goes and the old defaults file stays as it was.
    if (!ok) ::unlink(name.data());
    return ok;
}
