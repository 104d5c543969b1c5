// The statics of the window editor that its edit-mode objects and edit windows read:
// the delta file into which edited windows go as language variants while it is open,
// whether test mode runs, and the window editor's own resource file.
//
// The window editor owns all three: it deletes the delta file and its resource file when
// it ends, and sets _testMode only while a window is tried out.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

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

// The windows deleted from the open resource file since it was last saved. Their variants
// stay in the delta file until the deletion reaches the file on disk: a deletion left
// unsaved gives the window back with them. Meanwhile none of them is read over a window
// of the name, which is no base of theirs.
void TWB_DropVariants(const char16_t *name);
bool TWB_VariantsDropped(const char16_t *name);
// The open resource file goes, and with it the deletions: when it goes with changes not
// saved (_fileModified), the variants that new windows of deleted names took the place of
// come back into the delta file they were taken from, and the new windows' go. A commit
// of the delta file that fails is told; the open delta file's next save tries it again.
void TWB_ForgetDroppedVariants();
// A window of the name is in the file again and its first variant is stored: the old
// variants of every language go now, kept aside until the file is saved or goes without
// its changes, and the name is no longer dropped.
void TWB_DeleteDroppedVariantsOf(const char16_t *name);
// The open resource file is saved: the variants of the deleted windows go from the delta
// file, which is committed; without a delta file open they wait for the next save with
// one. The variants kept aside are let go. A commit that fails is told as a failed save
// of the file is, and what it could not write waits in the delta file's working copy for
// the next save, which commits it again. 0, or the delta file's error when the commit
// failed.
int TWB_DeleteDroppedVariants();
// The variants of the window name in every language of the delta file, with the parts
// their stores wrote beside them. True when something was deleted.
bool TWB_DeleteVariants(TRV_STORAGE *delta, const char16_t *name);
// The paths the variants of the window name have in the languages of the delta file
// (not all need hold one).
std::vector<std::u16string> TWB_VariantPaths(TRV_STORAGE_VIEW *delta, const char16_t *name);
