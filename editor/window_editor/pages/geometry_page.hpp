// TWB_GEOMETRY_MANAGER: the object editor's shared page for the geometry constraints of
// an object with a parent. For each of the object's four edges and its width and height
// it shows which constraint of the parent's geometry manager governs it, and on OK
// removes, creates and updates those constraints (creating the parent's manager for the
// first one).
//
// Sections:
//   TWB_CONSTRAINT_ROW     what the page holds for one edge or size
//   TWB_GEOMETRY_MANAGER   the page
//   TWB_CONSTRAINT_LIST    the geometry manager's own page lists its constraints
#pragma once

#include "controls/vlist.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_BUTTON;

// ---------------------------------------------------------------------------------------
// TWB_CONSTRAINT_ROW
// ---------------------------------------------------------------------------------------

struct TWB_CONSTRAINT_ROW
{
    UI_CONSTRAINT *constraint = nullptr; // found or created; null when none
    std::int16_t type = 6;               // CONSTRAINT_NONE ... CONSTRAINT_DIMENSION
    UI_WINDOW_OBJECT *reference = nullptr; // a sibling; null: the parent
    std::int16_t value = 0;              // attachment offset or relative percentage
    std::int16_t stretch = 0;
    std::int16_t opposite = 0;
    std::int16_t centerVertical = 0;
    std::int16_t centerHorizontal = 0;
    std::int16_t minimum = 0;
    std::int16_t maximum = 0;
};

// ---------------------------------------------------------------------------------------
// TWB_GEOMETRY_MANAGER
// ---------------------------------------------------------------------------------------

class TWB_GEOMETRY_MANAGER : public UIW_WINDOW
{
public:
    static constexpr std::int16_t CONSTRAINT_NONE = 6;
    static constexpr std::int16_t CONSTRAINT_ATTACHMENT = 7;
    static constexpr std::int16_t CONSTRAINT_RELATIVE = 8;
    static constexpr std::int16_t CONSTRAINT_DIMENSION = 9;
    // The rows: the four edges (edge flag 1 << row), then width and height.
    static constexpr int ROW_WIDTH = 4;
    static constexpr int ROW_HEIGHT = 5;

    // The window "TWB_GEOMETRY_MANAGER" of the window editor's resource file, its fields
    // found; the side buttons get SideCallback. Null when it cannot be read.
    static TWB_GEOMETRY_MANAGER *Load();
    ~TWB_GEOMETRY_MANAGER() override;

    // Shows object's constraints: nothing for a null object or one without parent.
    void FillPage(UI_WINDOW_OBJECT *object);
    // Brings the parent's constraints in line with the page; 1 when that changed them.
    std::int16_t ApplyPage(UI_WINDOW_OBJECT *object);
    // Makes button (one of the four side buttons) the current side: the fields are saved
    // into the old side's row and show the new one's.
    void ShowSide(UI_WINDOW_OBJECT *button);
    // The fields into the row of button's side.
    void StoreSide(UI_WINDOW_OBJECT *button);
    // The side buttons' user function: ACT_ACTIVATE shows the side. The event code.
    static EVENT_TYPE SideCallback(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);

    // [SECTION] Fields
    UI_WINDOW_OBJECT *object = nullptr;
    UI_WINDOW_OBJECT *sideButtons[6] = {};   // fields 5-8; width and height have none
    UI_WINDOW_OBJECT *typeChoices[3] = {};   // fields 10, 11, 12
    UI_WINDOW_OBJECT *currentSide = nullptr;
    TWB_CONSTRAINT_ROW rows[6];
    UI_WINDOW_OBJECT *referenceCombo = nullptr; // 14
    UI_WINDOW_OBJECT *valueField = nullptr;     // 20
    UI_WINDOW_OBJECT *stretchBox = nullptr;     // 22
    UI_WINDOW_OBJECT *oppositeBox = nullptr;    // 23
    UI_WINDOW_OBJECT *centerVerticalBox = nullptr;   // 25
    UI_WINDOW_OBJECT *centerHorizontalBox = nullptr; // 24
    UI_WINDOW_OBJECT *limitWidthBox = nullptr;  // 54
    UI_WINDOW_OBJECT *limitHeightBox = nullptr; // 55
    UI_WINDOW_OBJECT *minimumWidth = nullptr;   // 29
    UI_WINDOW_OBJECT *maximumWidth = nullptr;   // 34
    UI_WINDOW_OBJECT *minimumHeight = nullptr;  // 31
    UI_WINDOW_OBJECT *maximumHeight = nullptr;  // 36

private:
    TWB_GEOMETRY_MANAGER();
    int RowOf(const UI_WINDOW_OBJECT *button) const;
};

// ---------------------------------------------------------------------------------------
// TWB_CONSTRAINT_LIST
// ---------------------------------------------------------------------------------------

// The constraints of a geometry manager in the order it applies them, one button per
// constraint (its appObject); the user moves them up and down. Stored or copied it is a
// plain vertical list.
class TWB_CONSTRAINT_LIST : public UIW_VT_LIST
{
public:
    // A bordered list without a compare function (window flags 0x0015) with a vertical
    // scroll bar.
    TWB_CONSTRAINT_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height);
    ~TWB_CONSTRAINT_LIST() override;
    const TRV_ICHAR *TypeName() const override;
    // The keys of the item lists: move up and move down (TWB_CMD_LIST_MOVE_UP, _DOWN) run
    // MoveUp and MoveDown; the rest is the vertical list's.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The current entry one place up (down), still current; the page is marked changed and
    // the file modified. -1 without an entry there.
    EVENT_TYPE MoveUp();
    EVENT_TYPE MoveDown();

private:
    EVENT_TYPE Moved(UI_WINDOW_OBJECT *entry);
};

// The value a relative constraint shows: numerator x 100 / denominator in 16 bits, 0 for
// a denominator of 0.
std::int16_t TWB_RelativePercentage(std::int16_t numerator, std::int16_t denominator);
