// Writes records as a binary data file, or as a binary section inside a
// larger file starting at the stream's position. Records go out as they
// arrive; texts of string attributes are spooled to a temporary file until
// the heap's size is known; flush appends the quark sections and the heap
// and goes back to write the header and tables.
#ifndef LIB_DV_STREAMOPS_DVBINARYFILESINK_H
#define LIB_DV_STREAMOPS_DVBINARYFILESINK_H

#include <sys/types.h>

#include <vector>

#include "lib/dv/streamops/DvBinaryRecordLayout.h"
#include "lib/dv/streamops/DvFileSink.h"

class DvUniqueStringType;

//! Binary file or section data sink.
class DvBinaryFileSink : public DvFileSink {
    DV_BASE_HEADER(DvBinaryFileSink)

public:
    //! The spool file of string texts is made in directory.
    explicit DvBinaryFileSink(const char* directory);
    ~DvBinaryFileSink() override;

    //! Lays out the file and leaves room for the header block; -5 for a
    //! type without a file form, -6 when the spool or stream fails.
    dvError init_subclass() override;
    //! Writes one record; -6 when a write failed, -4 past the format's
    //! 32-bit offsets.
    dvError accept(void** values) override;
    //! Writes the sections and the final header block; the stream is left
    //! just after the header block. -6 when a write failed.
    dvError flush() override;

    //! Size of the header and tables written before the records.
    dvSize getHeaderBlockSize() const { return dvSize(_header.size()); }

private:
    void release();
    dvError openSpool();
    dvError fail(dvError code);

    std::vector<unsigned char> _header;   //!< header and tables
    DvRowInfo* _rowInfo;                  //!< copy of the schema; referenced
    std::vector<DvUniqueStringType*> _uniqueTypes;  //!< referenced; j owns section j
    std::vector<unsigned> _quarkSection;  //!< per text step: its section (quarks)
    DvBinaryRecordLayout _layout;         //!< the file's record layout
    std::vector<unsigned char> _record;   //!< one file record
    dvSize _recordSize;                   //!< bytes per record
    dvCount _recordCount;                 //!< records written
    int _nAttributes;                     //!< attribute count
    std::FILE* _spool;                    //!< heap texts, or null
    char* _spoolDir;                      //!< where the spool is made
    dvSize _heapSize;                     //!< bytes spooled so far
    off_t _start;                         //!< stream position of the data
    dvError _error;                       //!< first failure, kept
    bool _flushed;                        //!< the header is final
};

#endif
