#include "Inventor/Xt/SoXtOverlayRenderAction.h"

#include "Inventor/Xt/SoXtOverlayLazyElement.h"

SO_ACTION_SOURCE(SoXtOverlayRenderAction);

void SoXtOverlayRenderAction::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ACTION_INIT_CLASS(SoXtOverlayRenderAction, SoGLRenderAction);
    // Coin's separators call their children directly, bypassing the
    // method list, so the colour map is applied by the action's own lazy
    // element instead of a method for SoColorIndex.
    SoXtOverlayLazyElement::initClass();
    enableElement(SoXtOverlayLazyElement::getClassTypeId(),
                  SoXtOverlayLazyElement::getClassStackIndex());
}

SoXtOverlayRenderAction::SoXtOverlayRenderAction(const SbViewportRegion& region)
    : SoGLRenderAction(region)
{
    SO_ACTION_CONSTRUCTOR(SoXtOverlayRenderAction);
}

SoXtOverlayRenderAction::~SoXtOverlayRenderAction() = default;

void SoXtOverlayRenderAction::setColorMap(int startIndex, int num, const SbColor* colors)
{
    for (int i = 0; i < num; i++)
        _colorMap[startIndex + i] = colors[i];
}

SbColor SoXtOverlayRenderAction::getColor(int index) const
{
    auto it = _colorMap.find(index);
    return it == _colorMap.end() ? SbColor(0, 0, 0) : it->second;
}

