// UIW_TABLE_HEADER, portable half: construction, Query, the settings of the kind and the
// stored record.
//
// Sections:
//   Construction
//   Query           the requests, the settings
//   Stored record
#include "controls/table_header.hpp"

#include "controls/table_record.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/screen/screen.hpp"

#include <new>

// Builds a header table in code or from a stored record, answers requests about its settings and
// size, and reads and writes the one field it adds to a table. Both constructors end in Query with
// QUERY_INIT_CLASS, which goes through InitializeClass to ApplySettings, where headerFlags picks
// the header's id. headerFlags must therefore be filled before that request, by the initialiser
// list or by ReadObject. Later flag changes take two steps: a set or clear request alters the
// bits, and QUERY_FLAGS_CHANGED applies them, starting at an enclosing table if there is one.
const TRV_ICHAR UIW_TABLE_HEADER::_className[] = u"UIW_TABLE_HEADER";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_TABLE_HEADER::UIW_TABLE_HEADER(std::uint16_t newHeaderFlags, std::int16_t newRecordSize,
                                   std::int16_t newMaxRecords, void *data, std::uint16_t newFlags)
    : UIW_TABLE(0, 0, 0, 0, 0, newRecordSize, newMaxRecords, data, 0, 0,
                static_cast<std::uint16_t>(newFlags | OBJF_SUPPORT | OBJF_FULL_REGION)),
      headerFlags(newHeaderFlags)
{
    // The header's records are counted from its table at set-up, so the table part took
    // none of data, which may hold fewer than maxRecords records: an own buffer starts
    // zeroed, and OBJF_NO_COPY uses the caller's records in place.
    if (headerFlags & HDRF_BORDER) tableFlags |= TBLF_RECORD_BORDERS;
    advancedFlags |= OBJA_NEVER_CURRENT;
    UIW_TABLE_HEADER::Query(QUERY_INIT_CLASS, nullptr, ID_TABLE_HEADER);
}

UIW_TABLE_HEADER::UIW_TABLE_HEADER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                   TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_TABLE(0, 0, 0, 0, 1, 0, -1, nullptr, 0, 0, OBJF_BORDER)
{
    UIW_TABLE_HEADER::ReadObject(name, file, object, objectTable, userTable);
    // The read error is kept aside so that a failed read still shows on the finished object,
    // whatever the class passes below do to status.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    // The class passes run from the base class outwards, each with its own id, and only after the
    // read, because ApplySettings needs the stored headerFlags.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_TABLE::Query(QUERY_INIT_CLASS, nullptr, ID_TABLE);
    UIW_TABLE_HEADER::Query(QUERY_INIT_CLASS, nullptr, ID_TABLE_HEADER);
    status |= failed;
}

UI_WINDOW_OBJECT *UIW_TABLE_HEADER::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                        TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                        UI_ITEM *userTable)
{
    // The result is null when memory runs out. A record that could not be read still yields an
    // object, with OBJS_READ_ERROR in its status.
    return new (std::nothrow) UIW_TABLE_HEADER(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_TABLE_HEADER::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_TABLE_HEADER::Factory() const
{
    return &UIW_TABLE_HEADER::New;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_TABLE_HEADER::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_TABLE_HEADER;
    switch (request)
    {
    case QUERY_GET_FLAGS:
    case QUERY_SET_FLAGS:
    case QUERY_CLEAR_FLAGS:
        // A flag request for another class id concerns that class's flags, not headerFlags, so the
        // table part answers it.
        if (classId != ID_TABLE_HEADER) return UIW_TABLE::Query(request, data, classId);
        // Set and clear take data as a mask: with headerFlags 0x0005, clearing 0x0001 leaves
        // 0x0004, and setting 0x0001 again gives 0x0005. A null mask changes nothing.
        if (request == QUERY_GET_FLAGS)
        {
            // Without a buffer the caller gets the address of the live field, so writing through
            // it changes the header.
            if (!data) return &headerFlags;
            *static_cast<std::uint16_t *>(data) = headerFlags;
        }
        else if (data && request == QUERY_SET_FLAGS)
            headerFlags |= *static_cast<std::uint16_t *>(data);
        else if (data)
            headerFlags &= static_cast<std::uint16_t>(~*static_cast<std::uint16_t *>(data));
        return data;
    case QUERY_FLAGS_CHANGED:
        // The nearest enclosing table takes over and its answer is returned. The header applies
        // the settings itself below only when no ancestor is a table.
        for (UI_WINDOW_OBJECT *object = parent; object; object = object->parent)
            if (object->IsKindOf(ID_TABLE)) return object->Query(QUERY_FLAGS_CHANGED, data, ID_TABLE);
        UIW_TABLE::Query(request, data, ID_TABLE_HEADER);
        ApplySettings(classId);
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return data;
    case QUERY_SET_VT_SCROLL_BAR:
        // A header registers no scroll bar; it takes the state.
        if (data) verticalScroll = *static_cast<const UI_SCROLL_STATE *>(data);
        return data;
    case QUERY_SET_HZ_SCROLL_BAR:
        if (data) horizontalScroll = *static_cast<const UI_SCROLL_STATE *>(data);
        return data;
    case QUERY_GET_WIDTH:
    case QUERY_GET_HEIGHT:
    {
        std::int16_t size = 0;
        if (recordWindow)
        {
            recordWindow->Query(request, &size, 0);
            // Graphics mode adds one to the record's size: a record 20 high is reported as 21, in
            // text mode as 20. Without a record window the answer stays 0. LayOut builds on this
            // figure.
            if (display && !display->textMode) ++size;
        }
        if (data) *static_cast<std::int16_t *>(data) = size;
        return data;
    }
    default:
        return UIW_TABLE::Query(request, data, classId);
    }
}

void UIW_TABLE_HEADER::InitializeClass(std::int16_t classId)
{
    PushObjectId(ID_TABLE_HEADER);
    objectId = ID_TABLE_HEADER;
    ApplySettings(classId);
}

// Gives the header the ids of its kind, then lets the base apply its settings. The corner bit is
// tested first, then column, then row; with none of them set the ids stay as they were.
void UIW_TABLE_HEADER::ApplySettings(std::int16_t classId)
{
    if (headerFlags & HDRF_CORNER)
    {
        numberId = NUMID_CNR_HEADER;
        SetStringId(u"NUMID_CNR_HEADER");
    }
    else if (headerFlags & HDRF_COLUMN)
    {
        numberId = NUMID_COL_HEADER;
        SetStringId(u"NUMID_COL_HEADER");
    }
    else if (headerFlags & HDRF_ROW)
    {
        numberId = NUMID_ROW_HEADER;
        SetStringId(u"NUMID_ROW_HEADER");
    }
    UI_WINDOW_OBJECT::ApplySettings(classId);
    // The redraw is left to the class named in the request, so a derived class that passes its own
    // id can finish its settings before anything is shown.
    if (classId != ID_TABLE_HEADER || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

// ---------------------------------------------------------------------------------------
// Stored record
// ---------------------------------------------------------------------------------------

void UIW_TABLE_HEADER::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                  TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    // The table's part comes first in the record, so headerFlags can be read only after this call.
    UIW_TABLE::ReadObject(name, file, object, objectTable, userTable);
    if (!object) return;
    // Both bytes of the field must arrive. A shorter read marks the object, and the stored
    // constructor carries that mark past its class passes.
    if (object->ReadUInt16(headerFlags) != 2) status |= OBJS_READ_ERROR;
}

// Writes headerFlags after everything the table writes. A field added here needs its read at the
// same point in ReadObject.
void UIW_TABLE_HEADER::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                   UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_TABLE::WriteObject(name, file, object, objectTable, userTable);
    if (object) object->WriteUInt16(headerFlags);
}
