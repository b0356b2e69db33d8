// The one exception of the parser's error trap: the installed error handler
// throws it after showing the error, and parseFile and operate catch it.
#ifndef TERROV_PARSER_PARSERABORT_H
#define TERROV_PARSER_PARSERABORT_H

//! A parse or build abandoned after its error was shown.
struct ParserAbort {};

#endif
