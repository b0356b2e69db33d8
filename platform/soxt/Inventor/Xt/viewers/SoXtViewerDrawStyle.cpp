/*
 * Builds a small switch of Inventor nodes flagged as override, so that their fields win over those
 * of the scene drawn after them. apply() picks a style by deciding which fields count and which
 * are ignored, and closes the switch when the style changes nothing. Hidden lines need more:
 * apply() leaves the nodes set for line drawing, and setHiddenLinePass() then flips three of them
 * between filling and lines.
 */
#include "Inventor/Xt/viewers/SoXtViewerDrawStyle.h"

#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoPolygonOffset.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>

#include <initializer_list>

SoXtViewerDrawStyle::SoXtViewerDrawStyle()
{
    _root = new SoSwitch;
    // This reference keeps the switch alive as long as this object; the group and its nodes live
    // through their parents.
    _root->ref();
    _root->setName("viewerDrawStyle");
    auto* group = new SoGroup;
    _drawStyle = new SoDrawStyle;
    _lightModel = new SoLightModel;
    _complexity = new SoComplexity;
    _texture = new SoTexture2;
    _baseColor = new SoBaseColor;
    _polygonOffset = new SoPolygonOffset;
    for (SoNode* node : {static_cast<SoNode*>(_drawStyle), static_cast<SoNode*>(_lightModel),
                         static_cast<SoNode*>(_complexity), static_cast<SoNode*>(_texture),
                         static_cast<SoNode*>(_baseColor), static_cast<SoNode*>(_polygonOffset)}) {
        node->setOverride(TRUE);
        group->addChild(node);
    }
    _lightModel->model = SoLightModel::BASE_COLOR;
    _root->addChild(group);
    apply(SoXtViewer::VIEW_AS_IS);
}

SoXtViewerDrawStyle::~SoXtViewerDrawStyle()
{
    _root->unref();
}

void SoXtViewerDrawStyle::apply(SoXtViewer::DrawStyle style)
{
    // A bounding box counts as lines too, so VIEW_BBOX gives wire boxes in base colour without
    // textures, while VIEW_LOW_COMPLEXITY sets only lowRes.
    bool lines = style == SoXtViewer::VIEW_LINE || style == SoXtViewer::VIEW_LOW_RES_LINE ||
                 style == SoXtViewer::VIEW_HIDDEN_LINE || style == SoXtViewer::VIEW_BBOX;
    bool points = style == SoXtViewer::VIEW_POINT || style == SoXtViewer::VIEW_LOW_RES_POINT;
    bool lowRes = style == SoXtViewer::VIEW_LOW_COMPLEXITY ||
                  style == SoXtViewer::VIEW_LOW_RES_LINE || style == SoXtViewer::VIEW_LOW_RES_POINT;
    bool bbox = style == SoXtViewer::VIEW_BBOX;
    bool noTexture = lines || points || style == SoXtViewer::VIEW_NO_TEXTURE;

    _drawStyle->style = lines ? SoDrawStyle::LINES : SoDrawStyle::POINTS;
    // An ignored field leaves the scene's own value in force, so the POINTS chosen above for the
    // remaining styles has no effect.
    _drawStyle->style.setIgnored(!(lines || points));
    _drawStyle->lineWidth.setIgnored(TRUE);
    _drawStyle->linePattern.setIgnored(TRUE);
    _drawStyle->pointSize.setIgnored(TRUE);
    _lightModel->model.setIgnored(!(lines || points));
    _complexity->type = bbox ? SoComplexity::BOUNDING_BOX : SoComplexity::OBJECT_SPACE;
    _complexity->type.setIgnored(!bbox);
    _complexity->value = 0.15f;
    _complexity->value.setIgnored(!lowRes);
    _complexity->textureQuality.setIgnored(TRUE);
    bool any = lines || points || lowRes || bbox || noTexture;
    _texture->setOverride(noTexture);
    // An image-less override texture switches texturing off.
    _texture->filename.setIgnored(TRUE);
    _texture->image.setIgnored(!noTexture);
    _baseColor->rgb.setIgnored(TRUE);
    _polygonOffset->on = FALSE;
    // VIEW_AS_IS and VIEW_SAME_AS_STILL set none of the flags and close the switch.
    _root->whichChild = any ? 0 : SO_SWITCH_NONE;
}

void SoXtViewerDrawStyle::setHiddenLinePass(int pass, const SbColor& background)
{
    SoNode* nodes[] = {_drawStyle, _baseColor, _polygonOffset};
    // Field changes normally notify whatever watches the scene, which could ask for another
    // redraw; the old flags are saved to be put back below.
    SbBool notify[3];
    for (int i = 0; i < 3; i++)
        notify[i] = nodes[i]->enableNotify(FALSE);
    if (pass == 1) {
        _drawStyle->style = SoDrawStyle::FILLED;
        _baseColor->rgb = background;
        _baseColor->rgb.setIgnored(FALSE);
        _polygonOffset->on = TRUE;
    } else {
        // These are the values apply() sets for VIEW_HIDDEN_LINE, so ending with this pass undoes
        // the first.
        _drawStyle->style = SoDrawStyle::LINES;
        _baseColor->rgb.setIgnored(TRUE);
        _polygonOffset->on = FALSE;
    }
    for (int i = 0; i < 3; i++)
        nodes[i]->enableNotify(notify[i]);
}
