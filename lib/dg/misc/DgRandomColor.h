// A repeatable list of distinct, well separated, non-grey colours for colour
// lists that need more colours than they were given. Colours come from a
// coarse RGB lattice walked in a fixed order; a seeded random sequence only
// chooses where in the list each one lands.
#ifndef DG_RANDOM_COLOR_H
#define DG_RANDOM_COLOR_H

#include "lib/dv/misc/DvRef.h"

class DvColumn;

class DgRandomColor : public DvRef {
public:
    DgRandomColor();
    ~DgRandomColor() override;

    //! Sets the lowest channel value: (1 - s) x 230, 230 below 0, 0 above 1.
    void setSaturation(float s);
    //! The colours as a colour-vector column "%randomColors%", made on the
    //! first call; the generator keeps the reference.
    DvColumn* getColumn();
    //! 3 x _nRandomColors floats (malloc'ed), red, green, blue in 0..1.
    float* generateColors();

    int getLowestChannel() const { return _lowest; }  //!< lowest channel value, 0..255

    int _nRandomColors;  //!< how many colours to make (64); set before getColumn

private:
    DvColumn* _column;  //!< referenced once made
    int _lowest;        //!< no channel goes below it (0..255)
    int _seed;          //!< seed of random()
};

#endif
