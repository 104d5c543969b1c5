// Contents:
//   Texts and helpers
//   Construction and destruction
//   Index and topic fields
//   ShowHelp, SearchWord, SetHelpFile
//   Events and layout
#include "kernel/system/help_system.hpp"

#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/maxbutton.hpp"
#include "controls/prompt.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "controls/title.hpp"
#include "controls/vlist.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/border_width.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <string>

// Also the key under which the constructor registers the built-in texts and obtains the language,
// and under which Text() looks for its fallback.
const TRV_ICHAR UI_HELP_SYSTEM::_className[] = u"UI_HELP_SYSTEM";

// ---------------------------------------------------------------------------------------
// Texts and helpers
// ---------------------------------------------------------------------------------------

namespace
{

// The numbers are the ones Text() is called with. The table is handed to AddBuiltin without a
// count and closes with a null entry.
const TRV_BUILTIN_MESSAGE HELP_SYSTEM_MESSAGES[] = {
    {"", -1, ""},
    {"QUESTION", UI_HELP_SYSTEM::TEXT_ICON, ""},
    {"Close", UI_HELP_SYSTEM::TEXT_CLOSE, ""},
    {"Select A Topic", UI_HELP_SYSTEM::TEXT_SELECT, ""},
    {"Help Information", UI_HELP_SYSTEM::TEXT_ICON_TITLE, ""},
    {"Type a word, or select one from the list.", UI_HELP_SYSTEM::TEXT_TYPE, ""},
    {"Help Topic", UI_HELP_SYSTEM::TEXT_TOPIC, ""},
    {"Help Index", UI_HELP_SYSTEM::TEXT_INDEX, ""},
    {"Show Topic", UI_HELP_SYSTEM::TEXT_SHOW_TOPIC, ""},
    {"Show Index", UI_HELP_SYSTEM::TEXT_SHOW_INDEX, ""},
    {nullptr, 0, ""},
};

const TRV_ICHAR HELP_DIRECTORY[] = u"~UI_HELP";

// HELP_CLOSE only takes the window off the desktop and Present adds the same object again, so the
// window must outlive its removal.
constexpr std::uint16_t WINDOW_ADVANCED_FLAGS = OBJA_NO_DELETE | OBJA_MODAL;
constexpr std::uint16_t TITLE_FLAGS = 5;
constexpr std::uint16_t ICON_FLAGS = 0x0401;
// The buttons act by posting their value as an event, which HandleEvent picks up; changing
// showButton->value is therefore enough to change what the button does.
constexpr std::uint16_t BUTTON_FLAGS = BTF_NO_LATCH | BTF_FIT_HEIGHT | BTF_POST_VALUE;
constexpr std::uint16_t ITEM_FLAGS = BTF_FLAT | BTF_ACT_ON_DOUBLE_CLICK;
constexpr std::uint16_t BAR_FLAGS = 0x0224;
constexpr std::uint16_t SORTED_LIST_FLAGS = WINF_NO_WRAP | WINF_SORTED;
// In cells, not display units; ArrangeFields multiplies them by the cell size before comparing
// them with the window's region.
constexpr std::int16_t MINIMUM_COLUMNS = 50;
constexpr std::int16_t MINIMUM_LINES = 8;

// A walk over the help directory can return its own entries as well as topics; every walk here
// passes them over with this test.
bool IsOwnEntry(const TRV_ICHAR *name)
{
    return ::CompareText(name, u".") == 0 || ::CompareText(name, u"..") == 0;
}

// The title (and with text the text) of the topic object name of the current directory;
// missing strings are empty. False when the object does not open.
bool ReadTopic(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *name, std::u16string &title, TRV_ICHAR **text,
               std::int16_t *context)
{
    // The title and the text are read one after the other from the same object, so the title has
    // to be read first even by a caller that wants only the text.
    TRV_STORED_OBJECT_VIEW object(storage, name);
    if (object.error) return false;
    TRV_ICHAR *read = nullptr;
    if (object.ReadNewText(read) > 0 && read)
        title = read;
    else
        title.clear();
    // The buffer belongs to this function in both cases; the title has been copied by now, and
    // delete[] of null does nothing.
    delete[] read;
    if (text)
    {
        read = nullptr;
        // A missing text becomes an allocated empty string, so on success the caller gets a buffer
        // that is not null and that it must release with delete[].
        if (object.ReadNewText(read) <= 0 || !read)
        {
            delete[] read;
            read = new TRV_ICHAR[1]{0};
        }
        *text = read;
    }
    // The number is narrowed to the signed type of helpContext. ShowHelp casts it back before
    // searching: 40000 is kept as -25536 and looked up as 40000 again.
    if (context) *context = static_cast<std::int16_t>(object.objectId);
    return true;
}

// Whether window is one of desktop's windows.
bool IsShownOn(UI_WINDOW_MANAGER *desktop, const UI_WINDOW_OBJECT *window)
{
    // Compares addresses only and reads nothing from window. Without a desktop the loop does not
    // run and the answer is false.
    for (const UI_LIST_NODE *node = desktop ? desktop->FrontWindow() : nullptr; node; node = node->next)
        if (node == window) return true;
    return false;
}

} // namespace

const TRV_ICHAR *UI_HELP_SYSTEM::Text(std::int16_t number) const
{
    // The current language goes first; a text it lacks comes from the built-in table, and one
    // missing there too is an empty string, so callers never have to test for null.
    const TRV_ICHAR *text = language ? language->FindText(number) : nullptr;
    if (!text)
    {
        const TRV_LANGUAGE *builtin = TRV_LANGUAGE_MANAGER::Instance().FindBuiltin(_className);
        text = builtin ? builtin->FindText(number) : nullptr;
    }
    return text ? text : u"";
}

// ---------------------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------------------

UI_HELP_SYSTEM::UI_HELP_SYSTEM(const TRV_ICHAR *helpFileName)
    : UIW_WINDOW(0, 0, 66, 12, 0, WINDOW_ADVANCED_FLAGS, 0)
{
    TRV_LANGUAGE_MANAGER &manager = TRV_LANGUAGE_MANAGER::Instance();
    // The built-in texts are registered by the first help window only, and before the language is
    // obtained, so that both lookups in Text() have them from the start.
    if (!manager.FindBuiltin(_className)) manager.AddBuiltin(_className, HELP_SYSTEM_MESSAGES);
    language = TRV_LANGUAGE_MANAGER::ObtainLanguage(_className, nullptr);

    if (auto *desktop = dynamic_cast<UI_DESKTOP *>(windowManager)) desktop->Center(this);

    if (helpFileName)
    {
        auto *file = new TRV_STORAGE_VIEW(helpFileName);
        // A file that fails to open is dropped and storage stays null. A good one goes to the
        // provider's own method, with ownership: the override in this class would empty topicList,
        // which does not exist yet.
        if (file->error)
            delete file;
        else
            UI_HELP_PROVIDER::SetHelpFile(file, 1);
    }

    // An empty buffer rather than null gives topicTextField something to show at once, and lets
    // ShowTopicObject and the destructor release topicText without a special case.
    topicText = new TRV_ICHAR[1]{0};

    border = new UIW_BORDER(0);
    AddObject(border);
    AddObject(new UIW_MAXIMIZE_BUTTON());
    AddObject(new UIW_MINIMIZE_BUTTON());
    AddObject(UIW_SYSTEM_BUTTON::CreateStandard());
    titleBar = new UIW_TITLE(Text(TEXT_TOPIC), TITLE_FLAGS);
    AddObject(titleBar);
    AddObject(new UIW_ICON(0, 0, Text(TEXT_ICON), Text(TEXT_ICON_TITLE), ICF_MINIMIZE_ICON, ICON_FLAGS));
    // The button and the title bar start with the texts of the topic view; the BuildIndex call at
    // the end of the constructor switches both to those of the index.
    showButton = new UIW_BUTTON(2, 9, 14, Text(TEXT_SHOW_INDEX),
                                static_cast<std::uint16_t>(BUTTON_FLAGS | BTF_DEFAULT_BUTTON), 0, nullptr,
                                static_cast<std::int16_t>(HELP_SHOW_INDEX));
    AddObject(showButton);
    closeButton = new UIW_BUTTON(48, 9, 14, Text(TEXT_CLOSE), BUTTON_FLAGS, 0, nullptr,
                                 static_cast<std::int16_t>(HELP_CLOSE));
    AddObject(closeButton);

    // From here on the fields of both views are created but not added. BuildIndex and ShowTopic
    // put in the set they need, and the Remove functions take the other out.
    topicTitle = new UIW_PROMPT(2, 0, 60, u"");
    topicTextField =
        new UIW_TEXT(2, 2, 60, 6, topicText, 0, 0, OBJF_BORDER | OBJF_USER_BUFFER | OBJF_READ_ONLY);
    topicTextField->SetStringId(u"TOPIC_CONTEXT");
    topicTextField->AddObject(new UIW_SCROLL_BAR(0, 0, 0, 0, SCRF_VERTICAL, BAR_FLAGS));

    selectPrompt = new UIW_PROMPT(2, 0, 60, Text(TEXT_SELECT));
    typePrompt = new UIW_PROMPT(2, 1, 60, Text(TEXT_TYPE));
    searchField = new UIW_STRING(2, 2, 60, u"", SEARCH_LENGTH, STF_NO_FLAGS, OBJF_BORDER | OBJF_AUTO_MARK);
    topicList = new UIW_VT_LIST(2, 3, 60, 5, nullptr, SORTED_LIST_FLAGS, OBJF_BORDER);
    topicList->AddObject(new UIW_SCROLL_BAR(0, 0, 0, 0, SCRF_VERTICAL, BAR_FLAGS));

    // The fields join the window later: their regions are made display ones now.
    for (UI_WINDOW_OBJECT *field :
         {static_cast<UI_WINDOW_OBJECT *>(topicTitle), static_cast<UI_WINDOW_OBJECT *>(topicTextField),
          static_cast<UI_WINDOW_OBJECT *>(selectPrompt), static_cast<UI_WINDOW_OBJECT *>(typePrompt),
          static_cast<UI_WINDOW_OBJECT *>(searchField), static_cast<UI_WINDOW_OBJECT *>(topicList)})
        field->ConvertToDisplay(field->relativeRegion, false);

    // Has to come last: it uses the title bar, the show button, the list and the index fields, all
    // of which must exist by now.
    BuildIndex();
}

UI_HELP_SYSTEM::~UI_HELP_SYSTEM()
{
    // The desktop must let go of the window while it is still whole, or its list would keep a
    // pointer to a destroyed object.
    if (auto *desktop = dynamic_cast<UI_DESKTOP *>(windowManager); desktop && IsShownOn(desktop, this))
        desktop->RemoveObject(this);
    // The fields out of the window go back into it, to be deleted with its children.
    for (UI_WINDOW_OBJECT *field :
         {static_cast<UI_WINDOW_OBJECT *>(selectPrompt), static_cast<UI_WINDOW_OBJECT *>(typePrompt),
          static_cast<UI_WINDOW_OBJECT *>(searchField), static_cast<UI_WINDOW_OBJECT *>(topicList),
          static_cast<UI_WINDOW_OBJECT *>(topicTitle), static_cast<UI_WINDOW_OBJECT *>(topicTextField)})
        if (field && !Holds(field)) UIW_WINDOW::AddObject(field);
    delete[] topicText;
    topicText = nullptr;
    if (language) TRV_LANGUAGE_MANAGER::Instance().Release(language);
}

// ---------------------------------------------------------------------------------------
// Index and topic fields
// ---------------------------------------------------------------------------------------

void UI_HELP_SYSTEM::BuildIndex()
{
    // The directory is read only while the list is empty, so switching between the views does not
    // read the file again. SetHelpFile empties the list to force a new reading.
    if (storage && !topicList->first && storage->ChangeDirectory(HELP_DIRECTORY) == 0)
    {
        topicList->DeleteAll();
        std::u16string title;
        for (const TRV_ICHAR *found = storage->FindFirstName(u"*"); found; found = storage->FindNextName())
        {
            // The name is copied because ReadTopic opens an object in the same storage before the
            // walk goes on; nothing below depends on found staying valid.
            const std::u16string name = found;
            if (IsOwnEntry(name.c_str())) continue;
            std::int16_t context = 0;
            if (!ReadTopic(storage, name.c_str(), title, nullptr, &context)) continue;
            // The item carries both links to its topic: stringId holds the object name, by which
            // SearchWord finds the item, and helpContext the number that a double click passes to
            // ShowHelp.
            auto *item = new UIW_BUTTON(0, 0, 30, title.c_str(), ITEM_FLAGS, 0, IndexItemCallback);
            item->SetStringId(name.c_str());
            item->helpContext = context;
            topicList->AddObject(item);
        }
    }
    // Reached without a help file too, in which case the index view appears with an empty list.
    titleBar->SetText(Text(TEXT_INDEX));
    showButton->SetText(Text(TEXT_SHOW_TOPIC));
    showButton->value = HELP_SEARCH_WORD;
    // Only missing fields are added, so a repeated call is harmless to the window's list. Topic
    // fields are not taken out here: a caller that may have them in the window calls
    // RemoveTopicFields first.
    for (UI_WINDOW_OBJECT *field :
         {static_cast<UI_WINDOW_OBJECT *>(selectPrompt), static_cast<UI_WINDOW_OBJECT *>(typePrompt),
          static_cast<UI_WINDOW_OBJECT *>(topicList), static_cast<UI_WINDOW_OBJECT *>(searchField)})
        if (!Holds(field)) AddObject(field);
}

void UI_HELP_SYSTEM::ShowTopic(const TRV_ICHAR *title, const TRV_ICHAR *text)
{
    // Expects the index fields to be out of the window already, and text to stay valid for as long
    // as the field shows it.
    topicTitle->SetText(title);
    topicTextField->SetText(text, static_cast<std::int16_t>(TextLength(text)));
    titleBar->SetText(Text(TEXT_TOPIC));
    showButton->SetText(Text(TEXT_SHOW_INDEX));
    showButton->value = HELP_SHOW_INDEX;
    if (!Holds(topicTitle)) AddObject(topicTitle);
    if (!Holds(topicTextField)) AddObject(topicTextField);
}

bool UI_HELP_SYSTEM::ShowTopicObject(const TRV_ICHAR *name)
{
    std::u16string title;
    TRV_ICHAR *text = nullptr;
    // The topic is read before the window is touched, so a failure leaves the present view as it
    // was.
    if (!ReadTopic(storage, name, title, &text, nullptr)) return false;
    RemoveIndexFields();
    // The title is kept by the prompt in a copy; the text is shown in place.
    ShowTopic(title.c_str(), text);
    // The old text is released only now that the field has been given the new one; the other way
    // round, the field would point at freed memory in between.
    delete[] topicText;
    topicText = text;
    return true;
}

void UI_HELP_SYSTEM::RemoveIndexFields()
{
    // The fields are taken out but not deleted: the member pointers stay valid for the next
    // BuildIndex, and the destructor puts back whatever is out.
    for (UI_WINDOW_OBJECT *field :
         {static_cast<UI_WINDOW_OBJECT *>(selectPrompt), static_cast<UI_WINDOW_OBJECT *>(typePrompt),
          static_cast<UI_WINDOW_OBJECT *>(topicList), static_cast<UI_WINDOW_OBJECT *>(searchField)})
        if (Holds(field)) RemoveObject(field);
}

void UI_HELP_SYSTEM::RemoveTopicFields()
{
    if (Holds(topicTitle)) RemoveObject(topicTitle);
    if (Holds(topicTextField)) RemoveObject(topicTextField);
}

// ---------------------------------------------------------------------------------------
// ShowHelp, SearchWord, SetHelpFile
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_HELP_SYSTEM::Present(UI_WINDOW_MANAGER *desktop)
{
    // A window not yet on the desktop is added, which answers 1 or 0. One already there, or a call
    // without a desktop, goes through a repaint instead.
    if (desktop && !IsShownOn(desktop, this))
        return static_cast<EVENT_TYPE>(desktop->AddObject(this) != nullptr);
    return HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

EVENT_TYPE UI_HELP_SYSTEM::ShowHelp(UI_WINDOW_MANAGER *desktop, std::int16_t helpContext)
{
    if (helpContext == 0)
    {
        RemoveTopicFields();
        BuildIndex();
    }
    else
    {
        bool shown = false;
        // The directory is set for each request, since the storage may have been left in another
        // one.
        if (storage && storage->ChangeDirectory(HELP_DIRECTORY) == 0)
            for (const TRV_ICHAR *found = storage->FindFirstById(static_cast<std::uint16_t>(helpContext));
                 found; found = storage->FindNextById())
            {
                const std::u16string name = found;
                // The first entry that is not the directory's own decides: the loop ends with it
                // whether or not it could be shown, so of two topics with the same number the
                // first found is taken.
                if (IsOwnEntry(name.c_str())) continue;
                shown = ShowTopicObject(name.c_str());
                break;
            }
        // The fields are unchanged at this point, and the window is still presented below, with
        // the view it had before.
        if (!shown) SpeakerTone();
    }
    return Present(desktop);
}

EVENT_TYPE UI_HELP_SYSTEM::SearchWord(UI_WINDOW_MANAGER *desktop, const TRV_ICHAR *word)
{
    // Null and the empty string both give 0 and lead to the index.
    const int length = word ? TextLength(word) : 0;
    if (length == 0)
    {
        RemoveTopicFields();
        BuildIndex();
    }
    // The help file may be read by others too, who leave its current directory where
    // their reading ended: the walk is over the topics.
    else if (storage && storage->ChangeDirectory(HELP_DIRECTORY) == 0)
    {
        std::u16string title;
        // A title that is the whole word (the one a pick from the index copies) wins over
        // the later titles that only begin with it.
        bool wholeShown = false;
        for (const TRV_ICHAR *found = storage->FindFirstName(u"*"); found; found = storage->FindNextName())
        {
            const std::u16string name = found;
            if (IsOwnEntry(name.c_str())) continue;
            if (!ReadTopic(storage, name.c_str(), title, nullptr, nullptr)) continue;
            // Only the first length characters count, so the word "print" (5) matches both "Print"
            // and "Printing".
            if (CompareNoCaseN(title.c_str(), word, length) != 0) continue;
            const bool whole = title.size() == static_cast<std::size_t>(length);
            // With "print", the title "Print" has 5 characters and sets wholeShown, after which
            // "Printing" with 8 is passed over. In the opposite order "Printing" is shown first
            // and "Print" then replaces it.
            if (wholeShown && !whole) continue;
            // Each match is shown as it is found and the walk goes on, so the last accepted one
            // remains. An object that cannot be read changes neither the view nor wholeShown.
            if (!ShowTopicObject(name.c_str())) continue;
            wholeShown = wholeShown || whole;
            // The list is kept while it is out of the window, so its selection can be set now and
            // is there when the index returns. Items are matched by object name, as two topics may
            // share a title.
            for (UI_LIST_NODE *node = topicList->first; node; node = node->next)
            {
                auto *item = static_cast<UI_WINDOW_OBJECT *>(node);
                if (::CompareText(item->stringId, name.c_str()) != 0) continue;
                item->status |= OBJS_SELECTED;
                topicList->Query(QUERY_CHILD_SELECTED, item);
                topicList->AddObject(item);
                // The search field takes over the full title: after a search for "pri" that ends
                // at "Printing" it holds "Printing".
                searchField->Query(QUERY_SET_TEXT, item->Query(QUERY_GET_TEXT, nullptr));
                break;
            }
        }
    }
    return Present(desktop);
}

std::int16_t UI_HELP_SYSTEM::SetHelpFile(TRV_STORAGE_VIEW *newStorage, std::int16_t owned)
{
    // Has to be worked out before the provider's method runs, because that overwrites storage.
    const bool same = newStorage == storage;
    const std::int16_t answer = UI_HELP_PROVIDER::SetHelpFile(newStorage, owned);
    // The items describe topics of the former file. Emptying the list is also what makes
    // BuildIndex read the new one.
    if (!same) topicList->DeleteAll();
    return answer;
}

EVENT_TYPE UI_HELP_SYSTEM::IndexItemCallback(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE code)
{
    // Being static, the function has no window to act on; it reaches the window through posted
    // events that carry the item. Without an input manager nothing is posted.
    if ((code == ACT_ACTIVATE || code == ACT_DOUBLE_CLICK) && inputManager)
    {
        UI_EVENT pick(HELP_PICK_ITEM, 0);
        pick.detail.payload = object;
        inputManager->PostEvent(pick, POST_AT_BACK);
        // Both events go to the back of the queue, so the pick is handled first and the search
        // field already holds the title when the topic is shown.
        if (code == ACT_DOUBLE_CLICK)
        {
            UI_EVENT show(HELP_SHOW_CONTEXT, 0);
            show.detail.payload = object;
            inputManager->PostEvent(show, POST_AT_BACK);
        }
    }
    (void)event;
    return code;
}

// ---------------------------------------------------------------------------------------
// Events and layout
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_HELP_SYSTEM::HandleEvent(const UI_EVENT &event)
{
    // Meaningful only for HELP_PICK_ITEM and HELP_SHOW_CONTEXT, whose payload IndexItemCallback
    // sets to the item; other events may carry something else there.
    const auto Item = [&event] { return static_cast<UI_WINDOW_OBJECT *>(event.detail.payload); };
    // Esc closes the window as its Close button does: the key reaches it raw, the window
    // being no temporary one the desktop would drop.
    if (event.eventType == DEV_KEYBOARD && TranslateEvent(event, ID_WINDOW_OBJECT, false) == ACT_CANCEL)
        return HandleEvent(UI_EVENT(HELP_CLOSE, 0));
    switch (event.eventType)
    {
    case HELP_SEARCH_WORD:
        // The show button posts this while the index is up, so an empty search field brings the
        // index again.
        SearchWord(windowManager,
                   static_cast<const TRV_ICHAR *>(searchField->Query(QUERY_GET_TEXT, nullptr)));
        return event.eventType;
    case HELP_SHOW_INDEX:
        // The topic fields leave before the index fields come in, as both sets take up the same
        // part of the window.
        RemoveTopicFields();
        BuildIndex();
        UIW_WINDOW::HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        return event.eventType;
    case HELP_CLOSE:
        // A window that is on no desktop ignores the request. The object itself stays alive and
        // keeps its view for the next ShowHelp.
        if (auto *desktop = dynamic_cast<UI_DESKTOP *>(windowManager)) desktop->RemoveObject(this);
        return event.eventType;
    case HELP_PICK_ITEM:
        if (UI_WINDOW_OBJECT *item = Item())
            searchField->Query(QUERY_SET_TEXT, item->Query(QUERY_GET_TEXT, nullptr));
        return event.eventType;
    case HELP_SHOW_CONTEXT:
        if (UI_WINDOW_OBJECT *item = Item()) ShowHelp(windowManager, item->helpContext);
        return event.eventType;
    case SYS_ATTACH:
    case SYS_SET_REGION:
    case SYS_RELAYOUT:
        // The fields get their new places before the window's own handling, which follows because
        // of the break and so works with the updated regions.
        ArrangeFields();
        break;
    default:
        break;
    }
    return UIW_WINDOW::HandleEvent(event);
}

void UI_HELP_SYSTEM::ArrangeFields()
{
    // Without a display there are no cell sizes to calculate with. The sizes below are raised to
    // at least 1, which keeps the minimum region from shrinking to nothing.
    if (!display) return;
    const int cellWidth = std::max<int>(display->cellWidth, 1);
    const int cellHeight = std::max<int>(display->cellHeight, 1);
    // A minimized window is left small; otherwise it is widened to the right and downwards, with
    // left and top kept. The edges are inclusive: at 8 units a cell and left 10, right becomes 10
    // + 400 - 1 = 409.
    if (!(status & OBJS_MINIMIZED))
    {
        UI_RECT &area = relativeRegion;
        if (area.Width() < MINIMUM_COLUMNS * cellWidth)
            area.right = static_cast<std::int16_t>(area.left + MINIMUM_COLUMNS * cellWidth - 1);
        if (area.Height() < MINIMUM_LINES * cellHeight)
            area.bottom = static_cast<std::int16_t>(area.top + MINIMUM_LINES * cellHeight - 1);
    }
    const bool graphics = !display->textMode;
    const int margin = graphics ? showButton->relativeRegion.left : 1;
    const int borderWidth = BorderWidth(*display);
    // This is the right edge for the fields and the close button, and height the bottom edge for
    // the buttons. In text mode a 66 by 12 window with a border of 1 gives 66 - 2 - 1 = 63 and 12
    // - 2 - 1 = 9.
    const int width = relativeRegion.Width() - 2 * borderWidth - margin;
    int height = relativeRegion.Height() - 2 * borderWidth - margin;
    if (graphics) height -= titleBar->relativeRegion.Height();

    UI_RECT &close = closeButton->relativeRegion;
    // The width is taken before the edges change. A close button 14 wide with its right edge at 63
    // gets left 63 - 14 + 1 = 50; the show button keeps its left edge.
    const int closeWidth = close.Width();
    close.right = static_cast<std::int16_t>(width);
    close.left = static_cast<std::int16_t>(width - closeWidth + 1);
    // Both views are laid out, also the one now out of the window, so that its fields fit when
    // they are added later.
    for (UI_WINDOW_OBJECT *field :
         {static_cast<UI_WINDOW_OBJECT *>(topicTextField), static_cast<UI_WINDOW_OBJECT *>(topicTitle),
          static_cast<UI_WINDOW_OBJECT *>(topicList), static_cast<UI_WINDOW_OBJECT *>(searchField),
          static_cast<UI_WINDOW_OBJECT *>(typePrompt), static_cast<UI_WINDOW_OBJECT *>(selectPrompt)})
        field->relativeRegion.right = static_cast<std::int16_t>(width);
    for (UIW_BUTTON *button : {showButton, closeButton})
    {
        UI_RECT &area = button->relativeRegion;
        const int buttonHeight = area.Height();
        area.bottom = static_cast<std::int16_t>(height);
        area.top = static_cast<std::int16_t>(height - buttonHeight + 1);
    }
    // Depends on the close button's new top, so the buttons must be placed first. With a one-line
    // button at 9 and a margin of 1, the list and the topic text end at 8.
    const int fieldBottom = closeButton->relativeRegion.top - margin;
    topicList->relativeRegion.bottom = static_cast<std::int16_t>(fieldBottom);
    topicTextField->relativeRegion.bottom = static_cast<std::int16_t>(fieldBottom);
    // The regions were changed directly, so each object placed above is marked to be drawn again.
    for (UI_WINDOW_OBJECT *moved :
         {static_cast<UI_WINDOW_OBJECT *>(closeButton), static_cast<UI_WINDOW_OBJECT *>(showButton),
          static_cast<UI_WINDOW_OBJECT *>(topicTextField), static_cast<UI_WINDOW_OBJECT *>(topicTitle),
          static_cast<UI_WINDOW_OBJECT *>(topicList), static_cast<UI_WINDOW_OBJECT *>(searchField),
          static_cast<UI_WINDOW_OBJECT *>(typePrompt), static_cast<UI_WINDOW_OBJECT *>(selectPrompt)})
        moved->status |= OBJS_REDRAW;
}
