// Building and taking apart the bytes of version-3 files in tests.
#ifndef TESTS_MOVIE_FORMATS_VRL3BYTES_H
#define TESTS_MOVIE_FORMATS_VRL3BYTES_H

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/ByteOrder.h"

typedef std::vector<unsigned char> Bytes;

//! Appends big-endian words, records and raw bytes.
struct Vrl3Bytes {
    Bytes b;

    Vrl3Bytes& be32(uint32_t v)
    {
        unsigned char w[4];
        byteorder::writeBE32(w, v);
        b.insert(b.end(), w, w + 4);
        return *this;
    }
    Vrl3Bytes& text(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    //! A record as the writer lays it out: the name, a zero byte, spaces to
    //! 16 bytes, the length and the value with its zero byte.
    Vrl3Bytes& record(const std::string& name, const std::string& value)
    {
        std::string field = name + '\0';
        field.resize(16, ' ');
        text(field);
        be32(uint32_t(value.size() + 1));
        text(value);
        b.push_back(0);
        return *this;
    }
    //! A record whose value is raw bytes (length as given).
    Vrl3Bytes& rawRecord(const std::string& name, const Bytes& value, uint32_t length)
    {
        std::string field = name;
        field.resize(16, '\0');
        text(field);
        be32(length);
        b.insert(b.end(), value.begin(), value.end());
        return *this;
    }
    Vrl3Bytes& header(uint32_t movieRecords)
    {
        return text("MOVI").be32(3).be32(0).be32(0).be32(movieRecords).be32(0);
    }
    Vrl3Bytes& trackHeader(uint32_t records) { return be32(0).be32(records).be32(0); }
    Vrl3Bytes& dirRecord(uint32_t offset, uint32_t size)
    {
        return be32(offset).be32(size).be32(0).be32(0);
    }
};

//! Every record of a parameter block starting at `at`: (name, value).
inline std::vector<std::pair<std::string, std::string>> recordsAt(const Bytes& file, std::size_t at,
                                                                  int count,
                                                                  std::size_t* end = nullptr)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < count && at + 20 <= file.size(); ++i) {
        std::string name(reinterpret_cast<const char*>(&file[at]),
                         strnlen(reinterpret_cast<const char*>(&file[at]), 16));
        uint32_t length = byteorder::readBE32(&file[at + 16]);
        std::string value(reinterpret_cast<const char*>(&file[at + 20]), length ? length - 1 : 0);
        out.emplace_back(name, value);
        at += 20 + length;
    }
    if (end) *end = at;
    return out;
}

#endif
