// TWB_STRING_EDITOR: the character-map tool. It shows one page of 256 character codes as
// a 16 x 16 grid; a click on a cell puts that character into a collecting field, where
// hexadecimal escapes ("0x41") may also be typed, and OK hands the collected text to the
// field the tool works for (its target). F12 on a string or text field of the front
// window opens the tool on that field (TWB_HOTKEY_DEVICE); another editor opens it with
// the request sequence TWB_QUERY_SET_REQUESTOR (the field), TWB_QUERY_SET_REQUEST (the
// code of the event sent to the field after OK) and TWB_QUERY_SHOW.
//
// Sections:
//   TWB_CHARACTER_GRID    the 16 x 16 cells of the page, clicked to insert
//   TWB_PAGE_FIELD        the page number, in hexadecimal, inside a spin control
//   TWB_CHARACTER_FIELD   the collected text and its escapes
//   TWB_HOTKEY_DEVICE     F12
//   TWB_STRING_EDITOR     the tool: construction, requests, events, fields
//
// Sources: string_editor.cpp (the tool, the fields, the device), character_grid.cpp.
#pragma once

#include "controls/string.hpp"
#include "editor/shell/service_window.hpp"
#include "kernel/event/event_map.hpp"
#include "kernel/event/input_device.hpp"

#include <cstdint>
#include <string>

class TRV_STORAGE_VIEW;
class UIW_SPIN_CONTROL;

// ---------------------------------------------------------------------------------------
// TWB_CHARACTER_GRID
// ---------------------------------------------------------------------------------------

class TWB_CHARACTER_GRID : public UI_WINDOW_OBJECT
{
public:
    // Bordered, drawn only by itself and never current, so that the focus stays in the
    // fields while the grid is clicked.
    TWB_CHARACTER_GRID(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height);

    // The labels "0" to "F" along the top and the left and the page's characters, on the
    // page the root object answers to TWB_QUERY_GET_PAGE.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // A press on a cell posts TWB_EVENT_INSERT_CHARACTER with its code (none for code 0,
    // which would end the text); SYS_RELAYOUT and SYS_ATTACH lay the cells out.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // The cell sizes and the region from the relative region: a label band one display
    // cell high along the top and the left, then 16 x 16 cells.
    void Layout();
    // The code under point, -1 when point is on no cell.
    std::int32_t CodeAt(const UI_POINT &point, std::int16_t page) const;
    // What the text display shows for character: itself when the code page has it and it
    // is no control character, else a middle dot, so that no cell borrows a look-alike.
    static TRV_ICHAR Shown(TRV_ICHAR character);

    std::int16_t cellWidth = 1;
    std::int16_t cellHeight = 1;
    UI_RECT cellArea = {0, 0, -1, -1}; // screen coordinates; set by each draw
};

// ---------------------------------------------------------------------------------------
// TWB_PAGE_FIELD
// ---------------------------------------------------------------------------------------

class TWB_PAGE_FIELD : public UIW_STRING
{
public:
    TWB_PAGE_FIELD(std::int16_t left, std::int16_t top, std::int16_t width);

    // QUERY_INCREMENT_VALUE and QUERY_DECREMENT_VALUE (the spin buttons) step the tool's
    // page, and the field shows it again.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Enter sets the typed hexadecimal page; becoming current or losing it shows the
    // tool's page.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // The field's text becomes the tool's page in hexadecimal.
    void ShowPage();
};

// ---------------------------------------------------------------------------------------
// TWB_CHARACTER_FIELD
// ---------------------------------------------------------------------------------------

class TWB_CHARACTER_FIELD : public UIW_STRING
{
public:
    // Holds at least MINIMUM_LENGTH characters; a longer target's text widens it.
    static constexpr std::int16_t MINIMUM_LENGTH = 100;
    static constexpr std::int16_t LONGEST = 0x7FFE;

    TWB_CHARACTER_FIELD(std::int16_t left, std::int16_t top, std::int16_t width);

    // Enter converts the escapes; TWB_EVENT_INSERT_CHARACTER inserts its character at the
    // cursor.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // The field takes text, its maximum widened to hold it and at least targetMaximum;
    // the cursor goes behind it.
    void TakeText(const TRV_ICHAR *text, std::int32_t targetMaximum);
    // Inserts character at the cursor as if typed; characters the keyboard cannot type
    // (controls, any code with a nonzero high byte) go in directly. Code 0 and a full
    // field change nothing.
    void InsertCharacter(TRV_ICHAR character);
    // Each "0x" followed by one to four hexadecimal digits of a nonzero value becomes
    // that character; the search goes on from it, so an escape that the replacement
    // completes is converted too. "0x" without digits and escapes of the value 0 stay as
    // typed.
    static std::u16string ConvertEscapes(const std::u16string &text);
};

// ---------------------------------------------------------------------------------------
// TWB_HOTKEY_DEVICE
// ---------------------------------------------------------------------------------------

class TWB_STRING_EDITOR;

class TWB_HOTKEY_DEVICE : public UI_INPUT_DEVICE
{
public:
    static constexpr EVENT_TYPE DEVICE_TYPE = 98;
    static const UI_EVENT_BINDING eventMap[];

    explicit TWB_HOTKEY_DEVICE(TWB_STRING_EDITOR *tool);

    // DEV_ON and DEV_OFF set the state; every message is answered with the state.
    EVENT_TYPE Control(const UI_EVENT &message) override;
    // F12 at the head of the queue opens the tool on the focused field; the key is taken
    // off the queue only while the tool is registered. A request to close the tool at
    // the head becomes Cancel.
    void CheckInput() override;

    // Whether F12 may open the tool on object: flag 0x2000, or an editable string or text.
    static bool Qualifies(UI_WINDOW_OBJECT *object);
    // From window down the chain of current objects to the innermost one.
    static UI_WINDOW_OBJECT *InnermostCurrent(UI_WINDOW_OBJECT *window);
    // Whether event closes the front window (F3, Alt+F4, the system menu's Close) while
    // that is the tool, shown.
    bool ClosesTheTool(const UI_EVENT &event) const;

    TWB_STRING_EDITOR *tool;
};

// ---------------------------------------------------------------------------------------
// TWB_STRING_EDITOR
// ---------------------------------------------------------------------------------------

class TWB_STRING_EDITOR : public TWB_SERVICE_WINDOW
{
public:
    // [SECTION] Construction
    // Loads the window "TWB_STRING_EDITOR" from "p_string" (whole, or its frame first, as
    // build says), installs its F12 device and centres itself; Complete adds the
    // character field, the page's spin control and the grid.
    TWB_STRING_EDITOR(std::uint16_t advancedFlags, std::uint16_t status, TWB_BUILD build = TWB_BUILD::NOW);
    // The service's file goes with it, and its device leaves the input manager: a device
    // left behind would poll a tool that no longer exists.
    ~TWB_STRING_EDITOR() override;
    // The start-up's maker: built on first need.
    static UIW_WINDOW *Make(std::uint16_t advancedFlags, std::uint16_t status);

    static const TRV_ICHAR _className[];
    static UI_ITEM stringClassTable[];
    static UI_ITEM stringUserTable[];
    static TRV_STORAGE_VIEW *serviceFileCache;
    static constexpr std::uint16_t TARGET_TEXT_NUMBER = 3;
    static constexpr std::uint16_t ANY_OBJECT_FLAG = 0x2000;
    static constexpr std::int16_t LAST_PAGE = 255;

    // [SECTION] Overridden operations
    const TRV_ICHAR *TypeName() const override;
    // The page (TWB_QUERY_GET_PAGE, _SET_PAGE, QUERY_INCREMENT_VALUE, _DECREMENT_VALUE),
    // the target (TWB_QUERY_SET_REQUESTOR), the answer code (TWB_QUERY_SET_REQUEST) and
    // TWB_QUERY_SHOW. The answers are the data pointer.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // OK (also Enter in the character field), Cancel, help, the grid's characters and
    // the tool's focus changes; the rest is the window's.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // [SECTION] Steps
    // The target's text goes to the target-text object and the character field.
    void CopyTargetText();
    // Without a target: the innermost current object of the first edit-mode window from
    // the front (the tool itself skipped).
    void ChooseTarget();
    // OK: the collected text to the target, marked changed, then the answer event.
    void HandOver();
    // Minimized, the window behind brought to the front, target and code forgotten.
    EVENT_TYPE Finish(EVENT_TYPE code);
    void SetPage(std::int16_t value);
    // SYS_RESTORE or SYS_MINIMIZE meant for the tool, not for its current child.
    UI_EVENT OwnEvent(EVENT_TYPE type);
    void Complete() override;

    // [SECTION] Fields
    std::int16_t page = 0;
    UIW_SPIN_CONTROL *spinControl = nullptr;
    TWB_CHARACTER_FIELD *characterField = nullptr;
    UI_WINDOW_OBJECT *targetText = nullptr;
    TWB_CHARACTER_GRID *grid = nullptr;
    std::int16_t answerCode = 0;
    UI_WINDOW_OBJECT *target = nullptr;
    TWB_HOTKEY_DEVICE *device = nullptr;
    bool madeModal = false; // modal for this opening only, over a modal dialog
};
