// The header window: every header block of the loaded file, and those of the trace under the
// mouse on the drawing surface, field by field (blocks not decoded as byte rows), with a
// search box.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "loader/loaded_file.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace varnel {

class HeaderRecords;
struct ShownRecord;

class HeaderWindow : public QWidget {
  public:
    explicit HeaderWindow(QWidget* parent);
    ~HeaderWindow() override;

    // The record on display: the headers the loader decoded, and the trace headers read
    // from its file; `file` maps the traces as displayed (perhaps sorted) to their places
    // in the file and must outlive the window.
    void SetRecord(const QString& path, const LoadedFile& file);
    // Shows the headers of trace `t` as displayed; 0 keeps the trace shown last.
    void SetPageTrace(std::int32_t t);
    std::int32_t ShownTrace() const { return shownTrace_; }

    // Shows only fields whose name or value contains `text` (case ignored), and records
    // whose name does.
    void Search(const QString& text);
    QTreeWidget* Tree() const { return tree_; }

  private:
    void AddRecords(QTreeWidgetItem* parent, const std::vector<ShownRecord>& records);
    void ApplySearch();

    std::unique_ptr<HeaderRecords> records_;
    const LoadedFile* file_ = nullptr;
    QLabel* status_;
    QLineEdit* search_;
    QTreeWidget* tree_;
    QTreeWidgetItem* fileItem_ = nullptr;
    QTreeWidgetItem* traceItem_ = nullptr;
    std::int32_t shownTrace_ = 0;
};

}  // namespace varnel
