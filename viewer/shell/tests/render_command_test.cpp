/*
 * Tests the render command end to end. One SEG-D record is written per suite into a temporary
 * folder, and each test builds RenderOptions from Options(), runs RunRender or a parsed command
 * line, and inspects the file it writes or the text written to the error stream. Pictures are
 * judged by the share of non-white ink in the trace area, by comparing them with each other, and
 * by exact error lines. RunRender returns 0 when the page is drawn, 1 for a refused input or a
 * failed write, and 2 for an output pattern refused before drawing. The folder lives for the whole
 * suite, so tests reuse the record and may find files that earlier tests left there.
 */
#include "render_command.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <QImage>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <optional>
#include <sstream>

#include "display/display_settings.h"
#include "fields/tests/file_testing.h"
#include "gui_app.h"
#include "seg2writer/seg2_writer.h"
#include "segdwriter/segd_writer.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Every helper is static because SetUpTestSuite and TearDownTestSuite run without a fixture
// object, and all tests share the one folder.
class RenderCommand : public ::testing::Test {
  protected:
    // The process id in the folder name lets suites that run side by side keep their own files and
    // not delete each other's.
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("varnel-render-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // 30 traces x 500 samples at 1 ms: a dipping 30 Hz event over a little noise.
        const auto bytes = segdwriter::SercelRecord(30, 500, [](int t, int s) {
            // The event's centre moves 8 samples (8 ms) per trace, from 100 ms on trace 0 to 332
            // ms on trace 29, which makes the dip. The 0.0002 in the exponent brings the envelope
            // down to about 1/e 14 ms from its centre.
            const double dt = (s - 100.0 - 8.0 * t) / 1000.0;
            return static_cast<float>(std::exp(-dt * dt / 0.0002) *
                                          std::sin(2 * std::numbers::pi * 30 * dt) +
                                      0.02 * std::sin(1.3 * s * t));
        });
        // The temporary stream is closed at the end of the statement, so the record is complete on
        // disk before any test loads it.
        std::ofstream(Record(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    static void TearDownTestSuite() {
        // Setting VARNEL_KEEP_RENDERS keeps the folder, so the pictures can be looked at after a
        // run.
        if (!std::getenv("VARNEL_KEEP_RENDERS")) fs::remove_all(dir_);
    }
    static std::string Record() { return (dir_ / "shot.segd").string(); }
    // The name may hold a subfolder, as in "qc/...", and that subfolder must be made first because
    // nothing here creates it.
    static std::string Out(const std::string& name) { return (dir_ / name).string(); }

    // This is the baseline page: the shared record at 400 x 300 pixels with normalised gain. Each
    // test changes only the fields it checks, and Ink's fixed margins assume this size.
    static RenderOptions Options(const std::string& output) {
        RenderOptions o;
        o.Input = Record();
        o.Output = Out(output);
        o.Width = 400;
        o.Height = 300;
        o.GainMode = "normalised";
        return o;
    }

    // Share of pixels in the trace area (right of the time labels, below the header) that
    // are not white.
    static double Ink(const QImage& img) {
        // Starting at row 60 and column 60 skips the header and the time labels, so at 400 x 300
        // the share is taken over 340 x 240 = 81600 pixels. Masking off alpha compares only the
        // colour with white.
        long ink = 0, n = 0;
        for (int y = 60; y < img.height(); ++y)
            for (int x = 60; x < img.width(); ++x, ++n)
                ink += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return static_cast<double>(ink) / n;
    }

    // The path is set in SetUpTestSuite and defined once outside the class below.
    static fs::path dir_;
};

fs::path RenderCommand::dir_;

// Each case draws the same record in one mode, with or without a gradient fill or the low-cut
// filter.
TEST_F(RenderCommand, EveryModeDrawsAPage) {
    struct Case {
        const char* mode;
        bool gradient, filter;
    };
    const Case cases[] = {
        {"wiggle", false, false},  {"va+", false, false},   {"va-", false, false},
        {"va-both", false, false}, {"va+", true, false},    {"va-both", true, false},
        {"va+", false, true},      {"va-both", true, true},
    };
    // This is set by the first case, so "wiggle" must stay first in the list for the later fill
    // cases to be compared against it.
    double wiggleInk = 0;
    for (const Case& c : cases) {
        // The suffixes "g" and "f" give each case its own file, so no case reads back another's
        // picture.
        const std::string name =
            std::string(c.mode) + (c.gradient ? "g" : "") + (c.filter ? "f" : "") + ".png";
        SCOPED_TRACE(name);
        RenderOptions o = Options(name);
        o.Mode = c.mode;
        o.Gradient = c.gradient;
        o.Filter = c.filter;
        std::ostringstream err;
        ASSERT_EQ(RunRender(o, err), 0) << err.str();
        QImage img(QString::fromStdString(o.Output));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(400, 300));
        const double ink = Ink(img);
        if (std::string(c.mode) == "wiggle") wiggleInk = ink;
        EXPECT_GT(ink, 0.01);
        // Filtered cases are left out because the filter changes the trace shapes themselves, so
        // their ink need not exceed the unfiltered wiggle.
        if (std::string(c.mode) != "wiggle" && !c.filter) {
            EXPECT_GT(ink, wiggleInk);  // fills add ink to the same outlines
        }
    }
}

// The density display with each colour map: a map's own colours, and the wiggle over them
// when asked for; an unknown map is refused naming the known ones.
TEST_F(RenderCommand, DensityDrawsInTheChosenColourMap) {
    // Each map, with or without the overlay, writes its own file and is read back from disk; err
    // collects the messages of every call.
    auto render = [&](const std::string& map, bool overlay, std::ostringstream& err) {
        RenderOptions o = Options("density-" + map + (overlay ? "-w" : "") + ".png");
        o.Mode = "density";
        o.ColourMap = map;
        o.OverlayWiggle = overlay;
        EXPECT_EQ(RunRender(o, err), 0) << err.str();
        return QImage(QString::fromStdString(o.Output));
    };
    // The captureless lambdas passed as test convert to this function pointer, and the same
    // 60-pixel margins as Ink skip the header and labels.
    auto count = [](const QImage& img, bool (*test)(QRgb)) {
        long n = 0;
        for (int y = 60; y < img.height(); ++y)
            for (int x = 60; x < img.width(); ++x) n += test(img.pixel(x, y));
        return n;
    };
    std::ostringstream err;
    // A pixel counts as tinted when its three channels are not all equal, so grey and white pixels
    // never count.
    auto tinted = [](QRgb c) { return qRed(c) != qGreen(c) || qGreen(c) != qBlue(c); };
    const QImage grey = render("grey", false, err);
    const QImage rwb = render("red-white-blue", false, err);
    // In grey only the timing lines and labels have a hue.
    EXPECT_LT(count(grey, tinted) * 4, count(rwb, tinted));
    // Red-white-blue must show both ends of its scale: over 100 strongly blue pixels and over 100
    // strongly red ones.
    EXPECT_GT(count(rwb, [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 100; }), 100);
    EXPECT_GT(count(rwb, [](QRgb c) { return qRed(c) > 200 && qBlue(c) < 100; }), 100);
    const QImage viridis = render("viridis", false, err);
    // Viridis is checked only through pixels in which green is the strongest channel.
    EXPECT_GT(count(viridis, [](QRgb c) { return qGreen(c) > qRed(c) && qGreen(c) > qBlue(c); }),
              100);
    // The wiggle overlay must change the viridis picture in at least one pixel.
    EXPECT_NE(render("viridis", true, err), viridis);

    RenderOptions bad = Options("bad.png");
    bad.Mode = "density";
    bad.ColourMap = "rainbow";
    std::ostringstream why;
    // An unknown map returns 1, and the one error line lists the accepted names.
    EXPECT_EQ(RunRender(bad, why), 1);
    EXPECT_EQ(why.str(),
              "varnel: unknown colour map \"rainbow\" (grey, red-white-blue, viridis)\n");
}

TEST_F(RenderCommand, WritesEveryImageType) {
    // The extension alone chooses the image format written.
    for (const char* ext : {"png", "jpg", "bmp", "gif", "tif"}) {
        SCOPED_TRACE(ext);
        RenderOptions o = Options(std::string("page.") + ext);
        o.Gradient = true;
        o.Mode = "va-both";
        std::ostringstream err;
        ASSERT_EQ(RunRender(o, err), 0) << err.str();
        // "II" followed by 42 as a little-endian 16-bit number is the TIFF header of a
        // little-endian file.
        if (std::string(ext) == "tif") {  // Qt's TIFF writer: a little-endian TIFF
            std::ifstream f(o.Output, std::ios::binary);
            char magic[4] = {};
            f.read(magic, 4);
            EXPECT_EQ(std::string(magic, 4), std::string("II*\0", 4));
        }
        QImage img(QString::fromStdString(o.Output));
        ASSERT_FALSE(img.isNull());
        EXPECT_GT(Ink(img), 0.01);
        // The page stays white where nothing is drawn (a reduced palette must keep it).
        EXPECT_EQ(img.pixel(398, 298) & 0xFFFFFF, 0xFFFFFFu);
    }
}

// Each case changes one option of the baseline and expects return code 1 and a message that
// contains its fragment.
TEST_F(RenderCommand, BadInputFailsWithAMessage) {
    struct Case {
        std::function<void(RenderOptions&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](RenderOptions& o) { o.Input = Out("missing.segd"); }, "Cannot load file"},
        {[](RenderOptions& o) { o.Output = Out("page.xyz"); }, "must end in"},
        {[](RenderOptions& o) { o.Mode = "dots"; }, "unknown display mode"},
        {[](RenderOptions& o) { o.GainMode = "loud"; }, "unknown gain mode"},
        {[](RenderOptions& o) { o.ColourFrom = "nocolour"; }, "not a colour"},
        {[](RenderOptions& o) { o.TracesPerInch = "0"; }, "traces per inch"},
        {[](RenderOptions& o) { o.InchesPerSec = "-3"; }, "inches per second"},
        {[](RenderOptions& o) { o.Line = "7"; }, "Can't find the starting point"},
        {[](RenderOptions& o) { o.Output = Out("no-such-folder/page.png"); }, "cannot write"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case stop one case's change from reaching the next.
        RenderOptions o = Options("bad.png");
        c.change(o);
        std::ostringstream err;
        EXPECT_EQ(RunRender(o, err), 1) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    // A garbage file is refused, not drawn.
    std::ofstream(Out("garbage.segd")) << std::string(5000, 'x');
    // 5000 bytes of 'x' cannot be read as a record and must be refused rather than drawn.
    RenderOptions o = Options("bad.png");
    o.Input = Out("garbage.segd");
    std::ostringstream err;
    EXPECT_EQ(RunRender(o, err), 1);
    // One line: the reason is said once, on the "Cannot load file" line.
    EXPECT_EQ(err.str().rfind("varnel: Cannot load file " + o.Input + ": ", 0), 0u) << err.str();
    // The only newline is the last character, so the whole error is a single line.
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

// SEG-2 records draw like SEG-D ones: a record from the SEG-2 writer (16-bit, big-endian,
// no string terminators) and the two real records, when the shared data folder has them.
TEST_F(RenderCommand, Seg2RecordsDrawAPage) {
    // 24 traces of 400 samples. The event's centre moves from sample 80 by 6 samples a trace, and
    // its peak of 9000 fits the 16-bit format.
    seg2writer::RecordPlan plan = seg2writer::SimplePlan(24, 400, 1, [](int t, int s) {
        const double dt = (s - 80.0 - 6.0 * t) / 1000.0;
        return 9000 * std::exp(-dt * dt / 0.0002) * std::sin(2 * std::numbers::pi * 30 * dt);
    });
    plan.bigEndian = true;
    plan.terminators = false;
    seg2writer::WriteRecordFile(plan, Out("shot.seg2"));
    std::vector<std::string> inputs = {Out("shot.seg2")};
    // VARNEL_SHARED_DATA comes from the build. A record that is missing is reported as skipped,
    // and the loop runs on the inputs that remain.
    const std::string shared = std::string(VARNEL_SHARED_DATA) + "/seg2/";
    for (const char* name : {"ph5_15001.dat", "obspy_20130107_103041000.CET.3c.cont.0.seg2"}) {
        if (fs::exists(shared + name))
            inputs.push_back(shared + name);
        else
            std::cout << "[  SKIPPED ] real record " << shared + name << " is absent\n";
    }
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        RenderOptions o = Options("seg2.png");
        o.Input = input;
        // Fit stretches the whole record down the page, whatever its length.
        o.Fit = true;
        std::ostringstream err;
        ASSERT_EQ(RunRender(o, err), 0) << err.str();
        // A record that loads cleanly must produce no notices at all.
        EXPECT_TRUE(err.str().empty()) << err.str();
        QImage img(QString::fromStdString(o.Output));
        ASSERT_FALSE(img.isNull());
        EXPECT_GT(Ink(img), 0.01);
        // The label rows above the traces carry the channel numbers (red) and the
        // receiver locations (blue; the three-component record gives none: "-").
        int red = 0, blue = 0;
        // The top 50 rows hold the label rows; strongly red and strongly blue pixels are counted
        // right of the time labels.
        for (int y = 0; y < 50; ++y)
            for (int x = 60; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
                blue += c.blue() > 180 && c.red() < 80 && c.green() < 80;
            }
        EXPECT_GT(red, 5);
        // Blue is not checked for the three-component record, whose receiver label is "-".
        if (input.find("obspy") == std::string::npos) {
            EXPECT_GT(blue, 5);
        }
    }
}

// Many records, every page of each, named from a pattern; a pattern that would give two
// outputs one name is refused before anything is drawn.
TEST_F(RenderCommand, EveryPageOfManyRecordsNamedFromAPattern) {
    // The output pattern writes into qc/, which must exist before rendering.
    fs::create_directories(Out("qc"));
    // A copy of the record gives a second input with a different {name}, and the same three pages.
    fs::copy_file(Record(), Out("shot2.segd"), fs::copy_options::overwrite_existing);
    RenderOptions o = Options("qc/{name}-p{page}.png");
    o.Batch.Inputs = {Record(), Out("shot2.segd")};
    o.AllPages = true;
    // At about 14 traces a page, 30 traces give pages 1 to 3 and no page 4.
    o.TracesPerInch = "4";  // about 14 traces a page: 30 traces make 3 pages
    std::ostringstream err;
    ASSERT_EQ(RunRender(o, err), 0) << err.str();
    for (const char* name : {"shot", "shot2"}) {
        std::vector<QImage> pages;
        for (int p = 1; p <= 4; ++p) {
            const std::string file =
                Out("qc/" + std::string(name) + "-p" + std::to_string(p) + ".png");
            // Page 4 must not exist for either record, which shows that the page count stops at
            // the last trace.
            EXPECT_EQ(fs::exists(file), p <= 3) << file;
            if (p <= 3) pages.emplace_back(QString::fromStdString(file));
        }
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_NE(pages[0], pages[1]);  // each page holds its own traces
        // The last page holds only the remaining traces, so it gets a lower ink threshold.
        EXPECT_GT(Ink(pages[2]), 0.005);
    }

    struct Case {
        std::string output;
        bool allPages;
        const char* message;
    };
    // Each of these patterns is refused with return code 2 before any page is drawn.
    const Case cases[] = {
        {Out("qc/{name}.png"), true, "the same for every page: put {page} in it"},
        {Out("qc/p{page}.png"), false, "the same for every record: put {name} or {index}"},
        {Out("qc/{nam}.png"), false, "unknown placeholder {nam}"},
        {Out("qc/{name.png"), false, "a { without its }"},
    };
    for (const Case& c : cases) {
        // The copy keeps both inputs, so a pattern without {name} or {index} would give two
        // records the same file.
        RenderOptions bad = o;
        bad.Output = c.output;
        bad.AllPages = c.allPages;
        std::ostringstream why;
        EXPECT_EQ(RunRender(bad, why), 2) << c.output;
        EXPECT_NE(why.str().find(c.message), std::string::npos) << why.str();
    }
    // {dir} puts each page beside its record; one record that fails leaves the others done.
    RenderOptions beside = Options("");
    // {dir} is the record's own folder. {index} counts inputs from 1, so the record in second
    // place is written as shot-2.png.
    beside.Output = "{dir}/{name}-{index}.png";
    beside.Batch.Inputs = {Out("missing.segd"), Record()};
    std::ostringstream why;
    // One failed input makes the return code 1, but the other input is still drawn.
    EXPECT_EQ(RunRender(beside, why), 1);
    EXPECT_EQ(why.str().rfind("varnel: Cannot load file " + Out("missing.segd"), 0), 0u);
    EXPECT_TRUE(fs::exists(Out("shot-2.png")));
}

// The text a PDF holds, through poppler's pdftotext; nothing when it is not installed.
std::optional<std::string> PdfText(const std::string& pdf) {
    // The shell's command -v finds out whether pdftotext is installed; when it is not, the text
    // checks are skipped.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string text = pdf + ".txt";
    // A failed conversion returns an empty string rather than nullopt, so the text checks run and
    // fail instead of being skipped.
    if (std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()) != 0) return "";
    std::ifstream in(text);
    // The extra parentheses around the first iterator make this a string built from the file, not
    // a function declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// PDF and SVG are the printed page: traces as paths, the title block and labels as text,
// one PDF page per trace page, the PDF titled with the record's name.
TEST_F(RenderCommand, VectorPagesHoldPathsAndText) {
    // Every trace page goes into one PDF.
    RenderOptions o = Options("pages.pdf");
    o.AllPages = true;
    o.TracesPerInch = "4";  // 400 px at 96 dpi: about 14 traces a page, 3 pages
    o.Filter = true;
    std::ostringstream err;
    ASSERT_EQ(RunRender(o, err), 0) << err.str();
    const std::string pdf = filetest::Contents(o.Output);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // The newline after "/Type /Page" keeps "/Type /Pages" from being counted, so only page
    // objects count.
    std::size_t pages = 0;
    for (std::size_t at = pdf.find("/Type /Page\n"); at != std::string::npos;
         at = pdf.find("/Type /Page\n", at + 1))
        ++pages;
    EXPECT_EQ(pages, 3u);
    // The absence of an image object shows the page was drawn as vector paths, not embedded as a
    // picture.
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);  // not a picture of the page
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos);        // text in an embedded font
    // The text of the title block is checked only when pdftotext can extract it.
    if (const auto text = PdfText(o.Output)) {
        for (const char* shown : {"shot.segd", "Recorded 2024-01-01T00:00:00", "Traces 1-",
                                  "Filter low cut 5-12 Hz", "0 mS"})
            EXPECT_NE(text->find(shown), std::string::npos) << shown << "\n" << *text;
    }

    // {page} gives each SVG page its own file, numbered from 1.
    RenderOptions svg = Options("page-{page}.svg");
    svg.AllPages = true;
    svg.TracesPerInch = "4";
    ASSERT_EQ(RunRender(svg, err), 0) << err.str();
    for (int p = 1; p <= 3; ++p) {
        const std::string page = filetest::Contents(Out("page-" + std::to_string(p) + ".svg"));
        EXPECT_NE(page.find("<svg"), std::string::npos) << p;
        EXPECT_NE(page.find("<path"), std::string::npos) << p;
        EXPECT_NE(page.find(">shot.segd"), std::string::npos) << p;
        EXPECT_EQ(page.find("<image"), std::string::npos) << p;
    }
    // The three pages must be the only SVG pages written.
    EXPECT_FALSE(fs::exists(Out("page-4.svg")));
}

TEST_F(RenderCommand, AFullDiskFailsKeepingTheOldImage) {
    RenderOptions o = Options("kept.png");
    // Old contents are written first, so the test can see that a failed render leaves them in
    // place.
    filetest::Put(o.Output, "the good old image");
    std::ostringstream err;
    {
        // The size limit holds only inside this block, so reading the file back afterwards is not
        // limited.
        const filetest::FileSizeLimit full(2048);
        EXPECT_EQ(RunRender(o, err), 1);
    }
    EXPECT_EQ(err.str(), "varnel: cannot write the PNG image " + o.Output +
                             ": File too large (the file already there is unchanged)\n");
    EXPECT_EQ(filetest::Contents(o.Output), "the good old image");
}

// The address sanitizer's allocator stops the program instead of failing an allocation.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNEL_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(VARNEL_ADDRESS_SANITIZER)
TEST_F(RenderCommand, APictureThereIsNoMemoryForIsRefusedNotWrittenEmpty) {
    RenderOptions o = Options("huge.png");
    // At 4 bytes a pixel, 20000 x 20000 is 1.6 GB.
    o.Width = o.Height = 20000;  // 1.6 GB
    std::ostringstream err;
    {
        long pages = 0;
        // The first field of /proc/self/statm is the process's size in pages. Times the page size
        // plus 256 MiB, it leaves room to run but not for the picture.
        std::ifstream("/proc/self/statm") >> pages;
        const filetest::AddressSpaceLimit tight(pages * ::sysconf(_SC_PAGESIZE) + (256 << 20));
        EXPECT_EQ(RunRender(o, err), 1);
    }
    EXPECT_EQ(err.str(), "varnel: there is not enough memory for a 20000 x 20000 picture\n");
    // Refusing must also leave no output file behind.
    EXPECT_FALSE(fs::exists(o.Output));
}
#endif

TEST_F(RenderCommand, ScaleNumbersAreTakenWholeOrRefusedSayingWhy) {
    struct Case {
        // A pointer to member lets each case choose which optional text option it sets.
        std::optional<std::string> RenderOptions::*option;
        const char* text;
        const char* message;  // nullptr: drawn
    };
    // The settings keep inches per second in 4 characters, so "1.125" (5 characters) is refused
    // and the error names 1.12 as the nearest value that fits.
    const Case cases[] = {
        {&RenderOptions::InchesPerSec, "0.005", nullptr},  // once cut to "0.00"
        {&RenderOptions::InchesPerSec, "1E-4", nullptr},
        {&RenderOptions::TracesPerInch, "12345", nullptr},  // one trace a pixel
        {&RenderOptions::Clip, "0.125", nullptr},
        {&RenderOptions::InchesPerSec, "1.125",
         "--inches-per-second 1.125: the settings keep inches per second in 4 characters, too "
         "few for this value; the nearest that fits is 1.12"},
        {&RenderOptions::TracesPerInch, "ten", "--traces-per-inch ten: not a number"},
        {&RenderOptions::TracesPerInch, "-2",
         "--traces-per-inch -2: traces per inch must be greater than 0"},
        {&RenderOptions::Clip, "7",
         "--clip 7: the clip (in trace spacings) must be above 0 and below 5"},
    };
    for (const Case& c : cases) {
        RenderOptions o = Options("scales.png");
        // This assigns the case's text through the member pointer to the chosen option.
        o.*c.option = c.text;
        std::ostringstream err;
        EXPECT_EQ(RunRender(o, err), c.message ? 1 : 0) << c.text << err.str();
        // A value that is accepted must produce no message at all.
        EXPECT_EQ(err.str(), c.message ? "varnel: " + std::string(c.message) + "\n" : "");
    }
    // A density beyond the resolution draws as the resolution, as the window draws it.
    RenderOptions dense = Options("dense.png"), pixel = Options("pixel.png");
    // The two pictures must be identical: 12345 traces per inch must draw exactly as 96 does,
    // which the test takes as one trace a pixel.
    dense.TracesPerInch = "12345";
    pixel.TracesPerInch = "96";
    std::ostringstream err;
    ASSERT_EQ(RunRender(dense, err) + RunRender(pixel, err), 0) << err.str();
    EXPECT_EQ(QImage(QString::fromStdString(dense.Output)),
              QImage(QString::fromStdString(pixel.Output)));
}

TEST_F(RenderCommand, PathsWithLineBreaksStayOnOneLine) {
    // A path with a newline in it, used for the input and then as a folder for the output.
    const std::string odd = Out("odd\nname");
    RenderOptions o = Options("unused.png");
    o.Input = odd + ".segd";
    std::ostringstream err;
    EXPECT_EQ(RunRender(o, err), 1);
    // The file name is quoted in the $'...' form, so the newline in it does not break the line.
    EXPECT_EQ(err.str().rfind("varnel: Cannot load file $'", 0), 0u) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();

    o = Options("unused.png");
    o.Output = odd + "/page.png";
    err.str("");
    EXPECT_EQ(RunRender(o, err), 1);
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    EXPECT_NE(err.str().find("does not exist"), std::string::npos) << err.str();
}

TEST_F(RenderCommand, CommandLineReachesEveryControl) {
    // Every control is reached through the parsed command line, not through RenderOptions.
    CLI::App app;
    AddRenderCommand(app);
    const std::string out = Out("cli.png");
    const std::string options =
        "--traces-per-inch 12 --inches-per-second 4 --clip 2 --mode va-both --gradient "
        "--colour-from #0000ff --colour-to red --gain-mode agc --gain -20 --agc-a 2 --agc-b 1 "
        "--agc-c 10 --filter --f1 4 --f2 10 --f3 120 --f4 200 --no-high-cut --sort "
        "--first-trace 5 --width 500 --height 320 --dpi 120";
    std::vector<std::string> args = {"render", Record(), "-o", out};
    std::istringstream words(options);
    for (std::string w; words >> w;) args.push_back(w);
    // CLI11's vector overload of parse takes its arguments in reverse order, so the list is
    // reversed before parsing.
    std::reverse(args.begin(), args.end());
    ASSERT_NO_THROW(app.parse(args));
    QImage img(QString::fromStdString(out));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(500, 320));
    EXPECT_GT(Ink(img), 0.01);

    std::vector<std::string> line = {"render", Record(), "-o", out, "--line", "1"};
    std::reverse(line.begin(), line.end());
    EXPECT_NO_THROW(app.parse(line));
    std::vector<std::string> bad = {"render", Record(), "-o", out, "--line", "99"};
    std::reverse(bad.begin(), bad.end());
    EXPECT_THROW(app.parse(bad), CLI::RuntimeError);
}

// --fit stretches the 500 ms record down the page; --time shows a range of it, fitted.
TEST_F(RenderCommand, FitAndTimeChooseTheRangeShown) {
    // Rows of ink near the bottom of a 400 x 300 picture (at 3 inches a second the record
    // ends 1.5 inches below the header, well above them).
    auto bottomInk = [](const QImage& img) {
        // Rows from height - 30 to height - 12 (270 to 287 at 300 pixels) lie below the end of a
        // record drawn at 3 inches a second.
        long ink = 0;
        for (int y = img.height() - 30; y < img.height() - 12; ++y)
            for (int x = 60; x < img.width(); ++x) ink += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return ink;
    };
    auto render = [](RenderOptions o) {
        std::ostringstream err;
        EXPECT_EQ(RunRender(o, err), 0) << err.str();
        return QImage(QString::fromStdString(o.Output));
    };
    RenderOptions plain = Options("plain.png");
    RenderOptions fit = Options("fit.png");
    fit.Fit = true;
    RenderOptions window = Options("window.png");
    // This shows 100 to 200 ms of the 500 ms record, fitted to the page.
    window.Time = "100-200";
    const QImage a = render(plain), b = render(fit), c = render(window);
    // The unfitted record ends well above these rows, so no ink must reach them.
    EXPECT_EQ(bottomInk(a), 0);
    EXPECT_GT(bottomInk(b), 100);
    EXPECT_GT(bottomInk(c), 100);
    // A time window and a fit of the whole record must give different pictures.
    EXPECT_NE(b, c);

    // Each bad range is refused with return code 1 and a message that says what was wrong.
    const std::pair<const char*, const char*> bad[] = {{"abc", "give START-END"},
                                                       {"200-100", "below END"},
                                                       {"-5-10", "START must be 0"},
                                                       {"600-900", "the record holds 0-500 ms"}};
    for (const auto& [text, message] : bad) {
        RenderOptions o = Options("bad.png");
        o.Time = text;
        std::ostringstream err;
        EXPECT_EQ(RunRender(o, err), 1) << text;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

// The low and high cuts default on: `--filter` alone filters as `--filter --low-cut
// --high-cut` does, and so does a settings file with the filter and both cuts on.
TEST_F(RenderCommand, FilterAppliesTheCutsThatDefaultOn) {
    CLI::App app;
    AddRenderCommand(app);
    // This parses a full render command line on the shared app and returns the picture it wrote.
    auto render = [&](std::vector<std::string> extra, const std::string& name) {
        std::vector<std::string> args = {"render",     Record(),  "-o",  Out(name),  "--gain-mode",
                                         "normalised", "--width", "400", "--height", "300"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::reverse(args.begin(), args.end());
        EXPECT_NO_THROW(app.parse(args));
        return QImage(QString::fromStdString(Out(name)));
    };
    // --no-filter gives the unfiltered reference picture.
    const QImage plain = render({"--no-filter"}, "plain.png");
    const QImage filtered = render({"--filter"}, "filtered.png");
    const QImage both = render({"--filter", "--low-cut", "--high-cut"}, "both.png");
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(filtered, both);
    EXPECT_NE(filtered, plain);
    // Turning off the high cut must change the picture, so the high cut is really applied by
    // default.
    EXPECT_NE(render({"--filter", "--no-high-cut"}, "low.png"), both);

    // The default settings with the filter turned on must have both cuts on; the assertion checks
    // this before the file is written.
    DisplaySettings s = DefaultDisplaySettings();
    s.FilterOn = 1;
    ASSERT_EQ(s.LowCutOn + s.HighCutOn, 2);
    const std::string settings = Out("filter.def");
    // WriteDisplaySettings returns an empty string when the file was written.
    ASSERT_EQ(WriteDisplaySettings(settings, s), "");
    EXPECT_EQ(render({"--settings", settings}, "from-settings.png"), both);
}

// F3 and F4 above the Nyquist frequency say so, not that F3 must be below F4.
TEST_F(RenderCommand, FilterNoticeNamesTheNyquistFrequency) {
    RenderOptions o = Options("nyquist.png");
    o.Filter = true;
    // Data sampled at 1 ms has a Nyquist frequency of 500 Hz, below both F3 and F4.
    o.F3 = 600;  // 1 ms data: Nyquist 500 Hz
    o.F4 = 700;
    std::ostringstream err;
    // The Nyquist notice does not stop the render: the page is still drawn and the return code is
    // 0.
    EXPECT_EQ(RunRender(o, err), 0);
    EXPECT_NE(err.str().find("F3 (600 Hz) is above the Nyquist frequency (500 Hz) of 1 ms data"),
              std::string::npos)
        << err.str();
}

}  // namespace
}  // namespace varnel
