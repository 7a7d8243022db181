// The exported choosers through their C interface, answered by the scripted prompts.
#include "choosers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "varnelui.h"
#include "window_fixture.h"

namespace varnel {
namespace {

using testing::ScriptedPrompts;

// A pipe filter alternates description and patterns. "*.*" becomes "*", and a missing pattern also
// becomes "*". Each upper-case pattern gains its lower-case twin. The default extension comes from
// the first pattern and is empty for "*.*".
TEST(ChooserFilters, PipeFiltersBecomeQtFilters) {
    struct Case {
        const char* filter;
        const char* qt;
        const char* extension;
    };
    const Case cases[] = {
        {"All Files (*.*)|*.*", "All Files (*.*) (*)", ""},
        {"SEGD Files |*.*", "SEGD Files (*)", ""},
        {"Text|*.TXT;*.LOG|All|*.*", "Text (*.TXT *.txt *.LOG *.log);;All (*)", "TXT"},
        {"Pictures (PNG)|*.png", "Pictures (PNG) (*.png)", "png"},
        {"Broken|", "Broken (*)", ""},
        {"", "All Files (*)", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtFilter(c.filter), c.qt) << c.filter;
        EXPECT_EQ(DefaultExtension(c.filter), c.extension) << c.filter;
    }
}

TEST(ExportedChoosers, OpenAndSaveWriteThePathOrSayCancelled) {
    ScriptedPrompts prompts;
    // The buffer starts with "stale" to show that every outcome overwrites it.
    char name[64] = "stale";
    prompts.OpenAnswers.push_back("/data/shot 1.segd");
    EXPECT_EQ(SHOWOPEN(nullptr, "Pick", "/data", name, sizeof name), 0);
    EXPECT_STREQ(name, "/data/shot 1.segd");
    EXPECT_EQ(prompts.Asked.back().Title, "Pick");
    EXPECT_EQ(prompts.Asked.back().Folder, "/data");
    // With no filter argument, SHOWOPEN asks with the all-files filter.
    EXPECT_EQ(prompts.Asked.back().Filter, "All Files (*.*) (*)");

    // No open answer is queued, so the chooser counts as cancelled: −1 comes back and the buffer
    // is emptied.
    EXPECT_EQ(SHOWOPEN(nullptr, "", nullptr, name, sizeof name), -1);  // cancelled
    EXPECT_STREQ(name, "");

    // Too long for the caller's buffer: the size it needs, never a cut path.
    prompts.SaveAnswers.push_back("/a/rather/long/path/name.txt");
    char small[8] = "x";
    // The path has 28 characters, plus its terminating null makes 29, which is more than the 8
    // bytes given.
    EXPECT_EQ(SHOWSAVE(nullptr, "Save", "", small, sizeof small), 29);
    EXPECT_STREQ(small, "");

    prompts.SaveAnswers.push_back("/tmp/out");
    EXPECT_EQ(SHOWSAVEA(nullptr, "Save", "/tmp", "Reports|*.CSV;*.TXT", name, sizeof name), 0);
    // The suffix is the first pattern's extension, CSV.
    EXPECT_EQ(prompts.Asked.back().Suffix, "CSV");
    EXPECT_EQ(prompts.Asked.back().Filter, "Reports (*.CSV *.csv *.TXT *.txt)");
    prompts.SaveAnswers.push_back("/tmp/b");
    EXPECT_EQ(SHOWSAVEB(nullptr, "B", "/tmp", name, sizeof name), 0);
    EXPECT_STREQ(name, "/tmp/b");
}

TEST(ExportedChoosers, MultipleFilesAreJoinedByQuestionMarks) {
    ScriptedPrompts prompts;
    prompts.FilesAnswer = {"/d/a.dat", "/d/b.ini"};
    char list[64];
    // The two 8-character paths joined by one "?" make 8 + 1 + 8 = 17 characters. The tiny buffer
    // below gets the same 17 and is left empty.
    EXPECT_EQ(GETMULTIPLEFILES(nullptr, "/d", list, sizeof list), 17);
    EXPECT_STREQ(list, "/d/a.dat?/d/b.ini");
    EXPECT_EQ(prompts.Asked.back().Title, "Add file(s)");
    EXPECT_TRUE(prompts.Asked.back().Filter.startsWith("All Files  (*.*) (*);;Data files"));
    char tiny[5] = "x";
    EXPECT_EQ(GETMULTIPLEFILES(nullptr, "/d", tiny, sizeof tiny), 17);
    EXPECT_STREQ(tiny, "");
    prompts.FilesAnswer.clear();
    EXPECT_EQ(GETMULTIPLEFILES(nullptr, "/d", list, sizeof list), 0);
}

TEST(ExportedChoosers, ColourChooserSpeaksWindowsColourValues) {
    ScriptedPrompts prompts;
    prompts.ColourAnswer = QColor(0x12, 0x34, 0x56);
    // The values are COLORREF-style 0x00BBGGRR. 0x00FF8000 becomes QColor(0, 0x80, 0xFF), and the
    // answer (0x12, 0x34, 0x56) becomes 0x00563412.
    const int32_t initial = 0x00FF8000, full = 1;  // blue 255, green 128, red 0
    EXPECT_EQ(SELECTCOLOUR(nullptr, &initial, &full), 0x00563412);
    EXPECT_EQ(prompts.ColourAskedWith, QColor(0, 0x80, 0xFF));
    prompts.ColourAnswer.reset();
    EXPECT_EQ(SELECTCOLOUR(nullptr, &initial, &full), -1);
}

TEST(ExportedChoosers, NotepadIsTheUsersEditor) {
    ScriptedPrompts prompts;
    // VISUAL is saved here and restored at the end, so later tests see the caller's editor.
    const char* visual = std::getenv("VISUAL");
    const std::string saved = visual ? visual : "";
    ::setenv("VISUAL", "/no/such/editor --wait", 1);
    EXPECT_EQ(SHELLTONOTEPAD("/tmp/notes.txt"), -1);
    ASSERT_EQ(prompts.Messages.size(), 1u);
    EXPECT_EQ(prompts.Messages[0], "Notepad not found");

    ::setenv("VISUAL", "sh -c true", 1);
    EXPECT_EQ(SHELLTONOTEPAD("/tmp/notes.txt"), 0);
    EXPECT_TRUE(prompts.Started.back().endsWith("/sh"));
    EXPECT_EQ(prompts.StartedArguments, (QStringList{"-c", "true", "/tmp/notes.txt"}));

    // A start that fails gives −1 and its own message, distinct from "not found".
    prompts.StartAnswer = false;
    EXPECT_EQ(SHELLTONOTEPAD("/tmp/notes.txt"), -1);
    EXPECT_EQ(prompts.Messages.back(), "Cannot Start Notepad");
    if (visual)
        ::setenv("VISUAL", saved.c_str(), 1);
    else
        ::unsetenv("VISUAL");
}

}  // namespace
}  // namespace varnel
