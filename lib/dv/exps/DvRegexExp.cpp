/*
 * Matches one text child against a pattern child and stores the boolean result. The constructor
 * and evaluateInternal share compile, which keeps one compiled pattern with its source text, so
 * repeated rows with the same pattern cost a string comparison instead of a regcomp.
 */
#include "lib/dv/exps/DvRegexExp.h"

#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvStringType.h"

DV_BASE_SOURCE(DvRegexExp, DvExp, "RegexExp")

DvRegexExp::DvRegexExp(DvExp* valueChild, DvExp* regexChild)
    : _child1(nullptr), _child2(nullptr), _regex(), _compiled(false), _tried(false)
{
    FATAL_ASSERT(valueChild);
    FATAL_ASSERT(regexChild);
    FATAL_ASSERT(valueChild->type()->isSubClass(DvStringType::getClassTypeId()));
    FATAL_ASSERT(regexChild->type()->isSubClass(DvStringType::getClassTypeId()));
    setChild(_child1, valueChild);
    setChild(_child2, regexChild);
    setType(new DvBooleanType);
    if (_error == DVE_NO_ERROR && regexChild->isConstant()) {
        // A null state is passed because a constant expression needs no row.
        const char* p = DvStringType::text(regexChild->evaluateInternal(nullptr));
        if (p != nullptr && p[0] != '\0') {
            compile(p);
            if (!_compiled) _error = DVE_BAD_DATA_FORMAT;
        }
    }
}

DvRegexExp::~DvRegexExp()
{
    freeChild(_child1);
    freeChild(_child2);
    if (_compiled) regfree(&_regex);
}

void DvRegexExp::compile(const char* pattern)
{
    // Failures are remembered too: the same bad text returns here with _compiled still false and
    // is not tried again.
    if (_tried && _pattern == pattern) return;
    // The previous compiled pattern is freed before regcomp overwrites _regex.
    if (_compiled) regfree(&_regex);
    _pattern = pattern;
    _tried = true;
    _compiled = regcomp(&_regex, pattern, REG_EXTENDED | REG_NOSUB) == 0;
}

void* DvRegexExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    FATAL_ASSERT(_type->supportsSetFromInt());
    const char* s = DvStringType::text(_child1->evaluateInternal(state));
    const char* p = DvStringType::text(_child2->evaluateInternal(state));
    // A null text is matched as an empty one, so the pattern "^$" gives 1 for it.
    if (s == nullptr) s = "";
    int r = 0;
    // An empty pattern matches nothing; a pattern that does not compile
    // matches nothing either.
    if (p != nullptr && p[0] != '\0') {
        compile(p);
        r = _compiled && regexec(&_regex, s, 0, nullptr, 0) == 0;
    }
    _type->setFromInt(_buf, r);
    return _buf;
}
