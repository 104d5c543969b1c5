// The portable half of UIW_TITLE: construction, the text, Query and the stored record.
#include "controls/title.hpp"

#include "controls/border.hpp"
#include "controls/own_text.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <new>

// Builds a title on top of the button class and answers its text queries, while the events are
// handled in the display half. Both constructors end in QUERY_INIT_CLASS, which runs
// InitializeTitle once the button level exists, so this level's ids, font and depth replace the
// button's. A new text from QUERY_SET_TEXT or SetOwnText passes through SetText, which takes it
// and repaints. Reading and writing deal with the text alone, so a loaded title gets its flags
// from the constants below.
const TRV_ICHAR UIW_TITLE::_className[] = u"UIW_TITLE";

namespace
{

// BTF_NO_LATCH | BTF_SELECT_ON_PRESS | BTF_FLAT.
constexpr std::uint16_t TITLE_BUTTON_FLAGS = 0x0043;
// OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION; a loaded title is centred too.
constexpr std::uint16_t TITLE_FLAGS = 0x0224;
// The record holds no flags, so these are fixed here. They differ from TITLE_FLAGS in the lowest
// bit only: 0x0224 | 0x0001 = 0x0225.
constexpr std::uint16_t LOADED_TITLE_FLAGS = 0x0225;
// Font 2, its hot-key marks drawn as they are: a '&' in a title is shown.
constexpr std::uint16_t TITLE_FONT = FONT_HOT_KEYS_AS_TEXT | 2;

} // namespace

UIW_TITLE::UIW_TITLE(const TRV_ICHAR *newText, std::uint16_t objectFlags)
    : UIW_BUTTON(0, 0, 0, newText, TITLE_BUTTON_FLAGS, static_cast<std::uint16_t>(objectFlags | TITLE_FLAGS))
{
    UIW_TITLE::Query(QUERY_INIT_CLASS, nullptr, ID_TITLE);
}

UIW_TITLE::UIW_TITLE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_BUTTON(0, 0, 0, nullptr, TITLE_BUTTON_FLAGS, LOADED_TITLE_FLAGS)
{
    UIW_TITLE::ReadObject(name, file, object, objectTable, userTable);
    UIW_TITLE::Query(QUERY_INIT_CLASS, nullptr, ID_TITLE);
}

UIW_TITLE::~UIW_TITLE()
{
    // The press record is shared by all titles and holds a bare pointer. If it stayed, a later
    // title created at the same address could have its first press taken for the second half of a
    // double click.
    ForgetPress();
}

UI_WINDOW_OBJECT *UIW_TITLE::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_TITLE(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_TITLE::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_TITLE::Factory() const
{
    return &UIW_TITLE::New;
}

void UIW_TITLE::SetText(const TRV_ICHAR *newText)
{
    ::TakeText(text, readText, flags, newText);
    // Without a parent on the screen the text is only stored, and it appears at the next drawing.
    if (parent && parent->screenId != 0) HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void UIW_TITLE::SetOwnText(const TRV_ICHAR *newText)
{
    TakeOwnCopy(text, readText, newText);
    // Passing the title's own pointer back keeps the copy in place, so this call adds only the
    // repaint.
    SetText(text);
}

void *UIW_TITLE::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_TITLE;
    switch (request)
    {
    case QUERY_GET_TEXT:
        // With null data the answer is the text pointer itself; otherwise the pointer is stored
        // through data. Neither way is the text copied.
        if (!data) return text;
        *static_cast<TRV_ICHAR **>(data) = text;
        return data;
    case QUERY_SET_TEXT:
        SetText(static_cast<const TRV_ICHAR *>(data));
        return data;
    case QUERY_COPY_TEXT:
        // No size is passed, so the caller's buffer must hold the whole text and its terminator. A
        // title without text gives an empty string.
        if (data) CopyText(static_cast<TRV_ICHAR *>(data), text ? text : u"");
        return data;
    case QUERY_INIT_CLASS:
        InitializeTitle();
        return data;
    // Answered here so that the request does not reach the button level.
    case QUERY_FLAGS_CHANGED:
        return data;
    default:
        return UIW_BUTTON::Query(request, data, classId);
    }
}

void UIW_TITLE::InitializeTitle()
{
    PushObjectId(ID_TITLE);
    objectId = ID_TITLE;
    numberId = NUMID_TITLE;
    SetStringId(u"NUMID_TITLE");
    advancedFlags |= OBJA_NEVER_CURRENT;
    font = TITLE_FONT;
    depth = 0;
    buttonFlags |= TITLE_BUTTON_FLAGS;
}

void UIW_TITLE::ReadObject(const TRV_ICHAR *, TRV_STORAGE_VIEW *, TRV_STORED_OBJECT_VIEW *object, UI_ITEM *,
                           UI_ITEM *)
{
    if (!object) return;
    // Read into a title that still owns its text, the old one goes.
    ReadOwnText(text, readText, [object](TRV_ICHAR *&read) { object->ReadNewText(read); });
}

void UIW_TITLE::WriteObject(const TRV_ICHAR *, TRV_STORAGE *, TRV_STORED_OBJECT *object, UI_ITEM *objectTable,
                            UI_ITEM *)
{
    if (object) object->WriteText(text);
    // The row is marked even when there is no object to write to.
    MarkObjectTableRow(objectTable, objectId);
}
