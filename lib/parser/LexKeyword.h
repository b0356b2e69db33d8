// One entry of a keyword list. The grammar owns the lists for the life of
// the program; the lexer fills in each entry's key the first time the list
// is pushed and never copies the list.
#ifndef LIB_PARSER_LEXKEYWORD_H
#define LIB_PARSER_LEXKEYWORD_H

//! A keyword and its token number.
struct __LexKeyword {
    const char* word;  //!< the text, matched case-sensitively
    int token;         //!< returned when the word is read
    const char* key;   //!< interned word; null until first pushed
};

#endif
