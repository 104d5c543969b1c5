// UIW_TABLE: an array of fixed-size records kept as raw bytes in one buffer, shown as a
// grid of `columns` records per row. Every cell is as large as the record window.
//
// Only one record is live: the record window (a UIW_TABLE_RECORD child) edits the
// current record and is moved to its cell. The other visible records are painted by a
// draw-only duplicate of the record window, the draw copy, moved from cell to cell and
// loaded with each record's bytes in turn. The table knows nothing of the record's
// layout: the record window's user function moves the bytes in and out of its fields
// when it is sent SYS_RECORD_DATA (hardwareCode the index, payload the bytes).
//
// Optional support objects: a column, a row and a corner header (UIW_TABLE_HEADER) and
// the scroll bars. A direction in which a record fits the client area scrolls by whole
// records (record mode, firstShown changes); one in which it does not scrolls by display
// cells (cell mode, the scroll origin changes).
//
// Sections:
//   Table flags   TBLF_ bits of tableFlags
//   UIW_TABLE     construction, the virtual operations, the data operations, fields
//
// Sources: table.cpp (construction, data operations, Query, the stored record),
// table_display.cpp (HandleEvent, key and pointer selection, SetCurrent),
// table_scroll.cpp (HandleScroll, Draw, DrawRecord, PlaceChild).
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_TABLE_HEADER;
class UIW_TABLE_RECORD;

// ---------------------------------------------------------------------------------------
// Table flags
// ---------------------------------------------------------------------------------------

// Every record window and its draw copy get OBJF_BORDER at SYS_SETUP.
inline constexpr std::uint16_t TBLF_RECORD_BORDERS = 0x0001;

// ---------------------------------------------------------------------------------------
// UIW_TABLE
// ---------------------------------------------------------------------------------------

// Invariants: buffer holds maxRecords x recordSize bytes (or is null); records never
// exceeds maxRecords while there is a buffer; while shown, columns is at least 1 and
// current lies below records (or is -1 with no records).
class UIW_TABLE : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // A buffer of maxRecords x recordSize zero bytes unless OBJF_NO_COPY or no capacity;
    // then data is taken over as SetData does.
    UIW_TABLE(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
              std::int16_t columns, std::int16_t recordSize, std::int16_t maxRecords, void *data,
              std::int16_t records, std::uint16_t tableFlags, std::uint16_t flags);
    // The persistent constructor: no records and no buffer until SetData.
    UIW_TABLE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
              UI_ITEM *objectTable, UI_ITEM *userTable);
    // Frees an owned buffer and the draw copy; the record window, headers and bars go
    // with the window's members.
    ~UIW_TABLE() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_TABLE; see table.cpp.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    // The records lying in the event's area through the draw copy; the rest cleared.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // The window's placement, then the graphics display's insets.
    void PlaceChild(UI_WINDOW_OBJECT *object) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window's record, then tableFlags, columns and recordSize.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // The ranges, the scrolls that keep the current record in view, and the scrolls
    // themselves; every other code goes to the window.
    EVENT_TYPE HandleScroll(UI_EVENT &event) override;

    // [SECTION] Data operations
    // The buffer; *recordCount = records when asked.
    void *GetData(std::int16_t *recordCount = nullptr);
    // Grows the capacity (negative keeps it), sets the count (negative keeps it) and
    // takes data (null keeps the bytes). The count.
    std::int16_t SetData(void *data, std::int16_t records, std::int16_t maxRecords);
    // One record of recordSize bytes from data at index; nothing is moved into a full
    // buffer.
    void InsertRecord(std::int16_t index, const void *data);
    void DeleteRecord(std::int16_t index);
    // Makes index current: the record window moves to it, is loaded and scrolled into
    // view.
    void SetCurrent(std::int16_t index);
    // Paints one record through the draw copy.
    void DrawRecord(std::int16_t index);

    // [SECTION] Fields, in declaration order
    std::uint16_t tableFlags = 0;             // TBLF_
    UIW_TABLE_HEADER *columnHeader = nullptr; // a support object, not owned apart
    UIW_TABLE_HEADER *rowHeader = nullptr;    // a support object, not owned apart
    UIW_TABLE_RECORD *recordWindow = nullptr; // a child, not owned apart
    UIW_TABLE_RECORD *drawCopy = nullptr;     // owned
    // maxRecords x recordSize bytes (new[]); the caller's with OBJF_NO_COPY.
    std::uint8_t *buffer = nullptr;
    std::int16_t columns = 1;
    std::int16_t current = 0;
    std::int16_t maxRecords = 0;
    std::int16_t records = 0;
    std::int16_t recordSize = 0;
    std::int16_t firstShown = 0;
    // Attached since the last SYS_DETACH: a new SYS_ATTACH (a flags change sends one)
    // keeps the current record instead of starting again at record 0.
    bool attached = false;

    static const TRV_ICHAR _className[];

protected:
    // The settings hook: a table on the screen is set up, attached and repainted again.
    void ApplyTableSettings(std::int16_t classId);
    // The bytes of record index, or null without a buffer.
    void *RecordData(std::int16_t index) const;
    // Sends the record window SYS_RECORD_DATA for index.
    void LoadRecord(std::int16_t index);
    // Sends the record window a code with its screen region.
    void TellRecord(EVENT_TYPE code);
    // The record the record window shows now lies at index: the window follows it, so
    // that what it stores on leaving lands in that record and not in the one that took
    // its old place.
    void FollowRecord(std::int16_t index);
    // The last record is gone: the record window shows none, and what it stores when it
    // next leaves lands nowhere, not in the record that then takes the first place.
    void LeaveRecords();
    // The headers count the table's records again: a row or a column header keeps one
    // record per row or column of the table.
    void CountHeaders();
    // The scroll ranges of the table and of its headers on the screen, so that the
    // headers scroll as far as the table does.
    void UpdateViewRanges();
    // A record came or went: the headers, and on the screen the ranges, follow, so that
    // the current record can be scrolled into view.
    void CountChanged();
    // The client area: the first free rectangle.
    UI_RECT Client() const { return ClientRegion(); }
    // Moves record (the record window or the draw copy) to index's cell.
    void MoveToCell(UIW_TABLE_RECORD *record, std::int16_t index);

private:
    void InitializeClass(std::int16_t classId);
    // table_display.cpp
    EVENT_TYPE Attach(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Repaint(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Navigate(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Press(const UI_EVENT &event, EVENT_TYPE ccode);
    // The scrolls of SetCurrent's fifth step; whether any was sent.
    bool ScrollIntoView();
    // Paints again the part of the client area that the record window left.
    void PaintLeftCell(const UI_RECT &left);
    // table_scroll.cpp
    void UpdateRanges();
    void ShowCurrentRow();
    void ShowCurrentColumn();
    void ScrollVertical(UI_EVENT &event);
    void ScrollHorizontal(UI_EVENT &event);
    // Whether the view may be worked out: a column and a record cell of some size.
    bool HasGrid() const;
};
