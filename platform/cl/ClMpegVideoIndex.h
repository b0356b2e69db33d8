// What the MPEG-1 video decoder has learnt of a stream's pictures: in
// coding order, each picture's type, display number and the file offsets
// where its bytes begin, so that decoding can start again at any picture.
#ifndef PLATFORM_CL_CLMPEGVIDEOINDEX_H
#define PLATFORM_CL_CLMPEGVIDEOINDEX_H

#include <cstdint>
#include <vector>

struct ClMpegPicture {
    int type = 0;          //!< 1 I, 2 P, 3 B
    int display = 0;       //!< number in display order
    int64_t firstByte = 0;  //!< file offset of the picture's first header byte
    int64_t unit = 0;       //!< the packet carrying that byte
};

class ClMpegVideoIndex {
public:
    int count() const { return int(_pictures.size()); }
    const ClMpegPicture& at(int coding) const { return _pictures[std::size_t(coding)]; }
    //! Appends the next picture in coding order; a GOP header before it
    //! starts a new count of temporal references.
    void add(int type, int temporalReference, bool gop, int64_t firstByte, int64_t unit);
    //! The coding index of display number `display`, or -1.
    int codingOf(int display) const;
    //! The coding index to start decoding at so that picture `coding` and
    //! the pictures it refers to decode.
    int restartFor(int coding) const;
    //! True for an I or P picture.
    bool isAnchor(int coding) const { return at(coding).type != 3; }

private:
    std::vector<ClMpegPicture> _pictures;
    std::vector<int> _byDisplay;
    int _gopBase = 0;
};

#endif
