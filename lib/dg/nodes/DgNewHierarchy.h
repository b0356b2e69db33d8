// The hierarchy landscape: a data hierarchy shown as a 3-D tree. Every
// tree node is a copy of one template graphic fed its data table and
// summary row; levels step back along -z, children sit centred under their
// parent, lines join them, and up to three labels name each node. How many
// levels show follows the camera, and positions blend between neighbouring
// cut depths so that a deeper level spreads out of its parents as the
// camera approaches; an artificial perspective above narrows deeper levels.
#ifndef DGNEWHIERARCHY_H
#define DGNEWHIERARCHY_H

#include <Inventor/SbBox3f.h>
#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFBitMask.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFUInt32.h>
#include <Inventor/fields/SoSFUShort.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include "lib/dg/misc/DgSFHierarchy.h"

class DgArtificialPerspective;
class DgDvPathToSoPathAction;
class DgLOD;
class DgNewHierarchyPathEntry;
class DgSoPathToDvPathAction;
class DgTable;
class DgTableSummary;
class DvHierarchy;
class DvHierarchyHorizontalIndex;
class DvHierarchyTable;
class DvTable;
class DvTableRow;
class SbViewVolume;
class SoCamera;
class SoChildList;
class SoGroup;
class SoSFVec3f;
class SoText3;

//! Hierarchy landscape node.
class DgNewHierarchy : public SoNode {
    SO_NODE_HEADER(DgNewHierarchy);

public:
    //! Bits of parts.
    enum Part { PART_1 = 1, PART_2 = 2, PART_4 = 4 };
    //! Sharing of graphics and sizing of the level step.
    enum RootSize { EQUAL = 0, ROOT = 1, BIGGEST = 2 };
    //! A box against the view volume.
    enum intersect { OUTSIDE = 0, PARTIAL = 1, INSIDE = 2 };
    //! Flags of translateCoordinatesExtended.
    enum tcFlags { TC_NO_PERSPECTIVE = 1, TC_FROM_FULL_DEPTH = 2, TC_TO_FULL_DEPTH = 4 };
    //! What the render and pick recursions hand down (null when picking).
    struct intersectInfo {
        const SbViewVolume* viewVolume;
        const SbMatrix* matrix;
    };
    //! One per hierarchy table, by hierarchy index.
    struct NodeInfo {
        DvHierarchyTable* _hierarchyTable;
        SoNode* _graphic;  //!< referenced
        float xmin, xmax, ymin, ymax, zmin, zmax;
        char* _label;      //!< owned when _ownLabels
        int _childIndex;
        DgNewHierarchyPathEntry* _newHierarchyPathEntry;
    };
    //! Width and centre of a subtree at one cut depth.
    struct PerDepthInfo {
        float width;
        float center;
    };
    //! What the callback receives.
    struct CallbackRecord {
        int reason;  //!< 0 generation begins, 1 ends, 2 layout begins, 3 ends
        DgNewHierarchy* node;
    };
    typedef void (*Callback)(void* data, CallbackRecord* record);

    SoSFNode rootTemplate;        //!< graphic copied for the tree nodes
    DgSFHierarchy hierarchy;      //!< the hierarchy shown
    SoSFBitMask parts;            //!< three bits, all set by default
    SoSFEnum rootSize;            //!< RootSize
    SoSFNode lineAttributes;      //!< applied before the lines are drawn
    SoSFUShort maxDepth;          //!< levels always shown; 0: all
    SoSFFloat leafLeafMargin;     //!< gap added to every node's width
    SoSFFloat leafEdgeMargin;     //!< added around a node's children
    SoSFFloat rootLeafMargin;     //!< gap between levels along z
    SoSFFloat labelFontSize;
    SoSFFloat backLabelFontSize;
    SoSFFloat lineLabelFontSize;
    SoMFFloat labelLODThreshold;  //!< near and far label distances
    SoSFFloat heightHideRatio;    //!< distance to height beyond which a node hides
    SoSFFloat minHeightHide;      //!< distance below which nothing hides
    SoSFColor labelColor;
    SoSFColor backLabelColor;
    SoSFColor lineLabelColor;
    SoSFUInt32 labelColumn;       //!< summary column of the main label; none: the key
    SoSFUInt32 backLabelColumn;   //!< summary column of the back label; none: no back labels
    SoSFUInt32 lineLabelColumn;   //!< summary column of the line label; none: no line labels
    SoSFFloat labelRotation;      //!< about x, radians
    SoSFFloat vScale;             //!< vertical scale as far as culling and boxes go
    SoSFFloat biggestWidth;       //!< output: x extent of the last layout
    SoSFFloat biggestDepth;       //!< output: z extent of the last layout

    //! Registers "DgNewHierarchy" under "Node" and its path methods (once).
    static void initClass();
    DgNewHierarchy();

    void addPart(Part part);
    void removePart(Part part);
    SbBool hasPart(Part part) const;
    //! Holds camera (null allowed): it decides the visible depth.
    void setCamera(SoCamera* camera);
    SoCamera* getCamera() const { return _camera; }
    void setCallback(Callback callback, void* data);

    //! A camera position from which the landscape is seen whole (also set
    //! on the camera); aspect is the viewport's.
    SbVec3f getViewAllPosition(float aspect);
    //! The visible depth for a camera at z = -distance.
    float getTreeDepth(float distance) const;
    //! x of t's node at the fractional cut depth d.
    float getXpos(DvHierarchyTable* t, float d) const;
    //! Width of index i's subtree at the fractional cut depth d.
    float getFullWidth(unsigned i, float d) const;
    //! The artificial perspective the last layout found above, or null.
    DgArtificialPerspective* getArtificialPerspective() const { return _ap; }
    //! The visible depth of the traversal in progress (or the last one).
    float getVisibleDepth() const { return _visibleDepth; }
    //! Distance along z between levels, x scale and z of a level.
    float getLevelStep() const { return _levelStep; }
    float getXScale(unsigned level) const { return _xscales[level]; }
    float getZPosition(unsigned level) const { return _zpositions[level]; }
    //! The record of t (generated), or null.
    const NodeInfo* getNodeInfo(DvHierarchyTable* t) const;
    //! The hidden children (graphics, label groups, path entries).
    SoChildList* getChildren() const override;

    //! The node's own path entry of t; made when create is set.
    DgNewHierarchyPathEntry* getNewHierarchyPathEntry(DvHierarchyTable* t, int create);
    //! Takes e out of the hidden children (a placeholder keeps the indices).
    void removePathEntry(DgNewHierarchyPathEntry* e);

    //! p seen with the camera at a, as seen with it at b (x only).
    SbVec3f translateCoordinates(const SbVec3f& p, const SbVec3f& a, const SbVec3f& b, SoPath* path);
    SbVec3f translateCoordinatesExtended(const SbVec3f& p, const SbVec3f& a, const SbVec3f& b, int flags,
                                         SoPath* path);

    void notify(SoNotList* list) override;
    SbBool affectsState() const override;
    void doAction(SoAction* action) override;
    void GLRender(SoGLRenderAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void rayPick(SoRayPickAction* action) override;
    //! Serves an action whose path runs through the landscape.
    virtual void doPathAction(SoAction* action);

    static void soPathToDvPathCB(SoAction* action, SoNode* node);
    static void dvPathToSoPathCB(SoAction* action, SoNode* node);

protected:
    ~DgNewHierarchy() override;

private:
    static void generateTraverseCB(DvHierarchy* h, DvHierarchyTable* t, void* key, void* data);
    static void layoutTraverse1PostCB(DvHierarchy* h, DvHierarchyTable* t, void* key, void* data);
    static void layoutTraverse2PreCB(DvHierarchy* h, DvHierarchyTable* t, void* key, void* data);
    static void actionTraverseCB(DvHierarchy* h, DvHierarchyTable* t, void* key, void* data);
    static void drawLinesTraverseCB(DvHierarchy* h, DvHierarchyTable* t, void* key, void* data);
    static DgNewHierarchy* checkedNode(DvHierarchy* h, void* data);
    static float translateCompare(DvHierarchyTable* t, void* key, void* node);

    int checkAction(SoAction* action);
    void setVisibleDepth(SoAction* action);
    bool canGenerate();
    void freeHierarchyInfo();
    void refreshCachedValues();
    void callBack(int reason);
    NodeInfo* info(DvHierarchyTable* t) const;
    DvTable* dataTable(DvHierarchyTable* t) const;
    unsigned treeDepth() const;

    void generateChildren(SoAction* action);
    void generateNode(DvHierarchy* h, DvHierarchyTable* t);
    void measure(DvHierarchy* h, DvHierarchyTable* t, NodeInfo* r, bool heightOnly);
    void generateTraverse(DvHierarchy* h, DvHierarchyTable* t, void* key);
    char* labelText(DvHierarchyTable* t, void* key);
    void makeLabelGroup(const SoSFColor& color, SoText3*& text, int& index);

    void layoutChildren(SoAction* action);
    void layoutTraverse1Post(DvHierarchy* h, DvHierarchyTable* t);
    void layoutTraverse2Pre(DvHierarchy* h, DvHierarchyTable* t);
    void autoCalculateArtificialPerspective();
    PerDepthInfo& perDepth(unsigned index, unsigned cut) const;

    void renderTraverse(DvHierarchy* h, DvHierarchyTable* t, SoAction* action, intersectInfo* info, int allInside);
    static intersect renderIntersection(const SbBox3f& box, intersectInfo* info, int corners);
    void actionTraverse(DvHierarchy* h, DvHierarchyTable* t);
    void drawLabels(DvHierarchyTable* t, NodeInfo* r, float x, float s, float zt, float dist);
    void drawLinesTraverse(DvHierarchy* h, DvHierarchyTable* t);
    void pushTables(SoAction* action, DvHierarchyTable* t);
    void placeGraphic(SoAction* action, NodeInfo* r, float x, float s, float zt);

    void pickTraverse(DvHierarchy* h, DvHierarchyTable* t, SoRayPickAction* action, intersectInfo* info);
    SbBool pickIntersection(const SbBox3f& box, SoRayPickAction* action);
    void makeSharedPickEntry();
    void soPathToDvPath(DgSoPathToDvPathAction* action);
    void dvPathToSoPath(DgDvPathToSoPathAction* action);

    SbVec3f translateCoordinatesInternal(const SbVec3f& p, float da, float db, SoPath* path);
    float perspectiveFactor(float z) const;

    NodeInfo* _hierarchyInfo;
    NodeInfo* _rootInfo;
    float _minY, _maxY;
    float _depthExtent;
    PerDepthInfo* _perDepthInfo;
    float* _xscales;
    float* _zpositions;
    char** _backLabels;
    char** _lineLabels;
    DvHierarchyHorizontalIndex* _horizontalIndex;
    unsigned _numHierarchyInfo;
    float* _hierarchyLevelMinWidths;
    int _needsGenerate;
    int _needsLayout;
    bool _ownLabels, _ownBackLabels, _ownLineLabels;
    SoChildList* _children;
    float _levelStep;
    float _labelSize, _labelCharWidth, _backLabelSize, _backCharWidth, _lineLabelSize, _lineCharWidth;
    int _hasPositionField;
    SoSFVec3f* _rootPositionField;
    DgNewHierarchyPathEntry* _newHierarchyPathEntry;
    int _newHierarchyPathEntryIndex;
    DvHierarchy* _h;  //!< referenced while records point into it
    float _minHeightHide, _heightHideRatio, _labelNear, _labelFar;
    const float* _labelColors[3];
    float _leafLeafMargin, _leafEdgeMargin, _labelRotationDegrees;
    int _rootSize;
    unsigned _maxDepth;
    unsigned _numCutDepths;
    float _visibleDepth;
    SoCamera* _camera;
    Callback _callback;
    void* _callbackData;
    SoGroup* _bbNode;
    DgTable* _tableNode;
    DgTableSummary* _tableSummaryNode;
    int _numStateNodes;
    SoGetBoundingBoxAction* _bba;
    DvTableRow* _tmpTableRow;
    DgArtificialPerspective* _ap;
    SoAction* _curAction;
    int _rendering, _lowComplexity;
    float _complexityFactor;
    float _glXScale;
    DgLOD* _lod;
    float _lodDistance;
    SoText3* _labelText3;
    int _labelTextIndex;
    SoText3* _backText3;
    int _backTextIndex;
    SoText3* _lineText3;
    int _lineTextIndex;
    DvTable* _stateTable;  //!< the data table the state's table element points at
    bool _warned;          //!< the "cannot generate" warning went out
};

#endif
