// Interning a million random texts, against inserting them into a
// std::unordered_set<std::string>.
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "lib/dv/misc/DvQuarkTable.h"

namespace {

const std::vector<std::string>& randomTexts()
{
    // Built once, on the first call. The fixed seed gives both benchmarks the same texts on every
    // run.
    static std::vector<std::string> texts = [] {
        std::mt19937 rng(3);
        // Both bounds are inclusive, so a text has 4 to 20 lowercase letters. Short ones can
        // repeat.
        std::uniform_int_distribution<int> len(4, 20), ch('a', 'z');
        std::vector<std::string> t;
        for (int i = 0; i < 1000000; i++) {
            std::string s(size_t(len(rng)), ' ');
            for (char& c : s) c = char(ch(rng));
            t.push_back(s);
        }
        return t;
    }();
    return texts;
}

// Forces the build during static initialization, before main; the comma drops the reference and
// yields true.
const bool textsBuilt = (randomTexts(), true);

void BM_Intern_QuarkTable(benchmark::State& state)
{
    const auto& texts = randomTexts();
    for (auto _ : state) {
        // A fresh table per iteration: a kept one would already hold every text from the second
        // pass on.
        DvQuarkTable table;
        for (const std::string& s : texts) benchmark::DoNotOptimize(table.add(s.c_str()));
    }
}
BENCHMARK(BM_Intern_QuarkTable)->Unit(benchmark::kMillisecond);

void BM_Intern_UnorderedSet(benchmark::State& state)
{
    const auto& texts = randomTexts();
    for (auto _ : state) {
        std::unordered_set<std::string> set;
        for (const std::string& s : texts) benchmark::DoNotOptimize(set.insert(s));
    }
}
BENCHMARK(BM_Intern_UnorderedSet)->Unit(benchmark::kMillisecond);

}  // namespace
