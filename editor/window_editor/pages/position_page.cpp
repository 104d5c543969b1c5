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
#include "kernel/screen/screen.hpp"
#include "kernel/system/error_system.hpp"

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

// Messages of "MSG_TABLE": the unit words, a value of the region the object cannot take
// (the field's word, the value, the unit, the least and the most it takes) and the
// fields' words, left, top, width and height in that order.
constexpr std::int16_t MSG_UNIT_PIXELS = 2, MSG_UNIT_MINICELLS = 3, MSG_UNIT_CELLS = 4;
constexpr std::int16_t MSG_REGION_REFUSED = 113, MSG_FIRST_FIELD_WORD = 114;

// The display's coordinates are 16-bit: an object reaches at most this far.
constexpr std::int64_t DISPLAY_REACH = 0x8000;

// How far value units of the page reach on the display (pixels on the graphics display,
// cells on the text display), as ConvertToDisplay reckons them, but without wrapping.
std::int64_t Reach(const UI_SCREEN &screen, std::uint16_t units, std::int64_t value, bool across)
{
    if (units == TWB_OBJECT_EDITOR::UNITS_PIXELS) return value;
    const std::int64_t cell = screen.textMode ? 1 : (across ? screen.cellWidth : screen.cellHeight);
    if (units == TWB_OBJECT_EDITOR::UNITS_CELLS) return value * cell;
    const std::int64_t n = across ? screen.miniNumeratorX : screen.miniNumeratorY;
    const std::int64_t d = across ? screen.miniDenominatorX : screen.miniDenominatorY;
    return d == 0 ? value * n * cell : (value * n * cell + d / 2) / d;
}

// The largest value from least up to 0x7FFF whose reach, after from, stays on the display
// (least - 1 when even least does not).
std::int64_t Largest(const UI_SCREEN &screen, std::uint16_t units, std::int64_t from, std::int64_t least, bool across)
{
    std::int64_t low = least - 1, high = 0x7FFF;
    while (low < high)
    {
        const std::int64_t middle = (low + high + 1) / 2;
        if (from + Reach(screen, units, middle, across) <= DISPLAY_REACH)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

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

    // The four fields from first as a region in units; changedAny tells whether the user
    // edited any of them (their changed bits are cleared).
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
        // Right and bottom edges as the width and height, until TakesRegion has seen them.
        region = {values[0], values[1], values[2], values[3]};
    };
    const auto take = [this](UI_RECT &region, std::uint16_t units)
    {
        if (!TakesRegion(region, units)) return false;
        region.right = static_cast<std::int16_t>(region.left + region.right - 1);
        region.bottom = static_cast<std::int16_t>(region.top + region.bottom - 1);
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
        readRegion(PIXEL_FIELDS, region, edited);
        if ((!(object->flags & OBJF_PIXEL) || edited) && take(region, UNITS_PIXELS))
        {
            object->flags = static_cast<std::uint16_t>((object->flags & ~OBJF_MINICELL) | OBJF_PIXEL);
            object->status |= OBJS_CONVERTED;
            setRegion(region);
            changed = 1;
        }
    }
    else if (TWB_IsSelected(Field(FIELD_MINICELL_UNITS)))
    {
        readRegion(MINICELL_FIELDS, region, edited);
        if ((!(object->flags & OBJF_MINICELL) || edited) && take(region, UNITS_MINICELLS))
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
        readRegion(CELL_FIELDS, region, edited);
        if (((object->flags & (OBJF_PIXEL | OBJF_MINICELL)) || edited) && take(region, UNITS_CELLS))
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

bool TWB_OBJECT_EDITOR::TakesRegion(const UI_RECT &place, std::uint16_t units)
{
    if (!display) return place.left >= 0 && place.top >= 0 && place.right >= 1 && place.bottom >= 1;
    const UI_SCREEN &screen = *display;
    // Left and top from 0, width and height from 1; each place leaves room for one unit
    // after it, each size reaches from its place.
    const struct
    {
        std::int16_t value;
        std::int64_t least;
        std::int64_t from;
        bool across;
    } fields[] = {
        {place.left, 0, Reach(screen, units, 1, true), true},
        {place.top, 0, Reach(screen, units, 1, false), false},
        {place.right, 1, Reach(screen, units, place.left, true), true},
        {place.bottom, 1, Reach(screen, units, place.top, false), false},
    };
    for (int index = 0; index < 4; ++index)
    {
        const auto &field = fields[index];
        const std::int64_t most = Largest(screen, units, field.from, field.least, field.across);
        if (field.value >= field.least && field.value <= most) continue;
        if (errorSystem)
        {
            const std::int16_t unitWord = units == UNITS_PIXELS      ? MSG_UNIT_PIXELS
                                          : units == UNITS_MINICELLS ? MSG_UNIT_MINICELLS
                                                                     : MSG_UNIT_CELLS;
            const TRV_ICHAR *word = messageTable.FindText(static_cast<std::int16_t>(MSG_FIRST_FIELD_WORD + index));
            const TRV_ICHAR *unit = messageTable.FindText(unitWord);
            TRV_ICHAR message[512] = u"";
            messageTable.Format(message, 512, MSG_REGION_REFUSED, u"%s%d%s%d%d", word ? word : u"",
                                int{field.value}, unit ? unit : u"", static_cast<int>(field.least),
                                static_cast<int>(std::max(most, field.least)));
            errorSystem->ReportFormatted(windowManager, 0, u"%s", message);
        }
        return false;
    }
    return true;
}
