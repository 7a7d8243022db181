#include "shell/print_page.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "shell/prompts.h"

namespace varnel {

QString PrintOnto(QPrinter& printer, const QImage& picture) {
    if (picture.width() <= 4 || picture.height() <= 4)
        return QStringLiteral("There is no picture to print");
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("The printer cannot be used");
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect target(2, 2, page.width() - 4, page.height() - 4);
    const QRect source(2, 2, picture.width() - 4, picture.height() - 4);
    painter.drawImage(target, picture, source);
    if (!painter.end()) return QStringLiteral("The page could not be printed");
    return {};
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
