// The file and colour choosers as the viewer and the exported C functions use them, and the
// conversion of the choosers' "Name|pattern;pattern|..." filters to Qt's form.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

class QWidget;

namespace varnel {

class Prompts;

// "All Files (*.*)|*.*" as "All Files (*.*) (*)": a display name and its patterns per pair,
// "*.*" meaning every file, each upper-case pattern offered in lower case too (file names
// on Linux are case-sensitive). A name without patterns gets "*".
QString QtFilter(const std::string& filter);

// The default extension a save chooser gives a bare name: the text after the "." of the
// filter's first pattern; none for "*.*" or a pattern without ".".
QString DefaultExtension(const std::string& filter);

// The colour chooser: the chosen colour as 0x00BBGGRR, -1 when cancelled.
std::int32_t ChooseColour(QWidget* owner, std::int32_t initial, bool fullOpen, Prompts& prompts);

// The user's text editor for `path`: 0 started; -1 with "Notepad not found" or "Cannot Start
// Notepad" shown.
std::int32_t OpenInEditor(const std::string& path, Prompts& prompts);

}  // namespace varnel
