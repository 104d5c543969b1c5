#include "editor/window_editor/derived_object.hpp"

#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/pages/page_helpers.hpp"
#include "editor/window_editor/window_editor_statics.hpp"

#include <new>

const TRV_ICHAR TWB_DERIVED_OBJECT::_className[] = u"TWB_DERIVED_OBJECT";

TWB_DERIVED_OBJECT::TWB_DERIVED_OBJECT() : UI_WINDOW_OBJECT(0, 0, 20, 1, 0, 0)
{
    // The base constructor cannot reach this override, since the object is not yet of this class
    // while it runs, so the class ids are set here.
    TWB_DERIVED_OBJECT::Query(QUERY_INIT_CLASS, nullptr);
    EnterEditMode();
}

TWB_DERIVED_OBJECT::TWB_DERIVED_OBJECT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                       TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                       UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(name, file, object, objectTable, userTable)
{
    TWB_DERIVED_OBJECT::Query(QUERY_INIT_CLASS, nullptr);
    EnterEditMode();
}

void TWB_DERIVED_OBJECT::EnterEditMode()
{
    if (!_testMode) status |= OBJS_EDIT_MODE;
    // Parking comes before clearing, and each constructor does this once: a second call would park
    // the cleared 0 and lose the flags the object came with.
    parkedAdvancedFlags = advancedFlags;
    advancedFlags = 0;
}

UI_WINDOW_OBJECT *TWB_DERIVED_OBJECT::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                          TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                          UI_ITEM *userTable)
{
    // With nothrow a failed allocation comes back as null, which the caller has to expect.
    if (file) return new (std::nothrow) TWB_DERIVED_OBJECT(name, file, object, objectTable, userTable);
    return new (std::nothrow) TWB_DERIVED_OBJECT();
}

const TRV_ICHAR *TWB_DERIVED_OBJECT::TypeName() const
{
    return _className;
}

void *TWB_DERIVED_OBJECT::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    switch (request)
    {
    case QUERY_INIT_CLASS:
        objectIds[0] = ID_DERIVED_OBJECT;
        // this-> reaches the member, which the parameter of the same name hides.
        this->objectId = ID_DERIVED_OBJECT;
        status |= OBJS_DISPLAY_ONLY;
        return data;
    case QUERY_FLAGS_CHANGED:
        UI_WINDOW_OBJECT::Query(QUERY_FLAGS_CHANGED, data, ID_DERIVED_OBJECT);
        if (status & OBJS_REDRAW)
        {
            HandleEvent(UI_EVENT(SYS_SETUP, 0));
            HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        }
        return data;
    default:
        return UI_WINDOW_OBJECT::Query(request, data, objectId);
    }
}

EVENT_TYPE TWB_DERIVED_OBJECT::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    UI_RECT frame = region;
    DrawBorder(screenId, frame, false, ccode);
    return ccode;
}

EVENT_TYPE TWB_DERIVED_OBJECT::HandleEvent(const UI_EVENT &event)
{
    return UI_WINDOW_OBJECT::HandleEvent(event);
}

UI_OBJECT_CREATOR TWB_DERIVED_OBJECT::Factory() const
{
    return &TWB_DERIVED_OBJECT::New;
}

// ---------------------------------------------------------------------------------------
// The placeholder's class page
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t FIELD_STRING_ID = 82;
constexpr std::uint16_t FIELD_HELP_CONTEXT = 84;
} // namespace

void TWB_OBJECT_EDITOR::FillDerivedObjectPage(UI_WINDOW_OBJECT *object)
{
    capabilityMasks[0] = 0x0007;
    capabilityMasks[1] = 0x1FFF;
    capabilityMasks[2] = 0x3402;
    if (!object) return;
    ShowText(FIELD_STRING_ID, object->stringId);
    ShowHelpContexts(FIELD_HELP_CONTEXT, object->helpContext);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyDerivedObjectPage(UI_WINDOW_OBJECT *object)
{
    if (!object) return 0;
    // The string id names the object in the generated sources.
    const std::int16_t text =
        TWB_CheckSourceName(*this, FIELD_STRING_ID, TWB_STRING_ID_NAME_LENGTH, true)
            ? ApplyText(FIELD_STRING_ID, object->stringId, UI_WINDOW_OBJECT::STRING_ID_SIZE)
            : 0;
    // Applied even when the name was refused, and before the return, where the || would otherwise
    // skip it after a changed name.
    const std::int16_t help = ApplyHelpContext(FIELD_HELP_CONTEXT, object->helpContext);
    return text || help ? 1 : 0;
}
