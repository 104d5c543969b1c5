// UIW_COMBO_BOX: a one-line field with a drop-down list. Its two children are an edit
// string (UIW_COMBO_STRING) and a small drop-down button at its right end
// (UIW_COMBO_BUTTON); the items live in an embedded vertical list, held by value, whose
// parent is the combo box and which opens under the field as a temporary window of the
// desktop.
//
// Two modes, chosen by WINF_ITEM_OBJECTS: in text mode the edit string holds the current
// item's text and, unless the combo box is OBJF_VIEW_ONLY, can be edited (a typed prefix
// selects the first matching item); in item-object mode the current item object is drawn
// in the edit string's place. "Editable" below means neither of the two.
//
// The stored record is the combo box's window-object record followed by the list's whole
// window record: the edit string and the button are made afresh, never stored.
//
// Sources: combo_box.cpp (construction, Query, the text, the items, the record, New),
// combo_box_display.cpp (HandleEvent of the three classes, the layout, the drop-down).
#pragma once

#include "controls/button.hpp"
#include "controls/string.hpp"
#include "controls/vlist.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

class TRV_DECORATION;

// The edit field of a combo box.
class UIW_COMBO_STRING : public UIW_STRING
{
public:
    // Empty, 128 characters at most, OBJF_MARK_ON_ENTRY and OBJF_BORDER.
    UIW_COMBO_STRING();

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // In item-object mode, the list's current item drawn in the string's place. Not owned.
    UI_WINDOW_OBJECT *shownObject = nullptr;

private:
    bool ComboEditable() const;
};

// The drop-down button of a combo box: the text (text display) or bitmap (graphics
// display) of the decoration "UIW_COMBO_BOX".
class UIW_COMBO_BUTTON : public UIW_BUTTON
{
public:
    UIW_COMBO_BUTTON();
    // Releases the decoration; the text and bitmap are the decoration's, never freed here.
    ~UIW_COMBO_BUTTON() override;

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    TRV_DECORATION *decoration = nullptr; // "UIW_COMBO_BOX", one use held

private:
    void SetUp();
};

class UIW_COMBO_BOX : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // listFlags are the list's window flags (WINF_AUTO_SELECT is added); the list is as
    // wide as the field and height high (2 more on the text display).
    UIW_COMBO_BOX(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                  UI_COMPARE_FUNCTION compareFunction = nullptr, std::uint16_t listFlags = 0,
                  std::uint16_t flags = 0, std::uint16_t advancedFlags = 0);
    // A string item per entry of items up to the first without text, made as the vertical
    // list's item constructor makes them; selected when value AND selectMask is not 0.
    UIW_COMBO_BOX(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                  UI_COMPARE_FUNCTION compareFunction, std::uint16_t selectMask, const UI_ITEM *items);
    // The persistent constructor: the combo box's record from object.
    UIW_COMBO_BOX(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                  UI_ITEM *objectTable, UI_ITEM *userTable);
    // Frees the text buffer; the list is destroyed with its items. A list still dropped
    // down is taken off the desktop first.
    ~UIW_COMBO_BOX() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_COMBO_BOX; see combo_box.cpp for the requests.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // Items go to the list, with the kind ID_LIST_ITEM.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object) override;
    // Deletes the list's items.
    void DeleteAll() override;
    UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *object) override;
    // The child list's re-sort is the combo box's Sort.
    void Resort() override;
    // Re-sorts the list's items and repaints the combo box.
    virtual void Sort();

    // [SECTION] The text
    // The current item's text (off the screen or in item-object mode) or the edit
    // string's, in textBuffer.
    TRV_ICHAR *GetText();
    // The first item equal to text, case ignored, becomes current; the edit string shows
    // text. Null is the empty text.
    void SetText(const TRV_ICHAR *text);

    // [SECTION] Fields
    UIW_VT_LIST list;                       // the drop-down list; its parent is the combo box
    UIW_COMBO_STRING *editString = nullptr; // a child
    UIW_COMBO_BUTTON *dropButton = nullptr; // a child
    TRV_ICHAR *textBuffer = nullptr;        // owned, TEXT_BUFFER_SIZE characters once used
    static constexpr int TEXT_BUFFER_SIZE = 256;

    static const TRV_ICHAR _className[];

private:
    bool Editable() const;
    // The end of QUERY_FLAGS_CHANGED and QUERY_INIT_CLASS.
    void ApplySettings(std::int16_t objectId);
    void InitializeClass(std::int16_t objectId);
    void EnsureBuffer();
    void *ForwardFlagsChanged(void *data);

    // combo_box_display.cpp
    EVENT_TYPE SetUp(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE LayOut(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE DropDown(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE MoveInList(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE RawKey(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Pointer(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE AddFromEvent(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE ShowState(const UI_EVENT &event, EVENT_TYPE ccode, UI_WINDOW_OBJECT *&remembered);
    EVENT_TYPE Repaint(const UI_EVENT &event, EVENT_TYPE ccode);
    // QUERY_SELECTION_CHANGED: the edit string follows the list.
    void SelectionChanged();
    // QUERY_MATCH_TYPED_TEXT.
    void MatchTypedText();
    UI_WINDOW_OBJECT *CurrentItem() const { return static_cast<UI_WINDOW_OBJECT *>(list.current); }
    UI_WINDOW_OBJECT *FirstItem() const { return static_cast<UI_WINDOW_OBJECT *>(list.first); }
};
