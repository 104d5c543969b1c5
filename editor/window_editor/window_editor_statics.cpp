#include "editor/window_editor/window_editor_statics.hpp"

#include "editor/shell/service_manager.hpp"
#include "foundation/storage/storage.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

std::vector<std::u16string> droppedVariants;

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
    return TRV_STORAGE_VIEW::JoinPath(parts.directory, parts.fileName) == TRV_STORAGE_VIEW::JoinPath(_deltaFile->Directory(), _deltaFile->FileName());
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
}

void TWB_DeleteDroppedVariantsOf(const char16_t *name)
{
    if (!TWB_VariantsDropped(name)) return;
    if (_deltaFile) TWB_DeleteVariants(_deltaFile, name);
    std::erase(droppedVariants, std::u16string(name));
}

int TWB_DeleteDroppedVariants()
{
    // Without a delta file the names wait for the next save with one.
    if (!_deltaFile) return 0;
    const std::vector<std::u16string> names = std::exchange(droppedVariants, {});
    bool deleted = false;
    for (const std::u16string &name : names)
        deleted = TWB_DeleteVariants(_deltaFile, name.c_str()) || deleted;
    int failed = 0;
    if (deleted && _deltaFile->Commit(0) != 0) failed = _deltaFile->error;
    _deltaFile->ChangeDirectory(u"~");
    _deltaFile->error = 0;
    return failed;
}
