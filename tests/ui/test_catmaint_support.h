#pragma once
// Shared pieces of the catalog maintenance and catalog setup tests: a clean program state
// on temporary directories, scripted message boxes, and small catalogs written through
// the store.
#include "mainwin/mainstate.h"
#include "platform/vbfile.h"
#include "store/appsettings.h"
#include "store/catalog.h"
#include "store/fileopen.h"
#include "store/keyindex.h"
#include "store/macros.h"
#include "store/reportformat.h"
#include "store/settings.h"
#include "store/windowhelpers.h"
#include "support/scripted_msgbox.h"
#include "support/temp_dirs.h"

#include <signal.h>
#include <sys/resource.h>

#include <map>
#include <string>
#include <vector>

// While alive, no file of this process may grow past bytes: a write beyond fails with
// EFBIG as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

struct TestCatalogEntry {
    std::map<int, std::string> fields;  // field number -> text
    float status = ENTRY_ACTIVE;
    float next = 0, prev = 0, memo = 0;
};

class CatalogWindowTest : public TempDirsTest {
protected:
    void SetUp() override {
        resetCatalogState();
        resetSettingsState();
        resetMainState();
        resetMacroState();
        resetWindowHelpersState();
        TempDirsTest::SetUp();
        InitCatExtensions();
        InitTextMetrics();
        gAppSettings = AppSettings{};
        MainWindowHooks hooks;
        hooks.disableCatalogCommands = [this] { ++disabledCommands; };
        SetMainWindowHooks(hooks);
    }
    void TearDown() override {
        gDatFile = 0;
        resetWindowHelpersState();
        resetCatalogState();
        TempDirsTest::TearDown();
    }

    // Writes dir/NAME.DAT and NAME.SET: lengths by field number, options by field number,
    // default settings, and the entries.
    static void MakeCatalog(const std::string& dir, const std::string& name,
                            const std::map<int, int>& lengths,
                            const std::vector<TestCatalogEntry>& entries = {},
                            const std::map<int, int16_t>& options = {}) {
        FieldDefs defs;
        CatHeader header;
        SetBlankDefinition(defs, header);
        for (const auto& [field, length] : lengths) header.Length[field] = static_cast<int16_t>(length);
        for (const auto& [field, option] : options) defs[field].Option = option;
        header.RecLen = ComputeRecLen(header);
        header.Count = static_cast<float>(entries.size());
        const std::string saved = gCatalogDir;
        gCatalogDir = dir;
        CatSettings settings;
        WriteCatSettings(name, settings);
        gCatalogDir = saved;
        WriteCatalogDefinition(dir + "/" + name, defs, header);
        const int16_t file = OpenFileChecked(dir + "/" + name + ".DAT", vb::ModeBinary);
        ASSERT_NE(file, 0);
        float n = 0;
        for (const TestCatalogEntry& e : entries) {
            Entry entry;
            entry.Status = e.status;
            for (int i = 0; i < kFieldCount; ++i) {
                if (header.Length[i] == 0) continue;
                auto it = e.fields.find(i);
                entry.Fields[i] = it == e.fields.end() ? std::string() : it->second;
                entry.Fields[i].resize(static_cast<size_t>(header.Length[i]), ' ');
            }
            entry.NextLink = e.next;
            entry.PrevLink = e.prev;
            entry.MemoNo = e.memo;
            WriteEntry(entry, header, ++n, file);
        }
        vb::Close(file);
    }

    // Opens dir/NAME as the current catalog the way start-up does.
    static void OpenAsCurrent(const std::string& dir, const std::string& name) {
        gCatalogDir = dir;
        gDatFile = OpenCatalog(dir, name);
        ASSERT_NE(gDatFile, 0);
        gCurCatalog = name;
        ReadCatSettings(name, gCatSettings);
    }

    static bool Exists(const std::string& path) { return FileExists(path); }

    ScriptedMsgBox msg;
    int disabledCommands = 0;
};
