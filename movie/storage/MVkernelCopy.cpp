// Copies done by the kernel between the descriptors of storages.
#include "movie/internal/MVkernelCopy.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVerrno.h"

namespace {

// Bytes between two spans of one file that one view still maps along.
constexpr int64_t kViewGap = 64 << 10;
constexpr size_t kMaxVectors = IOV_MAX;
const unsigned char zeros[4096] = {};

}  // namespace

// A read-only view of the stretch of one storage's file that gathered
// spans read.
struct MVkernelCopy::View {
    MVstorage* storage;
    int64_t base;
    int64_t end;
    void* memory = nullptr;
    size_t length = 0;
};

MVkernelCopy::~MVkernelCopy()
{
    for (const Held& h : _held) ::close(h.fd);
}

// A descriptor of the storage's file of its own (its position is the
// storage's: copies give their offsets and never move it), or -1.
int MVkernelCopy::descriptor(MVstorage* storage)
{
    for (const Held& h : _held)
        if (h.storage == storage) return h.fd;
    if (storage->_kind == MV_STORAGE_OMFI || !storage->_methodHandle ||
        !__mvS_MethodHasDescriptor(storage))
        return -1;
    // A method's failure writes the library's error; a refusal must not.
    int error = __mvGetErrno();
    std::string detail = __mvErrorDetail();
    int fd = storage->_fcntl(storage->_methodHandle, MV_AM_DUPFD, 0);
    if (fd < 0) {
        __mvSetErrno(error);
        __mvSetErrorDetail("%s", detail.c_str());
        return -1;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    struct stat s {};
    if (::fstat(fd, &s) != 0) {
        ::close(fd);
        return -1;
    }
    try {
        _held.push_back(Held{storage, fd, s.st_dev, s.st_ino});
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return -1;
    }
    return fd;
}

MVkernelCopy::Held MVkernelCopy::held(MVstorage* storage)
{
    if (descriptor(storage) >= 0)
        for (const Held& h : _held)
            if (h.storage == storage) return h;
    return Held{storage, -1, 0, 0};
}

// True when a span reads what the write writes (or its file cannot be
// reached): reading it while writing would not give the bytes before.
bool MVkernelCopy::overlapsDestination(const std::vector<Span>& spans, int64_t at, int64_t end)
{
    const Held to = held(_to);
    for (const Span& s : spans) {
        if (!s.from) continue;
        const Held from = held(s.from);
        if (from.fd < 0 || to.fd < 0) return true;
        if (from.device == to.device && from.inode == to.inode && s.offset < end &&
            at < s.offset + int64_t(s.size))
            return true;
    }
    return false;
}

// The spans written from `at` on by vectored writes whose pieces lie in
// views of their files: the kernel copies from the files' pages.
bool MVkernelCopy::writeGathered(int64_t at, const std::vector<Span>& spans)
{
    // One view serves the spans that follow each other closely in one file;
    // what lies between them is mapped too, so it must stay short.
    std::vector<View> views;
    std::vector<size_t> viewOf(spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        if (!s.from || s.size == 0) continue;
        View* v = views.empty() ? nullptr : &views.back();
        if (!v || v->storage != s.from || s.offset < v->base || s.offset > v->end + kViewGap)
            v = &views.emplace_back(View{s.from, s.offset, s.offset});
        v->end = std::max(v->end, s.offset + int64_t(s.size));
        viewOf[i] = views.size() - 1;
    }
    const int64_t page = ::sysconf(_SC_PAGESIZE);
    bool ok = true;
    for (View& v : views) {
        v.base -= v.base % page;
        v.length = size_t(v.end - v.base);
        // Mapped at once: the writes then find every page in place.
        void* m = ::mmap(nullptr, v.length, PROT_READ, MAP_SHARED | MAP_POPULATE,
                         descriptor(v.storage), v.base);
        v.memory = m == MAP_FAILED ? nullptr : m;
        ok = ok && v.memory;
    }
    std::vector<iovec> vectors;
    int out = descriptor(_to);
    auto flush = [&] {
        size_t bytes = 0;
        for (const iovec& v : vectors) bytes += v.iov_len;
        ssize_t n = -1;
        do n = ::pwritev(out, vectors.data(), int(vectors.size()), at);
        while (n < 0 && errno == EINTR);
        // The save flushes the file before it takes its name: the disk
        // starts on what is written now instead of all of it at the end.
        if (n > 0) ::sync_file_range(out, at, n, SYNC_FILE_RANGE_WRITE);
        // A short write (a full disk, a source cut meanwhile) is left to
        // the copy through memory to report.
        vectors.clear();
        at += int64_t(bytes);
        return n == ssize_t(bytes);
    };
    for (size_t i = 0; ok && i < spans.size(); ++i) {
        const Span& s = spans[i];
        for (uint32_t done = 0; ok && done < s.size;) {
            iovec v{};
            if (s.from) {
                const View& w = views[viewOf[i]];
                v.iov_base = static_cast<unsigned char*>(w.memory) + (s.offset - w.base);
                v.iov_len = s.size;
            } else {
                v.iov_base = const_cast<unsigned char*>(zeros);
                v.iov_len = std::min<size_t>(sizeof zeros, s.size - done);
            }
            done += uint32_t(v.iov_len);
            vectors.push_back(v);
            if (vectors.size() == kMaxVectors) ok = flush();
        }
    }
    if (ok && !vectors.empty()) ok = flush();
    for (const View& v : views)
        if (v.memory) ::munmap(v.memory, v.length);
    return ok;
}

bool MVkernelCopy::write(int64_t at, const std::vector<Span>& spans)
{
    int64_t end = at;
    for (const Span& s : spans) end += s.size;
    if (_refused || descriptor(_to) < 0 || overlapsDestination(spans, at, end) ||
        !writeGathered(at, spans))
        _refused = true;
    return !_refused;
}
