/*
 * Stores what the configuration gives and hands it back when the viewer builds its scene. Data
 * library objects are shared by reference count, while texts are copied on the way in and freed
 * here. Setters that can refuse a value report before they store, so a report that ends the call
 * leaves the old setting in place. Two settings are also passed on to the Display at once; the
 * rest wait until they are read.
 */
#include "terrov/viewer/TerrovViewerSettings.h"

#include <cstdlib>
#include <cstring>

#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvVectorType.h"
#include "terrov/geo/CfGeoHierarchy.h"

namespace {

// Room added to the legend label array when it is full.
constexpr int LABEL_STEP = 10;

// strdup must not be given null, so a null text stays null and means that none is set.
char* copyOrNull(const char* text)
{
    return text ? strdup(text) : nullptr;
}

// The new object is referenced before the old one is released. Setting the same object again with
// a count of 1 goes 1, 2, 1, whereas the other order would reach 0 and destroy it. A slot may be
// null, as it is on first use.
template <typename T>
void replaceHeld(T*& slot, T* object)
{
    DvRef::refIf(object);
    DvRef::unrefIf(slot);
    slot = object;
}

}  // namespace

// Column positions stay at DV_SEARCH_NO_MATCH until a build finds them. The default label points
// to a literal, so the destructor must not free it.
TerrovViewerSettings::heightInfoStruct::heightInfoStruct()
    : _heightVar(nullptr),
      _heightColumnIndex(DV_SEARCH_NO_MATCH),
      _heightScale(1.0f),
      _legendOn(0),
      _legendTitle(nullptr),
      _defaultLabel("height"),
      _min(0),
      _max(0),
      _mapHeight(0),
      _normalizedColumnIndex(DV_SEARCH_NO_MATCH)
{
}

TerrovViewerSettings::heightInfoStruct::~heightInfoStruct()
{
    DvRef::unrefIf(_heightVar);
    std::free(_legendTitle);
}

// A null label array with room 0 is a valid start, since the first realloc then acts as malloc.
TerrovViewerSettings::colorInfoStruct::colorInfoStruct()
    : _colorVar(nullptr),
      _colorColumnIndex(DV_SEARCH_NO_MATCH),
      _legendOn(0),
      _legendTitle(nullptr),
      _legendLabels(nullptr),
      _nLegendLabels(0),
      _mallocedLabels(0),
      _colorList(nullptr),
      _scaleList(nullptr),
      _bucketsList(nullptr),
      _scaleOrBucketsSet(0),
      _normalize(0),
      _min(0),
      _max(0),
      _randColorColName(nullptr)
{
}

TerrovViewerSettings::colorInfoStruct::~colorInfoStruct()
{
    DvRef::unrefIf(_colorVar);
    DvRef::unrefIf(_colorList);
    DvRef::unrefIf(_scaleList);
    DvRef::unrefIf(_bucketsList);
    std::free(_legendTitle);
    // Only slots in use are freed, because those beyond them were never filled in after the array
    // grew.
    for (int i = 0; i < _nLegendLabels; i++) std::free(_legendLabels[i]);
    std::free(_legendLabels);
    // This name is allocated by the viewer when it adds the random colour columns, but it is
    // released here.
    std::free(_randColorColName);
}

TerrovViewerSettings::Display::~Display() {}

// Discrete points start switched on without telling the Display, which may still be under
// construction itself.
TerrovViewerSettings::TerrovViewerSettings(Display* display)
    : _display(display), _showDiscreteDataPoints(1), _titleString(nullptr)
{
}

TerrovViewerSettings::~TerrovViewerSettings()
{
    std::free(_titleString);
}

// The viewer maps heights and colours through doubles: a type that takes
// none is refused here, where the parser can still say where it was named.
void TerrovViewerSettings::checkNumeric(CfVar* var)
{
    // Looks through one vector level, so a variable indexed by a slider is judged by its elements.
    // A variable with no type yet is reported too.
    DvDataType* type = var->getType();
    if (type && type->isSubClass(DvVectorType::getClassTypeId()))
        type = static_cast<DvVectorType*>(type)->getSubType();
    if (!type || !type->supportsSetFromDouble())
        dvReportError("Variable must be a scalar (not an array)\nor a numerical type.", nullptr);
}

void TerrovViewerSettings::setHeightVar(heightInfoStruct* info, CfVar* var)
{
    // Naming the same variable again is accepted, and only a different one is reported. The
    // variable must not be null, since the check reads its type.
    if (info->_heightVar && info->_heightVar != var)
        dvReportError("Cannot set 'height' multiple times", nullptr);
    checkNumeric(var);
    replaceHeld(info->_heightVar, var);
}

void TerrovViewerSettings::setHeightLegendTitle(heightInfoStruct* info, const char* title)
{
    // The old text is freed before the copy is made, so title must not point to the text held now.
    std::free(info->_legendTitle);
    info->_legendTitle = copyOrNull(title);
}

void TerrovViewerSettings::setColorVar(colorInfoStruct* info, CfVar* var)
{
    if (info->_colorVar && info->_colorVar != var)
        dvReportError("Cannot assign multiple color variables", nullptr);
    checkNumeric(var);
    replaceHeld(info->_colorVar, var);
}

void TerrovViewerSettings::setColorList(colorInfoStruct* info, CfColorList* list)
{
    // Stricter than the variables: even the same list given twice is reported. The viewer
    // therefore calls this only when no list is held.
    if (info->_colorList) dvReportError("Cannot set color 'colors' multiple times", nullptr);
    replaceHeld(info->_colorList, list);
}

void TerrovViewerSettings::setColorScaleList(colorInfoStruct* info, CfColorValueList* list)
{
    // One flag covers scale and buckets, so a scale followed by buckets is reported just like two
    // scales. Since it is the flag that counts and not the pointers, a null list also uses up the
    // one chance.
    if (info->_scaleOrBucketsSet) dvReportError("Cannot set 'color' multiple times", nullptr);
    info->_scaleOrBucketsSet = 1;
    replaceHeld(info->_scaleList, list);
}

void TerrovViewerSettings::setColorBucketsList(colorInfoStruct* info, CfColorValueList* list)
{
    if (info->_scaleOrBucketsSet) dvReportError("Cannot set 'color' multiple times", nullptr);
    info->_scaleOrBucketsSet = 1;
    replaceHeld(info->_bucketsList, list);
}

void TerrovViewerSettings::setColorLegendTitle(colorInfoStruct* info, const char* title)
{
    std::free(info->_legendTitle);
    info->_legendTitle = copyOrNull(title);
}

void TerrovViewerSettings::addColorLegendLabel(colorInfoStruct* info, const char* label)
{
    // Room grows by ten: the first label makes 10 slots and the eleventh grows them to 20. The
    // result is checked before the old pointer is overwritten.
    if (info->_nLegendLabels == info->_mallocedLabels) {
        int room = info->_mallocedLabels + LABEL_STEP;
        void* grown = std::realloc(info->_legendLabels, sizeof(char*) * size_t(room));
        FATAL_ASSERT(grown);
        info->_legendLabels = static_cast<char**>(grown);
        info->_mallocedLabels = room;
    }
    // A null label still takes a slot, which keeps later labels in their positions.
    info->_legendLabels[info->_nLegendLabels++] = copyOrNull(label);
}

void TerrovViewerSettings::setFilter(DvExp* exp)
{
    // Null is ignored, so a filter can be replaced here but not removed.
    if (exp && exp != _filterExp.get()) _filterExp.reset(exp);
}

void TerrovViewerSettings::setExecute(DvExpList* exps)
{
    DvMessage* message = new DvMessage(exps);
    // The command runs through the shell: data must not change what it does.
    message->setShellQuoting(true);
    _execute.reset(message);
}

void TerrovViewerSettings::setMessage(DvExpList* exps)
{
    _message.reset(new DvMessage(exps));
}

void TerrovViewerSettings::setExecute(DvMessage* message)
{
    // Shell quoting stays as the caller set it on message, unlike the overload that builds the
    // message itself.
    _execute.reset(message);
}

void TerrovViewerSettings::setMessage(DvMessage* message)
{
    _message.reset(message);
}

void TerrovViewerSettings::setShowDiscreteDataPoints(char flag)
{
    // Stored before the Display is told, so a handler that reads the setting back sees the new
    // value. An unchanged flag is announced as well.
    _showDiscreteDataPoints = flag;
    if (_display) _display->showDiscreteDataPointsChanged(flag);
}

void TerrovViewerSettings::setTitleString(const char* title)
{
    std::free(_titleString);
    _titleString = copyOrNull(title);
    // Removing the title is not announced. The text passed on belongs to the settings and lasts
    // only until the title is next replaced.
    if (_titleString && _display) _display->titleStringChanged(_titleString);
}

void TerrovViewerSettings::setSliderVars(CfKeyVar* a, CfKeyVar* b, CfVarList* aList,
                                         CfVarList* bList, CfVarList* abList)
{
    // A list with variables needs the keys that index them, and the list for both needs both. Null
    // or empty lists pass without a key. The checks come before any member changes.
    FATAL_ASSERT(!aList || aList->size() == 0 || a);
    FATAL_ASSERT(!bList || bList->size() == 0 || b);
    FATAL_ASSERT(!abList || abList->size() == 0 || (a && b));
    _sliderAKeyVar.reset(a);
    _sliderBKeyVar.reset(b);
    _sliderAVars.reset(aList);
    _sliderBVars.reset(bList);
    _sliderABVars.reset(abList);
}

void TerrovViewerSettings::setGeoHierarchy(CfGeoHierarchy* hierarchy)
{
    // Must be set to a hierarchy before the first build, which asserts that it is not null.
    _geoHierarchy.reset(hierarchy);
}

void TerrovViewerSettings::setGeoOutlinesHierarchy(CfGeoHierarchy* hierarchy)
{
    // Its presence also changes the scene: the viewer then adds an outlines group and leaves out
    // the two side lights.
    _geoOutlinesHierarchy.reset(hierarchy);
}
