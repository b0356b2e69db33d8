/*
 * Renders a scene through the base class, then renders a private box scene once per selected path.
 * The node overload of apply finds the first selection node, caches the path to it and extends
 * that path with the indices of each selected path in turn. The extended path yields both the
 * camera to draw with and, through updateBbox, the size and placement of the cube. After each box
 * the path is cut back and the camera taken out again, so the next round starts from the same
 * state. The search and bounding box actions are shared by all instances and set up anew before
 * each use.
 */
#include "lib/dg/misc/DgBoxHighlightRenderAction.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbXfBox3f.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/SoNodeKitPath.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTranslation.h>

#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgBoxHighlightRenderAction.cpp,v 1.1 $");

SO_ACTION_SOURCE(DgBoxHighlightRenderAction);

namespace {

// Shared by every instance, made on first use, kept for the process.
SoSearchAction* selectionSearch = nullptr;
SoSearchAction* cameraSearch = nullptr;
SoGetBoundingBoxAction* bboxAction = nullptr;

}  // namespace

void DgBoxHighlightRenderAction::initClass()
{
    if (classTypeId != SoType::badType()) return;
    SO_ACTION_INIT_CLASS(DgBoxHighlightRenderAction, SoGLRenderAction);
}

DgBoxHighlightRenderAction::DgBoxHighlightRenderAction()
    : SoGLRenderAction(SbViewportRegion(1, 1))
{
    constructorCommon();
}

DgBoxHighlightRenderAction::DgBoxHighlightRenderAction(const SbViewportRegion& region)
    : SoGLRenderAction(region)
{
    constructorCommon();
}

void DgBoxHighlightRenderAction::constructorCommon()
{
    SO_ACTION_CONSTRUCTOR(DgBoxHighlightRenderAction);

    // The root holds the one explicit reference; the nodes added below live through it, so their
    // raw pointers are good as long as _boxRoot is.
    _boxRoot = new SoSeparator;
    _boxRoot->ref();
    _lightModel = new SoLightModel;
    _lightModel->model = SoLightModel::BASE_COLOR;
    _lightModel->setOverride(TRUE);
    _boxColor = new SoBaseColor;
    _boxColor->rgb.setValue(1.0f, 0.0f, 0.0f);
    _boxColor->setOverride(TRUE);
    _drawStyle = new SoDrawStyle;
    _drawStyle->style = SoDrawStyle::LINES;
    _drawStyle->lineWidth = 3.0f;
    _drawStyle->linePattern = 0xffff;
    _drawStyle->setOverride(TRUE);
    _noTexture = new SoTexture2;
    _noTexture->setOverride(TRUE);
    SoComplexity* complexity = new SoComplexity;
    complexity->value = 0.0f;
    complexity->setOverride(TRUE);
    _boxTransform = new SoMatrixTransform;
    _boxTranslation = new SoTranslation;
    _box = new SoCube;

    _boxRoot->addChild(_lightModel);
    _boxRoot->addChild(_boxColor);
    _boxRoot->addChild(_drawStyle);
    _boxRoot->addChild(_noTexture);
    _boxRoot->addChild(complexity);
    // Child order matters: the properties must come before the cube to affect it, and the matrix
    // before the translation, so that the centre offset is applied in the box's own space and then
    // transformed with it.
    _boxRoot->addChild(_boxTransform);
    _boxRoot->addChild(_boxTranslation);
    _boxRoot->addChild(_box);
    _selectionPath = nullptr;
}

DgBoxHighlightRenderAction::~DgBoxHighlightRenderAction()
{
    _boxRoot->unref();
    if (_selectionPath) _selectionPath->unref();
}

// Overriding one apply hides the base class's other overloads by name, so all three are declared
// here and two simply forward.
void DgBoxHighlightRenderAction::apply(SoPath* path)
{
    SoGLRenderAction::apply(path);
}

void DgBoxHighlightRenderAction::apply(const SoPathList& pathList, SbBool obeysRules)
{
    SoGLRenderAction::apply(pathList, obeysRules);
}

// The scene is drawn before the boxes. The base class is called by qualified name, here and for
// the box scene, since a virtual call would come back into this method.
void DgBoxHighlightRenderAction::apply(SoNode* root)
{
    SoGLRenderAction::apply(root);

    // The cached path serves again only for the same root. The tail is tested as well because a
    // path shortens itself when a node on it is removed from its parent, and may then no longer
    // end at a selection node.
    bool keep = _selectionPath && _selectionPath->getHead() == root &&
                _selectionPath->getTail()->isOfType(SoSelection::getClassTypeId());
    if (!keep) {
        if (!selectionSearch) selectionSearch = new SoSearchAction;
        selectionSearch->reset();
        selectionSearch->setType(SoSelection::getClassTypeId(), TRUE);
        selectionSearch->setInterest(SoSearchAction::FIRST);
        selectionSearch->apply(root);
        if (_selectionPath) _selectionPath->unref();
        _selectionPath = nullptr;
        // The found path belongs to the search action, so a referenced copy is taken before the
        // reset below.
        if (SoPath* found = selectionSearch->getPath()) {
            _selectionPath = found->copy();
            _selectionPath->ref();
        }
        selectionSearch->reset();  // drops its own copy of the path
    }
    if (!_selectionPath) return;
    SoSelection* selection = static_cast<SoSelection*>(_selectionPath->getTail());
    int nSelected = selection->getNumSelected();
    if (nSelected == 0) return;

    // The full length counts nodes hidden inside node kits too. It is the mark to which the path
    // is cut back after each box.
    int length = dgFullLength(_selectionPath);
    for (int s = 0; s < nSelected; s++) {
        SoPath* p = selection->getPath(s);
        int last = dgFullLength(p) - 1;
        if (p->getTail()->isOfType(SoBaseKit::getClassTypeId())) {
            // Box the whole node kit, not one of its parts.
            SoNode* kit = reinterpret_cast<const SoNodeKitPath*>(p)->getTail();
            // Looks backwards from the end for the kit's position, so that the indices leading to
            // its inner parts are not appended.
            for (int i = last; i > 0; i--)
                if (p->getNode(i) == kit) {
                    last = i;
                    break;
                }
        }
        // Entry 0 of the selected path is the selection node, which already ends _selectionPath,
        // so copying starts at 1. With a selection path of 3 nodes and last = 2, two indices are
        // appended, giving 5 nodes, and the truncate below restores 3.
        for (int i = 1; i <= last; i++) _selectionPath->append(p->getIndex(i));

        if (!cameraSearch) cameraSearch = new SoSearchAction;
        cameraSearch->reset();
        cameraSearch->setType(SoCamera::getClassTypeId(), TRUE);
        cameraSearch->setInterest(SoSearchAction::LAST);
        cameraSearch->apply(_selectionPath);
        bool cameraInserted = false;
        // The box scene is rendered on its own and has no camera, so it borrows the last one found
        // along the path. Index 0 puts it ahead of everything it must affect, and being a child
        // keeps it referenced after the search is reset.
        if (SoPath* found = cameraSearch->getPath()) {
            _boxRoot->insertChild(found->getTail(), 0);
            cameraInserted = true;
        }
        cameraSearch->reset();

        updateBbox(_selectionPath);
        // updateBbox sets all three sizes to zero for an empty box, and then nothing is drawn. A
        // flat object, say 2 x 0 x 1, still gets its box.
        if (_box->width.getValue() != 0.0f || _box->height.getValue() != 0.0f ||
            _box->depth.getValue() != 0.0f)
            SoGLRenderAction::apply(_boxRoot);

        _selectionPath->truncate(length);
        if (cameraInserted) _boxRoot->removeChild(0);
    }
}

void DgBoxHighlightRenderAction::setColor(const SbColor& color)
{
    _boxColor->rgb.setValue(color);
}

const SbColor& DgBoxHighlightRenderAction::getColor()
{
    // The reference points into the colour field of the box scene, so it must not outlive this
    // action.
    return _boxColor->rgb[0];
}

void DgBoxHighlightRenderAction::setLinePattern(unsigned short pattern)
{
    _drawStyle->linePattern = pattern;
}

unsigned short DgBoxHighlightRenderAction::getLinePattern()
{
    return _drawStyle->linePattern.getValue();
}

void DgBoxHighlightRenderAction::setLineWidth(float width)
{
    _drawStyle->lineWidth = width;
}

float DgBoxHighlightRenderAction::getLineWidth()
{
    return _drawStyle->lineWidth.getValue();
}

void DgBoxHighlightRenderAction::updateBbox(SoPath* path)
{
    // The action is shared, so it must be given this instance's viewport on each call; objects
    // with a size fixed in pixels have bounds that depend on it.
    if (!bboxAction)
        bboxAction = new SoGetBoundingBoxAction(getViewportRegion());
    else
        bboxAction->setViewportRegion(getViewportRegion());
    bboxAction->apply(path);
    // The bounds are kept in the box's local space with a separate matrix, which lets the drawn
    // box follow a rotated object instead of growing to an axis-aligned one.
    SbXfBox3f box = bboxAction->getXfBoundingBox();
    SbVec3f min, max;
    box.getBounds(min, max);
    if (box.isEmpty() || max[0] < min[0]) {
        _box->width = 0.0f;
        _box->height = 0.0f;
        _box->depth = 0.0f;
    } else {
        _box->width = max[0] - min[0];
        _box->height = max[1] - min[1];
        _box->depth = max[2] - min[2];
    }
    _boxTransform->matrix = box.getTransform();
    // The cube is centred on the origin, so bounds symmetric about it need no shift. Bounds from
    // (1,0,0) to (3,2,4) give a 2 x 2 x 4 cube moved to (2,1,2).
    if (min[0] == -max[0] && min[1] == -max[1] && min[2] == -max[2]) {
        _boxTranslation->translation.setIgnored(TRUE);
    } else {
        _boxTranslation->translation = (min + max) * 0.5f;
        _boxTranslation->translation.setIgnored(FALSE);
    }
}
