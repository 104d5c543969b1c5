// The preferences dialog's OK: which values it refuses, and what it hands the storage
// service, which "torv.cfg" keeps and the next start takes back.
#include "editor/window_editor/window_editor_preferences.hpp"

#include "editor/window_editor/window_editor.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace
{

class WindowEditorPreferencesTest : public WindowEditorTest
{
protected:
    // The backup count the record of "torv.cfg" holds, or -100 when there is none.
    static std::int16_t StoredRevisions()
    {
        TRV_STORAGE_VIEW file(u"torv.cfg");
        TRV_STORED_OBJECT_VIEW record(&file, u"~CONFIG~TWB_WINDOW_EDITOR");
        std::int16_t revisions = -100;
        if (record.error == 0) record.ReadInt16(revisions);
        return revisions;
    }
};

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

// A count the field's range check was told to let through (Cancel in its error window)
// is taken as a save takes it, one digit's worth of backups: the count kept in the file
// is the one the run used, and the next start takes it back.
TEST_F(WindowEditorPreferencesTest, ABackupCountBeyondOneDigitIsKeptAsASaveUsesIt)
{
    struct CASE
    {
        std::int16_t typed;
        std::int16_t taken;
    };
    const CASE cases[] = {{4, 4}, {9, 9}, {10, 9}, {99, 9}, {-1, 0}};
    for (const CASE &c : cases)
    {
        std::filesystem::remove(directory / "torv.cfg");
        storage->revisions = 2;
        auto *dialog = new TWB_WINDOW_PREFERENCES(Editor());
        desktop->AddObject(dialog);
        std::int16_t typed = c.typed;
        dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_REVISIONS)->Query(QUERY_SET_VALUE, &typed);
        EXPECT_EQ(dialog->HandleEvent(UI_EVENT(TWB_CMD_OK, 0)), TWB_CMD_OK) << c.typed;
        desktop->RemoveObject(dialog);
        delete dialog;
        Drain();

        EXPECT_EQ(storage->revisions, c.taken) << c.typed;
        EXPECT_EQ(StoredRevisions(), c.taken) << c.typed;
        storage->revisions = 2;
        Editor()->ReadPreferences();
        EXPECT_EQ(storage->revisions, c.taken) << c.typed << ": the next start";
    }
}

} // namespace
