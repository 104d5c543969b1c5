// UIW_TABLE_RECORD: the window whose fields show and edit one record of a table. One
// instance is the table's live record window; a second, made by Duplicate, is the draw
// copy that paints the other records.
//
// The record knows only an index and a pointer to the record's bytes. Its user function,
// written by the application, moves the bytes into the fields on SYS_RECORD_DATA and
// back on SYS_LOSE_CURRENT (the record protocol). The record also decides whether keys
// edit its fields (editing) or move the table between records.
//
// Sources: table_record.cpp (construction, Query, Duplicate), table_record_display.cpp
// (HandleEvent, Draw, PlaceChild).
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_TABLE_RECORD : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    UIW_TABLE_RECORD(std::int16_t width, std::int16_t height, UI_USER_CALLBACK userFunction,
                     std::uint16_t flags);
    // The window's record exactly (its fields as children).
    UIW_TABLE_RECORD(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_TABLE_RECORD; see table_record.cpp.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    // The window without its frame, then the grid lines or the border, the fields of a
    // draw copy and the focus.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // The window's placement, then the graphics display's insets.
    void PlaceChild(UI_WINDOW_OBJECT *object) override;
    UI_OBJECT_CREATOR Factory() const override;

    // [SECTION] The draw copy
    // A new record of the same class with the same fields and user function, marked as a
    // copy, its fields display-only; null when it cannot be made. The caller owns it.
    UIW_TABLE_RECORD *Duplicate();
    // The user function hears SYS_LOSE_CURRENT as when the record window leaves its
    // record, and so stores the fields into it, while the record window stays current.
    void StoreFields();

    // [SECTION] Fields, in declaration order
    void *data = nullptr;     // the bytes of the record shown (not owned)
    std::int16_t index = 0;   // the index of the record shown
    std::int16_t editing = 0; // 1: keys go to the current field; 0: they move the table
    std::int16_t isCopy = 0;  // 1: a draw copy

    static const TRV_ICHAR _className[];

private:
    void InitializeClass(std::int16_t classId);
    void ApplySettings(std::int16_t classId);
    // The first ancestor that is a table, or null.
    UI_WINDOW_OBJECT *Table() const;
    // event with this record's index and data, for the user function.
    UI_EVENT RecordEvent(const UI_EVENT &event) const;
    UI_WINDOW_OBJECT *CurrentField() const;
    // table_record_display.cpp
    EVENT_TYPE SetUp(const UI_EVENT &event);
    EVENT_TYPE ShowState(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Activate(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Press(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Tab(const UI_EVENT &event, EVENT_TYPE ccode);
};
