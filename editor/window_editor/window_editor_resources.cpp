// Sections:
//   The Resource commands
//   Edit commands
//   Test mode
//   Derived classes
//   Help contexts
#include "editor/services/source_generator.hpp"
#include "editor/services/storage_service.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/help/help_window.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/system/message_window.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/window_places.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

UI_WINDOW_OBJECT *TWB_WINDOW_EDITOR::pendingLoadedWindow = nullptr;

namespace
{

constexpr TRV_ICHAR WINDOW_DIRECTORY[] = u"~UIW_WINDOW";

// Enters path of file, making each missing level.
bool EnterMaking(TRV_STORAGE *file, const TRV_ICHAR *path)
{
    if (file->ChangeDirectory(path) == 0) return true;
    file->error = 0;
    if (file->MakeDirectory(path) != 0) return false;
    return file->ChangeDirectory(path) == 0;
}

// The window's generated parts in file: its "~UI_CPP" directory, and its constants in
// "~UI_HPP" when the window or its ".cpp" parts were there; the constants of a message
// table and of the derived classes share "~UI_HPP" with the windows', and no other
// resource has ".cpp" parts. True when something was deleted; the error word is cleared.
bool DeleteGeneratedParts(TRV_STORAGE *file, const TRV_ICHAR *name, bool window)
{
    file->error = 0;
    const bool generated = file->ChangeDirectory(u"~UI_CPP") == 0 && DeleteStorageTree(file, name) == 0;
    file->error = 0;
    const bool constants =
        (window || generated) && file->ChangeDirectory(u"~UI_HPP") == 0 && file->DeleteEntry(name) == 0;
    file->error = 0;
    return generated || constants;
}

// The paths that the variants of the window name would have below directory of the delta
// file: the object of that name in every "UIW_WINDOW" of the languages there, whose paths
// may have several levels. The error word is cleared.
void VariantPathsBelow(TRV_STORAGE_VIEW *delta, const std::u16string &directory, const TRV_ICHAR *name,
                       std::vector<std::u16string> &paths)
{
    std::vector<std::u16string> levels;
    {
        std::unique_ptr<TRV_DIRECTORY_LISTING> listing(delta->OpenDirectory(directory.c_str()));
        delta->error = 0;
        if (!listing) return;
        while (const TRV_DIRECTORY_RECORD *record = listing->NextEntry())
            if (IsStorableName(record->name) && delta->IsDirectoryEntry(*record)) levels.emplace_back(record->name);
    }
    for (const std::u16string &level : levels)
    {
        const std::u16string path = directory + u"~" + level;
        if (level == u"UIW_WINDOW") paths.push_back(path + u"~" + name);
        VariantPathsBelow(delta, path, name, paths);
    }
}

} // namespace

std::vector<std::u16string> TWB_VariantPaths(TRV_STORAGE_VIEW *delta, const TRV_ICHAR *name)
{
    std::vector<std::u16string> paths;
    VariantPathsBelow(delta, u"~TRV_DELTA", name, paths);
    return paths;
}

bool TWB_DeleteVariants(TRV_STORAGE *delta, const TRV_ICHAR *name)
{
    bool variant = false;
    for (const std::u16string &path : TWB_VariantPaths(delta, name))
    {
        if (delta->DeleteEntry(path.c_str()) == 0) variant = true;
        delta->error = 0;
    }
    return DeleteGeneratedParts(delta, name, variant) || variant;
}

namespace
{

// The edited window on the desktop, other than besides, that goes by name, or null.
UI_WINDOW_OBJECT *EditWindowNamed(const TRV_ICHAR *name, const UI_WINDOW_OBJECT *besides = nullptr)
{
    UI_DESKTOP *desktop = TWB_Desktop();
    for (UI_LIST_NODE *node = desktop ? desktop->first : nullptr; node; node = node->next)
    {
        auto *window = static_cast<UI_WINDOW_OBJECT *>(node);
        if (window != besides && (window->status & OBJS_EDIT_MODE) && ::CompareText(window->stringId, name) == 0)
            return window;
    }
    return nullptr;
}

bool NamesEditWindow(const TRV_ICHAR *name)
{
    return EditWindowNamed(name) != nullptr;
}

UI_EVENT TextEvent(EVENT_TYPE type, const TRV_ICHAR *text)
{
    UI_EVENT event(type, 0);
    event.detail.payload = const_cast<TRV_ICHAR *>(text);
    return event;
}

// The desktop's exit function while a test runs: the request is refused before any
// question is asked, as the test's own loop passes over ACT_QUIT and ACT_QUIT_REQUEST.
// An answer given then would stay behind it: a No that ends nothing, and a later exit
// that ends at once without asking.
EVENT_TYPE RefuseExitDuringTest(UI_SCREEN *, UI_INPUT_MANAGER *, UI_DESKTOP *)
{
    SpeakerTone();
    return -1;
}

// The window goes off the desktop and is deleted.
void DropEditWindow(UI_WINDOW_OBJECT *window)
{
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->RemoveObject(window);
    delete window;
}

// Where the window that ends a test goes before it is shown: above, below, right or left
// of the windows tried out (tried, their screen area), the first side with room for it and
// a cell to spare (the text display's shadows), so that none of them covers it. False
// when no side has room: it keeps its stored place.
bool PlaceBesideTried(UI_WINDOW_OBJECT &window, const UI_RECT &tried)
{
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!screen) return false;
    const int cellWidth = std::max<int>(1, screen->cellWidth);
    const int cellHeight = std::max<int>(1, screen->cellHeight);
    const int columns = screen->columns / cellWidth;
    const int lines = screen->lines / cellHeight;
    UI_RECT &region = window.relativeRegion;
    const int width = region.right - region.left + 1;
    const int height = region.bottom - region.top + 1;
    // In cells, the shadow of the text display taken in.
    const int left = tried.left / cellWidth, top = tried.top / cellHeight;
    const int right = tried.right / cellWidth + 1, bottom = tried.bottom / cellHeight + 1;
    const int centred = std::clamp((left + right + 1 - width) / 2, 0, std::max(0, columns - width));
    const int level = std::clamp(top, 0, std::max(0, lines - height));
    const struct
    {
        bool room;
        int left, top;
    } sides[] = {
        {top >= height + 1, centred, top - height - 1},
        {bottom + 1 + height <= lines, centred, bottom + 1},
        {right + 1 + width <= columns, right + 1, level},
        {left >= width + 1, left - width - 1, level},
    };
    for (const auto &side : sides)
    {
        if (!side.room) continue;
        region = {static_cast<std::int16_t>(side.left), static_cast<std::int16_t>(side.top),
                  static_cast<std::int16_t>(side.left + width - 1),
                  static_cast<std::int16_t>(side.top + height - 1)};
        return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The Resource commands
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_WINDOW_EDITOR::ResourceNew(const UI_EVENT &event)
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    if (display)
    {
        const int columns = display->columns / (display->cellWidth ? display->cellWidth : 1);
        const int lines = display->lines / (display->cellHeight ? display->cellHeight : 1);
        left = static_cast<std::int16_t>((columns - NEW_WINDOW_WIDTH) / 2);
        top = static_cast<std::int16_t>((lines - NEW_WINDOW_HEIGHT) / 2);
    }
    auto *window = new (std::nothrow) TWB_EDIT_MODE_WINDOW(left, top, NEW_WINDOW_WIDTH, NEW_WINDOW_HEIGHT, 0, 0);
    if (!window) return -1;
    // The default name tells the second: two windows made within one would be saved
    // under the one name, the second over the first.
    const std::u16string name = window->stringId;
    for (int n = 2; NamesEditWindow(window->stringId); ++n)
        window->SetStringId(TWB_NumberedName(name, n).c_str());
    if (windowManager) windowManager->AddObject(window);
    _fileModified = 1;
    return event.eventType;
}

EVENT_TYPE TWB_WINDOW_EDITOR::ResourceRequest(const UI_EVENT &event)
{
    TRV_STORAGE *file = OpenFile();
    if (!file) return ErrorTo(directoryService);
    if (!storageService) return -2;
    EnterMaking(file, WINDOW_DIRECTORY);
    std::int16_t lock = 1;
    storageService->Query(TWB_QUERY_SET_BROWSE_LOCK, &lock);
    return TWB_RequestFromDialog(storageService, this, static_cast<std::int16_t>(event.eventType)) == -2
               ? -2
               : event.eventType;
}

EVENT_TYPE TWB_WINDOW_EDITOR::ResourceLoadAnswer(const UI_EVENT &event)
{
    const auto *name = static_cast<const TRV_ICHAR *>(event.detail.payload);
    if (!name) return event.eventType;
    TRV_STORAGE *file = OpenFile();
    if (!file) return ErrorTo(directoryService);
    if (pendingLoadedWindow)
    {
        // The second pass: the dialog has gone, the window comes in front.
        if (windowManager) windowManager->AddObject(pendingLoadedWindow);
        pendingLoadedWindow = nullptr;
        _fileModified = 1;
        return event.eventType;
    }
    if (raisedWindow)
    {
        // The window was open already: it comes in front as it is.
        TWB_BringToFront(std::exchange(raisedWindow, nullptr));
        return event.eventType;
    }
    // A window the editor could keep only under a shorter name stays as it is: the
    // dialog says why and stays open.
    if (const std::u16string refusal = LongNameRefusal(name); !refusal.empty())
        return ErrorTo(storageService, refusal);
    // Read a second time, a window would be edited twice over, and a save would store the
    // one over the changes of the other: the edit window that has it comes in front instead.
    if (UI_WINDOW_OBJECT *open = EditWindowNamed(name))
        raisedWindow = open;
    else
    {
        TWB_WAIT_POINTER wait;
        file->ChangeDirectory(WINDOW_DIRECTORY);
        auto *window = new (std::nothrow) TWB_EDIT_MODE_WINDOW(name, file, nullptr, _editObjectTable, _editUserTable);
        // A window that could not be read is not shown: the dialog says so and stays.
        if (!window || (window->status & OBJS_READ_ERROR))
        {
            delete window;
            file->error = 0;
            return ErrorTo(storageService);
        }
        pendingLoadedWindow = window;
    }
    // The name lives in the dialog's answer only: the event posted again keeps a copy.
    UI_EVENT again(event.eventType, 0);
    again.detail.payload = DuplicateText(name);
    pendingName.reset(static_cast<TRV_ICHAR *>(again.detail.payload));
    if (inputManager) inputManager->PostEvent(again, POST_AT_BACK);
    return event.eventType;
}

EVENT_TYPE TWB_WINDOW_EDITOR::ResourceStore(const UI_EVENT &)
{
    UIW_WINDOW *window = CurrentEditWindow();
    if (!window) return ErrorTo(storageService);
    UI_EVENT store(TWB_CMD_RESOURCE_STORE_AS, 0);
    store.detail.payload = window->stringId;
    return ResourceStoreAsAnswer(store);
}

EVENT_TYPE TWB_WINDOW_EDITOR::ResourceStoreAsAnswer(const UI_EVENT &event)
{
    const auto *name = static_cast<const TRV_ICHAR *>(event.detail.payload);
    if (!name) return event.eventType;
    TRV_STORAGE *file = OpenFile();
    if (!file) return ErrorTo(directoryService);
    UIW_WINDOW *window = CurrentEditWindow();
    if (!window) return ErrorTo(storageService);
    std::u16string refusal = WindowNameRefusal(file, name);
    if (refusal.empty()) refusal = VariantBaseRefusal(file, name, MSG_NO_BASE_TO_STORE_AS);
    if (refusal.empty()) refusal = OpenNameRefusal(name, window);
    if (!refusal.empty())
    {
        if (event.eventType < 0) return ErrorTo(storageService, refusal);
        return TWB_ShowReport(refusal.c_str());
    }
    // The name is the window's own string id when it is stored under it.
    const std::u16string stored = name;
    const std::u16string before = window->stringId;
    TWB_WAIT_POINTER wait;
    file->error = 0;
    window->WriteObject(stored.c_str(), file, nullptr, nullptr, nullptr);
    const int failed = file->error;
    file->error = 0;
    _fileModified = 1;
    // A window that could not be stored keeps its name with its other changes.
    if (failed != 0) window->SetStringId(before.c_str());
    // The window now goes by the name it was stored under: the status line, when it
    // names the window, follows at once.
    if (UI_WINDOW_OBJECT *field = Field(FIELD_NAME))
    {
        const auto *shown = static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
        if (shown && before == shown) SetFieldText(FIELD_NAME, window->stringId);
    }
    if (failed == 0) return event.eventType;
    // The dialog's answer keeps the dialog open on the name; a Store of the window under
    // its own name came through no dialog and says so itself.
    if (event.eventType < 0) return ErrorTo(storageService, TRV_ErrorWords(failed, file));
    ReportNotStored(window, failed, file);
    return -1;
}

std::u16string TWB_WINDOW_EDITOR::LongNameRefusal(const TRV_ICHAR *name) const
{
    // A window goes by its string id, which holds no more: read under a longer name it
    // would be written under the shorter one, as another window.
    if (!name || std::char_traits<TRV_ICHAR>::length(name) < UI_WINDOW_OBJECT::STRING_ID_SIZE) return {};
    TRV_ICHAR text[512] = u"";
    messageTable.Format(text, 512, MSG_NAME_TOO_LONG, u"%s", name);
    return text;
}

std::u16string TWB_WINDOW_EDITOR::OpenNameRefusal(const TRV_ICHAR *name, const UI_WINDOW_OBJECT *window) const
{
    // Two edit windows of one name would both be stored by the next save, the one over the
    // other's changes.
    if (!name || !EditWindowNamed(name, window)) return {};
    TRV_ICHAR text[512] = u"";
    messageTable.Format(text, 512, MSG_NAME_OPEN, u"%s", name);
    return text;
}

std::u16string TWB_WINDOW_EDITOR::WindowNameRefusal(TRV_STORAGE *file, const TRV_ICHAR *name) const
{
    std::int16_t number = 0;
    if (!name) return {};
    if (std::u16string refusal = LongNameRefusal(name); !refusal.empty()) return refusal;
    if (TWB_IsGeneratedHeaderName(name))
        number = TWB_OBJECT_EDITOR::MSG_GENERATED_NAME;
    else if (TWB_HoldsResourceNamed(file, u"~UI_MESSAGE", name))
        number = MSG_NAME_OF_TABLE;
    // Every save writes the help contexts' constants over those of a window of their name.
    else if (auto *help = dynamic_cast<TWB_HELP_EDITOR *>(TWB_FindService(ID_HELP_EDITOR));
             help && help->ConstantsName() == name)
        number = MSG_NAME_OF_HELP_CONSTANTS;
    if (number == 0) return {};
    TRV_ICHAR text[512] = u"";
    messageTable.Format(text, 512, number, u"%s", name);
    return text;
}

std::u16string TWB_WINDOW_EDITOR::VariantBaseRefusal(TRV_STORAGE *file, const TRV_ICHAR *name,
                                                     std::int16_t number) const
{
    // Only a store into the open file goes to the delta file (TWB_EDIT_MODE_WINDOW::WriteObject).
    if (!_deltaFile || !file || !name || file != OpenFile() || UI_STORED_WINDOW(name, file).object) return {};
    file->error = 0;
    TRV_ICHAR text[512] = u"";
    messageTable.Format(text, 512, number, u"%s", name);
    return text;
}

namespace
{

// The first object below object, support objects before children and each before what
// it holds, whose string id the object editor would refuse; null when none is.
const UI_WINDOW_OBJECT *FirstUnusableStringId(UI_WINDOW_OBJECT *object)
{
    for (std::int16_t request : {QUERY_GET_FIRST_SUPPORT, QUERY_GET_FIRST})
        for (auto *member = static_cast<UI_WINDOW_OBJECT *>(object->Query(request, nullptr, 0)); member;
             member = static_cast<UI_WINDOW_OBJECT *>(member->next))
        {
            if (member->numberId >= NUMID_FIRST_RESERVED) continue;
            if (!TWB_IsSourceName(member->stringId, TWB_STRING_ID_NAME_LENGTH, true)) return member;
            if (const UI_WINDOW_OBJECT *inside = FirstUnusableStringId(member)) return inside;
        }
    return nullptr;
}

} // namespace

std::u16string TWB_WINDOW_EDITOR::ObjectNameRefusal(UI_WINDOW_OBJECT *window) const
{
    const UI_WINDOW_OBJECT *object = window ? FirstUnusableStringId(window) : nullptr;
    if (!object) return {};
    TRV_ICHAR text[512] = u"";
    messageTable.Format(text, 512, TWB_OBJECT_EDITOR::MSG_BAD_NAME, u"%s", object->stringId);
    return text;
}

EVENT_TYPE TWB_WINDOW_EDITOR::ResourceDeleteAnswer(const UI_EVENT &event)
{
    const auto *name = static_cast<const TRV_ICHAR *>(event.detail.payload);
    if (!name) return event.eventType;
    TRV_STORAGE *file = OpenFile();
    if (!file) return ErrorTo(directoryService);
    EVENT_TYPE answer = event.eventType;
    const bool window = file->ChangeDirectory(WINDOW_DIRECTORY) == 0 && file->DeleteEntry(name) == 0;
    if (!window)
    {
        file->error = 0;
        answer = ErrorTo(storageService);
    }
    // The window's generated parts go with it, whether or not the window was there.
    DeleteGeneratedParts(file, name, window);
    file->ChangeDirectory(WINDOW_DIRECTORY);
    file->error = 0;
    _fileModified = 1;
    // Its variants in the delta file go once the deletion is saved (TWB_DropVariants).
    TWB_DropVariants(name);
    return answer;
}

EVENT_TYPE TWB_WINDOW_EDITOR::ResourceClose(const UI_EVENT &event)
{
    UIW_WINDOW *window = CurrentEditWindow();
    if (!window) return ErrorTo(storageService);
    const EVENT_TYPE reply = storageService ? storageService->HandleEvent(TextEvent(event.eventType, window->stringId))
                                            : MSGWIN_REPLY_NO;
    if (reply == MSGWIN_REPLY_CANCEL) return -1;
    if (reply == MSGWIN_REPLY_YES)
    {
        TRV_STORAGE *file = OpenFile();
        if (!file) return ErrorTo(directoryService);
        if (const std::u16string refusal = VariantBaseRefusal(file, window->stringId, MSG_NO_BASE_TO_STORE_AS);
            !refusal.empty())
        {
            TWB_ShowReport(refusal.c_str());
            return -1;
        }
        TWB_WAIT_POINTER wait;
        file->error = 0;
        window->WriteObject(window->stringId, file, nullptr, nullptr, nullptr);
        // What was written is in the open file only: it is saved with it.
        _fileModified = 1;
        // A window that could not be stored stays open with its changes.
        if (const int failed = file->error)
        {
            file->error = 0;
            ReportNotStored(window, failed, file);
            return -1;
        }
    }
    ObjectGoing(window);
    DropEditWindow(window);
    UpdateStatus(CurrentEditWindow(), 1);
    return event.eventType;
}

EVENT_TYPE TWB_WINDOW_EDITOR::ResourceCloseAll(const UI_EVENT &event)
{
    UIW_WINDOW *front = CurrentEditWindow();
    if (!front) return ErrorTo(storageService);
    const EVENT_TYPE reply = storageService ? storageService->HandleEvent(TextEvent(event.eventType, front->stringId))
                                            : MSGWIN_REPLY_NO;
    if (reply == MSGWIN_REPLY_CANCEL) return -1;
    if (reply == MSGWIN_REPLY_YES)
    {
        TRV_STORAGE *file = OpenFile();
        if (!file) return ErrorTo(directoryService);
        TWB_WAIT_POINTER wait;
        const int failed = StoreEditWindows(file);
        _fileModified = 1;
        // None is closed unless all were stored: a failure leaves every window open.
        if (failed)
        {
            ReportNotStored(front, failed, file);
            return -1;
        }
    }
    while (UIW_WINDOW *window = CurrentEditWindow())
    {
        ObjectGoing(window);
        DropEditWindow(window);
    }
    UpdateStatus(nullptr, 1);
    return event.eventType;
}

void TWB_WINDOW_EDITOR::ReopenEditWindows(TRV_STORAGE *file, const std::vector<std::u16string> &names)
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!desktop || !file) return;
    const auto named = [&](const TRV_ICHAR *name)
    {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::u16string &each) { return ::CompareText(each.c_str(), name) == 0; });
    };
    // The dialog that answered is still in front, and its close is on its way: it stays in
    // front of the windows opened again, so that the close takes it and not one of them.
    UI_WINDOW_OBJECT *front = static_cast<UI_WINDOW_OBJECT *>(desktop->first);
    std::vector<std::u16string> reopened;
    for (UI_LIST_NODE *node = desktop->first, *following = nullptr; node; node = following)
    {
        following = node->next;
        auto *window = static_cast<UI_WINDOW_OBJECT *>(node);
        if (!(window->status & OBJS_EDIT_MODE) || !named(window->stringId)) continue;
        if (std::find(reopened.begin(), reopened.end(), window->stringId) == reopened.end())
            reopened.emplace_back(window->stringId);
        if (window == front) front = nullptr;
        ObjectGoing(window);
        DropEditWindow(window);
    }
    for (const std::u16string &name : reopened)
    {
        if (!TWB_EnterDirectory(file, WINDOW_DIRECTORY, false)) break;
        auto *window =
            new (std::nothrow) TWB_EDIT_MODE_WINDOW(name.c_str(), file, nullptr, _editObjectTable, _editUserTable);
        file->error = 0;
        if (!window || (window->status & OBJS_READ_ERROR))
        {
            delete window;
            continue;
        }
        desktop->AddObject(window);
    }
    if (reopened.empty()) return;
    if (front) desktop->AddObject(front);
    UpdateStatus(CurrentEditWindow(), 1);
}

void TWB_WINDOW_EDITOR::ReportNotStored(UIW_WINDOW *window, int error, TRV_STORAGE *file)
{
    ReportWithCause(MSG_NOT_STORED, window->stringId, error, file);
}

// The object editor has no hook yet through which it lets go of an object that goes: the
// edit window's own commands close its pages.
void TWB_WINDOW_EDITOR::ObjectGoing(UI_WINDOW_OBJECT *) {}

// ---------------------------------------------------------------------------------------
// Edit commands
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_WINDOW_EDITOR::EditForward(const UI_EVENT &event)
{
    UIW_WINDOW *window = CurrentEditWindow();
    if (!window) return ErrorTo(storageService);
    return window->HandleEvent(event);
}

// ---------------------------------------------------------------------------------------
// Test mode
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_WINDOW_EDITOR::ResourceTest(const UI_EVENT &)
{
    // In memory: a test leaves nothing behind, however it ends.
    auto test = std::make_unique<TRV_STORAGE>(
        u"test", TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    if (test->error != 0)
    {
        if (errorSystem) errorSystem->ReportFormatted(windowManager, 0, u"%s", messageTable.FindText(MSG_NO_TEST_STORAGE));
        return -1;
    }
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!desktop || !CurrentEditWindow()) return -1;
    _testMode = 1;

    TWB_WaitPointer(true);
    TRV_STORAGE_VIEW *storage = defaultStorage;
    TRV_STORAGE *file = OpenFile();
    const std::int32_t desktopScreen = desktop->screenId;
    // No window under test is the main window: closing one does not end the program.
    desktop->screenId = SCREEN_ID_DESKTOP;
    defaultStorage = file;

    // Every window off the desktop, back first, the edited ones copied into "test".
    std::vector<UI_WINDOW_OBJECT *> windows;
    while (auto *back = static_cast<UI_WINDOW_OBJECT *>(desktop->last))
    {
        if (back->status & OBJS_EDIT_MODE) back->WriteObject(back->stringId, test.get(), nullptr, nullptr, nullptr);
        desktop->RemoveObject(back);
        windows.push_back(back);
    }

    UI_ITEM *const objects = objectTable;
    UI_ITEM *const users = userTable;
    objectTable = _editObjectTable;
    userTable = _editUserTable;

    auto *ender = new (std::nothrow) UIW_WINDOW(u"TEST_WINDOW", TWB_WindowEditorFile(), nullptr,
                                                _windowEditorObjectTable, _windowEditorUserTable);
    // The window that ends the test is the test's own: closed by the user, it ends the
    // test as its button does, and it is deleted here.
    if (ender) ender->advancedFlags |= OBJA_NO_DELETE;
    UI_WINDOW_OBJECT *frontTried = nullptr;
    UI_RECT triedArea{};
    for (UI_WINDOW_OBJECT *window : windows)
    {
        if (!(window->status & OBJS_EDIT_MODE)) continue;
        test->ChangeDirectory(u"~");
        // In test mode the edit-mode creator makes a plain window.
        UI_WINDOW_OBJECT *tried =
            TWB_EDIT_MODE_WINDOW::New(window->stringId, test.get(), nullptr, _editObjectTable, _editUserTable);
        if (!tried) continue;
        tried->advancedFlags &= static_cast<std::uint16_t>(~(OBJA_NO_DELETE | 0x0100));
        if (tried->status & OBJS_READ_ERROR)
        {
            delete tried;
            continue;
        }
        desktop->AddObject(tried);
        const UI_RECT &area = tried->region;
        triedArea =
            frontTried
                ? UI_RECT{std::min(triedArea.left, area.left), std::min(triedArea.top, area.top),
                          std::max(triedArea.right, area.right), std::max(triedArea.bottom, area.bottom)}
                : area;
        frontTried = tried;
    }
    // The window that ends the test stays in sight beside the tried ones, which keep the
    // front (typing goes to them); with no room beside them it comes in front itself.
    if (ender)
    {
        const bool beside = frontTried && PlaceBesideTried(*ender, triedArea);
        desktop->AddObject(ender);
        if (beside) desktop->AddObject(frontTried);
    }
    TWB_WaitPointer(false);
    if (helpSystem) helpSystem->SetHelpFile(file, 0);

    // The test's own loop: nothing ends the program while it runs.
    const UI_EXIT_FUNCTION exitFunction = desktop->exitFunction;
    desktop->exitFunction = RefuseExitDuringTest;
    EVENT_TYPE code = 0;
    UI_DISPLAY_FOLLOWER follower;
    while (inputManager)
    {
        UI_EVENT event;
        if (inputManager->FetchEvent(event, 0) != 0)
        {
            if (HostEnded()) break;
            continue;
        }
        follower.Follow();
        if (event.eventType == ACT_QUIT || event.eventType == ACT_QUIT_REQUEST) continue;
        code = event.eventType;
        if (code == TWB_CMD_RESOURCE_TEST) break;
        desktop->HandleEvent(event);
        if (ender && !TWB_InList(*desktop, ender))
        {
            code = TWB_CMD_RESOURCE_TEST;
            break;
        }
    }
    desktop->exitFunction = exitFunction;

    _testMode = 0;
    TWB_WaitPointer(true);
    while (auto *front = static_cast<UI_WINDOW_OBJECT *>(desktop->first))
    {
        desktop->RemoveObject(front);
        if (!(front->advancedFlags & OBJA_NO_DELETE)) delete front;
    }
    delete ender;
    // Back first: each one added comes in front of those before it.
    for (UI_WINDOW_OBJECT *window : windows)
        desktop->AddObject(window);

    objectTable = objects;
    userTable = users;
    TWB_WaitPointer(false);
    desktop->screenId = screenId ? screenId : desktopScreen;
    defaultStorage = storage;
    if (helpSystem) helpSystem->SetHelpFile(TWB_WindowEditorFile(), 0);
    return code;
}

// ---------------------------------------------------------------------------------------
// Derived classes
// ---------------------------------------------------------------------------------------

namespace
{

UI_ITEM *RowOf(UI_ITEM *table, std::int16_t classId)
{
    for (UI_ITEM *row = table; row->value != ID_END; ++row)
        if (row->value == classId) return row;
    return nullptr;
}

} // namespace

UI_ITEM *TWB_WINDOW_EDITOR::LoadDeriveTable(TRV_STORAGE *file)
{
    return LoadDeriveTable(file, _editObjectTable);
}

UI_ITEM *TWB_WINDOW_EDITOR::LoadDeriveTable(TRV_STORAGE *file, UI_ITEM *rows)
{
    UI_ITEM *first = RowOf(rows, ID_FIRST_DERIVED);
    if (!first) return nullptr;
    for (UI_ITEM *row = first; row->value != ID_END; ++row)
    {
        if (row->text != TWB_DERIVED_OBJECT::_className) delete[] row->text;
        row->data = TRV_VOIDF(TWB_DERIVED_OBJECT::New);
        row->text = TWB_DERIVED_OBJECT::_className;
        row->flags = 0;
    }
    if (!file || file->ChangeDirectory(u"~") != 0)
    {
        if (file) file->error = 0;
        return first;
    }
    TRV_STORED_OBJECT_VIEW table(file, u"DERIVE_TABLE");
    if (table.error != 0)
    {
        file->error = 0;
        return first;
    }
    for (;;)
    {
        std::int16_t classId = 0;
        std::int16_t baseId = 0;
        if (table.ReadInt16(classId) != 2 || classId < ID_FIRST_DERIVED) break;
        if (table.ReadInt16(baseId) != 2) break;
        TRV_ICHAR *name = nullptr;
        table.ReadNewText(name);
        UI_ITEM *row = RowOf(rows, classId);
        // A class without a row, a base that is itself derived, or a nameless record
        // stays unknown: the row is free.
        if (!row || !name || baseId >= ID_FIRST_DERIVED)
        {
            delete[] name;
            continue;
        }
        // An unknown base keeps the placeholder: the objects still load and show.
        if (const UI_ITEM *base = RowOf(rows, baseId); base && base->data) row->data = base->data;
        if (row->text != TWB_DERIVED_OBJECT::_className) delete[] row->text;
        row->flags = static_cast<std::uint16_t>(baseId);
        row->text = name;
    }
    return first;
}

// ---------------------------------------------------------------------------------------
// Help contexts
// ---------------------------------------------------------------------------------------

std::vector<std::pair<std::int16_t, std::int16_t>> TWB_WINDOW_EDITOR::helpMap;
std::int16_t TWB_WINDOW_EDITOR::helpNext = 1;
std::vector<std::pair<std::u16string, std::int16_t>> TWB_WINDOW_EDITOR::helpNames;

void TWB_WINDOW_EDITOR::CopyHelpContexts(TRV_STORAGE_VIEW *source, TRV_STORAGE *destination,
                                         UI_WINDOW_OBJECT *object)
{
    if (!object) return;
    const bool top = object->parent == nullptr;
    if (top)
    {
        source->ChangeDirectory(u"~");
        destination->ChangeDirectory(u"~");
        source->ChangeDirectory(u"~UI_HELP");
        EnterMaking(destination, u"~UI_HELP");
        helpMap.clear();
        helpMap.reserve(50);
        helpNames.clear();
        helpNext = 1;
        if (TRV_DIRECTORY_LISTING *listing = destination->OpenDirectory(u"."))
        {
            while (TRV_DIRECTORY_RECORD *record = listing->NextEntry())
            {
                if (record->name[0] == u'.') continue;
                if (helpNext < static_cast<std::int16_t>(record->objectId))
                    helpNext = static_cast<std::int16_t>(record->objectId + 1);
            }
            delete listing;
        }
    }

    const std::int16_t help = object->helpContext;
    bool mapped = false;
    for (const auto &[from, to] : helpMap)
        if (from == help)
        {
            object->helpContext = to;
            mapped = true;
            break;
        }
    if (!mapped && help != 0)
    {
        std::int16_t number = 0;
        if (const TRV_ICHAR *found = source->FindFirstById(static_cast<std::uint16_t>(help)))
        {
            const std::u16string name = found;
            // The context comes in under the name a help window holds. A second one whose
            // name cuts to the same is not copied over the first, which would leave the
            // first one's objects naming a number that is gone: its objects take the first.
            const std::u16string held = TWB_HelpContextName(name);
            for (const auto &[written, at] : helpNames)
                if (written == held) number = at;
            if (number == 0)
            {
                // A context the destination has under the name is replaced and keeps its
                // number: the destination's own objects name it by that number.
                number = TWB_HelpContextNumber(destination, held.c_str());
                if (number == 0) number = ++helpNext;
                TRV_STORED_OBJECT_VIEW from(source, name.c_str());
                TRV_STORED_OBJECT to(destination, held.c_str(), static_cast<std::uint16_t>(number),
                                     TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
                std::uint8_t chunk[1024];
                for (int count; (count = from.ReadBytes(chunk, 1, sizeof chunk)) > 0;)
                    if (to.WriteBytes(chunk, 1, count) != count) break;
                helpNames.emplace_back(held, number);
            }
        }
        helpMap.emplace_back(help, number);
        object->helpContext = number;
    }

    if (object->numberId != NUMID_GEOMETRY)
        if (auto *window = dynamic_cast<UIW_WINDOW *>(object))
            for (UI_LINKED_LIST *list : {&window->supportList, static_cast<UI_LINKED_LIST *>(window)})
                for (UI_LIST_NODE *node = list->first; node; node = node->next)
                    CopyHelpContexts(source, destination, static_cast<UI_WINDOW_OBJECT *>(node));

    if (top)
    {
        source->ChangeDirectory(u"~");
        destination->ChangeDirectory(u"~");
        source->ChangeDirectory(WINDOW_DIRECTORY);
        destination->ChangeDirectory(WINDOW_DIRECTORY);
        helpMap.clear();
        helpMap.shrink_to_fit();
        helpNames.clear();
        helpNames.shrink_to_fit();
    }
}
