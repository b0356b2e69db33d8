// Actions of the view map section: the viewer and its settings, the
// hierarchy files and level, height and colour variables, colours, and the
// slider statements with the variables each slider indexes.
#include <vector>

#include <string>

#include "lib/cf/CfArrayDimension.h"
#include "lib/cf/CfArrayExpVar.h"
#include "lib/cf/CfArrayVar.h"
#include "lib/cf/CfColor.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVectorType.h"
#include "lib/parser/CfLex.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/parser/Parser.h"
#include "terrov/parser/ParserHolder.h"
#include "terrov/parser/ParserViewer.h"

namespace {

// The gfxPath directories as the hierarchy takes them.
std::vector<const char*> pathPointers(const std::vector<std::string>& dirs)
{
    // The pointers borrow the strings' own storage and are valid only while dirs lives and is not
    // changed.
    std::vector<const char*> pointers;
    for (const std::string& dir : dirs) pointers.push_back(dir.c_str());
    return pointers;
}

// The key list of an array variable, or null for other variables.
CfVarList* arrayKeys(CfVar* var)
{
    // The two array classes each have their own getKeys, so the class is tested before the cast.
    if (var->isSubClass(CfArrayVar::getClassTypeId())) return static_cast<CfArrayVar*>(var)->getKeys();
    if (var->isSubClass(CfArrayExpVar::getClassTypeId()))
        return static_cast<CfArrayExpVar*>(var)->getKeys();
    return nullptr;
}

}  // namespace

// Usable only after beginViewMap has made the viewer.
TerrovViewerSettings& Parser::settings()
{
    FATAL_ASSERT(_theViewer);
    return _theViewer->settings();
}

void Parser::beginViewMap()
{
    if (_theViewer) error("Only one View Map section is allowed.");
    // The viewer is owned by the holder and exists before the section's options are loaded, so
    // statements in them can already reach settings().
    _theViewer = _holder->createViewer("TerrovViewer");
    loadConfig("viewMap.terrov.options");
}

// Hands over what the slider statements collected, so it must come after the last of them. Without
// a second slider, its key is passed as null.
void Parser::endViewMap()
{
    settings().setSliderVars(_sliderAEnumVar.get(), _sliderBEnumVar.get(), _sliderAVars.get(),
                             _sliderBVars.get(), _sliderABVars.get());
}

void Parser::mapObjects(const char* fileName)
{
    // Refused before the hierarchy is touched, so an empty name leaves its earlier file and path
    // in place.
    if (!*fileName) error("'map objects' must name a non-null filename.");
    std::vector<const char*> dirs = pathPointers(_gfxPath);
    _theGeoHierarchy->setFile(fileName);
    _theGeoHierarchy->setFilePath(dirs.data(), int(dirs.size()));
    _theGeoHierarchy->setConfigDir(_theLexer->getSearchDir());
}

void Parser::mapOutlines(const char* fileName)
{
    // Each statement starts a fresh hierarchy, so a later one replaces an earlier one together
    // with its path, whereas mapObjects sets up the existing hierarchy again.
    _geoOutlinesHierarchy.reset(new CfGeoHierarchy);
    if (!*fileName) error("'map outlines' must name a non-null filename.");
    std::vector<const char*> dirs = pathPointers(_gfxPath);
    _geoOutlinesHierarchy->setFile(fileName);
    _geoOutlinesHierarchy->setFilePath(dirs.data(), int(dirs.size()));
    _geoOutlinesHierarchy->setConfigDir(_theLexer->getSearchDir());
}

void Parser::mapLevel(const char* name)
{
    // The variable is made here from the name alone and is not looked up among the declared ones,
    // so it needs no declaration in the input section.
    _geoLevelVar.reset(new CfVar(DvName(name), new DvUniqueStringType, 0));
}

// An array can show its heights or colours only through the sliders that
// index it, so its slider statements must come first.
void Parser::checkDataVar(CfVar* var)
{
    DvDataType* type = var->getType();
    // Scalars pass without a further test, and so does a variable that has no type.
    if (!type || !type->isSubClass(DvVectorType::getClassTypeId())) return;
    DvName name = var->getName();
    // One list is enough: the array may be indexed by the first slider, the second or both.
    // endSlider fills these lists, which is why the order of statements matters.
    if (!_sliderAVars->findVar(name) && !_sliderBVars->findVar(name) && !_sliderABVars->findVar(name))
        error("Variable must be a scalar, or an array with slider dimensions.\n"
              "If the variable is an array, the slider(s) must be declared before\n"
              "this point and the array must be indexed by sliders.");
    // The array's elements, not the array itself, have to be numeric.
    if (!static_cast<DvVectorType*>(type)->getSubType()->supportsSetFromDouble())
        error("Variable must be a scalar (not an array)\nor a numerical type.");
}

// Turns the name into a packed integer and then into three float components; an unknown name ends
// in an error, so no default colour is returned.
ParserColor Parser::colorName(const char* name)
{
    int packed = 0;
    if (!CfColor::convertStringToInt(name, packed)) error("Unknown color.");
    ParserColor color;
    CfColor::convertIntToFloats(packed, color.r, color.g, color.b);
    return color;
}

// Keeps the list strictly rising, with indexes that go up by one. If the last entry is 10 with
// index 2, then 20 is added with index 3, while a second 10 raises message. The list must already
// hold a value, because its last entry is read first.
void Parser::appendColorValue(CfColorValueList* list, double value, const char* message)
{
    double last = 0;
    unsigned lastIndex = 0;
    list->getValue(list->getNumValues() - 1, last, lastIndex);
    if (!(value > last)) error(message);
    list->addValue(value, lastIndex + 1);
}

void Parser::beginSlider()
{
    // The second key is set only after the first, so its presence means that both places are
    // taken.
    if (_sliderBEnumVar) error("The maximum of 2 sliders have already been declared.");
}

// The first slider statement fills the A place, the next one the B place. Each collects its arrays
// from the variables declared so far.
void Parser::endSlider(CfArrayDimension* dim)
{
    CfKeyVar* key = dim->getKeyVar();
    // A dimension given as a plain number has no key variable and so no values for a slider to
    // move through.
    if (!key) error("A slider must name an enum, not a number.");
    DvTable* table = key->getKeyTable();
    if (table->nRows() < 2) error("A slider must span at least 2 values.");
    if (!_sliderAEnumVar) {
        _sliderAEnumVar.reset(key);
        GeoRef<CfVarList> keys(new CfVarList(0));
        keys->addVar(key);
        buildSliderVars(keys.get(), _declaredVars.get(), _sliderAVars.get());
        return;
    }
    // The two sliders span a grid of positions, each with its own table.
    const unsigned long long nA = _sliderAEnumVar->getKeyTable()->nRows();
    const unsigned long long nB = table->nRows();
    // Two keys may each be within the limit and still span too much: 2000 by 1000 values make
    // 2000000 positions. The counts are held in 64 bits because a product such as 100000 by 100000
    // does not fit in 32.
    if (nA * nB > (unsigned long long)MAX_KEY_VALUES) {
        const std::string message =
            "The sliders '" + std::string(_sliderAEnumVar->getName().getString()) + "' (" +
            std::to_string(nA) + " values) and '" + key->getName().getString() + "' (" +
            std::to_string(nB) + " values) span " + std::to_string(nA * nB) +
            " positions; at most " + std::to_string(MAX_KEY_VALUES) + " are allowed.";
        error(message.c_str());
    }
    // Set only after the size check, so a refused pair is not recorded as a second slider.
    _sliderBEnumVar.reset(key);
    GeoRef<CfVarList> keys(new CfVarList(0));
    keys->addVar(key);
    buildSliderVars(keys.get(), _declaredVars.get(), _sliderBVars.get());
    // The order A, then B decides which arrays match: one declared over A and B is taken, one over
    // B and A is not.
    GeoRef<CfVarList> both(new CfVarList(0));
    both->addVar(_sliderAEnumVar.get());
    both->addVar(key);
    buildSliderVars(both.get(), _declaredVars.get(), _sliderABVars.get());
}

// The arrays whose keys are exactly the slider keys, in that order.
void Parser::buildSliderVars(CfVarList* sliderKeys, CfVarList* candidateVars, CfVarList* sliderVars)
{
    FATAL_ASSERT(sliderKeys);
    FATAL_ASSERT(sliderVars);
    FATAL_ASSERT(candidateVars);
    // Goes through the candidates in list order and appends the matches to sliderVars, which is
    // not cleared first.
    for (unsigned i = 0; i < candidateVars->size(); i++) {
        CfVar* candidate = (*candidateVars)[i];
        if (!candidate->isSubClass(CfArrayVar::getClassTypeId()) &&
            !candidate->isSubClass(CfArrayExpVar::getClassTypeId()))
            continue;
        CfVarList* candidateKeys = arrayKeys(candidate);
        FATAL_ASSERT(candidateKeys);
        // An array over both sliders has two keys, so it is passed over when the list for a single
        // slider is built.
        if (candidateKeys->size() != sliderKeys->size()) continue;
        FATAL_ASSERT(candidateKeys->size() > 0);
        bool same = true;
        // Keys are compared as objects, not by name or values. This works because arrays and
        // sliders refer to the same key variable, and makeNullDimension likewise reuses the one it
        // made for a key.
        for (unsigned k = 0; k < sliderKeys->size() && same; k++)
            same = (*candidateKeys)[k] == (*sliderKeys)[k];
        if (same) sliderVars->addVar(candidate);
    }
}
