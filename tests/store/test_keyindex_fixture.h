#pragma once
// A small catalog in a temporary directory for the key-index tests: its definition in
// the open-catalog globals, its entries in NAME.DAT open as gDatFile.
#include "companion/ndx.h"
#include "platform/vbfile.h"
#include "store/catalog.h"
#include "store/gauge.h"
#include "store/keyindex.h"
#include "store/windowhelpers.h"
#include "support/scripted_msgbox.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

struct FieldSpec {
    int16_t length;
    int16_t option;
};

class KeyIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        resetCatalogState();
        resetKeyIndexState();
        resetGaugeState();
        resetWindowHelpersState();
        InitIndexes();
        gCatalogDir = dir_.path().toStdString();
        gCurCatalog = "COINS";
    }

    void TearDown() override {
        if (gDatFile != 0) vb::Close(gDatFile);
        gDatFile = 0;
        InitIndexes();
        resetGaugeState();
        resetCatalogState();
    }

    // Fields 0, 1, ... get the given lengths and options; the others are unused.
    void Define(const std::vector<FieldSpec>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            gCatHeader.Length[i] = fields[i].length;
            gFieldDef[i].Option = fields[i].option;
            gFieldDef[i].Name = "Field " + std::to_string(i);
            gFieldDef[i].Name.resize(kFieldNameLen, ' ');
        }
        gCatHeader.RecLen = ComputeRecLen(gCatHeader);
        gDatFile = vb::FreeFile();
        vb::Open(gDatFile, Path("COINS.DAT"), vb::ModeBinary);
        WriteCatHeader(gDatFile, gCatHeader);
    }

    // An entry whose used fields hold the texts given (padded to their lengths).
    Entry MakeEntry(const std::vector<std::string>& texts) const {
        Entry entry;
        entry.Status = ENTRY_ACTIVE;
        for (int f = 0; f < kFieldCount; ++f) {
            if (gCatHeader.Length[f] == 0) continue;
            std::string text = static_cast<size_t>(f) < texts.size() ? texts[f] : std::string();
            text.resize(gCatHeader.Length[f], ' ');
            entry.Fields[f] = text;
        }
        return entry;
    }

    // Appends entries to the catalog and raises its count.
    void Append(const std::vector<std::vector<std::string>>& entries) {
        for (const auto& texts : entries) {
            Entry entry = MakeEntry(texts);
            gCatHeader.Count += 1;
            WriteEntry(entry, gCatHeader, gCatHeader.Count, gDatFile);
        }
        WriteCatHeader(gDatFile, gCatHeader);
    }

    // The entry numbers of a field's index in its order.
    std::vector<int32_t> Walk(int16_t fieldNo) {
        std::vector<int32_t> order;
        const int16_t handle = OpenFieldIndex(fieldNo, gCatHeader, gCurCatalog, NDX_OPEN);
        if (handle < 0) return order;
        for (float n = First(handle); n > 0; n = IndexNext(handle)) {
            order.push_back(static_cast<int32_t>(n));
        }
        IndexClose(handle);
        return order;
    }

    // IndexFirst, taking the "Error Getting Key" box of an empty index.
    static float First(int16_t handle) {
        ScriptedMsgBox boxes;
        const float first = IndexFirst(handle);
        EXPECT_EQ(boxes.boxes().size(), first < 0 ? 1u : 0u);
        return first;
    }

    // The key texts of a field's index in its order.
    std::vector<std::string> Keys(int16_t fieldNo) {
        std::vector<std::string> keys;
        const int16_t handle = OpenFieldIndex(fieldNo, gCatHeader, gCurCatalog, NDX_OPEN);
        if (handle < 0) return keys;
        for (float n = First(handle); n > 0; n = IndexNext(handle)) {
            std::string key;
            GetCurrentKey(handle, key);
            keys.push_back(key);
        }
        IndexClose(handle);
        return keys;
    }

    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    QTemporaryDir dir_;
};
