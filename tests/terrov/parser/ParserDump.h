// The canonical text of what a parse built, for tests that compare it:
// the input section, variables (expressions fully parenthesised with their
// node classes), keys with their values, the hierarchy settings, the
// viewer's settings and the monitor request.
#ifndef TESTS_TERROV_PARSER_PARSERDUMP_H
#define TESTS_TERROV_PARSER_PARSERDUMP_H

#include <string>

class DvDataType;
class DvExp;
class FakeHolder;
class Parser;

//! Records the operands of every node the grammar makes (for expText).
void watchExpressions();
//! A tree as "(Class operand ...)": names for column references, values
//! for constants ("?" for the null), the type of conversions.
std::string expText(DvExp* exp);
//! A type as "int", "float", "double", "string", "date", "key <table>",
//! "<element>[<n>]" (with " sep 'c'" for a separator).
std::string typeText(DvDataType* type);
//! One line per item, in a fixed order; defaults left out.
std::string parserDump(const Parser& parser, const FakeHolder& holder);

#endif
