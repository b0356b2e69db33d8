// One entry of the lexer's input stack: a file or a string, read a line (or
// a stretch of string) at a time, with the positions the lexer and its
// error texts need.
#ifndef LIB_PARSER_LEXINPUTINFO_H
#define LIB_PARSER_LEXINPUTINFO_H

#include <string>

//! Abstract input stack entry.
class __LexInputInfo {
public:
    virtual ~__LexInputInfo() = default;
    __LexInputInfo(const __LexInputInfo&) = delete;
    __LexInputInfo& operator=(const __LexInputInfo&) = delete;

    //! Appends the heading of an error text for this input.
    virtual void PrintErrLocation(std::string& buffer) const = 0;
    //! Makes the next line current (line); false at the end of the input.
    virtual bool readMore() = 0;

    char bol = 0;                  //!< no token read yet on the current line
    char* line = nullptr;          //!< start of the current line (or stretch)
    char* cur = nullptr;           //!< current position
    char* tokenStart = nullptr;    //!< start of the token being (or last) read
    std::string dir;               //!< directory with its trailing '/', "" for none
    int lineNo = 0;                //!< lines delivered so far
    __LexInputInfo* next = nullptr;  //!< the entry below

protected:
    __LexInputInfo() = default;
};

#endif
