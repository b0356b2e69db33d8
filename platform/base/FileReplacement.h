// A file that takes another's place only once it is complete: it is written
// under a temporary name in the destination's folder and renamed over the
// destination, so a failed or interrupted write leaves an older file whole.
#ifndef PLATFORM_BASE_FILEREPLACEMENT_H
#define PLATFORM_BASE_FILEREPLACEMENT_H

#include <cstddef>
#include <string>

class FileReplacement {
public:
    //! Creates the temporary file, with the permissions of the file it
    //! replaces, else a new file's.
    explicit FileReplacement(const std::string& destination);
    //! Removes the temporary file unless committed (errno is kept).
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    //! The temporary file, open for writing; -1 when it could not be made
    //! (errno set).
    int fd() const { return _fd; }
    //! Writes all `size` bytes, retrying short and interrupted writes;
    //! false with errno set (ENOSPC when nothing more goes in).
    bool write(const void* data, size_t size);
    //! Its name, for writers that open it themselves.
    const std::string& path() const { return _path; }

    //! Closes the file and renames it over the destination, first flushing
    //! it to disk when it replaces an older file. 0, or -1 with errno set
    //! (the temporary file removed).
    int commit();

private:
    void discard();

    std::string _destination;
    std::string _path;
    int _fd = -1;
    bool _replacing = false;  //!< an older file holds the destination's name
};

#endif
