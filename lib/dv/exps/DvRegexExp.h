// True when a text matches a pattern. The pattern child holds the pattern
// text (POSIX extended syntax), compiled once with regcomp; a pattern that
// is not constant is recompiled only when its text changes.
#ifndef LIB_DV_EXPS_DVREGEXEXP_H
#define LIB_DV_EXPS_DVREGEXEXP_H

#include <regex.h>

#include <string>

#include "lib/dv/exps/DvExp.h"

//! Pattern match expression.
class DvRegexExp : public DvExp {
    DV_BASE_HEADER(DvRegexExp)

public:
    //! True when regexChild's pattern matches valueChild's text. A constant
    //! pattern that does not compile records DVE_BAD_DATA_FORMAT.
    DvRegexExp(DvExp* valueChild, DvExp* regexChild);
    ~DvRegexExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    DvExp* child1() const { return _child1; }  //!< the text
    DvExp* child2() const { return _child2; }  //!< the sought text or the pattern

private:
    //! Compiles pattern unless it is the one compiled last.
    void compile(const char* pattern);

    DvExp* _child1;        //!< the text tested
    DvExp* _child2;        //!< the pattern text
    std::string _pattern;  //!< text of the last compile
    regex_t _regex;        //!< compiled _pattern when _compiled
    bool _compiled;        //!< _regex holds a compiled pattern
    bool _tried;           //!< _pattern was compiled (or failed)
};

#endif
