/*
 * Sets up the lexer and keeps the stack of keyword lists that decides which identifiers are
 * keywords. Words are interned, so a keyword is recognised by comparing pointers instead of text.
 * Each push or pop changes _keyGeneration, which tells the scanner that the keywords it remembered
 * for identifiers must be looked up again.
 */
#include "lib/parser/CfLex.h"

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvQuarkTable.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: CfLex.cpp,v 1.1 $");

CfLex::CfLex(void* lval, const __LexStdTokens* stdTokens, __LexKeyword* keywords, int nKeywords)
    : _lval(lval),
      _includeKey(nullptr),
      _sincludeKey(nullptr),
      _input(nullptr),
      _stdTokens(stdTokens),
      _keyLists(),
      _nKeylists(0),
      _hadInput(0),
      _keyGeneration(1)
{
    // _yylex returns 0 at the end of input, so a token numbered 0 could not be told from it.
    FATAL_ASSERT(_stdTokens->t_string);
    FATAL_ASSERT(_stdTokens->t_quotedString);
    FATAL_ASSERT(_stdTokens->t_char);
    FATAL_ASSERT(_stdTokens->t_int);
    FATAL_ASSERT(_stdTokens->t_float);
    FATAL_ASSERT(_stdTokens->t_andAnd);
    FATAL_ASSERT(_stdTokens->t_orOr);
    FATAL_ASSERT(_stdTokens->t_eq);
    FATAL_ASSERT(_stdTokens->t_ne);
    FATAL_ASSERT(_stdTokens->t_le);
    FATAL_ASSERT(_stdTokens->t_ge);
    if (keywords && nKeywords) pushKeywords(keywords, nKeywords);
    _includeKey = stringToKey("include");
    _sincludeKey = stringToKey("sinclude");
}

CfLex::~CfLex()
{
    closeAll();
}

// The lexer's own interning table, apart from the names' table; made on
// first use and destroyed at exit.
DvQuarkTable& CfLex::quarkTable()
{
    static DvQuarkTable table;
    return table;
}

const char* CfLex::stringToKey(const char* text)
{
    return quarkTable().add(text);
}

int CfLex::pushKeywords(__LexKeyword* keywords, int nKeywords)
{
    FATAL_ASSERT(nKeywords > 0);
    // The first entry's key stands for the whole array. Keys are filled in on the first push and
    // stay in the grammar's array, so later pushes skip this; a partly filled array fails the
    // assertion.
    if (!keywords[0].key) {
        for (int i = 0; i < nKeywords; i++) {
            FATAL_ASSERT(!keywords[i].key);
            keywords[i].key = stringToKey(keywords[i].word);
            FATAL_ASSERT(keywords[i].key);
        }
    }
    FATAL_ASSERT(_nKeylists < _MAX_KEY_LISTS);
    _keyLists[_nKeylists] = {keywords, nKeywords};
    _keyGeneration++;
    return _nKeylists++;
}

void CfLex::popKeywords()
{
    // Only the count drops; the array itself is the grammar's and is left alone.
    _nKeylists--;
    FATAL_ASSERT(_nKeylists >= 0);
    _keyGeneration++;
}

// The most recently pushed list decides; within a list the first entry.
const __LexKeyword* CfLex::findKeyword(const char* key) const
{
    for (int l = _nKeylists - 1; l >= 0; l--) {
        const KeyList& list = _keyLists[l];
        for (int i = 0; i < list.count; i++)
            if (list.keywords[i].key == key) return &list.keywords[i];
    }
    return nullptr;
}
