/*
 * Provides two printing paths. One stretches a single picture onto one landscape page
 * (PrintPicture, PrintOnto, PaintPage); the other walks a record's sheets one page at a time
 * (PrintRecord, PrintSheetsOnto, SheetWalk). Both entry points let the user choose through
 * Prompts, return false when cancelled or when no printer was chosen, and show any problem in a
 * message. When the printer is set to PDF with a file name, QPrinter's own file output is
 * bypassed: the picture goes through a FileReplacement committed only after painting ends, and
 * sheets go to WritePdf. Problems come back as text; empty means success.
 */
#include "shell/print_page.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QVBoxLayout>

#include "fields/file_replacement.h"
#include "fields/quoted_path.h"
#include "shell/print_sheets.h"
#include "shell/prompts.h"
#include "shell/replacement_device.h"
#include "shell/vector_file.h"

namespace varnel {

namespace {

// Landscape, the picture from (2, 2) to (width - 2, height - 2) stretched onto the page
// from (2, 2) to (page width - 2, page height - 2).
QString PaintPage(QPainter& painter, const QPageLayout& layout, int resolution,
                  const QImage& picture) {
    // The printable area in device pixels at this resolution. With a 3300 × 2550 area the target
    // is 3296 × 2546 from (2, 2), and the picture loses the same 2-pixel border.
    const QRect page = layout.paintRectPixels(resolution);
    const QRect target(2, 2, page.width() - 4, page.height() - 4);
    const QRect source(2, 2, picture.width() - 4, picture.height() - 4);
    painter.drawImage(target, picture, source);
    // Ending the painter finishes the page, and a failure there is reported.
    if (!painter.end()) return QStringLiteral("The page could not be printed");
    return {};
}

// Print to PDF: Qt's PDF writer with the printer's page, resolution and title, writing
// through a checked, all-or-nothing file (QPrinter's own file writing reports no failed
// write, so a full disk would leave a cut-off PDF in place of the old one).
QString PrintToPdf(QPrinter& printer, const QImage& picture) {
    const std::string path = printer.outputFileName().toStdString();
    const auto cannot = [&](const std::string& why) {
        return QString::fromStdString("Cannot print to the PDF file " + QuotedPath(path) + ": " +
                                      why);
    };
    // A problem found before anything is written, such as a file that cannot be created, returns
    // at once.
    FileReplacement file(path);
    if (!file.Problem().empty()) return cannot(file.Problem());
    QString problem;
    {
        ReplacementDevice device(file);
        QPdfWriter pdf(&device);
        pdf.setPageLayout(printer.pageLayout());
        pdf.setResolution(printer.resolution());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        QPainter painter;
        if (!painter.begin(&pdf))
            return cannot(file.Problem().empty() ? "Qt cannot write PDF" : file.Problem());
        // The printer's grey choice is honoured by converting the image to 8-bit grey before it is
        // painted.
        const bool grey = printer.colorMode() == QPrinter::GrayScale;
        problem = PaintPage(painter, pdf.pageLayout(), pdf.resolution(),
                            grey ? picture.convertToFormat(QImage::Format_Grayscale8) : picture);
    }  // the writer ends the document here
    // A painting failure returns before Commit, so the replacement is never committed.
    if (!problem.isEmpty()) return problem;
    // Commit returns an empty string on success. On failure the message also says whether an
    // existing file was left in place.
    if (!file.Commit().empty())
        return cannot(file.Problem() +
                      (file.ReplacesFile() ? " (the file already there is unchanged)" : ""));
    return {};
}

}  // namespace

QString PrintOnto(QPrinter& printer, const QImage& picture) {
    // Inside the 2-pixel margins a 4-pixel picture has no area; a 5 × 5 picture leaves 1 × 1.
    if (picture.width() <= 4 || picture.height() <= 4)
        return QStringLiteral("There is no picture to print");
    // Landscape is set again here, whatever the dialog left.
    printer.setPageOrientation(QPageLayout::Landscape);
    // PDF without a file name falls through to the QPrinter path below.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return PrintToPdf(printer, picture);
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("The printer cannot be used");
    return PaintPage(painter, printer.pageLayout(), printer.resolution(), picture);
}

QString PrintSheetsOnto(QPrinter& printer, const SheetJob& job) {
    SheetWalk walk(job);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString problem =
            WritePdf(walk, printer.outputFileName().toStdString(), printer.pageLayout(),
                     printer.resolution(), printer.docName());
        // Messages from WritePdf that begin with "Cannot write the PDF" are reworded to "Cannot
        // print to the PDF file"; all other messages pass through unchanged.
        return problem.isEmpty() || problem.startsWith(QStringLiteral("Cannot write the PDF"))
                   ? QString(problem).replace(QStringLiteral("Cannot write the PDF file"),
                                              QStringLiteral("Cannot print to the PDF file"))
                   : problem;
    }
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("The printer cannot be used");
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    QString problem;
    // A new page is started only when another sheet follows, so no blank trailing page is
    // produced. A failed Draw, or a refused newPage, stops the loop.
    for (bool more = true; more;) {
        if (!walk.Draw(painter, page.width(), page.height(),
                       static_cast<float>(printer.resolution()), problem))
            break;
        more = walk.Next();
        if (more && !printer.newPage()) problem = QStringLiteral("The printer took no more pages");
        if (!problem.isEmpty()) break;
    }
    // A failure to end is reported only when nothing went wrong earlier, so the first cause is
    // kept.
    if (!painter.end() && problem.isEmpty())
        problem = QStringLiteral("The page could not be printed");
    return problem;
}

bool PrintRecord(QWidget* owner, SheetJob job, PrintChoices& choices, Prompts& prompts) {
    const QFileInfo record(QString::fromStdString(job.FileName));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(record.fileName());
    printer.setPageOrientation(QPageLayout::Landscape);
    // Print to PDF offers a file beside the record, named after it.
    printer.setOutputFileName(
        record.dir().filePath(record.completeBaseName() + QStringLiteral(".pdf")));
    // In Qt, a .pdf output name switches the format to PDF. Setting the native format again keeps
    // the dialog on a real printer while the PDF default name stays offered.
    printer.setOutputFormat(QPrinter::NativeFormat);
    // The dialog's own tab for what of the record is printed.
    QWidget tab;
    tab.setWindowTitle(QStringLiteral("Record"));
    auto* layout = new QVBoxLayout(&tab);
    auto* all = new QCheckBox(QStringLiteral("Every trace page of the record"), &tab);
    auto* fit = new QCheckBox(
        QStringLiteral("Fit the time range to the paper height (else spread it over sheets)"),
        &tab);
    all->setChecked(choices.AllPages);
    fit->setChecked(choices.Fit);
    layout->addWidget(all);
    layout->addWidget(fit);
    layout->addStretch();
    if (!prompts.Printer(owner, printer, &tab)) return false;
    // A native printer with no name counts as no choice.
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty())
        return false;  // no printer chosen
    // The choices are written back only after the dialog is accepted, so cancelling keeps the
    // earlier ones.
    choices.AllPages = all->isChecked();
    choices.Fit = fit->isChecked();
    job.AllPages = choices.AllPages;
    job.Fit = choices.Fit;
    const QString problem = PrintSheetsOnto(printer, job);
    if (!problem.isEmpty()) {
        prompts.Message(owner, problem);
        return false;
    }
    return true;
}

bool PrintPicture(QWidget* owner, const QImage& picture, Prompts& prompts) {
    QPrinter printer(QPrinter::HighResolution);
    // A picture has no record, so the fixed document name is used.
    printer.setDocName(QString::fromLatin1(kPrintDocumentName));
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!prompts.Printer(owner, printer)) return false;
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty())
        return false;  // no printer chosen
    const QString problem = PrintOnto(printer, picture);
    if (!problem.isEmpty()) {
        prompts.Message(owner, problem);
        return false;
    }
    return true;
}

}  // namespace varnel
