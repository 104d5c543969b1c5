// The object editor's position page ("OBJ_POSITION"): frame, region, justification, the
// coordinate units and the region in each of them. Which fields can be used follows the
// second capability word the class page wrote.
//
// Sections:
//   Helpers
//   Fill
//   Apply
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/notebook.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/pages/page_helpers.hpp"

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// The number ids of the page.
constexpr std::uint16_t FRAME_GROUP = 22, NO_FRAME = 23, FRAME = 24;
constexpr std::uint16_t REGION_GROUP = 25, OWN_REGION = 26, FULL_REGION = 27;
constexpr std::uint16_t JUSTIFY_GROUP = 28, LEFT = 29, CENTERED = 30, RIGHT = 31;
constexpr std::uint16_t PIXEL_FIELDS = 8, MINICELL_FIELDS = 13, CELL_FIELDS = 18;

} // namespace

// ---------------------------------------------------------------------------------------
// Fill
// ---------------------------------------------------------------------------------------

void TWB_OBJECT_EDITOR::FillPositionPage(UI_WINDOW_OBJECT *object)
{
    if (!object) return;
    const std::uint16_t cap2 = capabilityMasks[1];
    const std::uint16_t flags = object->flags;

    ShowFlag(NO_FRAME, 0, flags & OBJF_BORDER);
    ShowFlag(FRAME, OBJF_BORDER, flags);
    TWB_EnableFields(*this, {FRAME_GROUP, NO_FRAME, FRAME}, cap2 & 0x0004);
    ShowFlag(OWN_REGION, 0, flags & OBJF_FULL_REGION);
    ShowFlag(FULL_REGION, OBJF_FULL_REGION, flags);
    TWB_EnableFields(*this, {REGION_GROUP, OWN_REGION, FULL_REGION}, cap2 & 0x0200);
    ShowFlag(LEFT, 0, flags & (OBJF_CENTER | OBJF_RIGHT));
    ShowFlag(CENTERED, OBJF_CENTER, flags);
    ShowFlag(RIGHT, OBJF_RIGHT, flags);
    TWB_EnableFields(*this, {JUSTIFY_GROUP, LEFT, CENTERED, RIGHT}, cap2 & 0x0003);

    ShowFlag(FIELD_PIXEL_UNITS, OBJF_PIXEL, flags);
    TWB_EnableFields(*this, {FIELD_PIXEL_UNITS}, cap2 & 0x1000);
    ShowFlag(FIELD_MINICELL_UNITS, OBJF_MINICELL, flags);
    TWB_EnableFields(*this, {FIELD_MINICELL_UNITS}, cap2 & 0x0040);
    ShowFlag(FIELD_CELL_UNITS, OBJS_CONVERTED, object->status);

    // The unit in force is chosen, which unlocks its four fields and locks the others.
    std::uint16_t unit = FIELD_CELL_UNITS;
    if (TWB_IsSelected(Field(FIELD_PIXEL_UNITS)))
        unit = FIELD_PIXEL_UNITS;
    else if (TWB_IsSelected(Field(FIELD_MINICELL_UNITS)))
        unit = FIELD_MINICELL_UNITS;
    if (UI_WINDOW_OBJECT *box = Field(unit))
    {
        UI_EVENT activate(ACT_ACTIVATE, 0);
        CheckCoordinates(box, activate, ACT_ACTIVATE);
        if (box->parent) box->parent->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, box));
    }

    const struct
    {
        std::uint16_t units;
        std::uint16_t firstField;
    } shown[] = {
        {UNITS_PIXELS, PIXEL_FIELDS}, {UNITS_MINICELLS, MINICELL_FIELDS}, {UNITS_CELLS, CELL_FIELDS}};
    for (const auto &each : shown)
    {
        UI_RECT region{};
        RegionInUnits(object, region, each.units);
        const std::int16_t values[] = {region.left, region.top,
                                       static_cast<std::int16_t>(region.right - region.left + 1),
                                       static_cast<std::int16_t>(region.bottom - region.top + 1)};
        for (int index = 0; index < 4; ++index)
            ShowValue(static_cast<std::uint16_t>(each.firstField + index), values[index]);
    }
}

// ---------------------------------------------------------------------------------------
// Apply
// ---------------------------------------------------------------------------------------

std::int16_t TWB_OBJECT_EDITOR::ApplyPositionPage(UI_WINDOW_OBJECT *object)
{
    if (!object) return 0;
    std::int16_t changed = 0;
    // The radio buttons clear the others: choosing "no frame" leaves the frame's box clear.
    changed |= ApplyFlag(FRAME, object->flags, OBJF_BORDER);
    changed |= ApplyFlag(FULL_REGION, object->flags, OBJF_FULL_REGION);
    changed |= ApplyFlag(CENTERED, object->flags, OBJF_CENTER);
    changed |= ApplyFlag(RIGHT, object->flags, OBJF_RIGHT);
    const bool absolute = !object->parent || (object->flags & OBJF_FULL_REGION);

    // The four fields from first as a region; false unless it is a real one. changedAny
    // tells whether the user edited any of them (their changed bits are cleared).
    const auto readRegion = [this](std::uint16_t first, UI_RECT &region, bool &changedAny)
    {
        std::int16_t values[4] = {0, 0, 0, 0};
        changedAny = false;
        for (int index = 0; index < 4; ++index)
        {
            const auto numberId = static_cast<std::uint16_t>(first + index);
            if (Changed(numberId)) changedAny = true;
            if (UI_WINDOW_OBJECT *field = Field(numberId)) field->Query(QUERY_GET_VALUE, &values[index]);
        }
        const std::int32_t right = std::int32_t{values[0]} + values[2] - 1;
        const std::int32_t bottom = std::int32_t{values[1]} + values[3] - 1;
        if (values[0] < 0 || values[1] < 0 || values[2] < 1 || values[3] < 1 || right > 0x7FFF ||
            bottom > 0x7FFF)
            return false;
        region = {values[0], values[1], static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
        return true;
    };
    const auto setRegion = [object](const UI_RECT &region)
    {
        UI_EVENT event(SYS_SET_REGION, 0);
        event.detail.area = region;
        object->HandleEvent(event);
    };

    UI_RECT region{};
    bool edited = false;
    if (TWB_IsSelected(Field(FIELD_PIXEL_UNITS)))
    {
        const bool valid = readRegion(PIXEL_FIELDS, region, edited);
        if ((!(object->flags & OBJF_PIXEL) || edited) && valid)
        {
            object->flags = static_cast<std::uint16_t>((object->flags & ~OBJF_MINICELL) | OBJF_PIXEL);
            object->status |= OBJS_CONVERTED;
            setRegion(region);
            changed = 1;
        }
    }
    else if (TWB_IsSelected(Field(FIELD_MINICELL_UNITS)))
    {
        const bool valid = readRegion(MINICELL_FIELDS, region, edited);
        if ((!(object->flags & OBJF_MINICELL) || edited) && valid)
        {
            object->flags = static_cast<std::uint16_t>((object->flags & ~OBJF_PIXEL) | OBJF_MINICELL);
            object->status &= ~OBJS_CONVERTED;
            object->ConvertToDisplay(region, absolute);
            setRegion(region);
            changed = 1;
        }
    }
    else if (TWB_IsSelected(Field(FIELD_CELL_UNITS)))
    {
        const bool valid = readRegion(CELL_FIELDS, region, edited);
        if (((object->flags & (OBJF_PIXEL | OBJF_MINICELL)) || edited) && valid)
        {
            object->flags &= static_cast<std::uint16_t>(~(OBJF_PIXEL | OBJF_MINICELL));
            object->status &= ~OBJS_CONVERTED;
            object->ConvertToDisplay(region, absolute);
            setRegion(region);
            changed = 1;
        }
    }
    return changed;
}
