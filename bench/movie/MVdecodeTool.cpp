// Decodes every image frame of a movie into the library's frame layout,
// one frame at a time with mvReadFrames, and exits: the whole-process side
// of movie_decode_bench.
//   movie_decode_tool FILE
#include <fcntl.h>

#include <cstdio>
#include <vector>

#include "movie/api/MVedits.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: movie_decode_tool FILE\n");
        return 2;
    }
    MVid movie = 0, image = 0;
    if (mvOpenFile(argv[1], O_RDONLY, &movie) != DM_SUCCESS ||
        mvFindTrackByMedium(movie, DM_IMAGE, &image) != DM_SUCCESS) {
        std::fprintf(stderr, "%s: no image track\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> frame(std::size_t(mvGetImageWidth(image)) *
                                     std::size_t(mvGetImageHeight(image)) * 4);
    int length = mvGetTrackLength(image);
    for (int i = 0; i < length; ++i)
        if (mvReadFrames(image, i, 1, uint32_t(frame.size()), frame.data()) != DM_SUCCESS) {
            std::fprintf(stderr, "%s: frame %d: %s\n", argv[1], i, mvGetErrorStr(mvGetErrno()));
            return 1;
        }
    mvClose(movie);
    std::printf("%d frames\n", length);
    return 0;
}
