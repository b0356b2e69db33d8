// The JPEG side of OMF media: the reading header, resolution ids, sample
// sizes, the writer's header checks and the reader's bounds.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "movie/formats/omfi/MVomfJpeg.h"
#include "movie/formats/omfi/MVomfToolkit.h"
#include "movie/internal/MVerrno.h"
#include "tests/movie/formats/omfi/OmfFixture.h"
#include "tests/support/ExternalTool.h"

namespace {

// Natural-order index of each zigzag position.
const int zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables as the reference library sets them up.
struct ReferenceTables {
    ReferenceTables()
    {
        jpeg_compress_struct c;
        jpeg_error_mgr e;
        c.err = jpeg_std_error(&e);
        jpeg_create_compress(&c);
        c.in_color_space = JCS_YCbCr;
        c.input_components = 3;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 50, TRUE);  // unscaled
        // libjpeg keeps quantval in natural order, while a DQT segment lists the entries in zigzag
        // order. Position 2 of the copy is therefore quantval[8], the entry below the top left
        // one. Without the reordering, the expected header would hold the right values in the
        // wrong places.
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 64; ++i) q[t][i] = uint8_t(c.quant_tbl_ptrs[t]->quantval[zigzag[i]]);
        for (int t = 0; t < 2; ++t) {
            huffman(c.dc_huff_tbl_ptrs[t], dc[t]);
            huffman(c.ac_huff_tbl_ptrs[t], ac[t]);
        }
        // Destroying the compressor frees the memory its tables live in, so everything the tests
        // need has been copied into q, dc and ac by now.
        jpeg_destroy_compress(&c);
    }
    // Lays a table out as the body of a DHT segment: sixteen counts, one for each code length,
    // then the symbols. bits[0] is unused, so the loop starts at 1. huffval has room for 256
    // symbols, and the sum of the counts says how many of them are real: 12 for a standard DC
    // table, giving 28 bytes, and 162 for an AC table, giving 178.
    static void huffman(const JHUFF_TBL* table, Bytes& out)
    {
        int values = 0;
        for (int i = 1; i <= 16; ++i) {
            out.push_back(table->bits[i]);
            values += table->bits[i];
        }
        out.insert(out.end(), table->huffval, table->huffval + values);
    }
    unsigned char q[2][64];
    Bytes dc[2], ac[2];
};

// Taking ints lets callers list computed bytes such as length >> 8 without a narrowing error; each
// is cut to its low eight bits.
void append(Bytes& out, std::initializer_list<int> bytes)
{
    for (int b : bytes) out.push_back(uint8_t(b));
}

TEST(OmfJpegHeader, TheReadingHeaderIsTheTableByteForByte)
{
    ReferenceTables ref;
    unsigned char l[64], c[64];
    for (int i = 0; i < 64; ++i) {
        // Adding 25 before dividing by 50 rounds to the nearest integer. The first luminance
        // entry, 16, becomes (240 + 25) / 50 = 5, where plain division would give 4.
        l[i] = uint8_t((ref.q[0][i] * 15 + 25) / 50);
        c[i] = uint8_t((ref.q[1][i] * 15 + 25) / 50);
    }
    Bytes expected;
    append(expected, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01,
                      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xE1, 0x00, 0x80});
    // The APP1 length 0x80 counts its own two bytes, which leaves 126 bytes of payload, all zero.
    expected.insert(expected.end(), 126, 0);
    append(expected, {0xFF, 0xDB, 0x00, 0x43, 0x00});
    expected.insert(expected.end(), l, l + 64);
    append(expected, {0xFF, 0xDB, 0x00, 0x43, 0x01});
    expected.insert(expected.end(), c, c + 64);
    const Bytes* tables[4] = {&ref.dc[0], &ref.ac[0], &ref.dc[1], &ref.ac[1]};
    const int ids[4] = {0x00, 0x10, 0x01, 0x11};
    // The id's high nibble is the class, 0 for DC and 1 for AC, and the low nibble is the table
    // number. The segment length covers its own two bytes and the id as well as the table: 3 + 28
    // = 31 for DC and 3 + 178 = 181 for AC.
    for (int t = 0; t < 4; ++t) {
        int length = 3 + int(tables[t]->size());
        append(expected, {0xFF, 0xC4, length >> 8, length & 255, ids[t]});
        expected.insert(expected.end(), tables[t]->begin(), tables[t]->end());
    }
    // SOF0 gives the height before the width. Component 1 is sampled 2x1 with quantization table
    // 0; components 2 and 3 are 1x1 and share table 1. Of the four FF bytes before DA, three are
    // fill, which JPEG allows before a marker, and the last begins the SOS marker itself.
    append(expected, {0xFF, 0xC0, 0x00, 0x11, 0x08, 240 >> 8, 240 & 255, 640 >> 8, 640 & 255, 0x03,
                      0x01, 0x21, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xFF, 0xFF, 0xFF,
                      0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00});
    // The parts add up as 20 for SOI and APP0, 130 for APP1, 138 for the quantization tables, 432
    // for the Huffman tables, 19 for SOF0, 3 fill bytes and 14 for SOS: 756 in all.
    ASSERT_EQ(expected.size(), size_t(kOmfReadingHeaderBytes));
    unsigned char built[kOmfHeaderRoom];
    ASSERT_EQ(__mvOMFI_BuildReadingHeader(l, c, 640, 240, built), kOmfReadingHeaderBytes);
    EXPECT_TRUE(Bytes(built, built + kOmfReadingHeaderBytes) == expected);
}

TEST(OmfJpegHeader, ResolutionIdsOfScaledTables)
{
    ReferenceTables ref;
    struct Case {
        int width, fieldHeight, factor, id;
    };
    // An id needs both the size and the scaling to match. Factor 15 yields 26 at 640x240 but 0 at
    // 768x288, and 640x288 shows that a known width with another height is not enough. A factor
    // one step off, 16, also gives 0.
    const Case cases[] = {{640, 240, 15, 26}, {640, 240, 16, 0}, {768, 288, 18, 18},
                          {768, 288, 15, 0},  {640, 288, 15, 0}, {720, 243, 15, 0}};
    for (const Case& k : cases) {
        unsigned char l[64], c[64];
        for (int i = 0; i < 64; ++i) {
            l[i] = uint8_t((ref.q[0][i] * k.factor + 25) / 50);
            c[i] = uint8_t((ref.q[1][i] * k.factor + 25) / 50);
        }
        EXPECT_EQ(__mvOMFI_QTablesToResolutionId(k.width, k.fieldHeight, l, c), k.id)
            << k.width << "x" << k.fieldHeight << " by " << k.factor;
    }
}

TEST(OmfJpegHeader, SampleSizes)
{
    struct Case {
        int layout;
        long long s;
        long long size;
    };
    // s*D + 6F + p*D + H*F with p = (s + 2F/D) mod 4, H = 756.
    const Case cases[] = {
        {OMF_LAYOUT_FULL, 1000, 1000 + 6 + 2 + 756},
        {OMF_LAYOUT_FULL, 1001, 1001 + 6 + 3 + 756},
        {OMF_LAYOUT_ONE_FIELD, 1000, 2000 + 12 + 4 + 1512},
        {OMF_LAYOUT_ONE_FIELD, 1003, 2006 + 12 + 2 + 1512},
        {OMF_LAYOUT_TWO_FIELDS, 1000, 1000 + 12 + 0 + 1512},
        {OMF_LAYOUT_TWO_FIELDS, 1002, 1002 + 12 + 2 + 1512},
    };
    // The expected sizes correspond to D and F of 1 and 1 for a full frame, 2 and 2 for one field,
    // and 1 and 2 for two fields. One field of 1003 bytes gives p = (1003 + 2) mod 4 = 1, so 2006
    // + 12 + 2 + 1512; two fields of 1002 bytes give p = (1002 + 4) mod 4 = 2, so 1002 + 12 + 2 +
    // 1512.
    for (const Case& c : cases)
        EXPECT_EQ(__mvOMFI_JpegSampleSize(c.layout, c.s, kOmfReadingHeaderBytes), c.size)
            << c.layout << " " << c.s;
}

//! A 64x48 baseline frame sampled 2x1, 1x1, 1x1, as the library's
//! compressor makes them; `ownHuffman` has the encoder optimise its tables.
Bytes libjpegFrame(int quality, bool ownHuffman = false)
{
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself. The pointer and size are final
    // only after jpeg_finish_compress, and the buffer stays the caller's to free even after the
    // compressor is destroyed.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = 64;
    c.image_height = 48;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    c.optimize_coding = ownHuffman ? TRUE : FALSE;
    // jpeg_set_defaults gives component 0 factors of 2x2, so these lines must come after it and
    // before the compressor starts. Left at 2, the vertical factor would make a 4:2:0 frame.
    c.comp_info[0].h_samp_factor = 2;
    c.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    Bytes row(64 * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < 64 * 3; ++x) row[size_t(x)] = uint8_t(x * 3 + c.next_scanline * 5);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes frame(out, out + size);
    std::free(out);
    return frame;
}

//! The frame with its two quantization segments made one.
Bytes oneQuantizationSegment(const Bytes& frame)
{
    Bytes out = frame;
    // A table's segment is 69 bytes long: marker 2, length 2, id 1 and 64 entries. A second DB
    // marker exactly 69 bytes on therefore means two adjacent segments. The loop bound keeps the
    // whole range to be erased inside the frame, and an empty result tells the caller no such pair
    // was found.
    for (size_t i = 0; i + 4 + 65 + 4 < out.size(); ++i)
        if (out[i] == 0xFF && out[i + 1] == 0xDB && out[i + 4 + 65] == 0xFF &&
            out[i + 5 + 65] == 0xDB) {
            out.erase(out.begin() + long(i + 4 + 65), out.begin() + long(i + 8 + 65));
            // The erased four bytes were the second marker and length. The joined segment measures
            // 2 + 2 * 65 = 132, which still fits the low length byte, so the high one stays 0.
            out[i + 3] = 2 + 2 * 65;
            return out;
        }
    return {};
}

struct OmfJpegFrames : OmfFixture {
    //! A frame of ffmpeg's encoder.
    Bytes jpeg(std::vector<std::string> options)
    {
        std::string path = temp.file("frame.jpg");
        std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25",
                                         "-frames:v", "1", "-c:v", "mjpeg", "-pix_fmt", "yuvj422p",
                                         "-huffman", "default"};
        // ffmpeg lets the last of a repeated option win, so a caller's -pix_fmt replaces the
        // default above. Options apply to the output named after them, which is why the path goes
        // in last.
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"-f", "mjpeg", path});
        EXPECT_TRUE(runFfmpeg(args));
        return readBytes(path);
    }

    MVstorage* newFile(const std::string& name)
    {
        MVstorage* s = nullptr;
        EXPECT_EQ(__mvS_CreateWithOMFI(temp.file(name).c_str(), O_RDWR, &s), 0)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(__mvOMFI_CreateTrack(s, "JPEG", 64, 48, 24, 25.0f, 0.9f, 0.9f, 0, 5,
                                       DM_PACKING_CbYCrY, 0, DM_TOP_TO_BOTTOM),
                  0);
        return s;
    }

    int write(MVstorage* s, const Bytes& frame)
    {
        // Clearing first ensures that an error number seen after a failed write comes from that
        // write and not from an earlier one.
        mvClearErrno();
        return __mvS_Write(s, frame.data(), int(frame.size()));
    }

    int samplesIn(const std::string& name)
    {
        OpenedOmf file(standIn, temp.file(name));
        return file.file ? standIn.samples(file.file, 1) : -1;
    }
};

TEST_F(OmfJpegFrames, TablesMayNotChangeWithinAFile)
{
    // libjpeg scales its tables by 20 percent at quality 90 and by 125 percent at 40, so a base
    // entry of 16 becomes 3 in one frame and 20 in the other.
    Bytes fine = libjpegFrame(90);
    Bytes coarse = libjpegFrame(40);
    MVstorage* s = newFile("first.omf");
    EXPECT_EQ(write(s, fine), 0) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(write(s, coarse), -1);
    EXPECT_EQ(mvGetErrno(), MV_OMFI_QTABLES);
    EXPECT_NE(std::string(mvGetErrorStr(MV_OMFI_QTABLES))
                  .find("Different Q tables detected between frames. Not supported in OMFI files."),
              std::string::npos);
    // Both tables in one segment are the same tables.
    Bytes merged = oneQuantizationSegment(fine);
    ASSERT_FALSE(merged.empty());
    EXPECT_EQ(write(s, merged), 0) << mvGetErrorStr(mvGetErrno());
    __mvS_Destroy(s);
    // The two samples are the first frame and the merged one: the refused write left nothing
    // behind and did not stop later writes.
    EXPECT_EQ(samplesIn("first.omf"), 2);

    // The next file takes the tables of its own first frame.
    s = newFile("second.omf");
    EXPECT_EQ(write(s, coarse), 0) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(write(s, coarse), 0) << mvGetErrorStr(mvGetErrno());
    __mvS_Destroy(s);
    EXPECT_EQ(samplesIn("second.omf"), 2);
}

TEST_F(OmfJpegFrames, FramesTheReadingHeaderCannotDecodeAreRefused)
{
    struct Case {
        const char* what;
        Bytes frame;
        const char* named;
    };
    // The samples are stored without headers and decoded behind a rebuilt one, which carries the
    // standard Huffman tables and 2x1 sampling. A frame coded any other way would decode wrongly,
    // so it has to be refused on writing. `named` is a word the error text must contain, to show
    // which check refused the frame.
    const Case cases[] = {
        {"own Huffman tables", libjpegFrame(75, true), "Huffman"},
        {"4:2:0", jpeg({"-pix_fmt", "yuvj420p"}), "sampled"},
        // 4:2:2 declared with vertical factors of 2: other blocks to a unit.
        {"4:2:2 in units of 16 lines", jpeg({}), "sampled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MVstorage* s = newFile("refused.omf");
        EXPECT_EQ(write(s, c.frame), -1);
        EXPECT_EQ(mvGetErrno(), MV_OMFI_UNSUPPORTED);
        EXPECT_NE(std::string(mvGetErrorStr(MV_OMFI_UNSUPPORTED)).find(c.named), std::string::npos)
            << mvGetErrorStr(MV_OMFI_UNSUPPORTED);
        __mvS_Destroy(s);
        // Zero rather than -1: the file still closes into one that opens, with no samples in it.
        EXPECT_EQ(samplesIn("refused.omf"), 0);
    }
    // Cut before its scan.
    MVstorage* s = newFile("cut.omf");
    Bytes frame = jpeg({});
    // The standard Huffman tables alone take over 400 bytes, so a frame cut to 100 cannot reach
    // its SOS marker. This is reported as a general error, not as an unsupported format.
    frame.resize(100);
    EXPECT_EQ(write(s, frame), -1);
    EXPECT_EQ(mvGetErrno(), MV_OMFI_ERROR);
    __mvS_Destroy(s);
}

TEST_F(OmfJpegFrames, ReadsStayInsideTheBuffer)
{
    struct Case {
        int layout;
        Bytes sample;
        const char* text;
    };
    // No byte is FF, so the scan holds no marker, and the FF D9 expected at the end of the full
    // and one-field images has to come from the reader.
    Bytes scan(300, 0x55);
    Bytes twoFields = scan;
    append(twoFields, {0xFF, 0xD9});
    twoFields.insert(twoFields.end(), scan.begin(), scan.end());
    append(twoFields, {0xFF, 0xD9});
    const Case cases[] = {
        {OMF_LAYOUT_FULL, scan, "Error while reading non-interlaced compressed data"},
        {OMF_LAYOUT_ONE_FIELD, scan, "Error while reading one-field compressed data"},
        {OMF_LAYOUT_TWO_FIELDS, twoFields, "Error while reading interlaced compressed data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        std::string path = temp.file("layout" + std::to_string(c.layout) + ".omf");
        // The file is built with the toolkit's own calls because the sample is not a real JPEG
        // frame, which the writer's header checks expect.
        OMFsession* session = standIn.begin();
        OMFfile* file = standIn.create(session, path.c_str());
        OMFmediaDesc d{OMF_PIXEL_YUV422, c.layout, 64, 24, {25, 1}, 16, OMF_COMPRESSION_JPEG, 0,
                       nullptr};
        standIn.setDesc(file, OMF_MEDIA_VIDEO, &d);
        standIn.write(file, int32_t(c.sample.size()), c.sample.data());
        standIn.cleanup(file);
        standIn.close(file);
        standIn.end(session);

        MVstorage* s = nullptr;
        ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &s), 0);
        MVmovie* movie = nullptr;
        ASSERT_EQ(__mvReadOMFI(s, &movie), 0) << mvGetErrorStr(mvGetErrno());
        // For the full frame this is 300 + 6 + 2 + 756 = 1064 bytes. One field gives 600 + 12 + 4
        // + 1512 = 2128, and two fields, from a 604 byte sample, 604 + 12 + 0 + 1512 = 2128.
        long long size = __mvOMFI_JpegSampleSize(c.layout, (long long)c.sample.size(),
                                                 kOmfReadingHeaderBytes);
        // One byte short of the layout, with guard bytes after it.
        Bytes buffer(size_t(size) + 16, 0xA5);
        mvClearErrno();
        // The size passed is the stored sample's own, 300 bytes of the 1064 a full frame needs.
        // The buffer is really larger, so a write past the stated size lands on the A5 pattern and
        // is seen by the loop below.
        EXPECT_EQ(__mvOMFI_ReadFrame(s, 0, int(c.sample.size()), buffer.data()), -1);
        EXPECT_EQ(mvGetErrno(), MV_OMFI_ERROR);
        EXPECT_NE(std::string(mvGetErrorStr(MV_OMFI_ERROR)).find(c.text), std::string::npos);
        for (size_t i = c.sample.size(); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xA5) << "written at " << i;

        // Exactly the computed size must be enough: the image ends in FF D9 at its last two bytes,
        // and the guard byte right after them is untouched.
        ASSERT_EQ(__mvOMFI_ReadFrame(s, 0, int(size), buffer.data()), 0)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(buffer[size_t(size) - 2], 0xFF);
        EXPECT_EQ(buffer[size_t(size) - 1], 0xD9);
        EXPECT_EQ(buffer[size_t(size)], 0xA5);
        EXPECT_EQ(std::memcmp(buffer.data(), "\xFF\xD8\xFF\xE0", 4), 0);
        __mvMV_Destroy(movie);
    }
}

}  // namespace
