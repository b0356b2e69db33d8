// A built-in stroke font of 128 characters drawn as GL lines, for labels
// that need no textures or display lists. Each character lies in a grid
// of font units: baseline at y 2, capitals and digits up to 8, descenders
// down to 0, accents up to 9, strokes within x 0..5, advance 6 (a few
// characters advance differently; a line feed moves down 9).
#ifndef DGQUILLETFONT_H
#define DGQUILLETFONT_H

//! One font operation: opcode, x, y (font units).
enum DgQuilletOpcode {
    DG_QUILLET_END = 0,         //!< end of the character
    DG_QUILLET_TRANSLATE = 1,   //!< move the origin by (x, y)
    DG_QUILLET_BEGIN = 2,       //!< start a line strip at (x, y)
    DG_QUILLET_VERTEX = 3,      //!< continue the strip to (x, y)
    DG_QUILLET_END_STRIP = 4,   //!< last vertex (x, y) of the strip
};

//! The font: up to 18 operations per character code below 128.
extern const int chrtbl[128][18][3];

//! Stroke text writer.
class DgQuilletFont {
public:
    //! Where the text stands relative to the current origin.
    enum justification {
        LEFT = 0,    //!< starts at the origin
        CENTER = 1,  //!< moved left by 3 units a character
        RIGHT = 2,   //!< moved left by 6 units a character
    };

    //! Draws text at the current origin in font units, in the current
    //! colour and line width; leaves the model-view matrix moved to after
    //! the last character (the caller pushes and pops around it). Bytes
    //! of 128 and above draw nothing and do not move.
    static void write(const char* text, justification j);
};

#endif
