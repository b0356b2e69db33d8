// Parsing a generated 2 MB configuration (100 declared variables, 200
// computed columns of 20 operators each, enumerated keys with 200,000
// values) into the configuration model, against lexing the same file alone
// with the grammar's keyword lists (every value made and freed), the two
// alternated in each iteration: "lex_ratio", target at most 1.5.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/dv/DvBenchPair.h"
#include "lib/parser/CfLex.h"
#include "terrov/parser/Parser.h"
#include "terrov/parser/ParserHolder.h"
#include "terrov/parser/ParserViewer.h"
#include "terrov/viewer/TerrovViewerSettings.h"

namespace {

// The least a viewer needs for parsing: real settings for the parser to fill, while building
// graphics and showing do nothing, so no drawing enters the timing.
class BenchViewer : public ParserViewer {
public:
    TerrovViewerSettings& settings() override { return _settings; }
    void buildGraphics() override {}
    void show() override {}

private:
    TerrovViewerSettings _settings;
};

// Stands in for the application around the parser. Errors go to stderr; resources, file monitoring
// and timeouts are stubs, so a timeout procedure passed in is never called.
class BenchHolder : public ParserHolder {
public:
    void setBasicTitle(const char*) override {}
    void postError(const char* text, const char*) override { std::fprintf(stderr, "%s\n", text); }
    // The holder owns the viewer it returns. The pointer stays valid until the next call or the
    // holder's destruction; the first call deletes a null pointer, which does nothing.
    ParserViewer* createViewer(const char*) override
    {
        delete _viewer;
        _viewer = new BenchViewer;
        return _viewer;
    }
    const char* getResource(const char*, const char*) override { return nullptr; }
    VkCallbackObject* monitorFile(const char*, const char*) override { return nullptr; }
    unsigned long addNoEventTimeOut(unsigned long, ParserTimeOutProc, void*) override { return 1; }
    void removeNoEventTimeOut(unsigned long) override {}
    ~BenchHolder() override { delete _viewer; }

private:
    BenchViewer* _viewer = nullptr;
};

// Indexed by o % 4, so the 20 operators of an expression are 10 additions, 5 subtractions and 5
// multiplications, which mixes precedence levels.
const char* const OPERATORS[] = {" + ", " - ", " * ", " + "};

struct Config {
    std::string path;
    size_t bytes = 0;

    Config()
    {
        std::string text = "input {\n  file \"bench.data\";\n";
        for (int i = 0; i < 100; i++) text += "  double v" + std::to_string(i) + ";\n";
        for (int k = 0; k < 4; k++) {
            text += "  key int k" + std::to_string(k) + " {";
            // The values rise by 7 from 1000000 to 1349993, so they are distinct within a key and
            // all have seven digits. The four keys list the same numbers.
            for (int i = 0; i < 50000; i++) {
                // No separator precedes the first value, and every tenth one starts a new line.
                if (i) text += i % 10 ? ", " : ",\n    ";
                text += std::to_string(1000000 + i * 7);
            }
            text += "};\n";
        }
        text += "}\nexpressions {\n";
        // The remainders keep every operand among the declared v0 to v99. Column c0 begins v0 + v0
        // - v13 * v26 + v39; c100 repeats the expression of c0, since both remainders come round
        // after 100 columns.
        for (int c = 0; c < 200; c++) {
            text += "  double c" + std::to_string(c) + " = v" + std::to_string(c % 100);
            for (int o = 0; o < 20; o++)
                text += OPERATORS[o % 4] + std::string("v") + std::to_string((c * 7 + o * 13) % 100);
            text += ";\n";
        }
        text += "}\nview map { title \"bench\"; }\n";
        char name[] = "/tmp/parserbenchXXXXXX";
        int fd = mkstemp(name);
        // The descriptor is tested first, so nothing is written if the file couldn't be created.
        if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) std::abort();
        close(fd);
        path = name;
        bytes = text.size();
    }
    ~Config() { unlink(path.c_str()); }
};

const Config& config()
{
    static Config c;
    return c;
}

void parseAndBuild(benchmark::State& state, BenchHolder& holder)
{
    // A new parser for each call builds the model from nothing, and its destruction at the end of
    // the function is part of the call.
    Parser parser(&holder);
    if (!parser.parseFile(config().path.c_str(), nullptr)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(parser.getKeyVars());
}

// The baseline: the same lexer and keyword lists, every token read and its
// text freed.
void lexOnly()
{
    ParserValue value;
    CfLex lexer(&value, &Parser::standardTokens, nullptr, 0);
    // The lexer starts with no keywords and gets the grammar's own list before the file is pushed,
    // so words are matched as keywords from the first token on.
    lexer.pushKeywords(Parser::baseKeywords, Parser::nBaseKeywords);
    lexer.pushFile(config().path.c_str(), 1);
    long tokens = 0;
    // Only these two kinds carry allocated text; freeing it after other tokens would treat a
    // number's bytes as a pointer.
    for (int token; (token = lexer._yylex()) != 0; tokens++)
        if (token == Parser::standardTokens.t_string || token == Parser::standardTokens.t_quotedString)
            std::free(value.text);
    benchmark::DoNotOptimize(tokens);
}

void BM_ParseVsLex(benchmark::State& state)
{
    // The holder outlives the rounds, so the viewer of one round is deleted when the next parse
    // creates its own.
    BenchHolder holder;
    DvBenchPair pair(state);
    for (auto _ : state) {
        // Lexing and parsing alternate within each round, so slow drifts in machine speed affect
        // both sides alike.
        pair.baseline("lex", lexOnly);
        pair.library([&] { parseAndBuild(state, holder); });
    }
    pair.report(double(config().bytes));
}

DV_BENCH_ROUNDS(BM_ParseVsLex, 40, 5);

}  // namespace
