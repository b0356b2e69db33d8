// A rebuild, a move between levels or a filter replaces the window's
// hierarchy, tables and map step by step; when a step reports, everything
// is put back, so the map never shows one set of regions over another's
// tables (a pick would name the wrong region, a command run on it).
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>

#include "lib/dv/columns/DvColumnListBase.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/ops/DvVectorTableArray.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"

namespace {

// One toolkit reference on a node while it is kept aside.
struct NodeRef {
    // Accepts null, as the map or the outlines may not exist yet. The reference keeps a node alive
    // after a build takes it out of its group, which could otherwise delete it.
    explicit NodeRef(SoNode* n) : node(n) { if (node) node->ref(); }
    // A copy would unref the node once more than it was ref'd.
    NodeRef(const NodeRef&) = delete;
    NodeRef& operator=(const NodeRef&) = delete;
    ~NodeRef() { if (node) node->unref(); }
    SoNode* node;
};

// Puts saved back in group where current stands.
void putBack(SoSeparator* group, SoNode* current, SoNode* saved)
{
    // Nothing to do when the saved node was never replaced. Otherwise it takes the current node's
    // index, which keeps the order of the siblings: if the new map is child 2, the saved one
    // becomes child 2. A current node that is null or not in the group gives -1, and the saved
    // node is appended.
    if (!group || !saved || current == saved) return;
    const int at = current ? group->findChild(current) : -1;
    if (at >= 0) group->replaceChild(at, saved);
    else group->addChild(saved);
}

}  // namespace

// The viewer's state before a change. Tables, lists and nodes are held by reference and not
// copied, so a rollback works only if the change puts new objects into the viewer's members; edits
// made inside a held table would remain.
struct TerrovViewer::MapState {
    explicit MapState(TerrovViewer& v)
        : hierarchy(v._settings.getGeoHierarchy()),
          objectsVar(v._objectsVar),
          gfxObjectsColumnIndex(v._gfxObjectsColumnIndex),
          gfxKeywordsColumnIndex(v._gfxKeywordsColumnIndex),
          gfxFullNameColumnIndex(v._gfxFullNameColumnIndex),
          unfiltered(v._unfilteredDataTable),
          active(v._activeDataTable),
          gfx(v._activeGfxTableList),
          currentLevel(v._currentLevel),
          outlines(v._activeOutlineTableList),
          summArray(v._summArray),
          summTitle(v._summTitle),
          interpolated(v._interpolatedDataTable),
          snapshot(v._snapshotDataTable),
          viewed(v._viewedDataTable),
          arrays{v._arrays[0], v._arrays[1], v._arrays[2]},
          rounded{v._rounded[0], v._rounded[1]},
          height(Figures::of(v._settings.heightInfo())),
          color(Figures::of(v._settings.colorInfo())),
          filterExp(v._filterExp),
          selectedObject(v._selectedObject),
          selectedObjectTable(v._selectedObjectTable),
          selectedGfxTable(v._selectedGfxTable),
          selectedRow(v._selectedRow),
          geography(v._geography),
          outlinesGroup(v._outlinesGroup),
          outlinesPickStyle(v._outlinesPickStyle)
    {
    }

    // Scene nodes come first, while v's members still point to the failed build's nodes, which
    // putBack has to find. The saved state itself is left as it was and gives up its references
    // when changeMap unwinds.
    void restore(TerrovViewer& v) const
    {
        if (v._highlightContent)
            putBack(v._highlightContent, v._geography, geography.node);
        if (geography.node) v._geography = geography.node;
        if (v._geographyGroup)
            putBack(v._geographyGroup, v._outlinesGroup, outlinesGroup.node);
        if (outlinesGroup.node) {
            v._outlinesGroup = static_cast<SoSeparator*>(outlinesGroup.node);
            v._outlinesPickStyle = outlinesPickStyle;
        }
        v._settings.setGeoHierarchy(hierarchy.get());
        v._objectsVar = objectsVar;
        v._gfxObjectsColumnIndex = gfxObjectsColumnIndex;
        v._gfxKeywordsColumnIndex = gfxKeywordsColumnIndex;
        v._gfxFullNameColumnIndex = gfxFullNameColumnIndex;
        v._unfilteredDataTable = unfiltered;
        v._activeDataTable = active;
        v._activeGfxTableList = gfx;
        v._currentLevel = currentLevel;
        v._activeOutlineTableList = outlines;
        v._summArray = summArray;
        v._summTitle = summTitle;
        v._interpolatedDataTable = interpolated;
        v._snapshotDataTable = snapshot;
        v._viewedDataTable = viewed;
        for (int i = 0; i < 3; i++) v._arrays[i] = arrays[i];
        v._rounded[0] = rounded[0];
        v._rounded[1] = rounded[1];
        const colorInfoStruct& c = v._settings.colorInfo();
        // Compared before restoreMapping overwrites these figures, as c refers to the live
        // settings.
        const bool colorFiguresChanged = c._min != color.min || c._max != color.max;
        restoreMapping(v);
        // A normalised legend was made anew from the failed build's figures.
        if (colorFiguresChanged && c._normalize && v._colorLegend)
            v.createColorLegend(&v._settings.colorInfo());
        v._filterExp = filterExp;
        v._selectedObject = selectedObject;
        v._selectedObjectTable = selectedObjectTable;
        v._selectedGfxTable = selectedGfxTable;
        v._selectedRow = selectedRow;
        // Runs once _summArray and _summTitle are back, so the slider form gets figures and title
        // that belong together. An empty vector goes in as null, since its data() need not be
        // null.
        if (v._summTitle)
            v._terrovViewerForm->sliderForm()->setSummData(
                v._summArray.empty() ? nullptr : v._summArray.data(), v._summTitle);
        // Looks the selected object up in the snapshot table and reads its name from the selected
        // table, so the tables, column indexes and selection must be back by now.
        v.updateSelectionLabel();
        // A build stopped while the map was being replaced held redraws back.
        if (v._root) v.examinerViewer()->setAutoRedraw(TRUE);
    }

    // The mapping's figures of the tables put back.
    void restoreMapping(TerrovViewer& v) const
    {
        heightInfoStruct& h = v._settings.heightInfo();
        h._heightColumnIndex = height.column;
        h._min = height.min;
        h._max = height.max;
        h._mapHeight = height.mapHeight;
        h._normalizedColumnIndex = height.normalizedColumn;
        colorInfoStruct& c = v._settings.colorInfo();
        c._colorColumnIndex = color.column;
        c._min = color.min;
        c._max = color.max;
    }

    GeoRef<CfGeoHierarchy> hierarchy;
    CfVar* objectsVar;
    unsigned gfxObjectsColumnIndex, gfxKeywordsColumnIndex, gfxFullNameColumnIndex;
    GeoRef<DvTable> unfiltered, active;
    GeoRef<DvTableList> gfx;
    unsigned currentLevel;
    GeoRef<DvTableList> outlines;
    // Copied by value, so a build that refills the viewer's vector leaves these figures alone.
    std::vector<double> summArray;
    const char* summTitle;
    GeoRef<DvTable> interpolated, snapshot, viewed;
    GeoRef<DvVectorTableArray> arrays[3];
    double rounded[2];
    // The mapping's figures (its texts and lists stay the viewer's).
    struct Figures {
        unsigned column, normalizedColumn;
        double min, max, mapHeight;
        static Figures of(const heightInfoStruct& h)
        {
            return {h._heightColumnIndex, h._normalizedColumnIndex, h._min, h._max, h._mapHeight};
        }
        static Figures of(const colorInfoStruct& c)
        {
            // Colours have no normalized column and no map height here; these two entries are
            // fillers that restoreMapping does not read.
            return {c._colorColumnIndex, DV_SEARCH_NO_MATCH, c._min, c._max, 0};
        }
    };
    Figures height, color;
    GeoRef<DvExp> filterExp;
    const void* selectedObject;
    GeoRef<DvTable> selectedObjectTable;
    // A plain pointer to a table found in the active list, so it relies on the reference that gfx
    // holds.
    DvTable* selectedGfxTable;
    unsigned selectedRow;
    NodeRef geography, outlinesGroup;
    SoPickStyle* outlinesPickStyle;
};

// Runs change as a transaction: the state is saved first, and an exception of whatever type puts
// it back before travelling on to the caller. When change returns normally, saved is dropped, and
// with it the old tables and nodes that it alone still held.
void TerrovViewer::changeMap(const std::function<void()>& change)
{
    const MapState saved(*this);
    try {
        change();
    } catch (...) {
        saved.restore(*this);
        throw;
    }
}
