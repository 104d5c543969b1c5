// The information requests answered at the window-object level, the initialisation every
// constructor runs (QUERY_INIT_CLASS), and the two code-generation requests.
#include "kernel/window/window_object.hpp"

#include "foundation/storage/stored_object.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>

namespace
{

// The flag and status requests: null data asks for the word's address, otherwise data
// points at a word to receive the value, or at the bits to set or clear.
void *GetWord(std::uint16_t &word, void *data)
{
    if (!data) return &word;
    *static_cast<std::uint16_t *>(data) = word;
    return data;
}

void *SetBits(std::uint16_t &word, void *data)
{
    if (data) word |= *static_cast<const std::uint16_t *>(data);
    return data;
}

void *ClearBits(std::uint16_t &word, void *data)
{
    if (data) word &= static_cast<std::uint16_t>(~*static_cast<const std::uint16_t *>(data));
    return data;
}

} // namespace

void *UI_WINDOW_OBJECT::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_WINDOW_OBJECT;
    // Another class's flag words are that class's to answer.
    const bool ownWords = classId == ID_WINDOW_OBJECT;

    switch (request)
    {
    case QUERY_FIND_NUMBER_ID:
        return data && *static_cast<const std::uint16_t *>(data) == numberId ? this : nullptr;
    case QUERY_FIND_STRING_ID:
        return data && CompareNoCase(stringId, static_cast<const TRV_ICHAR *>(data)) == 0 ? this : nullptr;
    case QUERY_GET_FLAGS:
        return ownWords ? GetWord(flags, data) : nullptr;
    case QUERY_SET_FLAGS:
        return ownWords ? SetBits(flags, data) : nullptr;
    case QUERY_CLEAR_FLAGS:
        return ownWords ? ClearBits(flags, data) : nullptr;
    case QUERY_FLAGS_CHANGED:
        ApplySettings(classId);
        return data;
    case QUERY_GET_STATUS:
        return ownWords ? GetWord(status, data) : nullptr;
    case QUERY_SET_STATUS:
        return ownWords ? SetBits(status, data) : nullptr;
    case QUERY_CLEAR_STATUS:
        return ownWords ? ClearBits(status, data) : nullptr;
    case QUERY_REDISPLAY:
        HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return data;
    case QUERY_WRITE_NUMBER_IDS:
        WriteNumberId(static_cast<TRV_STORED_OBJECT *>(data));
        return data;
    case QUERY_WRITE_USER_CALLBACKS:
        WriteUserCallbackName(static_cast<TRV_STORED_OBJECT *>(data));
        return data;
    case QUERY_GET_SCREEN_ID:
        if (data) *static_cast<std::int32_t *>(data) = screenId;
        return data;
    default:
        return nullptr;
    }
}

void UI_WINDOW_OBJECT::InitializeClass(std::int16_t classId)
{
    objectId = ID_WINDOW_OBJECT;
    std::fill(objectIds, objectIds + CLASS_CHAIN_LENGTH, ID_WINDOW_OBJECT);
    screenId = 0;
    parent = nullptr;
    palette = nullptr;
    hotKey = 0;
    font = 1;

    status = defaultStatus;
    if (flags & OBJF_CHECK_CANCELLED) status |= OBJS_CHECK_CANCELLED;
    if (flags & OBJF_NO_VALUE) status |= OBJS_NO_VALUE;

    if (!eventMap) eventMap = defaultEventMap;
    if (!hotKeyMap) hotKeyMap = defaultHotKeyMap;
    if (!paletteMap) paletteMap = defaultPaletteMap;

    PlatformInitClass();
    ApplySettings(classId);
}

// One line of the generated header: the number-id constant of this object. Support
// objects (reserved numbers) and objects without a string id have none.
void UI_WINDOW_OBJECT::WriteNumberId(TRV_STORED_OBJECT *object)
{
    if (!object || stringId[0] == 0 || numberId >= NUMID_FIRST_RESERVED) return;
    // The constant's name is the string id in upper case; the object keeps its own.
    TRV_ICHAR constant[STRING_ID_SIZE];
    CopyTextWithin(constant, stringId, STRING_ID_SIZE);
    UpperCaseText(constant);
    TRV_ICHAR line[96];
    FormatText(line, 96, u"const TRV_NUMBERID %-32s = 0x%04X;", constant, static_cast<int>(numberId));
    object->WriteText(line);
}

void UI_WINDOW_OBJECT::WriteUserCallbackName(TRV_STORED_OBJECT *object)
{
    if (object && userCallbackName && userCallbackName[0] != 0) object->WriteText(userCallbackName);
}
