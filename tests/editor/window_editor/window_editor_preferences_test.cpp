// The preferences dialog's OK: which values it refuses, and what it hands the storage
// service, which "torv.cfg" keeps and the next start takes back.
#include "editor/window_editor/window_editor_preferences.hpp"

#include "editor/window_editor/window_editor.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace
{

using WindowEditorPreferencesTest = WindowEditorTest;

// A ratio below 1 is refused whatever its sign, a value the field's range check was told
// to let through included: the dialog stays, and neither the display nor the file takes it.
TEST_F(WindowEditorPreferencesTest, ARatioBelowOneIsRefusedWhateverItsSign)
{
    auto *dialog = new TWB_WINDOW_PREFERENCES(Editor());
    desktop->AddObject(dialog);
    for (const std::int16_t refused : {std::int16_t(0), std::int16_t(-5), std::int16_t(-32768)})
    {
        reportedErrors.clear();
        std::int16_t value = refused;
        dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_NUMERATOR_Y)->Query(QUERY_SET_VALUE, &value);
        EXPECT_EQ(dialog->HandleEvent(UI_EVENT(TWB_CMD_OK, 0)), -1) << refused;
        EXPECT_EQ(screen->miniNumeratorY, 1) << refused;
        EXPECT_EQ(reportedErrors.size(), 1u) << refused;
        EXPECT_FALSE(std::filesystem::exists(directory / "torv.cfg")) << refused << ": nothing written";
        EXPECT_TRUE(Drain().empty()) << refused << ": the dialog stays";
    }
}

} // namespace
