// The records window objects store, for the tests that compare them: the record an
// object writes, as a window stores a member, and the object a record makes again
// through the edit-mode tables (in test mode, the plain library object).
#pragma once

#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/window_object.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using BYTES = std::vector<std::uint8_t>;

// The record object writes behind classId.
inline BYTES Record(UI_WINDOW_OBJECT &object, std::int16_t classId)
{
    TRV_STORAGE storage(u"record",
                        TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    TRV_STORED_OBJECT out(&storage, u"record", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    out.WriteInt16(classId);
    object.WriteObject(nullptr, &storage, &out, nullptr, nullptr);
    const std::uint32_t size = out.position;
    BYTES bytes(size);
    out.position = 0;
    out.ReadBytes(bytes.data(), 1, static_cast<int>(size));
    return bytes;
}

// The record behind the object's own class id.
inline BYTES Record(UI_WINDOW_OBJECT &object)
{
    return Record(object, object.objectId);
}

// The object a record (the class id first) makes through the edit-mode object table, as
// a file opened for editing gives it; in test mode the edit-mode creators make the plain
// library objects.
inline std::unique_ptr<UI_WINDOW_OBJECT> Load(const BYTES &bytes, bool testMode = false)
{
    TRV_STORAGE storage(u"record",
                        TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    TRV_STORED_OBJECT in(&storage, u"record", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    in.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
    in.position = 0;
    const std::int16_t wasTestMode = _testMode;
    if (testMode) _testMode = 1;
    std::unique_ptr<UI_WINDOW_OBJECT> made(
        UI_WINDOW_OBJECT::New(nullptr, &storage, &in, _editObjectTable, _editUserTable));
    _testMode = wasTestMode;
    return made;
}

// The plain library object that a record makes.
inline std::unique_ptr<UI_WINDOW_OBJECT> Library(const BYTES &bytes)
{
    std::unique_ptr<UI_WINDOW_OBJECT> made = Load(bytes, true);
    EXPECT_TRUE(!made || !(made->status & OBJS_EDIT_MODE)) << "the library's own class";
    return made;
}

// The same, as the library class CLASS.
template <typename CLASS> std::unique_ptr<CLASS> Library(const BYTES &bytes)
{
    std::unique_ptr<UI_WINDOW_OBJECT> made = Library(bytes);
    auto *typed = dynamic_cast<CLASS *>(made.get());
    EXPECT_NE(typed, nullptr);
    if (typed) made.release();
    return std::unique_ptr<CLASS>(typed);
}
