// An ordered list of colours held in one colour-vector column; a colour's
// index is its row. A list can be filled up with random colours once, after
// which it takes no more colours.
#ifndef LIB_CF_CFCOLORLIST_H
#define LIB_CF_CFCOLORLIST_H

#include <X11/Xlib.h>

#include "lib/dv/misc/DvBase.h"

class DvColumn;
class DvColorVectorType;

//! Colour list.
class CfColorList : public DvBase {
    DV_BASE_HEADER(CfColorList)

public:
    //! Index findColor gives for a colour it does not have.
    static constexpr unsigned NOT_FOUND = 0xFFFFFFFFu;

    //! An empty list "%ColorList%" with room for count colours.
    explicit CfColorList(unsigned count);
    //! A list over a colour-vector column (held).
    CfColorList(DvColumn* column, char randomized);
    ~CfColorList() override;

    //! Appends a colour; its index. Names must parse (the caller checks).
    unsigned addColor(float r, float g, float b);
    unsigned addColor(const float rgb[3]);     //!< the same from an array
    unsigned addColor(const char* name);       //!< from an X colour name
    unsigned addColor(int packed);             //!< from 0xRRGGBB
    unsigned addColor(const XColor* xcolor);   //!< from an XColor

    //! Colour i (below getNumColors) in each form.
    void getColor(unsigned i, float& r, float& g, float& b) const;
    void getColor(unsigned i, float rgb[3]) const;  //!< into an array
    void getColor(unsigned i, int& packed) const;   //!< packed
    void getColor(unsigned i, XColor& xcolor) const;  //!< as an XColor
    //! Allocates colour i; the allocation status (black on failure).
    Boolean getColor(unsigned i, unsigned long& pixel) const;
    //! Allocates colour i and a foreground that reads on it.
    Boolean getColorAndForeground(unsigned i, unsigned long& backgroundPixel,
                                  unsigned long& foregroundPixel) const;

    //! Index of the first exactly equal colour; appended when missing and
    //! addIfMissing is set, else NOT_FOUND.
    unsigned findColor(float r, float g, float b, char addIfMissing);
    unsigned findColor(const float rgb[3], char addIfMissing);  //!< from an array
    unsigned findColor(const char* name, char addIfMissing);    //!< from a name
    unsigned findColor(int packed, char addIfMissing);          //!< from 0xRRGGBB
    unsigned findColor(const XColor* xcolor, char addIfMissing);  //!< from an XColor

    //! Fills the list up to n colours with random ones, keeping those it
    //! has; afterwards no colour may be added.
    void generateRandomColors(unsigned n);

    //! Number of colours.
    unsigned getNumColors() const;
    //! The colour column.
    DvColumn* getColumn() const { return _column; }
    //! True once random colours were generated.
    char isRandomized() const { return _randomized; }

private:
    const float* cell(unsigned i) const;

    DvColumn* _column;          //!< held colours
    DvColorVectorType* _type;   //!< held type of the column
    char _randomized;           //!< generateRandomColors has run
};

#endif
