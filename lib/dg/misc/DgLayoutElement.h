// The current layout node, set by it while a traversal is below it and read
// by the nodes under it; a plain pointer, neither copied nor referenced.
#ifndef DGLAYOUTELEMENT_H
#define DGLAYOUTELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/elements/SoSubElement.h>

class DgLayout;

//! Traversal-state slot holding the current DgLayout.
class DgLayoutElement : public SoReplacedElement {
    SO_ELEMENT_HEADER(DgLayoutElement);

public:
    //! Registers the element type and takes its stack index (once).
    static void initClass();

    //! Sets the value for the traversal below node (not under an override).
    static void set(SoState* state, SoNode* node, DgLayout* value);
    //! The current value; null when none was set or the state lacks the slot.
    static DgLayout* get(SoState* state);

    void init(SoState* state) override;
    ~DgLayoutElement() override;

    //! Stores the value.
    virtual void setElt(DgLayout* value);

private:
    DgLayout* _layout = nullptr;  //!< not referenced
};

#endif
