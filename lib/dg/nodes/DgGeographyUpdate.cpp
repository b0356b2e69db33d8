// Showing the current data on the built branches: which rows are visible,
// their heights and their colours. Only values that change are written, so
// the render caches of unchanged rows stay valid.
#include "lib/dg/nodes/DgGeography.h"

#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvVectorType.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgGeographyUpdate.cpp,v 1.1 2026/12/17 21:10:00 orelane Exp $");

namespace {

// Stands in for null and unusable heights; it is above zero because a zero scale factor would
// flatten the branch completely and leave its matrix without an inverse.
constexpr float kMinHeight = 0.0001f;

void showSwitch(SoSwitch* sw, int which)
{
    if (sw->whichChild.getValue() != which) sw->whichChild = which;
}

// A colour channel 0..1 as 0..255; out-of-range values are clamped so they
// cannot spill into the neighbouring bytes of the packed word.
int channel(double c)
{
    // 0.5 gives 127.5, which rounds to 128. The negated test below also sends NaN to 0.
    double v = std::rint(c * 255.0);
    if (!(v >= 0.0)) return 0;
    return v > 255.0 ? 255 : int(v);
}

}  // namespace

// Finds the branch for a keyword text. The caller depends on the no-match value not being below
// the number of built rows, since that is how it skips such a row.
unsigned DgGeography::builtRow(const std::string& keyword) const
{
    auto it = _builtRowOfKeyword.find(keyword);
    return it == _builtRowOfKeyword.end() ? DV_SEARCH_NO_MATCH : it->second;
}

void DgGeography::modifyChildren()
{
    // Without a data table the branches stay as they were built.
    if (_dataTable == nullptr) return;
    FATAL_ASSERT(_gfxTableList);
    FATAL_ASSERT(_dataKeywordsColIndex != DV_SEARCH_NO_MATCH);
    DvColumn* keywords = _dataTable->column(_dataKeywordsColIndex);
    DvColumn* heights =
        _dataHeightsColIndex != DV_SEARCH_NO_MATCH ? _dataTable->column(_dataHeightsColIndex) : nullptr;
    DvColumn* colors =
        _dataColorsColIndex != DV_SEARCH_NO_MATCH ? _dataTable->column(_dataColorsColIndex) : nullptr;
    DvDataType* keywordType = keywords->type();
    DvDataType* heightType = heights ? heights->type() : nullptr;
    // Colours are vectors of red, green and blue.
    if (colors != nullptr) FATAL_ASSERT(colors->type()->isSubClass(DvVectorType::getClassTypeId()));
    DvVectorType* colorType = colors ? static_cast<DvVectorType*>(colors->type()) : nullptr;

    // Keeps the many field writes below from each notifying the parents. The former setting is put
    // back at the end, so a return added in between must restore it too.
    const SbBool notify = enableNotify(FALSE);
    const unsigned nBuilt = unsigned(_children->getLength());
    // Comparing addresses is enough because the built column is still referenced, so no other
    // column can have taken its address. Equal columns mean that row r is branch r.
    const bool sameKeywords = keywords == _builtKeywords;
    if (!sameKeywords) {
        // All branches are hidden first and the loop shows those it meets. Built from A, B, C and
        // given a table with A and C, it leaves branch 1 hidden.
        for (unsigned b = 0; b < nBuilt; b++) showSwitch(static_cast<SoSwitch*>((*_children)[int(b)]), SO_SWITCH_NONE);
    }

    const unsigned nRows = keywords->nItems();
    for (unsigned r = 0; r < nRows; r++) {
        const void* keyCell = keywords->datap(r);
        if (keywordType->isNull(keyCell)) continue;
        // A keyword the built rows lack has no branch to show.
        const unsigned b = sameKeywords
                               ? r
                               : builtRow(keywordType->stringValue(keyCell, DV_STRING_PLAIN, nullptr));
        // If a different table repeats a keyword, its rows reach the same branch and the later
        // height replaces the earlier one.
        if (b >= nBuilt) continue;
        SoSwitch* sw = static_cast<SoSwitch*>((*_children)[int(b)]);
        showSwitch(sw, SO_SWITCH_ALL);
        SoSeparator* rowSep = static_cast<SoSeparator*>(sw->getChild(0));

        // Set only for a null height cell, which makes the colour nearly transparent below. A zero
        // or negative height keeps full opacity, as does a map without a heights column.
        bool noHeight = false;
        if (heights != nullptr) {
            const void* cell = heights->datap(r);
            double h = kMinHeight;
            if (heightType->isNull(cell)) {
                noHeight = true;
            } else {
                h = heightType->doubleValue(cell);
                // Negative or non-finite heights are shown at the minimum.
                if (!(h > 0.0) || !std::isfinite(h)) h = kMinHeight;
            }
            // The scale is applied after the minimum, so with a scale of 2 an unusable height
            // becomes 0.0002.
            const float z = float(h) * _heightScale;
            // Regions and posts show the height as their z factor, lines as their width. A row
            // built from a null keyword has neither index and is left alone.
            if (_scaleIndex[b] >= 0) {
                SoScale* scale = static_cast<SoScale*>(rowSep->getChild(_scaleIndex[b]));
                if (scale->scaleFactor.getValue() != SbVec3f(1.0f, 1.0f, z))
                    scale->scaleFactor.setValue(1.0f, 1.0f, z);
            } else if (_drawStyleIndex[b] >= 0) {
                SoDrawStyle* style = static_cast<SoDrawStyle*>(rowSep->getChild(_drawStyleIndex[b]));
                // A scaled height of 0.5 gives a width of 7.5; 0.02 would give 0.3 and is raised
                // to 1.
                const float width = std::max(15.0f * z, 1.0f);
                if (style->lineWidth.getValue() != width) style->lineWidth = width;
            }
        }

        if (colors != nullptr && _colorIndex[b] >= 0) {
            const uint32_t alpha = noHeight ? 8 : 255;
            const void* cell = colors->datap(r);
            int red = _nullRed, green = _nullGreen, blue = _nullBlue;
            uint32_t packed;
            if (colorType->isNull(cell) || colorType->nElements(cell) < 3) {
                // Only the alpha byte of the null colour is replaced: 0x66666600 with alpha 8
                // becomes 0x66666608.
                packed = (_nullColor & 0xFFFFFF00u) | alpha;
            } else {
                DvDataType* sub = colorType->getSubType();
                red = channel(sub->doubleValue(colorType->element(cell, 0)));
                green = channel(sub->doubleValue(colorType->element(cell, 1)));
                blue = channel(sub->doubleValue(colorType->element(cell, 2)));
                // Red 1.0, green 0.5 and blue 0 with a height give 255, 128, 0 and alpha 255,
                // packed as 0xFF8000FF.
                packed = uint32_t(red) << 24 | uint32_t(green) << 16 | uint32_t(blue) << 8 | alpha;
            }
            SoPackedColor* color = static_cast<SoPackedColor*>(rowSep->getChild(_colorIndex[b]));
            // For an empty field the inverted word has a different alpha byte, so it cannot pass
            // as close and the colour is written.
            const uint32_t old = color->orderedRGBA.getNum() > 0 ? color->orderedRGBA[0] : ~packed;
            // Differences of up to 7 per channel are ignored to spare the render cache: red 100
            // stays for 107 but is rewritten for 108. The comparison is with the colour shown, so
            // small steps cannot add up unnoticed. Alpha must match exactly.
            const bool close = std::abs(int(old >> 24) - red) < 8 &&
                               std::abs(int((old >> 16) & 0xFF) - green) < 8 &&
                               std::abs(int((old >> 8) & 0xFF) - blue) < 8 && (old & 0xFF) == alpha;
            if (!close) color->orderedRGBA.setValue(packed);
        }
    }
    enableNotify(notify);
}
