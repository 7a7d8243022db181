// The main window's commands: what each control's id does.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

#include "display/gain.h"
#include "display/gain_settings.h"
#include "display/time_axis.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "shell/choosers.h"
#include "shell/drawing_surface.h"
#include "shell/header_window.h"
#include "shell/main_window.h"
#include "shell/print_page.h"
#include "shell/print_sheets.h"
#include "shell/prompts.h"
#include "shell/sub_dialogs.h"

namespace varnel {

// The id is looked up in kCommands first, which runs the row's member action or applies its
// display operation. Ids not found there are tried as display modes, each of which redraws, and
// then as gain modes. For a gain mode, Enter in its number box redraws and its button selects the
// mode. An id that matches nothing does nothing.
void MainWindow::Command(int id) {
    // A control runs a window action, or a display operation on the controls.
    struct CommandRow {
        int Id;
        // Set for window actions; rows with a null Action carry an Operation instead.
        void (MainWindow::*Action)();
        // Passed to Apply when Action is null.
        RedrawStatus (*Operation)(DisplayContext&, DisplayControls&);
    };
    static constexpr CommandRow kCommands[] = {
        {ctl::Open, &MainWindow::Open, nullptr},
        {ctl::Bmp, &MainWindow::SaveImage, nullptr},
        {ctl::Print, &MainWindow::PrintPicture, nullptr},
        {ctl::End, &MainWindow::Exit, nullptr},
        {ctl::Groups, &MainWindow::GroupJump, nullptr},
        {ctl::Gradient, nullptr, REDRAWWINDOW},
        {ctl::ColourFrom, &MainWindow::ChooseColourFrom, nullptr},
        {ctl::ColourTo, &MainWindow::ChooseColourTo, nullptr},
        {ctl::Filter, nullptr, GainSet},  // the box is read again with the filters
        {ctl::FilterSetup, &MainWindow::FilterSetup, nullptr},
        {ctl::AgcSetup, &MainWindow::GainSetup, nullptr},
        {ctl::GainDown, nullptr, GainDown},
        {ctl::GainUp, nullptr, GainUp},
        {ctl::GainSet, nullptr, GainSet},
        {ctl::HeaderButton, &MainWindow::ShowHeaders, nullptr},
        {ctl::Spectrum, &MainWindow::ShowSpectrum, nullptr},
        {ctl::HeaderPlot, &MainWindow::ShowHeaderPlot, nullptr},
        {ctl::WebLink, &MainWindow::WebLink, nullptr},
        // Enter in a scale box, and the time axis.
        {ctl::TracesPerInch, &MainWindow::Redraw, nullptr},
        {ctl::InchesPerSec, &MainWindow::Redraw, nullptr},
        {ctl::Clip, &MainWindow::Redraw, nullptr},
        {ctl::FitTime, &MainWindow::Redraw, nullptr},
        {ctl::ColourMap, &MainWindow::Redraw, nullptr},
        {ctl::OverlayWiggle, &MainWindow::Redraw, nullptr},
        {ctl::WholeRecord, &MainWindow::ShowWholeRecord, nullptr},
        // The survey bar.
        {ctl::PreviousRecord, &MainWindow::PreviousRecord, nullptr},
        {ctl::NextRecord, &MainWindow::NextRecord, nullptr},
        {ctl::WatchFolder, &MainWindow::WatchCommand, nullptr},
        // The arrow buttons page while held (StartPaging), not on a click.
    };
    // A linear search in which the first matching row wins; Action is checked before Operation.
    for (const CommandRow& c : kCommands) {
        if (c.Id != id) continue;
        if (c.Action)
            (this->*c.Action)();
        else
            Apply(c.Operation);
        return;
    }
    for (const DisplayModeRow& m : kDisplayModes)
        if (m.Control == id) return Redraw();
    for (const GainModeRow& m : kGainModes) {
        // A row's box id is checked before its button id.
        if (m.Box.Control == id) return Redraw();  // Enter in a mode's number box
        if (m.Control != id) continue;
        // The mode code is copied into the lambda, which hands it to SelectGainMode.
        return Apply([mode = m.Code](DisplayContext& ctx, DisplayControls& c) {
            return SelectGainMode(ctx, c, mode);
        });
    }
}

void MainWindow::Redraw() { Apply(REDRAWWINDOW); }

void MainWindow::Open() { OpenCommand(QString()); }

// The chooser starts from the current colour. On a choice, the setting is written back through the
// reference, the swatches are repainted and the page is redrawn.
void MainWindow::ChooseColour(std::int32_t& colour) {
    const std::int32_t chosen = varnel::ChooseColour(this, colour, true, prompts_);
    if (chosen == -1) return;  // cancelled: the old colour stays
    colour = chosen;
    PaintSwatches();
    Redraw();
}

void MainWindow::ChooseColourFrom() { ChooseColour(settings_.ColourFrom); }
void MainWindow::ChooseColourTo() { ChooseColour(settings_.ColourTo); }

// The gain is applied again only when SHOWFILTER returns true, the Filter box is ticked and a
// record is loaded.
void MainWindow::FilterSetup() {
    // New corners show at once when the filter is on.
    if (SHOWFILTER(this, settings_, prompts_) && controls_.Filter->isChecked() && file_.FileLoaded)
        Apply(GainSet);
}
void MainWindow::GainSetup() { SHOWAPPLIEDGAIN(this, settings_, prompts_); }

// Paging stops before the jump. The list is editable, so the line jumped to is whatever text it
// shows, including typed text.
void MainWindow::GroupJump() {
    StopPaging();
    if (!file_.FileLoaded) return;
    const std::string line = controls_.Groups->currentText().toStdString();
    Apply([&line](DisplayContext& ctx, DisplayControls& c) {
        return JumpToTraceGroup(ctx, c, line);
    });
}

QString MainWindow::UserGuidePath() {
    // Installed beside the program, else in the source tree the program was built from.
    const QString app = QCoreApplication::applicationDirPath();
    // Tried in this order: the installed HTML, the installed Markdown, then the source tree's
    // Markdown, but only when VARNEL_SOURCE_DOCS is defined.
    const QStringList candidates = {
        app + QStringLiteral("/../share/doc/varnel/user-guide.html"),
        app + QStringLiteral("/../share/doc/varnel/user-guide.md"),
#ifdef VARNEL_SOURCE_DOCS
        QStringLiteral(VARNEL_SOURCE_DOCS "/user-guide.md"),
#endif
    };
    for (const QString& c : candidates)
        if (QFileInfo::exists(c)) return QFileInfo(c).canonicalFilePath();
    // When no candidate exists, the last one is returned anyway. WebLink checks for it again and
    // reports the failure.
    return candidates.back();
}

void MainWindow::WebLink() {
    const QString guide = UserGuidePath();
    // A missing guide and a failed open both show the same message.
    if (!QFileInfo::exists(guide) || !prompts_.OpenUrl(QUrl::fromLocalFile(guide)))
        prompts_.Message(this, QStringLiteral("Network Problem, Cannot connect to site"));
}

void MainWindow::SaveImage() {
    if (!file_.FileLoaded) return;
    StopPaging();
    // Saves the image the drawing surface currently holds.
    SHOWSAVEIMAGE(this, settings_, controls_.Surface->Image(), prompts_);
}

void MainWindow::PrintPicture() {
    if (!file_.FileLoaded) return;
    StopPaging();
    // The mode boxes are read before the job takes the settings and gains.
    ReadModeBoxes();
    SheetJob job;
    job.File = &file_;
    job.FileName = fileName_;
    job.Settings = settings_;
    job.Gains = gains_;
    job.Controls = ReadControls();
    job.FirstTrace = page_.PageFirstTrace;
    // The time range chosen: the zoom window, else the whole record.
    if (Zoomed(page_)) {
        job.StartMs = page_.ZoomStartMs;
        job.EndMs = page_.ZoomEndMs;
    }
    PrintRecord(this, job, printChoices_, prompts_);
}

void MainWindow::ShowHeaders() {
    Headers()->show();
    Headers()->raise();
}

// The settings are saved only once, because exited_ guards the write. The header window still
// closes and the dialog still ends on every call.
void MainWindow::Exit() {
    StopPaging();
    if (!exited_) {
        // What the window shows is what the next start shows.
        const DisplayControls c = ReadControls();
        SetField(settings_.TracesPerInchText, c.TracesPerInch);
        SetField(settings_.InchesPerSecText, c.InchesPerSec);
        SetField(settings_.ClipText, c.Clip);
        // The display and gain modes are stored as flags spread over the settings and the gains.
        SetDisplayModeFlags(settings_, gains_, c.DisplayMode);
        gains_.ColourMap = c.ColourMap;
        gains_.OverlayWiggle = c.OverlayWiggle;
        settings_.GradientOn = c.GradientFill ? 1 : 0;
        settings_.FilterOn = c.Filter ? 1 : 0;
        settings_.SortOn = controls_.SortTraces->isChecked() ? 1 : 0;
        ReadModeBoxes();
        SetGainModeFlags(settings_, gains_, c.GainMode);
        // A gain a float cannot hold would make the whole file unreadable next time.
        const auto gain = static_cast<float>(TextValue(c.Gain));
        // A gain outside float range, or one that is not a number, leaves both the saved gain and
        // the mode's remembered gain as they were. Everything else is still saved.
        if (std::isfinite(gain)) {
            settings_.GainDb = gain;
            RememberedGain(settings_, gains_, c.GainMode) = gain;
        }
        // The gain settings are written only if the display settings were written, so the first
        // problem found is the one shown.
        std::string problem = WriteDisplaySettings(settingsPath_, settings_);
        if (problem.empty()) problem = WriteGainSettings(GainSettingsPath(settingsPath_), gains_);
        if (!problem.empty())
            prompts_.Message(this, QString::fromStdString(problem) +
                                       QStringLiteral("\nYour display settings were not saved."));
        // The window's place is saved even when the settings were not.
        SaveWindowPlace();
        exited_ = true;
    }
    if (headers_) headers_->close();
    // Ends the window as a dialog with the Accepted result.
    done(QDialog::Accepted);
}

}  // namespace varnel
