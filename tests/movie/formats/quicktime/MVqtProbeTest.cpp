// Identifying QuickTime files by their first atoms, as ffmpeg and older
// writers lay them out.
#include "movie/internal/MVformats.h"
#include "tests/movie/formats/quicktime/QtFixture.h"

namespace {

using QtProbe = QtFixture;

// Checks which leading atoms let a file count as QuickTime. Each case lays out a few atoms byte by
// byte, wraps them in a storage and asks __mvIdentifyFormat for the format. Recognised files must
// leave the storage at its start, and refused ones must set MV_BAD_FILE_FORMAT. A last loop finds
// the limit on how many padding atoms are stepped over.
Bytes fileType(const char* brand)
{
    return atom("ftyp", Fields().code(brand).u32(0x200).code(brand));
}

TEST_F(QtProbe, LeadingAtomsAreSteppedOver)
{
    // Three bytes of content make an atom of 11 bytes, so the next one starts at an uneven offset.
    Bytes mdat = atom("mdat", {1, 2, 3});
    Bytes moov = atom("moov");
    struct Case {
        const char* what;
        Bytes bytes;
        int format;
    } cases[] = {
        {"mdat first", cat({mdat, moov}), MV_FORMAT_QT},
        {"moov first, its size not looked at", Fields().u32(1).code("moov"), MV_FORMAT_QT},
        {"ffmpeg's layout", cat({fileType("qt  "), atom("wide"), mdat, moov}), MV_FORMAT_QT},
        {"padding", cat({atom("free", {0, 0}), atom("skip"), moov}), MV_FORMAT_QT},
        {"another brand", cat({fileType("isom"), atom("free"), mdat, moov}), -1},
        {"file type not first", cat({atom("wide"), fileType("qt  "), mdat}), -1},
        {"padding past the end", cat({Fields().u32(64).code("free"), mdat}), -1},
        {"padding below 8 bytes", cat({Fields().u32(4).code("free"), mdat}), -1},
        {"nothing after the padding", cat({atom("wide"), atom("zzzz")}), -1},
        {"only padding", atom("wide"), -1},
    };
    for (const Case& c : cases) {
        MVstorage* storage = nullptr;
        std::string path = file(c.bytes);
        ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &storage), 0);
        mvClearErrno();
        EXPECT_EQ(__mvIdentifyFormat(storage), c.format) << c.what;
        // Starts at -1 so that a seek that reports nothing cannot pass for position 0.
        int64_t at = -1;
        __mvS_Seek(storage, 0, SEEK_CUR, &at);
        if (c.format < 0) {
            EXPECT_EQ(mvGetErrno(), MV_BAD_FILE_FORMAT) << c.what;
        } else {
            EXPECT_EQ(at, 0) << c.what << ": the reader starts at 0";
        }
        __mvS_Destroy(storage);
    }
    // Seventeen padding atoms are too many; sixteen are not.
    for (int n : {16, 17}) {
        Bytes b;
        // Each empty atom is a bare 8-byte header, so 'moov' lies at byte 128 after sixteen and at
        // 136 after seventeen.
        for (int i = 0; i < n; ++i) b = cat({b, atom("free")});
        b = cat({b, moov});
        MVstorage* storage = nullptr;
        std::string path = file(b);
        ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &storage), 0);
        EXPECT_EQ(__mvIsQTFile(storage), n == 16) << n;
        __mvS_Destroy(storage);
    }
}

}  // namespace
