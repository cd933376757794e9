#pragma once
// A main window on an open catalog CAT for the editing, memo, picture and macro tests:
// the catalog's key indexes hold the keys of its entries, and helpers read back the
// index, the stored entries and the files.
#include "ui_support.h"

#include "companion/ndx.h"
#include "mainwin/frmPYMMain.h"
#include "platform/keys.h"
#include "store/keyindex.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class EditWindowTest : public ::testing::Test {
protected:
    using Keys = std::vector<std::pair<std::string, int>>;

    EditWindowTest() : window(std::make_unique<frmPYMMain>()) {}
    ~EditWindowTest() override {
        resetKeysState();
        window.reset();
    }

    // Writes and opens CAT with those fields and entries, lays the window out and fills
    // the key indexes; the screen holds the blank new entry.
    void open(const std::vector<TestField>& fields, const std::vector<UiSession::TestEntry>& entries = {}) {
        session.writeCatalog("CAT", fields, entries);
        gCatalogDir = session.dir();
        gCurCatalog = "CAT";
        gDatFile = OpenCatalog(gCatalogDir, gCurCatalog);
        ASSERT_NE(gDatFile, 0);
        InitTextMetrics();
        window->CreateFieldLines();
        window->LayoutFields();
        IndexSlots indexes{};
        OpenKeyIndexes(indexes);
        for (int n = 1; n <= static_cast<int>(gCatHeader.Count); ++n) {
            Entry e;
            ReadEntry(e, gCatHeader, static_cast<float>(n), gDatFile);
            if (e.Status == ENTRY_ACTIVE) AddEntryKeys(indexes, e, static_cast<float>(n));
        }
        CloseKeyIndexes(indexes);
        window->mnuEEraseScreen_Click();
    }

    // Makes entry n the current entry on screen, as the navigation does.
    void showEntry(float n) {
        gEntryNo = n;
        ASSERT_EQ(ReadEntry(gEntry, gCatHeader, n, gDatFile), -1);
        window->ShowEntry(gEntry);
    }

    // Entry n as stored.
    Entry stored(float n) const {
        Entry e;
        EXPECT_EQ(ReadEntry(e, gCatHeader, n, gDatFile), -1);
        return e;
    }

    // Every (key, entry number) of a field's index, in index order.
    Keys indexKeys(int16_t field) const {
        Keys keys;
        const int16_t handle = OpenFieldIndex(field, gCatHeader, gCurCatalog, NDX_OPEN);
        EXPECT_GE(handle, 0);
        int32_t entryNo = 0;
        for (int32_t r = GetFirst(handle, entryNo); r == NDX_OK; r = GetNext(handle, entryNo)) {
            std::string key;
            GetCurrentKey(handle, key);
            keys.emplace_back(key, entryNo);
        }
        IndexClose(handle);
        return keys;
    }

    QString line(int i) const { return window->txtFieldData(i)->text(); }
    void type(int i, const QString& text) { window->txtFieldData(i)->setText(text); }

    // Shows the window and waits until it is active (for key and focus tests).
    void showWindow() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Lets sent keystrokes reach their control.
    static void deliverKeystrokes() {
        for (int i = 0; i < 500 && KeystrokesPending(); ++i) QTest::qWait(1);
        QCoreApplication::processEvents();
    }

    UiSession session;
    std::unique_ptr<frmPYMMain> window;
};

// Field texts for UiSession::TestEntry, by field number.
inline std::vector<std::string> Fields(std::initializer_list<std::pair<int, std::string>> texts) {
    std::vector<std::string> fields(21);
    for (const auto& [number, text] : texts) fields[static_cast<size_t>(number)] = text;
    return fields;
}
