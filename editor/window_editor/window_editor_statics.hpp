// The statics of the window editor that its edit-mode objects and edit windows read:
// the delta file into which edited windows go as language variants while it is open,
// whether test mode runs, and the window editor's own resource file.
//
// The window editor owns all three: it deletes the delta file and its resource file when
// it ends, and sets _testMode only while a window is tried out.
#pragma once

#include <cstdint>

class TRV_STORAGE;
class TRV_STORAGE_VIEW;

// The open delta file, or null.
extern TRV_STORAGE *_deltaFile;
// 1 while test mode runs: the edit-mode creators then build plain library objects.
extern std::int16_t _testMode;

// The window editor's resource file "p_window", opened once (a missing file ends the
// program, TWB_SERVICE_MANAGER::OpenServiceFile). Not owned by the caller.
TRV_STORAGE_VIEW *TWB_WindowEditorFile();
// Its cache: the file once opened, or null.
extern TRV_STORAGE_VIEW *_windowEditorFileCache;

// Whether path names the open delta file. Its deltas are committed into it as windows
// are stored: opened as the resource file, or that file saved under its name, the next
// save, made from the resource file's own working copy, would write over them.
bool TWB_IsDeltaFile(const char16_t *path);
