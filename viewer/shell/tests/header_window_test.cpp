// The header window on a sorted record: the trace headers shown for a page trace are that
// trace's own, found through its place in the file.
#include "header_window.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QTreeWidget>
#include <string>

#include "gui_app.h"
#include "loader/header_records.h"
#include "loader/loader.h"
#include "segdwriter/segd_writer.h"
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

// A node record's extension blocks after block 1, which no decoder here knows, show as
// rows of their bytes in a fixed font; a SampleToMv put in place of a 0 says it is a default.
TEST(HeaderWindow, ShowsBlocksAsBytesAndMarksDefaults) {
    EnsureGuiApplication();
    testing::TempFolder folder("header-window-bytes");
    struct Case {
        int manufacturer;
        QString record, field, value;
    };
    const Case cases[] = {
        {61, QStringLiteral("Trace 1 extension block 2"), QStringLiteral("16"), {}},
        {13, QStringLiteral("Trace 1 extension block 7"), QStringLiteral("SampleToMv"),
         QStringLiteral("0.0002697 (default: the file holds 0)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manufacturer);
        segdwriter::RecordPlan plan = segdwriter::SercelPlan(2, 20);
        plan.manufacturer = c.manufacturer;
        plan.sampleToMv = 0;
        const std::string path = folder.Path("maker" + std::to_string(c.manufacturer) + ".segd");
        segdwriter::WriteRecordFile(plan, path);
        QString value = c.value;
        if (value.isEmpty()) {  // the block's second row of bytes, as written
            const segdwriter::Block b = segdwriter::ExtensionBlock(plan, 0, 2);
            value = QString::fromStdString(ShowBytes("", 0, {b.begin(), b.end()}).Fields[1].Value);
        }
        LoadSink sink;
        LoadResult r = LoadRecord(path, {}, sink);
        ASSERT_TRUE(r.Loaded) << r.Error;
        HeaderWindow w(nullptr);
        w.SetRecord(QString::fromStdString(path), r.File);
        w.SetPageTrace(1);
        const auto found = w.Tree()->findItems(c.record, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        QTreeWidgetItem* field = nullptr;
        for (int f = 0; f < found[0]->childCount(); ++f)
            if (found[0]->child(f)->text(0) == c.field) field = found[0]->child(f);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(1), value);
        if (c.manufacturer == 61) {
            EXPECT_TRUE(found[0]->text(1).endsWith(QStringLiteral("not decoded")));
            EXPECT_TRUE(field->font(1).fixedPitch() ||
                        field->font(1) == QFontDatabase::systemFont(QFontDatabase::FixedFont));
        } else {
            EXPECT_EQ(field->toolTip(1), QStringLiteral("default: the file holds 0"));
        }
    }
}

}  // namespace
}  // namespace varnel
