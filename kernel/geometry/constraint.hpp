// The geometry constraints a window's geometry manager applies to the window's objects
// whenever the window lays them out:
//   UI_CONSTRAINT            the base: which object, found again by its number id
//   UI_ATTACHMENT            edges attached to the parent's client area or to another
//                            object, at an offset
//   UI_DIMENSION_CONSTRAINT  a minimum and maximum width or height
//   UI_RELATIVE_CONSTRAINT   edges at a fraction of the parent's client area
// Constraints change their object's relativeRegion (display units, relative to the
// parent's client area); the window turns it into the object's region in the same pass.
//
// Stored records, little-endian, each behind its i16 class id in the manager's record:
//   UI_CONSTRAINT            u16 number id of the constrained object
//   UI_ATTACHMENT            the constraint's; u16 reference number id (0: the parent);
//                            u16 attachFlags; i16 offset
//   UI_DIMENSION_CONSTRAINT  the constraint's; u16 dimensionFlags; i16 maximum; i16 minimum
//   UI_RELATIVE_CONSTRAINT   the constraint's; u16 relativeFlags; i16 numerator;
//                            i16 denominator; i16 offset
//
// Sections:
//   Flags             ATCH_, RELC_, DIMC_
//   UI_CONSTRAINT     construction, creation from records, the virtual operations
//   The three kinds
//
// Sources: constraint.cpp (the base, creation, units), attachment.cpp,
// dimension_constraint.cpp, relative_constraint.cpp.
#pragma once

#include "foundation/containers/list.hpp"
#include "foundation/containers/rect.hpp"
#include "foundation/text/ichar.hpp"
#include "kernel/window/item.hpp"

#include <cstdint>

class UI_WINDOW_OBJECT;
class UI_GEOMETRY_MANAGER;
class UI_CONSTRAINT;
class TRV_STORAGE_VIEW;
class TRV_STORAGE;
class TRV_STORED_OBJECT_VIEW;
class TRV_STORED_OBJECT;

// ---------------------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------------------

// Attachments and relative constraints: the edges placed, and how.
inline constexpr std::uint16_t ATCH_LEFT = 0x0001;
inline constexpr std::uint16_t ATCH_TOP = 0x0002;
inline constexpr std::uint16_t ATCH_RIGHT = 0x0004;
inline constexpr std::uint16_t ATCH_BOTTOM = 0x0008;
inline constexpr std::uint16_t ATCH_OPPOSITE = 0x0010; // measured from the reference's far side
// The opposite edge stays where it is and the object stretches; without it the size is
// kept.
inline constexpr std::uint16_t ATCH_STRETCH = 0x0020;
// Relative constraints: centred on the fraction.
inline constexpr std::uint16_t RELC_CENTER_H = 0x0100;
inline constexpr std::uint16_t RELC_CENTER_V = 0x0200;
// Dimension constraints: the size limited.
inline constexpr std::uint16_t DIMC_HEIGHT = 0x0001;
inline constexpr std::uint16_t DIMC_WIDTH = 0x0002;

// The static New of a constraint kind, behind its row of an object table.
using UI_CONSTRAINT_CREATOR = UI_CONSTRAINT *(*)(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                                 UI_ITEM *userTable);

// ---------------------------------------------------------------------------------------
// UI_CONSTRAINT
// ---------------------------------------------------------------------------------------

// An element of its manager's list, which owns it. The object and reference pointers are
// not owned: they point into the manager's window, and a constraint never touches one
// that has left the window (see UI_GEOMETRY_MANAGER::InWindow).
class UI_CONSTRAINT : public UI_LIST_NODE
{
public:
    // objectNumberId 0; the class initialised.
    explicit UI_CONSTRAINT(UI_WINDOW_OBJECT *object = nullptr);
    UI_CONSTRAINT(const UI_CONSTRAINT &) = delete;
    UI_CONSTRAINT &operator=(const UI_CONSTRAINT &) = delete;

    // Reads the class id in front of a constraint's record and calls the creator of the
    // first object-table row with that id, which is marked used; the new constraint takes
    // the row's id. Null when no stored object is given, the id cannot be read, or no
    // row of a constraint kind carries it. Null tables are the statics.
    static UI_CONSTRAINT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                              UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations, in slot order after the destructor (TypeName is the
    // node's: constraints have no class name)
    // QUERY_INIT_CLASS finds the object by number id once a manager is known; 510 to 513
    // get and set the object and its number id. Getters answer the value when data is
    // null, else store it at data.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Places the object. Nothing at this level.
    virtual void Apply();
    virtual void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                            UI_ITEM *objectTable, UI_ITEM *userTable);
    virtual void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                             UI_ITEM *objectTable, UI_ITEM *userTable);
    // The kind's New, to make another constraint of the same kind; null at this level.
    virtual UI_CONSTRAINT_CREATOR Factory() const;

    // The owning manager after the call; null only reads.
    UI_GEOMETRY_MANAGER *SetManager(UI_GEOMETRY_MANAGER *newManager);

    // [SECTION] Fields, in declaration order
    UI_WINDOW_OBJECT *object = nullptr; // the constrained object; null until found
    // The object's number id: stored, used to find the object, and kept up to date while
    // the object is known.
    std::uint16_t objectNumberId = 0;
    std::int16_t objectId;                  // the kind's class id (ID_CONSTRAINT ...)
    UI_GEOMETRY_MANAGER *manager = nullptr; // the owner, once added

    static const TRV_ICHAR _className[];

protected:
    // The pointer when it still points into the manager's window, refreshing numberId
    // from it; otherwise the pointer is forgotten (the number id stays) and null.
    UI_WINDOW_OBJECT *Live(UI_WINDOW_OBJECT *&pointer, std::uint16_t &numberId);
    // The object of number id numberId in the manager's window, or null.
    UI_WINDOW_OBJECT *Find(std::uint16_t numberId);
    // The rectangle edges are measured in: the parent's client area moved to the origin,
    // or the whole screen for an object without parent.
    static UI_RECT ParentFrame(const UI_WINDOW_OBJECT &target);
    // A length of value cells in object's display units: cells times the cell size, then
    // scaled by the mini-cell ratio for a mini-cell object; a pixel object takes value as
    // pixels. The relative constraint passes scaled = false for plain cells.
    static std::int16_t HorizontalUnits(const UI_WINDOW_OBJECT &target, std::int16_t value,
                                        bool scaled = true);
    static std::int16_t VerticalUnits(const UI_WINDOW_OBJECT &target, std::int16_t value, bool scaled = true);
    // For the getters: value at data, or its address when data is null.
    template <typename T> static void *Answer(T &value, void *data)
    {
        if (!data) return &value;
        *static_cast<T *>(data) = value;
        return data;
    }
    // For requests 3 to 5 on a kind's flag word.
    static void *FlagRequest(std::int16_t request, std::uint16_t &word, void *data);

private:
    void InitializeClass();
};

// ---------------------------------------------------------------------------------------
// The three kinds
// ---------------------------------------------------------------------------------------

// Attaches the edges named by attachFlags to the reference's relativeRegion, or to the
// parent's client area when there is no reference, at offset cells.
class UI_ATTACHMENT : public UI_CONSTRAINT
{
public:
    UI_ATTACHMENT(UI_WINDOW_OBJECT *object, std::uint16_t attachFlags, std::int16_t offset);
    UI_ATTACHMENT(UI_WINDOW_OBJECT *object, UI_WINDOW_OBJECT *reference, std::uint16_t attachFlags,
                  std::int16_t offset);
    // The persistent form: every field 0, initialised, then the record read.
    UI_ATTACHMENT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                  UI_ITEM *objectTable, UI_ITEM *userTable);
    static UI_CONSTRAINT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                              UI_ITEM *objectTable, UI_ITEM *userTable);

    // 3 to 5 on attachFlags whatever the class id; QUERY_INIT_CLASS also finds the
    // reference; 520 to 523 get and set the reference and the offset.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    void Apply() override;
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    UI_CONSTRAINT_CREATOR Factory() const override;

    UI_WINDOW_OBJECT *reference = nullptr; // null: the parent
    std::uint16_t referenceNumberId = 0;   // stored, used to find the reference
    std::uint16_t attachFlags = 0;
    std::int16_t offset = 0;

    static const TRV_ICHAR _className[];

private:
    void InitializeClass();
};

// Limits the object's width (DIMC_WIDTH) and height (DIMC_HEIGHT) to minimum and maximum
// cells; a limit that is not positive is no limit.
class UI_DIMENSION_CONSTRAINT : public UI_CONSTRAINT
{
public:
    UI_DIMENSION_CONSTRAINT(UI_WINDOW_OBJECT *object, std::uint16_t dimensionFlags, std::int16_t minimum,
                            std::int16_t maximum);
    UI_DIMENSION_CONSTRAINT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                            UI_ITEM *objectTable, UI_ITEM *userTable);
    static UI_CONSTRAINT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                              UI_ITEM *objectTable, UI_ITEM *userTable);

    // 3 to 5 on dimensionFlags; 530 to 533 get and set the maximum and the minimum.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    void Apply() override;
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    UI_CONSTRAINT_CREATOR Factory() const override;

    std::uint16_t dimensionFlags = 0;
    std::int16_t maximum = 0;
    std::int16_t minimum = 0;

    static const TRV_ICHAR _className[];
};

// Places the edges named by relativeFlags at numerator / denominator of the parent's
// client area, offset cells further.
class UI_RELATIVE_CONSTRAINT : public UI_CONSTRAINT
{
public:
    UI_RELATIVE_CONSTRAINT(UI_WINDOW_OBJECT *object, std::uint16_t relativeFlags, std::int16_t numerator,
                           std::int16_t denominator, std::int16_t offset);
    // The persistent form starts from 50 / 100.
    UI_RELATIVE_CONSTRAINT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable);
    static UI_CONSTRAINT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                              UI_ITEM *objectTable, UI_ITEM *userTable);

    // 3 to 5 on relativeFlags; 540 to 543 get and set the numerator and the denominator.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Nothing with a denominator of 0.
    void Apply() override;
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    UI_CONSTRAINT_CREATOR Factory() const override;

    std::int16_t numerator = 50;
    std::int16_t denominator = 100;
    std::uint16_t relativeFlags = 0;
    std::int16_t offset = 0;

    static const TRV_ICHAR _className[];
};
