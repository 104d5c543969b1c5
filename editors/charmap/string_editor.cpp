// Sections:
//   The class tables
//   TWB_PAGE_FIELD
//   TWB_CHARACTER_FIELD
//   TWB_HOTKEY_DEVICE
//   TWB_STRING_EDITOR: construction, Query, HandleEvent, the steps
#include "editors/charmap/string_editor.hpp"

#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/maxbutton.hpp"
#include "controls/prompt.hpp"
#include "controls/spin.hpp"
#include "controls/system_button.hpp"
#include "controls/title.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>

// Lets the user build up a text from a paged table of character codes and hands it to a target
// object in another window. A target comes from the hotkey device, from a requesting editor
// through Query, or from ChooseTarget when the tool is shown without one; its text then seeds the
// collecting field. Grid clicks come back to HandleEvent as insert events, and OK runs HandOver
// and then Finish. The tool holds the one page number, which the page field reads and changes
// through its root object's Query. The target has to be set before TWB_QUERY_SHOW, and HandOver
// has to run before Finish, which forgets the target and the answer code.
const TRV_ICHAR TWB_STRING_EDITOR::_className[] = u"TWB_STRING_EDITOR";
// Static, so one view serves the whole class: the constructor opens the file through it and the
// destructor closes it.
TRV_STORAGE_VIEW *TWB_STRING_EDITOR::serviceFileCache = nullptr;

// ---------------------------------------------------------------------------------------
// The class tables
// ---------------------------------------------------------------------------------------

UI_ITEM TWB_STRING_EDITOR::stringClassTable[] = {
    TWB_ClassRow<UIW_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON>(ID_BUTTON),
    TWB_ClassRow<UIW_ICON>(ID_ICON),
    TWB_ClassRow<UIW_MAXIMIZE_BUTTON>(ID_MAXIMIZE_BUTTON),
    TWB_ClassRow<UIW_MINIMIZE_BUTTON>(ID_MINIMIZE_BUTTON),
    TWB_ClassRow<UIW_PROMPT>(ID_PROMPT),
    TWB_ClassRow<UIW_STRING>(ID_STRING),
    TWB_ClassRow<UIW_SYSTEM_BUTTON>(ID_SYSTEM_BUTTON),
    TWB_ClassRow<UIW_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_WINDOW>(ID_WINDOW),
    {ID_END, nullptr, nullptr, 0},
};

// Holds nothing but the end row, because the base constructor is still passed a terminated table.
UI_ITEM TWB_STRING_EDITOR::stringUserTable[] = {
    {ID_END, nullptr, nullptr, 0},
};

namespace
{

// Asks the root object, so no field keeps a page of its own that could fall out of step. Without a
// root, or when object is itself the root, the answer is 0.
std::int16_t PageOf(UI_WINDOW_OBJECT *object)
{
    std::int16_t page = 0;
    if (UI_WINDOW_OBJECT *root = object->RootObject(); root && root != object)
        root->Query(TWB_QUERY_GET_PAGE, &page);
    return page;
}

// Digits are produced lowest first and put in front: 31 gives 'f', then '1', so "1f". The loop
// runs once even for 0, which gives "0".
std::u16string HexText(std::int16_t value)
{
    static const char16_t DIGITS[] = u"0123456789abcdef";
    // Unsigned, so that the shift brings in zeros: -1 becomes 0xffff and ends after four digits,
    // where a negative signed value would never reach 0.
    auto number = static_cast<std::uint16_t>(value);
    std::u16string text;
    do
    {
        text.insert(text.begin(), DIGITS[number & 15]);
        number = static_cast<std::uint16_t>(number >> 4);
    } while (number);
    return text;
}

} // namespace

// A state change for the tool itself: without the tool as its payload the window passes
// it down to its current child, and the tool would stay minimized.
UI_EVENT TWB_STRING_EDITOR::OwnEvent(EVENT_TYPE type)
{
    UI_EVENT event(type, 0);
    event.detail.payload = this;
    return event;
}

// ---------------------------------------------------------------------------------------
// TWB_PAGE_FIELD
// ---------------------------------------------------------------------------------------

TWB_PAGE_FIELD::TWB_PAGE_FIELD(std::int16_t left, std::int16_t top, std::int16_t width)
    : UIW_STRING(left, top, width, nullptr, 1024, STF_NO_FLAGS, OBJF_MARK_ON_ENTRY | OBJF_BORDER)
{
    // Matches the page the tool starts on; no root can be asked during construction.
    SetText(u"0", -1);
}

void TWB_PAGE_FIELD::ShowPage()
{
    SetText(HexText(PageOf(this)).c_str(), -1);
}

// The step itself is left to the root, which stops at both ends of its range. Reading the page
// back afterwards keeps the field right even when the step changed nothing.
void *TWB_PAGE_FIELD::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    if (request != QUERY_INCREMENT_VALUE && request != QUERY_DECREMENT_VALUE)
        return UIW_STRING::Query(request, data, objectId);
    // The test against this matters: were the field its own root, the request would come straight
    // back here without end.
    if (UI_WINDOW_OBJECT *root = RootObject(); root && root != this) root->Query(request, data);
    ShowPage();
    return data;
}

EVENT_TYPE TWB_PAGE_FIELD::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_STRING, true);
    // While this bit is set, events skip both special branches below and go directly to
    // UIW_STRING.
    const bool inCallback = status & OBJS_IN_CALLBACK;
    if (ccode == ACT_ACTIVATE && !inCallback)
    {
        // A text that is no number reads as page 0.
        auto value = static_cast<std::int16_t>(TextToLong(GetText() ? GetText() : u"", nullptr, 16));
        // The tool gets the page before the base class handles the key, and value is kept so that
        // the text can be rewritten from it below.
        if (UI_WINDOW_OBJECT *root = RootObject(); root && root != this) root->Query(TWB_QUERY_SET_PAGE, &value);
        const EVENT_TYPE answer = UIW_STRING::HandleEvent(event);
        // Brings the typed text into the form ShowPage uses, so "001f" is shown as "1f".
        SetText(HexText(value).c_str(), -1);
        // Queued at the back instead of handled here, so the move to the previous field comes
        // after this key and whatever is already waiting.
        if (inputManager) inputManager->PostEvent(UI_EVENT(ACT_PREVIOUS, 0), POST_AT_BACK);
        return answer;
    }
    if ((ccode == SYS_SHOW_CURRENT || ccode == SYS_SHOW_INACTIVE || ccode == SYS_SHOW_ACTIVE ||
         ccode == SYS_LOSE_CURRENT) &&
        !inCallback)
    {
        // SetText may send events back to this object; with the bit set they cannot enter this
        // branch again. The branch is entered only while the bit is clear, so clearing it
        // afterwards restores the earlier state.
        status |= OBJS_IN_CALLBACK;
        ShowPage();
        status &= ~OBJS_IN_CALLBACK;
    }
    return UIW_STRING::HandleEvent(event);
}

// ---------------------------------------------------------------------------------------
// TWB_CHARACTER_FIELD
// ---------------------------------------------------------------------------------------

TWB_CHARACTER_FIELD::TWB_CHARACTER_FIELD(std::int16_t left, std::int16_t top, std::int16_t width)
    : UIW_STRING(left, top, width, nullptr, MINIMUM_LENGTH, STF_NO_FLAGS, OBJF_BORDER)
{
}

// Works in place on a copy. Each replacement shortens the text and each skipped escape moves
// position forward, so the loop ends. Only a lower-case "0x" is recognised.
std::u16string TWB_CHARACTER_FIELD::ConvertEscapes(const std::u16string &text)
{
    constexpr std::size_t MAX_DIGITS = 4;
    std::u16string result = text;
    std::size_t position = 0;
    while ((position = result.find(u"0x", position)) != std::u16string::npos)
    {
        std::size_t digits = 0;
        std::uint32_t value = 0;
        // Takes as many digits as it can, up to four: "0x41B" is the single code 0x41B, while
        // "0x0041B" is 'A' followed by a plain "B".
        while (digits < MAX_DIGITS && position + 2 + digits < result.size() &&
               IsHexDigitChar(result[position + 2 + digits]))
        {
            const TRV_ICHAR digit = result[position + 2 + digits];
            // Setting bit 0x20 folds capitals to small letters, so 'F' and 'f' both give 15.
            value = value * 16 + (digit <= u'9' ? digit - u'0' : (digit | 0x20) - u'a' + 10);
            ++digits;
        }
        // Character 0 would end the text: such an escape, like a bare "0x", stays.
        if (digits == 0 || value == 0)
        {
            // Only the "0x" is passed over, so an escape directly behind it is still found:
            // "0x0x41" becomes "0xA".
            position += 2;
            continue;
        }
        // The character overwrites the '0' and the erase removes the 'x' and the digits: for
        // "0x41", one character written and three removed. Position stays put, so "0x30x41" first
        // becomes "0x41" and then "A".
        result[position] = static_cast<TRV_ICHAR>(value);
        result.erase(position + 1, 1 + digits);
    }
    return result;
}

void TWB_CHARACTER_FIELD::TakeText(const TRV_ICHAR *newText, std::int32_t targetMaximum)
{
    // Copied because newText may point into the buffer that SetText is about to change; null
    // counts as empty.
    const std::u16string copy = newText ? newText : u"";
    std::int32_t wanted = std::max<std::int32_t>({MINIMUM_LENGTH, targetMaximum,
                                                  static_cast<std::int32_t>(copy.size())});
    // Keeps the length within what the 16-bit maximum can hold before the cast below.
    wanted = std::min<std::int32_t>(wanted, LONGEST);
    // The maximum grows but never shrinks: a text of 120 characters for a target that allows 50
    // sets it to 120, and a later target that allows 10 leaves it there.
    SetText(copy.c_str(), static_cast<std::int16_t>(std::max<std::int32_t>(wanted, maxLength)));
    // The text is there to be added to: the cursor waits behind it, where a click on the
    // grid puts its character. A field on the screen scrolls its end into view.
    if (!screenId)
    {
        cursor = textLength;
        return;
    }
    if (PlaceCursor(textLength, 0, true) != 0) HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void TWB_CHARACTER_FIELD::InsertCharacter(TRV_ICHAR character)
{
    if (!character || !text) return;
    // Goes through the ordinary typing path as a made-up key press, so a clicked character is
    // treated like a typed one.
    const UI_EVENT typed(DEV_KEYBOARD, character, UI_KEY_INFO{0, character});
    if (IsPrintableChar(character) && KeyTypesCharacter(typed))
    {
        // Calls the base class directly, so the character is not first translated by this class's
        // own HandleEvent.
        UIW_STRING::HandleEvent(typed);
        return;
    }
    // A character the keyboard cannot type goes in directly, as typing would put it.
    if (textLength >= maxLength) return;
    // The cursor is held to the end of the text, since an insert position beyond it would be
    // invalid for the string.
    const std::int16_t at = std::min(cursor, textLength);
    std::u16string changed(text, static_cast<std::size_t>(textLength));
    changed.insert(changed.begin() + at, character);
    SetText(changed.c_str(), -1);
    // The typing path was not used, so the changed mark is set by hand.
    status |= OBJS_CHANGED;
    // Set after SetText, which may move the cursor. Inserting 'X' into "abc" at 1 gives "aXbc"
    // with the cursor at 2.
    cursor = static_cast<std::int16_t>(at + 1);
    if (screenId) UIW_STRING::HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

EVENT_TYPE TWB_CHARACTER_FIELD::HandleEvent(const UI_EVENT &event)
{
    if (event.eventType == TWB_EVENT_INSERT_CHARACTER)
    {
        InsertCharacter(static_cast<TRV_ICHAR>(event.hardwareCode));
        return event.eventType;
    }
    const EVENT_TYPE ccode = TranslateEvent(event, ID_STRING, true);
    if (ccode != ACT_ACTIVATE || (status & OBJS_IN_CALLBACK)) return UIW_STRING::HandleEvent(event);
    if (text)
    {
        // Converted before the base class sees the activation, so whatever it does with the text
        // works on the real characters and not on the escapes.
        const std::u16string converted = ConvertEscapes(std::u16string(text, static_cast<std::size_t>(textLength)));
        SetText(converted.c_str(), -1);
    }
    const EVENT_TYPE answer = UIW_STRING::HandleEvent(event);
    if (GetText())
    {
        // A copy is needed because GetText may return the very buffer that SetText rewrites.
        const std::u16string shown = GetText();
        SetText(shown.c_str(), -1);
    }
    return answer;
}

// ---------------------------------------------------------------------------------------
// TWB_HOTKEY_DEVICE
// ---------------------------------------------------------------------------------------

const UI_EVENT_BINDING TWB_HOTKEY_DEVICE::eventMap[] = {
    {ID_WINDOW, TWB_EVENT_CHARACTER_MAP, DEV_KEYBOARD, 0x8600, 0},
    {ID_END, 0, 0, 0, 0},
};

// Starts switched on. The pointer to the tool is only borrowed: the tool creates this device and
// deletes it in its destructor.
TWB_HOTKEY_DEVICE::TWB_HOTKEY_DEVICE(TWB_STRING_EDITOR *toolValue) : UI_INPUT_DEVICE(DEVICE_TYPE, DEV_ON), tool(toolValue)
{
    ready = 1;
}

// Messages other than on and off leave the state alone, so they serve as a question. CheckInput
// does nothing unless the state is DEV_ON.
EVENT_TYPE TWB_HOTKEY_DEVICE::Control(const UI_EVENT &message)
{
    if (message.eventType == DEV_ON || message.eventType == DEV_OFF) state = message.eventType;
    return state;
}

// Follows QUERY_GET_CURRENT until an object has no current child or names itself. A null window
// gives null; at the depth limit the object reached so far is the answer.
UI_WINDOW_OBJECT *TWB_HOTKEY_DEVICE::InnermostCurrent(UI_WINDOW_OBJECT *window)
{
    // Bounded, so that an object answering itself cannot hold the loop.
    constexpr int DEEPEST = 64;
    UI_WINDOW_OBJECT *object = window;
    for (int depth = 0; object && depth < DEEPEST; ++depth)
    {
        auto *inner = static_cast<UI_WINDOW_OBJECT *>(object->Query(QUERY_GET_CURRENT, nullptr));
        if (!inner || inner == object) break;
        object = inner;
    }
    return object;
}

bool TWB_HOTKEY_DEVICE::Qualifies(UI_WINDOW_OBJECT *object)
{
    if (!object) return false;
    // Tested first, so an object with this flag qualifies even when it is view-only or is neither
    // a string nor a text.
    if (object->flags & TWB_STRING_EDITOR::ANY_OBJECT_FLAG) return true;
    return !(object->flags & OBJF_VIEW_ONLY) && (object->IsKindOf(ID_STRING) || object->IsKindOf(ID_TEXT));
}

bool TWB_HOTKEY_DEVICE::ClosesTheTool(const UI_EVENT &event) const
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!desktop || desktop->FrontWindow() != tool || (tool->status & OBJS_MINIMIZED)) return false;
    // The close may be waiting as a ready SYS_CLOSE or as a raw key, which the desktop translates
    // by the window manager's bindings.
    return event.eventType == SYS_CLOSE || desktop->TranslateEvent(event, ID_WINDOW_MANAGER, true) == SYS_CLOSE;
}

void TWB_HOTKEY_DEVICE::CheckInput()
{
    UI_INPUT_MANAGER *input = UI_WINDOW_OBJECT::inputManager;
    if (state != DEV_ON || !input || !tool) return;
    UI_EVENT event;
    // FETCH_KEEP only looks at the head of the queue. An event this device does not want must stay
    // there for its normal reader, so removal is a second fetch further down.
    if (input->FetchEvent(event, FETCH_NO_WAIT | FETCH_KEEP | FETCH_NO_POLL) != 0) return;
    if (ClosesTheTool(event))
    {
        // The desktop leaves a service window that may not close alone: for the tool
        // closing is Cancel.
        input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL);
        // Posted at the front, so the cancel takes the exact place of the event just removed.
        input->PostEvent(UI_EVENT(TWB_CMD_CANCEL, 0), POST_AT_FRONT);
        return;
    }
    // In test mode the hotkey is left in the queue, while closing the tool, handled above, still
    // works.
    if (_testMode) return;
    if (EventMapLookup(eventMap, event, ID_WINDOW, ID_WINDOW_OBJECT, 0, 0, 0) != TWB_EVENT_CHARACTER_MAP) return;
    if (!TWB_FindService(ID_STRING_EDITOR)) return;
    // From here on the key is used up, even when the request is refused with a tone.
    input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL);

    UI_DESKTOP *desktop = TWB_Desktop();
    UI_WINDOW_OBJECT *front = desktop ? desktop->FrontWindow() : nullptr;
    if (!front || front == tool)
    {
        SpeakerTone();
        return;
    }
    UI_WINDOW_OBJECT *object = InnermostCurrent(front);
    if (!Qualifies(object))
    {
        SpeakerTone();
        return;
    }
    // The target goes first, while its window is still in front. By the time the tool is shown it
    // has a target, so SYS_SHOW_CURRENT does not go looking for another.
    tool->Query(TWB_QUERY_SET_REQUESTOR, object);
    tool->Query(TWB_QUERY_SHOW, nullptr);
}

// ---------------------------------------------------------------------------------------
// TWB_STRING_EDITOR
// ---------------------------------------------------------------------------------------

TWB_STRING_EDITOR::TWB_STRING_EDITOR(std::uint16_t advancedFlagsValue, std::uint16_t statusValue,
                                     TWB_BUILD build)
    : TWB_SERVICE_WINDOW(_className, TWB_SERVICE_MANAGER::OpenServiceFile(serviceFileCache, "p_string"),
                         stringClassTable, stringUserTable, build)
{
    // Added to the bits the base constructor has already set, not put in their place.
    status |= statusValue;
    advancedFlags |= advancedFlagsValue;
    device = new TWB_HOTKEY_DEVICE(this);
    if (inputManager)
        inputManager->AddDevice(device);
    objectId = ID_STRING_EDITOR;
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->Center(this);
    // Runs in this constructor, where Complete already resolves to this class's override. When
    // building is put off, Query and HandleEvent catch up through BuildFor, and until then the
    // child pointers can be null.
    BuildNowOrLater(build);
}

void TWB_STRING_EDITOR::Complete()
{
    grid = new TWB_CHARACTER_GRID(1, 3, 65, 11);
    auto *pageField = new TWB_PAGE_FIELD(11, 2, 10);
    // The page field is given to the spin control, at the same place and width, and is not added
    // to the window itself.
    spinControl = new UIW_SPIN_CONTROL(11, 2, 10, pageField, 1, 0, 0);
    characterField = new TWB_CHARACTER_FIELD(11, 1, 55);
    AddObject(characterField);
    AddObject(spinControl);
    AddObject(grid);
    // The target-text object is part of the loaded window and is found by its number. The result
    // can be null, which CopyTargetText allows for.
    std::uint16_t number = TARGET_TEXT_NUMBER;
    targetText = static_cast<UI_WINDOW_OBJECT *>(Query(QUERY_FIND_NUMBER_ID, &number));
    // Adding a child that is already in the window makes it the current one, so typing starts in
    // the character field and not in the grid added last.
    AddObject(characterField);
}

TWB_STRING_EDITOR::~TWB_STRING_EDITOR()
{
    if (device)
    {
        // Removed before it is deleted, so the input manager never holds a pointer to a freed
        // device.
        if (inputManager) inputManager->RemoveDevice(device);
        delete device;
    }
    TWB_SERVICE_MANAGER::CloseServiceFile(serviceFileCache);
}

UIW_WINDOW *TWB_STRING_EDITOR::Make(std::uint16_t advancedFlagsValue, std::uint16_t statusValue)
{
    return new TWB_STRING_EDITOR(advancedFlagsValue, statusValue, TWB_BUILD::ON_FIRST_NEED);
}

const TRV_ICHAR *TWB_STRING_EDITOR::TypeName() const
{
    return _className;
}

void TWB_STRING_EDITOR::SetPage(std::int16_t value)
{
    // An unchanged page costs no redraw.
    if (value == page) return;
    page = value;
    // The page must be stored before this call, because the grid asks the root for it while
    // drawing. Off the screen nothing is drawn; the next draw picks up the new page.
    if (grid && grid->screenId) grid->Draw(UI_EVENT(SYS_REPAINT, 0), SYS_REPAINT);
}

void *TWB_STRING_EDITOR::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    BuildFor(request);
    switch (request)
    {
    case TWB_QUERY_GET_PAGE:
        if (data) *static_cast<std::int16_t *>(data) = page;
        return data;
    case TWB_QUERY_SET_PAGE:
        if (data) SetPage(*static_cast<std::int16_t *>(data));
        return data;
    case QUERY_INCREMENT_VALUE:
        if (page < LAST_PAGE) SetPage(static_cast<std::int16_t>(page + 1));
        return data;
    case QUERY_DECREMENT_VALUE:
        if (page > 0) SetPage(static_cast<std::int16_t>(page - 1));
        return data;
    case TWB_QUERY_SET_REQUESTOR:
        // A given target has its text copied at once. With null, the innermost current object of
        // the front window is taken without copying; SYS_ATTACH copies its text when the tool is
        // shown.
        target = static_cast<UI_WINDOW_OBJECT *>(data);
        if (target)
            CopyTargetText();
        else if (UI_DESKTOP *desktop = TWB_Desktop(); desktop && desktop->FrontWindow() && desktop->FrontWindow() != this)
            target = TWB_HOTKEY_DEVICE::InnermostCurrent(desktop->FrontWindow());
        if (characterField) AddObject(characterField);
        return data;
    case TWB_QUERY_SET_REQUEST:
        // Kept as given; HandOver negates it when it sends the event. Null data means no event.
        answerCode = data ? *static_cast<std::int16_t *>(data) : 0;
        return data;
    case TWB_QUERY_SHOW:
        // Over a modal dialog the tool is modal until it finishes: a click on the dialog
        // would put the tool behind it, out of reach, with its field forgotten.
        if (UI_DESKTOP *desktop = TWB_Desktop(); desktop && desktop->FrontWindow() != this && desktop->FrontWindow() &&
                                             (desktop->FrontWindow()->advancedFlags & OBJA_MODAL))
        {
            // Remembers whether the flag was added here, so that Finish removes it only then and a
            // tool that was modal anyway stays modal.
            madeModal = !(advancedFlags & OBJA_MODAL);
            advancedFlags |= OBJA_MODAL;
        }
        if (windowManager) windowManager->AddObject(this);
        // Finish leaves the tool minimized, so a later opening has to restore it once it is back
        // on the desktop.
        if (status & OBJS_MINIMIZED) HandleEvent(OwnEvent(SYS_RESTORE));
        return data;
    default:
        return UIW_WINDOW::Query(request, data, objectId);
    }
}

void TWB_STRING_EDITOR::CopyTargetText()
{
    if (!target) return;
    // Copied before either field changes it: the target may share its buffer.
    const std::u16string copy = TWB_TextOf(target);
    // Stays -1 if the target does not answer; TakeText then falls back on its own minimum length.
    std::int16_t targetMaximum = -1;
    target->Query(QUERY_GET_MAX_LENGTH, &targetMaximum);
    if (targetText) targetText->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(copy.c_str()));
    if (characterField) characterField->TakeText(copy.c_str(), targetMaximum);
}

void TWB_STRING_EDITOR::ChooseTarget()
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!desktop) return;
    auto *window = desktop->FrontWindow();
    // The list runs from the front window backwards through next; the tool itself must not become
    // its own target.
    if (window == this) window = static_cast<UI_WINDOW_OBJECT *>(window->next);
    for (; window; window = static_cast<UI_WINDOW_OBJECT *>(window->next))
        if (window->status & OBJS_EDIT_MODE) break;
    // With no edit-mode window the target stays as it was, and a later OK without a target hands
    // nothing over.
    if (!window) return;
    target = TWB_HOTKEY_DEVICE::InnermostCurrent(window);
    CopyTargetText();
}

void TWB_STRING_EDITOR::HandOver()
{
    if (!target || !characterField) return;
    const std::u16string collected = characterField->GetText() ? characterField->GetText() : u"";
    target->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(collected.c_str()));
    // Text and mark are in place before the event below, so the target's handler already finds the
    // new content.
    target->status |= OBJS_CHANGED;
    // A request code of 5 reaches the target as event type -5; code 0 sends nothing.
    if (answerCode) target->HandleEvent(UI_EVENT(static_cast<EVENT_TYPE>(-answerCode), 0));
}

EVENT_TYPE TWB_STRING_EDITOR::Finish(EVENT_TYPE code)
{
    // Dropped before the tool is minimized and another window brought forward, so it does not hold
    // the desktop as a modal window.
    if (madeModal) advancedFlags &= ~OBJA_MODAL;
    madeModal = false;
    HandleEvent(OwnEvent(SYS_MINIMIZE));
    // Adding the next window again brings it to the front; without one behind the tool there is
    // nothing to raise.
    if (UI_DESKTOP *desktop = TWB_Desktop(); desktop && desktop->FrontWindow() == this && next)
        desktop->AddObject(static_cast<UI_WINDOW_OBJECT *>(next));
    target = nullptr;
    answerCode = 0;
    return code;
}

EVENT_TYPE TWB_STRING_EDITOR::HandleEvent(const UI_EVENT &event)
{
    BuildFor(event);
    // Sent through HandleEvent again as a command, so the key and the Cancel button end in the
    // same case below.
    if (TWB_IsCancelKey(this, event)) return HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    if (event.eventType == DEV_KEYBOARD && characterField && current == characterField &&
        characterField->TranslateEvent(event, ID_STRING, true) == ACT_ACTIVATE)
    {
        // Enter in the collected text converts its escapes and is OK; in the page field
        // it stays the page's.
        UIW_WINDOW::HandleEvent(event);
        return HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
    }
    switch (event.eventType)
    {
    case QUERY_INCREMENT_VALUE:
    case QUERY_DECREMENT_VALUE:
        // Spin steps may also arrive as events; their type doubles as the request, so the limits
        // in Query apply here too.
        Query(static_cast<std::int16_t>(event.eventType), nullptr);
        return event.eventType;
    case TWB_CMD_OK:
        HandOver();
        return Finish(event.eventType);
    case TWB_CMD_CANCEL:
        return Finish(event.eventType);
    case TWB_CMD_HELP:
    {
        bool handled = false;
        return TWB_HandleServiceEvent(this, serviceFileCache, event, nullptr, handled);
    }
    case TWB_EVENT_INSERT_CHARACTER:
        if (!characterField) return event.eventType;
        // Made current first, so the character goes in at the cursor of a field that has the
        // focus, even if the page field had it before.
        if (current != characterField) AddObject(characterField);
        return characterField->HandleEvent(event);
    case SYS_SHOW_CURRENT:
    {
        // Applies when the tool comes to the front without a request, for example by a click on
        // it.
        if (!target) ChooseTarget();
        bool handled = false;
        return TWB_HandleServiceEvent(this, serviceFileCache, event, nullptr, handled);
    }
    case SYS_LOSE_CURRENT:
    {
        const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
        // The target is a bare pointer into another window that may change or go away while the
        // tool is in the background. It is dropped after the window's own handling, and the next
        // SYS_SHOW_CURRENT chooses afresh.
        target = nullptr;
        answerCode = 0;
        return answer;
    }
    case SYS_ATTACH:
        // Brings the fields up to date as the tool joins the desktop; for a target found through a
        // null requestor this is the first copy.
        if (target) CopyTargetText();
        return UIW_WINDOW::HandleEvent(event);
    case SYS_NEW_SCREEN:
    case SYS_SETUP:
    {
        // Its place on a new screen; the window's handling follows.
        bool handled = false;
        TWB_HandleServiceEvent(this, serviceFileCache, event, nullptr, handled);
        return UIW_WINDOW::HandleEvent(event);
    }
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}
