#pragma once
// NAME.MEM: one record of 1420 bytes per memo (record k at (k - 1) x 1420), the text as
// typed with CR LF line breaks, padded with blanks. An entry's MemoNo names its record.
#include <string>

constexpr int kMemoBytes = 1420;

// The memo of gEntry: record MemoNo of gCatalogDir/gCurCatalog.MEM without its trailing
// blanks; empty when MemoNo is below 1 (the file is then not opened) or the file cannot
// be opened.
std::string ReadMemo();
