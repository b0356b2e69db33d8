/*
 * Stores each colour as three floats in one row of a column and uses CfColor to convert names,
 * packed integers, XColors and pixels on the way in or out. The addColor and findColor overloads
 * end in their three-float versions, and reading goes through cell. The column and its type are
 * held as a pair and replaced as a pair by generateRandomColors, which also closes the list to
 * further colours.
 */
#include "lib/cf/CfColorList.h"

#include "lib/cf/CfColor.h"
#include "lib/dg/misc/DgRandomColor.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/types/DvColorVectorType.h"

RCSID("$Id: CfColorList.cpp,v 1.1 $");

DV_BASE_SOURCE(CfColorList, DvBase, "CfColorList")

CfColorList::CfColorList(unsigned count) : _column(nullptr), _type(new DvColorVectorType), _randomized(0)
{
    _type->ref();
    _column = new DvColumn(DvName("%ColorList%"), new DvDataColumnStorage(_type, count));
    _column->ref();
}

CfColorList::CfColorList(DvColumn* column, char randomized) : _column(column), _type(nullptr), _randomized(randomized)
{
    FATAL_ASSERT(column);
    // The cast below and the float access in cell depend on this type.
    FATAL_ASSERT(column->type()->isSubClass(DvColorVectorType::getClassTypeId()));
    _column->ref();
    _type = static_cast<DvColorVectorType*>(column->type());
    _type->ref();
}

CfColorList::~CfColorList()
{
    _column->unref();
    _type->unref();
}

unsigned CfColorList::getNumColors() const
{
    return _column->nItems();
}

// The pointer leads straight into the column's storage, and generateRandomColors can replace that
// column, so it should not be kept.
const float* CfColorList::cell(unsigned i) const
{
    FATAL_ASSERT(i < getNumColors());
    return static_cast<const float*>(_column->datap(i));
}

unsigned CfColorList::addColor(float r, float g, float b)
{
    FATAL_ASSERT(!_randomized);
    // The count before the write is the new row, so the first colour gets index 0.
    unsigned index = getNumColors();
    float* c = static_cast<float*>(_column->datap(index));
    c[0] = r;
    c[1] = g;
    c[2] = b;
    return index;
}

unsigned CfColorList::addColor(const float rgb[3])
{
    return addColor(rgb[0], rgb[1], rgb[2]);
}

unsigned CfColorList::addColor(const char* name)
{
    float r, g, b;
    Boolean s = CfColor::convertStringToFloats(name, r, g, b);
    // A failed parse leaves r, g and b unset, so nothing may be stored after one.
    FATAL_ASSERT(s);
    return addColor(r, g, b);
}

unsigned CfColorList::addColor(int packed)
{
    float r, g, b;
    CfColor::convertIntToFloats(packed, r, g, b);
    return addColor(r, g, b);
}

unsigned CfColorList::addColor(const XColor* xcolor)
{
    float r, g, b;
    CfColor::convertXColorToFloats(*xcolor, r, g, b);
    return addColor(r, g, b);
}

void CfColorList::getColor(unsigned i, float& r, float& g, float& b) const
{
    const float* c = cell(i);
    r = c[0];
    g = c[1];
    b = c[2];
}

void CfColorList::getColor(unsigned i, float rgb[3]) const
{
    getColor(i, rgb[0], rgb[1], rgb[2]);
}

void CfColorList::getColor(unsigned i, int& packed) const
{
    const float* c = cell(i);
    // The conversion asserts that the components lie in 0..1, whereas the float overloads hand
    // them back as stored.
    CfColor::convertFloatsToInt(c[0], c[1], c[2], packed);
}

void CfColorList::getColor(unsigned i, XColor& xcolor) const
{
    const float* c = cell(i);
    CfColor::convertFloatsToXColor(c[0], c[1], c[2], xcolor);
}

Boolean CfColorList::getColor(unsigned i, unsigned long& pixel) const
{
    const float* c = cell(i);
    return CfColor::convertFloatsToPixel(c[0], c[1], c[2], pixel);
}

Boolean CfColorList::getColorAndForeground(unsigned i, unsigned long& backgroundPixel,
                                           unsigned long& foregroundPixel) const
{
    XColor xcolor;
    getColor(i, xcolor);
    return CfColor::convertXColorToBackgroundAndForeground(xcolor, backgroundPixel, foregroundPixel);
}

// Equality is exact, so the form a colour came from matters: a full component is 255/256 from a
// packed integer but 65535/65536 from an XColor, and these two do not match.
unsigned CfColorList::findColor(float r, float g, float b, char addIfMissing)
{
    for (unsigned i = 0, n = getNumColors(); i < n; i++) {
        const float* c = cell(i);
        if (c[0] == r && c[1] == g && c[2] == b) return i;
    }
    // On a randomized list a missing colour with addIfMissing set runs into the assertion in
    // addColor; plain searches still work.
    return addIfMissing ? addColor(r, g, b) : NOT_FOUND;
}

unsigned CfColorList::findColor(const float rgb[3], char addIfMissing)
{
    return findColor(rgb[0], rgb[1], rgb[2], addIfMissing);
}

unsigned CfColorList::findColor(const char* name, char addIfMissing)
{
    float r, g, b;
    Boolean s = CfColor::convertStringToFloats(name, r, g, b);
    FATAL_ASSERT(s);
    return findColor(r, g, b, addIfMissing);
}

unsigned CfColorList::findColor(int packed, char addIfMissing)
{
    float r, g, b;
    CfColor::convertIntToFloats(packed, r, g, b);
    return findColor(r, g, b, addIfMissing);
}

unsigned CfColorList::findColor(const XColor* xcolor, char addIfMissing)
{
    float r, g, b;
    CfColor::convertXColorToFloats(*xcolor, r, g, b);
    return findColor(r, g, b, addIfMissing);
}

void CfColorList::generateRandomColors(unsigned n)
{
    FATAL_ASSERT(!_randomized);
    const unsigned m = getNumColors();
    // With 3 colours and n = 8, five random ones are generated. A list that already has n or more
    // keeps its column and is only marked.
    if (m < n) {
        DgRandomColor* generator = new DgRandomColor;
        generator->ref();
        generator->_nRandomColors = int(n - m);
        DvColumn* random = generator->getColumn();
        // An empty list takes over the generator's column directly, without copying.
        DvColumn* column = random;
        if (m > 0) {
            // The given colours keep their indices; random ones follow.
            DvArrayColumnStorage* storage = new DvArrayColumnStorage(_type, n, nullptr);
            for (unsigned i = 0; i < m; i++) _type->copyValue(_column->datap(i), storage->datap(i));
            // Random row i - m lands in row i, so generated row 0 comes right after the last given
            // colour.
            for (unsigned i = m; i < n; i++) _type->copyValue(random->datap(i - m), storage->datap(i));
            column = new DvColumn(_column->name(), storage);
        }
        // The new column is referenced before the old one is released, and the generator goes last
        // because its column is either copied from above or taken over here.
        column->ref();
        _column->unref();
        _column = column;
        DvColorVectorType* type = static_cast<DvColorVectorType*>(column->type());
        // Referencing before the unref below matters when both columns share one type object, as
        // they do after the copy if the storage keeps the type it was given.
        type->ref();
        _type->unref();
        _type = type;
        generator->unref();
    }
    // Set even when nothing was generated, so a second call fails the assertion at the top.
    _randomized = 1;
}
