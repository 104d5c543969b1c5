// Two windows with the same menu bar, for the window editor's loads: SOUND as the library
// stores it, and MENUS with the count of its first drop-down made negative, so that the
// drop-down cannot be read. The bar has File (Open, Save) and Edit (Cut).
#pragma once

#include "controls/border.hpp"
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/title.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/window.hpp"

#include <string>

namespace menu_bar_windows
{

// The whole content of the object at path.
inline std::string Content(TRV_STORAGE_VIEW &file, const TRV_ICHAR *path)
{
    TRV_STORED_OBJECT_VIEW in(&file, path);
    const TRV_STORAGE_STATS *stats = in.error ? nullptr : in.ObjectStats();
    std::string bytes(stats ? stats->size : 0, '\0');
    if (!bytes.empty()) in.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
    return bytes;
}

// The bytes write (storage, stored object) puts into an object of a storage in memory.
template <class WRITE> std::string Written(WRITE write)
{
    TRV_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    {
        TRV_STORED_OBJECT out(&memory, u"scratch", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        write(memory, out);
    }
    return Content(memory, u"scratch");
}

// Stores both windows into the file's "~UIW_WINDOW"; false when the damage found no place.
inline bool Store(TRV_STORAGE &file)
{
    static UI_ITEM fileRows[] = {
        {6101, nullptr, u"&Open", MITF_SEND_MESSAGE},
        {6102, nullptr, u"&Save", MITF_SEND_MESSAGE},
        {0, nullptr, nullptr, 0},
    };
    static UI_ITEM editRows[] = {{6201, nullptr, u"Cu&t", MITF_SEND_MESSAGE}, {0, nullptr, nullptr, 0}};
    UIW_WINDOW window(2, 2, 40, 10, 0, 0);
    window.AddObject(new UIW_BORDER);
    window.AddObject(new UIW_TITLE(u"Menus"));
    auto *bar = new UIW_PULL_DOWN_MENU(0, OBJF_BORDER | OBJF_FULL_REGION, 0);
    auto *fileItem = new UIW_PULL_DOWN_ITEM(u"&File", 0, fileRows);
    bar->AddObject(fileItem);
    bar->AddObject(new UIW_PULL_DOWN_ITEM(u"&Edit", 0, editRows));
    window.AddObject(bar);
    for (const TRV_ICHAR *name : {u"SOUND", u"MENUS"})
        window.WriteObject(name, &file, nullptr, nullptr, nullptr);
    file.ChangeDirectory(u"~");
    const std::string item = Written([&](TRV_STORAGE &memory, TRV_STORED_OBJECT &out)
                                     { fileItem->WriteObject(nullptr, &memory, &out, nullptr, nullptr); });
    // The drop-down's count follows the button's record and the drop-down's own
    // window-object record.
    const std::size_t count =
        Written(
            [&](TRV_STORAGE &memory, TRV_STORED_OBJECT &out)
            {
                fileItem->UIW_BUTTON::WriteObject(nullptr, &memory, &out, nullptr, nullptr);
                fileItem->menu.UI_WINDOW_OBJECT::WriteObject(nullptr, &memory, &out, nullptr, nullptr);
            })
            .size();
    const TRV_ICHAR *menus = u"~UIW_WINDOW~MENUS";
    std::string stored = Content(file, menus);
    const std::size_t at = stored.find(item);
    if (at == std::string::npos || stored.compare(at + count, 2, std::string("\x02\x00", 2)) != 0) return false;
    stored.replace(at + count, 2, "\xFF\xFF");
    TRV_STORED_OBJECT out(&file, menus, ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    return out.WriteBytes(stored.data(), 1, static_cast<int>(stored.size())) == static_cast<int>(stored.size());
}

} // namespace menu_bar_windows
