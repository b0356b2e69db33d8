// The map viewer window of one configuration file. The view map section
// configures its settings; Parser::operate hands it the hierarchies and
// calls buildGraphics, which builds the scene once and then (again after
// every re-read) a new geography node over the hierarchy's current tables.
//
// Split by concern: TerrovViewer.cpp (construction, menus and toggles,
// copy), TerrovViewerScene.cpp (scene building), TerrovViewerMapping.cpp
// (heights, colours, legends), TerrovViewerPick.cpp (events, highlight,
// selection) and TerrovViewerSliders.cpp (the tables of the slider
// position).
#ifndef TERROV_VIEWER_TERROVVIEWER_H
#define TERROV_VIEWER_TERROVVIEWER_H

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

    // --- Picking and selection (TerrovViewerPick.cpp) ---
    static void event(void* userData, SoEventCallback* node);
    static int highlightCB(void* userData, const SoPickedPoint* pickedPoint, SoPathList& paths);
    static int unhighlightCB(void* userData, const SoPath* prevPickedPath,
                             const SoPathList& paths);
    void updateSelection(const void* object);

    // --- Sliders (TerrovViewerSliders.cpp) ---
    void buildVectorTableArrays(DvTable* table);
    void buildSnapshotDataTables(bool force);
    void updateSliderLabel();
    //! The summary array: per snapshot, the sum of the height column.
    void computeSummArray(DvTable* table, unsigned heightColumn);
    //! A slider form's position callbacks.
    static void sliderTwoCB(VkCallbackObject* caller, void* clientData, void* callData);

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

    // Scene pieces (TerrovViewerScene.cpp).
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

    // Selection.
    const void* _selectedObject;             //!< or null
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
};

#endif
