// The GL lazy element of overlay renders: colour indices set by SoColorIndex
// become diffuse colours from the overlay colour map, since the window is RGBA.
#ifndef SOXT_OVERLAY_LAZY_ELEMENT_H
#define SOXT_OVERLAY_LAZY_ELEMENT_H

#include <Inventor/elements/SoGLLazyElement.h>
#include <Inventor/elements/SoSubElement.h>

class SoXtOverlayLazyElement : public SoGLLazyElement {
    SO_ELEMENT_HEADER(SoXtOverlayLazyElement);

public:
    //! Registers the element with Coin; done by the overlay render action.
    static void initClass();
    //! Remembers the action whose colour map applies.
    void init(SoState* state) override;
    //! Deeper instances are made by push, not init: they need the state too.
    void push(SoState* state) override;

protected:
    ~SoXtOverlayLazyElement() override;
    //! Maps the indices through the overlay colour map and sets them as diffuse colours.
    void setColorIndexElt(SoNode* node, int32_t numIndices, const int32_t* indices) override;

private:
    SoState* _state = nullptr;
};

#endif
