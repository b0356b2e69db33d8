// The JPEG pieces of OMF Interchange media: the standard's example tables,
// the header put in front of every field read, the resolution id of a
// pair of quantization tables, and taking a written frame's headers apart.
#ifndef MOVIE_FORMATS_OMFI_MVOMFJPEG_H
#define MOVIE_FORMATS_OMFI_MVOMFJPEG_H

struct MVomfToolkit;

constexpr int kOmfReadingHeaderBytes = 756;

//! The example quantization tables (luminance, chrominance), zigzag order.
const unsigned char* __mvOMFI_StandardQTable(int chrominance);
//! The example Huffman table of `ac` (0 DC, 1 AC) and `chrominance`: its
//! 16 code counts followed by its values; `values` gets their number.
const unsigned char* __mvOMFI_StandardHuffman(int ac, int chrominance, int* values);
//! Builds the reading header into `out` (756 bytes); its length.
int __mvOMFI_BuildReadingHeader(const unsigned char* luminance, const unsigned char* chrominance,
                                int width, int fieldHeight, unsigned char* out);
//! 26 or 18 when the tables are the example ones scaled for a 640x240 or
//! 768x288 field as the reference encoder scales them, else 0.
int __mvOMFI_QTablesToResolutionId(int width, int fieldHeight, const unsigned char* luminance,
                                   const unsigned char* chrominance);
//! Checks a written frame's headers and its quantization tables against
//! the file's; the start of its scan data, or null (2047, 2048, 2049; `ok`
//! cleared when the tables differ from the file's).
const unsigned char* __mvOMFI_ParseJPEGHeaders(MVomfToolkit* toolkit, const unsigned char* data,
                                               int size, int* ok);
//! The bytes of a sample of `s` stored bytes once read with the reading
//! header of `headerLength` in front of each field.
long long __mvOMFI_JpegSampleSize(int layout, long long s, int headerLength);

#endif
