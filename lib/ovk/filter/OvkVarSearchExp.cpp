// The condition a row stands for: a comparison, a null test, a substring
// or a pattern on the row's column, joined with its continuation's.
#include <Xm/TextF.h>
#include <regex.h>

#include <cctype>
#include <cstring>

#include "Vk/VkFormat.h"
#include "Vk/VkResource.h"
#include "Vk/VkWarningDialog.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvIsNullExp.h"
#include "lib/dv/exps/DvLogicalExp.h"
#include "lib/dv/exps/DvRegexExp.h"
#include "lib/dv/exps/DvStringExp.h"
#include "lib/dv/exps/DvStrstrExp.h"
#include "lib/dv/misc/DvCLocale.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/types/DvNumberType.h"
#include "lib/ovk/filter/OvkVarSearch.h"
#include "platform/base/FatalAssert.h"

namespace {

// The cast matters: isspace() is undefined for negative values, which a plain char above 127 can
// be.
const char* skipBlanks(const char* p)
{
    while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// Patterns of only '?' and '*' also match the text of a null ("?").
bool onlyWildcards(const std::string& text)
{
    return text.find_first_not_of("?*") == std::string::npos;
}

// Why pattern does not compile, or "" when it does.
std::string patternError(const std::string& pattern)
{
    regex_t compiled;
    const int code = regcomp(&compiled, pattern.c_str(), REG_EXTENDED | REG_NOSUB);
    // Only a successful regcomp() leaves something for regfree() to release; after a failure the
    // structure serves just for regerror().
    if (code == 0) {
        regfree(&compiled);
        return "";
    }
    char reason[256] = "";
    regerror(code, &compiled, reason, sizeof reason);
    // An empty reason would be read as success by the caller, so a failure without text gets a
    // fixed one.
    return *reason ? reason : "invalid pattern";
}

// cond AND NOT (left is null).
DvExp* excludingNulls(DvExp* condition, DvExp* left)
{
    return new DvAndExp(condition, new DvNotExp(new DvIsNullExp(left)));
}

}  // namespace

// Works in one pass: the text a*.t?\* becomes ^a.*\.t.\*$ with the anchors added.
std::string OvkVarSearch::translatePattern(const char* text)
{
    std::string out = "^";
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '*': out += ".*"; break;
        case '?': out += "."; break;
        case '.': out += "\\."; break;
        case '\\':
            out += '\\';
            // Steps over the escaped character so that the loop does not translate it as a
            // wildcard.
            if (p[1]) out += *++p;
            break;
        // Other characters keep their meaning in an extended regular expression, so [a becomes
        // ^[a$, which patternError() rejects for its open bracket.
        default: out += *p; break;
        }
    }
    return out + "$";
}

// Takes only the six comparison codes: lineExp() handles IS_NULL before this, and number rows have
// Contains and Matches made insensitive.
DvExp* OvkVarSearch::comparison(DvExp* left, DvExp* right) const
{
    dvCompareNullsType nulls = _searchState->nullsType;
    switch (_operator) {
    case EQ: return new DvEqExp(left, right, nulls);
    case NE: return new DvNeExp(left, right, nulls);
    case GT: return new DvGtExp(left, right, nulls);
    case LT: return new DvLtExp(left, right, nulls);
    case GE: return new DvGeExp(left, right, nulls);
    case LE: return new DvLeExp(left, right, nulls);
    default: FATAL_ASSERT_TEXT("FALSE");
    }
}

void OvkVarSearch::warnBadNumber(const char* value, const char* rest)
{
    // The resource text is a template: its "%s" take the two texts, nothing
    // else in it is interpreted.
    const char* templ = VkGetResource("ovkVarSearchBadNumber", "ovkVarSearchBadNumber");
    if (!templ) templ = "The value \"%s\" is not a number; \"%s\" was not read.";
    std::string text = VkFormatText(templ, {value, rest});
    getTheWarningDialog()->postText(text.c_str(), _baseWidget);
}

void OvkVarSearch::warnBadPattern(const char* text, const std::string& reason)
{
    // A template like the bad number's: its "%s" take the column, the text
    // and the reason.
    const char* templ = VkGetResource("ovkVarSearchBadPattern", "ovkVarSearchBadPattern");
    if (!templ) templ = "The %s row's pattern \"%s\" cannot be used (%s): nothing of that row is applied.";
    std::string message = VkFormatText(templ, {_label.c_str(), text, reason.c_str()});
    getTheWarningDialog()->postText(message.c_str(), _baseWidget);
}

DvExp* OvkVarSearch::numberCondition(const char* text)
{
    const char* start = skipBlanks(text);
    char* end = nullptr;
    double value = DvCLocale::toDouble(start, &end);
    const char* rest = skipBlanks(end);
    // Text after the number is reported but does not stop the condition: "12 km" warns about "km"
    // and still compares with 12. Blanks around a number are accepted silently.
    if (*rest) warnBadNumber(start, rest);
    // Nothing was read as a number. The line stays usable, unlike with a bad pattern, so a
    // continuation's condition can still apply alone.
    if (end == start) return nullptr;
    return comparison(_leftExp, new DvConstantExp(value));
}

DvExp* OvkVarSearch::stringCondition(const char* text, bool* usable)
{
    std::string value = text;
    bool lower = _searchState->ignoreCase;
    if (lower) {
        // Ignoring case needs both sides in lower case: the typed text here, the column's value
        // through the DvDowncaseExp below.
        for (char& c : value) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    std::string pattern;
    if (_operator == MATCHES) {
        // The node takes the pattern's text; one that does not compile
        // would match nothing, silently: the user is told instead.
        pattern = translatePattern(value.c_str());
        const std::string reason = patternError(pattern);
        if (!reason.empty()) {
            // The message shows the text as typed, not its lower-case or translated form.
            warnBadPattern(text, reason);
            *usable = false;
            return nullptr;
        }
    }
    DvExp* left = lower ? new DvDowncaseExp(_leftExp) : _leftExp;
    bool nullsNull = _searchState->nullsType == DV_NULLS_NULL;
    switch (_operator) {
    case EQ: return new DvEqExp(left, new DvConstantExp(value.c_str()), _searchState->nullsType);
    case CONTAINS: {
        DvExp* condition = new DvStrstrExp(left, new DvConstantExp(value.c_str()));
        // The text of a null is "?", and the only non-empty text it contains is "?" itself, so no
        // other Contains search needs the nulls taken out.
        return nullsNull && value == "?" ? excludingNulls(condition, left) : condition;
    }
    case MATCHES: {
        DvExp* condition = new DvRegexExp(left, new DvConstantExp(pattern.c_str()));
        return nullsNull && onlyWildcards(value) ? excludingNulls(condition, left) : condition;
    }
    default: FATAL_ASSERT_TEXT("FALSE");
    }
}

// A line applies whole or not at all: if its second row has a bad pattern, the condition already
// built for the first is dropped as well.
DvExp* OvkVarSearch::getExp()
{
    bool usable = true;
    DvExp* exp = lineExp(&usable);
    if (usable) return exp;
    dvDropUnheld(exp);
    return nullptr;
}

// Builds this row's condition by one of three routes, null test, chosen key or typed text, then
// calls itself on the continuation and joins the two.
DvExp* OvkVarSearch::lineExp(bool* usable)
{
    FATAL_ASSERT(_searchState);
    DvExp* condition = nullptr;
    if (_operator == IS_NULL) {
        condition = new DvIsNullExp(_leftExp);
    } else if (isKeyIndexColumn()) {
        Widget chosen = nullptr;
        XtVaGetValues(_ovkVarSearchIndexOptionMenu, XmNmenuHistory, &chosen, nullptr);
        // Positions count from 1 so that 0 can mean no key item was chosen. The third key has i =
        // 2, gives position 3 and is compared as key index 2.
        int position = 0;
        for (size_t i = 0; i < _indexItems.size(); ++i) {
            if (_indexItems[i] == chosen) position = static_cast<int>(i) + 1;
        }
        if (position == 0) return nullptr;  // "<Ignored>": the continuation does not count
        condition = comparison(_leftExp, new DvConstantExp(position - 1));
    } else {
        char* text = XmTextFieldGetString(_ovkVarSearchValue);
        std::string value = text ? text : "";
        // The text field hands out a copy that the caller must free; value has its own copy by
        // now.
        XtFree(text);
        // An empty field ends the line here as "<Ignored>" does, even when a continuation holds a
        // value.
        if (value.empty()) return nullptr;
        condition = _leftExp->type()->isSubClass(DvNumberType::getClassTypeId())
                        ? numberCondition(value.c_str())
                        : stringCondition(value.c_str(), usable);
    }
    if (_andOrType == NONE) return condition;
    FATAL_ASSERT(_andOrType == AND || _andOrType == OR);
    FATAL_ASSERT(_subSearch);
    // The continuation is asked even when this row gave no condition, so its own warnings also
    // appear. Three rows joined by And nest to the right: c1 AND (c2 AND c3).
    DvExp* next = _subSearch->lineExp(usable);
    if (!next) return condition;
    if (!condition) return next;
    if (_andOrType == AND) return new DvAndExp(condition, next);
    return new DvOrExp(condition, next);
}
