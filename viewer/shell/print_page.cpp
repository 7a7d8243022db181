#include "shell/print_page.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "fields/file_replacement.h"
#include "fields/quoted_path.h"
#include "shell/prompts.h"
#include "shell/replacement_device.h"

namespace varnel {

namespace {

// Landscape, the picture from (2, 2) to (width - 2, height - 2) stretched onto the page
// from (2, 2) to (page width - 2, page height - 2).
QString PaintPage(QPainter& painter, const QPageLayout& layout, int resolution,
                  const QImage& picture) {
    const QRect page = layout.paintRectPixels(resolution);
    const QRect target(2, 2, page.width() - 4, page.height() - 4);
    const QRect source(2, 2, picture.width() - 4, picture.height() - 4);
    painter.drawImage(target, picture, source);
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
        const bool grey = printer.colorMode() == QPrinter::GrayScale;
        problem = PaintPage(painter, pdf.pageLayout(), pdf.resolution(),
                            grey ? picture.convertToFormat(QImage::Format_Grayscale8) : picture);
    }  // the writer ends the document here
    if (!problem.isEmpty()) return problem;
    if (!file.Commit().empty())
        return cannot(file.Problem() +
                      (file.ReplacesFile() ? " (the file already there is unchanged)" : ""));
    return {};
}

}  // namespace

QString PrintOnto(QPrinter& printer, const QImage& picture) {
    if (picture.width() <= 4 || picture.height() <= 4)
        return QStringLiteral("There is no picture to print");
    printer.setPageOrientation(QPageLayout::Landscape);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return PrintToPdf(printer, picture);
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("The printer cannot be used");
    return PaintPage(painter, printer.pageLayout(), printer.resolution(), picture);
}

bool PrintPicture(QWidget* owner, const QImage& picture, Prompts& prompts) {
    QPrinter printer(QPrinter::HighResolution);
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
