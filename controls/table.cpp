// UIW_TABLE, portable half: construction, the data operations, Query and the stored
// record.
//
// Sections:
//   Construction
//   Records         RecordData, LoadRecord, TellRecord
//   Data            GetData, SetData, InsertRecord, DeleteRecord
//   Query           the requests, the settings hook
//   Stored record   ReadObject, WriteObject
#include "controls/table.hpp"

#include "controls/table_header.hpp"
#include "controls/table_record.hpp"
#include "foundation/storage/stored_object.hpp"

#include <algorithm>
#include <cstring>
#include <new>

const TRV_ICHAR UIW_TABLE::_className[] = u"UIW_TABLE";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

namespace
{

// count records of size bytes, zeroed; null for no bytes or no memory.
std::uint8_t *NewRecords(int count, int size)
{
    if (count <= 0 || size <= 0) return nullptr;
    return new (std::nothrow)
        std::uint8_t[static_cast<std::size_t>(count) * static_cast<std::size_t>(size)]();
}

} // namespace

UIW_TABLE::UIW_TABLE(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                     std::int16_t newColumns, std::int16_t newRecordSize, std::int16_t newMaxRecords,
                     void *data, std::int16_t newRecords, std::uint16_t newTableFlags, std::uint16_t newFlags)
    : UIW_WINDOW(left, top, width, height, newFlags, 0, 0, nullptr), tableFlags(newTableFlags),
      columns(newColumns), maxRecords(newMaxRecords), records(newRecords), recordSize(newRecordSize)
{
    if (!(flags & OBJF_NO_COPY)) buffer = NewRecords(maxRecords, recordSize);
    // Without memory for it the table has no capacity.
    if (!(flags & OBJF_NO_COPY) && !buffer) maxRecords = std::min<std::int16_t>(maxRecords, 0);
    SetData(data, records, maxRecords);
    UIW_TABLE::Query(QUERY_INIT_CLASS, nullptr, ID_TABLE);
}

UIW_TABLE::UIW_TABLE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 0, 0, 0, 0, 0, nullptr)
{
    UIW_TABLE::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_TABLE::Query(QUERY_INIT_CLASS, nullptr, ID_TABLE);
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
}

UIW_TABLE::~UIW_TABLE()
{
    if (!(flags & OBJF_NO_COPY)) delete[] buffer;
    buffer = nullptr;
    delete drawCopy;
    drawCopy = nullptr;
    // The record window and the headers are members and go with the window.
    recordWindow = nullptr;
    columnHeader = rowHeader = nullptr;
}

UI_WINDOW_OBJECT *UIW_TABLE::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_TABLE(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_TABLE::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_TABLE::Factory() const
{
    return &UIW_TABLE::New;
}

// ---------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------

void *UIW_TABLE::RecordData(std::int16_t index) const
{
    if (!buffer || index < 0) return nullptr;
    // An owned buffer holds at least maxRecords records; nothing beyond it is handed out.
    // The caller's (OBJF_NO_COPY) holds maxRecords when it gave a capacity, else the
    // records it gave: a header counts more records from its table than its caller's
    // titles hold, and those get no bytes.
    const int held = (flags & OBJF_NO_COPY) && maxRecords <= 0 ? records : maxRecords;
    if (index >= held) return nullptr;
    return buffer + static_cast<std::ptrdiff_t>(index) * recordSize;
}

void UIW_TABLE::LoadRecord(std::int16_t index)
{
    if (!recordWindow) return;
    UI_EVENT event(SYS_RECORD_DATA, static_cast<std::uint16_t>(index));
    event.detail.payload = RecordData(index);
    recordWindow->HandleEvent(event);
}

void UIW_TABLE::TellRecord(EVENT_TYPE code)
{
    if (recordWindow) recordWindow->HandleEvent(UI_EVENT(code, 0, recordWindow->region));
}

void UIW_TABLE::FollowRecord(std::int16_t index)
{
    // A record window that shows no record has nothing to follow.
    if (!recordWindow || recordWindow->index < 0) return;
    recordWindow->index = index;
    recordWindow->data = RecordData(index);
}

void UIW_TABLE::LeaveRecords()
{
    if (!recordWindow) return;
    recordWindow->index = -1;
    recordWindow->data = nullptr;
}

void UIW_TABLE::CountHeaders()
{
    for (UIW_TABLE_HEADER *header : {columnHeader, rowHeader})
        if (header) header->TakeShape();
}

void UIW_TABLE::UpdateViewRanges()
{
    UI_EVENT ranges(SYS_UPDATE_SCROLL_RANGES, 0);
    HandleScroll(ranges);
    // The headers after the table: a scroll back into the table's range has moved them
    // along already, and their own ranges are at least as wide.
    for (UIW_TABLE_HEADER *header : {columnHeader, rowHeader})
    {
        if (!header || header->screenId == 0) continue;
        UI_EVENT headerRanges(SYS_UPDATE_SCROLL_RANGES, 0);
        header->HandleScroll(headerRanges);
    }
}

void UIW_TABLE::CountChanged()
{
    CountHeaders();
    if (screenId != 0) UpdateViewRanges();
}

// ---------------------------------------------------------------------------------------
// Data
// ---------------------------------------------------------------------------------------

void *UIW_TABLE::GetData(std::int16_t *recordCount)
{
    if (recordCount) *recordCount = records;
    return buffer;
}

std::int16_t UIW_TABLE::SetData(void *data, std::int16_t newRecords, std::int16_t newMaxRecords)
{
    const bool owned = !(flags & OBJF_NO_COPY);
    const std::uint8_t *const previous = buffer;
    if (newMaxRecords >= 0)
    {
        if (owned && newMaxRecords > maxRecords)
        {
            std::uint8_t *grown = NewRecords(newMaxRecords, recordSize);
            if (grown)
            {
                if (buffer && maxRecords > 0)
                    std::memcpy(grown, buffer, static_cast<std::size_t>(maxRecords) * recordSize);
                delete[] buffer;
                buffer = grown;
                maxRecords = newMaxRecords;
            }
        }
        else
            maxRecords = newMaxRecords;
    }
    if (newRecords >= 0) records = newRecords;
    if (data)
    {
        if (!owned)
            buffer = static_cast<std::uint8_t *>(data);
        else
        {
            if (!buffer) buffer = NewRecords(maxRecords, recordSize);
            // Only what the buffer holds is copied.
            const int copied = std::min<int>(records, maxRecords);
            if (buffer && copied > 0)
                std::memcpy(buffer, data, static_cast<std::size_t>(copied) * recordSize);
        }
    }
    // An owned buffer never counts more records than it holds.
    if (owned && buffer) records = std::min(records, maxRecords);
    if (current >= records) current = static_cast<std::int16_t>(records - 1);
    // Records again after none: the first is current, so that the record window sits in
    // a cell of the grid.
    if (current < 0 && records > 0) current = 0;
    // New bytes, or none left for the record the record window shows: what its fields
    // hold belongs to no record now, and is not stored over the new ones.
    if (current < 0 || (data && data != previous) || (recordWindow && recordWindow->index >= records))
        LeaveRecords();
    // The record window's bytes are in the new buffer now; off the screen nothing loads
    // it again before it next stores into them.
    else if (buffer != previous && recordWindow)
        FollowRecord(recordWindow->index);

    CountHeaders();
    if (screenId != 0)
    {
        if (records > 0 && recordWindow)
        {
            LoadRecord(current);
            SetCurrent(current);
        }
        UpdateViewRanges();
        HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
    return records;
}

void UIW_TABLE::InsertRecord(std::int16_t index, const void *data)
{
    if (current >= 0) TellRecord(SYS_LOSE_CURRENT);
    // A place outside the records would move bytes outside the buffer.
    if (index < 0 || index > records) return;
    if (buffer)
    {
        if (records >= maxRecords) return;
        std::uint8_t *at = buffer + static_cast<std::ptrdiff_t>(index) * recordSize;
        std::memmove(at + recordSize, at, static_cast<std::size_t>(records - index) * recordSize);
        if (data)
            std::memcpy(at, data, static_cast<std::size_t>(recordSize));
        else
            std::memset(at, 0, static_cast<std::size_t>(recordSize));
    }
    ++records;
    CountChanged();
    if (IsKindOf(ID_TABLE_HEADER) || index == current)
        LoadRecord(current);
    else
    {
        // The current record moved up with the later ones.
        if (index < current) FollowRecord(static_cast<std::int16_t>(current + 1));
        SetCurrent(index);
    }
}

void UIW_TABLE::DeleteRecord(std::int16_t index)
{
    if (index < 0 || index >= records) return;
    if (buffer)
    {
        std::uint8_t *at = buffer + static_cast<std::ptrdiff_t>(index) * recordSize;
        std::memmove(at, at + recordSize, static_cast<std::size_t>(records - index - 1) * recordSize);
    }
    --records;
    CountChanged();
    if (current < index) return;
    if (index < current || current > records - 1)
    {
        // The current record moved down with the later ones.
        if (index < current) FollowRecord(static_cast<std::int16_t>(current - 1));
        --current;
        if (current >= 0)
            SetCurrent(current);
        else
            LeaveRecords();
    }
    else
        LoadRecord(current);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

namespace
{

void StoreInt16(void *data, std::int16_t value)
{
    if (data) *static_cast<std::int16_t *>(data) = value;
}

// What object answers to a size request, 0 without an object.
std::int16_t AskSize(UI_WINDOW_OBJECT *object, std::int16_t request)
{
    std::int16_t size = 0;
    if (object) object->Query(request, &size, 0);
    return size;
}

} // namespace

void *UIW_TABLE::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_TABLE;
    switch (request)
    {
    case QUERY_GET_FLAGS:
    case QUERY_SET_FLAGS:
    case QUERY_CLEAR_FLAGS:
        if (classId != ID_TABLE) return UIW_WINDOW::Query(request, data, classId);
        if (request == QUERY_GET_FLAGS)
        {
            if (!data) return &tableFlags;
            *static_cast<std::uint16_t *>(data) = tableFlags;
        }
        else if (data && request == QUERY_SET_FLAGS)
            tableFlags |= *static_cast<std::uint16_t *>(data);
        else if (data)
            tableFlags &= static_cast<std::uint16_t>(~*static_cast<std::uint16_t *>(data));
        return data;
    case QUERY_FLAGS_CHANGED:
        UIW_WINDOW::Query(request, data, ID_TABLE);
        ApplyTableSettings(classId);
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return data;
    case QUERY_SET_RECORD:
        recordWindow = static_cast<UIW_TABLE_RECORD *>(data);
        return data;
    case QUERY_SET_DRAW_RECORD:
        if (drawCopy != data) delete drawCopy;
        drawCopy = static_cast<UIW_TABLE_RECORD *>(data);
        return data;
    case QUERY_SET_COLUMN_HEADER:
        columnHeader = static_cast<UIW_TABLE_HEADER *>(data);
        return data;
    case QUERY_SET_ROW_HEADER:
        rowHeader = static_cast<UIW_TABLE_HEADER *>(data);
        return data;
    case QUERY_GET_COLUMNS:
        StoreInt16(data, columns);
        return data;
    case QUERY_GET_RECORD_COUNT:
        StoreInt16(data, records);
        return data;
    case QUERY_GET_RECORD_WIDTH:
        StoreInt16(data, AskSize(recordWindow, QUERY_GET_WIDTH));
        return data;
    case QUERY_GET_RECORD_HEIGHT:
        StoreInt16(data, AskSize(recordWindow, QUERY_GET_HEIGHT));
        return data;
    case QUERY_GET_ROW_HEADER_WIDTH:
        StoreInt16(data, AskSize(rowHeader, QUERY_GET_WIDTH));
        return data;
    case QUERY_GET_COLUMN_HEADER_HEIGHT:
        StoreInt16(data, AskSize(columnHeader, QUERY_GET_HEIGHT));
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

void UIW_TABLE::InitializeClass(std::int16_t classId)
{
    PushObjectId(ID_TABLE);
    objectId = ID_TABLE;
    status |= OBJS_DISPLAY_ONLY;
    ApplyTableSettings(classId);
}

void UIW_TABLE::ApplyTableSettings(std::int16_t classId)
{
    UI_WINDOW_OBJECT::ApplySettings(classId);
    if (classId != ID_TABLE || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

// ---------------------------------------------------------------------------------------
// Stored record
// ---------------------------------------------------------------------------------------

void UIW_TABLE::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable)
{
    ReadWindowRecord(name, file, object, objectTable, userTable,
                     [this](TRV_STORED_OBJECT_VIEW &stored)
                     {
                         // The data is the application's: it comes with SetData.
                         if (!(flags & OBJF_NO_COPY)) delete[] buffer;
                         buffer = nullptr;
                         records = maxRecords = 0;
                         const bool whole = stored.ReadUInt16(tableFlags) == 2 && stored.ReadInt16(columns) == 2 &&
                                            stored.ReadInt16(recordSize) == 2;
                         if (!whole) status |= OBJS_READ_ERROR;
                     });
}

void UIW_TABLE::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                            UI_ITEM *objectTable, UI_ITEM *userTable)
{
    WriteWindowRecord(name, file, object, objectTable, userTable,
                      [this](TRV_STORED_OBJECT &stored)
                      {
                          stored.WriteUInt16(tableFlags);
                          stored.WriteInt16(columns);
                          stored.WriteInt16(recordSize);
                      });
}
