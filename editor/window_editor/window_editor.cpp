// Sections:
//   The palette button
//   Construction and the end
//   Query and HandleEvent
//   Objects and the clipboard
//   Status and menus
//   The title
#include "editor/window_editor/window_editor.hpp"

#include "controls/tool_bar.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <initializer_list>
#include <string>

const TRV_ICHAR TWB_WINDOW_EDITOR::_className[] = u"TWB_WINDOW_EDITOR";
std::int16_t TWB_PALETTE_BUTTON::paletteMaxWidth = 10;
std::int16_t TWB_PALETTE_BUTTON::paletteMaxHeight = 10;

namespace
{

// Runs with the default storage set to file, and restores it when it goes.
class DEFAULT_STORAGE
{
public:
    // The initializer list reads the old default storage before the body overwrites it, so
    // previous holds what was in force when the guard was made.
    explicit DEFAULT_STORAGE(TRV_STORAGE_VIEW *file) : previous(UI_WINDOW_OBJECT::defaultStorage)
    {
        UI_WINDOW_OBJECT::defaultStorage = file;
    }
    // Being a destructor, this runs on every way out of the guarded scope, early returns included.
    // Nested guards unwind in reverse order, each putting back what it found.
    ~DEFAULT_STORAGE() { UI_WINDOW_OBJECT::defaultStorage = previous; }
    // A copy would restore the same previous storage a second time, perhaps over a setting made
    // since, so copying is ruled out.
    DEFAULT_STORAGE(const DEFAULT_STORAGE &) = delete;
    DEFAULT_STORAGE &operator=(const DEFAULT_STORAGE &) = delete;

private:
    TRV_STORAGE_VIEW *previous;
};

// "FIELD_" and the number in decimal: the name a new object is given.
std::u16string GeneratedName(std::uint16_t numberId)
{
    // CreateObject gives this name and ClearCopiedIds recognises it again by building it from the
    // number id. Both depend on this one spelling: 12 gives "FIELD_12", without leading zeros.
    std::u16string name = u"FIELD_";
    for (char digit : std::to_string(numberId))
        name += static_cast<char16_t>(digit);
    return name;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The palette button
// ---------------------------------------------------------------------------------------

TWB_PALETTE_BUTTON::TWB_PALETTE_BUTTON(std::int16_t classId, const TRV_ICHAR *className)
    : UIW_BUTTON(0, 0, 2, nullptr, BUTTON_FLAGS, OBJECT_FLAGS, PaletteUserFunction, classId, className)
{
    font = 0;
    advancedFlags = OBJA_DRAG_COPY | OBJA_DRAG_MOVE;
    // The string id is more than a label: when this button is the palette choice, CreateObject and
    // UpdateStatus look up the class record by it.
    SetStringId(className);
    // The region is converted to display coordinates first, because the palette sizes added next
    // are in the units of the bitmaps. The size set here is provisional, as the SYS_SETUP of the
    // last button sets it again for the whole row.
    ConvertToDisplay(relativeRegion, false);
    relativeRegion.right = static_cast<std::int16_t>(relativeRegion.left + paletteMaxWidth);
    relativeRegion.bottom = static_cast<std::int16_t>(relativeRegion.top + paletteMaxHeight);
}

TWB_PALETTE_BUTTON::~TWB_PALETTE_BUTTON() = default;

EVENT_TYPE TWB_PALETTE_BUTTON::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_BUTTON, true);
    switch (ccode)
    {
    case SYS_SETUP:
    {
        // The flag goes before the base class handles the setup, which therefore runs without it;
        // the height comes from the shared maximum instead.
        buttonFlags &= ~BTF_FIT_HEIGHT;
        const EVENT_TYPE answer = UIW_BUTTON::HandleEvent(event);
        // The bitmap's size is looked at after the base class has done its setup. The maxima are
        // static and only grow, so they carry over from button to button.
        if (bitmapWidth > paletteMaxWidth) paletteMaxWidth = bitmapWidth;
        if (bitmapHeight > paletteMaxHeight) paletteMaxHeight = bitmapHeight;
        // The last button sizes them all alike, to the largest image and its frame.
        if (!next)
            for (UI_LIST_NODE *node = this; node; node = node->previous)
            {
                // The walk goes back from the last button to the first, so buttons set up earlier
                // with a smaller maximum are corrected too. With a largest image of 32 x 32, right
                // becomes left + 39 and bottom top + 37; since both edges belong to the region,
                // each button is 40 x 38.
                UI_RECT &region = static_cast<UI_WINDOW_OBJECT *>(node)->relativeRegion;
                region.right = static_cast<std::int16_t>(region.left + paletteMaxWidth + 7);
                region.bottom = static_cast<std::int16_t>(region.top + paletteMaxHeight + 5);
            }
        return answer;
    }
    case SYS_ATTACH:
    {
        // The attach goes straight to UI_WINDOW_OBJECT, past UIW_BUTTON's own handling of it. The
        // button then gets a data notice instead, whose answer is dropped: the caller sees the
        // answer to the attach.
        const EVENT_TYPE answer = UI_WINDOW_OBJECT::HandleEvent(event);
        UIW_BUTTON::HandleEvent(UI_EVENT(SYS_DATA_NOTICE, 0));
        return answer;
    }
    default:
        return UIW_BUTTON::HandleEvent(event);
    }
}

EVENT_TYPE TWB_PALETTE_BUTTON::PaletteUserFunction(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode != ACT_ACTIVATE || !inputManager) return 0;
    UI_EVENT choice(TWB_EVENT_PALETTE_CHOICE, 0);
    // The payload is the button itself and not a copy. The editor's HandleEvent keeps this pointer
    // as paletteChoice, so the button has to outlive the choice.
    choice.detail.payload = object;
    // Posting at the back lets the events already queued be handled before the editor sees the
    // choice.
    inputManager->PostEvent(choice, POST_AT_BACK);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Construction and the end
// ---------------------------------------------------------------------------------------

TWB_WINDOW_EDITOR::TWB_WINDOW_EDITOR(std::uint16_t advanced, std::uint16_t statusFlags)
    : UIW_WINDOW(_className, TWB_WindowEditorFile(), nullptr, _windowEditorObjectTable,
                 _windowEditorUserTable),
      messageTable(u"MSG_TABLE", TWB_WindowEditorFile), classNames(u"OBJ_TABLE", TWB_WindowEditorFile)
{
    objectId = ID_WINDOW_EDITOR;
    status |= statusFlags;
    advancedFlags |= advanced;

    // The two partners are looked up once and kept. The storage service may be absent, and its
    // uses here test for null first.
    directoryService = TWB_FindService(ID_DIRECTORY_SERVICE);
    storageService = TWB_FindService(ID_STORAGE_SERVICE);

    // The title as loaded; the window's text becomes the composed one.
    ownTitle = TWB_TextOf(this);
    SetTitle();

    TRV_STORAGE *file = nullptr;
    // Without a storage service file stays null, and LoadDeriveTable then resets the derived rows
    // instead of filling them from a file.
    if (storageService) storageService->Query(TWB_QUERY_GET_FILE, &file);
    _firstDerivedEntry = LoadDeriveTable(file);

    if (display && !display->textMode) BuildPalette();
    ReadPreferences();
    UpdateStatus(nullptr, 0);
    // The watcher is one static hook shared by all window objects, which is why
    // FollowTrackedObject is static and finds the editor through the service lookup.
    UI_WINDOW_OBJECT::trackWatcher = FollowTrackedObject;

    if (UI_DESKTOP *desktop = TWB_Desktop())
    {
        desktop->Center(this);
        for (UI_RECT *rect : {&relativeRegion, &region})
        {
            // Both rectangles move to the top row with their height kept. The bottom must be
            // worked out before top is cleared: top 5 and bottom 24 become 0 and 19, while the
            // other order would leave bottom at 24.
            rect->bottom = static_cast<std::int16_t>(rect->bottom - rect->top);
            rect->top = 0;
        }
    }
    // As a secondary service the editor has its "FILE" item made non-selectable. The flag is set
    // first and the change announced by a second query, the same pair of steps EnableItems uses.
    if (advancedFlags & OBJA_SECONDARY_SERVICE)
    {
        auto *item = static_cast<UI_WINDOW_OBJECT *>(
            UIW_WINDOW::Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"FILE")));
        if (item)
        {
            std::uint16_t flag = OBJF_NON_SELECTABLE;
            item->Query(QUERY_SET_FLAGS, &flag, ID_WINDOW_OBJECT);
            item->Query(QUERY_FLAGS_CHANGED, nullptr);
        }
    }
    SetTitle();
}

void TWB_WINDOW_EDITOR::BuildPalette()
{
    // The guard must be in place before the first button is made, as the buttons read their images
    // from the default storage. It lasts until the tool bar has been added to the window.
    DEFAULT_STORAGE storage(TWB_WindowEditorFile());
    auto *toolBar = new UIW_TOOL_BAR(0, 0, 0, 0, 0, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION, 0);
    // The table has no count: the row with ID_END closes it, and rows not marked inPalette are
    // passed over.
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
    {
        if (!row->inPalette) continue;
        auto *button = new TWB_PALETTE_BUTTON(row->classID, row->className);
        button->advancedFlags |= OBJA_DRAG_COPY;
        toolBar->AddObject(button);
    }
    AddObject(toolBar);
}

TWB_WINDOW_EDITOR::~TWB_WINDOW_EDITOR()
{
    // The hook is cleared only while it is still this editor's function, so a watcher installed by
    // someone else since is left alone.
    if (UI_WINDOW_OBJECT::trackWatcher == FollowTrackedObject) UI_WINDOW_OBJECT::trackWatcher = nullptr;
    TWB_OBJECT_EDITOR::DeletePages();
    TWB_SERVICE_MANAGER::CloseServiceFile(_windowEditorFileCache);
    // An exit without saving drops the file's changes: the delta file is as they were.
    TWB_ForgetDroppedVariants();
    delete _deltaFile;
    // _deltaFile is shared beyond this object, and SetTitle tests it to decide on the " (D)" mark,
    // so it must not keep pointing at the deleted file.
    _deltaFile = nullptr;
    TWB_ObjectGoing(clipboard);
    delete clipboard;
    clipboard = nullptr;
    // The window read by the first pass of a Resource Load is still here if the second pass did
    // not take it. The pointer is static and outlives this editor, hence the reset after the
    // delete.
    delete pendingLoadedWindow;
    pendingLoadedWindow = nullptr;
    // The names read from the open file go.
    _firstDerivedEntry = LoadDeriveTable(nullptr);
}

UIW_WINDOW *TWB_WINDOW_EDITOR::Make(std::uint16_t advancedFlags, std::uint16_t status)
{
    return new TWB_WINDOW_EDITOR(advancedFlags, status);
}

const TRV_ICHAR *TWB_WINDOW_EDITOR::TypeName() const
{
    return _className;
}

// ---------------------------------------------------------------------------------------
// Query and HandleEvent
// ---------------------------------------------------------------------------------------

void *TWB_WINDOW_EDITOR::Query(std::int16_t request, void *data, std::int16_t classId)
{
    switch (request)
    {
    case QUERY_SET_TEXT:
        // Text that is given goes to the base class unchanged. SetTitle sets its text through
        // UIW_WINDOW::Query as well, so the two do not call each other in a circle.
        if (data) return UIW_WINDOW::Query(request, data, classId);
        SetTitle();
        return nullptr;
    case TWB_QUERY_CREATE_OBJECT:
        // data must point to an object pointer, which is written in either case. With no choice
        // made the answer is a null object, and the remembered previous choice stays as it was.
        if (!paletteChoice)
        {
            *static_cast<UI_WINDOW_OBJECT **>(data) = nullptr;
            return data;
        }
        *static_cast<UI_WINDOW_OBJECT **>(data) = CreateObject(nullptr);
        // The choice is used up by one creation: paletteChoice is set here, so the toggle below
        // takes its first branch and moves it to previousPaletteChoice. A later toggle arms the
        // same class again.
        [[fallthrough]];
    case TWB_QUERY_TOGGLE_PALETTE:
        // At most one of the two pointers is set at a time. From choice A and no previous, one
        // toggle gives no choice and previous A, and the next gives A back.
        if (paletteChoice)
        {
            previousPaletteChoice = paletteChoice;
            paletteChoice = nullptr;
        }
        else
        {
            paletteChoice = previousPaletteChoice;
            previousPaletteChoice = nullptr;
        }
        UpdateStatus(nullptr, 0);
        return data;
    case TWB_QUERY_CREATE_CLASS:
        // A class asked for by name leaves the palette choice as it is, unlike
        // TWB_QUERY_CREATE_OBJECT. With null data CreateObject falls back on the palette choice.
        return CreateObject(static_cast<const TRV_ICHAR *>(data));
    case TWB_QUERY_WRITE_CPP:
    {
        // Another editor's save: the sources follow what it stored.
        TRV_STORAGE *file = OpenFile();
        // The answer serves as a yes or no: this for success, null when no file is open or
        // Committed failed.
        return file && Committed(file) ? this : nullptr;
    }
    case TWB_QUERY_STORE_DOCUMENTS:
    {
        // Asked by every save, its own included: the edit-mode windows.
        const int failed = StoreEditWindows(OpenFile());
        // data is optional here. When given it receives the error number, while the returned
        // pointer alone tells whether all windows were stored.
        if (data) *static_cast<std::int16_t *>(data) = static_cast<std::int16_t>(failed);
        return failed ? nullptr : this;
    }
    case TWB_QUERY_SET_CLIPBOARD:
        // The editor owns the clipboard object. Handing in the one it already holds must not
        // delete it, and null data empties the clipboard.
        if (clipboard != data)
        {
            TWB_ObjectGoing(clipboard);
            delete clipboard;
        }
        clipboard = static_cast<UI_WINDOW_OBJECT *>(data);
        // The refresh is what enables or disables the Paste item to match the new clipboard.
        UpdateStatus(nullptr, 0);
        return data;
    case TWB_QUERY_PASTE_COPY:
        *static_cast<UI_WINDOW_OBJECT **>(data) = PasteCopy();
        return data;
    case TWB_QUERY_SELECT_OBJECT:
    case TWB_QUERY_CLEAR_OBJECT:
        // Selecting shows the object in the status fields. The clear request also passes 1, which
        // empties the fields when there is no object and turns off the items that need an edited
        // one.
        UpdateStatus(static_cast<UI_WINDOW_OBJECT *>(data), request == TWB_QUERY_CLEAR_OBJECT);
        return data;
    case TWB_QUERY_GET_FILE:
    case TWB_QUERY_SET_FILE:
        return storageService ? storageService->Query(request, data) : nullptr;
    default:
    {
        bool handled = false;
        // The requests common to the editor's services are tried next. handled tells an answer of
        // null from a request that was not known, which goes on to the base class.
        void *answer = TWB_ServiceQuery(this, ownTitle.c_str(), true, request, data, handled);
        return handled ? answer : UIW_WINDOW::Query(request, data, classId);
    }
    }
}

EVENT_TYPE TWB_WINDOW_EDITOR::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE code = event.eventType;
    bool handled = false;
    // The command table comes first, so a code it handles does not reach the switch below.
    const EVENT_TYPE answer = TWB_DispatchCommand(this, commandTable, event, handled);
    if (handled) return answer;

    switch (code)
    {
    case TWB_EVENT_PALETTE_CHOICE:
    case OBJECT_MENU_CHOICE:
    {
        auto *choice = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
        // Choosing the current choice again changes nothing, and the status is not written anew.
        if (choice == paletteChoice) return code;
        paletteChoice = choice;
        // A new choice replaces the remembered one too, which keeps the rule that at most one of
        // the two pointers is set.
        previousPaletteChoice = nullptr;
        UpdateStatus(nullptr, 0);
        return code;
    }
    case TWB_QUERY_OBJECT_RETITLED: // 7013: the palette choice is given up
        paletteChoice = previousPaletteChoice = nullptr;
        UpdateStatus(nullptr, 0);
        return code;
    case TWB_QUERY_OBJECT_REMOVED: // 7014
        // Null data will do here, because the toggle only hands it back and does not write through
        // it.
        Query(TWB_QUERY_TOGGLE_PALETTE, nullptr);
        UpdateStatus(nullptr, 0);
        return code;
    case SYS_OPEN_REQUEST:
        return OpenRequest(event);
    default:
        break;
    }
    const EVENT_TYPE serviceAnswer = TWB_HandleServiceEvent(
        this, TWB_WindowEditorFile(), event,
        [](UIW_WINDOW *service) { static_cast<TWB_WINDOW_EDITOR *>(service)->SetTitle(); }, handled);
    return handled ? serviceAnswer : UIW_WINDOW::HandleEvent(event);
}

// ---------------------------------------------------------------------------------------
// Objects and the clipboard
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *TWB_WINDOW_EDITOR::CreateObject(const TRV_ICHAR *className)
{
    // The choice may be a palette button or an item of the Object menu; both are judged by their
    // string id.
    if (!className) className = paletteChoice ? paletteChoice->stringId : nullptr;
    const TWB_CLASS_RECORD *row = TWB_ClassRecordByName(className);
    if (!row || !row->New) return nullptr;

    // The new object's images come from the editor's own file.
    DEFAULT_STORAGE storage(TWB_WindowEditorFile());
    // The factory is called with nulls throughout: the object is made new and not read from a
    // storage, unlike in PasteCopy.
    UI_WINDOW_OBJECT *object = row->New(nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!object) return nullptr;
    UI_RECT &region = object->relativeRegion;
    // The object moves to the origin with its extent kept. The values are taken from the old edges
    // before the assignment, so 5, 2, 24, 8 becomes 0, 0, 19, 6.
    region = {0, 0, static_cast<std::int16_t>(region.right - region.left),
              static_cast<std::int16_t>(region.bottom - region.top)};

    if (UIW_WINDOW *window = CurrentEditWindow())
    {
        // The edit window's own number id serves as the counter for its objects. At 12 the new
        // object becomes "FIELD_12" with number 12, and the window goes on to 13. Without an edit
        // window the object keeps the name and number it was made with.
        const std::uint16_t number = window->numberId;
        object->SetStringId(GeneratedName(number).c_str());
        object->numberId = number;
        window->numberId = static_cast<std::uint16_t>(number + 1);
    }
    return object;
}

UI_WINDOW_OBJECT *TWB_WINDOW_EDITOR::PasteCopy()
{
    // The copy is made by writing the clipboard object out and reading it back through its own
    // factory. The clipboard keeps its object, so it can be pasted again.
    if (!clipboard) return nullptr;
    TRV_STORAGE *file = nullptr;
    if (storageService) storageService->Query(TWB_QUERY_GET_FILE, &file);
    // Images and help of the copy resolve against the open file.
    DEFAULT_STORAGE loading(file);

    // A scratch storage in memory: nothing is left behind in the current directory.
    TRV_STORAGE scratch(u"paste",
                        TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    UI_WINDOW_OBJECT *copy = nullptr;
    {
        // The inner block closes the stored object before the copy is worked on and before the
        // scratch storage goes.
        TRV_STORED_OBJECT stored(&scratch, u"paste", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        clipboard->WriteObject(u"paste", &scratch, &stored, _editObjectTable, _editUserTable);
        // Writing has left the position behind the data; the factory must start reading at the
        // beginning. Both directions use the same edit-mode tables.
        stored.position = 0;
        copy = clipboard->Factory()(u"paste", &scratch, &stored, _editObjectTable, _editUserTable);
    }
    if (!copy) return nullptr;

    UI_RECT &region = copy->relativeRegion;
    region = {0, 0, static_cast<std::int16_t>(region.right - region.left),
              static_cast<std::int16_t>(region.bottom - region.top)};
    copy->objectId = clipboard->objectId;
    copy->numberId = 0;
    // The copied object itself loses its string id whatever it was. ClearCopiedIds is milder with
    // the members, taking away only generated names.
    copy->SetStringId(u"");
    // The geometry manager rebuilds its constraints for the copy's members.
    if (auto *window = dynamic_cast<UIW_WINDOW *>(copy))
        for (UI_LIST_NODE *node = window->supportList.first; node; node = node->next)
        {
            auto *support = static_cast<UI_WINDOW_OBJECT *>(node);
            // The setup is sent before ClearCopiedIds, while the members still have the number ids
            // they were read with.
            if (support->numberId == NUMID_GEOMETRY) support->HandleEvent(UI_EVENT(SYS_SETUP, 0));
        }
    ClearCopiedIds(copy);
    return copy;
}

void TWB_WINDOW_EDITOR::ClearCopiedIds(UI_WINDOW_OBJECT *object)
{
    if (!object) return;
    // The name is compared before the number id is zeroed, since the expected name is built from
    // it. With number 12, "field_12" is cleared, while "FIELD_13" or a name typed by the user
    // stays.
    if (CompareNoCase(object->stringId, GeneratedName(object->numberId).c_str()) == 0)
        object->SetStringId(u"");
    object->numberId = 0;

    // Members numbered 0xFF00 and above are skipped together with all below them. The object the
    // call starts with is not tested.
    auto below = [](UI_WINDOW_OBJECT *member) { return member && member->numberId < 0xFF00; };
    auto *embedded = static_cast<UI_WINDOW_OBJECT *>(object->Query(QUERY_GET_EMBEDDED_OBJECT, nullptr));
    // An object may answer the query with itself, and going down into it would then not end.
    if (embedded != object && below(embedded)) ClearCopiedIds(embedded);
    auto *window = dynamic_cast<UIW_WINDOW *>(object);
    if (!window) return;
    // A window is itself the list of its children, hence the cast; its support objects are in a
    // list of their own.
    for (UI_LINKED_LIST *list : {&window->supportList, static_cast<UI_LINKED_LIST *>(window)})
        for (UI_LIST_NODE *node = list->first; node; node = node->next)
            if (below(static_cast<UI_WINDOW_OBJECT *>(node)))
                ClearCopiedIds(static_cast<UI_WINDOW_OBJECT *>(node));
}

// ---------------------------------------------------------------------------------------
// Status and menus
// ---------------------------------------------------------------------------------------

UIW_WINDOW *TWB_WINDOW_EDITOR::CurrentEditWindow()
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!desktop) return nullptr;
    for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
    {
        auto *window = static_cast<UI_WINDOW_OBJECT *>(node);
        // The desktop's list runs from the front, so the first hit is the current window. The
        // search ends there even if that object turns out not to be a UIW_WINDOW, and the answer
        // is then null.
        if (window->status & OBJS_EDIT_MODE) return dynamic_cast<UIW_WINDOW *>(window);
    }
    return nullptr;
}

UI_WINDOW_OBJECT *TWB_WINDOW_EDITOR::Field(std::uint16_t numberId)
{
    // The kept pointers count only once PrepareStatus has finished. Other ids, and status fields
    // that were not found then, go on to the search of the whole window.
    if (statusPrepared && numberId >= FIELD_CLASS && numberId <= FIELD_AWAITED)
        if (UI_WINDOW_OBJECT *field = statusFields[numberId - FIELD_CLASS]) return field;
    return static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}

void TWB_WINDOW_EDITOR::PrepareStatus()
{
    // The status fields sit together in the status bar: the others are looked for there
    // before the whole window, menus and all, is searched for each.
    UI_WINDOW_OBJECT *bar = nullptr;
    for (std::uint16_t numberId = FIELD_CLASS; numberId <= FIELD_AWAITED; ++numberId)
    {
        UI_WINDOW_OBJECT *field =
            bar ? static_cast<UI_WINDOW_OBJECT *>(bar->Query(QUERY_FIND_NUMBER_ID, &numberId)) : nullptr;
        if (!field) field = Field(numberId);
        if (!field) continue;
        // The first field found tells which object is the status bar: its parent.
        if (!bar) bar = field->parent;
        field->font = 0;
        statusFields[numberId - FIELD_CLASS] = field;
    }
    // This is set even when some fields are missing, so the preparation runs once.
    statusPrepared = true;
}

void TWB_WINDOW_EDITOR::SetFieldText(std::uint16_t numberId, const TRV_ICHAR *text)
{
    UI_WINDOW_OBJECT *field = Field(numberId);
    // An unchanged text is not set again: the field is not drawn again.
    if (!field || ::CompareText(TWB_TextOf(field), text) == 0) return;
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
}

void TWB_WINDOW_EDITOR::EnableItems(std::initializer_list<std::uint16_t> items, bool enable)
{
    UI_WINDOW_OBJECT *first = Field(*items.begin());
    // The first item stands for the whole group: when it is already as wanted, nothing is touched.
    // Items listed together must therefore change only together, and the list must not be empty.
    if (!first || ((first->flags & OBJF_NON_SELECTABLE) == 0) == enable) return;
    // The items of a group sit in one menu: the others are looked for there before the
    // whole window, menu bar and all, is searched for each.
    UI_WINDOW_OBJECT *menu = first->parent;
    for (std::uint16_t numberId : items)
    {
        UI_WINDOW_OBJECT *item = numberId == *items.begin() ? first : nullptr;
        if (!item && menu) item = static_cast<UI_WINDOW_OBJECT *>(menu->Query(QUERY_FIND_NUMBER_ID, &numberId));
        if (!item) item = Field(numberId);
        if (!item) continue;
        std::uint16_t flag = OBJF_NON_SELECTABLE;
        // The flag says non-selectable, so enabling clears it and disabling sets it.
        item->Query(enable ? QUERY_CLEAR_FLAGS : QUERY_SET_FLAGS, &flag, ID_WINDOW_OBJECT);
        item->Query(QUERY_FLAGS_CHANGED, nullptr);
    }
}

void TWB_WINDOW_EDITOR::UpdateStatus(UI_WINDOW_OBJECT *object, std::int16_t clear)
{
    if (!statusPrepared) PrepareStatus();

    if (object)
    {
        const UI_ITEM *row = TWB_EditObjectRow(object->objectId);
        // An object id without a row is shown as a plain window. If that row is missing too, the
        // class text is empty.
        if (!row) row = TWB_EditObjectRow(ID_WINDOW);
        const std::int16_t classId = row ? row->value : ID_WINDOW;
        const TRV_ICHAR *rowName = row ? row->text : u"";
        const TRV_ICHAR *classText = rowName;
        // Built-in classes take their display name from "OBJ_TABLE". From ID_FIRST_DERIVED on the
        // row's own text stays, as those rows come from the open file.
        if (classId < ID_FIRST_DERIVED)
            if (const TRV_ICHAR *shown = classNames.FindText(classId)) classText = shown;
        SetFieldText(FIELD_CLASS, classText);
        SetFieldText(FIELD_NAME, object->stringId);

        std::int16_t unitMessage = MSG_CELLS;
        std::uint16_t units = TWB_OBJECT_EDITOR::UNITS_CELLS;
        // The pixel flag is tested first and wins over the mini-cell flag; with neither, the
        // region is shown in cells.
        if (object->flags & OBJF_PIXEL)
        {
            unitMessage = MSG_PIXELS;
            units = TWB_OBJECT_EDITOR::UNITS_PIXELS;
        }
        else if (object->flags & OBJF_MINICELL)
        {
            unitMessage = MSG_MINICELLS;
            units = TWB_OBJECT_EDITOR::UNITS_MINICELLS;
        }
        const TRV_ICHAR *unit = messageTable.FindText(unitMessage);
        if (!unit) unit = u"";
        UI_RECT region{};
        TWB_OBJECT_EDITOR::RegionInUnits(object, region, units);
        TRV_ICHAR text[128];
        FormatText(text, 128, u"%s %d, %d", unit, region.left, region.top);
        SetFieldText(FIELD_POSITION, text);
        // Both edges belong to the region, hence the + 1: left 3 and right 12 make a width of 10.
        FormatText(text, 128, u"%s %d, %d", unit, region.right - region.left + 1,
                   region.bottom - region.top + 1);
        SetFieldText(FIELD_SIZE, text);
    }
    else if (clear)
        for (std::uint16_t numberId = FIELD_CLASS; numberId <= FIELD_SIZE; ++numberId)
            SetFieldText(numberId, u"");

    const TRV_ICHAR *choiceText = u"";
    if (paletteChoice)
    {
        // The string id is the fallback, shown when the class has no record or no display name.
        choiceText = paletteChoice->stringId;
        if (const TWB_CLASS_RECORD *row = TWB_ClassRecordByName(paletteChoice->stringId))
            if (const TRV_ICHAR *shown = classNames.FindText(row->classID)) choiceText = shown;
    }
    SetFieldText(FIELD_PALETTE, choiceText);

    // A clear turns the items off even if an edit window is still on the desktop. Otherwise an
    // object, or a front edit window without one, is enough.
    const bool edited = !clear && (object || CurrentEditWindow());
    EnableItems({2, 111, 112, 154, 155, 173}, edited);
    EnableItems({48, 51}, edited);
    EnableItems({ITEM_PASTE}, clipboard != nullptr);
}

void TWB_WINDOW_EDITOR::FollowTrackedObject(UI_WINDOW_OBJECT *object, const UI_RECT &outline)
{
    if (!object || !(object->status & OBJS_EDIT_MODE)) return;
    // The object's region is the one it had until the track ends, when it is told the
    // region taken: an end elsewhere than the start is a change to be saved, as a cut or
    // a paste is (moved after a save, the object would otherwise be left as saved).
    static const UI_WINDOW_OBJECT *tracked = nullptr;
    // Both statics last from one call to the next, as a track is made of many calls. tracked is
    // only compared and not followed.
    static UI_RECT start{};
    if (tracked != object)
    {
        tracked = object;
        start = object->region;
    }
    if (outline == object->region)
    {
        // With a start at left 10, a last region still at 10 leaves the file's state alone, while
        // one at 15 marks it changed. This comes before the tests for a parent and an editor, so
        // the mark does not depend on them.
        if (!(object->region == start)) _fileModified = 1;
        tracked = nullptr;
    }
    if (!object->parent) return;
    auto *editor = dynamic_cast<TWB_WINDOW_EDITOR *>(TWB_FindService(ID_WINDOW_EDITOR));
    if (!editor) return;
    // The object as the end of the track would leave it: its region moved by the outline's
    // edges, for the time the status is written.
    const UI_RECT keptRelative = object->relativeRegion;
    const UI_RECT keptRegion = object->region;
    UI_RECT &relative = object->relativeRegion;
    // Each edge moves by its own difference, which covers sizing as well as moving. With the
    // region's left at 100, the outline's at 108 and a relative left of 4, the status shows the
    // object at 12.
    relative.left = static_cast<std::int16_t>(relative.left + outline.left - keptRegion.left);
    relative.top = static_cast<std::int16_t>(relative.top + outline.top - keptRegion.top);
    relative.right = static_cast<std::int16_t>(relative.right + outline.right - keptRegion.right);
    relative.bottom = static_cast<std::int16_t>(relative.bottom + outline.bottom - keptRegion.bottom);
    object->region = outline;
    editor->UpdateStatus(object, 0);
    // Both regions go back before returning, since the object is still being tracked and the next
    // call compares the outline with its real region.
    object->relativeRegion = keptRelative;
    object->region = keptRegion;
}

void TWB_WINDOW_EDITOR::ShowBandAwaited(bool awaited)
{
    auto *editor = dynamic_cast<TWB_WINDOW_EDITOR *>(TWB_FindService(ID_WINDOW_EDITOR));
    if (!editor) return;
    // A message missing from the table gives the same empty field as the end of the wait.
    const TRV_ICHAR *text = awaited ? editor->messageTable.FindText(MSG_BAND_AWAITED) : nullptr;
    editor->SetFieldText(FIELD_AWAITED, text ? text : u"");
}

// ---------------------------------------------------------------------------------------
// The title
// ---------------------------------------------------------------------------------------

void TWB_WINDOW_EDITOR::SetTitle()
{
    // The title is composed afresh from ownTitle on each call, so the " (D)" added below does not
    // pile up and goes away once the delta file is closed.
    TWB_SetServiceTitle(this, ownTitle.c_str(), false);
    if (!_deltaFile) return;
    std::u16string title = TWB_TextOf(this);
    title += u" (D)";
    UIW_WINDOW::Query(QUERY_SET_TEXT, title.data());
}
