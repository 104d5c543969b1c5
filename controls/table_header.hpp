// UIW_TABLE_HEADER: a table used as a support object of another table. The column header
// shows one record per table column above the client area, the row header one record per
// table row at its left, the corner header one record in the corner between them. A
// header takes its shape from its table at set-up, sizes itself from its record, draws a
// dividing line towards the table, and scrolls with it (the table passes its vertical
// scrolls to the row header and its horizontal ones to the column header).
//
// Sources: table_header.cpp (construction, Query, the stored record),
// table_header_display.cpp (HandleEvent, Draw).
#pragma once

#include "controls/table.hpp"

#include <cstdint>

// ---------------------------------------------------------------------------------------
// Header flags
// ---------------------------------------------------------------------------------------

inline constexpr std::uint16_t HDRF_BORDER = 0x0001; // the header's records get borders
inline constexpr std::uint16_t HDRF_CORNER = 0x0002;
inline constexpr std::uint16_t HDRF_COLUMN = 0x0004;
inline constexpr std::uint16_t HDRF_ROW = 0x0008;

// ---------------------------------------------------------------------------------------
// UIW_TABLE_HEADER
// ---------------------------------------------------------------------------------------

class UIW_TABLE_HEADER : public UIW_TABLE
{
public:
    // A full-region support object that is never current.
    UIW_TABLE_HEADER(std::uint16_t headerFlags, std::int16_t recordSize, std::int16_t maxRecords, void *data,
                     std::uint16_t flags);
    UIW_TABLE_HEADER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_TABLE_HEADER; see table_header.cpp.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    // The table's drawing, then the dividing line towards the table.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The table's record, then headerFlags.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // The number and string id of the kind, then the settings hook.
    void ApplySettings(std::int16_t classId);
    // The columns and records counted from the table (the parent): one record per table
    // column, per table row, or the corner's one.
    void TakeShape();

    std::uint16_t headerFlags = 0; // HDRF_

    static const TRV_ICHAR _className[];

private:
    void InitializeClass(std::int16_t classId);
    EVENT_TYPE SetUp(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE LayOut(const UI_EVENT &event, EVENT_TYPE ccode);
    // A size request answered by the table (the parent), 0 without one.
    std::int16_t AskTable(std::int16_t request);
};
