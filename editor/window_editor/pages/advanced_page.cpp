// The object editor's advanced page ("OBJ_ADVANCED"): number id, application fields,
// user-function name, selectability, drag and drop, the support flag and the derived
// class. Which fields can be used follows the capability words the class page wrote.
// Names that reach the generated sources are checked before they are taken.
//
// Sections:
//   Helpers
//   Fill
//   Apply
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "editor/shell/service_manager.hpp"
#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/pages/page_helpers.hpp"
#include "foundation/text/string.hpp"

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

constexpr std::uint16_t NUMBER_ID = 2, APP_OBJECT = 7, APP_FLAGS = 9, APP_STATUS = 11, USER_FUNCTION = 218;
constexpr std::uint16_t NORMAL = 17, VIEW_ONLY = 18, NON_SELECTABLE = 19, NEVER_CURRENT = 20,
                        VIEW_NEVER = 207;
constexpr std::uint16_t FLAG_0100 = 22, START_EMPTY = 23, NO_COPY = 51;
constexpr std::uint16_t DRAG_MOVE = 26, DRAG_COPY = 220, DROP_TARGET = 185, SUPPORT = 133, DERIVED = 233;
constexpr int DERIVED_ROWS = 30;

const TRV_ICHAR *NoneText()
{
    return _serviceManager ? _serviceManager->NoneText() : u"";
}

// The advanced flags a page means: the parked ones while the object is edited.
std::uint16_t &AdvancedFlags(UI_WINDOW_OBJECT &object)
{
    return (object.status & OBJS_EDIT_MODE) ? object.parkedAdvancedFlags : object.advancedFlags;
}

void Select(UI_WINDOW_OBJECT *box, bool selected)
{
    if (!box) return;
    if (selected)
        box->status |= OBJS_SELECTED;
    else
        box->status &= ~OBJS_SELECTED;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Fill
// ---------------------------------------------------------------------------------------

void TWB_OBJECT_EDITOR::FillAdvancedPage(UI_WINDOW_OBJECT *object)
{
    if (!object) return;
    const std::uint16_t cap1 = capabilityMasks[0], cap2 = capabilityMasks[1], cap3 = capabilityMasks[2];
    const std::uint16_t flags = object->flags;
    const std::uint16_t advanced = AdvancedFlags(*object);

    ShowValue(NUMBER_ID, static_cast<std::int16_t>(object->numberId));
    TWB_EnableFields(*this, {NUMBER_ID}, object->numberId < 0xFF00);
    ShowText(APP_OBJECT, object->appObjectName);
    ShowValue(APP_FLAGS, static_cast<std::int16_t>(object->appFlags));
    ShowValue(APP_STATUS, static_cast<std::int16_t>(object->appStatus));
    ShowText(USER_FUNCTION, (cap1 & 0x0004) ? object->userCallbackName : nullptr);
    TWB_EnableFields(*this, {USER_FUNCTION}, cap1 & 0x0004);

    const bool viewOnly = flags & OBJF_VIEW_ONLY, neverCurrent = advanced & OBJA_NEVER_CURRENT;
    Select(Field(NORMAL), !(flags & (OBJF_NON_SELECTABLE | OBJF_VIEW_ONLY)) && !neverCurrent);
    Select(Field(VIEW_ONLY), viewOnly && !neverCurrent);
    Select(Field(NON_SELECTABLE), (flags & OBJF_NON_SELECTABLE) != 0);
    Select(Field(NEVER_CURRENT), neverCurrent && !viewOnly);
    Select(Field(VIEW_NEVER), viewOnly && neverCurrent);
    TWB_EnableFields(*this, {NORMAL}, (cap2 & 0x0410) || (cap3 & 0x0002));
    TWB_EnableFields(*this, {VIEW_ONLY, VIEW_NEVER}, cap2 & 0x0010);
    TWB_EnableFields(*this, {NON_SELECTABLE}, cap2 & 0x0400);
    TWB_EnableFields(*this, {NEVER_CURRENT, VIEW_NEVER}, cap3 & 0x0002);

    const struct
    {
        std::uint16_t numberId, mask, flags, enable;
    } boxes[] = {
        {FLAG_0100, 0x0100, flags, static_cast<std::uint16_t>(cap2 & 0x0100)},
        {START_EMPTY, OBJF_START_EMPTY, flags, static_cast<std::uint16_t>(cap2 & 0x0080)},
        {NO_COPY, OBJF_NO_COPY, flags, static_cast<std::uint16_t>(cap2 & 0x0008)},
        {DRAG_MOVE, OBJA_DRAG_MOVE, advanced, static_cast<std::uint16_t>(cap3 & 0x2000)},
        {DRAG_COPY, OBJA_DRAG_COPY, advanced, static_cast<std::uint16_t>(cap3 & 0x0400)},
        {DROP_TARGET, OBJA_DROP_TARGET, advanced, static_cast<std::uint16_t>(cap3 & 0x1000)},
        {SUPPORT, OBJF_SUPPORT, flags, static_cast<std::uint16_t>(cap2 & 0x0020)},
    };
    for (const auto &box : boxes)
    {
        // A mask with no bit set in flags deselects; ShowFlag only selects on 0, 0 for
        // the "none" boxes.
        Select(Field(box.numberId), (box.flags & box.mask) != 0);
        TWB_EnableFields(*this, {box.numberId}, box.enable);
    }

    TWB_EnableFields(*this, {DERIVED}, object->parent != nullptr);
    if (object->objectId < 3500)
        ShowText(DERIVED, NoneText());
    else if (const UI_ITEM *row = TWB_EditObjectRow(object->objectId))
        ShowText(DERIVED, row->text);
    else
        ShowText(DERIVED, nullptr);
}

// ---------------------------------------------------------------------------------------
// Apply
// ---------------------------------------------------------------------------------------

std::int16_t TWB_OBJECT_EDITOR::ApplyAdvancedPage(UI_WINDOW_OBJECT *object)
{
    if (!object) return 0;
    std::int16_t changed = 0;
    std::uint16_t &advanced = AdvancedFlags(*object);

    // A number id can be raised, never lowered: the lower ones may be taken.
    std::int16_t numberId = 0;
    if (ApplyValue(NUMBER_ID, numberId) && static_cast<std::uint16_t>(numberId) >= object->numberId &&
        static_cast<std::uint16_t>(numberId) != object->numberId)
    {
        object->numberId = static_cast<std::uint16_t>(numberId);
        changed = 1;
    }
    // Names the generated sources use must be C identifiers.
    if (TWB_CheckSourceName(*this, APP_OBJECT, TWB_SOURCE_NAME_LENGTH, true))
        changed |= ApplyTextCopy(APP_OBJECT, object->appObjectName);
    std::int16_t value = 0;
    if (ApplyValue(APP_FLAGS, value)) object->appFlags = static_cast<std::uint16_t>(value), changed = 1;
    if (ApplyValue(APP_STATUS, value)) object->appStatus = static_cast<std::uint16_t>(value), changed = 1;
    if (TWB_CheckSourceName(*this, USER_FUNCTION, TWB_SOURCE_NAME_LENGTH, true))
        changed |= ApplyTextCopy(USER_FUNCTION, object->userCallbackName);

    changed |= ApplyFlag(FLAG_0100, object->flags, 0x0100);
    changed |= ApplyFlag(START_EMPTY, object->flags, OBJF_START_EMPTY);
    // The view-only and never-current choices share the two bits: what counts is how
    // they end, for the boxes of each alone clear them before the choice of both sets
    // them again.
    const std::uint16_t viewOnlyBefore = object->flags & OBJF_VIEW_ONLY;
    const std::uint16_t neverCurrentBefore = advanced & OBJA_NEVER_CURRENT;
    ApplyFlag(VIEW_ONLY, object->flags, OBJF_VIEW_ONLY);
    ApplyFlag(NEVER_CURRENT, advanced, OBJA_NEVER_CURRENT);
    changed |= ApplyFlag(NON_SELECTABLE, object->flags, OBJF_NON_SELECTABLE);
    if (TWB_IsSelected(Field(VIEW_NEVER)))
    {
        object->flags |= OBJF_VIEW_ONLY;
        advanced |= OBJA_NEVER_CURRENT;
    }
    if ((object->flags & OBJF_VIEW_ONLY) != viewOnlyBefore ||
        (advanced & OBJA_NEVER_CURRENT) != neverCurrentBefore)
        changed = 1;
    changed |= ApplyFlag(NO_COPY, object->flags, OBJF_NO_COPY);
    changed |= ApplyFlag(DRAG_MOVE, advanced, OBJA_DRAG_MOVE);
    changed |= ApplyFlag(DRAG_COPY, advanced, OBJA_DRAG_COPY);
    changed |= ApplyFlag(DROP_TARGET, advanced, OBJA_DROP_TARGET);

    // The support flag moves the object between its parent's child and support lists.
    if (UI_WINDOW_OBJECT *parent = object->parent)
    {
        const std::uint16_t before = object->flags & OBJF_SUPPORT;
        if (ApplyFlag(SUPPORT, object->flags, OBJF_SUPPORT) && before != (object->flags & OBJF_SUPPORT))
        {
            parent->HandleEvent(TWB_PayloadEvent(SYS_REMOVE_OBJECT, object));
            const std::uint16_t editMode = parent->status & OBJS_EDIT_MODE;
            parent->status &= ~OBJS_EDIT_MODE;
            parent->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, object));
            parent->status |= editMode;
            changed = 1;
        }
    }

    // The derived class.
    UI_WINDOW_OBJECT *derived = Field(DERIVED);
    if (derived && (derived->status & OBJS_CHANGED) &&
        TWB_CheckSourceName(*this, DERIVED, TWB_SOURCE_NAME_LENGTH, true) && Changed(DERIVED))
    {
        const auto *typed = static_cast<const TRV_ICHAR *>(derived->Query(QUERY_GET_TEXT, nullptr));
        const bool none = !typed || !typed[0] || CompareNoCase(typed, NoneText()) == 0;
        if (!none)
        {
            changed = 1;
            UI_ITEM *rows = _firstDerivedEntry;
            const std::int16_t classId = TWB_EditBaseClassId(object->objectId);
            bool named = false;
            for (int index = 0; rows && index < DERIVED_ROWS && rows[index].value != ID_END; ++index)
                if (rows[index].text != TWB_DERIVED_OBJECT::_className &&
                    CompareNoCase(rows[index].text, typed) == 0)
                {
                    named = true;
                    if (static_cast<std::int16_t>(rows[index].flags) == classId)
                        object->objectId = rows[index].value;
                    break;
                }
            if (!named)
                for (int index = 0; rows && index < DERIVED_ROWS && rows[index].value != ID_END; ++index)
                {
                    UI_ITEM &row = rows[index];
                    if (row.text != TWB_DERIVED_OBJECT::_className) continue;
                    // The row's name is freed as a name read from a file is, when the
                    // derived classes are loaded again (a file opened, closed, the end).
                    TRV_ICHAR *name = DuplicateText(typed);
                    if (!name) break;
                    const UI_ITEM *base = TWB_EditObjectRow(classId);
                    row.flags = static_cast<std::uint16_t>(classId);
                    row.text = name;
                    if (base) row.data = base->data;
                    object->objectId = row.value;
                    break;
                }
        }
        else if (object->objectId >= 3500)
        {
            object->objectId = TWB_EditBaseClassId(object->objectId);
            changed = 1;
        }
    }
    return changed;
}
