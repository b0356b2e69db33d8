// Writing primitives and atom nesting.
#include "movie/formats/quicktime/MVqtWriteContext.h"

#include <sys/time.h>

#include <cstdio>
#include <cstring>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"

namespace {

constexpr size_t kDeepest = 32;
// 66 years with 17 leap days: 24107 days of 86400 seconds.
constexpr uint32_t kSeconds1904To1970 = 2082844800u;

}  // namespace

// The code is set before the throw, because MVqtFailure is thrown empty and the save functions
// that catch it just return -1.
void __mvQT_WriteFail(int code)
{
    __mvSetErrno(code);
    throw MVqtFailure{};
}

uint32_t __mvQT_MacTimeNow()
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    return uint32_t(now.tv_sec) + kSeconds1904To1970;
}

int64_t MVqtWriteContext::position()
{
    int64_t at = 0;
    if (__mvS_Seek(_storage, 0, SEEK_CUR, &at) != 0) throw MVqtFailure{};
    return at;
}

void MVqtWriteContext::seekTo(int64_t position)
{
    if (__mvS_Seek(_storage, position, SEEK_SET, nullptr) != 0) throw MVqtFailure{};
}

void MVqtWriteContext::pushStart(int64_t position)
{
    // A 33rd atom open at once fails.
    if (_starts.size() == kDeepest) __mvQT_WriteFail(MV_INTERNAL);
    _starts.push_back(position);
}

int64_t MVqtWriteContext::popStart()
{
    if (_starts.empty()) __mvQT_WriteFail(MV_INTERNAL);
    int64_t start = _starts.back();
    _starts.pop_back();
    return start;
}

void __mvQT_WriteBytes(MVqtWriteContext& out, const void* bytes, int count)
{
    // An empty write never reaches the storage. A failed one throws without setting a code here.
    if (count > 0 && __mvS_Write(out.storage(), bytes, count) != 0) throw MVqtFailure{};
}

void __mvQT_Write8(MVqtWriteContext& out, uint32_t value)
{
    unsigned char b = static_cast<unsigned char>(value);
    __mvQT_WriteBytes(out, &b, 1);
}

void __mvQT_Write16(MVqtWriteContext& out, uint32_t value)
{
    unsigned char b[2];
    byteorder::writeBE16(b, static_cast<uint16_t>(value));
    __mvQT_WriteBytes(out, b, 2);
}

void __mvQT_Write24(MVqtWriteContext& out, uint32_t value)
{
    unsigned char b[3] = {static_cast<unsigned char>(value >> 16),
                          static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    __mvQT_WriteBytes(out, b, 3);
}

void __mvQT_Write32(MVqtWriteContext& out, uint32_t value)
{
    unsigned char b[4];
    byteorder::writeBE32(b, value);
    __mvQT_WriteBytes(out, b, 4);
}

void __mvQT_WriteString(MVqtWriteContext& out, const char* text)
{
    __mvQT_WriteBytes(out, text, int(std::strlen(text)));
}

void __mvQT_WriteStr31(MVqtWriteContext& out, const char* text)
{
    // The field takes 32 bytes whatever the text: a length byte, at most 31 characters, then
    // zeros. "abc" gives 3, the three letters and 28 zeros; longer text is cut.
    unsigned char field[32] = {};
    size_t length = std::min<size_t>(std::strlen(text), 31);
    field[0] = static_cast<unsigned char>(length);
    std::memcpy(field + 1, text, length);
    __mvQT_WriteBytes(out, field, 32);
}

void __mvQT_WritePString(MVqtWriteContext& out, const char* text)
{
    // Cut at 255, the most the length byte can state; unlike the 31-character form, no padding
    // follows.
    size_t length = std::min<size_t>(std::strlen(text), 255);
    __mvQT_Write8(out, uint32_t(length));
    __mvQT_WriteBytes(out, text, int(length));
}

void __mvQT_BeginWriteAtom(MVqtWriteContext& out, uint32_t type)
{
    out.pushStart(out.position());
    // A size of 0 holds the place until __mvQT_EndWriteAtom knows the length. The start was pushed
    // before it, so nested atoms close innermost first.
    __mvQT_Write32(out, 0);
    __mvQT_Write32(out, type);
}

void __mvQT_EndWriteAtom(MVqtWriteContext& out)
{
    int64_t start = out.popStart();
    int64_t end = out.position();
    // The size counts the 8 header bytes too, so an atom with no content gets 8.
    __mvQT_Patch32(out, start, uint32_t(end - start));
}

void __mvQT_Patch32(MVqtWriteContext& out, int64_t position, uint32_t value)
{
    int64_t back = out.position();
    out.seekTo(position);
    __mvQT_Write32(out, value);
    // Without this return the next write would land at position + 4, over bytes already written.
    out.seekTo(back);
}
