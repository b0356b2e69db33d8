/*
 * Turns colour indices into diffuse colours while an overlay render action is traversing. init and
 * push record the state, and setColorIndexElt uses it to reach the running action, whose colour
 * map it consults. Under another kind of action the indices go to the base class unchanged.
 */
#include "Inventor/Xt/SoXtOverlayLazyElement.h"

#include "Inventor/Xt/SoXtOverlayRenderAction.h"

#include <Inventor/misc/SoState.h>

#include <vector>

SO_ELEMENT_SOURCE(SoXtOverlayLazyElement);

void SoXtOverlayLazyElement::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ELEMENT_INIT_CLASS(SoXtOverlayLazyElement, SoGLLazyElement);
}

SoXtOverlayLazyElement::~SoXtOverlayLazyElement() = default;

void SoXtOverlayLazyElement::init(SoState* state)
{
    SoGLLazyElement::init(state);
    _state = state;
}

void SoXtOverlayLazyElement::push(SoState* state)
{
    SoGLLazyElement::push(state);
    _state = state;
}

void SoXtOverlayLazyElement::setColorIndexElt(SoNode* node, int32_t numIndices,
                                              const int32_t* indices)
{
    SoAction* action = _state ? _state->getAction() : nullptr;
    if (!action || !action->isOfType(SoXtOverlayRenderAction::getClassTypeId()) || numIndices <= 0) {
        SoGLLazyElement::setColorIndexElt(node, numIndices, indices);
        return;
    }
    auto* overlay = static_cast<SoXtOverlayRenderAction*>(action);
    // A local vector would be gone on return while the element still points at its colours, so the
    // array lives in the action, one per node.
    SoXtOverlayRenderAction::MappedColors& mapped = overlay->getMappedColors(node);
    mapped.colors.resize(static_cast<size_t>(numIndices));
    for (int32_t i = 0; i < numIndices; i++)
        mapped.colors[static_cast<size_t>(i)] = overlay->getColor(indices[i]);
    setDiffuseElt(node, numIndices, mapped.colors.data(), &mapped.packer);
}
