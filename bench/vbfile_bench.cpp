// Sequential scan of a catalog-sized file of 54-byte records: through numbered files
// (GetRecord in a loop) against plain 54-byte read() calls on the same file.
#include "platform/vbfile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRecLen = 54;
// Together with kRecLen this makes a file of 54,000,000 bytes.
constexpr int kRecords = 1'000'000;

// The file, written once per run.
const std::string& RecordFile() {
    // Declared before the path, the directory exists when the file is written into it. Both
    // statics are set up on the first call, which each benchmark makes ahead of its timed loop.
    static QTemporaryDir dir;
    static const std::string path = [] {
        std::string p = dir.path().toStdString() + "/BENCH.DAT";
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) std::abort();
        // One chunk is 10,000 records, 540,000 bytes, and is written 100 times. kRecords must stay
        // a multiple of 10,000, or the file would hold more records than the scans read.
        std::vector<char> chunk(static_cast<size_t>(kRecLen) * 10'000);
        for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>('A' + i % 26);
        for (int written = 0; written < kRecords; written += 10'000) {
            if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
                std::abort();
        }
        ::close(fd);
        return p;
    }();
    return path;
}

void BM_GetRecordScan(benchmark::State& state) {
    const std::string& path = RecordFile();
    char record[kRecLen];
    for (auto _ : state) {
        // Each pass takes a number, opens, scans and closes, so the timing includes the open and
        // the close, as in the plain scan.
        int16_t n = vb::FreeFile();
        vb::Open(n, path, vb::ModeRandom, kRecLen);
        // Record numbers start at 1, so the last one read is kRecords itself.
        for (int r = 1; r <= kRecords; ++r) {
            vb::GetRecord(n, r, record);
            benchmark::DoNotOptimize(record);
        }
        vb::Close(n);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_PlainReadScan(benchmark::State& state) {
    const std::string& path = RecordFile();
    char record[kRecLen];
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) state.SkipWithError("open failed");
        for (int r = 0; r < kRecords; ++r) {
            // read() moves the file offset on by itself, so consecutive calls return consecutive
            // records without a seek, at one system call per record.
            if (::read(fd, record, kRecLen) != kRecLen) state.SkipWithError("short read");
            benchmark::DoNotOptimize(record);
        }
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_GetRecordScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
