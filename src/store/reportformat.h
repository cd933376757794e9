#pragma once
// Report formats: RPTNAME.FMT in the program directory, 23 records of 12 bytes: items 0
// to 20 (fields 0 to 20), item 21 (the entry number) and the options record.
#include <array>
#include <cstdint>
#include <string>

constexpr int kReportItemCount = 22;      // fields 0 to 20 and the entry number
constexpr int kEntryNumberItem = 21;
constexpr int kReportRecordBytes = 12;
constexpr int kReportFileBytes = (kReportItemCount + 1) * kReportRecordBytes;  // 276
constexpr int16_t kMaxLinesPerEntry = 21;

// One placed item: Width characters from Column on line Line of an entry's block of
// LinesPerEntry lines (Line or Column 0: not placed). In the options record Width is 1
// when field titles are printed. The reserved bytes are carried as read, never used.
struct ReportItem {
    std::string Reserved1 = std::string(2, '\0');
    int16_t Width = 0;
    int16_t Line = 0;
    int16_t Column = 0;
    int16_t LinesPerEntry = 0;
    std::string Reserved2 = std::string(2, '\0');
};

using ReportLayout = std::array<ReportItem, kReportItemCount>;

// The active format, which output follows (it belongs to gReportName) ...
inline ReportLayout gActiveLayout;
inline ReportItem gActiveLayoutOpts;
// ... and the working one that the format windows edit.
inline ReportLayout gEditLayout;
inline ReportItem gEditLayoutOpts;

// Reads gAppDir/NAME.FMT. False, with the caller's format untouched, when the file is
// missing, empty, shorter than 276 bytes or cannot be opened. False also when an item's
// LinesPerEntry is outside 1 to 21: the items up to and including that one have then
// replaced the caller's. True when all 22 items and the options were read.
bool LoadReportFormat(const std::string& name, ReportLayout& items, ReportItem& options);

// Writes gAppDir/NAME.FMT; every item (the caller's too) first takes item 0's
// LinesPerEntry.
void SaveReportFormat(const std::string& name, ReportLayout& items, const ReportItem& options);

// Cuts each field item's Width to its field's length in gCatHeader (0 for a field not in
// use); the entry number item is left alone.
void ClampLayoutWidths(ReportLayout& items);

// Clears the four layouts (used by tests).
void resetReportFormatState();
