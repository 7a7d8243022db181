// Printing: a record's sheets drawn at the printer's resolution (PrintRecord), or a picture
// on one landscape page, stretched to the whole printable area whatever the aspect ratios
// (PrintPicture).
#pragma once

#include <QImage>
#include <QString>

class QPrinter;
class QWidget;

namespace varnel {

class Prompts;
struct SheetJob;

// The document name printers and print queues show for a picture without a record.
inline constexpr const char* kPrintDocumentName = "Varnel";

// What the print dialog's "Record" tab chooses.
struct PrintChoices {
    bool AllPages = false;  // every trace page of the record, from the one on display
    bool Fit = true;        // the time range fills the paper's height, else spread over sheets
};

// Lets the user choose a printer (the record's file name as the document's name and, for a
// PDF, its default file beside the record), then prints the job's sheets. False when
// cancelled or when printing failed (the user is told why).
bool PrintRecord(QWidget* owner, SheetJob job, PrintChoices& choices, Prompts& prompts);

// The sheets on a printer already chosen; print to PDF writes the whole file or nothing.
// Empty on success, else what went wrong.
QString PrintSheetsOnto(QPrinter& printer, const SheetJob& job);

// Lets the user choose a printer, then prints. False when cancelled or when printing
// failed (the user is told why).
bool PrintPicture(QWidget* owner, const QImage& picture, Prompts& prompts);

// The page itself, on a printer already chosen: landscape, the picture from (2, 2) to
// (width - 2, height - 2) stretched onto the page from (2, 2) to (page width - 2, page
// height - 2). Empty on success, else what went wrong. Print to PDF writes the whole file or
// nothing: a failure leaves an earlier file of that name as it was.
QString PrintOnto(QPrinter& printer, const QImage& picture);

}  // namespace varnel
