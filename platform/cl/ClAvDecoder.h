// Decompression through a libavcodec decoder: each compressed image goes in
// as one packet and the picture is converted by libswscale into the caller's
// frame (X, B, G, R or grey, in either row order). The decoder keeps
// its last picture, so a difference frame builds on the one decoded before.
#ifndef PLATFORM_CL_CLAVDECODER_H
#define PLATFORM_CL_CLAVDECODER_H

#include <vector>

#include "platform/cl/ClCodec.h"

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

    int _codecId;
    AVCodecContext* _context = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _frame = nullptr;
    SwsContext* _scaler = nullptr;
    std::vector<unsigned char> _scratch;  //!< converted rows, or a 4:4:4 picture's planes
};

//! Silences libav's own log (failures reach the caller's handler); once.
void clQuietAvLog();

#endif
