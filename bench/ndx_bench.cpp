// Building an index: a million keys added between one open and its close, as a re-index
// or a sort build of a large catalog does. Reports the time per key.
#include "companion/ndx.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <random>
#include <string>
#include <vector>

namespace {

// The fixed seed gives the same keys in the same order on each run with a given standard library,
// so timings of separate runs can be compared.
std::vector<std::string> RandomKeys(size_t count) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> length(10, 20);
    // In ASCII this range (65 to 122) also holds the six characters between 'Z' and 'a', such as
    // '[' and '_', so keys are not letters alone.
    std::uniform_int_distribution<int> letter('A', 'z');
    std::vector<std::string> keys(count);
    for (std::string& key : keys) {
        key.resize(static_cast<size_t>(length(random)));
        for (char& c : key) c = static_cast<char>(letter(random));
    }
    return keys;
}

void BM_AddKeysInOneOpen(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<std::string> keys = RandomKeys(count);
    QTemporaryDir dir;
    const std::string path = dir.filePath("BENCHX00.WDX").toStdString();
    for (auto _ : state) {
        int16_t handle = -1;
        if (OpenNDX(handle, path, NDX_MODE_CREATE) != NDX_OK) {
            // SkipWithError does not leave the loop by itself; the break does, before a key is
            // added through a handle that was not opened.
            state.SkipWithError("open failed");
            break;
        }
        for (size_t i = 0; i < count; ++i) {
            // Entry numbers start at 1: keys[0] goes in as entry 1. The break on failure leaves
            // only this inner loop, so the index is still closed below.
            if (AddKey(handle, keys[i], static_cast<int32_t>(i + 1), 0) != NDX_OK) {
                state.SkipWithError("AddKey failed");
                break;
            }
        }
        if (CloseNDX(handle) != NDX_OK) state.SkipWithError("close failed");
    }
    // The invariant rate is keys times iterations over the elapsed time, and kInvert turns it into
    // seconds per key: 1,000,000 keys in 2 s show as 2 microseconds.
    state.counters["per_key"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}

void BM_WalkAllKeys(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<std::string> keys = RandomKeys(count);
    QTemporaryDir dir;
    const std::string path = dir.filePath("WALKX00.WDX").toStdString();
    int16_t handle = -1;
    OpenNDX(handle, path, NDX_MODE_CREATE);
    for (size_t i = 0; i < count; ++i) AddKey(handle, keys[i], static_cast<int32_t>(i + 1), 0);
    CloseNDX(handle);
    // Filling, closing and reopening all come before the timed loop, which therefore measures the
    // walk alone.
    OpenNDX(handle, path, NDX_MODE_OPEN);
    for (auto _ : state) {
        int32_t entry = 0;
        for (int32_t r = GetFirst(handle, entry); r == NDX_OK; r = GetNext(handle, entry)) {
            benchmark::DoNotOptimize(entry);
        }
    }
    CloseNDX(handle);
    state.counters["per_key"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_AddKeysInOneOpen)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAllKeys)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
