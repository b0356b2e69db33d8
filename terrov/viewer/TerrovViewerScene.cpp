// Scene building: the tables of the current level, the scene skeleton made
// on the first build, the object limit, and a new geography node at every
// build, drill and colour switch.
#include <Inventor/nodes/SoColorIndex.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

#include <Vk/VkApp.h>
#include <Vk/VkMenuToggle.h>
#include <Vk/VkQuestionDialog.h>
#include <Vk/VkResource.h>
#include <Vk/VkSubMenu.h>

#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVar.h"
#include "lib/dg/nodes/DgGeography.h"
#include "lib/dg/nodes/DgLocateHighlight.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableListList.h"
#include "lib/dv/types/DvVectorType.h"
#include "lib/ovk/slider/OvkHeightSlider.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/app/AppHolder.h"
#include "terrov/ui/TerrovUtils.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"

namespace {

// Both names are looked up in the first graphics table of a build, and the positions found there
// are then used for all graphics tables of the level.
const DvName kKeywordsColumn("geoGfxKeywordNames");
const DvName kFullNamesColumn("geoGfxFullNames");

}  // namespace

// Unwraps one vector level, so a column indexed by a slider is judged by its element type. A
// vector of doubles passes just as a plain double does.
bool TerrovViewer::typeSupportsSetFromDouble(DvDataType* type)
{
    if (type->isSubClass(DvVectorType::getClassTypeId()))
        type = static_cast<DvVectorType*>(type)->getSubType();
    return type->supportsSetFromDouble();
}

// The counter goes up before the steps run, so code reached from them already sees the new build
// number. All the work is done inside changeMap.
void TerrovViewer::buildGraphics()
{
    _buildCount++;
    changeMap([this] { buildGraphicsSteps(); });
}

// Runs on the first build and again on later ones. Tables and column positions come first, then
// slider counts, colours and legends, and the scene graph last, because each stage reads members
// set by the one before. Parts guarded by _firstBuildDone create widgets, callbacks or the
// skeleton and must not run twice.
void TerrovViewer::buildGraphicsSteps()
{
    CfGeoHierarchy* hierarchy = _settings.getGeoHierarchy();
    FATAL_ASSERT(hierarchy);
    _objectsVar = hierarchy->getDataGfxVar();
    _gfxObjectsColumnIndex = hierarchy->getDataGfxColumnIndex();
    FATAL_ASSERT(_objectsVar);
    FATAL_ASSERT(_gfxObjectsColumnIndex != DV_SEARCH_NO_MATCH);

    // A configured filter comes with its window, where it can be changed.
    if (_settings.getFilter() && !_filterWindow) {
        // The filter goes onto the hierarchy before getCurrentTables is called below, so the first
        // tables are already requested with it in force. The test on _filterWindow keeps a later
        // build from resetting a filter that was changed in the window.
        createFilterWindow();
        _filterExp.reset(_settings.getFilter());
        hierarchy->setFilterExp(_filterExp.get());
    }

    // Must come before the scene is built: updateViewedGeography falls back to this column when
    // there is no colour variable, and asserts that it exists.
    addRandomColorColumns();

    DvTable *table, *shown;
    DvTableList* gfx;
    // Three results are kept: the whole level's data, the part of it to be shown, and the shapes.
    // Ranges and scales are taken from the first, object counts from the second.
    hierarchy->getCurrentTables(&table, &shown, &gfx, &_currentLevel);
    _unfilteredDataTable.reset(table);
    _activeDataTable.reset(shown);
    _activeGfxTableList.reset(gfx);
    FATAL_ASSERT(_activeGfxTableList && _activeGfxTableList->getLength() > 0);

    DvTable* firstGfx = _activeGfxTableList->getTable(0);
    // These positions come from table 0 alone, so the other graphics tables in the list must have
    // the same column layout.
    _gfxKeywordsColumnIndex = firstGfx->findColumnIndex(kKeywordsColumn, 1);
    _gfxFullNameColumnIndex = firstGfx->findColumnIndex(kFullNamesColumn, 1);
    FATAL_ASSERT(_gfxKeywordsColumnIndex != DV_SEARCH_NO_MATCH);
    FATAL_ASSERT(_gfxFullNameColumnIndex != DV_SEARCH_NO_MATCH);

    // Slider sizes are the row counts of the key tables and are fixed by the first build. Keys of
    // 12 and 5 rows give two sliders and 12 * 5 = 60 snapshots. With one key only, the product
    // relies on the value _nPositionsB already holds.
    if (!_firstBuildDone && _settings.getSliderAKeyVar()) {
        _nPositionsA = int(_settings.getSliderAKeyVar()->getKeyTable()->nRows());
        _nSliders = 1;
        if (_settings.getSliderBKeyVar()) {
            _nPositionsB = int(_settings.getSliderBKeyVar()->getKeyTable()->nRows());
            _nSliders = 2;
        }
        _nSnapshots = _nPositionsA * _nPositionsB;
    }

    heightInfoStruct& height = _settings.heightInfo();
    if (height._heightVar) {
        FATAL_ASSERT(typeSupportsSetFromDouble(height._heightVar->getType()));
        // Found by source name in the unfiltered table, the same table that later gives the
        // minimum and maximum. The sums are needed only when there are sliders to show them under.
        height._heightColumnIndex =
            _unfilteredDataTable->findColumnIndex(height._heightVar->getSourceName(), 1);
        FATAL_ASSERT(height._heightColumnIndex != DV_SEARCH_NO_MATCH);
        if (_nSliders) computeSummArray(_unfilteredDataTable.get(), height._heightColumnIndex);
    }

    colorInfoStruct& color = _settings.colorInfo();
    if (color._colorVar) {
        color._colorColumnIndex =
            _unfilteredDataTable->findColumnIndex(color._colorVar->getSourceName(), 1);
        FATAL_ASSERT(color._colorColumnIndex != DV_SEARCH_NO_MATCH);
        // The colours must be ready before buildSceneGraph, which makes the colour legend and the
        // colour expression from these settings.
        fillColorList();
    }

    // Needs _nSliders from above, and adds callbacks, so a second run would register them twice.
    if (!_firstBuildDone) setUpSliders();

    if (!_heightLegendMade) {
        createHeightLegend(&height);
        _heightLegendMade = 1;
    }

    examinerViewer()->setDrawToFrontBufferEnable(FALSE);

    if (!_firstBuildDone) {
        OvkComplexTwoSliderForm* sliders = _terrovViewerForm->sliderForm();
        if (_nSliders) {
            // Both sizes are passed, but the count beside them says how many are in use, so the
            // second does not matter with one slider.
            const int sizes[2] = {_nPositionsA, _nPositionsB};
            sliders->setDimensions(_nSliders, sizes);
            sliders->setDimensionName(1, _settings.getSliderAKeyVar()->getNarrowName().getString());
            if (_settings.getSliderBKeyVar()) {
                FATAL_ASSERT(_nSliders == 2);
                sliders->setDimensionName(2, _settings.getSliderBKeyVar()->getNarrowName().getString());
            }
            updateSliderLabel();
        }
        // The skeleton supplies the group and the first geography child that replaceGeographyNode
        // swaps out, so it must stand before buildSceneGraph runs. A first build starts with
        // nothing selected, while later ones carry the selection over.
        buildSkeleton();
        buildInSceneMessage();
        updateSelection(nullptr);
    } else {
        updateSelection(_selectedObject);
    }

    // Comes before buildSceneGraph so that nodes are made only for the level finally settled on.
    enforceObjectLimit();
    // The old state is copied because the flag is raised before buildSceneGraph, while the camera
    // framing after it still has to know whether this was the first build.
    const bool firstBuild = !_firstBuildDone;
    _firstBuildDone = 1;
    buildSceneGraph();
    // The viewer made its camera for the empty skeleton: the map opens
    // framed whole, and Home returns there.
    if (firstBuild) {
        examinerViewer()->viewAll();
        examinerViewer()->saveHomePosition();
    }
    // The selection's labels read the new data.
    updateSelectionLabel();
}

// Every level's table gets a random colour per object (once per table).
void TerrovViewer::addRandomColorColumns()
{
    colorInfoStruct& color = _settings.colorInfo();
    DvTableList* tables = _settings.getGeoHierarchy()->getDataTableList();
    // A null list ends the loop at once, and null entries are skipped.
    for (unsigned i = 0; tables && i < tables->getLength(); i++) {
        DvTable* table = tables->getTable(i);
        if (!table) continue;
        // A table that already has the column keeps it, so its objects do not change colour at the
        // next build.
        if (color._randColorColName &&
            table->findColumnIndex(DvName(color._randColorColName), 1) != DV_SEARCH_NO_MATCH)
            continue;
        // One colour is made per row, so the new column has the same length as the table it joins.
        GeoRef<CfColorList> list(new CfColorList(0));
        list->generateRandomColors(table->nRows());
        DvColumn* column = list->getColumn();
        // The name is learned from the first list made and kept as an owned copy, since the list
        // is released at the end of this pass.
        if (!color._randColorColName) color._randColorColName = strdup(column->name().getString());
        // Repeats the lookup with the list's own column name, because the check above is skipped
        // while no name is known yet.
        if (table->findColumnIndex(column->name(), 1) == DV_SEARCH_NO_MATCH)
            table->addColumn(column);
    }
}

// Enough colours for the scale or buckets list: given ones first, random
// ones after.
void TerrovViewer::fillColorList()
{
    colorInfoStruct& color = _settings.colorInfo();
    // Colour indices start at 0, so a highest index of 4 needs 5 colours. A scale takes precedence
    // over buckets, and with neither a single colour is enough.
    unsigned needed = 1;
    if (color._scaleList) needed = color._scaleList->getMaxColorIndex() + 1;
    else if (color._bucketsList) needed = color._bucketsList->getMaxColorIndex() + 1;
    if (!color._colorList) {
        // setColorList reports a second list as an error, so it is called only when none is held.
        // It takes its own reference, which keeps the list alive after the local one goes. A list
        // that is too short is extended in place, unless it was randomized before.
        GeoRef<CfColorList> list(new CfColorList(needed));
        list->generateRandomColors(needed);
        _settings.setColorList(&color, list.get());
    } else if (color._colorList->getNumColors() < needed && !color._colorList->isRandomized()) {
        color._colorList->generateRandomColors(needed);
    }
}

void TerrovViewer::setUpSliders()
{
    OvkComplexTwoSliderForm* sliders = _terrovViewerForm->sliderForm();
    // Two sliders register the second callback and then fall through to everything one slider
    // needs. With none, the controls that have no meaning are greyed out and the vertical sliders
    // hidden.
    switch (_nSliders) {
    case 0:
        XtSetSensitive(_showVerticalSlidersButton->baseWidget(), False);
        XtSetSensitive(_showDiscretePointsButton->baseWidget(), False);
        XtSetSensitive(_trackPane->baseWidget(), False);
        setShowVerticalSliders(0);
        break;
    case 2:
        sliders->addCallback(OvkComplexTwoSliderForm::complexTwoSlider2Callback, sliderTwoCB, this);
        [[fallthrough]];
    case 1:
        setShowVerticalSliders(1);
        setShowDiscreteDataPoints(_settings.getShowDiscreteDataPoints());
        sliders->addCallback(OvkComplexTwoSliderForm::complexTwoSlider1Callback, sliderTwoCB, this);
        break;
    default:
        FATAL_ASSERT(_nSliders >= 0 && _nSliders <= 2);
    }
}

// Climbs while the level has too many objects and a coarser one exists;
// a scene still too large is shown only when the user agrees.
void TerrovViewer::enforceObjectLimit()
{
    // Level numbers grow towards the coarser end, and the last one is nLevels - 1. A level with
    // exactly OBJECT_LIMIT rows is accepted.
    CfGeoHierarchy* hierarchy = _settings.getGeoHierarchy();
    const unsigned nLevels = hierarchy->getDataTableList()->getLength();
    while (_activeDataTable->nRows() > OBJECT_LIMIT && _currentLevel + 1 < nLevels) {
        DvTable *table, *shown;
        DvTableList* gfx;
        // A nonzero result ends the climb with the tables held so far. Otherwise all three tables
        // are replaced together, so data and shapes belong to the same level.
        if (hierarchy->getDrillDownUpTables(nullptr, 0, &table, &shown, &gfx, &_currentLevel)) break;
        _unfilteredDataTable.reset(table);
        _activeDataTable.reset(shown);
        _activeGfxTableList.reset(gfx);
    }
    // The loop can also end above the limit, at the coarsest level or after a failed step, and
    // only then is the question asked.
    if (_activeDataTable->nRows() <= OBJECT_LIMIT) return;
    std::string question = "The initial scene contains " +
                           std::to_string(_activeDataTable->nRows()) +
                           " graphical objects, making it slow to visualize and manipulate.\n"
                           "Do you wish to continue?";
    // Waits for the answer. Cancel goes to the data library's error reporting, with advice on
    // starting at a coarser level.
    if (getTheQuestionDialog()->postAndWait(question.c_str(), _holder) == VkDialogManager::CANCEL)
        dvReportError("Consider adding 'map level <level-name>', with an appropriate <level-name>\n"
                      "taken from line 1 of the .hierarchy file, to the .terrov configuration file.",
                      nullptr);
}

// --- The skeleton ---

void TerrovViewer::buildSkeleton()
{
    _root = new SoSeparator;
    // The reference keeps the root alive independently of the viewer. With pick culling off, picks
    // are not cut short by the separator's bounding box.
    _root->ref();
    _root->pickCulling = SoSeparator::OFF;
    // Events visit children in order, so this node comes first and eventCB sees mouse buttons
    // before the highlight node below the plane does.
    SoEventCallback* events = new SoEventCallback;
    events->addEventCallback(SoMouseButtonEvent::getClassTypeId(), eventCB, this);
    _root->addChild(events);
    _root->addChild(createPlane());
    examinerViewer()->setSceneGraph(_root);
}

// Builds the fixed part of the map once. Tilt, lights and shape hints affect only what follows
// them, so they are added before the geography group. Later builds replace just the outlines group
// and the geography child, leaving the rest in place.
SoSeparator* TerrovViewer::createPlane()
{
    SoSeparator* plane = new SoSeparator;
    _tilt = new SoRotation;
    // The angle is -pi/8, or -22.5 degrees about the x axis, so the map starts leaning rather than
    // face on.
    _tilt->rotation.setValue(SbVec3f(1, 0, 0), -0.39269909f);
    plane->addChild(_tilt);
    // Two weak lights shine from opposite sides, along (0.6, -0.5, 0) and (-0.6, 0.5, 0). They are
    // left out when outlines are drawn.
    if (!_settings.getGeoOutlinesHierarchy()) {
        for (float sign : {1.0f, -1.0f}) {
            SoDirectionalLight* light = new SoDirectionalLight;
            light->direction.setValue(0.6f * sign, -0.5f * sign, 0.0f);
            light->color.setValue(1, 1, 1);
            light->intensity = 0.2f;
            plane->addChild(light);
        }
    }
    _shapeHints = new SoShapeHints;
    // An extra reference, because the node is also kept as a member.
    _shapeHints->ref();
    plane->addChild(_shapeHints);

    _geographyGroup = new SoSeparator;
    _geographyGroup->pickCulling = SoSeparator::OFF;
    plane->addChild(_geographyGroup);
    if (_settings.getGeoOutlinesHierarchy()) {
        // An empty group that buildSceneGraph removes when it has real outlines. It stays outside
        // the highlight node, so outlines are not part of what gets highlighted.
        _outlinesGroup = new SoSeparator;
        _geographyGroup->addChild(_outlinesGroup);
    }
    _highlight = new DgLocateHighlight;
    _highlight->setHighlightCallback(highlightCB, this);
    _highlight->setUnhighlightCallback(unhighlightCB, this);
    _geographyGroup->addChild(_highlight);
    _highlightContent = new SoSeparator;
    _highlightContent->pickCulling = SoSeparator::OFF;
    _highlight->addChild(_highlightContent);
    // A plain separator that gives replaceGeographyNode something to remove. updateViewedGeography
    // casts _geography to DgGeography, so the replacement must happen before that method is first
    // called.
    _geography = new SoSeparator;
    _highlightContent->addChild(_geography);
    return plane;
}

// The message and title are drawn in the overlay, apart from the map, so turning or zooming the
// map does not move them. Both text nodes must already exist.
void TerrovViewer::buildInSceneMessage()
{
    _overlayRoot = new SoSeparator;
    _overlayRoot->ref();
    _overlayRoot->pickCulling = SoSeparator::OFF;
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    // At z = 5 with depths 1 to 10 the camera sees z from 4 down to -5, which includes the text at
    // z = 0. A height of 10 covers y from -5 to 5.
    camera->position.setValue(0, 0, 5);
    camera->nearDistance = 1;
    camera->farDistance = 10;
    camera->height = 10;
    _overlayRoot->addChild(camera);
    SoColorIndex* index = new SoColorIndex;
    // Matches the one-entry colour map set below, which starts at index 1 and holds white.
    index->index = 1;
    _overlayRoot->addChild(index);
    struct Line {
        float y, size;
        SoText2* text;
    };
    // The message sits near the top edge and the title near the bottom one. Each has its own
    // separator, since translations add up: without it the title would land at 4.8 - 4.9 = -0.1,
    // in the middle of the window.
    for (const Line& line : {Line{4.8f, MESSAGE_FONT_SIZE, _messageText},
                             Line{-4.9f, TITLE_FONT_SIZE, _titleText}}) {
        SoSeparator* group = new SoSeparator;
        SoTranslation* translation = new SoTranslation;
        translation->translation.setValue(0, line.y, 0);
        group->addChild(translation);
        SoFont* font = new SoFont;
        font->name = "sans-serif";
        font->size = line.size;
        group->addChild(font);
        group->addChild(line.text);
        _overlayRoot->addChild(group);
    }
    const SbColor white(1, 1, 1);
    examinerViewer()->setOverlayColorMap(1, 1, &white);
    examinerViewer()->setOverlaySceneGraph(_overlayRoot);
}

SoSeparator* TerrovViewer::drawOutlineObjects(DvTableList* outlines, SoPickStyle** pickStyle)
{
    // Only the first table is checked for the keywords column.
    FATAL_ASSERT(outlines->getTable(0)->findColumnIndex(kKeywordsColumn, 1) != DV_SEARCH_NO_MATCH);
    SoSeparator* group = new SoSeparator;
    *pickStyle = new SoPickStyle;
    (*pickStyle)->style = SoPickStyle::UNPICKABLE;
    // Placed ahead of the geography so that picks pass through the outlines to the objects. The
    // caller gets the node back and keeps it in _outlinesPickStyle.
    group->addChild(*pickStyle);
    SoMaterial* material = new SoMaterial;
    material->diffuseColor.setValue(0.9f, 1.0f, 0.75f);
    // The emissive part keeps the outlines visible whatever the lighting.
    material->emissiveColor.setValue(0.5f, 0.5f, 0.5f);
    group->addChild(material);
    DgGeography* geography = new DgGeography;
    // No data table is set, so this geography is given shapes alone, without heights or colours
    // from data.
    geography->setGfxTableList(outlines);
    geography->touch();
    group->addChild(geography);
    return group;
}

// --- A new geography node ---

void TerrovViewer::buildSceneGraph()
{
    // Rebuilds all that depends on the level's tables, which must be set by now. Ranges come
    // before the viewed table that is scaled by them, and the new geography node comes before the
    // code that fills it.
    busyUntilIdle(nullptr, nullptr);
    FATAL_ASSERT(_unfilteredDataTable && _activeDataTable && _activeGfxTableList);
    buildVectorTableArrays(_activeDataTable.get());
    chooseOutlineTableList();

    heightInfoStruct& height = _settings.heightInfo();
    if (height._heightVar) {
        // The range is taken over the unfiltered table, so filtering objects out does not rescale
        // those that remain.
        computeMapHeight();
        precalculateMinMax(_unfilteredDataTable.get(), height._heightColumnIndex, &height._min,
                           &height._max);
    }
    colorInfoStruct& color = _settings.colorInfo();
    if (color._normalize && color._colorVar)
        precalculateMinMax(_unfilteredDataTable.get(), color._colorColumnIndex, &color._min,
                           &color._max);
    // A normalized legend depends on the range just computed, so the flag stays 0 and the legend
    // is made again at every scene build. Otherwise it is made once.
    if (!_colorLegendMade) {
        createColorLegend(&color);
        _colorLegendMade = color._normalize ? 0 : 1;
    }

    // An array of sums exists only with a height variable and sliders. Without it the slider form
    // gets a null pointer and the other title, and each title has a built-in text for a missing
    // resource.
    if (!_summArray.empty()) {
        const char* title = VkGetResource("sumHeightsStr", "sumHeightsStr");
        _summTitle = title ? title : "Sum Heights:";
    } else {
        const char* title = VkGetResource("noHeightsStr", "noHeightsStr");
        _summTitle = title ? title : "No Heights:";
    }
    _terrovViewerForm->sliderForm()->setSummData(_summArray.empty() ? nullptr : _summArray.data(),
                                                 _summTitle);

    // One redraw once the new nodes are in place.
    SoXtExaminerViewer* viewer = examinerViewer();
    // Must be paired with the TRUE below: an early return added in between would leave the viewer
    // not redrawing by itself.
    viewer->setAutoRedraw(FALSE);
    if (_settings.getGeoOutlinesHierarchy() && _activeOutlineTableList) {
        // The old group is taken out first so that outlines of two levels are never in the scene
        // together. With no outline list the group in place stays as it is.
        if (_outlinesGroup) _geographyGroup->removeChild(_outlinesGroup);
        _outlinesGroup = drawOutlineObjects(_activeOutlineTableList.get(), &_outlinesPickStyle);
        _geographyGroup->addChild(_outlinesGroup);
    }
    // This order is required: updateViewedGeography needs the DgGeography node made here and
    // asserts that an interpolated table is present.
    replaceGeographyNode();
    buildSnapshotDataTables(true);
    updateViewedGeography();
    viewer->setAutoRedraw(TRUE);

    // A default is made only when no message was configured, and later builds then find it set.
    if (!_settings.getMessage()) _settings.setMessage(new DvMessage(dvCount(3)));
    if (theApplication) theApplication->progressing();
}

// The current level's outlines, else the nearest coarser level's, else
// the coarsest level's that has some.
void TerrovViewer::chooseOutlineTableList()
{
    // Cleared first, so every path that finds no list leaves it null and no outlines are drawn.
    _activeOutlineTableList.reset();
    CfGeoHierarchy* outlines = _settings.getGeoOutlinesHierarchy();
    DvTableListList* lists = outlines ? outlines->getGfxTableListList() : nullptr;
    if (!lists) return;
    const unsigned n = lists->getLength();
    // The object level is used directly as an index into the outline lists. With lists at levels 0
    // and 1 of four and current level 2, this loop finds nothing at 2 and 3, and the next one goes
    // 3, 2, 1 and takes level 1.
    for (unsigned level = _currentLevel; level < n; level++) {
        if (DvTableList* list = lists->getTableList(level)) {
            _activeOutlineTableList.reset(list);
            return;
        }
    }
    // Testing before the decrement visits n - 1 down to 0 without the unsigned counter wrapping,
    // and does nothing when n is 0.
    for (unsigned level = n; level-- > 0;) {
        if (DvTableList* list = lists->getTableList(level)) {
            _activeOutlineTableList.reset(list);
            return;
        }
    }
}

// Gives one mark per graphics row: 1 when its keyword names an object in data, else 0. Cells are
// compared as precise strings, so the two columns need not share a type. Keywords CA, NV and null
// against data NV, NV give 0, 1, 0: repeated objects still give 1, and nulls on either side do not
// match.
std::vector<unsigned> TerrovViewer::gfxSubsetCountList(DvTable* gfxTable, DvTable* data) const
{
    std::unordered_set<std::string> objects;
    DvColumn* objectColumn = data->column(_gfxObjectsColumnIndex);
    DvDataType* objectType = objectColumn->type();
    for (unsigned row = 0; row < objectColumn->nItems(); row++) {
        const void* cell = objectColumn->datap(row);
        if (!objectType->isNull(cell))
            objects.insert(objectType->stringValue(cell, DV_STRING_PRECISE, nullptr));
    }
    DvColumn* keywords = gfxTable->column(_gfxKeywordsColumnIndex);
    DvDataType* keywordType = keywords->type();
    std::vector<unsigned> marks(keywords->nItems(), 0);
    for (unsigned row = 0; row < keywords->nItems(); row++) {
        const void* cell = keywords->datap(row);
        if (!keywordType->isNull(cell) &&
            objects.count(keywordType->stringValue(cell, DV_STRING_PRECISE, nullptr)))
            marks[row] = 1;
    }
    return marks;
}

// Half the larger side of the drawn objects' extent.
void TerrovViewer::computeMapHeight()
{
    // The limits start inverted so that the first real extent replaces them.
    double xmin = DBL_MAX, ymin = DBL_MAX, xmax = -DBL_MAX, ymax = -DBL_MAX;
    for (unsigned i = 0; i < _activeGfxTableList->getLength(); i++) {
        DvTable* gfx = _activeGfxTableList->getTable(i);
        if (!gfx) continue;
        // Uses the unfiltered data, so the tallest viewed height does not jump when the filter
        // changes.
        std::vector<unsigned> marks = gfxSubsetCountList(gfx, _unfilteredDataTable.get());
        double x0 = DBL_MAX, x1 = -DBL_MAX, y0 = DBL_MAX, y1 = -DBL_MAX;
        // The reader takes both x limits before both y limits, unlike the declaration order of the
        // totals above.
        DvGeoGfxTableReader::getScaledXYminMax(gfx, marks.data(), &x0, &x1, &y0, &y1);
        xmin = std::min(xmin, x0);
        xmax = std::max(xmax, x1);
        ymin = std::min(ymin, y0);
        ymax = std::max(ymax, y1);
    }
    // Objects spanning 200 by 120 give an extent of 200. If no table changed the limits, the
    // differences overflow to minus infinity, the finite test fails and the height becomes
    // DBL_MAX.
    const double extent = std::max(xmax - xmin, ymax - ymin);
    _settings.heightInfo()._mapHeight =
        std::isfinite(extent) ? extent / MAPSIZE_FACTOR * VIEWED_HEIGHT_MAX : DBL_MAX;
}

void TerrovViewer::replaceGeographyNode()
{
    heightInfoStruct& height = _settings.heightInfo();
    // The old node is removed before _geography is overwritten, while the pointer still names it.
    // The group then holds the reference to the new node, and the member is a plain pointer.
    _highlightContent->removeChild(_geography);
    DgGeography* geography = new DgGeography;
    geography->setNullColor(_nullColor);
    geography->setHeightScale(height._heightScale);
    _highlightContent->addChild(geography);
    _geography = geography;
    // Read back from the node after the scale was set, so the slider shows the value the node
    // really holds.
    _heightSlider->setMultiplier(geography->getHeightScale());
    geography->setGfxTableList(_activeGfxTableList.get());
    geography->setDataKeywordsColumn(_gfxObjectsColumnIndex);
    // Column 0 and the unfiltered table serve only until updateViewedGeography sets the computed
    // columns and the viewed table. The keywords column set above is not changed there.
    geography->setDataColorsColumn(0);
    if (height._heightVar) geography->setDataHeightsColumn(0);
    geography->setDataTable(_unfilteredDataTable.get());
}

void TerrovViewer::updateViewedGeography()
{
    FATAL_ASSERT(_interpolatedDataTable);
    // Starts from the interpolated table each time rather than from the last viewed one, so
    // normalized heights are not normalized again.
    GeoRef<DvTable> t = _interpolatedDataTable;
    heightInfoStruct& height = _settings.heightInfo();
    colorInfoStruct& color = _settings.colorInfo();
    const bool hasRows = t->nRows() > 0;
    // Heights go first, so the colour step below works on a table that already has the normalized
    // column, and the result carries both. An empty table skips both steps.
    if (hasRows && height._heightVar)
        t.reset(normalizeViewedHeight(t.get(), height._heightColumnIndex, height._min, height._max,
                                      height._mapHeight, &height._normalizedColumnIndex));
    DgGeography* geography = static_cast<DgGeography*>(_geography);
    if (hasRows && color._colorVar && !_useRandomColors) {
        GeoRef<DvExp> exp(getColorExp(t.get(), &color));
        GeoRef<DvExpOp> op(new DvExpOp(exp.get(), "%viewed_color%"));
        t.reset(op->operate(t.get(), static_cast<const char*>(nullptr)));
    }
    // The random column is used when there is no colour variable or when the user switched to
    // random colours.
    if (!color._colorVar || _useRandomColors) {
        FATAL_ASSERT(color._randColorColName);
        const DvName name(color._randColorColName);
        unsigned index = t->findColumnIndex(name, 1);
        if (index == DV_SEARCH_NO_MATCH) {
            // Taken from the active table, whose rows must therefore line up with those of t.
            // Without a height variable t is still the interpolated table itself, so the column
            // stays there and the next call finds it.
            DvColumn* column = _activeDataTable->findColumn(name, 1);
            FATAL_ASSERT(column);
            index = t->addColumn(column);
        }
        geography->setDataColorsColumn(index);
    } else {
        geography->setDataColorsColumn(t->findColumnIndex(DvName("%viewed_color%"), 1));
    }
    // DV_SEARCH_NO_MATCH tells the geography that there is no height column, either because none
    // is mapped or because there are no rows.
    geography->setDataHeightsColumn(hasRows && height._heightVar ? height._normalizedColumnIndex
                                                                 : DV_SEARCH_NO_MATCH);
    // Keeps the table alive after the local reference ends. The touch comes last, once columns and
    // table agree, so the node is not marked changed halfway.
    _viewedDataTable = t;
    geography->setDataTable(t.get());
    geography->touch();
}
