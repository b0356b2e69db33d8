// Helpers shared by the record-streaming tests: schemas from type lists,
// whole-file reads and a private scratch folder.
#ifndef TESTS_LIB_DV_STREAMOPS_STREAMTESTUTIL_H
#define TESTS_LIB_DV_STREAMOPS_STREAMTESTUTIL_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/streamops/DvAttribDesc.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/types/DvDataType.h"
#include "platform/base/ByteOrder.h"

namespace streamtest {

//! Takes the first reference on a new object.
template <typename T>
T* held(T* obj)
{
    obj->ref();
    return obj;
}

//! A held schema of the given types, attributes named a0, a1, ...
inline DvRowInfo* schemaOf(std::initializer_list<DvDataType*> types)
{
    DvRowInfo* schema = held(new DvRowInfo);
    int i = 0;
    for (DvDataType* type : types) {
        DvAttribDesc* desc = new DvAttribDesc;
        desc->name = DvName(("a" + std::to_string(i++)).c_str());
        desc->setType(type);
        schema->addAttrib(desc);
    }
    return schema;
}

//! Every byte of a stream, from its start; the position is kept.
inline std::vector<unsigned char> contents(std::FILE* fp)
{
    long position = std::ftell(fp);
    std::fflush(fp);
    std::fseek(fp, 0, SEEK_END);
    std::vector<unsigned char> bytes(size_t(std::ftell(fp)));
    std::rewind(fp);
    size_t n = std::fread(bytes.data(), 1, bytes.size(), fp);
    bytes.resize(n);
    std::fseek(fp, position, SEEK_SET);
    return bytes;
}

//! A temporary stream holding bytes, positioned at its start.
inline std::FILE* fileOf(const std::vector<unsigned char>& bytes)
{
    std::FILE* fp = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::rewind(fp);
    return fp;
}

//! The big-endian word at byte at.
inline uint32_t word(const std::vector<unsigned char>& bytes, size_t at)
{
    return byteorder::readBE32(&bytes[at]);
}

//! A new empty folder under the test's temporary folder.
inline std::string scratchDir()
{
    std::string templ = testing::TempDir() + "dvstreamXXXXXX";
    char* made = mkdtemp(&templ[0]);
    EXPECT_NE(made, nullptr);
    return templ;
}

//! Names in a folder.
std::vector<std::string> listDir(const std::string& dir);

}  // namespace streamtest

#endif
