// A file that takes another's place only once it is complete. The new file
// is written whole under a temporary name in the destination's folder and
// renamed over the destination, so a failed or interrupted write leaves an
// older file whole. A destination that is a symbolic link stands for the file
// it names, which is replaced in its own folder; the replaced file's owner,
// group, permissions and extended attributes (access lists) are kept.
//
// Where a rename would lose something (the file has other hard links, its
// owner or an attribute cannot be given to a new file, or its folder cannot
// be written), the complete new file is written elsewhere first and then
// copied into the old file, so every name sees it; a failure during that
// copy leaves the complete new file where keptCopy() says.
#ifndef PLATFORM_BASE_FILEREPLACEMENT_H
#define PLATFORM_BASE_FILEREPLACEMENT_H

#include <sys/types.h>

#include <cstddef>
#include <string>

class FileReplacement {
public:
    //! Creates the temporary file. On failure fd() is -1 and errno set
    //! (EISDIR for a folder, ELOOP for a loop of links).
    explicit FileReplacement(const std::string& destination);
    //! Removes the temporary file unless committed or kept (errno is kept).
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    //! The temporary file, open for writing; -1 when it could not be made
    //! or a step failed (errno set).
    int fd() const { return _fd; }
    //! Writes all `size` bytes, retrying short and interrupted writes;
    //! false with errno set (ENOSPC when nothing more goes in).
    bool write(const void* data, size_t size);
    //! Its name, for writers that open it themselves.
    const std::string& path() const { return _path; }
    //! The file that is replaced: the destination, or the file its links name.
    const std::string& destination() const { return _destination; }
    //! True when the new file is copied into the old one on commit.
    bool inPlace() const { return _target >= 0; }

    //! Flushes the complete new file to disk and, for a copy in place, makes
    //! room for it in the old file, which is not changed yet. 0, or -1 with
    //! errno set (the temporary file removed). commit() does it when needed;
    //! several replacements prepare all before any commits.
    int prepare();
    //! Puts the new file in the destination's place and flushes the folder
    //! that names it. 0, or -1 with errno set: the temporary file is removed,
    //! unless a copy in place failed midway, when it is kept (keptCopy()).
    int commit();
    //! After a copy in place that failed midway: the complete new file.
    const std::string& keptCopy() const { return _kept; }

    //! Removes a file that a replacement leaves stale, flushing its folder;
    //! a file that is not there (or whose name is too long to be) is no
    //! error. 0, or -1 with errno set.
    static int remove(const std::string& path);

private:
    void makeTemporary(const std::string& folder);
    int copyInPlace();
    void discard();

    std::string _destination;
    std::string _path;
    std::string _kept;
    int _fd = -1;
    int _target = -1;  //!< the old file, open for writing, when copied in place
    bool _prepared = false;
};

#endif
