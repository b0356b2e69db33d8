// The configuration lexer: turns the text of a stack of inputs (files and
// strings) into tokens for a grammar that asks for one at a time. It knows
// no keyword of its own: the grammar pushes and pops keyword lists as it
// enters and leaves parts of its language. A line whose first token is
// include or sinclude pushes the named file. Errors go to the data
// library's error handler; expandError gives a message the location of the
// token being read.
//
// The interning table and the text buffer are shared by every lexer of the
// process: one lexer at a time may be inside _yylex.
#ifndef LIB_PARSER_CFLEX_H
#define LIB_PARSER_CFLEX_H

#include <cstdio>
#include <string>

#include "lib/parser/LexKeyCache.h"
#include "lib/parser/LexKeyword.h"
#include "lib/parser/LexStdTokens.h"

class __LexInputInfo;
class DvQuarkTable;

//! Configuration lexer.
class CfLex {
public:
    //! Most keyword lists that may be pushed at once.
    static constexpr int _MAX_KEY_LISTS = 25;
    //! Longest text of a quoted string, identifier or back-quoted name.
    static constexpr int MAX_TEXT = 0xA000;

    //! Writes token values to lval (the grammar's value cell); every token
    //! number of stdTokens must be non-zero. keywords (when given) become
    //! the first list.
    CfLex(void* lval, const __LexStdTokens* stdTokens, __LexKeyword* keywords, int nKeywords);
    //! Closes every input; keyword lists are the grammar's.
    ~CfLex();
    CfLex(const CfLex&) = delete;
    CfLex& operator=(const CfLex&) = delete;

    //! Makes keywords the top list (interning them on their first push);
    //! returns its index in the stack.
    int pushKeywords(__LexKeyword* keywords, int nKeywords);
    //! Removes the top list.
    void popKeywords();
    //! The interned key of text (equal texts, equal pointers).
    static const char* stringToKey(const char* text);

    //! The next token number; 0 when every input is exhausted.
    int _yylex();
    //! One character of a quoted text at the current position, an escape
    //! decoded.
    char stringChar();

    //! Opens and pushes a file ("-": standard input); a relative name is
    //! looked for beside the current input first. A file that cannot be
    //! opened is an error when complain is set and skipped otherwise.
    void pushFile(const char* name, char complain);
    //! Pushes an open stream under name.
    void pushFile(FILE* file, const char* name, char closeOnPop);
    //! Pushes a private copy of str; returns the copy.
    char* pushString(const char* str);
    //! Destroys the top input (none: nothing).
    void popInput();
    //! Pops every input.
    void closeAll();
    //! Makes the next line current, popping exhausted inputs (an input below
    //! one pushed mid-line resumes the rest of that line); 0 when none is left.
    int readMore();
    //! The current input's directory (ending in '/'), or null.
    const char* getSearchDir() const;

    //! The message with the location of the current token in front; the
    //! text lives until the next call.
    const char* expandError(const char* message);
    //! Reports message through the data library's error handler.
    void _yyerror(const char* message);
    //! Formats and reports.
    void _yyerror_printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    struct KeyList {
        __LexKeyword* keywords;  //!< the grammar's array
        int count;               //!< its entries
    };

    static DvQuarkTable& quarkTable();
    void pushInput(__LexInputInfo* entry);
    const __LexKeyword* findKeyword(const char* key) const;
    void includeDirective(char complain);
    int scanNumber();
    int scanQuoted(char close, int token, const char* unterminated);
    int scanCharacter();
    int returnText(int token, int length);
    int returnCopy(int token, const char* text);
    void appendLocationLine(std::string& out) const;

    void* _lval;                           //!< the grammar's value cell
    const char* _includeKey;               //!< key of "include"
    const char* _sincludeKey;              //!< key of "sinclude"
    __LexInputInfo* _input;                //!< top of the input stack, or null
    const __LexStdTokens* _stdTokens;      //!< the grammar's token numbers
    KeyList _keyLists[_MAX_KEY_LISTS];     //!< pushed keyword lists
    int _nKeylists;                        //!< lists in use
    char _hadInput;                        //!< any input was ever pushed
    LexKeyCache _keyCache;                 //!< identifiers met, with their keywords
    unsigned _keyGeneration;               //!< changes with every push and pop of a list
    std::string _errorText;                //!< expandError's result
};

#endif
