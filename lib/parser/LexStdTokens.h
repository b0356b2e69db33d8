// The token numbers a grammar gives the lexer for the tokens that are not
// keywords. Every number must be non-zero: 0 means the end of all input.
#ifndef LIB_PARSER_LEXSTDTOKENS_H
#define LIB_PARSER_LEXSTDTOKENS_H

//! Token numbers of the grammar, owned by the grammar.
struct __LexStdTokens {
    int t_string;        //!< identifiers that are no keyword, back-quoted names
    int t_quotedString;  //!< double-quoted strings
    int t_char;          //!< single-quoted characters
    int t_int;           //!< integer numbers
    int t_float;         //!< floating-point numbers
    int t_andAnd;        //!< &&
    int t_orOr;          //!< ||
    int t_eq;            //!< ==
    int t_ne;            //!< !=
    int t_le;            //!< <=
    int t_ge;            //!< >=
};

#endif
