// Printing the picture: the printer chooser, then the picture on one landscape page,
// stretched to the whole printable area whatever the aspect ratios.
#pragma once

#include <QImage>
#include <QString>

class QPrinter;
class QWidget;

namespace varnel {

class Prompts;

// The document name printers and print queues show.
inline constexpr const char* kPrintDocumentName = "Vanrel";

// Lets the user choose a printer, then prints. False when cancelled or when printing
// failed (the user is told why).
bool PrintPicture(QWidget* owner, const QImage& picture, Prompts& prompts);

// The page itself, on a printer already chosen: landscape, the picture from (2, 2) to
// (width - 2, height - 2) stretched onto the page from (2, 2) to (page width - 2, page
// height - 2). Empty on success, else what went wrong. Print to PDF writes the whole file or
// nothing: a failure leaves an earlier file of that name as it was.
QString PrintOnto(QPrinter& printer, const QImage& picture);

}  // namespace varnel
