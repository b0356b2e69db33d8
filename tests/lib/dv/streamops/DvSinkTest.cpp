/*
 * Checks the sinks that end or extend a record stream: two that write text files, one that appends
 * to a table, and one that runs an operator and hands its output to another sink. A record is an
 * array with one pointer per field, each pointing at the cell's value. A sink must be initialised
 * with its target and schema before accept is called, and flush pushes out whatever is still held
 * back. Tables, schemas and sinks are reference counted, and a test drops what it holds at its
 * end.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/streamops/DvAsciiFileSink.h"
#include "lib/dv/streamops/DvFixedFileSink.h"
#include "lib/dv/streamops/DvStreamOp.h"
#include "lib/dv/streamops/DvStreamSink.h"
#include "lib/dv/streamops/DvTableSink.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvKeyedFixedVectorType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "tests/lib/dv/streamops/StreamTestUtil.h"

using namespace streamtest;

namespace {

// The smallest int is the null value of integer and key index cells, which the file sinks print as
// a question mark.
const int NUL = INT32_MIN;

// A held one-column key table of texts.
DvTable* keyTable(std::initializer_list<const char*> keys)
{
    DvRowInfo* schema = schemaOf({new DvUniqueStringType});
    DvTable* table = held(schema->makeTable(DvName()));
    DvColumnStorage* s = table->column(0)->getColumnStorage();
    // Keys are appended in order, so their row numbers count from zero: the first key is row 0.
    // Key index cells store these numbers.
    for (const char* k : keys) table->column(0)->type()->setFromString(s->datap(s->nItems()), k, 0);
    schema->unref();
    return table;
}

// Everything a file sink of the given kind writes for the records.
template <typename Sink>
std::string written(DvRowInfo* schema, const std::vector<std::vector<const void*>>& records,
                    int* initError = nullptr)
{
    // A temporary file vanishes when it is closed, so its contents must be read before fclose.
    std::FILE* fp = std::tmpfile();
    Sink* sink = held(new Sink);
    int e = sink->init_specialized(fp, schema);
    if (initError) *initError = e;
    // After a failed init no record is offered, but the flush below must still succeed.
    for (const auto& r : records) {
        if (e) break;
        EXPECT_EQ(sink->accept(const_cast<void**>(r.data())), 0);
    }
    EXPECT_EQ(sink->flush(), 0);
    // The sink is released before the file is read. It was given an open file and so must not
    // close it; that remains the job of this function.
    sink->unref();
    std::vector<unsigned char> bytes = contents(fp);
    std::fclose(fp);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(DvAsciiFileSink, TabSeparatedLines)
{
    DvRowInfo* schema = schemaOf({new DvIntType, new DvStringType, new DvDoubleType});
    int i = 7, n = NUL;
    // A text cell holds a pointer to characters, so the record stores the address of that pointer,
    // not the characters' own address.
    const char *abc = "abc", *tabbed = "a\tb\\c";
    double d = 2.5, dn = DvDoubleType::nullValue();
    std::string out = written<DvAsciiFileSink>(schema, {{&i, &abc, &d}, {&n, &tabbed, &dn}});
    // No escapes: the text goes out as it is.
    EXPECT_EQ(out, "7\tabc\t2.5\n?\ta\tb\\c\t?\n");
    schema->unref();
}

TEST(DvAsciiFileSink, KeysVectorsAndColours)
{
    DvTable* keys = keyTable({"north", "south", "east-west"});
    DvColorVectorType* colour = new DvColorVectorType;
    DvRowInfo* schema = schemaOf({new DvKeyIndexType(keys, "region"),
                                  new DvKeyedFixedVectorType(new DvIntType, keys), colour});
    // Row 2 is "east-west", yet the tab-separated output shows the number 2, not the key.
    int key = 2;
    // The keyed vector has one element per row of the key table, hence three. Arrays go into the
    // record without an ampersand because they already decay to the address of the cell.
    int vector[] = {1, NUL, 3};
    float rgb[] = {0.5f, 0.25f, 1.0f};
    // The expected text comes from the type itself in the precise format, so the test depends on
    // the choice of format but not on how the type spells its numbers.
    std::string expectColour = colour->stringValue(rgb, DV_STRING_PRECISE, nullptr);
    std::string out = written<DvAsciiFileSink>(schema, {{&key, vector, rgb}});
    // The key index prints its row number; the keyed vector one field each.
    EXPECT_EQ(out, "2\t1\t?\t3\t" + expectColour + "\n");
    schema->unref();
    keys->unref();
}

TEST(DvFixedFileSink, FixedWidthFields)
{
    // The longest key, "east-west", has nine characters, and that sets the width of the key index
    // field: "north" is followed by four spaces.
    DvTable* keys = keyTable({"north", "south", "east-west"});
    DvRowInfo* schema = schemaOf({new DvIntType, new DvFixedStringType(5), new DvDoubleType,
                                  new DvFloatType, new DvKeyIndexType(keys, "region"),
                                  new DvFixedVectorType(new DvIntType, 2)});
    int i = 42, in = NUL;
    // The spare bytes are zeros, which the sink must print as spaces. The field is four characters
    // wide, one less than the size of the type.
    char ab[5] = {'a', 'b', 0, 0, 0};
    char fnull[5] = {'?', ' ', ' ', ' ', ' '};
    double d = 0.1, dn = DvDoubleType::nullValue();
    float f = 2.5f, fn = DvFloatType::nullValue();
    int key = 0, keyNull = NUL;
    int pair[] = {-5, NUL};
    std::string out = written<DvFixedFileSink>(
        schema, {{&i, ab, &d, &f, &key, pair}, {&in, fnull, &dn, &fn, &keyNull, pair}});
    // Fields follow each other with no separator, so the widths alone divide the line. Integers
    // take ten characters and are set to the right, while nulls, texts and floating values are set
    // to the left. A vector gives each element a field of its own, and a key index prints the
    // key's text, unlike in the tab-separated sink.
    std::string line1 = std::string("        42") + "ab  " + "0.1                   " +
                        "2.5          " + "north    " + "        -5" + "?         ";
    // The null double fills 22 characters and the null float 13, so a null keeps the full width
    // and later fields stay in their columns.
    std::string line2 = std::string("?         ") + "?   " + "?" + std::string(21, ' ') + "?" +
                        std::string(12, ' ') + "?        " + "        -5" + "?         ";
    EXPECT_EQ(out, line1 + "\n" + line2 + "\n");
    schema->unref();
    keys->unref();
}

TEST(DvFileSinks, DateTimesInTheDefaultFormat)
{
    DvDateTimeType* type = new DvDateTimeType;
    DvRowInfo* schema = schemaOf({type});
    long long t = 0, n = DvDateTimeType::nullValue();
    // The date is parsed with the same default format the sinks print with, so the text must come
    // back unchanged. It has nine characters, and the fixed-width field of ten adds one space.
    ASSERT_EQ(type->setFromString(&t, "07-Mar-99", DvDateTimeDefaultFormatString, 0), 0);
    EXPECT_EQ(written<DvAsciiFileSink>(schema, {{&t}, {&n}}), "07-Mar-99\n?\n");
    EXPECT_EQ(written<DvFixedFileSink>(schema, {{&t}, {&n}}), "07-Mar-99 \n?         \n");
    schema->unref();
}

TEST(DvFixedFileSink, RefusesCellsWithoutAFixedWidth)
{
    for (DvDataType* t : {static_cast<DvDataType*>(new DvStringType),
                          static_cast<DvDataType*>(new DvUniqueStringType),
                          static_cast<DvDataType*>(new DvColorVectorType)}) {
        DvRowInfo* schema = schemaOf({new DvIntType, t});
        int e = 0;
        // No records are passed, since only the result of init matters: a type without a fixed
        // width must be refused before anything is written.
        written<DvFixedFileSink>(schema, {}, &e);
        EXPECT_EQ(e, DVE_INCOMPATIBLE_TYPE) << t->typeName();
        schema->unref();
    }
}

TEST(DvFileSink, WriteFailuresAndNamedFiles)
{
    DvRowInfo* schema = schemaOf({new DvIntType, new DvStringType});
    int i = 1;
    const char* s = "some text that fills the buffer of the stream";
    void* values[] = {&i, &s};
    // The schema contains a plain string, which the fixed-width sink refuses at init, so only the
    // tab-separated sink gets as far as writing.
    for (DvFileSink* sink : {static_cast<DvFileSink*>(new DvAsciiFileSink),
                             static_cast<DvFileSink*>(new DvFixedFileSink)}) {
        sink->ref();
        // Writing to this device fails as if the disk were full, but the stream's buffer hides
        // that until it is first emptied.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        int e = sink->init_specialized(full, schema);
        if (e == 0) {
            // A record is 48 bytes long: one digit, a tab, 45 characters of text and a newline.
            // The error may therefore surface in a later accept or only in flush, and the test
            // takes it from either.
            for (int k = 0; k < 1000 && e == 0; k++) e = sink->accept(values);
            if (e == 0) e = sink->flush();
            EXPECT_EQ(e, DVE_FILE_ERROR);
        }
        std::fclose(full);
        sink->unref();
    }

    std::string dir = scratchDir();
    DvAsciiFileSink* sink = held(new DvAsciiFileSink);
    // A name that cannot be opened gives an error, and the same sink can then be initialised again
    // with a good one.
    EXPECT_EQ(sink->init_specialized((dir + "/no/such/file").c_str(), schema), DVE_FILE_ERROR);
    std::string name = dir + "/out.txt";
    ASSERT_EQ(sink->init_specialized(name.c_str(), schema), 0);
    EXPECT_STREQ(sink->getFileName(), name.c_str());
    EXPECT_EQ(sink->accept(values), 0);
    sink->unref();  // closes the file it opened
    // No flush was called, so the text may sit in the stream's buffer until the sink closes the
    // file. Reading any earlier could find it empty.
    std::FILE* in = std::fopen(name.c_str(), "r");
    ASSERT_NE(in, nullptr);
    std::vector<unsigned char> bytes = contents(in);
    std::fclose(in);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("1\t") + s + "\n");
    schema->unref();
}

TEST(DvTableSink, AppendsOneRowPerRecord)
{
    DvRowInfo* schema = schemaOf({new DvIntType, new DvDoubleType});
    DvTableSink* sink = held(new DvTableSink);
    ASSERT_EQ(sink->init_specialized(DvName("streamed"), schema), 0);
    DvTable* table = sink->getTable();
    EXPECT_EQ(table->name(), DvName("streamed"));
    // The sink holds the only reference to its table, so the table may be read only while the sink
    // lives.
    EXPECT_EQ(table->getRefCount(), 1);
    for (int r = 0; r < 3; r++) {
        // Row 1 gets 1 / 2.0 = 0.5, the value checked below. Both variables are reused by later
        // passes, so the sink has to copy the cells during accept.
        double d = r / 2.0;
        void* values[] = {&r, &d};
        EXPECT_EQ(sink->accept(values), 0);
    }
    ASSERT_EQ(table->nRows(), 3u);
    EXPECT_EQ(table->column(1)->nItems(), 3u);
    EXPECT_EQ(*static_cast<int*>(table->column(0)->datap(2)), 2);
    EXPECT_EQ(*static_cast<double*>(table->column(1)->datap(1)), 0.5);

    // A table whose cells are narrower than the schema's is refused.
    DvRowInfo* wide = schemaOf({new DvDoubleType});
    // An int cell has 4 bytes and a double 8, so copying by the schema's size would run past each
    // cell.
    DvRowInfo* narrow = schemaOf({new DvIntType});
    DvTable* small = held(narrow->makeTable(DvName()));
    EXPECT_EQ(sink->init_specialized(small, wide), DVE_INCOMPATIBLE_TYPE);
    small->unref();
    narrow->unref();
    wide->unref();
    sink->unref();
    schema->unref();
}

TEST(DvTableSink, ReservesWhenToldAndFollowsAColumnGivenAnotherStorage)
{
    DvRowInfo* schema = schemaOf({new DvIntType, new DvStringType});
    DvTableSink* sink = held(new DvTableSink);
    ASSERT_EQ(sink->init_specialized(DvName(), schema), 0);
    DvTable* table = sink->getTable();
    // Announcing the count enlarges the columns before any record arrives. The cast below relies
    // on a freshly made column having the growable storage.
    sink->expectRecords(5000);
    auto* storage = static_cast<DvDataColumnStorage*>(table->column(0)->getColumnStorage());
    EXPECT_GE(storage->capacity(), 5000u);
    std::vector<std::string> texts;
    for (int r = 0; r < 40; r++) {
        // Halfway, the first column becomes one plain array (as a sort does).
        if (r == 20) table->column(0)->array();
        texts.push_back("row " + std::to_string(r));
        // Only the characters are copied, without a closing zero. The block from allocText has to
        // supply that itself.
        const char* text = DvStringType::allocText(texts.back().size());
        std::memcpy(const_cast<char*>(text), texts.back().c_str(), texts.back().size());
        void* values[] = {&r, &text};
        EXPECT_EQ(sink->accept(values), 0);
        DvStringType::unrefText(text);  // the table holds its own reference
    }
    // The sink must follow the column to its new storage. If it kept writing through the old one,
    // rows 20 to 39 would be missing from the comparison below.
    EXPECT_STREQ(table->column(0)->getColumnStorage()->typeName(), "ArrayColumnStorage");
    ASSERT_EQ(table->nRows(), 40u);
    for (unsigned r = 0; r < 40; r++) {
        EXPECT_EQ(*static_cast<int*>(table->column(0)->datap(r)), int(r));
        EXPECT_EQ(DvStringType::text(table->column(1)->datap(r)), texts[r]);
    }
    sink->unref();
    schema->unref();
}

namespace {

// Passes on every second record and holds the last odd one until the end.
class EveryOtherOp : public DvStreamOp {
    DV_BASE_HEADER(EveryOtherOp)

public:
    explicit EveryOtherOp(DvRowInfo* schema) : DvStreamOp(schema, schema), _n(0), _held(0) {}
    dvError process(void** in, void** out, int* consumed, int* produced) override
    {
        // With 10, 11, 12, 13 the counter lets 10 and 12 through and stores 11 and 13 in turn.
        // Since 13 overwrites 11, only the last odd-placed record is left for flush.
        int v = *static_cast<int*>(in[0]);
        *consumed = 1;
        *produced = (_n++ % 2) == 0;
        if (*produced) {
            // The value is copied into a member because the output pointer is still used after
            // process returns. A local variable would be gone by then.
            _value = v;
            out[0] = &_value;
        } else {
            _held = v;
        }
        // A negative value reports an error even when a record was produced in the same call.
        return v < 0 ? DVE_BAD_DATA_FORMAT : 0;
    }
    // Hands out the record held back, if there is one. Zero in _held means that nothing is held,
    // so the test uses other values. Clearing it makes a second call report no more, which ends a
    // caller that repeats flush until then.
    dvError flush(void** out, int* more) override
    {
        *more = _held != 0;
        _value = _held;
        _held = 0;
        out[0] = &_value;
        return 0;
    }

private:
    int _n, _held, _value = 0;
};

DV_BASE_SOURCE(EveryOtherOp, DvStreamOp, "every other record")

}  // namespace

TEST(DvStreamSink, PassesWhatTheOperatorProduces)
{
    DvRowInfo* schema = schemaOf({new DvIntType});
    DvTableSink* tableSink = held(new DvTableSink);
    tableSink->init_specialized(DvName(), schema);
    // The operator is handed to the stream sink without a reference taken here, so the test has no
    // unref for it.
    EveryOtherOp* op = new EveryOtherOp(schema);
    DvStreamSink* sink = held(new DvStreamSink);
    EXPECT_EQ(sink->getInputSchema(), nullptr);
    ASSERT_EQ(sink->init_specialized(op, tableSink), 0);
    EXPECT_EQ(sink->getInputSchema(), schema);
    EXPECT_EQ(sink->getOutputSink(), tableSink);
    for (int v : {10, 11, 12, 13}) {
        void* values[] = {&v};
        EXPECT_EQ(sink->accept(values), 0);
    }
    DvTable* table = tableSink->getTable();
    EXPECT_EQ(table->nRows(), 2u);  // 10 and 12; 13 is held
    // Flushing the outer sink must drain the operator and pass its last record on, which adds the
    // third row.
    EXPECT_EQ(sink->flush(), 0);
    ASSERT_EQ(table->nRows(), 3u);
    EXPECT_EQ(*static_cast<int*>(table->column(0)->datap(2)), 13);
    // The operator's error comes back unchanged.
    int bad = -1;
    void* values[] = {&bad};
    EXPECT_EQ(sink->accept(values), DVE_BAD_DATA_FORMAT);
    sink->unref();
    tableSink->unref();
    schema->unref();
}

TEST(DvTableSink, RoomPromisedIsWhereRecordsAreAppendedAndEndsWithTheGrowableColumns)
{
    DvRowInfo* schema = schemaOf({new DvIntType, new DvStringType});
    DvTableSink* sink = held(new DvTableSink);
    ASSERT_EQ(sink->init_specialized(DvName(), schema), 0);
    DvTable* table = sink->getTable();
    sink->expectRecords(1000);
    // roomFor fills in one address per column but adds no rows, so it can be asked repeatedly. It
    // answers yes for the 1000 announced and no for one more.
    void* room[2];
    ASSERT_TRUE(sink->roomFor(1000, room));
    EXPECT_FALSE(sink->roomFor(1001, room));
    // Unfilled cells, written whole by the caller, at the room promised.
    void* cells[2];
    // Appending adds the rows at once and returns the address of the first new cell in each
    // column. With false the cells are not cleared, so the caller has to write every one before
    // the table is read.
    ASSERT_TRUE(sink->appendRecords(10, cells, false));
    EXPECT_EQ(cells[0], room[0]);
    EXPECT_EQ(cells[1], room[1]);
    for (int r = 0; r < 10; r++) {
        std::memcpy(static_cast<int*>(cells[0]) + r, &r, 4);
        char* text = DvStringType::allocText(1);
        text[0] = char('a' + r);
        // The cell takes over the reference from allocText, so there is no unrefText here, unlike
        // after accept, where the table takes its own.
        DvStringType::setText(static_cast<char**>(cells[1]) + r, text);
    }
    void* after[2];
    // Ten of the 1000 places are used, so 990 remain and the next free cell lies ten further on in
    // each column; 991 is too many.
    ASSERT_TRUE(sink->roomFor(990, after));
    EXPECT_EQ(after[0], static_cast<int*>(room[0]) + 10);
    EXPECT_EQ(after[1], static_cast<char**>(room[1]) + 10);
    EXPECT_FALSE(sink->roomFor(991, after));
    // Zeroed ones as before.
    ASSERT_TRUE(sink->appendRecords(5, cells, true));
    EXPECT_EQ(cells[0], after[0]);
    ASSERT_EQ(table->nRows(), 15u);
    EXPECT_EQ(*static_cast<int*>(table->column(0)->datap(9)), 9);
    EXPECT_STREQ(DvStringType::text(table->column(1)->datap(9)), "j");
    EXPECT_EQ(*static_cast<int*>(table->column(0)->datap(14)), 0);
    EXPECT_EQ(DvStringType::text(table->column(1)->datap(14)), nullptr);
    // A column given another storage: no room is promised, nothing appended.
    table->column(1)->array();
    EXPECT_FALSE(sink->roomFor(1, after));
    EXPECT_FALSE(sink->appendRecords(1, cells, false));
    EXPECT_EQ(table->nRows(), 15u);
    sink->unref();
    schema->unref();
}
