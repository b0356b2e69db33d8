// The consumer end of record streaming: bound once to a record schema,
// handed one value array per record, flushed once after the last.
#ifndef LIB_DV_STREAMOPS_DVDATASINK_H
#define LIB_DV_STREAMOPS_DVDATASINK_H

#include "lib/dv/ops/DvOp.h"

class DvRowInfo;

//! Abstract data sink.
class DvDataSink : public DvOp {
    DV_BASE_HEADER(DvDataSink)

public:
    DvDataSink() : _input_spec(nullptr) {}
    //! Releases the schema.
    ~DvDataSink() override;

    //! The schema of the records accepted.
    virtual DvRowInfo* getInputSchema() { return _input_spec; }
    //! Takes one record: entry i of values is the cell of attribute i.
    virtual dvError accept(void** values) = 0;
    //! Told by a producer that knows it (a binary file states its record
    //! count) how many records follow, so that sinks keeping them can make
    //! room at once; a hint, not a promise.
    virtual void expectRecords(dvCount n);
    //! For producers that fill cells column by column: adds n records of
    //! all-zero cells and sets cells[i] to attribute i's first new cell
    //! (record r's at cells[i] + r * the attribute's size), for the caller
    //! to fill at once with owned values; false, adding nothing, when the
    //! sink takes records only through accept. With zero false the cells
    //! are left unwritten: the caller writes every byte of every one of
    //! them at once.
    virtual bool appendRecords(dvCount n, void** cells, bool zero);
    //! For producers that fault in memory ahead of filling it: true when
    //! the cells of the next n records that appendRecords adds already
    //! have their memory, which stays where it is while they are added;
    //! cells[i] is then where attribute i's first of them will lie.
    virtual bool roomFor(dvCount n, void** cells);
    //! Finishes after the last record.
    virtual dvError flush() { return 0; }

protected:
    //! Replaces the bound schema (referenced).
    void setInputSpec(DvRowInfo* schema);

    DvRowInfo* _input_spec;  //!< referenced, or null
};

#endif
