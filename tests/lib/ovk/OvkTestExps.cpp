/*
 * Turns a condition tree into text and finds the rows it keeps, so that a test can compare both
 * with plain literals. The text is built by recursion: a node is matched against the known kinds,
 * and its children are described the same way. The functions that take over a condition end with a
 * ref and unref pair, which frees a tree nobody holds and leaves a held one alive.
 */
#include "tests/lib/ovk/OvkTestExps.h"

#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/exps/DvIsNullExp.h"
#include "lib/dv/exps/DvLogicalExp.h"
#include "lib/dv/exps/DvRegexExp.h"
#include "lib/dv/exps/DvStringExp.h"
#include "lib/dv/exps/DvStrstrExp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvStringType.h"

namespace ovktest {

namespace {

template <typename T>
T* as(DvExp* exp)
{
    // The static_cast is valid only because the type id was checked first; exp itself must not be
    // null.
    return exp->isSubClass(T::getClassTypeId()) ? static_cast<T*>(exp) : nullptr;
}

const char* compareText(DvExp* exp)
{
    if (as<DvEqExp>(exp)) return " = ";
    if (as<DvNeExp>(exp)) return " != ";
    if (as<DvGtExp>(exp)) return " > ";
    if (as<DvLtExp>(exp)) return " < ";
    if (as<DvGeExp>(exp)) return " >= ";
    if (as<DvLeExp>(exp)) return " <= ";
    return " ?? ";
}

}  // namespace

std::string describe(DvExp* exp)
{
    // Tested before the casts below, which dereference exp; a missing child prints "-" too.
    if (!exp) return "-";
    if (auto* e = as<DvAndExp>(exp)) return "(" + describe(e->child1()) + ") AND (" + describe(e->child2()) + ")";
    if (auto* e = as<DvOrExp>(exp)) return "(" + describe(e->child1()) + ") OR (" + describe(e->child2()) + ")";
    if (auto* e = as<DvNotExp>(exp)) return "NOT " + describe(e->child());
    if (auto* e = as<DvIsNullExp>(exp)) return "ISNULL(" + describe(e->child()) + ")";
    // A conversion adds nothing to the text, so expected strings need not say whether an operand
    // was converted.
    if (auto* e = as<DvConvertExp>(exp)) return describe(e->child());
    if (auto* e = as<DvDowncaseExp>(exp)) return "lower(" + describe(e->child()) + ")";
    if (auto* e = as<DvStrstrExp>(exp)) return describe(e->child1()) + " contains " + describe(e->child2());
    if (auto* e = as<DvRegexExp>(exp)) return describe(e->child1()) + " matches " + describe(e->child2());
    if (auto* e = as<DvCompareExp>(exp)) return describe(e->child1()) + compareText(e) + describe(e->child2());
    if (auto* e = as<DvColumnNameExp>(exp)) return static_cast<const char*>(e->name());
    if (as<DvConstantExp>(exp)) {
        const char* text = exp->type()->stringValue(exp->evaluateInternal(nullptr), DV_STRING_COMPACT, nullptr);
        // Quotes keep the string constant 'west' apart from a column named west.
        bool quoted = exp->type()->isSubClass(DvStringType::getClassTypeId());
        return quoted ? "'" + std::string(text) + "'" : std::string(text);
    }
    return exp->typeName();
}

std::string describeOnce(DvExp* exp)
{
    // The text is taken first, because the unref below may delete the tree.
    std::string text = describe(exp);
    if (exp) {
        exp->ref();
        exp->unref();
    }
    return text;
}

std::vector<unsigned> keptRows(DvTable* table, DvExp* exp)
{
    std::vector<unsigned> rows;
    if (!exp) {
        for (unsigned r = 0; r < table->nRows(); ++r) rows.push_back(r);
        return rows;
    }
    // Holds the condition across the repeated searches.
    exp->ref();
    unsigned row = 0;
    while (row < table->nRows()) {
        unsigned hit = table->search(exp, row);
        if (hit == DV_SEARCH_NO_MATCH || hit >= table->nRows()) break;
        rows.push_back(hit);
        // Continues after the hit, so no row is listed twice: with rows 0 and 2 kept, the searches
        // start at 0, 1 and 3, and the last finds nothing.
        row = hit + 1;
    }
    exp->unref();
    return rows;
}

}  // namespace ovktest
