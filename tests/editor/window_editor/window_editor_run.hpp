// What the runs of the whole editor (tests/editor/shell/editor_run_fixture.hpp) share
// about the window editor: the service itself and its status fields.
#pragma once

#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "kernel/window/query_codes.hpp"

#include <gtest/gtest.h>

#include <cstdint>

inline TWB_WINDOW_EDITOR &WindowEditor()
{
    auto *editor = dynamic_cast<TWB_WINDOW_EDITOR *>(TWB_FindService(ID_WINDOW_EDITOR));
    EXPECT_NE(editor, nullptr);
    return *editor;
}

// The status field of the number id (TWB_WINDOW_EDITOR::FIELD_CLASS ...).
inline UI_WINDOW_OBJECT *StatusField(std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(WindowEditor().UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}
