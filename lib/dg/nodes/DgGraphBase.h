// The standard graphic of a hierarchy landscape's tree node: a base block
// standing on the position, sized in x and z to enclose a child graph plus
// a margin, its height and colour read from the summary row the traversal
// state holds, and the graph standing on top of the block.
#ifndef DGGRAPHBASE_H
#define DGGRAPHBASE_H

#include <Inventor/SbBox3f.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFUInt32.h>
#include <Inventor/fields/SoSFBitMask.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include "lib/dg/nodes/DgGraphic.h"
#include "lib/dv/tables/DvTableRow.h"

class DgCube;
class DgDvPathToSoPathAction;
class DgSoPathToDvPathAction;
class SoChildList;

//! Block with a graph on top.
class DgGraphBase : public DgGraphic {
    SO_NODE_HEADER(DgGraphBase);

public:
    //! The parts that are built (and that a pick reports).
    enum Part { BASE = 1, GRAPH = 2, ALL = 3 };
    //! How a block of height 0 or null is drawn.
    enum ZeroStyle { SOLID = 0, OUTLINE = 1, HIDDEN = 2 };

    SoSFBitMask parts;        //!< Part bits built
    SoSFNode graph;           //!< the graph on top (its "position" is set)
    SoSFFloat margin;         //!< added to the graph's x and z extents
    SoMFNode shapes;          //!< value 0: the block (a DgCube); null: a default one
    SoMFUInt32 heights;       //!< value 0: height column of the summary row; 0xffffffff: none
    SoMFUInt32 colors;        //!< value 0: colour column; 0xffffffff: none
    SoSFFloat defaultHeight;  //!< height without a column or row
    SoSFColor defaultColor;   //!< colour without a column or row
    SoSFBool zeroHeight;      //!< TRUE forces height 0
    SoSFFloat vScale;         //!< vertical scale of the height
    SoSFEnum zeroStyle;       //!< ZeroStyle of a 0 height
    SoSFEnum nullStyle;       //!< ZeroStyle of a null height

    //! Registers "DgGraphBase" under "DgGraphic" and its path methods (once).
    static void initClass();
    DgGraphBase();

    void addPart(Part part);           //!< sets the bits in parts
    void removePart(Part part);        //!< clears the bits
    SbBool hasPart(Part part) const;   //!< any of the bits set

    //! Takes the state's summary row; a change makes the layout pending.
    void checkTableSummary(SoAction* action);

    void notify(SoNotList* list) override;
    SbBool affectsState() const override;
    void doAction(SoAction* action) override;
    void GLRender(SoGLRenderAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void rayPick(SoRayPickAction* action) override;
    void write(SoWriteAction* action) override;
    SoChildList* getChildren() const override;

    //! The block's drawing style chosen by the last layout (a ZeroStyle).
    int getBaseStyle() const { return _baseStyle; }

    static void soPathToDvPathCB(SoAction* action, SoNode* node);
    static void dvPathToSoPathCB(SoAction* action, SoNode* node);

protected:
    ~DgGraphBase() override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;
    //! Reads the fields and passes over the children a write put after them.
    SbBool readInstance(SoInput* in, unsigned short flags) override;

private:
    //! Generation or layout as pending, notification off meanwhile.
    void prepare(SoAction* action);
    void generateChildren(SoAction* action);
    void relayout();
    DgCube* defaultShape();
    //! The graph's box in this node's space, measured along the action's path.
    SbBox3f measureGraph(SoAction* action);
    //! parts, or ALL when the field is ignored.
    int effectiveParts() const;
    //! graph's node when it is set and not ignored.
    SoNode* usableGraph() const;
    //! A column index field's value 0 when it names a column of the row.
    bool summaryColumn(const SoMFUInt32& field, unsigned& column);
    void warnOnce(unsigned cause, const char* text);

    void soPathToDvPath(DgSoPathToDvPathAction* action);
    void dvPathToSoPath(DgDvPathToSoPathAction* action);

    SoChildList* _children;     //!< block then graph
    bool _outOfDate;            //!< children must be rebuilt
    bool _layoutOutOfDate;      //!< sizes, height, colour and positions must be recomputed
    DgCube* _shape;             //!< block in use (held by _children), or null
    DvTableRow _tableSummary;   //!< summary row of the last traversal
    bool _measuringGraph;       //!< generation is measuring the graph
    int _baseStyle;             //!< ZeroStyle the last layout chose
    unsigned _warned;           //!< causes already warned about (bits)
};

#endif
