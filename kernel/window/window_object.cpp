// Sections:
//   Statics
//   Construction and the plain virtual operations
//   Accessors
//   Region conversion   ConvertToDisplay and its inverse for storing
//   Maps                TranslateEvent, ChoosePalette
//   Display steps
#include "kernel/window/window_object.hpp"

#include "foundation/text/string.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window.hpp"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UI_WINDOW_OBJECT::_className[] = u"UI_WINDOW_OBJECT";

const UI_EVENT_BINDING *UI_WINDOW_OBJECT::defaultEventMap = DEFAULT_EVENT_MAP;
const UI_EVENT_BINDING *UI_WINDOW_OBJECT::defaultHotKeyMap = DEFAULT_HOT_KEY_MAP;
const UI_COLOR_BINDING *UI_WINDOW_OBJECT::defaultPaletteMap = DEFAULT_PALETTE_MAP;
const UI_COLOR_BINDING *UI_WINDOW_OBJECT::errorPaletteMap = ERROR_PALETTE_MAP;
std::int16_t UI_WINDOW_OBJECT::repeatRate = 7;
UI_WINDOW_OBJECT::TRACK_WATCHER UI_WINDOW_OBJECT::trackWatcher = nullptr;
std::int16_t UI_WINDOW_OBJECT::repeatDelay = 50;
std::int16_t UI_WINDOW_OBJECT::doubleClickRate = 50;
std::uint16_t UI_WINDOW_OBJECT::defaultStatus = 0;
// Null until something installs a screen. ConvertToDisplay and StoredRegion both test for that and
// then leave the rectangle as it is.
UI_SCREEN *UI_WINDOW_OBJECT::display = nullptr;
UI_INPUT_MANAGER *UI_WINDOW_OBJECT::inputManager = nullptr;
UI_WINDOW_MANAGER *UI_WINDOW_OBJECT::windowManager = nullptr;
UI_ERROR_REPORTER *UI_WINDOW_OBJECT::errorSystem = nullptr;
UI_HELP_PROVIDER *UI_WINDOW_OBJECT::helpSystem = nullptr;
TRV_STORAGE_VIEW *UI_WINDOW_OBJECT::defaultStorage = nullptr;
TRV_ICHAR *UI_WINDOW_OBJECT::pasteBuffer = nullptr;
std::int16_t UI_WINDOW_OBJECT::pasteLength = 0;
std::int32_t UI_WINDOW_OBJECT::nextScreenId = 1;
// Named here so that every program that has window objects can load windows by name.
UI_OBJECT_CREATOR UI_WINDOW_OBJECT::windowByName = &UIW_WINDOW::New;

// ---------------------------------------------------------------------------------------
// Construction and the plain virtual operations
// ---------------------------------------------------------------------------------------

namespace
{

// The far edge of a constructor's region: the raw size when the near edge counts from
// the other side of the screen or the size is not positive. 16-bit, as stored.
std::int16_t FarEdge(std::int16_t nearEdge, std::int16_t size)
{
    // Edges are inclusive, so a near edge of 10 and a size of 5 give 14. A size of -3 comes back
    // as -3, which ConvertToDisplay can later count from the far side of the screen.
    return nearEdge >= 0 && size > 0 ? static_cast<std::int16_t>(nearEdge + size - 1) : size;
}

} // namespace

UI_WINDOW_OBJECT::UI_WINDOW_OBJECT(std::int16_t left, std::int16_t top, std::int16_t width,
                                   std::int16_t height, std::uint16_t objectFlags,
                                   std::uint16_t objectAdvancedFlags)
    : flags(objectFlags), advancedFlags(objectAdvancedFlags)
{
    // The flags are already set by the initialiser list here, but both regions are still zero. A
    // derived override cannot run from this point, because the derived part does not exist yet.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    relativeRegion = {left, top, FarEdge(left, width), FarEdge(top, height)};
    region = relativeRegion;
}

UI_WINDOW_OBJECT::UI_WINDOW_OBJECT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                   TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    // The record is read before the class is initialised, so the initialisation sees the loaded
    // fields and not the defaults.
    UI_WINDOW_OBJECT::ReadObject(name, file, object, objectTable, userTable);
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
}

UI_WINDOW_OBJECT::~UI_WINDOW_OBJECT()
{
    // Both names start null and delete[] ignores null, so an object without names needs no test.
    // Whoever sets them must allocate with new[].
    delete[] appObjectName;
    delete[] userCallbackName;
}

const TRV_ICHAR *UI_WINDOW_OBJECT::TypeName() const
{
    return _className;
}

EVENT_TYPE UI_WINDOW_OBJECT::Draw(const UI_EVENT &, EVENT_TYPE)
{
    return 0;
}

void UI_WINDOW_OBJECT::PlaceChild(UI_WINDOW_OBJECT *object)
{
    if (!object) return;
    // Only the child's display fields are overwritten. Its own relativeRegion stays, so its place
    // can be worked out again.
    object->clipRegion = relativeRegion;
    object->region = relativeRegion;
}

std::int16_t UI_WINDOW_OBJECT::CheckValue(bool)
{
    return 0;
}

UI_OBJECT_CREATOR UI_WINDOW_OBJECT::Factory() const
{
    return &UI_WINDOW_OBJECT::New;
}

// ---------------------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------------------

std::uint16_t UI_WINDOW_OBJECT::SetFont(std::uint16_t newFont)
{
    // The argument's own FONT_HOT_KEYS_AS_TEXT bit is masked off, so this call can neither set nor
    // clear that bit.
    if (newFont != 0xFFFF)
        font =
            static_cast<std::uint16_t>((newFont & ~FONT_HOT_KEYS_AS_TEXT) | (font & FONT_HOT_KEYS_AS_TEXT));
    return font;
}

std::uint16_t UI_WINDOW_OBJECT::SetHotKey(std::uint16_t key)
{
    // Passing 0 therefore cannot remove a hot key; HotKeyFromText with a null or unmarked text
    // does.
    if (key != 0) hotKey = key;
    return hotKey;
}

std::uint16_t UI_WINDOW_OBJECT::HotKeyFromText(const TRV_ICHAR *text)
{
    hotKey = 0;
    for (const TRV_ICHAR *p = text; p && *p; ++p)
    {
        // In "&&&File" the first two marks are skipped as a pair and the third gives 'f'. In
        // "E~xit" the answer is 'x'.
        if (*p != u'&' && *p != u'~') continue;
        if (p[1] == *p)
        {
            ++p; // a doubled mark is the mark itself
            continue;
        }
        hotKey = ToLowerChar(p[1]);
        break;
    }
    return hotKey;
}

std::uint16_t UI_WINDOW_OBJECT::SetNumberId(std::uint16_t id)
{
    if (id != 0) numberId = id;
    return numberId;
}

TRV_ICHAR *UI_WINDOW_OBJECT::SetStringId(const TRV_ICHAR *text)
{
    if (text) CopyTextWithin(stringId, text, STRING_ID_SIZE);
    return stringId;
}

std::int16_t UI_WINDOW_OBJECT::PushObjectId(std::int16_t id)
{
    // An id already in the chain keeps its place, so the id returned may differ from the one
    // passed. Pushing C onto {A, B, 0, 0, 0} gives {C, A, B, 0, 0}.
    if (id != 0 && !IsKindOf(id))
    {
        // Every object pushes its classes as it is made: the chain moves up a word in one
        // move, and the oldest class falls off its end.
        std::memmove(objectIds + 1, objectIds, sizeof objectIds - sizeof objectIds[0]);
        objectIds[0] = id;
    }
    return objectIds[0];
}

// Slots not yet filled hold 0, so asking for id 0 answers 1 while there are some; PushObjectId
// rules out 0 before it asks.
std::int16_t UI_WINDOW_OBJECT::IsKindOf(std::int16_t id) const
{
    // Every word is looked at, without a branch a word: the chain is short, and every
    // object asks this for each class it pushes as it is made.
    bool kind = false;
#pragma GCC unroll 8
    for (const std::int16_t each : objectIds)
        kind |= each == id;
    return kind ? 1 : 0;
}

UI_WINDOW_OBJECT *UI_WINDOW_OBJECT::RootObject(bool stopAtChildWindow)
{
    UI_WINDOW_OBJECT *object = this;
    // The flag is tested on the object before the step up, so a child window answers itself. If no
    // object in the chain has the flag, the walk still ends at the top.
    while (object->parent && !(stopAtChildWindow && (object->advancedFlags & OBJA_CHILD_WINDOW)))
        object = object->parent;
    return object;
}

EVENT_TYPE UI_WINDOW_OBJECT::ActiveStateCode()
{
    // The default argument makes the walk pass child windows, so it is the top-level window that
    // decides. An object with OBJS_CURRENT under a root that is not current still counts as
    // inactive.
    const bool rootCurrent = (RootObject()->status & OBJS_CURRENT) != 0;
    if (rootCurrent && (status & OBJS_CURRENT)) return SYS_SHOW_CURRENT;
    return rootCurrent ? SYS_SHOW_ACTIVE : SYS_SHOW_INACTIVE;
}

void UI_WINDOW_OBJECT::ToClientPosition(const UI_POINT &point, UI_POINT &out)
{
    UI_RECT client = region; // what an object without a client area answers
    Query(QUERY_GET_CLIENT_REGION, &client, 0);
    out.column = static_cast<std::int16_t>(point.column - client.left);
    out.line = static_cast<std::int16_t>(point.line - client.top);
}

EVENT_TYPE UI_WINDOW_OBJECT::SendPointerEvent(UI_WINDOW_OBJECT *object, void *data)
{
    if (!object) return SYS_NONE;
    UI_EVENT event(SYS_DATA_NOTICE, 0);
    event.detail.payload = data;
    return object->HandleEvent(event);
}

void UI_WINDOW_OBJECT::ApplySettings(std::int16_t classId)
{
    status &= ~OBJS_REDRAW;
    PlatformApplySettings(classId);
}

TRV_ICHAR *UI_WINDOW_OBJECT::WidenText(TRV_ICHAR *buffer, const char *text8)
{
    // The leading :: picks the free function, which takes its arguments in the opposite order.
    // Without it the name would find this member and the call would not compile.
    return ::WidenText(text8, buffer);
}

// ---------------------------------------------------------------------------------------
// Region conversion
// ---------------------------------------------------------------------------------------

namespace
{

// v / d rounded to the nearest, with truncating division (so negative values round towards
// zero first). A ratio of 0 leaves v alone. Products of a coordinate, a ratio and a cell size
// can pass 32 bits, so the arithmetic is 64-bit.
std::int64_t Nearest(std::int64_t v, std::int64_t d)
{
    // Adding half the divisor turns 7 / 2 into 8 / 2 = 4, while -7 / 2 becomes -6 / 2 = -3.
    return d == 0 ? v : (v + d / 2) / d;
}

std::int16_t Word(std::int64_t v)
{
    // Values outside 16 bits wrap and are not clamped: 40000 becomes -25536.
    return static_cast<std::int16_t>(v);
}

} // namespace

void UI_WINDOW_OBJECT::ConvertToDisplay(UI_RECT &area, bool absolute)
{
    // The status is left alone as well, so the same rectangle can still be converted once a
    // display exists.
    if (!display) return;
    const UI_SCREEN &screen = *display;
    const bool textDisplay = screen.textMode != 0;
    if (flags & OBJF_PIXEL) status |= OBJS_CONVERTED;

    // Rectangles already in display units, and plain cells on the text display, need no scaling
    // and only have their far edges settled. Taking this branch for OBJS_CONVERTED also keeps a
    // second call on a graphics display from multiplying by the cell size again.
    if ((textDisplay && !(flags & OBJF_MINICELL)) || (status & OBJS_CONVERTED))
    {
        // A right edge of -1 with a left edge of 5 on an 80-column screen becomes 79. A negative
        // right edge that is not less than the left one is kept.
        if (relativeRegion.right < relativeRegion.left && relativeRegion.right < 0)
            area.right = Word(area.right + screen.columns);
        if (relativeRegion.bottom < relativeRegion.top && relativeRegion.bottom < 0)
            area.bottom = Word(area.bottom + screen.lines);
        // An area one pixel high stands for one line of text and grows to the text height. With a
        // cell height of 21 and spaces of 2 and 3 that is 16: at 100, a button grows upwards to
        // 85..100 and other objects grow downwards to 100..115.
        if ((status & OBJS_CONVERTED) && area.top == area.bottom)
        {
            const int lineHeight = screen.cellHeight - screen.spaceAbove - screen.spaceBelow;
            if (IsKindOf(ID_BUTTON))
                area.top = Word(area.bottom - lineHeight + 1);
            else
                area.bottom = Word(area.top + lineHeight - 1);
        }
        if (textDisplay && (status & OBJS_CONVERTED))
        {
            // Pixel coordinates of a graphics layout, read on the text display.
            area = {Word(area.left / 7), Word(area.top / 21), Word(area.right / 7), Word(area.bottom / 21)};
            // The area is in cells now: {70, 42, 139, 62} has become {10, 2, 19, 2}. An OBJF_PIXEL
            // object gets the bit back at each call, so it must be given its stored pixels, not an
            // earlier result.
            status &= ~OBJS_CONVERTED;
        }
        return;
    }

    // The old edges are copied because area is overwritten field by field below while later
    // formulas still need them.
    const std::int64_t left = area.left, top = area.top, right = area.right, bottom = area.bottom;
    const std::int64_t width = right - left + 1, height = bottom - top + 1;
    const std::int64_t nx = screen.miniNumeratorX, dx = screen.miniDenominatorX;
    const std::int64_t ny = screen.miniNumeratorY, dy = screen.miniDenominatorY;
    const std::int64_t cellWidth = screen.cellWidth, cellHeight = screen.cellHeight;

    if ((flags & OBJF_MINICELL) && textDisplay)
    {
        // The size is scaled apart from the position, so equal sizes give equal cell counts
        // wherever they stand. With a ratio of 1/10, 20..59 is 40 wide, w is 3 and the result is
        // 2..5. The floor of 0 keeps a tiny object one cell wide.
        const std::int64_t w = std::max<std::int64_t>(0, Nearest(width * nx, dx) - 1);
        const std::int64_t h = std::max<std::int64_t>(0, Nearest(height * ny, dy) - 1);
        area.left = Word(Nearest(left * nx, dx));
        area.top = Word(Nearest(top * ny, dy));
        area.right = Word(area.left + w);
        area.bottom = Word(area.top + h);
        // Without the flag the object also goes through the line-space step below, as a cell
        // object does.
        flags &= ~OBJF_MINICELL; // cells from now on
    }
    else if (flags & OBJF_MINICELL)
    {
        // Multiplying before dividing keeps fractions of a cell. With a ratio of 1/10 and cells 8
        // wide, 15..34 has width 20, w is 16, and the result is 12..27.
        const std::int64_t w = Nearest(width * nx * cellWidth, dx);
        const std::int64_t h = Nearest(height * ny * cellHeight, dy);
        area.left = Word(Nearest(left * nx * cellWidth, dx));
        area.top = Word(Nearest(top * ny * cellHeight, dy));
        // A negative size means the far edge counts from the other side of the screen. That edge
        // is then scaled by itself so that it stays negative for the wrap below: -10 gives -7 with
        // the same ratio, then 633 on 640 columns.
        area.right = Word(w < 0 ? Nearest(right * nx * cellWidth, dx) : area.left + w - 1);
        area.bottom = Word(h < 0 ? Nearest(bottom * ny * cellHeight, dy) : area.top + h - 1);
    }
    else
    {
        area.left = Word(left * cellWidth);
        area.top = Word(top * cellHeight);
        // The far edge takes the last pixel of its cell: with cells 8 wide, 2..4 becomes 16..39.
        // An edge of -1 stays -1, which the wrap below turns into the last column.
        area.right = Word(right * cellWidth + cellWidth - 1);
        area.bottom = Word(bottom * cellHeight + cellHeight - 1);
    }

    if (!absolute && !(flags & (OBJF_PIXEL | OBJF_MINICELL)))
    {
        area.top = Word(area.top + screen.spaceAbove);
        area.bottom = Word(area.bottom - screen.spaceBelow);
    }
    if (!textDisplay)
    {
        if (area.left < 0) area.left = Word(area.left + screen.columns);
        if (area.right < 0) area.right = Word(area.right + screen.columns);
        if (area.top < 0) area.top = Word(area.top + screen.lines);
        if (area.bottom < 0) area.bottom = Word(area.bottom + screen.lines);
        // From here on the edges are pixels, and this bit tells later calls and StoredRegion so.
        status |= OBJS_CONVERTED;
    }
}

UI_RECT UI_WINDOW_OBJECT::StoredRegion() const
{
    // A child is stored relative to its parent, while a top-level object has only its place on the
    // screen.
    UI_RECT area = parent ? relativeRegion : region;
    if (!display) return area;
    const UI_SCREEN &screen = *display;
    const bool converted = (status & OBJS_CONVERTED) != 0;

    if (parent && converted && !(flags & (OBJF_PIXEL | OBJF_FULL_REGION | OBJF_MINICELL)))
    {
        area.top = Word(area.top - screen.spaceAbove);
        area.bottom = Word(area.bottom + screen.spaceBelow);
    }
    // Text-display regions are in cells already, unconverted ones are still in stored units, and
    // pixel objects are stored in pixels.
    if (screen.textMode || !converted || (flags & (OBJF_MINICELL | OBJF_PIXEL)) == OBJF_PIXEL) return area;

    const std::int64_t width = area.right - area.left + 1, height = area.bottom - area.top + 1;
    // At least 1, so that a screen without a cell size does not cause a division by zero.
    const std::int64_t cellWidth = std::max<std::int64_t>(1, screen.cellWidth);
    const std::int64_t cellHeight = std::max<std::int64_t>(1, screen.cellHeight);
    if (flags & OBJF_MINICELL)
    {
        const std::int64_t nx = screen.miniNumeratorX, dx = screen.miniDenominatorX;
        const std::int64_t ny = screen.miniNumeratorY, dy = screen.miniDenominatorY;
        // The ratio is turned round here: multiply by the denominator, divide by the numerator.
        // With 1/10 and cells 8 wide, 12..27 has width 16, which gives 20, and left 12 gives 15,
        // so the result is 15..34 again.
        const std::int64_t w = Nearest(width * dx / cellWidth, nx);
        const std::int64_t h = Nearest(height * dy / cellHeight, ny);
        const std::int64_t left = Nearest(area.left * dx / cellWidth, nx);
        const std::int64_t bottom = Nearest(area.bottom * dy / cellHeight, ny);
        area = {Word(left), Word(bottom - h + 1), Word(left + w - 1), Word(bottom)};
    }
    else
    {
        const std::int32_t w = width / cellWidth, h = height / cellHeight;
        const std::int32_t left = area.left / cellWidth;
        const std::int32_t bottom = (area.bottom + 1) / cellHeight - 1;
        area = {Word(left), Word(bottom - h + 1), Word(left + w - 1), Word(bottom)};
    }
    return area;
}

// ---------------------------------------------------------------------------------------
// Maps
// ---------------------------------------------------------------------------------------

void UI_WINDOW_OBJECT::ClassChain(std::int16_t classId, std::int16_t chain[CLASS_CHAIN_LENGTH]) const
{
    const std::int16_t *end = objectIds + CLASS_CHAIN_LENGTH;
    // With objectIds {50, 40, 30, 20, 10} and classId 30 the chain is 30, 20, 10 and then
    // ID_WINDOW_OBJECT twice. The caller's array must have room for CLASS_CHAIN_LENGTH ids.
    const std::int16_t *position = std::find(objectIds, end, classId);
    chain[0] = classId;
    for (int i = 1; i < CLASS_CHAIN_LENGTH; ++i)
        chain[i] = position != end && position + i < end ? position[i] : ID_WINDOW_OBJECT;
}

EVENT_TYPE UI_WINDOW_OBJECT::TranslateEvent(const UI_EVENT &event, std::int16_t classId, bool keepRaw)
{
    // A repaint or a set-up, which no row names, needs no class chain: a window's start
    // hands out hundreds of them.
    if (!EventMapMayApply(eventMap, event)) return event.eventType;
    if (classId == 0) classId = objectIds[0];
    std::int16_t chain[CLASS_CHAIN_LENGTH];
    ClassChain(classId, chain);
    // The chain is passed id by id, so a change of CLASS_CHAIN_LENGTH must be carried into this
    // call and the one in ChoosePalette.
    const EVENT_TYPE code = EventMapLookup(eventMap, event, chain[0], chain[1], chain[2], chain[3], chain[4]);
    return keepRaw || code >= 100 ? code : RawEventType(event);
}

const UI_COLOR_SET *UI_WINDOW_OBJECT::ChoosePalette(EVENT_TYPE ccode, std::int16_t classId)
{
    const bool selectable = !(flags & OBJF_NON_SELECTABLE);
    // One base state is chosen and the first match wins. SYS_SHOW_CURRENT for an object that is
    // not itself current falls through to PALS_ACTIVE, as does any code while the parent is
    // current; otherwise the state stays 0.
    std::uint16_t state = 0;
    if (!selectable)
        state = PALS_NON_SELECTABLE;
    else if (ccode == SYS_SHOW_CURRENT && (status & OBJS_CURRENT))
        state = PALS_CURRENT;
    else if (ccode == SYS_SHOW_CURRENT || ccode == SYS_SHOW_ACTIVE || ccode == SYS_LOSE_CURRENT ||
             (parent && (parent->status & OBJS_CURRENT)))
        state = PALS_ACTIVE;
    if (selectable && (status & OBJS_SELECTED)) state |= PALS_SELECTED;

    // This id is a request, not a class: it becomes a state bit, and the lookup then goes on with
    // the object's own class.
    if (classId == ID_HIGHLIGHT_PALETTE)
    {
        state |= PALS_HOT_KEY;
        classId = 0;
    }
    if (classId == 0) classId = objectIds[0];
    std::int16_t chain[CLASS_CHAIN_LENGTH];
    ClassChain(classId, chain);
    return PaletteMapLookup(paletteMap, state, chain[0], chain[1], chain[2], chain[3], chain[4]);
}

// ---------------------------------------------------------------------------------------
// Display steps
// ---------------------------------------------------------------------------------------

void UI_WINDOW_OBJECT::PlatformInitClass() {}

void UI_WINDOW_OBJECT::PlatformApplySettings(std::int16_t)
{
    // An object that is not on the screen keeps OBJS_REDRAW clear, as ApplySettings left it. A
    // list item is marked before its parent handles the relayout.
    if (screenId != 0) status |= OBJS_REDRAW;
    if (parent && parent->screenId != 0 && IsKindOf(ID_LIST_ITEM))
        parent->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
}

// The position is left untouched, so the caller must have filled it in before the call.
void UI_WINDOW_OBJECT::PlatformMapPosition(UI_WINDOW_OBJECT *, const UI_EVENT &, UI_POINT &) {}
