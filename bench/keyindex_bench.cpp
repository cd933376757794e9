// Key-index costs: building one field's index over a million entries (the sort's first
// pass), and the key work of one save on a small and on a large catalog. A save's cost
// should hardly depend on the catalog's size: the large catalog should cost at most twice
// the small one.
#include "companion/ndx.h"
#include "platform/vbfile.h"
#include "store/catalog.h"
#include "store/keyindex.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kKeyFields = 3;
constexpr int kFieldLength = 20;

std::string RandomText(std::mt19937& rng) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<int> length(6, kFieldLength);
    std::uniform_int_distribution<int> letter(0, sizeof letters - 2);
    std::string text(static_cast<size_t>(length(rng)), ' ');
    for (char& c : text) c = letters[letter(rng)];
    text.resize(kFieldLength, ' ');
    return text;
}

// A catalog of three key fields of 20 characters, its entries written to NAME.DAT and,
// when withIndexes, its three key indexes filled. Made once per size and kept for the run.
class BenchCatalog {
public:
    BenchCatalog(int entries, bool withIndexes) : name_("BENCH" + std::to_string(entries)) {
        for (int f = 0; f < kKeyFields; ++f) {
            header_.Length[f] = kFieldLength;
            defs_[f].Option = FIELD_KEY;
            defs_[f].Name = "Key " + std::to_string(f);
            defs_[f].Name.resize(kFieldNameLen, ' ');
        }
        header_.RecLen = ComputeRecLen(header_);
        Select();
        datFile_ = vb::FreeFile();
        vb::Open(datFile_, dir_.filePath(QString::fromStdString(name_ + ".DAT")).toStdString(),
                 vb::ModeBinary);
        std::mt19937 rng(12345);
        Entry entry;
        entry.Status = ENTRY_ACTIVE;
        IndexSlots indexSlots;
        if (withIndexes) OpenKeyIndexes(indexSlots);
        for (int n = 1; n <= entries; ++n) {
            for (int f = 0; f < kKeyFields; ++f) entry.Fields[f] = RandomText(rng);
            WriteEntry(entry, header_, static_cast<float>(n), datFile_);
            if (withIndexes) AddEntryKeys(indexSlots, entry, static_cast<float>(n));
        }
        if (withIndexes) CloseKeyIndexes(indexSlots);
        header_.Count = static_cast<float>(entries);
        WriteCatHeader(datFile_, header_);
        gCatHeader = header_;
        gDatFile = datFile_;
    }

    // Makes this catalog the open one.
    void Select() {
        gCatalogDir = dir_.path().toStdString();
        gCurCatalog = name_;
        gCatHeader = header_;
        gFieldDef = defs_;
        gDatFile = datFile_;
    }

    const CatHeader& header() const { return header_; }
    const FieldDefs& defs() const { return defs_; }
    int16_t datFile() const { return datFile_; }
    const std::string& name() const { return name_; }

private:
    QTemporaryDir dir_;
    std::string name_;
    CatHeader header_;
    FieldDefs defs_;
    int16_t datFile_ = 0;
};

BenchCatalog& Catalog(int entries, bool withIndexes) {
    static std::map<std::pair<int, bool>, std::unique_ptr<BenchCatalog>> made;
    auto& slot = made[{entries, withIndexes}];
    if (!slot) slot = std::make_unique<BenchCatalog>(entries, withIndexes);
    slot->Select();
    return *slot;
}

void BM_BuildFieldIndex(benchmark::State& state) {
    BenchCatalog& catalog = Catalog(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildFieldIndex(0, catalog.header(), catalog.defs(),
                                                 catalog.datFile(), catalog.name()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildFieldIndex)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Entries picked at random from the open catalog, read before the timing starts.
std::vector<std::pair<float, Entry>> PickEntries(int entries, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(1, entries);
    std::vector<std::pair<float, Entry>> picked(50000);
    for (auto& [n, entry] : picked) {
        n = static_cast<float>(pick(rng));
        ReadEntry(entry, gCatHeader, n, gDatFile);
    }
    return picked;
}

// One save's key work: the old keys out and the new keys in, in all three indexes, with
// the indexes held open as a save holds them. Cold: the pages each save touches have
// mostly not been read (nor, the transaction being one, journalled) yet by this open.
// Warm: one untimed pass over the same entries first, so that the timing shows the B-tree
// work alone.
void SaveKeyWork(benchmark::State& state, bool warm) {
    const int entries = static_cast<int>(state.range(0));
    Catalog(entries, true);
    const auto picked = PickEntries(entries, 777);
    IndexSlots indexSlots;
    OpenKeyIndexes(indexSlots);
    if (warm) {
        for (const auto& [n, entry] : picked) {
            DeleteEntryKeys(indexSlots, entry, n);
            AddEntryKeys(indexSlots, entry, n);
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto& [n, entry] = picked[i++ % picked.size()];
        DeleteEntryKeys(indexSlots, entry, n);
        AddEntryKeys(indexSlots, entry, n);
    }
    CloseKeyIndexes(indexSlots);
}

void BM_SaveKeyWork(benchmark::State& state) { SaveKeyWork(state, false); }
BENCHMARK(BM_SaveKeyWork)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_SaveKeyWorkWarm(benchmark::State& state) { SaveKeyWork(state, true); }
BENCHMARK(BM_SaveKeyWorkWarm)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The whole span of one save: open the three indexes, the key work, close (commit).
void BM_SaveWithOpenAndClose(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    Catalog(entries, true);
    const auto picked = PickEntries(entries, 778);
    size_t i = 0;
    for (auto _ : state) {
        const auto& [n, entry] = picked[i++ % picked.size()];
        IndexSlots indexSlots;
        OpenKeyIndexes(indexSlots);
        DeleteEntryKeys(indexSlots, entry, n);
        AddEntryKeys(indexSlots, entry, n);
        CloseKeyIndexes(indexSlots);
    }
}
BENCHMARK(BM_SaveWithOpenAndClose)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir runtimeDir;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
    }
    QApplication app(argc, argv);
    InitIndexes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    InitIndexes();
    return 0;
}
