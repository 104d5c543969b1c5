// The portable half of UIW_PROMPT: construction, the text, Query and the stored record.
#include "controls/prompt.hpp"

#include "controls/own_text.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <new>

// Keeps a label's text, its hot key and its stored record in step. Text set by a constructor, a
// caller or QUERY_SET_TEXT goes through SetText, which takes the text, derives the hot key from it
// and refreshes a prompt that is on the screen. The text and readText pointers together record who
// owns the characters, so the helpers that replace or free the text are given both. Reading and
// writing use the same order, base record first and then the text.
const TRV_ICHAR UIW_PROMPT::_className[] = u"UIW_PROMPT";

// The width starts at 0 and the alignment bits are masked out: OBJF_CENTER | OBJF_BORDER, for
// example, arrives at the base as OBJF_BORDER | OBJF_NON_SELECTABLE.
UIW_PROMPT::UIW_PROMPT(std::int16_t left, std::int16_t top, const TRV_ICHAR *newText,
                       std::uint16_t objectFlags)
    : UI_WINDOW_OBJECT(
          left, top, 0, 1,
          static_cast<std::uint16_t>((objectFlags & ~(OBJF_CENTER | OBJF_RIGHT)) | OBJF_NON_SELECTABLE), 0)
{
    // The text is still null during this query; SetText then supplies both the text and its hot
    // key.
    UIW_PROMPT::Query(QUERY_INIT_CLASS, nullptr, ID_PROMPT);
    SetText(newText);
}

UIW_PROMPT::UIW_PROMPT(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *newText,
                       std::uint16_t objectFlags)
    : UI_WINDOW_OBJECT(left, top, width, 1, static_cast<std::uint16_t>(objectFlags | OBJF_NON_SELECTABLE), 0)
{
    UIW_PROMPT::Query(QUERY_INIT_CLASS, nullptr, ID_PROMPT);
    SetText(newText);
}

UIW_PROMPT::UIW_PROMPT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(0, 0, 0, 1, OBJF_NON_SELECTABLE, 0)
{
    UIW_PROMPT::ReadObject(name, file, object, objectTable, userTable);
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_PROMPT::Query(QUERY_INIT_CLASS, nullptr, ID_PROMPT);
    // Passes the pointer already held, so the text read is kept in place and only its hot key is
    // worked out again.
    SetText(text);
}

UIW_PROMPT::~UIW_PROMPT()
{
    DropText(text, readText);
}

UI_WINDOW_OBJECT *UIW_PROMPT::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                  TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_PROMPT(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_PROMPT::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_PROMPT::Factory() const
{
    return &UIW_PROMPT::New;
}

void UIW_PROMPT::SetText(const TRV_ICHAR *newText)
{
    TakeText(text, readText, flags, newText);
    HotKeyFromText(text);
    // A zero screenId means the prompt is not on the screen, so there is nothing to refresh. The
    // layout comes before the repaint because the size can follow the new text.
    if (screenId != 0)
    {
        HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
        HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
}

void UIW_PROMPT::SetOwnText(const TRV_ICHAR *newText)
{
    TakeOwnCopy(text, readText, newText);
    // The copy is already in text, so SetText meets its own pointer and makes no second copy.
    SetText(text);
}

void UIW_PROMPT::ApplyPromptSettings(std::int16_t classId)
{
    if (classId != ID_PROMPT || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

void *UIW_PROMPT::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_PROMPT;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        // The base gets ID_PROMPT whatever the caller passed; the caller's classId only decides
        // whether ApplyPromptSettings acts.
        UI_WINDOW_OBJECT::Query(QUERY_FLAGS_CHANGED, data, ID_PROMPT);
        ApplyPromptSettings(classId);
        return data;
    case QUERY_GET_TEXT:
        // With null data the pointer itself is the result; otherwise it is stored through data.
        // Both give the live text, not a copy.
        if (!data) return text;
        *static_cast<TRV_ICHAR **>(data) = text;
        return data;
    case QUERY_SET_TEXT:
        SetText(static_cast<const TRV_ICHAR *>(data));
        return data;
    case QUERY_COPY_TEXT:
        // No length is passed, so the caller's buffer must hold the whole text and its terminator.
        // A null text is copied as an empty string.
        if (data) CopyText(static_cast<TRV_ICHAR *>(data), text ? text : u"");
        return data;
    case QUERY_INIT_CLASS:
        PushObjectId(ID_PROMPT);
        objectId = ID_PROMPT;
        HotKeyFromText(text);
        ApplyPromptSettings(classId);
        return data;
    default:
        return UI_WINDOW_OBJECT::Query(request, data, classId);
    }
}

void UIW_PROMPT::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                            UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_WINDOW_OBJECT::ReadObject(name, file, object, objectTable, userTable);
    // Without a stored object there is no text to read, and the current text stays as it is.
    if (!object) return;
    ReadOwnText(text, readText, [object](TRV_ICHAR *&read) { object->ReadNewText(read); });
}

void UIW_PROMPT::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                             UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_WINDOW_OBJECT::WriteObject(name, file, object, objectTable, userTable);
    if (object) object->WriteText(text);
}
