// An input stack entry that reads an open stream line by line.
#ifndef LIB_PARSER_LEXFILEINFO_H
#define LIB_PARSER_LEXFILEINFO_H

#include <cstdio>

#include "lib/parser/GetLines.h"
#include "lib/parser/LexInputInfo.h"

//! File input.
class __LexFileInfo : public __LexInputInfo {
public:
    //! Reads file under name; closes it on destruction when closeOnPop.
    __LexFileInfo(FILE* file, const char* name, char closeOnPop);
    ~__LexFileInfo() override;

    //! "<name>: line <n> (near ^):", an empty line and the indent.
    void PrintErrLocation(std::string& buffer) const override;
    bool readMore() override;

    FILE* file;          //!< the open stream
    std::string name;    //!< the name as opened
    GetLines lines;      //!< line reader
    char closeOnPop;     //!< close file when the entry goes
};

#endif
