/*
 * Writes a list of names to a temporary file beside the report and renames it into place, so
 * readers see either the old report or the complete new one.
 */
#include "terrov/geo/MissingObjectsReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string& reportPath()
{
    static std::string path = MissingObjectsReport::defaultPath();
    return path;
}

// The mode a plain open for writing would give a new file.
mode_t creationMode()
{
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeNames(int fd, const std::vector<const char*>& names)
{
    FILE* out = fdopen(fd, "w");
    if (!out) {
        // Without a stream the descriptor is still ours to close; otherwise fclose closes it.
        close(fd);
        return false;
    }
    bool ok = true;
    for (const char* name : names)
        if (std::fprintf(out, "%s\n", name) < 0) ok = false;
    // Output is buffered, so a full disk may show only here.
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

}  // namespace

const char* MissingObjectsReport::defaultPath()
{
    return "/var/tmp/,terrov.missing.gfx";
}

const std::string& MissingObjectsReport::path()
{
    return reportPath();
}

void MissingObjectsReport::setPath(const char* path)
{
    reportPath() = path ? path : defaultPath();
}

bool MissingObjectsReport::write(const std::vector<const char*>& names)
{
    const std::string& target = reportPath();
    std::string temporary = target + ".XXXXXX";
    int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp creates the file for its owner alone, hence the wider mode.
    if (fchmod(fd, creationMode()) != 0 || !writeNames(fd, names)) {
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        // Saved because unlink may change errno.
        int err = errno;
        unlink(temporary.c_str());
        std::fprintf(stderr, "Missing objects not reported: cannot replace '%s' (%s)\n",
                     target.c_str(), std::strerror(err));
        return false;
    }
    return true;
}
