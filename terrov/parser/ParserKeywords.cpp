// The tables the grammar hands its lexer: the numbers of the standard
// tokens, the base keywords (pushed for the whole parse) and the option
// keyword (pushed inside an options statement only). The lexer fills in
// each entry's key the first time the list is pushed.
#include "lib/parser/LexKeyword.h"
#include "lib/parser/LexStdTokens.h"
#include "terrov/parser/Parser.h"
#include "terrov/parser/ParserGrammar.hpp"

namespace {

typedef grammar::ParserGrammar::token T;

}  // namespace

const __LexStdTokens Parser::standardTokens = {
    T::t_string, T::t_quotedString, T::t_char,  T::t_int, T::t_float, T::t_andAnd,
    T::t_orOr,   T::t_eq,           T::t_ne,    T::t_le,  T::t_ge};

__LexKeyword Parser::baseKeywords[] = {
    {"on", T::k_on, nullptr},
    {"off", T::k_off, nullptr},
    {"input", T::k_input, nullptr},
    {"expressions", T::k_expressions, nullptr},
    {"options", T::k_options, nullptr},
    {"file", T::k_file, nullptr},
    {"key", T::k_key, nullptr},
    {"enum", T::k_enum, nullptr},
    {"null", T::k_null, nullptr},
    {"view", T::k_view, nullptr},
    {"separator", T::k_separator, nullptr},
    {"backslash", T::k_backslash, nullptr},
    {"map", T::k_map, nullptr},
    {"objects", T::k_objects, nullptr},
    {"outlines", T::k_outlines, nullptr},
    {"level", T::k_level, nullptr},
    {"height", T::k_height, nullptr},
    {"color", T::k_color, nullptr},
    {"colors", T::k_colors, nullptr},
    {"normalize", T::k_normalize, nullptr},
    {"slider", T::k_slider, nullptr},
    {"date", T::k_date, nullptr},
    {"from", T::k_from, nullptr},
    {"to", T::k_to, nullptr},
    {"by", T::k_by, nullptr},
    {"across", T::k_across, nullptr},
    {"scale", T::k_scale, nullptr},
    {"buckets", T::k_buckets, nullptr},
    {"label", T::k_label, nullptr},
    {"legend", T::k_legend, nullptr},
    {"execute", T::k_execute, nullptr},
    {"message", T::k_message, nullptr},
    {"summary", T::k_summary, nullptr},
    {"datapoints", T::k_datapoints, nullptr},
    {"filter", T::k_filter, nullptr},
    {"title", T::k_title, nullptr},
    {"double", T::k_double, nullptr},
    {"float", T::k_float, nullptr},
    {"int", T::k_int, nullptr},
    {"dataString", T::k_dataString, nullptr},
    {"string", T::k_string, nullptr},
    {"divide", T::k_divide, nullptr},
    {"modulus", T::k_modulus, nullptr},
    {"isNull", T::k_isNull, nullptr}};

const int Parser::nBaseKeywords = sizeof(baseKeywords) / sizeof(baseKeywords[0]);

__LexKeyword Parser::inputOptionKeywords[] = {{"monitor", T::k_monitor, nullptr}};

const int Parser::nInputOptionKeywords = 1;
