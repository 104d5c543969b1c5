// The portable half of UIW_ICON: construction, the title, Query, the flags' consequences
// and the stored record with its picture object.
//
// Sections: construction; title; Query; flags and the picture; record.
#include "controls/icon.hpp"

#include "controls/own_text.hpp"
#include "controls/stored_image.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>
#include <new>

// Builds an icon from arguments or from a stored record, answers requests about it through Query,
// and writes it back. The picture lives as bytes in iconArray, as display handles in iconImage, or
// as both: LoadImage fills the bytes, MakeIconHandle trades owned bytes for a handle, and Query or
// WriteObject turns the handle back into bytes when they are needed. Both constructors end in
// QUERY_INIT_CLASS, which needs the name and title already in place. loadedArray marks pixels that
// are the icon's own whatever iconFlags says, so array changes go through DropArray.
const TRV_ICHAR UIW_ICON::_className[] = u"UIW_ICON";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_ICON::UIW_ICON(std::int16_t left, std::int16_t top, const TRV_ICHAR *newIconName, const TRV_ICHAR *newTitle,
                   std::uint16_t newIconFlags, std::uint16_t objectFlags, UI_USER_CALLBACK userFunction)
    : UI_WINDOW_OBJECT(left, top, 0, 0, objectFlags, 0), iconFlags(newIconFlags)
{
    SetText(newTitle);
    iconName = newIconName ? DuplicateText(newIconName) : nullptr;
    userCallback = userFunction;
    UIW_ICON::Query(QUERY_INIT_CLASS, nullptr, ID_ICON);
}

UIW_ICON::UIW_ICON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(0, 0, 15, 1, 0, 0)
{
    UIW_ICON::ReadObject(name, file, object, objectTable, userTable);
    // The base class is set up first; InitializeClass then sets objectId, so it ends as ID_ICON.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_ICON::Query(QUERY_INIT_CLASS, nullptr, ID_ICON);
}

UIW_ICON::~UIW_ICON()
{
    if (display && (iconImage[0] || iconImage[1])) display->ReleaseIconHandle(screenId, iconImage);
    DropText(title, readTitle);
    delete[] iconName;
    DropArray();
}

UI_WINDOW_OBJECT *UIW_ICON::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                UI_ITEM *objectTable, UI_ITEM *userTable)
{
    // A failed allocation of the icon gives null and the constructor does not run, so callers must
    // test the result.
    return new (std::nothrow) UIW_ICON(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_ICON::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_ICON::Factory() const
{
    return &UIW_ICON::New;
}

// ---------------------------------------------------------------------------------------
// Title
// ---------------------------------------------------------------------------------------

void UIW_ICON::SetText(const TRV_ICHAR *newTitle)
{
    TakeText(title, readTitle, flags, newTitle);
    // The hot key and the layout both come from the stored title, so they follow TakeText.
    HotKeyFromText(title);
    UpdateTitle();
}

void UIW_ICON::SetOwnText(const TRV_ICHAR *newTitle)
{
    TakeOwnCopy(title, readTitle, newTitle);
    // title itself goes back through TakeText here, so TakeText has to cope with being given the
    // string the icon already holds.
    SetText(title);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

namespace
{

void *GetWord(std::uint16_t &word, void *data)
{
    // Without a buffer the caller gets the address of the live field, and a write through it
    // changes the icon at once.
    if (!data) return &word;
    *static_cast<std::uint16_t *>(data) = word;
    return data;
}

// The number is passed by value and has no lasting address, so null data gives null back, unlike
// GetWord.
void *GetNumber(std::int16_t number, void *data)
{
    if (data) *static_cast<std::int16_t *>(data) = number;
    return data;
}

} // namespace

void *UIW_ICON::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_ICON;
    const bool own = classId == ID_ICON;
    switch (request)
    {
    case QUERY_GET_FLAGS:
        if (own) return GetWord(iconFlags, data);
        break;
    case QUERY_SET_FLAGS:
        if (!own) break;
        // Bits are only added: 0x0001 with 0x0400 set gives 0x0401. Their consequences wait for
        // QUERY_FLAGS_CHANGED.
        if (data) iconFlags |= *static_cast<const std::uint16_t *>(data);
        return data;
    case QUERY_CLEAR_FLAGS:
        if (!own) break;
        if (data) iconFlags &= static_cast<std::uint16_t>(~*static_cast<const std::uint16_t *>(data));
        return data;
    case QUERY_FLAGS_CHANGED:
        // The base is told ID_ICON whatever class was asked for, while ApplyFlags gets the
        // caller's classId and repaints an ordinary icon only for ID_ICON.
        if (!IsMinimizeIcon()) UI_WINDOW_OBJECT::Query(QUERY_FLAGS_CHANGED, data, ID_ICON);
        ApplyFlags(classId);
        return data;
    case QUERY_GET_TEXT:
        // Both forms hand out the title pointer itself, not a copy of the text.
        if (!data) return title;
        *static_cast<TRV_ICHAR **>(data) = title;
        return data;
    case QUERY_SET_TEXT:
        SetText(static_cast<const TRV_ICHAR *>(data));
        return data;
    case QUERY_COPY_TEXT:
        // No length is passed, so the buffer must have room for the whole title and its
        // terminator. A null title is copied as an empty string.
        if (data) CopyText(static_cast<TRV_ICHAR *>(data), title ? title : u"");
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return data;
    case QUERY_GET_BITMAP_WIDTH:
        return GetNumber(iconWidth, data);
    case QUERY_GET_BITMAP_HEIGHT:
        return GetNumber(iconHeight, data);
    case QUERY_GET_BITMAP_ARRAY:
        // MakeIconHandle may have dropped the bytes, so they are fetched back from the handle. The
        // handle stays, and both forms then exist.
        if (!iconArray && display && iconImage[0])
            display->HandleToIcon(screenId, iconImage, &iconWidth, &iconHeight, &iconArray);
        if (!data) return iconArray;
        *static_cast<std::uint8_t **>(data) = iconArray;
        return data;
    case QUERY_SET_BITMAP_ARRAY:
        DropArray();
        // Null just removes the picture. Copy is given the current iconWidth and iconHeight, so
        // these must describe data before the request is made.
        if (data)
            iconArray = (iconFlags & ICF_CALLER_ARRAY)
                            ? static_cast<std::uint8_t *>(data)
                            : TRV_STORED_IMAGE::Copy(static_cast<const std::uint8_t *>(data), iconWidth, iconHeight);
        // The old handle shows the old picture. Were iconImage[0] left set, MakeIconHandle would
        // return early and the new bytes would never get a handle.
        if (display && (iconImage[0] || iconImage[1])) display->ReleaseIconHandle(screenId, iconImage);
        iconImage[0] = iconImage[1] = nullptr;
        return data;
    default:
        break;
    }
    return UI_WINDOW_OBJECT::Query(request, data, classId);
}

void UIW_ICON::InitializeClass(std::int16_t classId)
{
    PushObjectId(ID_ICON);
    objectId = ID_ICON;
    // The link runs both ways: here the icon flag sets OBJF_SUPPORT, and SYS_SETUP sets the icon
    // flag from OBJF_SUPPORT.
    if (IsMinimizeIcon()) flags |= OBJF_SUPPORT;
    font = 0;
    HotKeyFromText(title);
    PlatformInitClass();
    // An icon built from arguments has a name but no file, so its picture is looked up in
    // defaultStorage.
    if (iconName && !iconArray) LoadImage(defaultStorage);
    ApplyFlags(classId);
    MakeIconHandle();
}

// ---------------------------------------------------------------------------------------
// Flags and the picture
// ---------------------------------------------------------------------------------------

void UIW_ICON::ApplyFlags(std::int16_t classId)
{
    if (IsMinimizeIcon())
    {
        flags |= OBJF_SUPPORT;
        // An icon without a parent skips this; SYS_SETUP sends the same request again.
        if (parent) parent->Query(QUERY_SET_MINIMIZE_ICON, this, 0);
    }
    else if (classId == ID_ICON && (status & OBJS_REDRAW))
    {
        ShowNewSettings();
    }
}

bool UIW_ICON::OwnsArray() const
{
    // ICF_CALLER_ARRAY alone does not decide: pixels that came from LoadImage or FitArray match
    // loadedArray and are freed even with the flag set.
    return iconArray && (!(iconFlags & ICF_CALLER_ARRAY) || iconArray == loadedArray);
}

void UIW_ICON::DropArray()
{
    if (OwnsArray()) delete[] iconArray;
    // Both are cleared together. A stale loadedArray could equal the address of a later caller's
    // array, which would then be deleted as the icon's own.
    iconArray = loadedArray = nullptr;
}

void UIW_ICON::FitArray()
{
    if (!iconArray || (iconWidth == ICON_SIZE && iconHeight == ICON_SIZE)) return;
    if (!OwnsArray())
    {
        // The caller's array is taken as it is: it holds the drawn size.
        iconWidth = iconHeight = ICON_SIZE;
        return;
    }
    auto *fitted = new (std::nothrow) std::uint8_t[ICON_SIZE * ICON_SIZE];
    if (!fitted)
    {
        // Without memory the picture is given up, since bytes of another size would be read with
        // the wrong row length once the size is set to 32 x 32.
        DropArray();
        iconWidth = iconHeight = ICON_SIZE;
        return;
    }
    std::fill(fitted, fitted + ICON_SIZE * ICON_SIZE, IMAGE_TRANSPARENT);
    // A picture 48 wide and 16 high gives 16 rows of 32 columns: row 1 is copied from offset 48 to
    // offset 32. The rest stays transparent, and the picture sits at the top left.
    const int rows = std::min<int>(iconHeight, ICON_SIZE), columns = std::min<int>(iconWidth, ICON_SIZE);
    for (int row = 0; row < rows; ++row)
        std::copy(iconArray + row * iconWidth, iconArray + row * iconWidth + columns, fitted + row * ICON_SIZE);
    DropArray();
    // The new array is marked as loaded, so it stays owned if ICF_CALLER_ARRAY is set later.
    iconArray = loadedArray = fitted;
    iconWidth = iconHeight = ICON_SIZE;
}

void UIW_ICON::LoadImage(TRV_STORAGE_VIEW *file)
{
    if (!file || file->error != 0 || !iconName) return;
    TRV_STORED_IMAGE image;
    // A failed read returns before DropArray, so the present picture survives.
    if (!image.Read(file, UI_ICON_DIRECTORY, iconName)) return;
    DropArray();
    iconWidth = image.width;
    iconHeight = image.height;
    // DropArray frees this with delete[], so Take has to hand over an array made with new[]. Its
    // size may differ from 32 x 32 until FitArray runs at SYS_SETUP.
    iconArray = loadedArray = image.Take();
}

// ---------------------------------------------------------------------------------------
// Record
// ---------------------------------------------------------------------------------------

void UIW_ICON::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                          UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_WINDOW_OBJECT::ReadObject(name, file, object, objectTable, userTable);
    if (!object) return;
    // Flags, title, name: the order must match WriteObject, as the record is read in sequence.
    object->ReadUInt16(iconFlags);
    ReadOwnText(title, readTitle, [object](TRV_ICHAR *&read) { object->ReadNewText(read); });
    delete[] iconName;
    // Cleared so that no freed pointer remains if the read stores nothing.
    iconName = nullptr;
    object->ReadNewText(iconName);
    if (iconName)
    {
        // The picture is not in the record itself, so without a file it is sought in the storage
        // the record came from.
        LoadImage(file ? file : object->storage);
        MakeIconHandle();
    }
}

void UIW_ICON::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_WINDOW_OBJECT::WriteObject(name, file, object, objectTable, userTable);
    if (!object) return;
    object->WriteUInt16(iconFlags);
    object->WriteText(title);
    object->WriteText(iconName);

    // The bytes may have been traded for a handle; without this step such an icon would be written
    // without its picture.
    if (iconName && iconImage[0] && !iconArray && display)
        display->HandleToIcon(screenId, iconImage, &iconWidth, &iconHeight, &iconArray);
    // The editor keeps the pictures it edits itself.
    const bool edited = (status & OBJS_EDIT_MODE) && !(status & OBJS_IN_CALLBACK);
    if (!iconName || !iconArray || edited) return;
    // The cast gives null when the record's storage is not a TRV_STORAGE.
    TRV_STORAGE *target = file ? file : dynamic_cast<TRV_STORAGE *>(object->storage);
    TRV_STORED_IMAGE::Write(target, UI_ICON_DIRECTORY, iconName, ID_STORED_ICON, iconWidth, iconHeight, iconArray);
}
