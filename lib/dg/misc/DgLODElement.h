// The current level-of-detail node, set by it while a traversal is below it and read
// by the nodes under it; a plain pointer, neither copied nor referenced.
#ifndef DGLODELEMENT_H
#define DGLODELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/elements/SoSubElement.h>

class DgLOD;

//! Traversal-state slot holding the current DgLOD.
class DgLODElement : public SoReplacedElement {
    SO_ELEMENT_HEADER(DgLODElement);

public:
    //! Registers the element type and takes its stack index (once).
    static void initClass();

    //! Sets the value for the traversal below node (not under an override).
    static void set(SoState* state, SoNode* node, DgLOD* value);
    //! The current value; null when none was set or the state lacks the slot.
    static DgLOD* get(SoState* state);

    void init(SoState* state) override;
    ~DgLODElement() override;

    //! Stores the value.
    virtual void setElt(DgLOD* value);

private:
    DgLOD* _lod = nullptr;  //!< not referenced
};

#endif
