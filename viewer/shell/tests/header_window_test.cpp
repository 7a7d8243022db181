// The header window on a sorted record: the trace headers shown for a page trace are that
// trace's own, found through its place in the file.
#include "header_window.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <string>

#include "gui_app.h"
#include "loader/loader.h"
#include "window_fixture.h"

namespace varnel {
namespace {

// The value of the first field called `name` under the window's trace headers.
std::string TraceField(HeaderWindow& w, const QString& name) {
    QTreeWidgetItem* trace = w.Tree()->topLevelItem(1);
    for (int r = 0; trace && r < trace->childCount(); ++r)
        for (int f = 0; f < trace->child(r)->childCount(); ++f)
            if (trace->child(r)->child(f)->text(0) == name)
                return trace->child(r)->child(f)->text(1).toStdString();
    return "(no field " + name.toStdString() + ")";
}

TEST(HeaderWindow, SortedTracesShowTheirOwnHeaders) {
    EnsureGuiApplication();
    testing::TempFolder folder("header-window");
    const std::string path = folder.Path("descending.segd");
    // Receiver lines 305 down to 301, one trace each: sorting reverses the traces.
    testing::WriteShot(path, 5, 50, [](int t) { return 305.0 - t; });
    LoadSink sink;
    LoadResult r = LoadRecord(path, {}, sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    SORTTRACES(r.File, sink);

    HeaderWindow w(nullptr);
    w.SetRecord(QString::fromStdString(path), r.File);
    for (const std::int32_t t : {1, 2, 5}) {
        w.SetPageTrace(t);
        const TRACEINFO& info = r.File.TraceInfo[static_cast<std::size_t>(t)];
        EXPECT_EQ(TraceField(w, QStringLiteral("ReceiverLine")),
                  std::to_string(static_cast<int>(info.LineNumber)))
            << "page trace " << t;
        EXPECT_EQ(std::stoi(TraceField(w, QStringLiteral("TraceNumber"))), info.HeaderTraceNumber)
            << "page trace " << t;
    }
    EXPECT_EQ(r.File.TraceInfo[1].LineNumber, 301.0f);
}

}  // namespace
}  // namespace varnel
