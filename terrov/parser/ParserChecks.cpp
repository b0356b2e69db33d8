// Reports of the grammar's actions, the checks of recorded construction
// errors and date texts, and the token source of the grammar.
#include <cstdlib>

#include "lib/cf/CfVar.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/parser/CfLex.h"
#include "terrov/parser/Parser.h"
#include "terrov/parser/ParserAbort.h"
#include "terrov/parser/ParserGrammar.hpp"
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
//
// The long integer lists of braced keys skip the grammar: a run of
// integers separated by commas is added here and reaches the grammar as
// one token. Each value is added right after it is read, before the token
// after it, as the grammar's action would add it; a negative value ('-'
// then an integer) stays with the grammar.
int Parser::nextToken(ParserValue& value, size_t depth)
{
    if (depth >= MAX_STACK_DEPTH) error("yacc stack overflow");
    int token;
    if (_nPending > 0) {
        token = _pending[0].token;
        value = _pending[0].value;
        _pending[0] = _pending[1];
        _nPending--;
    } else {
        token = _theLexer->_yylex();
        value = _lexValue;
        if (token == grammar::ParserGrammar::token::t_int && _inKeyValues && _lastToken != '-') {
            addKeyIntRun(value.intVal);
            token = grammar::ParserGrammar::token::t_keyInts;
        }
    }
    _lastToken = token;
    return token;
}

void Parser::dropPendingTokens()
{
    for (unsigned i = 0; i < _nPending; i++) {
        const int token = _pending[i].token;
        if (token == standardTokens.t_string || token == standardTokens.t_quotedString)
            std::free(_pending[i].value.text);
    }
    _nPending = 0;
    _lastToken = 0;
    _inKeyValues = false;
}

void Parser::addKeyIntRun(int value)
{
    const int t_int = grammar::ParserGrammar::token::t_int;
    for (;;) {
        addKeyInt(value);
        int token = _theLexer->_yylex();
        if (token != ',') {
            _pending[_nPending++] = {token, _lexValue};
            return;
        }
        const ParserValue comma = _lexValue;
        token = _theLexer->_yylex();
        if (token != t_int) {
            _pending[_nPending++] = {',', comma};
            _pending[_nPending++] = {token, _lexValue};
            return;
        }
        value = _lexValue.intVal;
    }
}

void Parser::progressing()
{
    BusyIndicator::current().progressing(nullptr);
}
