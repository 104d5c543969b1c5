// UIW_STATUS_BAR, portable half: construction, Query, the settings hook, the stored
// record.
#include "controls/status_bar.hpp"

#include "foundation/storage/stored_object.hpp"

#include <new>

const TRV_ICHAR UIW_STATUS_BAR::_className[] = u"UIW_STATUS_BAR";

// The bar height goes both to the window, as its initial height, and to the field that LayOut
// later works from. OBJF_FULL_REGION is added whatever flags the caller passes.
UIW_STATUS_BAR::UIW_STATUS_BAR(std::int16_t barHeight, std::uint16_t newFlags)
    : UIW_WINDOW(0, 0, 0, barHeight, newFlags | OBJF_FULL_REGION, OBJA_NEVER_CURRENT, 0, nullptr),
      height(barHeight)
{
    UIW_STATUS_BAR::Query(QUERY_INIT_CLASS, nullptr, ID_STATUS_BAR);
}

UIW_STATUS_BAR::UIW_STATUS_BAR(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                               UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 6, 0, 0, 0, nullptr)
{
    // The record is read before the class initialisation, so that the steps below already see the
    // stored flags, height and hot key.
    UIW_STATUS_BAR::ReadObject(name, file, object, objectTable, userTable);
    // The initialisation calls can reset status, so the read error is saved here and put back
    // after them. New hands out the object even after a failed read, and this bit is how its
    // caller can tell.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    // The order runs from the base class to the bar, so the bar's own id and status bits are set
    // last.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_STATUS_BAR::Query(QUERY_INIT_CLASS, nullptr, ID_STATUS_BAR);
    status |= failed;
}

UI_WINDOW_OBJECT *UIW_STATUS_BAR::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                      TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                      UI_ITEM *userTable)
{
    // Null means that memory ran out. A damaged record still yields an object, marked with
    // OBJS_READ_ERROR.
    return new (std::nothrow) UIW_STATUS_BAR(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_STATUS_BAR::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_STATUS_BAR::Factory() const
{
    return &UIW_STATUS_BAR::New;
}

void UIW_STATUS_BAR::InitializeClass()
{
    PushObjectId(ID_STATUS_BAR);
    objectId = ID_STATUS_BAR;
    status |= OBJS_DISPLAY_ONLY;
    // Only an unset hot key gets the default, so one that came with the record is kept.
    if (hotKey == 0) hotKey = HOT_KEY_ALL;
}

void *UIW_STATUS_BAR::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_STATUS_BAR;
    switch (request)
    {
    case QUERY_INIT_CLASS:
        InitializeClass();
        ApplySettings(classId);
        return data;
    case QUERY_FLAGS_CHANGED:
        // The window receives the bar's id whatever class the caller named, while ApplySettings
        // receives the caller's id and decides by it whether to lay the bar out.
        UIW_WINDOW::Query(request, data, ID_STATUS_BAR);
        ApplySettings(classId);
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

void UIW_STATUS_BAR::ApplySettings(std::int16_t classId)
{
    // A derived class that passes its own id stops here and does not start the bar's layout. Query
    // has already turned 0 into ID_STATUS_BAR, but a direct call with 0 does nothing.
    if (classId != ID_STATUS_BAR || !(status & OBJS_REDRAW)) return;
    HandleEvent(UI_EVENT(SYS_SETUP, 0));
    if ((flags & OBJF_FULL_REGION) && parent)
        parent->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    else
        HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

UI_WINDOW_OBJECT *UIW_STATUS_BAR::AddObject(UI_WINDOW_OBJECT *object)
{
    // A null object skips the marking but is still passed on to the window's AddObject.
    if (object)
    {
        object->PushObjectId(ID_STATUS_ITEM);
        object->status |= OBJS_DISPLAY_ONLY;
    }
    return UIW_WINDOW::AddObject(object);
}

void UIW_STATUS_BAR::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                UI_ITEM *objectTable, UI_ITEM *userTable)
{
    ReadWindowRecord(name, file, object, objectTable, userTable,
                     [this](TRV_STORED_OBJECT_VIEW &stored)
                     {
                         // ReadInt16 returns the number of bytes read, so anything but 2 is a
                         // short or failed read. WriteObject must keep writing the height at this
                         // same place in the record.
                         if (stored.ReadInt16(height) != 2) status |= OBJS_READ_ERROR;
                     });
}

void UIW_STATUS_BAR::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                 UI_ITEM *objectTable, UI_ITEM *userTable)
{
    WriteWindowRecord(name, file, object, objectTable, userTable,
                      [this](TRV_STORED_OBJECT &stored) { stored.WriteInt16(height); });
}
