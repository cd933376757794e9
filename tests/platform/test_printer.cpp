/*
 * Prints to a PDF through the shared printer device and reads the pages back with pdftotext, which
 * must be installed. PrinterPrint ends its line, PrinterPrintContinue stays on it, and the
 * document opens with the first output and is finished by PrinterEndDoc, so the file is read only
 * after that call. Device and print position outlive a test, so the state is reset before and
 * after each one.
 */
#include "platform/printer.h"
#include "support/temp_dirs.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

#include <algorithm>
#include <sstream>

namespace {

class PrinterTest : public TempDirsTest {
protected:
    void SetUp() override {
        TempDirsTest::SetUp();
        // The reset comes before the output settings so that it cannot undo them.
        resetPrinterState();
        pdf = progFile("OUT.PDF");
        PrinterDevice().setOutputFormat(QPrinter::PdfFormat);
        PrinterDevice().setOutputFileName(QString::fromStdString(pdf));
    }
    void TearDown() override {
        resetPrinterState();
        TempDirsTest::TearDown();
    }

    // The pages of the PDF as pdftotext lays them out, each as its lines (blank ones dropped).
    // pitch: the character width in points that columns are counted in.
    static std::vector<std::vector<std::string>> Pages(const std::string& path, double pitch) {
        QProcess run;
        // With -fixed, pdftotext places characters on a grid of the given pitch, so an index in a
        // line serves as a column number. The final "-" sends the text to standard output.
        run.start("pdftotext", {"-layout", "-fixed", QString::number(pitch),
                                QString::fromStdString(path), "-"});
        EXPECT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 0);
        // Starting with one page keeps back() valid for the first line.
        std::vector<std::vector<std::string>> pages(1);
        std::istringstream text(run.readAllStandardOutput().toStdString());
        std::string line;
        while (std::getline(text, line)) {
            size_t ff;
            // A form feed ends each page, so it arrives in front of the next page's first line:
            // "\fsecond page" opens a page and then adds "second page" to it.
            while ((ff = line.find('\f')) != std::string::npos) {
                line.erase(ff, 1);
                pages.emplace_back();
            }
            if (line.find_first_not_of(' ') != std::string::npos) pages.back().push_back(line);
        }
        while (!pages.empty() && pages.back().empty()) pages.pop_back();
        // The last form feed opened an empty page, which has been dropped above. Blank pages at
        // the end therefore do not show up, but one in the middle still counts.
        return pages;
    }

    std::string pdf;
};

TEST_F(PrinterTest, LinesColumnsAndPages) {
    PrinterPrint("Title caf\xE9");
    PrinterPrintContinue("A");
    PrinterTab(11);
    PrinterPrint("B");
    // A ruler line: its B is the 11th character, where Tab(11) must have put the B above.
    PrinterPrint("0123456789B");
    PrinterPrintContinue("0123456789012345");
    PrinterTab(11);  // already past column 11: column 11 of the next line
    PrinterPrint("C");
    PrinterNewPage();
    PrinterPrint("second page");
    EXPECT_TRUE(PrinterDocumentOpen());
    // Pages has to count in the pitch of the font that was printed with.
    const double pitch = PrinterAverageCharWidth();
    PrinterEndDoc();
    EXPECT_FALSE(PrinterDocumentOpen());

    const auto pages = Pages(pdf, pitch);
    ASSERT_EQ(pages.size(), 2u);
    // Title, "A" with "B", the ruler, the 16 digits, and "C" on a line of its own.
    ASSERT_EQ(pages[0].size(), 5u);
    EXPECT_NE(pages[0][0].find("Title café"), std::string::npos);
    const auto& p = pages[0];
    // Columns are compared relative to the first letter, so the page margin does not matter.
    const size_t left = p[0].find('T');
    EXPECT_EQ(p[1].find('A'), left);
    EXPECT_EQ(p[1].find('B'), left + 10);  // Tab(11) is the 11th column
    EXPECT_EQ(p[2].find('B'), left + 10);
    EXPECT_EQ(p[3].find("0123456789012345"), left);
    EXPECT_EQ(p[4].find('C'), left + 10);
    EXPECT_NE(pages[1][0].find("second page"), std::string::npos);
}

TEST_F(PrinterTest, PositionsFontsAndAutomaticPageBreak) {
    PrinterSetFontName("DejaVu Sans Mono");
    PrinterSetFontSize(12);
    PrinterSetFontBold(true);
    EXPECT_EQ(PrinterFontName(), "DejaVu Sans Mono");
    EXPECT_DOUBLE_EQ(PrinterFontSize(), 12);
    const double line = PrinterLineHeight();
    EXPECT_GT(line, 12);
    EXPECT_LT(line, 20);
    // Each character of this font is 0.602 of the font size wide, about 7.22 points at size 12.
    EXPECT_NEAR(PrinterAverageCharWidth(), 12 * 0.602, 0.3);
    PrinterNewPage();  // nothing printed yet: no blank first page
    PrinterPrint("one");
    // One line down from the top, so the early PrinterNewPage moved nothing.
    EXPECT_NEAR(PrinterCurrentY(), line, 0.01);
    EXPECT_DOUBLE_EQ(PrinterCurrentX(), 0);
    PrinterPrintContinue("ab");
    EXPECT_NEAR(PrinterCurrentX(), 2 * PrinterAverageCharWidth(), 0.5);
    PrinterPrint("");
    // Two lines are already used, so a full page's worth more must overflow onto a second page:
    // with 50 per page, 52 lines leave 2 over.
    const int perPage = static_cast<int>(PrinterPageHeight() / line);
    for (int i = 0; i < perPage; ++i) PrinterPrint("line " + std::to_string(i));
    const double pitch = PrinterAverageCharWidth();
    PrinterEndDoc();
    const auto pages = Pages(pdf, pitch);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].front().find("one"), pages[0].front().find_first_not_of(' '));
}

TEST_F(PrinterTest, FailureRaisesPrinterError) {
    // Setting a name in a missing directory raises nothing by itself; the error comes with the
    // first print, and no document may stay open.
    PrinterDevice().setOutputFileName(QString::fromStdString(progFile("NODIR/OUT.PDF")));
    EXPECT_THROW(PrinterPrint("x"), PrinterError);
    EXPECT_FALSE(PrinterDocumentOpen());
}

TEST(PrinterFallback, WithoutAPrinterPrintsToPrintoutPdfInTheGivenDirectory) {
    // With a printer configured, the output would not go to the fallback file.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is configured";
    QTemporaryDir dir;
    resetPrinterState();
    // This has to come before the directory is set, and the failed attempt must not block the
    // later print.
    EXPECT_THROW(PrinterPrint("x"), PrinterError);  // no directory given yet
    SetPrinterPdfDirectory(dir.path().toStdString());
    PrinterPrint("fallback");
    PrinterEndDoc();
    const std::string path = dir.path().toStdString() + "/PRINTOUT.PDF";
    EXPECT_EQ(PrinterDevice().outputFileName().toStdString(), path);
    EXPECT_EQ(ReadFileBytes(path).substr(0, 5), "%PDF-");
    // The directory is deleted when the test ends, so later tests must not inherit it.
    resetPrinterState();
}

} // namespace
