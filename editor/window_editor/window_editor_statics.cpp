#include "editor/window_editor/window_editor_statics.hpp"

#include "editor/shell/service_manager.hpp"

TRV_STORAGE *_deltaFile = nullptr;
std::int16_t _testMode = 0;
TRV_STORAGE_VIEW *_windowEditorFileCache = nullptr;

TRV_STORAGE_VIEW *TWB_WindowEditorFile()
{
    return TWB_SERVICE_MANAGER::OpenServiceFile(_windowEditorFileCache, "p_window");
}
