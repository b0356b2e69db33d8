// The summary row (table and row) that graph bases below a table-summary
// node colour and size themselves by; the row holds its table's reference.
#ifndef DGTABLESUMMARYELEMENT_H
#define DGTABLESUMMARYELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/elements/SoSubElement.h>

#include "lib/dv/tables/DvTableRow.h"

//! Traversal-state slot holding one table row.
class DgTableSummaryElement : public SoReplacedElement {
    SO_ELEMENT_HEADER(DgTableSummaryElement);

public:
    //! Registers the element type and takes its stack index (once).
    static void initClass();

    //! Sets table and row (row at most the table's row count).
    static void set(SoState* state, SoNode* node, DvTable* table, unsigned row);
    //! Sets the table and row of tableRow (not null).
    static void set(SoState* state, SoNode* node, const DvTableRow* tableRow);
    //! The current row; with nothing set no table and row all bits set.
    //! Null only when the state lacks the slot.
    static const DvTableRow* get(SoState* state);

    void init(SoState* state) override;
    ~DgTableSummaryElement() override;

    //! Stores table and row.
    virtual void setElt(DvTable* table, unsigned row);

private:
    DvTableRow _tableRow{nullptr, ~0u};  //!< references its table
};

#endif
