// The tables that charts below a table node draw from: the setting node's
// own array and count, neither copied nor referenced.
#ifndef DGTABLEELEMENT_H
#define DGTABLEELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/elements/SoSubElement.h>

class DvTable;

//! Traversal-state slot holding an array of tables.
class DgTableElement : public SoReplacedElement {
    SO_ELEMENT_HEADER(DgTableElement);

public:
    //! Registers the element type and takes its stack index (once).
    static void initClass();

    //! Sets the array (kept alive and unchanged by node while below it).
    static void set(SoState* state, SoNode* node, const DvTable* const* tables, int nTables);
    //! Table i of the current array; null outside 0..count-1 or without a slot.
    static const DvTable* get(SoState* state, int i);

    void init(SoState* state) override;
    ~DgTableElement() override;

    //! Stores the array and count.
    virtual void setElt(const DvTable* const* tables, int nTables);

private:
    const DvTable* const* _tables = nullptr;  //!< the setter's array
    int32_t _nTables = 0;                     //!< its count
};

#endif
