// What the view map section sets on the map viewer: the height and colour
// mappings with their legends, the filter, the message and command of a
// selected region, the title, the slider keys and variables, and the
// hierarchies. The viewer window holds one and builds its scene from it.
//
// A setting that may be given once reports a second one through the data
// library's error reporting (under the parser's handler the report ends the
// parse). The discrete-data-points flag and the title reach the window
// through its Display, when one is given.
#ifndef TERROV_VIEWER_TERROVVIEWERSETTINGS_H
#define TERROV_VIEWER_TERROVVIEWERSETTINGS_H

#include "terrov/geo/GeoRef.h"

class CfColorList;
class CfColorValueList;
class CfGeoHierarchy;
class CfKeyVar;
class CfVar;
class CfVarList;
class DvExp;
class DvExpList;
class DvMessage;

//! The viewer's settings.
class TerrovViewerSettings {
public:
    //! The height mapping (the `height` statement).
    struct heightInfoStruct {
        heightInfoStruct();
        ~heightInfoStruct();
        heightInfoStruct(const heightInfoStruct&) = delete;
        heightInfoStruct& operator=(const heightInfoStruct&) = delete;

        CfVar* _heightVar;                //!< referenced, or null
        unsigned _heightColumnIndex;      //!< its column in the unfiltered data table
        float _heightScale;               //!< `height scale`, 1 at first
        char _legendOn;                   //!< `height legend on`
        char* _legendTitle;               //!< owned `height legend label`, or null
        const char* _defaultLabel;        //!< "height": shown beside the variable name
        double _min, _max;                //!< of the height column
        double _mapHeight;                //!< the tallest viewed height
        unsigned _normalizedColumnIndex;  //!< "%normalizedHeights%" in the viewed table
    };

    //! The colour mapping (the `color` statement).
    struct colorInfoStruct {
        colorInfoStruct();
        ~colorInfoStruct();
        colorInfoStruct(const colorInfoStruct&) = delete;
        colorInfoStruct& operator=(const colorInfoStruct&) = delete;

        CfVar* _colorVar;              //!< referenced, or null
        unsigned _colorColumnIndex;    //!< its column in the unfiltered data table
        char _legendOn;                //!< `color legend on`
        char* _legendTitle;            //!< owned `color legend label`, or null
        char** _legendLabels;          //!< owned texts of `color legend`
        int _nLegendLabels;            //!< labels in use
        int _mallocedLabels;           //!< room; grows by 10
        CfColorList* _colorList;       //!< referenced `color colors`, or null
        CfColorValueList* _scaleList;  //!< referenced `color scale`, or null
        CfColorValueList* _bucketsList;  //!< referenced `color buckets`, or null
        char _scaleOrBucketsSet;       //!< either list was set
        char _normalize;               //!< `color normalize on`
        double _min, _max;             //!< of the colour column
        char* _randColorColName;       //!< owned name of the random-colour column, or null
    };

    //! Where two settings show in the window (a toggle and the slider form,
    //! the title text).
    class Display {
    public:
        virtual ~Display();
        //! The discrete-data-points flag changed to flag.
        virtual void showDiscreteDataPointsChanged(char flag) = 0;
        //! The title became text (not null).
        virtual void titleStringChanged(const char* text) = 0;
    };

    //! Nothing set; display (not owned) may be null.
    explicit TerrovViewerSettings(Display* display = nullptr);
    ~TerrovViewerSettings();
    TerrovViewerSettings(const TerrovViewerSettings&) = delete;
    TerrovViewerSettings& operator=(const TerrovViewerSettings&) = delete;

    heightInfoStruct& heightInfo() { return _heightInfo; }  //!< the height mapping
    colorInfoStruct& colorInfo() { return _colorInfo; }     //!< the colour mapping

    // --- Heights and colours (each takes the struct to change) ---

    //! Sets the height variable; a different one set before, or a type
    //! that cannot be set from a double, is reported.
    void setHeightVar(heightInfoStruct* info, CfVar* var);
    //! A copy of title, or none.
    void setHeightLegendTitle(heightInfoStruct* info, const char* title);
    //! Sets the colour variable, checked as the height variable.
    void setColorVar(colorInfoStruct* info, CfVar* var);
    //! Sets the colour list; a second one is reported.
    void setColorList(colorInfoStruct* info, CfColorList* list);
    //! Sets the scale list; a scale or buckets list set before is reported.
    void setColorScaleList(colorInfoStruct* info, CfColorValueList* list);
    //! Sets the buckets list; a scale or buckets list set before is reported.
    void setColorBucketsList(colorInfoStruct* info, CfColorValueList* list);
    void setColorNormalize(colorInfoStruct* info, char on) { info->_normalize = on; }  //!< sets it
    //! A copy of title, or none.
    void setColorLegendTitle(colorInfoStruct* info, const char* title);
    //! Appends a copy of label.
    void addColorLegendLabel(colorInfoStruct* info, const char* label);

    // --- The rest ---

    //! A non-null expression other than the current one replaces it.
    void setFilter(DvExp* exp);
    //! The command of a selected region, made from exps (its values quoted
    //! for the shell).
    void setExecute(DvExpList* exps);
    //! The message of a region, made from exps.
    void setMessage(DvExpList* exps);
    void setExecute(DvMessage* message);  //!< shares message
    void setMessage(DvMessage* message);  //!< shares message
    //! Stores the flag and shows it.
    void setShowDiscreteDataPoints(char flag);
    //! Replaces the title (none for null) and shows a new one.
    void setTitleString(const char* title);
    //! Replaces the slider keys and the variables indexed by A, B and both.
    void setSliderVars(CfKeyVar* a, CfKeyVar* b, CfVarList* aList, CfVarList* bList,
                       CfVarList* abList);
    void setGeoHierarchy(CfGeoHierarchy* hierarchy);          //!< shares it
    void setGeoOutlinesHierarchy(CfGeoHierarchy* hierarchy);  //!< shares it; may be null

    // --- Read accessors ---

    DvExp* getFilter() const { return _filterExp.get(); }            //!< or null
    DvMessage* getExecute() const { return _execute.get(); }        //!< or null
    DvMessage* getMessage() const { return _message.get(); }        //!< or null
    char getShowDiscreteDataPoints() const { return _showDiscreteDataPoints; }  //!< 1 at first
    const char* getTitleString() const { return _titleString; }     //!< or null
    CfKeyVar* getSliderAKeyVar() const { return _sliderAKeyVar.get(); }  //!< or null
    CfKeyVar* getSliderBKeyVar() const { return _sliderBKeyVar.get(); }  //!< or null
    CfVarList* getSliderAVars() const { return _sliderAVars.get(); }     //!< or null
    CfVarList* getSliderBVars() const { return _sliderBVars.get(); }     //!< or null
    CfVarList* getSliderABVars() const { return _sliderABVars.get(); }   //!< or null
    CfGeoHierarchy* getGeoHierarchy() const { return _geoHierarchy.get(); }  //!< or null
    //! The outlines hierarchy, or null.
    CfGeoHierarchy* getGeoOutlinesHierarchy() const { return _geoOutlinesHierarchy.get(); }

private:
    //! Reports a variable whose (element) type takes no double.
    static void checkNumeric(CfVar* var);

    Display* _display;                     //!< not owned, or null
    heightInfoStruct _heightInfo;          //!< the height mapping
    colorInfoStruct _colorInfo;            //!< the colour mapping
    GeoRef<DvExp> _filterExp;              //!< the filter, or null
    GeoRef<DvMessage> _message;            //!< a region's message, or null
    GeoRef<DvMessage> _execute;            //!< a region's command, or null
    char _showDiscreteDataPoints;          //!< show the slider form's data points
    char* _titleString;                    //!< owned, or null
    GeoRef<CfKeyVar> _sliderAKeyVar;       //!< first slider's key
    GeoRef<CfKeyVar> _sliderBKeyVar;       //!< second slider's key
    GeoRef<CfVarList> _sliderAVars;        //!< indexed by A alone
    GeoRef<CfVarList> _sliderBVars;        //!< indexed by B alone
    GeoRef<CfVarList> _sliderABVars;       //!< indexed by A and B
    GeoRef<CfGeoHierarchy> _geoHierarchy;  //!< the objects hierarchy
    GeoRef<CfGeoHierarchy> _geoOutlinesHierarchy;  //!< the outlines hierarchy, or null
};

#endif
