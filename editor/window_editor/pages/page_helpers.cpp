// The helpers of the object editor's shared pages.
#include "editor/window_editor/pages/page_helpers.hpp"

#include "controls/string.hpp"
#include "controls/range_list.hpp"
#include "kernel/system/error_system.hpp"

// Shared steps for pages that show and apply an object's fields: locking fields, and vetting typed
// text before it reaches the object. The checks look only at fields whose changed bit is set.
// Refused text stays in the field but loses that bit, is reported through the error system if
// there is one, and leaves the object's value alone. Accepted text goes on to the editor's own
// apply methods.
void TWB_SetCapabilities(TWB_OBJECT_EDITOR &editor, std::uint16_t first, std::uint16_t second,
                         std::uint16_t third)
{
    editor.capabilityMasks[0] = first;
    editor.capabilityMasks[1] = second;
    editor.capabilityMasks[2] = third;
}

void TWB_EnableFields(TWB_OBJECT_EDITOR &editor, std::initializer_list<std::uint16_t> numberIds, unsigned enable)
{
    for (std::uint16_t numberId : numberIds)
    {
        UI_WINDOW_OBJECT *field = editor.Field(numberId);
        if (!field) continue;
        const bool selectable = !(field->flags & OBJF_NON_SELECTABLE);
        // The mask result is reduced to true or false before comparing, so 0x0200 counts as
        // enabled. A field already in the wanted state is skipped, without notice or redraw.
        if (selectable == (enable != 0)) continue;
        if (enable)
            field->flags &= ~OBJF_NON_SELECTABLE;
        else
            field->flags |= OBJF_NON_SELECTABLE;
        field->Query(QUERY_FLAGS_CHANGED, nullptr);
        // Only a field with a screen id is repainted; the flag change itself holds either way.
        if (field->screenId) field->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
}

bool TWB_IsSelected(const UI_WINDOW_OBJECT *box)
{
    return box && (box->status & OBJS_SELECTED);
}

bool TWB_CheckSourceName(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, int maxLength, bool allowEmpty,
                         bool keywordAllowed)
{
    UI_WINDOW_OBJECT *field = editor.Field(numberId);
    if (!field || !(field->status & OBJS_CHANGED)) return true;
    const auto *text = static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
    if (TWB_IsSourceName(text, maxLength, allowEmpty, keywordAllowed)) return true;
    TWB_RefuseName(editor, *field, TWB_OBJECT_EDITOR::MSG_BAD_NAME);
    return false;
}

void TWB_RefuseName(TWB_OBJECT_EDITOR &editor, UI_WINDOW_OBJECT &field, std::int16_t messageNumber)
{
    const auto *text = static_cast<const TRV_ICHAR *>(field.Query(QUERY_GET_TEXT, nullptr));
    TRV_ICHAR message[512] = u"";
    editor.messageTable.Format(message, 512, messageNumber, u"%s", text ? text : u"");
    TWB_RefuseNameWith(field, message);
}

void TWB_RefuseNameWith(UI_WINDOW_OBJECT &field, const TRV_ICHAR *message)
{
    // With the bit cleared, a later TWB_CheckSourceName accepts the field as unchanged, so the
    // same text is not reported twice.
    field.status &= ~OBJS_CHANGED;
    if (UI_WINDOW_OBJECT::errorSystem)
        UI_WINDOW_OBJECT::errorSystem->ReportFormatted(UI_WINDOW_OBJECT::windowManager, 0, u"%s", message);
}

std::int16_t TWB_ApplyStringId(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, TRV_ICHAR *buffer)
{
    // Stopping here matters because the refused text is still in the field and ApplyText would be
    // handed it.
    if (!TWB_CheckSourceName(editor, numberId, TWB_STRING_ID_NAME_LENGTH, true)) return 0;
    return editor.ApplyText(numberId, buffer, UI_WINDOW_OBJECT::STRING_ID_SIZE);
}

namespace
{

bool RangeReads(const TRV_ICHAR *list, TWB_BOUND_READER reads)
{
    TRV_ICHAR low[RANGE_BOUND_SIZE];
    TRV_ICHAR high[RANGE_BOUND_SIZE];
    // Null or empty text skips the loop and so counts as readable, which lets a cleared field
    // through.
    for (const TRV_ICHAR *position = list; position && *position;)
    {
        position = UIW_STRING::ParseRange(position, low, high);
        for (const TRV_ICHAR *bound : {low, high})
            if (*bound && !reads(bound)) return false;
    }
    return true;
}

} // namespace

std::int16_t TWB_ApplyRange(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, TRV_ICHAR *&range,
                            TWB_BOUND_READER reads, const TRV_ICHAR *example)
{
    UI_WINDOW_OBJECT *field = editor.Field(numberId);
    if (!field || !(field->status & OBJS_CHANGED)) return 0;
    const auto *text = static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
    if (RangeReads(text, reads)) return editor.ApplyTextCopy(numberId, range);
    field->status &= ~OBJS_CHANGED;
    if (UI_WINDOW_OBJECT::errorSystem)
    {
        TRV_ICHAR message[512] = u"";
        // The typed text is passed as an argument, never as the format, so a percent sign in it is
        // not interpreted.
        editor.messageTable.Format(message, 512, TWB_OBJECT_EDITOR::MSG_BAD_RANGE, u"%s%s", text ? text : u"",
                                   example);
        UI_WINDOW_OBJECT::errorSystem->ReportFormatted(UI_WINDOW_OBJECT::windowManager, 0, u"%s", message);
    }
    return 0;
}
