// The current artificial-perspective node, set by it while a traversal is below it and read
// by the nodes under it; a plain pointer, neither copied nor referenced.
#ifndef DGARTIFICIALPERSPECTIVEELEMENT_H
#define DGARTIFICIALPERSPECTIVEELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/elements/SoSubElement.h>

class DgArtificialPerspective;

//! Traversal-state slot holding the current DgArtificialPerspective.
class DgArtificialPerspectiveElement : public SoReplacedElement {
    SO_ELEMENT_HEADER(DgArtificialPerspectiveElement);

public:
    //! Registers the element type and takes its stack index (once).
    static void initClass();

    //! Sets the value for the traversal below node (not under an override).
    static void set(SoState* state, SoNode* node, DgArtificialPerspective* value);
    //! The current value; null when none was set or the state lacks the slot.
    static DgArtificialPerspective* get(SoState* state);

    void init(SoState* state) override;
    ~DgArtificialPerspectiveElement() override;

    //! Stores the value.
    virtual void setElt(DgArtificialPerspective* value);

private:
    DgArtificialPerspective* _perspective = nullptr;  //!< not referenced
};

#endif
