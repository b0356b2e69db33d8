// Opening a movie whose resource fork sits in an AppleDouble side file, by
// the container's entry count (1,024 to 65,535 entries; the largest side
// file is 787 KB). The cost per entry must stay the same: items_per_second
// flat across the counts, and a fitted complexity of N. Baseline: the same
// movie with a bare resource-file side file (the fixed cost of an open).
#include "movie/internal/MVstorage.h"
#include "tests/movie/storage/ResourceForkBuilder.h"
#include "tests/movie/storage/TempDir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>

#include <filesystem>
#include <string>

namespace {

constexpr uint32_t kAppleDouble = 0x00051607;

// A movie in a fresh folder whose side file holds `side`.
struct SideFileMovie {
    TempDir dir;
    std::string movie = dir.file("clip.mov");
    explicit SideFileMovie(const std::vector<unsigned char>& side)
    {
        writeBytes(movie, bytesOf("mdat"));
        std::filesystem::create_directories(dir.file(".HSResource"));
        writeBytes(dir.file(".HSResource/clip.mov"), side);
    }
};

const std::vector<unsigned char>& smallFork()
{
    static const std::vector<unsigned char> fork =
        buildResourceFile({{fourcc("moov"), 128, false, "", bytesOf("atom"), 0}});
    return fork;
}

void openAndClose(benchmark::State& state, const std::string& movie)
{
    for (auto _ : state) {
        MVstorage* s = nullptr;
        if (__mvS_CreateWithFile(movie.c_str(), O_RDONLY, &s) != 0 || !__mvS_Dual_Fork(s)) {
            state.SkipWithError("the fork did not open");
            break;
        }
        __mvS_Destroy(s);
    }
}

void BM_OpenBareFork(benchmark::State& state)
{
    SideFileMovie m(smallFork());
    openAndClose(state, m.movie);
}
BENCHMARK(BM_OpenBareFork)->Unit(benchmark::kMillisecond);

void BM_OpenContainerFork(benchmark::State& state)
{
    // Empty entries, then the fork: only the entry table grows.
    std::vector<TestAsdEntry> entries(static_cast<size_t>(state.range(0) - 1), TestAsdEntry{4, {}});
    entries.push_back({2, smallFork()});
    SideFileMovie m(buildContainer(kAppleDouble, entries));
    openAndClose(state, m.movie);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenContainerFork)
    ->Arg(1024)
    ->Arg(8192)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
