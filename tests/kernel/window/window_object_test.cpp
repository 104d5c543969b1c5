// The window object: fields after construction, accessors, region conversion on both
// displays, information requests, event translation and palettes along the class chain,
// and the life-cycle events of the base handler.
#include "kernel/window/window_object.hpp"

#include "window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace
{

using WindowObject = WINDOW_OBJECT_TEST;

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

TEST_F(WindowObject, ConstructorRegionTakesRawFarEdgesForNegativeOrEmptySizes)
{
    // An edge is computed from a size when the start is not negative and the size is positive;
    // otherwise the size is taken as the edge itself. Left 5 and width 10 give 5 + 10 - 1 = 14,
    // but left -20 keeps the 10. The two axes are decided apart: with top -3 the height 2 becomes
    // the bottom edge, while right is still 14.
    struct CASE
    {
        std::int16_t left, top, width, height;
        UI_RECT expected;
    } cases[] = {
        {5, 2, 10, 1, {5, 2, 14, 2}},
        {5, 2, 0, 1, {5, 2, 0, 2}},       // the width is the edge
        {-20, 2, 10, 1, {-20, 2, 10, 2}}, // a negative left keeps the raw width
        {5, -3, 10, 2, {5, -3, 14, 2}},
        {5, 2, -6, -1, {5, 2, -6, -1}}, // edges counted from the right and bottom
    };
    for (const CASE &c : cases)
    {
        UI_WINDOW_OBJECT object(c.left, c.top, c.width, c.height, 0, 0);
        EXPECT_EQ(object.region, c.expected) << c.left << "," << c.top << "," << c.width << "," << c.height
                                             << " gave " << Describe(object.region);
        EXPECT_EQ(object.relativeRegion, c.expected);
    }
}

TEST_F(WindowObject, FieldsAfterConstruction)
{
    // Set before construction, because the constructor takes its starting status from here.
    UI_WINDOW_OBJECT::defaultStatus = OBJS_IN_CALLBACK;
    UI_WINDOW_OBJECT object(1, 1, 5, 1, OBJF_BORDER | OBJF_CHECK_CANCELLED | OBJF_NO_VALUE, OBJA_NO_MOVE);

    EXPECT_EQ(object.flags, OBJF_BORDER | OBJF_CHECK_CANCELLED | OBJF_NO_VALUE);
    EXPECT_EQ(object.advancedFlags, OBJA_NO_MOVE);
    // The default status is joined by the bits for the two flags that have a status bit of the
    // same name. OBJF_BORDER adds nothing.
    EXPECT_EQ(object.status, OBJS_IN_CALLBACK | OBJS_CHECK_CANCELLED | OBJS_NO_VALUE);
    EXPECT_EQ(object.objectId, ID_WINDOW_OBJECT);
    // The whole chain is filled with the base id, and classes pushed later displace these entries.
    for (std::int16_t id : object.objectIds)
        EXPECT_EQ(id, ID_WINDOW_OBJECT);
    // The maps are compared by address: a new object points at the shared default tables.
    EXPECT_EQ(object.eventMap, DEFAULT_EVENT_MAP);
    EXPECT_EQ(object.hotKeyMap, DEFAULT_HOT_KEY_MAP);
    EXPECT_EQ(object.paletteMap, DEFAULT_PALETTE_MAP);
    EXPECT_EQ(object.font, 1);
    EXPECT_EQ(object.screenId, 0);
    EXPECT_EQ(object.parent, nullptr);
    EXPECT_EQ(object.numberId, 0);
    EXPECT_EQ(object.stringId[0], 0);
    EXPECT_EQ(object.hotKey, 0);
    EXPECT_EQ(object.palette, nullptr);
    EXPECT_EQ(object.userCallback, nullptr);
    EXPECT_EQ(object.appObjectName, nullptr);
    EXPECT_EQ(std::u16string(object.TypeName()), u"UI_WINDOW_OBJECT");
    EXPECT_EQ(object.Factory(), &UI_WINDOW_OBJECT::New);
    EXPECT_EQ(object.CheckValue(true), 0);
    EXPECT_EQ(object.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0), SYS_SHOW_ACTIVE), 0);
}

// These values hold until a test changes the statics, so the test needs them untouched when it
// starts. The two tables are not null but begin with the ID_END row, so a lookup ends at once
// without a special case.
TEST_F(WindowObject, StaticsStartAsTheLibraryGivesThem)
{
    EXPECT_EQ(UI_WINDOW_OBJECT::repeatRate, 7);
    EXPECT_EQ(UI_WINDOW_OBJECT::repeatDelay, 50);
    EXPECT_EQ(UI_WINDOW_OBJECT::doubleClickRate, 50);
    EXPECT_EQ(UI_WINDOW_OBJECT::defaultHotKeyMap, DEFAULT_HOT_KEY_MAP);
    EXPECT_EQ(UI_WINDOW_OBJECT::errorPaletteMap, ERROR_PALETTE_MAP);
    ASSERT_NE(UI_WINDOW_OBJECT::objectTable, nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::objectTable[0].value, ID_END);
    EXPECT_EQ(UI_WINDOW_OBJECT::userTable[0].value, ID_END);
}

// ---------------------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------------------

TEST_F(WindowObject, HotKeyFromTextSkipsDoubledMarks)
{
    // A mark is & or ~, and two equal marks in a row are skipped as a pair. The first single mark
    // gives the character after it in lower case: in a&&b&C the pair is passed over and C gives c.
    // A mark at the end has no character after it and gives 0.
    struct CASE
    {
        const TRV_ICHAR *text;
        std::uint16_t key;
    } cases[] = {
        {u"&File", u'f'}, {u"Save &As", u'a'}, {u"~Quit", u'q'}, {u"&&File", 0}, {u"a&&b&C", u'c'},
        {u"~~x~Y", u'y'}, {u"End&", 0},        {u"plain", 0},    {nullptr, 0},
    };
    UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
    for (const CASE &c : cases)
    {
        // Starts from another key, so the cases that give 0 show that the field is cleared and not
        // left alone.
        object.hotKey = 'z';
        // The failure text copies five units from the case, so a text needs at least five, its
        // terminator included; End& has exactly that many.
        EXPECT_EQ(object.HotKeyFromText(c.text), c.key)
            << (c.text ? std::string(c.text, c.text + 5) : "null");
        EXPECT_EQ(object.hotKey, c.key);
    }
}

// A null text changes nothing and gives back the field. The field has room for 31 units and the
// terminator, so the 31 x's are kept whole and the 40 y's lose nine.
TEST_F(WindowObject, StringIdIsCutToItsField)
{
    UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
    EXPECT_EQ(object.SetStringId(nullptr), object.stringId);
    EXPECT_EQ(object.stringId[0], 0);

    const std::u16string exact(31, u'x');
    object.SetStringId(exact.c_str());
    EXPECT_EQ(std::u16string(object.stringId), exact);

    // A longer text must not run past the field into the fields after it.
    const std::uint16_t hotKeyBefore = object.SetHotKey(u'h');
    object.SetStringId(std::u16string(40, u'y').c_str());
    EXPECT_EQ(std::u16string(object.stringId), std::u16string(31, u'y'));
    EXPECT_EQ(object.hotKey, hotKeyBefore);
}

// Zero cannot be stored through SetNumberId or SetHotKey, as it asks for the present value. For
// SetFont the asking value is 0xFFFF.
TEST_F(WindowObject, SettersWithZeroOnlyRead)
{
    UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
    EXPECT_EQ(object.SetNumberId(12), 12);
    EXPECT_EQ(object.SetNumberId(0), 12);
    EXPECT_EQ(object.SetHotKey(u'k'), u'k');
    EXPECT_EQ(object.SetHotKey(0), u'k');

    // The font number changes; the literal-marks bit stays as it was.
    object.font = 0x1002;
    // Bit 0x1000 belongs to the object and is not taken from the argument: 0x1002 with font 3
    // gives 0x1003, and further down 0x1005 put over 2 gives 5 without the bit.
    EXPECT_EQ(object.SetFont(3), 0x1003);
    EXPECT_EQ(object.SetFont(0xFFFF), 0x1003);
    object.font = 2;
    EXPECT_EQ(object.SetFont(0x1005), 5);
}

// PushObjectId returns the id now in front. The repeated call and the call with zero both give
// ID_NUMBER, which shows that they did not push.
TEST_F(WindowObject, ClassChainTakesNewIdsInFront)
{
    UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
    EXPECT_EQ(object.PushObjectId(ID_STRING), ID_STRING);
    EXPECT_EQ(object.PushObjectId(ID_NUMBER), ID_NUMBER);
    EXPECT_EQ(object.PushObjectId(ID_STRING), ID_NUMBER); // already there: nothing moves
    EXPECT_EQ(object.PushObjectId(0), ID_NUMBER);
    const std::int16_t twoIds[] = {ID_NUMBER, ID_STRING, 18, 18, 18};
    // Two pushes moved the base ids back by two places, so three of the five remain.
    EXPECT_TRUE(std::equal(std::begin(twoIds), std::end(twoIds), object.objectIds));

    // Four more pushes make six class ids for five places. The base ids drop out first, and
    // ID_STRING, the oldest of the others, follows.
    for (std::int16_t id : {ID_INTEGER, ID_LIST_ITEM, ID_STATUS_ITEM, ID_MENU})
        object.PushObjectId(id);
    const std::int16_t full[] = {ID_MENU, ID_STATUS_ITEM, ID_LIST_ITEM, ID_INTEGER, ID_NUMBER};
    EXPECT_TRUE(std::equal(std::begin(full), std::end(full), object.objectIds));
    EXPECT_EQ(object.IsKindOf(ID_NUMBER), 1);
    EXPECT_EQ(object.IsKindOf(ID_STRING), 0); // dropped out at the back
    // IsKindOf looks at the chain alone, so even the base class is no longer reported once its
    // entries have been pushed out.
    EXPECT_EQ(object.IsKindOf(ID_WINDOW_OBJECT), 0);
}

// RootObject climbs to the object without a parent. With true it stops at the first object that
// has OBJA_CHILD_WINDOW, starting with the object itself, and falls back on the top one when there
// is none.
TEST_F(WindowObject, RootAndActiveStateFollowTheParentChain)
{
    UI_WINDOW_OBJECT root(0, 0, 40, 10, 0, 0);
    UI_WINDOW_OBJECT childWindow(0, 0, 20, 5, 0, OBJA_CHILD_WINDOW);
    UI_WINDOW_OBJECT field(0, 0, 5, 1, 0, 0);
    childWindow.parent = &root;
    field.parent = &childWindow;

    EXPECT_EQ(field.RootObject(), &root);
    EXPECT_EQ(field.RootObject(true), &childWindow);
    EXPECT_EQ(childWindow.RootObject(true), &childWindow);
    EXPECT_EQ(root.RootObject(true), &root);

    // The top of the chain decides first: while root is not current, the field is inactive
    // whatever its own status. After that the field's own OBJS_CURRENT chooses between current and
    // active. childWindow is not marked current at any point, so its status has no say.
    EXPECT_EQ(field.ActiveStateCode(), SYS_SHOW_INACTIVE);
    field.status |= OBJS_CURRENT;
    EXPECT_EQ(field.ActiveStateCode(), SYS_SHOW_INACTIVE); // its window is not current
    root.status |= OBJS_CURRENT;
    EXPECT_EQ(field.ActiveStateCode(), SYS_SHOW_CURRENT);
    field.status &= ~OBJS_CURRENT;
    EXPECT_EQ(field.ActiveStateCode(), SYS_SHOW_ACTIVE);
    EXPECT_EQ(root.ActiveStateCode(), SYS_SHOW_CURRENT);
}

// The field's own 2, 1 has no part in its place: PlaceChild gives it the window's rectangle for
// both regions, with right 10 + 20 - 1 = 29 and bottom 5 + 8 - 1 = 12. A client position is
// counted from the window's corner, so 15, 7 becomes 5, 2.
TEST_F(WindowObject, PlacementAndClientPositionUseTheRelativeRegion)
{
    UI_WINDOW_OBJECT window(10, 5, 20, 8, 0, 0);
    UI_WINDOW_OBJECT field(2, 1, 5, 1, 0, 0);
    window.PlaceChild(&field);
    EXPECT_EQ(field.region, (UI_RECT{10, 5, 29, 12}));
    EXPECT_EQ(field.clipRegion, (UI_RECT{10, 5, 29, 12}));

    UI_POINT out{};
    window.ToClientPosition(UI_POINT{15, 7}, out);
    EXPECT_EQ(out.column, 5);
    EXPECT_EQ(out.line, 2);
}

// ---------------------------------------------------------------------------------------
// Region conversion
// ---------------------------------------------------------------------------------------

TEST_F(WindowObject, ConvertsStoredRegionsToDisplayCoordinates)
{
    // For child cells, left is 2 * 8 = 16, top is 1 * 16 + 2 = 18, right is (11 + 1) * 8 - 1 = 95
    // and bottom is (1 + 1) * 16 - 1 - 2 = 29. An absolute region has no two-pixel gaps, so the
    // same line runs from 16 to 31.
    struct CASE
    {
        const char *what;
        bool textDisplay;
        std::uint16_t flags;
        // A region one pixel high grows to the 12 pixels of a text line, 16 - 2 - 2. The plain
        // object keeps its top and ends at 20 + 12 - 1 = 31, while the button keeps its bottom at
        // 20 and starts at 20 - 12 + 1 = 9.
        bool button, withParent, absolute;
        UI_RECT stored, expected;
        // Stays false on the text display even where the region changes, because the result is in
        // cells. There mini-cells are divided by ten: 30 gives 3, and 49 gives (49 + 1) / 10 - 1 =
        // 4.
        bool converted; // OBJS_CONVERTED afterwards
    } cases[] = {
        // Graphics display: cells of 8 x 16 pixels, text lines 2 + 2 pixels shorter.
        {"child cells", false, 0, false, true, false, {2, 1, 11, 1}, {16, 18, 95, 29}, true},
        {"absolute cells", false, 0, false, false, true, {2, 1, 11, 1}, {16, 16, 95, 31}, true},
        {"right from the edge", false, 0, false, true, false, {2, 1, -3, 1}, {16, 18, 623, 29}, true},
        {"bottom from the edge", false, 0, false, true, false, {2, 1, 11, -2}, {16, 18, 95, 461}, true},
        {"mini-cells", false, OBJF_MINICELL, false, true, false, {30, 10, 49, 19}, {24, 16, 39, 31}, true},
        {"one pixel high", false, OBJF_PIXEL, false, true, false, {10, 20, 109, 20}, {10, 20, 109, 31}, true},
        {"one pixel high button",
         false,
         OBJF_PIXEL,
         true,
         true,
         false,
         {10, 20, 109, 20},
         {10, 9, 109, 20},
         true},
        {"pixels", false, OBJF_PIXEL, false, true, false, {10, 20, 109, 40}, {10, 20, 109, 40}, true},
        // Text display: 80 x 25 cells.
        {"text cells", true, 0, false, true, false, {5, 2, 14, 2}, {5, 2, 14, 2}, false},
        {"text right from the edge", true, 0, false, true, false, {5, 2, -5, 2}, {5, 2, 75, 2}, false},
        {"text bottom from the edge", true, 0, false, true, false, {5, 2, 14, -3}, {5, 2, 14, 22}, false},
        {"text mini-cells", true, OBJF_MINICELL, false, true, false, {30, 20, 49, 29}, {3, 2, 4, 2}, false},
        {"text pixels", true, OBJF_PIXEL, false, true, false, {70, 42, 139, 62}, {10, 2, 19, 2}, false},
    };
    for (const CASE &c : cases)
    {
        UI_WINDOW_OBJECT::display = c.textDisplay ? &textScreen : &graphicsScreen;
        UI_WINDOW_OBJECT parent(0, 0, 80, 25, 0, 0);
        UI_WINDOW_OBJECT object(0, 0, 1, 1, c.flags, 0);
        // The conversion knows a button by the class chain, so pushing the id is enough and no
        // button object is needed.
        if (c.button) object.PushObjectId(ID_BUTTON);
        if (c.withParent) object.parent = &parent;
        object.relativeRegion = c.stored;

        object.ConvertToDisplay(object.relativeRegion, c.absolute);
        EXPECT_EQ(object.relativeRegion, c.expected) << c.what << " gave " << Describe(object.relativeRegion);
        EXPECT_EQ((object.status & OBJS_CONVERTED) != 0, c.converted) << c.what;
    }
}

// For the left edge, 30 * 8 * 100000000 is 24,000,000,000, while 32 bits hold at most
// 4,294,967,295. The results have to equal those of the ordinary ratio, both to the display and
// back through StoredRegion.
TEST_F(WindowObject, LargeMiniCellRatiosDoNotOverflow)
{
    // One tenth, written with large terms: the products pass 32 bits.
    graphicsScreen.miniNumeratorX = graphicsScreen.miniNumeratorY = 100000000;
    graphicsScreen.miniDenominatorX = graphicsScreen.miniDenominatorY = 1000000000;
    UI_WINDOW_OBJECT::display = &graphicsScreen;
    UI_WINDOW_OBJECT parent(0, 0, 80, 25, 0, 0);
    UI_WINDOW_OBJECT object(0, 0, 1, 1, OBJF_MINICELL, 0);
    object.parent = &parent;
    object.relativeRegion = {30, 10, 49, 19};
    object.ConvertToDisplay(object.relativeRegion, false);
    EXPECT_EQ(object.relativeRegion, (UI_RECT{24, 16, 39, 31})) << Describe(object.relativeRegion);
    EXPECT_EQ(object.StoredRegion(), (UI_RECT{30, 10, 49, 19})) << Describe(object.StoredRegion());
}

// The constructor gives 30, 20, 49, 29, and the division by ten gives 3, 2, 4, 2. The mini-cell
// flag has to go with that change: if it stayed, the second conversion would divide again and turn
// left 3 into 0.
TEST_F(WindowObject, MiniCellsOnTheTextDisplayBecomeCells)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    UI_WINDOW_OBJECT object(30, 20, 20, 10, OBJF_MINICELL | OBJF_BORDER, 0);
    object.ConvertToDisplay(object.relativeRegion, false);
    EXPECT_EQ(object.flags, OBJF_BORDER); // stored from now on in cells
    // A second conversion leaves cells alone.
    object.ConvertToDisplay(object.relativeRegion, false);
    EXPECT_EQ(object.relativeRegion, (UI_RECT{3, 2, 4, 2}));
}

// The test sets no display. The region stays in cells and must not be marked as converted, or the
// cells would later be taken for pixels.
TEST_F(WindowObject, ConversionWithoutDisplayChangesNothing)
{
    UI_WINDOW_OBJECT object(2, 1, 10, 1, 0, 0);
    object.ConvertToDisplay(object.relativeRegion, false);
    EXPECT_EQ(object.relativeRegion, (UI_RECT{2, 1, 11, 1}));
    EXPECT_EQ(object.status & OBJS_CONVERTED, 0);
}

// ---------------------------------------------------------------------------------------
// Information requests
// ---------------------------------------------------------------------------------------

TEST_F(WindowObject, FlagAndStatusRequestsAnswerOnlyForTheirOwnClass)
{
    UI_WINDOW_OBJECT object(0, 0, 1, 1, OBJF_BORDER, 0);
    // With no data pointer the answer is the address of the object's own word. With one, as
    // further down, the value is copied into it and the data pointer comes back.
    EXPECT_EQ(object.Query(QUERY_GET_FLAGS, nullptr, 0), &object.flags);
    EXPECT_EQ(object.Query(QUERY_GET_STATUS, nullptr, ID_WINDOW_OBJECT), &object.status);

    // Differs from the object's flags, so a request refused for its class id shows that it wrote
    // nothing.
    std::uint16_t word = 0x7777;
    EXPECT_EQ(object.Query(QUERY_GET_FLAGS, &word, ID_STRING), nullptr);
    EXPECT_EQ(word, 0x7777);
    EXPECT_EQ(object.Query(QUERY_GET_FLAGS, &word, 0), &word);
    EXPECT_EQ(word, OBJF_BORDER);

    // Setting adds bits and clearing removes them, and the other bits survive: border is joined by
    // support and mini-cell, and taking border and mini-cell away then leaves support.
    std::uint16_t bits = OBJF_SUPPORT | OBJF_MINICELL;
    EXPECT_EQ(object.Query(QUERY_SET_FLAGS, &bits, ID_STRING), nullptr);
    EXPECT_EQ(object.flags, OBJF_BORDER);
    object.Query(QUERY_SET_FLAGS, &bits, 0);
    EXPECT_EQ(object.flags, OBJF_BORDER | OBJF_SUPPORT | OBJF_MINICELL);
    bits = OBJF_BORDER | OBJF_MINICELL;
    object.Query(QUERY_CLEAR_FLAGS, &bits, 0);
    EXPECT_EQ(object.flags, OBJF_SUPPORT);

    bits = OBJS_SELECTED | OBJS_CHANGED;
    object.Query(QUERY_SET_STATUS, &bits, 0);
    // Exact equality also shows that the flag requests above left the status alone.
    EXPECT_EQ(object.status, OBJS_SELECTED | OBJS_CHANGED);
    bits = OBJS_CHANGED;
    EXPECT_EQ(object.Query(QUERY_CLEAR_STATUS, &bits, ID_BUTTON), nullptr);
    object.Query(QUERY_CLEAR_STATUS, &bits, 0);
    EXPECT_EQ(object.status, OBJS_SELECTED);
}

// Number ids have to be equal. String ids are compared without regard to case but over their full
// length, so field_10 does not match FIELD_1. A null text finds nothing.
TEST_F(WindowObject, FindRequestsMatchNumberAndStringIds)
{
    UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
    object.SetNumberId(7);
    object.SetStringId(u"FIELD_1");
    std::uint16_t seven = 7, eight = 8;
    EXPECT_EQ(object.Query(QUERY_FIND_NUMBER_ID, &seven), &object);
    EXPECT_EQ(object.Query(QUERY_FIND_NUMBER_ID, &eight), nullptr);
    // The cast is needed to pass a literal as request data. The request has to leave the text
    // unchanged, since writing to a string literal is undefined.
    EXPECT_EQ(object.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"field_1")), &object);
    EXPECT_EQ(object.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"field_10")), nullptr);
    EXPECT_EQ(object.Query(QUERY_FIND_STRING_ID, nullptr), nullptr);
}

TEST_F(WindowObject, OtherRequests)
{
    UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
    // Wider than 16 bits, so an answer cut to a 16-bit word would show.
    object.screenId = 0x12345;
    std::int32_t id = 0;
    EXPECT_EQ(object.Query(QUERY_GET_SCREEN_ID, &id), &id);
    EXPECT_EQ(id, 0x12345);

    int data = 0;
    // The request sets or clears OBJS_REDRAW by the screen id and does not just add it: once the
    // id is 0, the second call removes the bit set here.
    EXPECT_EQ(object.Query(QUERY_FLAGS_CHANGED, &data), &data);
    EXPECT_NE(object.status & OBJS_REDRAW, 0); // on the screen: drawn again
    object.screenId = 0;
    object.Query(QUERY_FLAGS_CHANGED, nullptr);
    EXPECT_EQ(object.status & OBJS_REDRAW, 0);

    // A request that the base class does not answer gives null and not the data pointer, so a
    // caller that passed data can tell the two apart.
    for (std::int16_t request : {0, 11, 16, 24, 1003, 9999})
        EXPECT_EQ(object.Query(request, &data), nullptr) << request;
}

TEST_F(WindowObject, InitialisationRestoresTheClassDefaults)
{
    UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
    UI_WINDOW_OBJECT parent(0, 0, 1, 1, 0, 0);
    // objectId and the chain are separate fields, so both are changed here and both have to be
    // restored. The request drops the parent link as well, so a parent has to be set after it and
    // not before.
    object.PushObjectId(ID_BUTTON);
    object.objectId = ID_BUTTON;
    object.parent = &parent;
    object.font = 7;
    // Empty but for its end row, as just its address is compared.
    const UI_EVENT_BINDING ownMap[] = {{ID_END, 0, 0, 0, 0}};
    object.eventMap = ownMap;

    object.Query(QUERY_INIT_CLASS, nullptr);
    EXPECT_EQ(object.objectId, ID_WINDOW_OBJECT);
    EXPECT_EQ(object.objectIds[0], ID_WINDOW_OBJECT);
    EXPECT_EQ(object.parent, nullptr);
    EXPECT_EQ(object.font, 1);
    EXPECT_EQ(object.eventMap, ownMap); // a map of the object's own stays
}

// ---------------------------------------------------------------------------------------
// Event translation and palettes
// ---------------------------------------------------------------------------------------

UI_EVENT Key(std::uint16_t code, std::uint16_t modifiers = 0)
{
    UI_EVENT event(DEV_KEYBOARD, code);
    event.modifierFlags = modifiers;
    return event;
}

// The search starts at the class asked for and goes down the chain; class 0 starts at the front.
// Ctrl+Tab is found at the window's level behind the window manager. F3 is bound in front of the
// base level, so a search that starts at the base misses it.
TEST_F(WindowObject, TranslateEventFollowsTheChainFromTheAskingClass)
{
    UI_WINDOW_OBJECT desktop(0, 0, 80, 25, 0, 0);
    // Pushed in this order, the window manager stands in front of the window, and the window in
    // front of the base ids.
    desktop.PushObjectId(ID_WINDOW);
    desktop.PushObjectId(ID_WINDOW_MANAGER);
    UI_WINDOW_OBJECT plain(0, 0, 1, 1, 0, 0);
    const UI_EVENT f3 = Key(0x3D00), space = Key(0x3920), enter = Key(0x1C0D),
                   ctrlTab = Key(0x9400, MODIFIER_CTRL);
    struct CASE
    {
        // A key without a match comes back as DEV_KEYBOARD. keepRaw changes the answer for F3, but
        // Enter is translated without it. The plain object has no button in its chain, yet asking
        // with ID_BUTTON uses the button's keys. A logical event passes unchanged even with F3's
        // code, since its type is already the answer.
        const char *what;
        UI_WINDOW_OBJECT *object;
        UI_EVENT event;
        std::int16_t classId;
        bool keepRaw;
        EVENT_TYPE expected;
    } cases[] = {
        {"F3 kept raw", &desktop, f3, 0, true, SYS_CLOSE},
        {"F3 not kept", &desktop, f3, 0, false, DEV_KEYBOARD},
        {"F3 from the base level", &desktop, f3, ID_WINDOW_OBJECT, true, DEV_KEYBOARD},
        {"Enter from the window level", &desktop, enter, ID_WINDOW, false, ACT_ACTIVATE},
        {"Ctrl+Tab in the desktop is the window's", &desktop, ctrlTab, 0, true, ACT_NEXT_CHILD},
        {"Space asked as a button", &plain, space, ID_BUTTON, false, ACT_ACTIVATE},
        {"Space in a plain object", &plain, space, 0, false, DEV_KEYBOARD},
        {"a logical event", &plain, UI_EVENT(ACT_MOVE, 0x3D00), 0, false, ACT_MOVE},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(c.object->TranslateEvent(c.event, c.classId, c.keepRaw), c.expected) << c.what;
}

// Rows are counted from 1, so number has to be at least 1 and within the table. The result is an
// address, so the test below checks which row was chosen and not whether two rows have equal
// colours.
const UI_COLOR_SET *Row(int number)
{
    return &DEFAULT_PALETTE_MAP[number - 1].colours;
}

TEST_F(WindowObject, ChoosePaletteBuildsTheStateFromStatusAndDrawCode)
{
    // Current from the start, but it affects a case just when the object gets it as its parent.
    UI_WINDOW_OBJECT window(0, 0, 1, 1, 0, 0);
    window.status |= OBJS_CURRENT;
    struct CASE
    {
        // The minimize button takes row 41 under a current window and row 42 without one.
        // SYS_LOSE_CURRENT gives row 41 even without the parent, as an active object would get. A
        // class id picks another colour for the same object: the active button gives row 7 for its
        // hot key and row 53 for dark grey.
        const char *what;
        std::int16_t kind;
        std::uint16_t flags, status;
        bool inCurrentWindow;
        EVENT_TYPE ccode;
        std::int16_t classId;
        int row;
    } cases[] = {
        {"current string field", ID_STRING, 0, OBJS_CURRENT, false, SYS_SHOW_CURRENT, 0, 16},
        {"current non-selectable string", ID_STRING, OBJF_NON_SELECTABLE, OBJS_CURRENT | OBJS_SELECTED, false,
         SYS_SHOW_CURRENT, 0, 15},
        {"current button", ID_BUTTON, 0, OBJS_CURRENT, false, SYS_SHOW_CURRENT, 0, 6},
        {"selected inactive button", ID_BUTTON, 0, OBJS_SELECTED, false, SYS_SHOW_INACTIVE, 0, 4},
        {"hot key of an active button", ID_BUTTON, 0, 0, false, SYS_SHOW_ACTIVE, ID_HIGHLIGHT_PALETTE, 7},
        {"minimize button in a current window", ID_MINIMIZE_BUTTON, 0, 0, true, SYS_SHOW_INACTIVE, 0, 41},
        {"minimize button elsewhere", ID_MINIMIZE_BUTTON, 0, 0, false, SYS_SHOW_INACTIVE, 0, 42},
        {"losing the focus is active", ID_MINIMIZE_BUTTON, 0, 0, false, SYS_LOSE_CURRENT, 0, 41},
        {"an edge colour", ID_BUTTON, 0, 0, false, SYS_SHOW_ACTIVE, PALID_DARK_GREY, 53},
    };
    for (const CASE &c : cases)
    {
        UI_WINDOW_OBJECT object(0, 0, 1, 1, c.flags, 0);
        object.PushObjectId(c.kind);
        // Assigned and not added, so bits that the constructor derived from the flags cannot blur
        // the case.
        object.status = c.status;
        if (c.inCurrentWindow) object.parent = &window;
        EXPECT_EQ(object.ChoosePalette(c.ccode, c.classId), Row(c.row)) << c.what;
    }
}

// ---------------------------------------------------------------------------------------
// Life-cycle events
// ---------------------------------------------------------------------------------------

TEST_F(WindowObject, SetupNumbersUnnumberedObjectsThroughTheRoot)
{
    // The root's numberId is the counter. The first unnumbered child gets 1, and after three such
    // children the root holds 4, the next number to give out.
    UI_WINDOW_OBJECT root(0, 0, 40, 10, 0, 0);
    UI_WINDOW_OBJECT first(0, 0, 5, 1, 0, 0), second(0, 1, 5, 1, 0, 0), named(0, 2, 5, 1, 0, 0);
    UI_WINDOW_OBJECT numbered(0, 3, 5, 1, 0, 0);
    for (UI_WINDOW_OBJECT *child : {&first, &second, &named, &numbered})
        child->parent = &root;
    named.SetStringId(u"NAME");
    // An object that has a number keeps it and does not move the counter, even though 40 is
    // larger.
    numbered.SetNumberId(40);

    // The order of the events decides the numbers. The named object takes number 3 but keeps its
    // own string id; the generated text goes to objects whose string id is empty.
    for (UI_WINDOW_OBJECT *child : {&first, &second, &named, &numbered})
        EXPECT_EQ(child->HandleEvent(UI_EVENT(SYS_SETUP, 0)), SYS_SETUP);
    EXPECT_EQ(first.numberId, 1);
    EXPECT_EQ(std::u16string(first.stringId), u"FIELD_1");
    EXPECT_EQ(second.numberId, 2);
    EXPECT_EQ(std::u16string(second.stringId), u"FIELD_2");
    EXPECT_EQ(named.numberId, 3);
    EXPECT_EQ(std::u16string(named.stringId), u"NAME");
    EXPECT_EQ(numbered.numberId, 40);
    EXPECT_EQ(root.numberId, 4);

    root.HandleEvent(UI_EVENT(SYS_SETUP, 0)); // a top-level object is not numbered
    EXPECT_EQ(root.numberId, 4);
}

// The children are set up before the window, so their results cannot depend on its region having
// been converted. The window has no parent and is converted without line gaps: right is 40 * 8 - 1
// = 319 and bottom is 10 * 16 - 1 = 159.
TEST_F(WindowObject, SetupConvertsTheRegion)
{
    UI_WINDOW_OBJECT::display = &graphicsScreen;
    UI_WINDOW_OBJECT window(0, 0, 40, 10, 0, 0), field(2, 1, 10, 1, 0, 0),
        bar(0, 0, 10, 1, OBJF_FULL_REGION, 0);
    field.parent = &window;
    bar.parent = &window;
    field.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    bar.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    EXPECT_EQ(field.relativeRegion, (UI_RECT{16, 18, 95, 29}));
    EXPECT_EQ(bar.relativeRegion, (UI_RECT{0, 0, 79, 15})); // full region: no line spacing
    EXPECT_EQ(window.relativeRegion, (UI_RECT{0, 0, 319, 159}));
}

// The window has to be attached first, because the field takes both its screen id and its region
// from it. The pop-up and the child window get ids of their own through their advanced flags, 3
// and 4 after the window's 2.
TEST_F(WindowObject, AttachGivesScreenIdsAndPlaces)
{
    UI_WINDOW_OBJECT window(10, 5, 20, 8, 0, 0);
    UI_WINDOW_OBJECT field(0, 0, 5, 1, 0, 0), popUp(0, 0, 5, 3, 0, OBJA_TEMPORARY);
    UI_WINDOW_OBJECT childWindow(0, 0, 5, 3, 0, OBJA_CHILD_WINDOW);
    for (UI_WINDOW_OBJECT *child : {&field, &popUp, &childWindow})
        child->parent = &window;

    EXPECT_EQ(window.HandleEvent(UI_EVENT(SYS_ATTACH, 0)), SYS_ATTACH);
    EXPECT_EQ(window.screenId, 2); // the first id given out
    EXPECT_EQ(window.region, window.relativeRegion);
    EXPECT_EQ(window.clipRegion, window.relativeRegion);
    EXPECT_NE(window.status & OBJS_REDRAW, 0);

    field.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    popUp.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    // A relayout gives an id to an object that has none, just as an attach does.
    childWindow.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(field.screenId, 2);
    EXPECT_EQ(field.region, window.relativeRegion); // placed by its parent
    EXPECT_EQ(popUp.screenId, 3);
    EXPECT_EQ(popUp.region, popUp.relativeRegion); // places itself
    EXPECT_EQ(childWindow.screenId, 4);

    popUp.HandleEvent(UI_EVENT(SYS_ATTACH, 0)); // a second attach keeps the id
    EXPECT_EQ(popUp.screenId, 3);
    // Detaching sets the id back to 0, the value of an object that is not on the screen.
    EXPECT_EQ(popUp.HandleEvent(UI_EVENT(SYS_DETACH, 0)), SYS_DETACH);
    EXPECT_EQ(popUp.screenId, 0);
    // An event that the base handler does not treat gives SYS_NONE, where the handled ones above
    // give their own type.
    EXPECT_EQ(popUp.HandleEvent(UI_EVENT(ACT_HELP, 0)), SYS_NONE);
}

} // namespace
