// A movie file replaced together with its resource side files. A movie opens
// with the side file of its name (D/.HSResource/N, else D/%N), so a new movie
// takes over that name's side files: those it brings replace the old ones and
// the others go. Every new file is written whole before any takes its place,
// so a failure until then leaves the older movie and its side files as they
// were.
#ifndef KINETROPE_MOVIECOPY_MOVIEREPLACEMENT_H
#define KINETROPE_MOVIECOPY_MOVIEREPLACEMENT_H

#include <memory>
#include <string>

#include "platform/base/FileReplacement.h"

class MovieReplacement {
public:
    enum SideFile { kResourceFolderFork, kPercentFork, kSideFiles };

    //! The side file `which` of the movie file `movie`.
    static std::string sideFilePath(const std::string& movie, SideFile which);

    explicit MovieReplacement(const std::string& name);
    //! Removes every file not committed, and a resource folder made for
    //! them (errno is kept).
    ~MovieReplacement();
    MovieReplacement(const MovieReplacement&) = delete;
    MovieReplacement& operator=(const MovieReplacement&) = delete;

    //! The new movie file (its fd() -1 with errno set when it could not be
    //! made).
    FileReplacement& movie() { return _movie; }
    //! The new side file `which`, made on the first call (with the resource
    //! folder when there is none); null with errno set when it could not be.
    FileReplacement* sideFile(SideFile which);

    //! Prepares every new file and checks that the old side files it does
    //! not replace can go; only then puts the side files, then the movie in
    //! place and removes those old side files. 0, or -1 with errno set.
    int commit();
    //! After a failed commit: where a complete copy of a new file that could
    //! not be written in place was kept, else empty.
    std::string keptCopy() const;

private:
    std::string _name;
    FileReplacement _movie;
    std::unique_ptr<FileReplacement> _sides[kSideFiles];
    std::string _madeFolder;  //!< a resource folder made for the new side file
    bool _committed = false;
};

#endif
