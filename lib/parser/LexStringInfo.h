// An input stack entry over a private copy of a text. Newlines inside it
// are white space; readMore moves on only at the end of the text or after
// a comment, to the next newline.
#ifndef LIB_PARSER_LEXSTRINGINFO_H
#define LIB_PARSER_LEXSTRINGINFO_H

#include "lib/parser/LexInputInfo.h"

//! String input.
class __LexStringInfo : public __LexInputInfo {
public:
    //! Over text (a heap copy the entry takes over and frees).
    explicit __LexStringInfo(char* text);
    ~__LexStringInfo() override;

    //! "In string, (near ^):", an empty line and the indent.
    void PrintErrLocation(std::string& buffer) const override;
    bool readMore() override;

    char* text;  //!< the owned copy
};

#endif
