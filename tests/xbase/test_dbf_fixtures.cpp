// Tables written by another tool (see tests/data/xbase/README.md) open and read with the
// values that tool wrote.
#include "test_dbf_support.h"

#include <filesystem>

namespace {

// Each test works on a private copy of a fixture, so the files in the test data stay as the other
// tool wrote them even when a test appends.
class FixtureTest : public XbaseTest {
protected:
    // Copies the fixture into the temporary directory (opening may write) and opens it.
    int16_t openFixture(const std::string& name, int16_t& err) {
        // Without an overwrite option copy_file throws when the target exists, so a test can call
        // this once per fixture. A second look at the same copy goes through DbfOpen directly, as
        // the append test does.
        std::filesystem::copy_file(std::string(PYM_TEST_DATA) + "/xbase/" + name, path(name));
        int16_t handle = 0, level = 3;
        std::string file = path(name);
        // The error code is handed back unchecked, unlike in open(), because the test of the
        // refused table expects a failure here.
        DbfOpen(handle, err, file, level, XB_OPEN + XB_KEEP_HEADER);
        return handle;
    }

    struct Facts {
        int16_t level, hasMemo, fields, recLen;
        int32_t count;
        std::string date;
    };
    Facts info(int16_t h) {
        Facts f{};
        // Starting from -1 makes a call that never sets err fail the check below.
        int16_t err = -1;
        DbfInfo(h, err, f.level, f.hasMemo, f.count, f.fields, f.recLen, f.date);
        EXPECT_EQ(err, 0);
        return f;
    }

    std::string record(int16_t h, int32_t recNo) {
        int16_t err = -1;
        std::string text;
        DbfGetRecord(h, err, recNo, text);
        EXPECT_EQ(err, 0);
        return text;
    }

    void expectField(int16_t h, int16_t k, const char* name, char type, int16_t len, int16_t dec) {
        int16_t fieldNo = k, length = 0, decimals = 0, err = -1;
        std::string n, t;
        DbfFieldInfo(h, err, fieldNo, n, t, length, decimals);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(n, name);
        EXPECT_EQ(t, std::string(1, type));
        EXPECT_EQ(length, len);
        EXPECT_EQ(decimals, dec);
    }
};

TEST_F(FixtureTest, DBaseIIITableWithEveryPlainType) {
    int16_t err = -1;
    const int16_t h = openFixture("people3.dbf", err);
    ASSERT_EQ(err, 0);
    const Facts f = info(h);
    EXPECT_EQ(f.level, 3);
    EXPECT_EQ(f.hasMemo, 0);
    EXPECT_EQ(f.count, 3);
    EXPECT_EQ(f.fields, 4);
    // One byte for the delete flag plus the field lengths: 1 + 12 + 6 + 1 + 8 = 28.
    EXPECT_EQ(f.recLen, 28);
    EXPECT_EQ(f.date, "12-21-19126"); // that tool stores the year since 1900
    expectField(h, 1, "NAME", 'C', 12, 0);
    expectField(h, 2, "QTY", 'N', 6, 2);
    expectField(h, 3, "PAID", 'L', 1, 0);
    expectField(h, 4, "BORN", 'D', 8, 0);
    EXPECT_EQ(record(h, 1), " Ada          12.50T19621105");
    // Position 0 is the delete flag, '*' for a deleted record. A deleted record is still read and
    // returned like the others.
    EXPECT_EQ(record(h, 2), "*Bob          -3.00F20260305");
    EXPECT_EQ(record(h, 3), " Cy            0.00?        ");
    close(h);
}

TEST_F(FixtureTest, FloatFieldMakesALevel4Table) {
    int16_t err = -1;
    const int16_t h = openFixture("stock4.dbf", err);
    ASSERT_EQ(err, 0);
    const Facts f = info(h);
    EXPECT_EQ(f.level, 4);
    EXPECT_EQ(f.count, 2);
    // 1 flag byte + 8 + 10 + 19 = 38; the 19-digit COUNT column fills the end of the record.
    EXPECT_EQ(f.recLen, 38);
    expectField(h, 2, "PRICE", 'F', 10, 3);
    expectField(h, 3, "COUNT", 'N', 19, 0);
    EXPECT_EQ(record(h, 2), " Hammer      19.990                  3");
    close(h);
}

TEST_F(FixtureTest, MemoTableOpensWithoutItsMemoFile) {
    int16_t err = -1;
    const int16_t h = openFixture("notes3.dbf", err);
    ASSERT_EQ(err, 0);
    const Facts f = info(h);
    EXPECT_EQ(f.level, 3);
    // True is -1 in this engine, not 1.
    EXPECT_EQ(f.hasMemo, -1);
    expectField(h, 2, "BODY", 'M', 10, 0);
    // The ten characters of BODY hold a right-aligned number, not the note itself, which is why
    // the record reads without the memo file.
    EXPECT_EQ(record(h, 1), " First              1");
    close(h);
}

TEST_F(FixtureTest, VisualFoxProTableIsRefused) {
    int16_t err = -1;
    openFixture("fox.dbf", err);
    EXPECT_EQ(err, 115);
    // A refused open must leave slot 1 free for the next table.
    EXPECT_EQ(DbfTable[1].FileNo, -1);
}

// An append to another tool's table overwrites its end mark and keeps its records.
TEST_F(FixtureTest, AppendToAFixtureKeepsItsRecords) {
    int16_t err = -1;
    const int16_t h = openFixture("people3.dbf", err);
    ASSERT_EQ(err, 0);
    // Element 0 is the delete flag, and an empty one means not deleted. The date is given month
    // first, so 6/1/2026 is stored as 20260601.
    std::vector<std::string> values = {"", "Dee", "  1.00", "T", "6/1/2026"};
    int16_t count = 0;
    // Record number 0 asks for an append; the call returns the number it used.
    int32_t recNo = 0;
    DbfAppendValues(h, err, count, values, recNo);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(recNo, 4);
    close(h);
    int16_t h2 = 0, level = 3;
    std::string file = path("people3.dbf");
    // The table is opened again so that the checks below see what reached the disk, not what the
    // first handle held in memory.
    DbfOpen(h2, err, file, level, XB_OPEN);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(info(h2).count, 4);
    // The fixed clock says 2026, but the date text puts 19 before the two year digits, hence 1926.
    EXPECT_EQ(info(h2).date, "03-05-1926");
    EXPECT_EQ(record(h2, 1), " Ada          12.50T19621105");
    EXPECT_EQ(record(h2, 4), " Dee           1.00T20260601");
}

} // namespace
