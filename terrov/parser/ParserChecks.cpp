// Reports of the grammar's actions, the checks of recorded construction
// errors and date texts, and the token source of the grammar.
#include "lib/cf/CfVar.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/parser/CfLex.h"
#include "terrov/parser/Parser.h"
#include "terrov/parser/ParserAbort.h"
#include "terrov/ui/BusyIndicator.h"

// During a parse the handler never returns; should another be in force,
// the parse still ends here.
void Parser::error(const char* message)
{
    _theLexer->_yyerror(message);
    throw ParserAbort();
}

void Parser::errorPrintf(const char* format, const char* text)
{
    _theLexer->_yyerror_printf(format, text);
    throw ParserAbort();
}

void Parser::checkExp(DvExp* exp)
{
    if (exp->getError()) error(dvErrorString(exp->getError()));
}

void Parser::checkVar(CfVar* var)
{
    if (var->getError()) error(dvErrorString(var->getError()));
}

void Parser::checkDate(const char* text, const char* format)
{
    GeoRef<DvDateTimeType> type(new DvDateTimeType);
    long long cell = 0;
    dvError code = type->setFromString(&cell, text, format, 0);
    if (code) error(dvErrorString(code));
}

void Parser::checkDateQuantity(const char* fromText, const char* quantity, const char* format)
{
    GeoRef<DvDateTimeType> type(new DvDateTimeType);
    long long cell = 0;
    dvError code = type->setFromString(&cell, fromText, format, 0);
    if (!code) code = type->addQuantityToTime(&cell, quantity, &cell);
    if (code) error(dvErrorString(code));
}

// Nesting deep enough to fill the stack (parentheses, prefix operators)
// ends the parse before the next token is read.
int Parser::nextToken(ParserValue& value, size_t depth)
{
    if (depth >= MAX_STACK_DEPTH) error("yacc stack overflow");
    int token = _theLexer->_yylex();
    value = _lexValue;
    return token;
}

void Parser::progressing()
{
    BusyIndicator::current().progressing(nullptr);
}
