#pragma once
// The printer as one document at a time. Printing starts the document; lines go down the
// page from the top of its printable area and a line that does not fit starts a new page;
// PrinterEndDoc sends the document. Texts are Windows-1252 bytes. Positions and sizes are
// in points (1/72 inch) from the top left of the printable area.
// With no printer configured, output goes to PRINTOUT.PDF in the directory given to
// SetPrinterPdfDirectory.
#include <stdexcept>
#include <string>

class QPrinter;

// Every failure of the printer (the document cannot be started, a page not ejected, the
// document not finished).
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The printer itself, for the print-setup and font dialogs. Created on first use.
QPrinter& PrinterDevice();

// Where PRINTOUT.PDF goes when there is no printer (the program directory).
void SetPrinterPdfDirectory(const std::string& dir);

// Prints text and moves to the start of the next line.
void PrinterPrint(const std::string& text);
// Prints text and stays on the line, after it.
void PrinterPrintContinue(const std::string& text);
// Continues at column (from 1, counted in the average character width of the current
// font); when the position is already past it, at that column of the next line.
void PrinterTab(int column);
// Ends the page; the next text goes to the top of a new one. Before anything has been
// printed this does nothing, so a document never starts with a blank page.
void PrinterNewPage();
// Ends the document and sends it. Nothing when no document is open.
void PrinterEndDoc();
bool PrinterDocumentOpen();

// The font of the following text. An empty name is the printer's own font
// (DejaVu Sans Mono 10 pt).
void PrinterSetFontName(const std::string& name);
void PrinterSetFontSize(double points);
void PrinterSetFontBold(bool on);
void PrinterSetFontItalic(bool on);
void PrinterSetFontUnderline(bool on);
std::string PrinterFontName();
double PrinterFontSize();

// Where the next text goes, the height of a line in the current font, the average
// character width, and the height of the printable area of a page.
double PrinterCurrentX();
double PrinterCurrentY();
double PrinterLineHeight();
double PrinterAverageCharWidth();
double PrinterPageHeight();

// Drops any open document unsent and forgets the printer and its font (used by tests).
void resetPrinterState();
