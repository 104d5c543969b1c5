// UIW_SCROLL_BAR: the scroll bar and the slider. A window whose members are its own
// buttons: two arrows (support objects) and a thumb (its one child). It keeps a scroll
// state and turns presses on the arrows and the track, thumb drags and, for sliders,
// keys into scroll events.
//
// As a support object of a window (vertical bar, horizontal bar, the corner between
// them) it registers with the window, sends its scroll events there, and places its thumb
// when the window sends back the new state. Free-standing (a bar or slider placed like a
// field) it sends its scroll events to itself and reports each change to its user
// function.
//
// Sections:
//   Scroll flags     SCRF_ kinds
//   UIW_SCROLL_BAR   construction, the virtual operations, settings, fields
//
// Sources: scroll_bar.cpp (construction, Query, settings, the stored record),
// scroll_bar_display.cpp (layout, Draw, HandleEvent: scrolling, presses, the drag and the
// repeat), scroll_button.hpp (the buttons).
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_SCROLL_BUTTON;

// ---------------------------------------------------------------------------------------
// Scroll flags
// ---------------------------------------------------------------------------------------

// The kinds in use are exactly vertical bar, horizontal bar, vertical slider, horizontal
// slider and corner.
inline constexpr std::uint16_t SCRF_CORNER = 0x0001; // between a window's two bars: no buttons
inline constexpr std::uint16_t SCRF_VERTICAL = 0x0002;
inline constexpr std::uint16_t SCRF_HORIZONTAL = 0x0004;
inline constexpr std::uint16_t SCRF_SLIDER = 0x0008; // thumb only; a vertical one counts upwards

// ---------------------------------------------------------------------------------------
// UIW_SCROLL_BAR
// ---------------------------------------------------------------------------------------

class UIW_SCROLL_BAR : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // Range 0 to 1, current 0.
    UIW_SCROLL_BAR(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                   std::uint16_t scrollFlags, std::uint16_t flags);
    // The whole state (showing and delta included) is taken from state.
    UIW_SCROLL_BAR(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                   const UI_SCROLL_STATE &state, std::uint16_t scrollFlags, std::uint16_t flags,
                   std::uint16_t advancedFlags = 0, UI_USER_CALLBACK userFunction = nullptr);
    // The persistent constructor: reads the record from object.
    UIW_SCROLL_BAR(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable);
    // The buttons go with the window's members.
    ~UIW_SCROLL_BAR() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_SCROLL_BAR; see scroll_bar.cpp.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    // The track (and a slider's sunken frame); the buttons draw themselves. 0.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window-object record, then scrollFlags, minimum, maximum and current. Showing
    // and delta are not stored: a bar read back has 1 and 1.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Settings
    // At class initialisation and after a flags change: a support bar becomes never
    // current and takes the number and string id of its kind; a horizontal bar and the
    // corner go to the bottom (OBJF_RIGHT); the buttons are made again.
    void ApplySettings(std::int16_t classId);
    // Deletes the buttons (those on the screen are taken out first) and makes the ones of
    // the kind; a free-standing bar on the screen is then set up, attached and repainted.
    void RebuildButtons(std::int16_t classId);

    // [SECTION] Fields, in declaration order
    std::uint16_t scrollFlags = 0; // SCRF_
    UI_SCROLL_STATE scrollState = {0, 0, 1, 1, 1};
    UIW_SCROLL_BUTTON *decreaseButton = nullptr; // up or left arrow, in the support list
    UIW_SCROLL_BUTTON *thumbButton = nullptr;    // the one child
    UIW_SCROLL_BUTTON *increaseButton = nullptr; // down or right arrow, in the support list

    static const TRV_ICHAR _className[];

private:
    // scroll_bar_display.cpp
    bool Vertical() const { return (scrollFlags & SCRF_VERTICAL) != 0; }
    bool Slider() const { return (scrollFlags & SCRF_SLIDER) != 0; }
    bool Support() const { return (flags & OBJF_SUPPORT) != 0; }
    bool Live() const { return (windowFlags & WINF_TRACK_POINTER) != 0; }
    EVENT_TYPE ScrollCode() const { return Vertical() ? SYS_SCROLL_VERTICAL : SYS_SCROLL_HORIZONTAL; }
    // The first free rectangle, or the region.
    UI_RECT Track() const;

    EVENT_TYPE SetUp(const UI_EVENT &event);
    EVENT_TYPE LayOut(const UI_EVENT &event);
    // The scroll and set events: the value moves, the thumb follows, the user function
    // hears of it.
    EVENT_TYPE Scroll(const UI_EVENT &event, EVENT_TYPE ccode);
    void PlaceThumb(bool setEvent);
    // The colours of the band a slider keeps round its groove: the window's background.
    UI_COLOR_SET BandColors(EVENT_TYPE ccode);
    // Paints what of area lies outside the bar (where a slider's thumb stands out of it)
    // in the band's colours.
    void EraseOutside(const UI_RECT &area);
    EVENT_TYPE Press(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE SliderKey(EVENT_TYPE ccode);
    // The thumb drag and the repeat of arrows and track clicks: loops over the input
    // manager until the release.
    void Drag(const UI_EVENT &press);
    void Repeat(const UI_EVENT &press, const UI_EVENT &scroll, UIW_SCROLL_BUTTON *arrow);
    // The value change that puts the thumb at offset along the track.
    int DeltaForOffset(int offset) const;
    // A scroll event of this bar's state with the change delta and the cause.
    UI_EVENT ScrollEvent(std::uint16_t cause, int delta) const;
    // The scroll event the bar sends itself for a change of its value, which on a range
    // wider than a word may not fit the event's delta: the value is then first moved,
    // unreported, as far towards its clamped target as the delta cannot carry.
    UI_EVENT OwnChange(std::uint16_t cause, int change);
    // To the window for a support bar, else to the bar itself.
    void Send(const UI_EVENT &event);
    void Send(std::uint16_t cause, int change);
};
