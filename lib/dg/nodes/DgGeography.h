// The map: extruded regions, lines and posts built from the outline tables
// of one hierarchy level and a data table, one switchable branch per data
// row (child i is row i). Later data (a filtered or interpolated table, a
// new height scale) updates heights, colours and visibility in place.
#ifndef DG_GEOGRAPHY_H
#define DG_GEOGRAPHY_H

#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include <cstdint>
#include <string>
#include <unordered_map>

class DvColumn;
class DvTable;
class DvTableList;

class DgGeography : public SoNode {
    SO_NODE_HEADER(DgGeography);

public:
    //! Registers "DgGeography" under "Node".
    static void initClass();
    DgGeography();

    //! A different table marks dirty; builds the children when there are none.
    void setDataTable(DvTable* table);
    //! The level's outline tables, searched in list order; marks dirty.
    void setGfxTableList(DvTableList* list);
    //! Data-table columns (DV_SEARCH_NO_MATCH: none); a change marks dirty.
    void setDataKeywordsColumn(unsigned index);
    void setDataHeightsColumn(unsigned index);
    void setDataColorsColumn(unsigned index);
    //! Colour of null colour cells (rgb in 0..1), used from the next update.
    void setNullColor(const float* rgb);
    //! Multiplies every height; updates built children at once.
    void setHeightScale(float scale);
    //! Builds if needed, updates heights, colours and visibility, notifies.
    void touch();

    DvTable* getDataTable() const { return _dataTable; }          //!< the data table
    DvTableList* getGfxTableList() const { return _gfxTableList; }  //!< the outline tables
    float getHeightScale() const { return _heightScale; }         //!< the height scale
    bool isDirty() const { return _dirty; }                       //!< children lag the data
    uint32_t getNullColorPacked() const { return _nullColor; }    //!< RGBA, alpha 0

    void GLRender(SoGLRenderAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void rayPick(SoRayPickAction* action) override;
    //! Coin sends ray picks here (through SoPickAction's method list).
    void pick(SoPickAction* action) override;
    SoChildList* getChildren() const override;

    //! Builds the children (there must be none yet).
    virtual void generateChildren();
    //! Applies the data table's heights, colours and visibility.
    virtual void modifyChildren();
    //! Builds one switch per row of the data table (or first outline table).
    virtual void generateGeoObjects();

protected:
    ~DgGeography() override;

private:
    //! The first built row of that keyword, or DV_SEARCH_NO_MATCH.
    unsigned builtRow(const std::string& keyword) const;

    DvTable* _dataTable;              //!< referenced, or null
    DvTableList* _gfxTableList;       //!< referenced, or null
    bool _dirty;                      //!< children do not show the current data
    float _heightScale;               //!< multiplies heights
    DvColumn* _builtKeywords;         //!< keyword column at build time (referenced)
    unsigned _dataKeywordsColIndex;   //!< data-table column indices, or none
    unsigned _dataHeightsColIndex;
    unsigned _dataColorsColIndex;
    SoChildList* _children;           //!< one switch per built row
    int* _scaleIndex;                 //!< per built row: scale node in its separator, or -1
    int* _colorIndex;                 //!< packed colour node, or -1
    int* _drawStyleIndex;             //!< draw style node, or -1
    uint32_t _nullColor;              //!< packed null colour, alpha 0
    int _nullRed, _nullGreen, _nullBlue;  //!< its components, 0..255
    //! First built row of each keyword text, for tables other than the built one.
    std::unordered_map<std::string, unsigned> _builtRowOfKeyword;
};

#endif
