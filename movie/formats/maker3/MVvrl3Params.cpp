// Parameter records of version-3 files.
#include "movie/formats/maker3/MVvrl3Params.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVuserParams.h"
#include "platform/base/ByteOrder.h"

namespace {

// Spare bytes kept behind each value in the reader's buffer; readRecord needs at least one of them
// for the zero byte it puts after the value.
constexpr int64_t textSpare = 100;
constexpr int64_t firstText = 1024 + textSpare;

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// Text that does not start with a number gives 0, and characters after the number are ignored.
// Numbers outside int are held at its limits: "2147483648" gives INT_MAX.
int toInt(const std::string& text)
{
    long v = std::strtol(text.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

// Stores a value under `key` with the table's type.
int store(DMparams* params, const char* key, int type, const std::string& value,
          const char* recordName)
{
    DMstatus status;
    switch (type) {
        case DM_TYPE_ENUM: status = dmParamsSetEnum(params, key, toInt(value)); break;
        case DM_TYPE_INT: status = dmParamsSetInt(params, key, toInt(value)); break;
        case DM_TYPE_STRING: status = dmParamsSetString(params, key, value.c_str()); break;
        case DM_TYPE_FLOAT:
            status = dmParamsSetFloat(params, key, std::strtod(value.c_str(), nullptr));
            break;
        default:
            __mvSetError(MV_BAD_FILE_FORMAT, "parameter %s has value type %d", recordName, type);
            return -1;
    }
    // A refused set of any of the four types is reported as lack of memory.
    return status == DM_SUCCESS ? 0 : fail(MV_NOMEM);
}

// An element's value as text by its type.
std::string textOf(const DMparams* params, int index)
{
    const char* key = dmParamsGetElem(params, index);
    char number[64];
    switch (dmParamsGetElemType(params, index)) {
        case DM_TYPE_ENUM:
            std::snprintf(number, sizeof number, "%d", dmParamsGetEnum(params, key));
            return number;
        case DM_TYPE_INT:
            std::snprintf(number, sizeof number, "%d", dmParamsGetInt(params, key));
            return number;
        case DM_TYPE_STRING: {
            const char* s = dmParamsGetString(params, key);
            // A null string counts as empty text, and so does an element of a type not handled
            // here.
            return s ? s : "";
        }
        case DM_TYPE_FLOAT: {
            double v = dmParamsGetFloat(params, key);
            // Measured first, then printed: a large double does not fit `number`, as 1e308 takes
            // 316 characters with "%f". The second call's size is one more than the text because
            // snprintf also writes the zero byte, which lands on the string's own terminator.
            int n = std::snprintf(nullptr, 0, "%f", v);
            std::string text(std::size_t(n), '\0');
            std::snprintf(&text[0], text.size() + 1, "%f", v);
            return text;
        }
        default: return "";
    }
}

// Every record the list gives, in the order they are written.
void eachRecord(const DMparams* params, const Vrl3Table& table,
                const std::function<void(const char*, const std::string&)>& record)
{
    for (int i = 0; i < dmParamsGetNumElems(params); ++i) {
        const char* key = dmParamsGetElem(params, i);
        std::string text = textOf(params, i);
        bool written = false;
        // The search goes on after a match, so one element gives a record for each entry that
        // shares its key and is not skipped on writing.
        for (int k = 0; k < table.count; ++k) {
            const Vrl3Key& entry = table.keys[k];
            if (!entry.key || std::strcmp(entry.key, key) != 0 ||
                entry.writing == Vrl3Convert::Skip)
                continue;
            record(entry.fileName, __mvVrl3_ConvertWrite(entry.writing, text));
            written = true;
        }
        // Entries marked Skip leave `written` false. Such an element, like one the table lacks,
        // goes out only if its key is a registered user parameter, and then unconverted; otherwise
        // it is left out.
        if (!written && __mvUP_Present(key)) record(key, text);
    }
}

// One record: every table entry of its name converts and stores the value;
// a name no entry has becomes a user parameter.
int readRecord(Vrl3Reader& in, const Vrl3Table& table, DMparams* list)
{
    unsigned char head[VRL3_RECORD_HEAD];
    if (in.read(head, VRL3_RECORD_HEAD) != 0) return -1;
    // Ends a name that fills all 16 bytes, at the cost of its last character, so that the
    // comparisons below stay inside the field.
    head[VRL3_NAME_FIELD - 1] = '\0';
    const char* name = reinterpret_cast<const char*>(head);
    // 32 bits in the file: held in 64 and checked against what the file has
    // left before a buffer is sized from it.
    int64_t length = byteorder::readBE32(head + VRL3_NAME_FIELD);
    if (length > in.left()) return fail(MV_READ_FAILED);
    // The buffer belongs to the reader and the next record overwrites it.
    char* value = in.text(length);
    if (in.read(value, length) != 0) return -1;
    // The value in the file need not end in a zero byte; this one lets it be used as text.
    value[length] = '\0';
    bool known = false;
    for (int k = 0; k < table.count; ++k) {
        const Vrl3Key& entry = table.keys[k];
        // A name keeps 15 characters in the file: longer table names
        // (MV_ANUM_CHANNELS) match their first 15.
        if (std::strncmp(entry.fileName, name, VRL3_NAME_FIELD - 1) != 0) continue;
        // Set before the Skip test: a record the table drops on purpose is still a known one and
        // must not turn into a user parameter below.
        known = true;
        if (entry.reading == Vrl3Convert::Skip || !entry.key) continue;
        std::string converted;
        if (!__mvVrl3_ConvertRead(entry.reading, value, std::size_t(length), converted))
            return fail(MV_READ_FAILED);
        // No break here: a name listed in several entries is converted and stored once for each of
        // their keys.
        if (store(list, entry.key, entry.type, converted, name) != 0) return -1;
    }
    if (known) return 0;
    // eachRecord writes names outside the table only when they are registered, so without this the
    // record would be lost on the next save.
    if (__mvUP_Add(name) != 0) return -1;
    return store(list, name, DM_TYPE_STRING, value, name);
}

}  // namespace

int Vrl3Reader::start()
{
    // Has to run before the first read: until then the length is 0, so left() is 0 and a read of
    // even one byte fails.
    _position = 0;
    return __mvS_Seek(_storage, 0, SEEK_END, &_length) != 0 ? -1 : 0;
}

int Vrl3Reader::read(void* buffer, int64_t bytes)
{
    // `bytes` is compared with what is left rather than added to the position, so the sum cannot
    // overflow. The INT_MAX limit is there for the cast to int in the storage call. A failed read
    // leaves the position where it was.
    if (bytes < 0 || bytes > left() || bytes > INT_MAX) return fail(MV_READ_FAILED);
    if (bytes > 0 && __mvS_SeeknRead(_storage, _position, buffer, int(bytes)) != 0) return -1;
    _position += bytes;
    return 0;
}

char* Vrl3Reader::text(int64_t bytes)
{
    int64_t need = std::max(bytes + textSpare, firstText);
    // The buffer only grows: 10 bytes ask for 1124, 2000 bytes for 2100. Growing clears it and may
    // move it, so pointers from earlier calls must not be kept.
    if (int64_t(_text.size()) < need) _text.assign(std::size_t(need), '\0');
    return _text.data();
}

void Vrl3Writer::be32(uint32_t value)
{
    unsigned char b[4];
    byteorder::writeBE32(b, value);
    put(b, 4);
}

void Vrl3Writer::put(const void* data, std::size_t bytes)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    _bytes.insert(_bytes.end(), p, p + bytes);
}

int __mvVrl3_ReadParams(Vrl3Reader& in, int32_t count, const Vrl3Table& table, DMparams** params)
{
    DMparams* list = nullptr;
    if (dmParamsCreate(&list) != DM_SUCCESS) return fail(MV_NOMEM);
    // A count of zero or less reads nothing and gives an empty list.
    for (int32_t r = 0; r < count; ++r) {
        int result;
        try {
            // Growing the value buffer or building strings can throw; catching it here lets the
            // list be freed and the failure returned as -1 like the others.
            result = readRecord(in, table, list);
        } catch (const std::bad_alloc&) {
            result = fail(MV_NOMEM);
        }
        if (result != 0) {
            // `*params` is set only on success, so after a failure the caller has no list to free.
            dmParamsDestroy(list);
            return -1;
        }
    }
    *params = list;
    return 0;
}

int __mvVrl3_CountParams(const DMparams* params, const Vrl3Table& table)
{
    int count = 0;
    // Counts with the same walk that writes, so the count put in a header matches the records that
    // follow it, provided list and table are the same in both calls.
    eachRecord(params, table, [&](const char*, const std::string&) { ++count; });
    return count;
}

void __mvVrl3_WriteParams(Vrl3Writer& out, const DMparams* params, const Vrl3Table& table)
{
    eachRecord(params, table, [&](const char* name, const std::string& value) {
        char field[VRL3_NAME_FIELD];
        // The name is followed by a zero byte and then spaces: "ABC" becomes its three letters,
        // the zero and 12 spaces. Longer names are cut to 15 characters, which is why readRecord
        // compares no more than that.
        std::memset(field, ' ', sizeof field);
        std::size_t n = strnlen(name, VRL3_NAME_FIELD - 1);
        std::memcpy(field, name, n);
        field[n] = '\0';
        out.put(field, sizeof field);
        // The length includes the zero byte, so "12" is stored with length 3 and an empty value
        // with length 1.
        out.be32(uint32_t(value.size() + 1));
        out.put(value.c_str(), value.size() + 1);
    });
}
