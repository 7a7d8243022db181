/*
 * Shows a loaded record's header blocks in a two-column tree under two top items: one for the
 * file's headers and one for a single trace's. SetRecord opens the headers through HeaderRecords,
 * fills the file section and leaves the trace section empty. SetPageTrace then refills the trace
 * section as the mouse moves. Both end by running ApplySearch, so the search text filters every
 * refill as well as each edit of the box.
 */
#include "shell/header_window.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "loader/header_records.h"

namespace varnel {

// Qt::Window makes this a separate top-level window, although the parent still owns it and deletes
// it.
HeaderWindow::HeaderWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), records_(std::make_unique<HeaderRecords>()) {
    setWindowTitle(QStringLiteral("Varnel - Headers"));
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(QStringLiteral("No file loaded"), this);
    status_->setWordWrap(true);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("Search fields and values"));
    search_->setClearButtonEnabled(true);
    tree_ = new QTreeWidget(this);
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->setUniformRowHeights(true);
    layout->addWidget(status_);
    layout->addWidget(search_);
    layout->addWidget(tree_);
    QObject::connect(search_, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
    resize(520, 640);
}

HeaderWindow::~HeaderWindow() = default;

void HeaderWindow::AddRecords(QTreeWidgetItem* parent, const std::vector<ShownRecord>& records) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const ShownRecord& r : records) {
        const bool bytes = r.Type == kShownBytesType;
        // Bytes shown as they are say how many and where, in place of a record type.
        const QString type = bytes ? QStringLiteral("%1 bytes at file offset %2, not decoded")
                                         .arg(r.Bytes.size())
                                         .arg(r.Offset)
                                   : QString::fromStdString(r.Type);
        auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(r.Label), type});
        for (const ShownField& f : r.Fields) {
            auto* field = new QTreeWidgetItem(
                item, {QString::fromStdString(f.Name), QString::fromStdString(ShownValue(f))});
            // The value column of raw byte rows uses a fixed-width font so the bytes line up
            // column by column.
            if (bytes) field->setFont(1, fixed);
            if (!f.Note.empty()) field->setToolTip(1, QString::fromStdString(f.Note));
        }
    }
}

void HeaderWindow::SetRecord(const QString& path, const LoadedFile& file) {
    file_ = &file;
    // Clearing the shown trace means the next mouse move refills the trace section, even over the
    // same trace number.
    shownTrace_ = 0;
    tree_->clear();
    // clear() has deleted both section items. Their pointers stay null until Open succeeds, so
    // SetPageTrace and ApplySearch pass over them.
    fileItem_ = traceItem_ = nullptr;
    std::string error;
    if (!records_->Open(path.toStdString(), file, error)) {
        status_->setText(QStringLiteral("The headers of %1 cannot be read: %2")
                             .arg(path, QString::fromStdString(error)));
        return;
    }
    status_->setText(QStringLiteral("%1: move the mouse over a trace to see its headers")
                         .arg(QFileInfo(path).fileName()));
    fileItem_ = new QTreeWidgetItem(tree_, {QStringLiteral("File headers")});
    AddRecords(fileItem_, records_->FileRecords());
    fileItem_->setExpanded(true);
    traceItem_ = new QTreeWidgetItem(tree_, {QStringLiteral("Trace headers")});
    ApplySearch();
}

void HeaderWindow::SetPageTrace(std::int32_t t) {
    // Trace numbers run from 1 to TraceCount. A 0, a number out of range or the trace already
    // shown changes nothing.
    if (!file_ || !traceItem_ || t < 1 || t > file_->TraceCount || t == shownTrace_) return;
    if (static_cast<std::size_t>(t) >= file_->TraceInfo.size()) return;
    // Sorting moves traces; the index entry remembers each trace's place in the file.
    const std::int32_t place = file_->TraceInfo[static_cast<std::size_t>(t)].FileTrace;
    // Example: sorted display trace 5 with FileTrace 12 reads the headers of the twelfth trace in
    // the file, while an entry with FileTrace 0 reads trace 5 itself.
    const std::int32_t fileTrace = place >= 1 ? place : t;
    shownTrace_ = t;
    // takeChildren detaches the old records without deleting them, and qDeleteAll then frees them.
    qDeleteAll(traceItem_->takeChildren());
    traceItem_->setText(0, QStringLiteral("Trace %1 headers").arg(t));
    AddRecords(traceItem_, records_->TraceRecords(fileTrace));
    traceItem_->setExpanded(true);
    for (int i = 0; i < traceItem_->childCount(); ++i) traceItem_->child(i)->setExpanded(true);
    ApplySearch();
}

void HeaderWindow::Search(const QString& text) { search_->setText(text); }

void HeaderWindow::ApplySearch() {
    const QString needle = search_->text().trimmed();
    for (QTreeWidgetItem* section : {fileItem_, traceItem_}) {
        if (!section) continue;
        for (int r = 0; r < section->childCount(); ++r) {
            QTreeWidgetItem* record = section->child(r);
            // An empty needle matches everything, so clearing the box shows every row again.
            const bool recordMatches = needle.isEmpty() ||
                                       record->text(0).contains(needle, Qt::CaseInsensitive) ||
                                       record->text(1).contains(needle, Qt::CaseInsensitive);
            bool anyField = false;
            for (int f = 0; f < record->childCount(); ++f) {
                QTreeWidgetItem* field = record->child(f);
                // A matching record keeps all its fields visible. Otherwise only the fields whose
                // name or value contains the needle stay, and the record shows if any do.
                const bool match = recordMatches ||
                                   field->text(0).contains(needle, Qt::CaseInsensitive) ||
                                   field->text(1).contains(needle, Qt::CaseInsensitive);
                field->setHidden(!match);
                anyField |= match;
            }
            record->setHidden(!recordMatches && !anyField);
            // A record is opened to show its hits only while searching; clearing the box leaves
            // each record's expansion as it was.
            if (!needle.isEmpty() && anyField) record->setExpanded(true);
        }
    }
}

}  // namespace varnel
