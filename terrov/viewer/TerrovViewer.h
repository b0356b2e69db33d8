// The map viewer window of one configuration file. The view map section
// configures its settings; Parser::operate hands it the hierarchies and
// calls buildGraphics, which builds the scene once and then (again after
// every re-read) a new geography node over the hierarchy's current tables.
//
// Split by concern: TerrovViewer.cpp (construction, menus and toggles,
// copy), TerrovViewerScene.cpp (scene building), TerrovViewerMapping.cpp
// (heights, colours, legends), TerrovViewerPick.cpp (highlight and
// selection), TerrovViewerEvents.cpp (button presses: selection, commands,
// drilling), TerrovViewerSliders.cpp (the tables of the slider position),
// TerrovViewerFilter.cpp (the filter window) and TerrovViewerReadout.cpp
// (the coordinate readout).
#ifndef TERROV_VIEWER_TERROVVIEWER_H
#define TERROV_VIEWER_TERROVVIEWER_H

#include <functional>
#include <string>
#include <vector>

#include "terrov/geo/GeoRef.h"
#include "terrov/parser/ParserViewer.h"
#include "terrov/viewer/TerrovViewerSettings.h"
#include "terrov/viewer/TerrovViewerUI.h"

class CfVar;
class DgGeography;
class DgLocateHighlight;
class DvAgg;
class DvExp;
class DvTable;
class DvTableList;
class DvTableListList;
class DvVectorTableArray;
class FilterWindow;
class OvkFilterPanel;
class CfColorValueList;
class OvkColorLegend;
class OvkHeightSlider;
class OvkLabelLegend;
class SoEventCallback;
class SoNode;
class SoPath;
class SoPathList;
class SoPickedPoint;
class SoPickStyle;
class SoRotation;
class SoSeparator;
class SoShapeHints;
class SoText2;
class SoXtExaminerViewer;
class DvDataType;

//! The map viewer.
class TerrovViewer : public TerrovViewerUI,
                     public ParserViewer,
                     private TerrovViewerSettings::Display {
public:
    typedef TerrovViewerSettings::heightInfoStruct heightInfoStruct;
    typedef TerrovViewerSettings::colorInfoStruct colorInfoStruct;

    static constexpr float MAPSIZE_FACTOR = 1.0f;
    static constexpr float VIEWED_HEIGHT_MIN = 0.0001f;
    static constexpr float VIEWED_HEIGHT_MAX = 0.5f;
    static constexpr float MESSAGE_FONT_SIZE = 14.0f;
    static constexpr float TITLE_FONT_SIZE = 15.0f;
    //! Most graphical objects of a first scene without asking.
    static constexpr unsigned OBJECT_LIMIT = 750;

    //! An empty viewer in holder (hidden until shown).
    TerrovViewer(const char* name, AppHolder* holder);
    ~TerrovViewer() override;
    const char* className() override;
    Boolean okToQuit() override;

    // --- ParserViewer ---
    TerrovViewerSettings& settings() override { return _settings; }
    //! Prepares tables, sliders and legends and builds the scene.
    void buildGraphics() override;
    void show() override { WindowApp::show(); }

    //! A viewer with the same settings and shared hierarchies in holder.
    WindowApp* copy(AppHolder* holder) override;

    // --- Menu operations ---
    void displayXYcoordinates(Widget w, XtPointer callData) override;
    void doFilterPanel(Widget w, XtPointer callData) override;
    void showDiscreteDataPoints(Widget w, XtPointer callData) override;
    void showVerticalSliders(Widget w, XtPointer callData) override;
    void showWindowDecoration(Widget w, XtPointer callData) override;
    void syncTerrovSliders(Widget w, XtPointer callData) override;
    void useRandomColors(Widget w, XtPointer callData) override;

    // --- Settings of the window ---
    void setShowDiscreteDataPoints(char flag) { _settings.setShowDiscreteDataPoints(flag); }
    void setTitleString(const char* text) { _settings.setTitleString(text); }
    void setShowWindowDecoration(char flag);
    void setShowVerticalSliders(char flag);
    void setUseRandomColors(char flag);
    void setDisplayXYcoordinates(char flag);
    void setSyncTerrovSliders(char flag);
    //! Scales every block's height (the height slider's multiplier).
    void heightAdjust(float multiplier);

    // --- Scene (TerrovViewerScene.cpp) ---
    //! A new geography node over the current tables.
    void buildSceneGraph();
    //! Shows the slider position's table with viewed heights and colours.
    void updateViewedGeography();
    //! Whether type (a vector's element type) can be set from a double.
    static bool typeSupportsSetFromDouble(DvDataType* type);
    //! One flag per row of gfxTable: its keyword is an object of data.
    std::vector<unsigned> gfxSubsetCountList(DvTable* gfxTable, DvTable* data) const;

    // --- Mapping (TerrovViewerMapping.cpp) ---
    DvExp* getColorExp(DvTable* t, colorInfoStruct* info);
    CfColorValueList* normalizeViewedColor(colorInfoStruct* info, CfColorValueList* list);
    DvTable* normalizeViewedHeight(DvTable* t, unsigned column, double min, double max,
                                   double mapHeight, unsigned* normalizedColumn);
    static void precalculateMinMax(DvTable* t, unsigned column, double* min, double* max);
    static DvTable* aggConsecutiveValues(DvTable* t, DvAgg* agg, unsigned column,
                                         const char* name, unsigned* newColumn);
    void createHeightLegend(heightInfoStruct* info);
    void createColorLegend(colorInfoStruct* info);

    // --- Picking and selection (TerrovViewerPick.cpp, TerrovViewerEvents.cpp) ---
    static void eventCB(void* userData, SoEventCallback* node);
    static int highlightCB(void* userData, const SoPickedPoint* pickedPoint, SoPathList& paths);
    static int unhighlightCB(void* userData, const SoPath* prevPickedPath,
                             const SoPathList& paths);
    //! A button press on the map: selection, command, drill or readout.
    void event(SoEventCallback* node);
    //! The object (a cell of the objects column) the path leads to, or
    //! null; pathIndex (when given) gets the path entry below the map.
    const void* searchPathToGfxObject(const SoPath* path, int* pathIndex) const;
    //! Selects object (null clears) and shows its labels.
    void updateSelection(const void* object);
    //! Shows the selected object's name and message (empty when it is not
    //! in the snapshot table).
    void updateSelectionLabel();
    //! One level up (direction 0) or down from object, asking before a
    //! large scene; under the interface's error trap.
    void drill(const void* object, char direction);
    //! drill, once the event loop is back (one move at a time).
    void scheduleDrill(const void* object, char direction);
    //! Runs the command on object in the background; 1 when one ran.
    int executeSelection(const void* object);
    //! Fills the overlay message for the picked region; 1 when paths were added.
    int displayHighlightText(const SoPickedPoint* pickedPoint, SoPathList& paths);

    // --- Sliders (TerrovViewerSliders.cpp) ---
    void buildVectorTableArrays(DvTable* table);
    //! table at positions (two), through the A, B and AB arrays (table
    //! itself without arrays).
    GeoRef<DvTable> interpolateDataTable(DvTable* table, const double* positions);
    void buildSnapshotDataTables(bool force);
    void updateSliderLabel();
    //! The summary array: per snapshot, the sum of the height column.
    void computeSummArray(DvTable* table, unsigned heightColumn);
    //! A slider form's position callbacks.
    static void sliderTwoCB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Moves to the fractions f1, f2 of the two scales.
    void sliderMoved(double f1, double f2);

    // --- Filter window (TerrovViewerFilter.cpp) ---
    void createFilterWindow();
    static void doFilterCallback(VkCallbackObject* caller, void* clientData, void* callData);
    //! Installs exp (null: no filter) and shows the map through it.
    void applyFilter(DvExp* exp);

    // --- Coordinate readout (TerrovViewerReadout.cpp) ---
    //! Shows the clicked point's coordinates, or the extremes without one.
    void updateXYcoordinatesLabel(const SoPickedPoint* point);

    // --- For tests and the benchmark ---
    SoXtExaminerViewer* examinerViewer() const;
    SoSeparator* sceneRoot() const { return _root; }        //!< null before the first build
    SoSeparator* overlayRoot() const { return _overlayRoot; }  //!< null before the first build
    SoNode* geographyNode() const { return _geography; }    //!< the map
    SoText2* messageText() const { return _messageText; }
    SoText2* titleText() const { return _titleText; }
    OvkHeightSlider* heightSlider() const { return _heightSlider; }
    OvkLabelLegend* heightLegend() const { return _heightLegend; }
    OvkColorLegend* colorLegend() const { return _colorLegend; }
    const float* nullColor() const { return _nullColor; }
    const std::string& pointerIsOverStr() const { return _pointerIsOverStr; }
    DvTable* activeDataTable() const { return _activeDataTable.get(); }
    DvTable* viewedDataTable() const { return _viewedDataTable.get(); }
    DvTable* interpolatedDataTable() const { return _interpolatedDataTable.get(); }
    DvTable* snapshotDataTable() const { return _snapshotDataTable.get(); }
    DvTable* unfilteredDataTable() const { return _unfilteredDataTable.get(); }
    //! The A, B and AB arrays (0, 1, 2), each or null.
    DvVectorTableArray* vectorTableArray(int which) const { return _arrays[which].get(); }
    double positionA() const { return _position[0]; }
    double positionB() const { return _position[1]; }
    const void* selectedObject() const { return _selectedObject; }
    FilterWindow* filterWindow() const { return _filterWindow; }
    DvExp* filterExp() const { return _filterExp.get(); }
    char displayXYcoordinatesFlag() const { return _displayXYcoordinates; }
    const std::vector<double>& summArray() const { return _summArray; }
    const char* summTitle() const { return _summTitle; }
    unsigned currentLevel() const { return _currentLevel; }
    unsigned buildCount() const { return _buildCount; }  //!< buildGraphics calls begun
    char useRandomColorsFlag() const { return _useRandomColors; }
    char showVerticalSlidersFlag() const { return _showVerticalSliders; }
    char syncSlidersFlag() const { return _syncTerrovSliders; }

private:
    // Display: where the settings show.
    void showDiscreteDataPointsChanged(char flag) override;
    void titleStringChanged(const char* text) override;

    void installHelpButton();
    static void helpButtonCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void heightSliderCB(VkCallbackObject* caller, void* clientData, void* callData);
    void readResources();

    // A change of tables and map, all or nothing (TerrovViewerMapState.cpp).
    struct MapState;
    //! Runs change; when it reports, the window's hierarchy, tables, map
    //! and selection are as they were before it.
    void changeMap(const std::function<void()>& change);

    // Scene pieces (TerrovViewerScene.cpp).
    void buildGraphicsSteps();
    void addRandomColorColumns();
    void setUpSliders();
    void buildSkeleton();
    SoSeparator* createPlane();
    void buildInSceneMessage();
    SoSeparator* drawOutlineObjects(DvTableList* outlines, SoPickStyle** pickStyle);
    void enforceObjectLimit();
    void chooseOutlineTableList();
    void computeMapHeight();
    void replaceGeographyNode();
    void fillColorList();

    TerrovViewerSettings _settings;          //!< what the configuration set

    // Tables (each held while shown: a re-read may replace the hierarchy's).
    CfVar* _objectsVar;                      //!< the hierarchy's objects variable
    unsigned _gfxObjectsColumnIndex;         //!< data column naming the outline
    unsigned _gfxKeywordsColumnIndex;        //!< "geoGfxKeywordNames"
    unsigned _gfxFullNameColumnIndex;        //!< "geoGfxFullNames"
    GeoRef<DvTable> _unfilteredDataTable;    //!< the current level's table
    GeoRef<DvTable> _activeDataTable;        //!< its shown part
    GeoRef<DvTableList> _activeGfxTableList; //!< the level's outlines
    unsigned _currentLevel;                  //!< level shown
    GeoRef<DvTableList> _activeOutlineTableList;  //!< outlines drawn under the map, or null

    // Sliders.
    int _nSliders;                           //!< 0, 1 or 2
    int _nPositionsA, _nPositionsB;          //!< positions of each dimension
    int _nSnapshots;                         //!< their product
    std::vector<double> _summArray;          //!< per snapshot, empty without
    const char* _summTitle;                  //!< the summary's title
    GeoRef<DvTable> _interpolatedDataTable;  //!< the slider position's table
    GeoRef<DvTable> _snapshotDataTable;      //!< the rounded position's table
    GeoRef<DvTable> _viewedDataTable;        //!< what the geography node shows

    // Scene.
    SoSeparator* _root;                      //!< referenced, null before the first build
    SoSeparator* _overlayRoot;               //!< referenced, null before the first build
    SoSeparator* _geographyGroup;
    SoSeparator* _highlightContent;
    DgLocateHighlight* _highlight;
    SoNode* _geography;                      //!< the map (an empty separator at first)
    SoSeparator* _outlinesGroup;             //!< or null
    SoPickStyle* _outlinesPickStyle;         //!< or null
    SoRotation* _tilt;
    SoShapeHints* _shapeHints;               //!< referenced
    SoText2* _messageText;                   //!< referenced
    SoText2* _titleText;                     //!< referenced
    double _lowestViewedHeight;
    OvkHeightSlider* _heightSlider;          //!< "heightAdjustControl"
    float _nullColor[3];

    GeoRef<DvVectorTableArray> _arrays[3];   //!< over A, B, A and B; each or null
    double _fraction[2];                     //!< the scales' fractions
    double _position[2];                     //!< pA, pB
    double _rounded[2];                      //!< rint of each, of the snapshot table

    // Selection.
    //! A move of a button press, waiting for the event loop.
    struct PendingDrill {
        XtIntervalId id = 0;                 //!< its time-out, 0 when none
        GeoRef<DvTable> table;               //!< holds the object's cell
        const void* object = nullptr;
        char direction = 0;
    };
    PendingDrill _pendingDrill;
    static void pendingDrillCB(XtPointer clientData, XtIntervalId* id);

    const void* _selectedObject;             //!< or null
    GeoRef<DvTable> _selectedObjectTable;    //!< holds the selected object's cell
    DvTable* _selectedGfxTable;              //!< or null
    unsigned _selectedRow;                   //!< or all bits
    unsigned long _multiClickTime;           //!< ms
    unsigned _lastPress[2];                  //!< seconds, microseconds; 0 none

    std::string _pointerIsOverStr;           //!< highlight prefix

    unsigned _buildCount;                    //!< buildGraphics calls begun
    char _firstBuildDone;
    char _useRandomColors;
    char _heightLegendMade;
    char _colorLegendMade;
    char _syncTerrovSliders;
    char _showVerticalSliders;
    char _displayXYcoordinates;

    OvkLabelLegend* _heightLegend;           //!< owned, or null
    OvkColorLegend* _colorLegend;            //!< owned, or null

    // Filter window.
    FilterWindow* _filterWindow;             //!< owned, or null
    OvkFilterPanel* _filterPanel;            //!< its panel, or null
    GeoRef<DvExp> _filterExp;                //!< the installed filter, or null
    static void filterWindowDeleted(VkCallbackObject* caller, void* clientData, void* callData);

    // Coordinate readout: kept per viewer, so two windows with the readout
    // on never restore each other's settings.
    int _previousDrawStyle;                  //!< still draw style before the readout
    int _previousViewing;                    //!< viewing mode before
    float _previousHeightScale;              //!< the map's height scale before
    GeoRef<DvTableList> _lastActiveGfxTableList;  //!< whose extremes are cached (held)
    double _minUnscaledX, _maxUnscaledX, _minUnscaledY, _maxUnscaledY;
    double _midX, _midY, _scaleXY, _absMaxUnscaledXY;
    void cacheUnscaledExtremes();
};

#endif
