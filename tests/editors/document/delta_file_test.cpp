// The window editor's delta file takes the deltas of the windows stored while it is open:
// no editor opens it as the resource file (New, Open), nor saves the open file onto its
// path (Save As), since the next save would write over those deltas. The file dialog says
// why, the command changes nothing, and the file on disk keeps what it holds.
#include "editor/services/directory_service.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "editors/image/image_editor.hpp"
#include "editors/message/message_editor.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/editors/document_editor_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace storage_fixture;

namespace
{

struct EDITOR_CASE
{
    const char *name;
    const char *file; // the editor's own resource file, without its ending
    std::function<UIW_WINDOW *()> make;
};

class DeltaFile : public ANY_EDITOR_TEST, public ::testing::WithParamInterface<EDITOR_CASE>
{
protected:
    DeltaFile()
    {
        editor = StartEditor(GetParam().file, GetParam().make);
        WriteWorkFile();
        Open();
        // The delta file holds a delta of its own, which no save may lose.
        _deltaFile = new TRV_STORAGE(DeltaPath().c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        {
            TRV_STORED_OBJECT delta(_deltaFile, u"~DELTA_MARK", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            delta.WriteInt16(7);
        }
        EXPECT_EQ(_deltaFile->Commit(0), 0);
        _fileModified = 0;
        reports.clear();
    }
    ~DeltaFile() override
    {
        delete _deltaFile;
        _deltaFile = nullptr;
        _fileModified = 0;
        // The manager deletes its services; the fixture's service is one of them.
        service = nullptr;
    }

    std::u16string DeltaPath() const { return (directory / "delta.dat").u16string(); }
    EVENT_TYPE Send(EVENT_TYPE type, const std::u16string &path)
    {
        UI_EVENT event(type, 0);
        event.detail.payload = const_cast<TRV_ICHAR *>(path.c_str());
        return editor->HandleEvent(event);
    }
    TRV_STORAGE *OpenFile()
    {
        TRV_STORAGE *file = nullptr;
        service->Query(TWB_QUERY_GET_FILE, &file);
        return file;
    }
    bool DeltaKept()
    {
        TRV_STORAGE_VIEW onDisk(DeltaPath().c_str());
        TRV_STORED_OBJECT_VIEW delta(&onDisk, u"~DELTA_MARK");
        return delta.error == 0;
    }
    void ExpectRefused()
    {
        EXPECT_EQ(OpenFile()->FileName(), u"work.dat");
        ASSERT_FALSE(reports.empty());
        // The editor's reason alone: the file is there and can be read.
        EXPECT_EQ(reports.back().rfind(u"The file delta.dat is open as the delta file", 0), 0u)
            << Narrow(reports.back());
        EXPECT_TRUE(DeltaKept());
        reports.clear();
    }

    UIW_WINDOW *editor = nullptr;
};

TEST_P(DeltaFile, IsNotOpenedAsTheFile)
{
    for (EVENT_TYPE code : {-TWB_CMD_FILE_OPEN, -TWB_CMD_FILE_NEW})
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(Send(code, DeltaPath()), -1);
        ExpectRefused();
    }
    // Closed as the delta file, it opens as the file.
    delete _deltaFile;
    _deltaFile = nullptr;
    EXPECT_EQ(Send(-TWB_CMD_FILE_OPEN, DeltaPath()), -TWB_CMD_FILE_OPEN);
    EXPECT_EQ(OpenFile()->FileName(), u"delta.dat");
}

TEST_P(DeltaFile, IsNotSavedOver)
{
    _fileModified = 1;
    EXPECT_EQ(Send(-TWB_CMD_FILE_SAVE_AS, DeltaPath()), -1);
    ExpectRefused();
    EXPECT_EQ(_fileModified, 1);
    // Another name takes the Save As.
    EXPECT_EQ(Send(-TWB_CMD_FILE_SAVE_AS, (directory / "other.dat").u16string()), -TWB_CMD_FILE_SAVE_AS);
    EXPECT_EQ(OpenFile()->FileName(), u"other.dat");
}

// A window the window editor deleted goes with the file when any editor's New, Open or
// Close replaces it: a deletion not saved gives the window back with its variants, and
// the file opened next holds no deletion whose save would take a window's variants.
TEST_P(DeltaFile, ReplacingTheFileForgetsTheWindowEditorsDeletions)
{
    const std::u16string other = (directory / "other.dat").u16string();
    for (const EVENT_TYPE code : {EVENT_TYPE(-TWB_CMD_FILE_NEW), TWB_CMD_FILE_CLOSE})
    {
        SCOPED_TRACE(code);
        TWB_DropVariants(u"ONE");
        _fileModified = 0;
        Send(code, other);
        EXPECT_FALSE(TWB_VariantsDropped(u"ONE"));
    }
    TWB_ForgetDroppedVariants();
}

// Any editor's save takes the window editor's deletions to the file on disk: so go the
// deleted windows' variants, and the name reads as any other.
TEST_P(DeltaFile, EveryEditorsSaveTakesTheDeletedWindowsVariants)
{
    for (const TRV_ICHAR *path : {u"~TRV_DELTA", u"~TRV_DELTA~de", u"~TRV_DELTA~de~UIW_WINDOW"})
        _deltaFile->MakeDirectory(path);
    TRV_STORED_OBJECT(_deltaFile, u"~TRV_DELTA~de~UIW_WINDOW~ONE", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(_deltaFile->Commit(0), 0);
    TWB_DropVariants(u"ONE");
    _fileModified = 1;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE, u""), TWB_CMD_FILE_SAVE);
    EXPECT_FALSE(TWB_VariantsDropped(u"ONE"));
    TRV_STORAGE_VIEW onDisk(DeltaPath().c_str());
    TRV_STORED_OBJECT_VIEW variant(&onDisk, u"~TRV_DELTA~de~UIW_WINDOW~ONE");
    EXPECT_NE(variant.error, 0);
    EXPECT_TRUE(DeltaKept());
    TWB_ForgetDroppedVariants();
}

// A delta file that cannot take the deleted windows' variants away says so at any
// editor's save, as the window editor's save does; a later save, nothing more deleted,
// commits the delta file again.
TEST_P(DeltaFile, ADeltaFileThatCannotBeSavedIsToldAndSavedAtTheNextSave)
{
    // The message is the window editor's.
    for (const char *ending : {".t_t", ".trv"})
        fs::copy_file(Built((std::string("p_window") + ending).c_str()), directory / ("p_window" + std::string(ending)));
    for (const TRV_ICHAR *path : {u"~TRV_DELTA", u"~TRV_DELTA~de", u"~TRV_DELTA~de~UIW_WINDOW"})
        _deltaFile->MakeDirectory(path);
    TRV_STORED_OBJECT(_deltaFile, u"~TRV_DELTA~de~UIW_WINDOW~ONE", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(_deltaFile->Commit(0), 0);
    TWB_DropVariants(u"ONE");
    // A folder with contents stands in the delta file's place: its commit fails.
    fs::remove(DeltaPath());
    fs::create_directory(DeltaPath());
    std::ofstream(directory / "delta.dat" / "keep") << "x";
    _fileModified = 1;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE, u""), TWB_CMD_FILE_SAVE);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind(u"The file delta.dat could not be saved: ", 0), 0u) << Narrow(reports[0]);
    EXPECT_TRUE(reports[0].ends_with(u". Its changes are kept here.")) << Narrow(reports[0]);
    EXPECT_EQ(_fileModified, 0) << "the file itself is saved";

    fs::remove_all(DeltaPath());
    reports.clear();
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE, u""), TWB_CMD_FILE_SAVE);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(DeltaKept());
    TRV_STORAGE_VIEW onDisk(DeltaPath().c_str());
    TRV_STORED_OBJECT_VIEW variant(&onDisk, u"~TRV_DELTA~de~UIW_WINDOW~ONE");
    EXPECT_NE(variant.error, 0);
    TWB_SERVICE_MANAGER::CloseServiceFile(_windowEditorFileCache);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, DeltaFile,
    ::testing::Values(EDITOR_CASE{"Help", "p_help", [] { return new TWB_HELP_EDITOR(0, 0); }},
                      EDITOR_CASE{"Messages", "p_messag", [] { return new TWB_MESSAGE_EDITOR(0, 0); }},
                      EDITOR_CASE{"Image", "p_image", [] { return new TWB_IMAGE_EDITOR(0, 0); }},
                      EDITOR_CASE{"International", "p_i18n", [] { return new TWB_DEFAULTS_EDITOR(0, 0); }}),
    [](const ::testing::TestParamInfo<EDITOR_CASE> &info) { return std::string(info.param.name); });

} // namespace
