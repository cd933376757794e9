// The printer over QPrinter and one QPainter for the open document.
#include "platform/printer.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QFont>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

const QString kOwnFontFamily = QStringLiteral("DejaVu Sans Mono");
constexpr double kOwnFontPoints = 10.0;
const QString kPdfFileName = QStringLiteral("PRINTOUT.PDF");

// The one state every function here works on, reached through State(). The painter is declared
// after the printer so that it is destroyed first, because a painter must not outlive the device
// it draws on.
struct PrinterState {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;  // set while a document is open
    QString pdfDirectory;
    // Set when Device() finds no default printer; SetPrinterPdfDirectory moves the output file
    // only while this holds.
    bool printsToFallbackPdf = false;
    // The name as the caller gave it, so it stays empty while the own font is in use.
    std::string fontName;
    QFont font = OwnFont();
    // The top left corner of the next text, not its baseline.
    double x = 0, y = 0;  // device pixels
    bool pageUsed = false;

    static QFont OwnFont() {
        QFont f(kOwnFontFamily);
        f.setPointSizeF(kOwnFontPoints);
        f.setStyleHint(QFont::TypeWriter);
        return f;
    }
};

// Built on the first call, so no QFont is made during static initialization.
PrinterState& State() {
    static PrinterState state;
    return state;
}

QString FallbackPdfPath(const PrinterState& s) {
    return QString::fromStdString(JoinPath(s.pdfDirectory.toStdString(), kPdfFileName.toStdString()));
}

// Creates the printer on first use and keeps it until resetPrinterState. A missing application
// object or a plain QCoreApplication fails the cast and throws.
QPrinter& Device() {
    PrinterState& s = State();
    if (!s.printer) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw PrinterError("The printer needs the program's windows to be running.");
        s.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (QPrinterInfo::defaultPrinter().isNull()) {
            s.printsToFallbackPdf = true;
            s.printer->setOutputFormat(QPrinter::PdfFormat);
            // Without a directory the file name stays empty, and Document() refuses to start until
            // one is given.
            if (!s.pdfDirectory.isEmpty()) s.printer->setOutputFileName(FallbackPdfPath(s));
        }
    }
    return *s.printer;
}

// Measured against the printer rather than the screen, so the results are in the same device
// pixels as x and y.
QFontMetricsF Metrics() { return QFontMetricsF(State().font, &Device()); }

// At a resolution of 1200 dots per inch, 600 pixels give 600 * 72 / 1200 = 36 points.
double ToPoints(double pixels) { return pixels * 72.0 / Device().resolution(); }

// Opens the document on first use. The painter enters the state only after begin() succeeded, so a
// failed start leaves no document open and the next call tries again.
QPainter& Document() {
    PrinterState& s = State();
    if (s.painter) return *s.painter;
    QPrinter& printer = Device();
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        throw PrinterError("No printer is set up and no directory was given for " +
                           kPdfFileName.toStdString() + ".");
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&printer)) {
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                                   : printer.outputFileName();
        throw PrinterError("The printer could not start the document: " + target.toStdString());
    }
    // Font settings made before the document was opened take effect here.
    painter->setFont(s.font);
    s.painter = std::move(painter);
    s.x = s.y = 0;
    s.pageUsed = false;
    return *s.painter;
}

// Needs an open document: DrawText calls Document() first and PrinterNewPage checks the painter.
void EjectPage() {
    PrinterState& s = State();
    if (!Device().newPage()) throw PrinterError("The printer could not start a new page.");
    s.x = s.y = 0;
    s.pageUsed = false;
}

// Draws at the current position and moves x past the text. With a page height of 1000 and a line
// height of 40, a line at y = 960 still fits and one at 961 goes to the next page. At y = 0 no
// page is ejected, so a font taller than the page is still drawn.
void DrawText(const std::string& text) {
    PrinterState& s = State();
    // Must come before the position is read, since opening a document sets x and y to 0.
    QPainter& painter = Document();
    const QFontMetricsF metrics = Metrics();
    // A line that does not fit below the last one goes to the next page.
    if (s.pageUsed && s.y > 0 && s.y + metrics.height() > Device().height()) EjectPage();
    // Set before the return for empty text, so an empty line counts as using the page.
    s.pageUsed = true;
    if (text.empty()) return;
    const QString shown = FromAnsi(text);
    // QPainter places text by its baseline, hence the ascent added to the top of the line.
    painter.drawText(QPointF(s.x, s.y + metrics.ascent()), shown);
    s.x += metrics.horizontalAdvance(shown);
}

// May leave y below the page; only the next DrawText turns the page, so a full last page is not
// followed by a blank one.
void NewLine() {
    PrinterState& s = State();
    s.x = 0;
    s.y += Metrics().lineSpacing();
}

// The font in the state is the one that counts; an open painter holds its own copy and has to be
// given each change.
void FontChanged() {
    PrinterState& s = State();
    if (s.painter) s.painter->setFont(s.font);
}

} // namespace

QPrinter& PrinterDevice() { return Device(); }

void SetPrinterPdfDirectory(const std::string& dir) {
    PrinterState& s = State();
    // Taken before the directory changes, to tell whether the printer still has the file name set
    // here.
    const QString previous = s.pdfDirectory.isEmpty() ? QString() : FallbackPdfPath(s);
    s.pdfDirectory = QString::fromStdString(dir);
    // Moves the fallback file unless the user chose another file in print setup.
    if (s.printer && s.printsToFallbackPdf && !s.painter &&
        s.printer->outputFormat() == QPrinter::PdfFormat &&
        s.printer->outputFileName() == previous)
        s.printer->setOutputFileName(FallbackPdfPath(s));
}

void PrinterPrint(const std::string& text) {
    DrawText(text);
    NewLine();
}

void PrinterPrintContinue(const std::string& text) { DrawText(text); }

void PrinterTab(int column) {
    PrinterState& s = State();
    // Opens the document first, because opening it would otherwise reset the position set below.
    Document();
    // Column 11 at an average width of 50 pixels starts at 10 * 50 = 500; columns below 1 count as
    // column 1.
    const double target = std::max(0, column - 1) * Metrics().averageCharWidth();
    // A small tolerance keeps rounding of text widths from pushing a column to the next line.
    if (s.x > target + 0.01) NewLine();
    s.x = target;
}

void PrinterNewPage() {
    PrinterState& s = State();
    if (!s.painter) {
        s.x = s.y = 0;
        return;
    }
    EjectPage();
}

void PrinterEndDoc() {
    PrinterState& s = State();
    if (!s.painter) return;
    // Taken out of the state first, so the document counts as closed even when end() fails and
    // this throws.
    std::unique_ptr<QPainter> painter = std::move(s.painter);
    s.x = s.y = 0;
    s.pageUsed = false;
    if (!painter->end()) throw PrinterError("The printer could not finish the document.");
}

bool PrinterDocumentOpen() { return State().painter != nullptr; }

void PrinterSetFontName(const std::string& name) {
    PrinterState& s = State();
    s.fontName = name;
    s.font.setFamily(name.empty() ? kOwnFontFamily : FromAnsi(name));
    FontChanged();
}

void PrinterSetFontSize(double points) {
    // QFont accepts only sizes above 0; others leave the font as it is.
    if (points <= 0) return;
    State().font.setPointSizeF(points);
    FontChanged();
}

void PrinterSetFontBold(bool on) {
    State().font.setBold(on);
    FontChanged();
}

void PrinterSetFontItalic(bool on) {
    State().font.setItalic(on);
    FontChanged();
}

void PrinterSetFontUnderline(bool on) {
    State().font.setUnderline(on);
    FontChanged();
}

std::string PrinterFontName() { return State().fontName; }
double PrinterFontSize() { return State().font.pointSizeF(); }

// The conversion needs the printer's resolution, so even asking for a position creates the printer
// and can throw PrinterError.
double PrinterCurrentX() { return ToPoints(State().x); }
double PrinterCurrentY() { return ToPoints(State().y); }
double PrinterLineHeight() { return ToPoints(Metrics().lineSpacing()); }
double PrinterAverageCharWidth() { return ToPoints(Metrics().averageCharWidth()); }
double PrinterPageHeight() { return ToPoints(Device().height()); }

void resetPrinterState() {
    PrinterState& s = State();
    if (s.painter) {
        // Aborting comes before end(), which would otherwise finish the job and send it. The
        // painter then goes before its printer.
        s.printer->abort();
        s.painter->end();
        s.painter.reset();
    }
    s.printer.reset();
    s.printsToFallbackPdf = false;
    s.pdfDirectory.clear();
    s.fontName.clear();
    s.font = PrinterState::OwnFont();
    s.x = s.y = 0;
    s.pageUsed = false;
}
