// Resource files of many windows for the benchmarks: each window of 20 objects (a border,
// a title, nine prompts with their fields and a button), stored by name in "~UIW_WINDOW"
// as the editor stores it, with what the source generator reads beside it.
#pragma once

#include "ui_win.hpp"

#include <cstdio>
#include <memory>
#include <string>

namespace window_file
{

// The name of window index in the file: "W0000", "W0001", ...
inline std::u16string WindowName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "W%04d", index);
    return WidenPath(name);
}

inline std::unique_ptr<UIW_WINDOW> SampleWindow(int index)
{
    auto window = std::make_unique<UIW_WINDOW>(2, 1, 60, 22, 0, 0);
    window->AddObject(new UIW_BORDER());
    window->AddObject(new UIW_TITLE((u"Window " + WindowName(index)).c_str()));
    for (int row = 0; row < 9; row++)
    {
        char label[32];
        std::snprintf(label, sizeof label, "Field &%d of %d:", row + 1, index);
        window->AddObject(new UIW_PROMPT(2, static_cast<std::int16_t>(1 + 2 * row), WidenPath(label).c_str()));
        auto *field = new UIW_STRING(20, static_cast<std::int16_t>(1 + 2 * row), 30, u"", 40);
        char id[16];
        std::snprintf(id, sizeof id, "FIELD_%d", row);
        field->SetStringId(WidenPath(id).c_str());
        field->SetNumberId(static_cast<std::uint16_t>(row + 1));
        window->AddObject(field);
    }
    window->AddObject(new UIW_BUTTON(24, 19, 10, u"&OK", 0, OBJF_CENTER, nullptr, 1));
    return window;
}

// Stores window index into the open file: false when the store failed.
inline bool StoreWindow(TRV_STORAGE &file, UIW_WINDOW &window, int index)
{
    file.ChangeDirectory(u"~");
    window.WriteObject(WindowName(index).c_str(), &file, nullptr, nullptr, nullptr);
    return file.error == 0;
}

// A committed file at path with windows windows: false when it could not be written.
inline bool WriteWindowFile(const std::u16string &path, int windows)
{
    TRV_STORAGE file(path.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    if (file.error != 0) return false;
    for (int index = 0; index < windows; index++)
    {
        std::unique_ptr<UIW_WINDOW> window = SampleWindow(index);
        if (!StoreWindow(file, *window, index)) return false;
    }
    return file.Commit(0) == 0;
}

} // namespace window_file
