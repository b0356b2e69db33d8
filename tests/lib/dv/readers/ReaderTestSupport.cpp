/*
 * Turns error reports into exceptions for the length of one test and gives that test a folder of
 * its own. Between SetUp and TearDown each report reaches throwingHandler, whose Reported unwinds
 * the failing read, and readError catches it to return the message. TearDown puts the earlier
 * handler back.
 */
#include "ReaderTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/tables/DvTable.h"

namespace {

void throwingHandler(const char* message)
{
    throw Reported{message};
}

}  // namespace

void ReaderTest::SetUp()
{
    _previous = dvSetErrorHandler(throwingHandler);
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/dvreaders.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
}

void ReaderTest::TearDown()
{
    dvSetErrorHandler(_previous);
    // With an error code argument, a failed removal is ignored instead of throwing out of
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

std::string ReaderTest::writeFile(const std::string& name, const std::string& text)
{
    std::string path = _dir + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* fp = std::fopen(path.c_str(), "wb");
    EXPECT_NE(fp, nullptr);
    if (fp) {
        std::fwrite(text.data(), 1, text.size(), fp);
        std::fclose(fp);
    }
    return path;
}

std::string ReaderTest::readError(DvFileTableReader* reader)
{
    // The reference taken here is returned after the catch, so success and a caught report both
    // release the reader.
    reader->ref();
    std::string message;
    try {
        DvTable* table = reader->read(nullptr);
        table->ref();
        dropTable(table);
    } catch (const Reported& r) {
        message = r.message;
    }
    reader->unref();
    return message;
}

std::string cellText(DvTable* table, unsigned column, unsigned row)
{
    DvColumn* c = table->column(column);
    if (row >= c->nItems()) return "";
    return c->type()->stringValue(c->datap(row), DV_STRING_PRECISE, nullptr);
}

void dropTable(DvTable* table)
{
    table->unref();
}
