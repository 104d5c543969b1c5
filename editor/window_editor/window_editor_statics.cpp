#include "editor/window_editor/window_editor_statics.hpp"

#include "editor/shell/service_manager.hpp"
#include "foundation/storage/storage.hpp"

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
