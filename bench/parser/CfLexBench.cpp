// Lexing a generated 5 MB configuration (all three sections, 200 distinct
// names, numbers of every form, quoted strings, comments) with the
// configuration lexer, against a plain scanner over the same text that
// finds the same tokens, converts numbers with strtol/strtod, copies every
// identifier and string and finds keywords in a hash map.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "lib/parser/CfLex.h"

namespace {

// Both benchmarks number these words the same way: the word at index i gets token code 300 + i, so
// "input" is 300 and "count", the last of 44, is 343. The generated column names contain an
// underscore and digits, so none of them matches a keyword.
const char* const keywordWords[] = {
    "input", "file", "separator", "backslash", "monitor", "expressions", "view", "map", "title",
    "color", "colors", "scale", "buckets", "height", "level", "legend", "filter", "message", "execute",
    "slider", "across", "by", "from", "to", "key", "enum", "format", "int", "float", "double",
    "string", "date", "unique", "array", "hierarchy", "outlines", "gfx", "null", "normalize",
    "sum", "min", "max", "average", "count"};
constexpr int N_KEYWORDS = int(sizeof keywordWords / sizeof keywordWords[0]);

// The codes run from 257 to 267, above every single-byte character code and below the keyword
// codes that start at 300, so the ranges can't overlap.
enum { T_STRING = 257, T_QUOTED, T_INT, T_FLOAT, T_CHAR, T_OROR, T_ANDAND, T_EQ, T_NE, T_LE, T_GE };
// The initializer is positional and its order differs from the enum's (T_CHAR comes before T_INT,
// T_ANDAND before T_OROR), so it has to follow the field order of __LexStdTokens.
const __LexStdTokens stdTokens = {T_STRING, T_QUOTED, T_CHAR, T_INT, T_FLOAT, T_ANDAND,
                                  T_OROR,   T_EQ,     T_NE,   T_LE,  T_GE};

struct Config {
    std::string path;
    size_t bytes = 0;

    // Builds the whole text in memory, then writes it once to a unique temporary file. The fixed
    // seed repeats the same random sequence on each run, which keeps results comparable.
    Config()
    {
        char pattern[] = "/tmp/cflexbench.XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        path = pattern;
        std::mt19937 rng(11);
        std::vector<std::string> names;
        // Two of every three names end in "Value": column_0x, column_1Value, column_2Value,
        // column_3x.
        for (int i = 0; i < 200; i++) names.push_back("column_" + std::to_string(i) + (i % 3 ? "Value" : "x"));
        auto name = [&] { return names[rng() % names.size()]; };
        std::string text;
        // The size is tested only between rounds, so the text ends after a complete view section,
        // somewhat past 5,242,880 bytes.
        while (text.size() < 5 * 1024 * 1024) {
            text += "# generated section\ninput {\n  file \"data/regions.txt\";\n  separator ',';\n";
            for (int i = 0; i < 20; i++)
                text += "  int " + name() + "; double " + name() + "; # declared\n";
            text += "}\nexpressions {\n";
            for (int i = 0; i < 20; i++) {
                // Each line mixes number forms: a draw of 742 gives 742.5e-2, the hex digits are
                // four decimal ones (1000 to 9999), and 017 is octal. The string holds escaped
                // quotes, so a scanner can't stop at the first quote it meets.
                text += "  double " + name() + " = " + name() + " * " + std::to_string(rng() % 1000) + ".5e-2 + 0x" +
                        std::to_string(rng() % 9000 + 1000) + " - 017 / (" + name() + " >= 1.25) && " + name() +
                        " != \"text \\\"quoted\\\" \\x41\";\n";
            }
            text += "}\nview map {\n  title \"Sales by region\";\n  color scale 0 \"red\" 100.0 \"blue\" 1e3 \"green\";\n";
            for (int i = 0; i < 10; i++)
                text += "  message \"%s has %d\" " + name() + ", " + name() + "; filter " + name() + " <= " +
                        std::to_string(rng() % 100) + " || `" + name() + "` == .75;\n";
            text += "}\n";
        }
        // A partial write aborts, because bytes must equal the file's length: it sets the
        // throughput figure and the read size in BM_PlainScanner.
        if (write(fd, text.data(), text.size()) != ssize_t(text.size())) std::abort();
        close(fd);
        bytes = text.size();
    }
    ~Config() { unlink(path.c_str()); }
};

Config& config()
{
    // Built on the first call and shared by both benchmarks; its destructor removes the file at
    // normal program exit.
    static Config file;
    return file;
}

void BM_CfLex(benchmark::State& state)
{
    Config& file = config();
    std::vector<__LexKeyword> keywords;
    for (int i = 0; i < N_KEYWORDS; i++) keywords.push_back({keywordWords[i], 300 + i, nullptr});
    size_t tokens = 0;
    for (auto _ : state) {
        // The lexer stores a token's value here through the pointer it is given. The token code
        // tells which member is valid, so text may be read only after T_STRING or T_QUOTED.
        union {
            char* text;
            int i;
            double d;
            char c;
        } value;
        // A new lexer for each iteration starts again at the top of the file; its construction and
        // the file reading are part of the measured time.
        CfLex lexer(&value, &stdTokens, keywords.data(), N_KEYWORDS);
        lexer.pushFile(file.path.c_str(), 1);
        // Token 0 ends the input and isn't counted. The caller owns the text of strings and
        // identifiers and frees it here, or each iteration would leak them.
        for (int t; (t = lexer._yylex()) != 0; tokens++)
            if (t == T_STRING || t == T_QUOTED) std::free(value.text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.bytes));
    state.SetItemsProcessed(int64_t(tokens));
    // tokens adds up over all iterations, so the division gives the count for one pass, to be
    // compared with the same counter of BM_PlainScanner.
    state.counters["tokens_per_run"] = double(tokens) / double(state.iterations());
}
BENCHMARK(BM_CfLex)->Unit(benchmark::kMillisecond);

// The plain scanner: the same tokens, the same conversions and copies.
size_t plainScan(const char* p, const std::unordered_map<std::string_view, int>& keywords)
{
    // The text must end in a null character: it stops the main loop and bounds the one-character
    // lookaheads.
    size_t tokens = 0;
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (*p) {
        char c = *p;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            p++;
            continue;
        }
        if (c == '#') {
            while (*p && *p != '\n') p++;
            continue;
        }
        // Blanks and comments have been skipped by now, so exactly one token starts here, and the
        // branch taken must move p past it.
        tokens++;
        if (isLetter(c)) {
            const char* start = p;
            while (isLetter(*p) || isDigit(*p) || *p == '_') p++;
            std::string_view word(start, size_t(p - start));
            // The lookup uses a view into the text and copies nothing; only a word that isn't a
            // keyword is duplicated, then freed at once.
            if (keywords.find(word) == keywords.end()) std::free(strndup(start, word.size()));
        } else if (isDigit(c) || (c == '.' && isDigit(p[1]))) {
            const char* start = p;
            bool floating = false;
            // Hex numbers bypass the loop below, where a hex digit e would be taken for an
            // exponent.
            if (c == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
            else {
                // This loop only decides between integer and floating. In 742.5e-2 the point sets
                // the flag, and at the e the sign is stepped over so that the exponent digits are
                // reached.
                while (isDigit(*p) || *p == '.' || *p == 'e' || *p == 'E') {
                    if (*p == '.' || *p == 'e' || *p == 'E') floating = true;
                    if ((*p == 'e' || *p == 'E') && (p[1] == '-' || p[1] == '+')) p++;
                    p++;
                }
            }
            char* end;
            if (floating) benchmark::DoNotOptimize(std::strtod(start, &end));
            else benchmark::DoNotOptimize(std::strtol(start, &end, 0));
            // The conversion decides where the token ends, whatever p reached above. Base 0 lets
            // strtol read 017 as 15 and take the 0x prefix.
            p = end;
        } else if (c == '"' || c == '`') {
            std::string text;
            for (p++; *p && *p != c; p++) {
                // A backslash is dropped and the next character kept as it stands, so an escaped
                // quote doesn't end the string.
                if (*p == '\\' && p[1]) p++;
                text += *p;
            }
            // At the end of the text there is no closing quote to step over.
            if (*p) p++;
            std::free(strdup(text.c_str()));
        } else if (c == '\'') {
            // A quoted character such as ',' takes three bytes; otherwise the quote counts as a
            // token by itself. Testing p[1] first keeps p[2] from being read beyond the
            // terminator.
            p += p[1] && p[2] == '\'' ? 3 : 1;
        } else if ((c == '=' || c == '!' || c == '<' || c == '>') && p[1] == '=') {
            p += 2;
        } else if ((c == '&' || c == '|') && p[1] == c) {
            p += 2;
        } else {
            p++;
        }
    }
    return tokens;
}

void BM_PlainScanner(benchmark::State& state)
{
    Config& file = config();
    std::unordered_map<std::string_view, int> keywords;
    // The map's keys are views of string literals, which live as long as the program.
    for (int i = 0; i < N_KEYWORDS; i++) keywords.emplace(keywordWords[i], 300 + i);
    size_t tokens = 0;
    std::string text;
    for (auto _ : state) {
        // The file is read again in every iteration, so this side pays for its input too, as the
        // lexer does.
        FILE* f = std::fopen(file.path.c_str(), "r");
        text.resize(file.bytes);
        if (std::fread(&text[0], 1, file.bytes, f) != file.bytes) std::abort();
        std::fclose(f);
        tokens += plainScan(text.c_str(), keywords);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.bytes));
    state.SetItemsProcessed(int64_t(tokens));
    state.counters["tokens_per_run"] = double(tokens) / double(state.iterations());
}
BENCHMARK(BM_PlainScanner)->Unit(benchmark::kMillisecond);

}  // namespace
