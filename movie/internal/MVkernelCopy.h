// Copies between the files of storages done by the kernel: the bytes go
// from one file's pages to the other's without passing through a buffer of
// the process, once instead of three times (read, gather, write): a
// vectored write out of views of the files copies a batch of chunks in one
// call. (One copy_file_range call a chunk measured slower than reading and
// writing through memory, for the small chunks of movies and large ones.)
#ifndef MOVIE_INTERNAL_MVKERNELCOPY_H
#define MOVIE_INTERNAL_MVKERNELCOPY_H

#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "movie/internal/MVstorage.h"

class MVkernelCopy {
public:
    //! `size` bytes at `offset` of `from`; zero bytes when `from` is null.
    struct Span {
        MVstorage* from;
        int64_t offset;
        uint32_t size;
    };

    //! Copies go into the data fork of `to`.
    explicit MVkernelCopy(MVstorage* to) : _to(to) {}
    ~MVkernelCopy();
    MVkernelCopy(const MVkernelCopy&) = delete;
    MVkernelCopy& operator=(const MVkernelCopy&) = delete;

    //! Writes the spans one after the other from `at` on, as one write of
    //! their bytes would: gathered from read-only views of their files into
    //! few vectored writes. No storage position moves. False when the
    //! system cannot copy so (a storage without a descriptor, a file that
    //! cannot be viewed, a source overlapping what is written) or the copy
    //! failed on the way (a short write: a full disk, a source cut
    //! meanwhile): the caller then copies through memory, which reports a
    //! real failure as ever. Once refused, every later write is refused at
    //! once. The library's error number is left as it was.
    bool write(int64_t at, const std::vector<Span>& spans);

private:
    struct Held {
        MVstorage* storage;
        int fd;
        dev_t device;  //!< of the file, to tell a copy within one file
        ino_t inode;
    };
    struct View;
    int descriptor(MVstorage* storage);
    Held held(MVstorage* storage);
    bool overlapsDestination(const std::vector<Span>& spans, int64_t at, int64_t end);
    bool writeGathered(int64_t at, const std::vector<Span>& spans);

    MVstorage* _to;
    std::vector<Held> _held;  //!< descriptors of the storages met, closed at the end
    bool _refused = false;
};

#endif
