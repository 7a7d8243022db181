/* Varnel's GUI helpers: file and colour choosers and the text editor hand-over, exported
   from libvarnelui.so with C linkage. Each works in a program without a Qt application of
   its own (one is created on demand); without a reachable display a chooser answers as if
   cancelled and says why on standard error. `owner` is a QWidget* or null. */
#ifndef VARNELUI_H
#define VARNELUI_H

#include "varnel/api.h"

VARNEL_EXTERN_C_BEGIN

/* The chosen path is written into fileName (a NUL-terminated text of at most
   fileNameSize-1 characters). Result: 0 a file was chosen; -1 cancelled (fileName empty);
   a positive value, the size fileName needs, when the path does not fit (fileName empty).
   initialFolder may be null or empty for the current folder; title may be empty. */

/* Open-file chooser, filter "All Files (*.*)|*.*". */
VARNEL_API int32_t SHOWOPEN(void* owner, const char* title, const char* initialFolder,
                            char* fileName, int32_t fileNameSize);
/* Save-file chooser, filter "All Files (*.*)|*.*". */
VARNEL_API int32_t SHOWSAVE(void* owner, const char* title, const char* initialFolder,
                            char* fileName, int32_t fileNameSize);
/* Save-file chooser with the caller's filter in the form "Name|pattern;pattern|Name|...";
   the default extension is the first pattern's extension ("*.*" gives none). */
VARNEL_API int32_t SHOWSAVEA(void* owner, const char* title, const char* initialFolder,
                             const char* filter, char* fileName, int32_t fileNameSize);
/* A further save-file chooser, as SHOWSAVE. */
VARNEL_API int32_t SHOWSAVEB(void* owner, const char* title, const char* initialFolder,
                             char* fileName, int32_t fileNameSize);

/* Multi-selection open chooser titled "Add file(s)". The chosen files as full paths joined
   by "?" go to files (text out: at most filesSize-1 characters and a NUL); returns the full
   length of that text, 0 when cancelled. */
VARNEL_API int32_t GETMULTIPLEFILES(void* owner, const char* initialFolder, char* files,
                                    int32_t filesSize);

/* Colour chooser started on *initialColour (0x00BBGGRR), the full chooser when *fullOpen is
   non-zero. Returns the chosen colour value, -1 when cancelled. */
VARNEL_API int32_t SELECTCOLOUR(void* owner, const int32_t* initialColour, const int32_t* fullOpen);

/* Opens the file in the user's text editor: $VISUAL, else $EDITOR, else xdg-open. Shows
   "Notepad not found" when there is no such program and "Cannot Start Notepad" when it
   cannot be started. Returns 0 when the editor was started, -1 otherwise. */
VARNEL_API int32_t SHELLTONOTEPAD(const char* path);

VARNEL_EXTERN_C_END

#endif
