// The movie atom down to the data information; the sample table and the
// edits are in their own file.
#include <cmath>
#include <string>

#include "movie/formats/quicktime/MVqtWriteAtoms.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVstorage.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Volumes go out as 8.8, negative while the sound is off.
uint32_t volume(float playVolume, int enabled)
{
    // A volume of 1.0 becomes 256 and goes out as 0x0100. With the sound off it becomes -256,
    // whose low 16 bits are 0xff00.
    int32_t v = __mvQT_Truncate(double(playVolume) * 256.0);
    return uint32_t(enabled ? v : -v);
}

void WriteMvhdAtom(MVqtWriteContext& out, MVmovie* movie)
{
    // The scale is read once and handed to each time query below, so that the scale field and the
    // times written after it are in the same units.
    int32_t scale = __mvMV_GetTimeScale(movie);
    __mvQT_BeginWriteAtom(out, MV_FOURCC('m', 'v', 'h', 'd'));
    __mvQT_Write32(out, 0);
    __mvQT_Write32(out, __mvQT_MacTimeNow());
    __mvQT_Write32(out, __mvQT_MacTimeNow());
    __mvQT_Write32(out, uint32_t(scale));
    __mvQT_Write32(out, uint32_t(__mvMV_GetDuration(movie, scale)));
    // The speed is 16.16 fixed point: 1.0 goes out as 65536, and -0.5 as -32768 in two's
    // complement.
    __mvQT_Write32(out, uint32_t(__mvQT_Truncate(__mvMV_GetPlaySpeed(movie) * 65536.0)));
    __mvQT_Write16(out, volume(__mvMV_GetPlayVolume(movie), __mvMV_GetEnableAudio(movie)));
    __mvQT_Write16(out, 0);
    __mvQT_Write32(out, 0);
    __mvQT_Write32(out, 0);
    float matrix[3][3];
    __mvMV_GetMatrix2d(movie, matrix);
    WriteMatrix(out, matrix);
    int64_t start = 0, duration = 0;
    __mvMV_GetPreviewTime(movie, &start, &duration, scale);
    __mvQT_Write32(out, uint32_t(start));
    __mvQT_Write32(out, uint32_t(duration));
    __mvQT_Write32(out, uint32_t(__mvMV_GetGalleryTime(movie, scale)));
    __mvMV_GetSelectionTime(movie, &start, &duration, scale);
    __mvQT_Write32(out, uint32_t(start));
    __mvQT_Write32(out, uint32_t(duration));
    __mvQT_Write32(out, uint32_t(__mvMV_GetCurrentTime(movie, scale)));
    __mvQT_Write32(out, uint32_t(__mvMV_GetNextTrackId(movie)));
    __mvQT_EndWriteAtom(out);
}

void WriteTkhdAtom(MVqtWriteContext& out, MVtrack* track)
{
    // Reduced to exactly 0 or 1 because it is ORed into the flags, which become 0xf or 0xe. The
    // same value picks the sign of the volume further down.
    int enabled = __mvT_GetEnable(track) ? 1 : 0;
    __mvQT_BeginWriteAtom(out, MV_FOURCC('t', 'k', 'h', 'd'));
    __mvQT_Write32(out, uint32_t(enabled) | 0xe);
    __mvQT_Write32(out, __mvQT_MacTimeNow());
    __mvQT_Write32(out, __mvQT_MacTimeNow());
    __mvQT_Write32(out, uint32_t(__mvT_GetTrackId(track)));
    __mvQT_Write32(out, 0);
    // This duration is in the movie's time scale, while WriteMdhdAtom gives its duration in the
    // scale of the directory list.
    __mvQT_Write32(out, uint32_t(__mvT_GetDuration(track, __mvT_GetMovieTimeScale(track))));
    __mvQT_Write32(out, 0);
    __mvQT_Write32(out, 0);
    __mvQT_Write16(out, uint32_t(__mvT_GetLayer(track)));
    __mvQT_Write16(out, 0);
    __mvQT_Write16(out, volume(__mvT_GetPlayVolume(track), enabled));
    __mvQT_Write16(out, 0);
    float matrix[3][3];
    __mvT_GetMatrix2d(track, matrix);
    WriteMatrix(out, matrix);
    // Width and height are whole numbers in the upper half of a 16.16 field, so 320 goes out as
    // 0x01400000.
    __mvQT_Write32(out, uint32_t(__mvT_GetDisplayWidth(track)) << 16);
    __mvQT_Write32(out, uint32_t(__mvT_GetDisplayHeight(track)) << 16);
    __mvQT_EndWriteAtom(out);
}

void WriteMdhdAtom(MVqtWriteContext& out, MVtrack* track)
{
    // The list returned may be this scratch copy, so it has to live until the last field is
    // written. WriteStblAtom asks for its list the same way, which keeps the duration here in step
    // with the sample tables.
    MVdirList scratch;
    const MVdirList* list = __mvQT_WrittenDirList(track, &scratch);
    __mvQT_BeginWriteAtom(out, MV_FOURCC('m', 'd', 'h', 'd'));
    __mvQT_Write32(out, 0);
    __mvQT_Write32(out, __mvQT_MacTimeNow());
    __mvQT_Write32(out, __mvQT_MacTimeNow());
    __mvQT_Write32(out, uint32_t(__mvDL_GetTimeScale(list)));
    __mvQT_Write32(out, uint32_t(__mvDL_GetDuration(list)));
    __mvQT_Write16(out, 0);
    __mvQT_Write16(out, 60);
    __mvQT_EndWriteAtom(out);
}

// Type and subtype go out without a length, so each must be exactly four characters long or the
// fields after them shift. The name carries its own length byte and closes the atom.
void WriteHdlrAtom(MVqtWriteContext& out, const char* type, const char* subtype, uint32_t mask,
                   const char* name)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('h', 'd', 'l', 'r'));
    __mvQT_Write32(out, 0);
    __mvQT_WriteString(out, type);
    __mvQT_WriteString(out, subtype);
    __mvQT_WriteString(out, "appl");
    __mvQT_Write32(out, 0x40000000);
    __mvQT_Write32(out, mask);
    __mvQT_WritePString(out, name);
    __mvQT_EndWriteAtom(out);
}

void WriteVmhdAtom(MVqtWriteContext& out)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('v', 'm', 'h', 'd'));
    __mvQT_Write32(out, 1);
    __mvQT_Write16(out, 0x40);
    for (int i = 0; i < 3; ++i) __mvQT_Write16(out, 0x8000);
    __mvQT_EndWriteAtom(out);
}

void WriteSmhdAtom(MVqtWriteContext& out)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('s', 'm', 'h', 'd'));
    __mvQT_Write32(out, 0);
    __mvQT_Write16(out, 0);
    __mvQT_Write16(out, 0);
    __mvQT_EndWriteAtom(out);
}

// The data reference: the movie file itself, or another file by name.
void WriteDinfAtom(MVqtWriteContext& out, MVtrack* track)
{
    MVdirList* list = __mvT_DirList(track);
    MVstorage* storage = nullptr;
    int own = 1;
    // A failed lookup counts as data in the movie file, whatever it left in the flag, so the
    // storage pointer is then not used.
    if (__mvDL_GetDataRef(list, __mvDL_GetActiveDataRefIndex(track), &storage, &own) != 0)
        own = 1;
    std::string name;
    if (!own) {
        // The first call, without a buffer, only asks for the size; the second fills the string.
        int size = __mvS_GetStorageFname(storage, 0, nullptr);
        name.assign(size_t(size > 0 ? size : 1), '\0');
        if (size > 0) __mvS_GetStorageFname(storage, size, &name[0]);
        // Cuts the name at its first zero byte, so the length byte written later counts only real
        // characters. When no size was reported, the single zero byte from above leaves an empty
        // name.
        name.resize(std::char_traits<char>::length(name.c_str()));
        // The name is a counted string.
        if (name.size() > 255) __mvQT_WriteFail(MV_INTERNAL);
    }
    __mvQT_BeginWriteAtom(out, MV_FOURCC('d', 'i', 'n', 'f'));
    __mvQT_BeginWriteAtom(out, MV_FOURCC('d', 'r', 'e', 'f'));
    __mvQT_Write8(out, 0);
    __mvQT_Write24(out, 0);
    // There is one reference, and the descriptions in the sample table refer to it by number 1.
    __mvQT_Write32(out, 1);
    __mvQT_BeginWriteAtom(out, MV_FOURCC('a', 'l', 'i', 's'));
    __mvQT_Write8(out, 0);
    // With 1 the data is in the movie file and the atom ends here; with 2 the counted file name
    // follows.
    __mvQT_Write24(out, own ? 1 : 2);
    if (!own) __mvQT_WritePString(out, name.c_str());
    // Each call closes the atom opened last, so these end 'alis', 'dref' and 'dinf' in that order.
    __mvQT_EndWriteAtom(out);
    __mvQT_EndWriteAtom(out);
    __mvQT_EndWriteAtom(out);
}

// Any medium other than DM_IMAGE gets the sound header; WriteMdiaAtom makes the same choice for
// its handler, and the two must agree.
void WriteMinfAtom(MVqtWriteContext& out, MVtrack* track)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('m', 'i', 'n', 'f'));
    if (__mvT_GetMedium(track) == DM_IMAGE)
        WriteVmhdAtom(out);
    else
        WriteSmhdAtom(out);
    WriteHdlrAtom(out, "dhlr", "alis", 0x10016, "Apple Alias Data Handler");
    WriteDinfAtom(out, track);
    WriteStblAtom(out, track);
    __mvQT_EndWriteAtom(out);
}

void WriteMdiaAtom(MVqtWriteContext& out, MVtrack* track)
{
    bool image = __mvT_GetMedium(track) == DM_IMAGE;
    __mvQT_BeginWriteAtom(out, MV_FOURCC('m', 'd', 'i', 'a'));
    WriteMdhdAtom(out, track);
    if (image)
        WriteHdlrAtom(out, "mhlr", "vide", 0x10011, "Apple Video Media Handler");
    else
        WriteHdlrAtom(out, "mhlr", "soun", 0x10020, "Apple Sound Media Handler");
    WriteMinfAtom(out, track);
    __mvQT_EndWriteAtom(out);
}

void WriteTrakAtom(MVqtWriteContext& out, MVtrack* track)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('t', 'r', 'a', 'k'));
    WriteTkhdAtom(out, track);
    WriteMdiaAtom(out, track);
    // This may write nothing: a track with neither an offset nor edits gets no edit atom.
    WriteEdtsAtom(out, track);
    __mvQT_EndWriteAtom(out);
}

}  // namespace

int32_t __mvQT_Truncate(double value)
{
    // Converting a double outside the range of int32_t is undefined, so both ends are clamped
    // first. The negated test also catches NaN, for which every ordered comparison is false, and
    // turns it into INT32_MIN. Other values lose their fraction towards zero: 3.9 gives 3 and -3.9
    // gives -3.
    if (!(value > -2147483648.0)) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return int32_t(value);
}

// The matrix goes out transposed: each pass writes one column of the array as a row of three
// fields. The identity gives 65536, 0, 0, then 0, 65536, 0, then 0, 0, 1073741824.
void WriteMatrix(MVqtWriteContext& out, const float matrix[3][3])
{
    for (int r = 0; r < 3; ++r) {
        // The vertical shift changes sign on its way to the file: 10 in matrix[1][2] is written as
        // -655360.
        float secondRow = r == 2 ? -matrix[1][2] : matrix[1][r];
        __mvQT_Write32(out, uint32_t(__mvQT_Truncate(double(matrix[0][r]) * 65536.0)));
        __mvQT_Write32(out, uint32_t(__mvQT_Truncate(double(secondRow) * 65536.0)));
        // The third field of each row is 2.30 fixed point rather than 16.16, so 1.0 is 0x40000000.
        __mvQT_Write32(out, uint32_t(__mvQT_Truncate(double(matrix[2][r] * 1073741824.0f))));
    }
}

void WriteMoovAtom(MVqtWriteContext& out, MVmovie* movie)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('m', 'o', 'o', 'v'));
    WriteMvhdAtom(out, movie);
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        // Leaving here keeps 'moov' open, with its size placeholder not yet filled in.
        if (__mvMV_FindTrackByIndex(movie, i, &track) != 0) throw MVqtFailure{};
        WriteTrakAtom(out, track);
    }
    __mvQT_EndWriteAtom(out);
}
