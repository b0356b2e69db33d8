/*
 * Puts a new movie file and its side files in place as one step, as far as separate files allow.
 * The movie's replacement is made at construction and the side files' on request; commit first
 * prepares and checks all of them and then swaps them in. Without a successful swap, the
 * destructor discards the side files and tries to remove a folder made for them.
 */
#include "kinetrope/moviecopy/MovieReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/PathParts.h"

namespace {

const char kResourceFolder[] = ".HSResource";

// True when `path` is not there (a name too long for the folder cannot
// be) or its folder lets it be removed: writable, and when sticky, the
// file's or the folder's own.
bool removable(const std::string& path)
{
    struct stat file {}, folder {};
    // lstat looks at a symbolic link itself and not at its target, since the link is what a
    // removal would take away.
    if (lstat(path.c_str(), &file) != 0) return errno == ENOENT || errno == ENAMETOOLONG;
    std::string in = folderOf(path);
    if (faccessat(AT_FDCWD, in.c_str(), W_OK | X_OK, AT_EACCESS) != 0 ||
        stat(in.c_str(), &folder) != 0)
        return false;
    uid_t user = geteuid();
    if (!(folder.st_mode & S_ISVTX) || user == 0 || user == file.st_uid || user == folder.st_uid)
        return true;
    // The calls above succeeded and left no error of their own, so the refusal needs its errno set
    // by hand.
    errno = EPERM;
    return false;
}

}  // namespace

std::string MovieReplacement::sideFilePath(const std::string& movie, SideFile which)
{
    // For a movie D/clip the two results are D/.HSResource/clip and D/%clip.
    std::string folder = folderOf(movie), leaf = leafOf(movie);
    return which == kResourceFolderFork ? folder + "/" + kResourceFolder + "/" + leaf
                                        : folder + "/%" + leaf;
}

MovieReplacement::MovieReplacement(const std::string& name) : _name(name), _movie(name) {}

MovieReplacement::~MovieReplacement()
{
    if (_committed || _madeFolder.empty()) return;
    int error = errno;
    // Members are destroyed only after this body, so the side files are dropped by hand first:
    // rmdir removes nothing but an empty folder.
    for (std::unique_ptr<FileReplacement>& side : _sides) side.reset();
    rmdir(_madeFolder.c_str());
    errno = error;
}

FileReplacement* MovieReplacement::sideFile(SideFile which)
{
    std::unique_ptr<FileReplacement>& side = _sides[which];
    // A replacement that failed is kept, so later calls answer null without trying again.
    if (side) return side->fd() >= 0 ? side.get() : nullptr;
    std::string path = sideFilePath(_name, which);
    if (which == kResourceFolderFork) {
        std::string folder = folderOf(path);
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0) {
            if (mkdir(folder.c_str(), 0777) != 0) return nullptr;
            _madeFolder = folder;
        }
    }
    side.reset(new FileReplacement(path));
    return side->fd() >= 0 ? side.get() : nullptr;
}

int MovieReplacement::commit()
{
    if (_movie.prepare() != 0) return -1;
    for (int i = 0; i < kSideFiles; ++i) {
        // A side file that was never requested has no replacement; its old file must be removable,
        // or commit stops while everything old is still in place.
        if (_sides[i] ? _sides[i]->prepare() != 0
                      : !removable(sideFilePath(_name, SideFile(i))))
            return -1;
    }
    for (std::unique_ptr<FileReplacement>& side : _sides)
        if (side && side->commit() != 0) return -1;
    if (_movie.commit() != 0) return -1;
    // Set before the old side files go: a failed removal still answers -1, but the new movie is
    // already in place and the destructor must leave its folder alone.
    _committed = true;
    for (int i = 0; i < kSideFiles; ++i)
        if (!_sides[i] && FileReplacement::remove(sideFilePath(_name, SideFile(i))) != 0)
            return -1;
    return 0;
}

std::string MovieReplacement::keptCopy() const
{
    if (!_movie.keptCopy().empty()) return _movie.keptCopy();
    for (const std::unique_ptr<FileReplacement>& side : _sides)
        if (side && !side->keptCopy().empty()) return side->keptCopy();
    return std::string();
}
