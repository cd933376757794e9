#pragma once
// A catalog NAV open as the current catalog for the navigation tests: field 0 a text,
// field 1 the key field (with its index built), field 2 the entry's own number as a
// label, field 20 picture and sound names. Steps are driven the way the main window
// drives them: a result other than 0 and the entry shown becomes the entry shown.
#include "ui_support.h"

#include "mainwin/criteria.h"
#include "mainwin/navigation.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "store/keyindex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Beeps ("beep") and message texts in the order they came.
using Events = std::vector<std::string>;

struct NavRow {
    std::string text;
    std::string key;
    bool deleted = false;
    std::string names = "";  // field 20
};

class NavigationTest : public ::testing::Test {
protected:
    enum class Way { Next, Previous };

    NavigationTest() {
        resetCriteriaState();
        resetNavigationState();
        gKeyField = 1;
        // Every box is a plain one (OK, no icon, the program's title) shown after the
        // normal pointer is back.
        MsgBoxHandler checked = SetMsgBoxHandler({});
        checked.msgBox = [this, record = checked.msgBox](const std::string& text, int flags,
                                                         const std::string& title) {
            if (flags != MB_OK || title != kProgramTitle || IsHourglassPointer()) unplainBoxes.push_back(text);
            return record(text, flags, title);
        };
        SetMsgBoxHandler(checked);
    }
    void TearDown() override { EXPECT_EQ(unplainBoxes, std::vector<std::string>{}); }
    ~NavigationTest() override {
        if (alphaIndex >= 0) IndexClose(alphaIndex);
        resetCriteriaState();
        resetNavigationState();
    }

    void open(const std::vector<NavRow>& rows) {
        std::vector<UiSession::TestEntry> entries;
        for (size_t i = 0; i < rows.size(); ++i) {
            std::vector<std::string> fields(21);
            fields[0] = rows[i].text;
            fields[1] = rows[i].key;
            fields[2] = std::to_string(i + 1);
            fields[20] = rows[i].names;
            entries.push_back({fields, rows[i].deleted ? ENTRY_DELETED : ENTRY_ACTIVE});
        }
        session.writeCatalog("NAV", {{0, 20}, {1, 30, FIELD_KEY}, {2, 5}, {20, 25}}, entries);
        gCatalogDir = session.dir();
        gCurCatalog = "NAV";
        gDatFile = OpenCatalog(gCatalogDir, gCurCatalog);
        ASSERT_NE(gDatFile, 0);
        const int16_t h = OpenFieldIndex(1, gCatHeader, gCurCatalog, NDX_CREATE);
        ASSERT_GE(h, 0);
        for (size_t i = 0; i < rows.size(); ++i) {
            IndexAddKey(h, EntryKey(rows[i].key), static_cast<int32_t>(i + 1), 0);
        }
        IndexClose(h);
    }

    // Shows entry n, and for the index modes opens the index standing on its key.
    void showAt(float n, bool withIndex = false) {
        gEntryNo = n;
        ReadEntry(gEntry, gCatHeader, n, gDatFile);
        if (!withIndex) return;
        alphaIndex = OpenFieldIndex(1, gCatHeader, gCurCatalog, NDX_OPEN);
        ASSERT_GE(alphaIndex, 0);
        float at = IndexFirst(alphaIndex);
        while (at > 0 && at != n) at = IndexNext(alphaIndex);
        ASSERT_EQ(at, n);
    }

    // Steps one way until a step shows nothing; the entries shown, in order.
    std::vector<int> walk(Way way, int most = 40) {
        std::vector<int> shown;
        for (int i = 0; i < most; ++i) {
            Entry buffer;
            const float n = way == Way::Next ? NextStep(buffer, alphaIndex) : PreviousStep(buffer, alphaIndex);
            EXPECT_FALSE(IsHourglassPointer());
            if (n == 0 || n == gEntryNo) break;
            EXPECT_EQ(buffer.Fields[2], Label(n));
            gEntry = buffer;
            gEntryNo = n;
            shown.push_back(static_cast<int>(n));
        }
        return shown;
    }

    // The beeps and messages since the last call.
    Events said() {
        Events events = session.events;
        session.events.clear();
        return events;
    }

    static std::string Label(float n) {
        std::string text = std::to_string(static_cast<int>(n));
        text.resize(5, ' ');
        return text;
    }

    UiSession session;
    std::vector<std::string> unplainBoxes;
    int16_t alphaIndex = -1;
};
