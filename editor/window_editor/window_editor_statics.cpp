#include "editor/window_editor/window_editor_statics.hpp"

#include "editor/shell/message_table.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "foundation/errors.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "editor/shell/service_protocol.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace
{

std::vector<std::u16string> droppedVariants;

// The variants of a deleted window that the first variant of a new window of its name
// took the place of, copied into a storage in memory under the paths they had in the
// delta file at deltaPath.
struct KEPT_VARIANTS
{
    std::u16string name;
    std::u16string deltaPath;
    std::unique_ptr<TRV_STORAGE> copy;
    std::vector<std::u16string> paths;
};
std::vector<KEPT_VARIANTS> keptVariants;

// The open delta file when its last commit here failed: its working copy holds what did
// not reach the disk, and the next save commits it again.
const TRV_STORAGE *uncommittedDelta = nullptr;

// Makes the levels of path above its last one in to, those missing.
void MakeLevelsAbove(TRV_STORAGE *to, const std::u16string &path)
{
    for (std::size_t cut = path.find(u'~', 1); cut != std::u16string::npos; cut = path.find(u'~', cut + 1))
    {
        to->MakeDirectory(path.substr(0, cut).c_str());
        to->error = 0;
    }
}

// The entry at path of from, an object or a directory with all it holds, at the same path
// of to. False when from has no entry there, or its object could not be copied.
bool CopyEntry(TRV_STORAGE_VIEW *from, TRV_STORAGE *to, const std::u16string &path)
{
    std::vector<std::u16string> names;
    bool directory = false;
    {
        std::unique_ptr<TRV_DIRECTORY_LISTING> listing(from->OpenDirectory(path.c_str()));
        from->error = 0;
        directory = listing != nullptr;
        while (const TRV_DIRECTORY_RECORD *record = directory ? listing->NextEntry() : nullptr)
            if (IsStorableName(record->name)) names.emplace_back(record->name);
    }
    if (directory)
    {
        MakeLevelsAbove(to, path);
        to->MakeDirectory(path.c_str());
        to->error = 0;
        for (const std::u16string &name : names)
            CopyEntry(from, to, path + u"~" + name);
        return true;
    }
    MakeLevelsAbove(to, path);
    const bool copied = TRV_CopyObject(from, to, path);
    if (!copied) from->error = 0;
    return copied;
}

// The path of delta, the open delta file by default.
std::u16string DeltaPath(const TRV_STORAGE *delta = _deltaFile)
{
    return TRV_STORAGE_VIEW::JoinPath(delta->Directory(), delta->FileName());
}

// Tells that delta could not be saved, and why, as a failed save of the file is told.
// Without the error window (the program is ending) only the tone says it.
void ReportNotSaved(const TRV_STORAGE *delta, int error)
{
    TRV_ICHAR text[512] = u"";
    if (UI_WINDOW_OBJECT::errorSystem)
    {
        const TWB_MESSAGE_TABLE messages(u"MSG_TABLE", TWB_WindowEditorFile);
        const std::u16string cause = TRV_ErrorWords(error, delta);
        messages.Format(text, 512, TWB_WINDOW_EDITOR::MSG_NOT_SAVED, u"%s%s",
                        TRV_STORAGE_VIEW::SplitName(DeltaPath(delta)).fileName.c_str(), cause.c_str());
    }
    TWB_ShowReport(text);
}

// Commits delta, back at its root and ready for the next change: 0, or the error, which
// has been told. What the open delta file could not commit waits in its working copy for
// the next save.
int CommitDelta(TRV_STORAGE *delta)
{
    int failed = 0;
    if (delta->Commit(0) != 0)
    {
        failed = delta->error ? delta->error : static_cast<int>(TRV_EIO);
        ReportNotSaved(delta, failed);
    }
    if (delta == _deltaFile) uncommittedDelta = failed ? delta : nullptr;
    delta->ChangeDirectory(u"~");
    delta->error = 0;
    return failed;
}

// The variants of name in the open delta file, with the parts beside them, copied aside.
KEPT_VARIANTS KeepVariants(const char16_t *name)
{
    KEPT_VARIANTS kept{name, DeltaPath(), nullptr, {}};
    kept.copy.reset(new (std::nothrow) TRV_STORAGE(
        u"kept", TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE));
    if (!kept.copy || kept.copy->error != 0) return kept;
    std::vector<std::u16string> paths = TWB_VariantPaths(_deltaFile, name);
    paths.push_back(u"~UI_HPP~" + kept.name);
    paths.push_back(u"~UI_CPP~" + kept.name);
    for (const std::u16string &path : paths)
        if (CopyEntry(_deltaFile, kept.copy.get(), path)) kept.paths.push_back(path);
    _deltaFile->error = 0;
    return kept;
}

// The kept variants back in their delta file, in place of those of the name there now.
void PutBack(const KEPT_VARIANTS &kept)
{
    std::unique_ptr<TRV_STORAGE> opened;
    TRV_STORAGE *delta = _deltaFile;
    if (!TWB_IsDeltaFile(kept.deltaPath.c_str()))
    {
        opened.reset(new (std::nothrow) TRV_STORAGE(kept.deltaPath.c_str(), TRV_OPEN_READ_WRITE));
        delta = opened.get();
    }
    if (!delta || delta->error != 0) return;
    TWB_DeleteVariants(delta, kept.name.c_str());
    if (kept.copy)
        for (const std::u16string &path : kept.paths)
            CopyEntry(kept.copy.get(), delta, path);
    CommitDelta(delta);
}

} // namespace

TRV_STORAGE *_deltaFile = nullptr;
std::int16_t _testMode = 0;
TRV_STORAGE_VIEW *_windowEditorFileCache = nullptr;

TRV_STORAGE_VIEW *TWB_WindowEditorFile()
{
    return TWB_SERVICE_MANAGER::OpenServiceFile(_windowEditorFileCache, "p_window");
}

bool TWB_IsDeltaFile(const char16_t *path)
{
    if (!_deltaFile || !path) return false;
    TRV_NAME_PARTS parts = TRV_STORAGE_VIEW::SplitName(path);
    TRV_STORAGE_VIEW::AbsolutePath(parts.directory);
    return TRV_STORAGE_VIEW::JoinPath(parts.directory, parts.fileName) == DeltaPath();
}

void TWB_DropVariants(const char16_t *name)
{
    if (name && !TWB_VariantsDropped(name)) droppedVariants.emplace_back(name);
}

bool TWB_VariantsDropped(const char16_t *name)
{
    return name && std::find(droppedVariants.begin(), droppedVariants.end(), name) != droppedVariants.end();
}

void TWB_ForgetDroppedVariants()
{
    droppedVariants.clear();
    // Saved, the new windows stand in the file with their variants. The last kept go back
    // first: a name deleted twice ends with the variants it had before the first deletion.
    if (_fileModified)
        for (auto kept = keptVariants.rbegin(); kept != keptVariants.rend(); ++kept)
            PutBack(*kept);
    keptVariants.clear();
}

void TWB_DeleteDroppedVariantsOf(const char16_t *name)
{
    if (!TWB_VariantsDropped(name)) return;
    if (_deltaFile)
    {
        keptVariants.push_back(KeepVariants(name));
        TWB_DeleteVariants(_deltaFile, name);
    }
    std::erase(droppedVariants, std::u16string(name));
}

int TWB_DeleteDroppedVariants()
{
    keptVariants.clear();
    // Without a delta file the names wait for the next save with one.
    if (!_deltaFile) return 0;
    const std::vector<std::u16string> names = std::exchange(droppedVariants, {});
    bool deleted = false;
    for (const std::u16string &name : names)
        deleted = TWB_DeleteVariants(_deltaFile, name.c_str()) || deleted;
    // A commit of the open delta file that failed before is tried again, new deletions
    // or none.
    if (!deleted && uncommittedDelta != _deltaFile)
    {
        _deltaFile->ChangeDirectory(u"~");
        _deltaFile->error = 0;
        return 0;
    }
    return CommitDelta(_deltaFile);
}
