// Decompression through a libavcodec decoder: each compressed image goes in
// as one packet and the picture is converted by libswscale into the caller's
// frame (X, B, G, R or grey, in either row order), or by converters of
// our own where they give libswscale's pixels faster. The decoder keeps
// its last picture, so a difference frame builds on the one decoded before.
#ifndef PLATFORM_CL_CLAVDECODER_H
#define PLATFORM_CL_CLAVDECODER_H

#include <vector>

#include "platform/cl/ClCodec.h"
#include "platform/cl/ClYuv444Converter.h"
#include "platform/cl/ClYuvConverter.h"

struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwsContext;

class ClAvDecoder : public ClCodec {
public:
    //! A decoder of libavcodec's codec `codecId` (an AVCodecID).
    ClAvDecoder(const ClScheme& scheme, int codecId);
    ~ClAvDecoder() override;

    int setParam(int param, int value) override;
    int paramId(const char* name) override;
    int decompress(int frames, int size, const void* source, void* destination) override;

protected:
    //! Decodes one image of `size` bytes into `destination`.
    int decodeImage(const unsigned char* source, int size, const ClGeometry& g,
                    unsigned char* destination);

private:
    int openDecoder(const ClGeometry& g);
    void closeDecoder();
    //! Converts the decoded picture into the rows of `destination` (X, B, G,
    //! R or grey); false when libswscale cannot.
    bool convertPicture(const ClGeometry& g, unsigned char* destination);
    //! A scaler from `from` to `to` at the geometry's size, kept while
    //! they stay the same; false when libswscale has none.
    bool prepareScaler(const ClGeometry& g, int from, int to);
    //! Converts with sws_scale into rows of our own, then into the frame.
    void scaleThroughRows(const ClGeometry& g, unsigned char* destination);
    //! Converts a 4:4:4 picture through libswscale's planar RGB output.
    void scaleThroughPlanes(const ClGeometry& g, unsigned char* destination);

    int _codecId;
    AVCodecContext* _context = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _frame = nullptr;
    SwsContext* _scaler = nullptr;
    int _scalerFrom = -1, _scalerTo = -1, _scalerWidth = 0, _scalerHeight = 0;
    ClYuvConverter _yuv;        //!< in place of _scaler where it gives the same pixels
    ClYuv444Converter _yuv444;  //!< the same for 4:4:4 pictures
    std::vector<unsigned char> _scratch;  //!< converted rows, or a 4:4:4 picture's planes
};

//! Silences libav's own log (failures reach the caller's handler); once.
void clQuietAvLog();

#endif
