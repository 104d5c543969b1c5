// TWB_IMAGE_EDITOR: construction, Query, HandleEvent, the availability of its items and
// its title.
//
// Sections:
//   Tables        the class tables, the tool table
//   Construction  the window, the colour bars, the end
//   Query         the shared drawing state
//   HandleEvent   commands, tools, brush sizes, the grid, codes for the image window
//   Availability  the tool marks and the items that need an image window
#include "editors/image/image_editor.hpp"

#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/integer.hpp"
#include "controls/maxbutton.hpp"
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "controls/prompt.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/title.hpp"
#include "controls/tool_bar.hpp"
#include "editor/shell/service_manager.hpp"
#include "editors/image/color_bar.hpp"
#include "editors/image/image_window.hpp"
#include "foundation/storage/storage.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

// Runs the window in which the drawing tool, brush size and colours are picked, and answers
// queries for them. The constructor loads the window and may leave messages, colour bars and menu
// states to Complete, so Query and HandleEvent both call BuildFor first. An event is tried on the
// command table, then on the shared service handler, then on the tool, brush and grid codes; what
// is left goes to the front image window or the base class. Image windows are found by walking the
// desktop's list, and UpdateAvailability brings marks and items in line with the tool and the
// window it is given.
const TRV_ICHAR TWB_IMAGE_EDITOR::_className[] = u"TWB_IMAGE_EDITOR";
// Shared by all editors: each constructor opens the service file through it and each destructor
// closes it, so the two calls must stay paired.
TRV_STORAGE_VIEW *TWB_IMAGE_EDITOR::serviceFileCache = nullptr;
std::u16string TWB_IMAGE_EDITOR::_currentImageDirectory;

// [SECTION] Tables

UI_ITEM TWB_IMAGE_EDITOR::imageClassTable[] = {
    TWB_ClassRow<UIW_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON>(ID_BUTTON),
    TWB_ClassRow<UIW_ICON>(ID_ICON),
    TWB_ClassRow<UIW_INTEGER>(ID_INTEGER),
    TWB_ClassRow<UIW_MAXIMIZE_BUTTON>(ID_MAXIMIZE_BUTTON),
    TWB_ClassRow<UIW_MINIMIZE_BUTTON>(ID_MINIMIZE_BUTTON),
    TWB_ClassRow<UIW_POP_UP_ITEM>(ID_POP_UP_ITEM),
    TWB_ClassRow<UIW_POP_UP_MENU>(ID_POP_UP_MENU),
    TWB_ClassRow<UIW_PROMPT>(ID_PROMPT),
    TWB_ClassRow<UIW_PULL_DOWN_ITEM>(ID_PULL_DOWN_ITEM),
    TWB_ClassRow<UIW_PULL_DOWN_MENU>(ID_PULL_DOWN_MENU),
    TWB_ClassRow<UIW_STRING>(ID_STRING),
    TWB_ClassRow<UIW_SYSTEM_BUTTON>(ID_SYSTEM_BUTTON),
    TWB_ClassRow<UIW_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_TOOL_BAR>(ID_TOOL_BAR),
    TWB_ClassRow<UIW_WINDOW>(ID_WINDOW),
    {ID_END, nullptr, nullptr, 0},
};

UI_ITEM TWB_IMAGE_EDITOR::imageUserTable[] = {
    {ID_END, nullptr, nullptr, 0},
};

namespace
{

// Each tool and the two objects that show it: its menu item and its tool-bar button.
struct TOOL_ROW
{
    // 0 ends the table, so no real tool may have that code.
    std::int16_t tool;
    std::uint16_t menuItem;
    std::uint16_t button;
};

// The tool column is also the event code that picks the tool in HandleEvent. A new tool needs a
// row here, or it would be picked without any mark: IMAGE_TOOL_BRUSH, for example, marks menu item
// 52 and button 60.
constexpr TOOL_ROW toolTable[] = {
    {IMAGE_TOOL_PENCIL, 51, 59},
    {IMAGE_TOOL_BRUSH, 52, 60},
    {IMAGE_TOOL_LINE, 53, 67},
    {IMAGE_TOOL_RECTANGLE, 54, 61},
    {IMAGE_TOOL_FILLED_RECTANGLE, 55, 62},
    {IMAGE_TOOL_ELLIPSE, 56, 63},
    {IMAGE_TOOL_FILLED_ELLIPSE, 57, 64},
    {IMAGE_TOOL_FILL, 58, 65},
    {0, 0, 0},
};

// Items that only work on an image window; the first decides for the group.
constexpr std::uint16_t windowItems[] = {140, 110, 111, 70, 115, 116};
// Items for one type of image; the first of each decides for its group.
constexpr std::uint16_t bitmapItems[] = {77, 78, 104, 105};
// The three lists by type must hold four ids each: UpdateAvailability walks them through a plain
// pointer, which no longer knows their length, and counts to 4.
constexpr std::uint16_t iconItems[] = {84, 85, 106, 107};
constexpr std::uint16_t mouseItems[] = {97, 98, 108, 109};
// Items of no use on the text display.
constexpr std::uint16_t graphicsOnlyItems[] = {74, 75, 102, 83, 103, 96};

// data must point to a 16-bit integer and is not tested here, so each caller checks for null
// first.
std::int16_t &Word(void *data)
{
    return *static_cast<std::int16_t *>(data);
}

// A bar marks its colour only while its pen paints it: a pen that turned transparent, or
// back, has its bar drawn again.
void RepaintIfTurned(TWB_COLOR_BAR *bar, std::int16_t before, std::int16_t now)
{
    // Compares two yes-or-no answers, not the colours: from one ordinary colour to another both
    // are false and nothing is drawn, while a change to or from COLOR_BAR_TRANSPARENT makes them
    // differ.
    if (bar && (before == COLOR_BAR_TRANSPARENT) != (now == COLOR_BAR_TRANSPARENT))
        bar->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

} // namespace

// [SECTION] Construction

TWB_IMAGE_EDITOR::TWB_IMAGE_EDITOR(std::uint16_t newAdvancedFlags, std::uint16_t newStatus, TWB_BUILD build)
    : TWB_SERVICE_WINDOW(_className, TWB_SERVICE_MANAGER::OpenServiceFile(serviceFileCache, "p_image"),
                         imageClassTable, imageUserTable, build)
{
    objectId = ID_IMAGE_EDITOR;
    status |= newStatus;
    advancedFlags |= newAdvancedFlags;
    directoryService = TWB_FindService(ID_DIRECTORY_SERVICE);
    storageService = TWB_FindService(ID_STORAGE_SERVICE);
    // Copied before the first SetTitle, which passes this text on each time, so a repeated call
    // does not build on its own earlier result.
    if (const auto *text = static_cast<const TRV_ICHAR *>(UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr)))
        title = text;
    if (UI_DESKTOP *desktop = TWB_Desktop())
    {
        desktop->Center(this);
        relativeRegion.bottom = static_cast<std::int16_t>(relativeRegion.bottom - relativeRegion.top);
        relativeRegion.top = 0;
    }
    SetTitle();
    // Comes last because Complete reads advancedFlags, which must be set by then if the build
    // happens at once.
    BuildNowOrLater(build);
}

void TWB_IMAGE_EDITOR::Complete()
{
    // Read before the colour bars are made, since their prompts come from this table.
    messageTable.ReadMessageTable(u"MSG_TABLE", serviceFileCache);
    // For the pencil only the button is marked here. If its menu item 51 is still unmarked,
    // UpdateAvailability below finds the pair incomplete and marks both.
    for (std::uint16_t marked : {IMAGE_GRID_ITEM, IMAGE_BRUSH_ITEM, IMAGE_PENCIL_BUTTON})
        if (UI_WINDOW_OBJECT *object = Field(marked)) object->status |= OBJS_SELECTED;

    if (display && !display->textMode)
    {
        auto *bars = new UIW_TOOL_BAR(0, 0, 100, 3, 0x0001, OBJF_BORDER | OBJF_FULL_REGION, 0);
        const std::int16_t prompts[] = {IMAGE_MSG_LEFT_PROMPT, IMAGE_MSG_RIGHT_PROMPT, IMAGE_MSG_SCREEN_PROMPT};
        TWB_COLOR_BAR **made[] = {&leftBar, &rightBar, &screenBar};
        for (std::int16_t line = 0; line < 3; ++line)
        {
            bars->AddObject(new UIW_PROMPT(1, line, 7, Message(prompts[line]), OBJF_RIGHT));
            *made[line] = new TWB_COLOR_BAR(8, line, 40, 1, static_cast<std::int16_t>(COLOR_BAR_LEFT + line),
                                            OBJF_BORDER);
            bars->AddObject(*made[line]);
        }
        // The pens take the colours the bars report, in place of the defaults 0, 15 and 7 that
        // stay in force on the text display.
        leftBar->Query(TWB_QUERY_GET_COLOR, &leftColor);
        rightBar->Query(TWB_QUERY_GET_COLOR, &rightColor);
        screenBar->Query(TWB_QUERY_GET_COLOR, &screenColor);
        AddObject(bars);
    }

    // Starts with the items for an image window off; a later TWB_QUERY_SELECT_OBJECT or choice of
    // tool sets them by the window then in front.
    UpdateAvailability(nullptr);
    if (advancedFlags & OBJA_SECONDARY_SERVICE)
        if (auto *file = static_cast<UI_WINDOW_OBJECT *>(
                UIW_WINDOW::Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"FILE"))))
            file->flags |= OBJF_NON_SELECTABLE;
}

TWB_IMAGE_EDITOR::~TWB_IMAGE_EDITOR()
{
    // A window between the two passes of a load is not on the desktop yet, so the editor owns it.
    // The field must be null once the desktop has the window, or it would be deleted twice.
    // raisedWindow is already on the desktop and is left alone.
    delete pendingWindow;
    TWB_SERVICE_MANAGER::CloseServiceFile(serviceFileCache);
}

UIW_WINDOW *TWB_IMAGE_EDITOR::Make(std::uint16_t newAdvancedFlags, std::uint16_t newStatus)
{
    return new TWB_IMAGE_EDITOR(newAdvancedFlags, newStatus, TWB_BUILD::ON_FIRST_NEED);
}

const TRV_ICHAR *TWB_IMAGE_EDITOR::TypeName() const
{
    return _className;
}

const TRV_ICHAR *TWB_IMAGE_EDITOR::Message(std::int16_t number) const
{
    // A number without a text gives an empty string, so callers need no test for null.
    const TRV_ICHAR *text = messageTable.FindText(number);
    return text ? text : u"";
}

UI_WINDOW_OBJECT *TWB_IMAGE_EDITOR::Field(std::uint16_t numberId)
{
    // The qualified call goes past this class's own Query, and so past BuildFor, which lets
    // Complete look up objects while the build is still running.
    return static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}

TRV_STORAGE *TWB_IMAGE_EDITOR::OpenFile() const
{
    // Starts as null, so a missing storage service reads as no open file.
    TRV_STORAGE *file = nullptr;
    if (storageService) storageService->Query(TWB_QUERY_GET_FILE, &file);
    return file;
}

bool TWB_IMAGE_EDITOR::GridWanted()
{
    // The mark on the menu item is the setting itself; no field repeats it. Without the item the
    // answer is no grid.
    UI_WINDOW_OBJECT *grid = Field(IMAGE_GRID_ITEM);
    return grid && (grid->status & OBJS_SELECTED);
}

void TWB_IMAGE_EDITOR::SetTitle()
{
    TWB_SetServiceTitle(this, title.c_str(), (advancedFlags & OBJA_SECONDARY_SERVICE) != 0);
}

// [SECTION] Query

void *TWB_IMAGE_EDITOR::Query(std::int16_t request, void *data, std::int16_t classId)
{
    // Must come before the switch: until Complete has run, the bars are null and the colours are
    // only the field defaults.
    BuildFor(request);
    switch (request)
    {
    case TWB_QUERY_SELECT_OBJECT:
        // data is null or a window object. An image window is used as given; for null or any other
        // kind of object the front image window decides.
        UpdateAvailability(dynamic_cast<TWB_IMAGE_WINDOW *>(static_cast<UI_WINDOW_OBJECT *>(data))
                               ? static_cast<TWB_IMAGE_WINDOW *>(data)
                               : CurrentImageWindow());
        return data;
    case TWB_QUERY_CLEAR_OBJECT:
        UpdateAvailability(nullptr);
        return data;
    case TWB_QUERY_STORE_DOCUMENTS:
    {
        // Without an open file nothing is written and the answer counts as success. On failure the
        // error goes to data, when given, and the answer is null.
        TRV_STORAGE *file = OpenFile();
        const int failed = file ? WriteOpenImages(file) : 0;
        if (data) *static_cast<std::int16_t *>(data) = static_cast<std::int16_t>(failed);
        return failed ? nullptr : this;
    }
    case TWB_QUERY_LEFT_COLOR:
        if (data) Word(data) = leftColor;
        return data;
    case TWB_QUERY_RIGHT_COLOR:
        if (data) Word(data) = rightColor;
        return data;
    case TWB_QUERY_SCREEN_COLOR:
        if (data) Word(data) = screenColor;
        return data;
    case TWB_QUERY_TOOL:
        if (data) Word(data) = tool;
        return data;
    case TWB_QUERY_BRUSH_SIZE:
        if (data) Word(data) = brushSize;
        return data;
    case TWB_QUERY_SET_LEFT_COLOR:
    case TWB_QUERY_SET_RIGHT_COLOR:
    {
        // Both old colours are kept because setting one pen can change the other as well.
        const std::int16_t left = leftColor, right = rightColor;
        // Choosing one button's colour gives the other its own bar's colour again: a
        // transparent pen given through the screen bar lasts until then.
        if (request == TWB_QUERY_SET_LEFT_COLOR)
        {
            if (data) leftColor = Word(data);
            if (rightBar) rightBar->Query(TWB_QUERY_GET_COLOR, &rightColor);
        }
        else
        {
            if (data) rightColor = Word(data);
            if (leftBar) leftBar->Query(TWB_QUERY_GET_COLOR, &leftColor);
        }
        // Done after both fields are final. Example: the right pen is transparent, its bar holds
        // 15, and the left is set to 4. The right pen returns to 15 and its bar is drawn again;
        // the left bar is not, if its pen was an ordinary colour before.
        RepaintIfTurned(leftBar, left, leftColor);
        RepaintIfTurned(rightBar, right, rightColor);
        return data;
    }
    case TWB_QUERY_SET_SCREEN_COLOR:
        // Stored before the windows are told to redraw, so that a TWB_QUERY_SCREEN_COLOR sent
        // while they draw gets the new colour.
        if (data) screenColor = Word(data);
        if (UI_DESKTOP *desktop = TWB_Desktop())
            for (auto *window = static_cast<UI_WINDOW_OBJECT *>(desktop->first); window;
                 window = static_cast<UI_WINDOW_OBJECT *>(window->next))
                if (window->objectId == ID_IMAGE_WINDOW) window->HandleEvent(UI_EVENT(TWB_CMD_REDRAW_IMAGES, 0));
        return data;
    default:
    {
        // handled, not the pointer, decides whether the base class is asked, so a null answer from
        // the service can still be final.
        bool handled = false;
        void *answer = TWB_ServiceQuery(this, title.c_str(), true, request, data, handled);
        return handled ? answer : UIW_WINDOW::Query(request, data, classId);
    }
    }
}

// [SECTION] HandleEvent

namespace
{

void Retitle(UIW_WINDOW *service)
{
    // The cast is unchecked; it holds because HandleEvent passes this function on together with
    // the editor itself.
    static_cast<TWB_IMAGE_EDITOR *>(service)->SetTitle();
}

} // namespace

EVENT_TYPE TWB_IMAGE_EDITOR::HandleEvent(const UI_EVENT &event)
{
    BuildFor(event);
    const EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW_OBJECT, true);
    bool handled = false;
    // The table comes first, so a code it handles never reaches the ranges tested below.
    EVENT_TYPE answer = TWB_DispatchCommand(this, _commandTable, event, handled);
    if (handled) return answer;
    answer = TWB_HandleServiceEvent(this, serviceFileCache, event, Retitle, handled);
    if (handled) return answer;

    // The event code is stored as the tool, so the codes from pencil to fill must stay in one run
    // with no other command among them.
    if (ccode >= IMAGE_TOOL_PENCIL && ccode <= IMAGE_TOOL_FILL)
    {
        tool = static_cast<std::int16_t>(ccode);
        UpdateAvailability(CurrentImageWindow());
        return ccode;
    }
    // Ten codes give the sizes 0 to 9: TWB_CMD_BRUSH_SIZE + 3 sets 3.
    if (ccode >= TWB_CMD_BRUSH_SIZE && ccode <= TWB_CMD_BRUSH_SIZE + 9)
    {
        brushSize = static_cast<std::int16_t>(ccode - TWB_CMD_BRUSH_SIZE);
        return ccode;
    }
    switch (ccode)
    {
    case SYS_SET_REGION:
        // The base class takes the new region first, so the title is set again on a window that
        // already has its new size.
        answer = UIW_WINDOW::HandleEvent(event);
        SetTitle();
        return answer;
    case TWB_CMD_TOGGLE_GRID:
        // The next link is read after a window has handled the event, so that handler must not
        // remove or delete its window.
        if (UI_DESKTOP *desktop = TWB_Desktop())
            for (auto *window = static_cast<UI_WINDOW_OBJECT *>(desktop->first); window;
                 window = static_cast<UI_WINDOW_OBJECT *>(window->next))
                if (window->objectId == ID_IMAGE_WINDOW) window->HandleEvent(event);
        // The grid item shows the setting that new windows take.
        if (UI_WINDOW_OBJECT *grid = Field(IMAGE_GRID_ITEM))
        {
            // Flipped rather than set, so a second toggle restores the mark. GridWanted reads this
            // same bit.
            grid->status ^= OBJS_SELECTED;
            grid->Query(QUERY_REDISPLAY, nullptr);
        }
        return ccode;
    default:
        break;
    }
    // Whatever is left in this range belongs to the front image window. Without one the answer is
    // -1, and the base class does not see the event.
    if (ccode > TWB_CMD_TOGGLE_GRID && ccode < 10000)
    {
        TWB_IMAGE_WINDOW *window = CurrentImageWindow();
        return window ? window->HandleEvent(event) : -1;
    }
    return UIW_WINDOW::HandleEvent(event);
}

// [SECTION] Availability

TWB_IMAGE_WINDOW *TWB_IMAGE_EDITOR::CurrentImageWindow()
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!desktop) return nullptr;
    // The list starts at the front, so the first match is the front-most image window. The search
    // ends there even if the cast then gives null.
    for (auto *window = static_cast<UI_WINDOW_OBJECT *>(desktop->first); window;
         window = static_cast<UI_WINDOW_OBJECT *>(window->next))
        if (window->objectId == ID_IMAGE_WINDOW) return dynamic_cast<TWB_IMAGE_WINDOW *>(window);
    return nullptr;
}

void TWB_IMAGE_EDITOR::SetSelectable(std::uint16_t numberId, bool selectable, std::int16_t classId)
{
    UI_WINDOW_OBJECT *object = Field(numberId);
    // An item that is missing or already as wanted is left alone, so repeated updates send no
    // needless QUERY_FLAGS_CHANGED.
    if (!object || ((object->flags & OBJF_NON_SELECTABLE) == 0) == selectable) return;
    if (selectable)
        object->flags &= ~OBJF_NON_SELECTABLE;
    else
        object->flags |= OBJF_NON_SELECTABLE;
    object->Query(QUERY_FLAGS_CHANGED, nullptr, classId);
}

void TWB_IMAGE_EDITOR::UpdateAvailability(TWB_IMAGE_WINDOW *window)
{
    for (const TOOL_ROW *row = toolTable; row->tool; ++row)
    {
        UI_WINDOW_OBJECT *item = Field(row->menuItem), *button = Field(row->button);
        // A missing object counts as already showing what it should.
        const bool current = row->tool == tool;
        const bool itemMarked = item ? (item->status & OBJS_SELECTED) != 0 : current;
        const bool buttonMarked = button ? (button->status & OBJS_SELECTED) != 0 : current;
        // A row is passed over only when both objects are right; otherwise both are set and
        // redrawn, which also clears the row of the tool used before.
        if (current ? (itemMarked && buttonMarked) : (!itemMarked && !buttonMarked)) continue;
        for (UI_WINDOW_OBJECT *object : {item, button})
        {
            if (!object) continue;
            if (current)
                object->status |= OBJS_SELECTED;
            else
                object->status &= ~OBJS_SELECTED;
            object->Query(QUERY_REDISPLAY, nullptr);
        }
    }

    const bool hasWindow = window != nullptr;
    // Item 140 stands for all six: if its state is already right, the others are not looked at.
    // Code that switches 140 alone would therefore leave the rest out of step.
    if (UI_WINDOW_OBJECT *first = Field(windowItems[0]);
        !first || ((first->flags & OBJF_NON_SELECTABLE) == 0) != hasWindow)
        for (std::uint16_t id : windowItems)
            SetSelectable(id, hasWindow, ID_POP_UP_ITEM);
    // Kept out of the group and checked on every call, because the clipboard can gain pixels while
    // the same window stays in front.
    SetSelectable(IMAGE_PASTE_ITEM, hasWindow && TWB_IMAGE_CANVAS::_imageClipboard.pixels, ID_POP_UP_ITEM);

    // Only the type bits count: the grid bit rides in the same word.
    const std::uint16_t type = window ? static_cast<std::uint16_t>(window->imageFlags & IMF_TYPE_FLAGS) : 0;
    const struct
    {
        const std::uint16_t *items;
        std::uint16_t type;
    } groups[] = {{bitmapItems, IMF_BITMAP}, {iconItems, IMF_ICON}, {mouseItems, IMF_MOUSE}};
    for (const auto &group : groups)
    {
        // Without a window type is 0, so the three IMF_ values must not be 0. With an icon window
        // in front, 84, 85, 106 and 107 become selectable and the other two groups go off.
        const bool wanted = type == group.type;
        UI_WINDOW_OBJECT *first = Field(group.items[0]);
        if (first && ((first->flags & OBJF_NON_SELECTABLE) == 0) == wanted) continue;
        for (int i = 0; i < 4; ++i)
            SetSelectable(group.items[i], wanted, ID_POP_UP_ITEM);
    }

    // One pass is enough: none of these ids is in the lists handled above, so later calls do not
    // turn them on again.
    if (!textDisplayDone && display && display->textMode)
    {
        SetSelectable(IMAGE_TEXT_PULL_DOWN, false, ID_PULL_DOWN_ITEM);
        for (std::uint16_t id : graphicsOnlyItems)
            SetSelectable(id, false, ID_POP_UP_ITEM);
    }
    if (display && display->textMode) textDisplayDone = true;
}
