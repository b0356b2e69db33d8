// Text for a row or a picked item: a printf-like format filled with the
// values of expressions, or the row's columns listed as name and value
// pairs. Every conversion is parsed and checked against the member's type;
// one that does not fit is copied as written, never handed to printf.
#ifndef LIB_DV_EXPS_DVMESSAGE_H
#define LIB_DV_EXPS_DVMESSAGE_H

#include <cstddef>
#include <string>

#include "lib/dv/exps/DvExpList.h"

class DvPath;
class DvTable;

//! Message maker.
class DvMessage : public DvBase {
    DV_BASE_HEADER(DvMessage)

public:
    //! format's conversions take the members of exps from 0.
    DvMessage(const char* format, DvExpList* exps);
    //! Member 0 yields the format on each request; conversions take 1, 2 ...
    explicit DvMessage(DvExpList* exps);
    //! The default listing, nPerLine pairs a line (0: one line).
    explicit DvMessage(dvCount nPerLine);
    ~DvMessage() override;

    //! The text for row of table.
    std::string getMessage(DvTable* table, dvCount row);
    //! The text for the item path names.
    std::string getMessage(DvPath* path);
    //! The text for row of table in buffer (cut to size, terminated).
    char* getMessage(DvTable* table, dvCount row, char* buffer, size_t size);
    //! The text for the item path names in buffer (cut to size, terminated).
    char* getMessage(DvPath* path, char* buffer, size_t size);

    //! Quotes every substituted value for the shell (for commands run
    //! through the shell: data then cannot change what the command does).
    void setShellQuoting(Boolean on) { _shellQuoting = on; }
    //! True when substituted values are quoted for the shell.
    Boolean getShellQuoting() const { return _shellQuoting; }

    //! Appends text to out as one single-quoted shell word.
    static void appendShellQuoted(std::string& out, const char* text);

private:
    void make(std::string& out);
    void* evaluateMember(dvCount i);
    void fillFromFormat(const char* format, dvCount next, std::string& out);
    void defaultListing(std::string& out);
    static char* copyOut(const std::string& text, char* buffer, size_t size);

    DvExpList* _exps;       //!< referenced, or null
    char* _format;          //!< owned copy, or null
    DvPath* _path;          //!< item of the request in progress (no reference)
    DvTable* _table;        //!< item of the request in progress (no reference)
    dvCount _index;         //!< row of _table
    dvCount _nPerLine;      //!< pairs a line of the default listing; 0: one line
    Boolean _shellQuoting;  //!< quote substituted values for the shell
};

#endif
