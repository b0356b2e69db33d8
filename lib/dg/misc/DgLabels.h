// What the text glyphs share: the text of a row, the cut of a label longer
// than the widest one allowed (its first characters and a cut mark), the
// widest label of a table and the box that holds any label.
#ifndef DGLABELS_H
#define DGLABELS_H

#include <Inventor/SbBox3f.h>

#include <string>

#include "lib/dv/types/DvDataType.h"

class DvColumn;
class DvTable;
class SoSFFloat;

//! Label helpers of the text glyphs.
class DgLabels {
public:
    //! How far a row's label is drawn, by its camera distance.
    enum Band {
        NONE,     //!< not drawn (at or behind the camera, or on a threshold)
        TEXT3D,   //!< as 3-D text
        STROKE,   //!< in the stroke font
        OUTLINE,  //!< as the frame where the text would be
        BEYOND,   //!< past the last threshold: no farther row is drawn either
    };

    //! True when labels are cut: maxWidth is not ignored and is 0 or more
    //! (more than 0 when strict).
    static bool cutting(const SoSFFloat& maxWidth, bool strict);
    //! The characters that fit in maxWidth at size: |int(maxWidth 3 / (size
    //! 2))|, or the largest int when that is past it.
    static int maxChars(float maxWidth, float size);
    //! The frame of an n-character label in stroke-font units, from its
    //! origin: (0, 1) to (6 n, 6), as a closed line strip.
    static void frame(int n);
    //! text when it has at most n characters; else its first n - 1 (none
    //! when n is 1 or less) and the mark.
    static std::string cut(const char* text, int n, const char* mark);
    //! Row r's text in the form flag.
    static const char* text(const DvColumn* column, unsigned r, StringValueFlag flag);
    //! The larger of maxWidth (when not ignored and above 0) and the width
    //! of column's longest text in table at size (2/3 size a character).
    static float maxTextWidth(const DvColumn* column, const DvTable* table, StringValueFlag flag, float size,
                              const SoSFFloat& maxWidth);
    //! The box of a label of width w at size placed by justification (0
    //! from the row, 1 about it, 2 up to it), widened by offset either way.
    static SbBox3f box(float w, int justification, float size, const SbVec3f& offset);
};

#endif
