// The layout of one record in the binary data file, computed from a schema
// independently of the record's layout in memory: in the file, text cells
// are 4-byte heap offsets or quarks and every number is big-endian. The
// layout converts the cells that need no lookup in both directions; texts
// are left to the writer and the reader, which own the heap and quarks.
#ifndef LIB_DV_STREAMOPS_DVBINARYRECORDLAYOUT_H
#define LIB_DV_STREAMOPS_DVBINARYRECORDLAYOUT_H

#include <cstddef>
#include <vector>

#include "lib/dv/misc/DvTypes.h"

class DvDataType;
class DvRowInfo;

//! File layout of a schema's records.
class DvBinaryRecordLayout {
public:
    //! How one run of bytes is converted.
    enum Kind {
        FIXED,  //!< fixed-string cells, nulls in the file's form
        WORDS,  //!< 32-bit numbers, big-endian in the file
        LONGS,  //!< 64-bit numbers, big-endian in the file
        QUARK,  //!< a unique-string cell: its quark in the file
        HEAP    //!< a string cell: its heap offset in the file
    };

    //! One conversion: count units at a cell offset and a record offset.
    struct Step {
        Kind kind;          //!< conversion
        unsigned attrib;    //!< attribute index
        dvSize cellOffset;  //!< bytes into the memory cell
        dvSize fileOffset;  //!< bytes into the file record
        dvCount count;      //!< cells (FIXED) or numbers; 1 for texts
        dvSize width;       //!< bytes per cell (FIXED)
    };

    DvBinaryRecordLayout() : _recordSize(0), _fillsCells(false) {}

    //! Lays out schema's attributes; -5 when a type has no file form
    //! (memory addresses, texts inside vectors, unknown classes).
    dvError build(const DvRowInfo& schema);
    //! Record size in the file (aligned to 8).
    dvSize recordSize() const { return _recordSize; }
    //! Offset of attribute i in a file record.
    dvSize fileOffset(unsigned i) const { return _fileOffsets[i]; }
    //! Every conversion, in attribute order.
    const std::vector<Step>& steps() const { return _steps; }
    //! The text conversions only.
    const std::vector<Step>& textSteps() const { return _textSteps; }
    //! True when decode and the texts together write every byte of every
    //! attribute's memory cell, so that new cells need no zeroing first.
    bool fillsCells() const { return _fillsCells; }

    //! Writes the number and byte cells of values into a file record.
    void encode(const void* const* values, unsigned char* record) const;
    //! The count of leading records among n file records back to back
    //! whose fixed-string cells all hold a terminated text or the null (any
    //! other would be read past).
    size_t checkRun(const unsigned char* records, size_t n) const;
    //! Reads the number and byte cells of n checked file records, lying
    //! back to back, column by column: record r's cell of attribute i goes
    //! to cells[i] + r * strides[i].
    void decode(const unsigned char* records, size_t n, void* const* cells,
                const dvSize* strides) const;

    //! File size and alignment of type's cells; false when it has none.
    static bool fileForm(const DvDataType* type, dvSize& size, dvSize& align);

private:
    dvError addType(const DvDataType* type, unsigned attrib, dvSize cellOffset,
                    dvSize fileOffset, bool inVector);
    void addStep(Kind kind, unsigned attrib, dvSize cellOffset, dvSize fileOffset, dvCount count,
                 dvSize width);

    std::vector<Step> _steps;         //!< number and byte runs
    std::vector<Step> _fixedSteps;    //!< the fixed-string runs among them
    std::vector<Step> _textSteps;     //!< quark and heap cells
    std::vector<dvSize> _fileOffsets; //!< per attribute
    dvSize _recordSize;               //!< aligned to 8
    bool _fillsCells;                 //!< see fillsCells
};

#endif
