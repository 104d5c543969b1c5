// TWB_DERIVED_OBJECT (class id ID_DERIVED_OBJECT): the placeholder that stands in an
// edited window for an object of a class the application derives from the library's. It
// has a region, the base record of every window object and a frame, and it stores and
// reads only that record. Under a derived class id (3500 and up) it keeps the
// placeholder's id first in its class chain.
//
// Its class-name text also marks the free derived rows of the edit-mode object table:
// a row is free while its text is this very text.
#pragma once

#include "kernel/window/window_object.hpp"

class TWB_DERIVED_OBJECT : public UI_WINDOW_OBJECT
{
public:
    // At 0,0, 20 x 1, no flags.
    TWB_DERIVED_OBJECT();
    // The window-object record from object.
    TWB_DERIVED_OBJECT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable);

    // With a file the loading constructor, else a new placeholder. Test mode makes a
    // placeholder too, only not in edit mode.
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    const TRV_ICHAR *TypeName() const override;
    // QUERY_INIT_CLASS: the class id and OBJS_DISPLAY_ONLY. QUERY_FLAGS_CHANGED: a
    // placeholder on the screen computes its region again.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // An empty frame of its size: the base border. ccode.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // The window object's, so that it is selected, moved and sized like every edited one.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;

    static const TRV_ICHAR _className[];

private:
    // Outside test mode OBJS_EDIT_MODE; the advanced flags parked and cleared.
    void EnterEditMode();
};
