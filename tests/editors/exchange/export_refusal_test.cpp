// An export to a text file that leaves a text or a whole resource out says so in the
// storage service's words: the message of the refused export, then what stayed out and
// why, each from the service's message table, so that a translated service file tells all
// of it in its own language.
#include "editor/services/directory_service.hpp"
#include "editors/exchange/text_exchange.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/message/message_editor.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/editors/document_editor_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace storage_fixture;

namespace
{

// The texts of p_store's message table that a translation gives in place of the built ones.
using TEXTS = std::map<std::int16_t, std::u16string>;

const TEXTS GERMAN = {
    {410, u"Die Ressource %s wird nicht exportiert."},
    {315, u"eine Zeile endet auf ein Anf\u00FChrungszeichen"},
    {319, u"der Text endet auf einen R\u00FCckstrich"},
    {321, u"der Text von %s fehlt: %s"},
};

struct EXPORT_CASE
{
    const char *name;
    const char *file; // the editor's own resource file, without its ending
    std::function<UIW_WINDOW *()> make;
    std::function<void(TRV_STORAGE &)> add; // the resource that does not go out whole
    const TRV_ICHAR *resource;
    TEXTS texts;
    std::u16string report;
};

void PrintTo(const EXPORT_CASE &c, std::ostream *out)
{
    *out << c.name;
}

void AddQuotes(TRV_STORAGE &file)
{
    TRV_LANGUAGE table;
    table.entries = new TRV_LANGUAGE_ENTRY[2]();
    table.count = 2;
    table.ownsData = 1;
    const std::pair<const char16_t *, const char16_t *> entries[] = {{u"SAY", u"Say \"hi\""},
                                                                     {u"ENDS", u"Ends with \"it\"\r\nthere"}};
    for (int i = 0; i < 2; ++i)
    {
        table.entries[i].numberId = static_cast<std::int16_t>(i + 1);
        CopyTextWithin(table.entries[i].stringId, entries[i].first, TRV_STRING_ID_SIZE);
        table.entries[i].text = DuplicateText(entries[i].second);
    }
    ASSERT_EQ(table.WriteMessageTable(u"QUOTES", &file), 0);
}

void AddPath(TRV_STORAGE &file)
{
    file.MakeDirectory(u"~UI_HELP");
    file.error = 0;
    ASSERT_EQ(file.ChangeDirectory(u"~UI_HELP"), 0);
    TRV_STORED_OBJECT object(&file, u"PATH", 1, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    object.WriteText(u"Path");
    object.WriteText(u"C:\\");
}

UIW_WINDOW *MakeMessages()
{
    return new TWB_MESSAGE_EDITOR(0, 0);
}

UIW_WINDOW *MakeHelp()
{
    return new TWB_HELP_EDITOR(0, 0);
}

class ExportRefusal : public STORAGE_SERVICE_TEST, public ::testing::WithParamInterface<EXPORT_CASE>
{
protected:
    ExportRefusal()
    {
        for (const char *name : {GetParam().file, "p_direct"})
            for (const char *ending : {".t_t", ".trv"})
                fs::copy_file(Built((std::string(name) + ending).c_str()), directory / (std::string(name) + ending));
        for (const TRV_ICHAR *name : {u"p_store.t_t", u"p_store.trv"})
            Retext(name, GetParam().texts);
        Start();
        _serviceManager->AddObject(service);
        _serviceManager->AddObject(TWB_DIRECTORY_SERVICE::Make());
        editor = GetParam().make();
        _serviceManager->AddObject(editor);
        WriteWorkFile();
        TRV_STORAGE *file = Open();
        GetParam().add(*file);
        file->error = 0;
        file->ChangeDirectory(u"~");
    }
    ~ExportRefusal() override
    {
        // The manager deletes its services; the fixture's service is one of them.
        service = nullptr;
    }

    // The service file name with texts in place of those of its message table.
    static void Retext(const TRV_ICHAR *name, const TEXTS &texts)
    {
        if (texts.empty()) return;
        TRV_STORAGE file(name, TRV_OPEN_READ_WRITE);
        ASSERT_EQ(file.error, 0);
        TRV_LANGUAGE table(u"MSG_TABLE", &file);
        for (int i = 0; i < table.count; ++i)
            if (const auto text = texts.find(table.entries[i].numberId); text != texts.end())
            {
                delete[] table.entries[i].text;
                table.entries[i].text = DuplicateText(text->second.c_str());
            }
        ASSERT_EQ(table.WriteMessageTable(u"MSG_TABLE", &file), 0);
        ASSERT_EQ(file.Commit(0), 0);
    }

    EVENT_TYPE Send(EVENT_TYPE type, const TRV_ICHAR *payload = nullptr)
    {
        UI_EVENT event(type, 0);
        event.detail.payload = const_cast<TRV_ICHAR *>(payload);
        return editor->HandleEvent(event);
    }

    UIW_WINDOW *editor = nullptr;
};

TEST_P(ExportRefusal, TellsWhatStayedOutInTheStorageServicesWords)
{
    const std::u16string target = (directory / "out.txt").u16string();
    ASSERT_EQ(Send(TWB_CMD_FILE_EXPORT), TWB_CMD_FILE_EXPORT);
    ASSERT_EQ(Send(-TWB_CMD_FILE_EXPORT, target.c_str()), -TWB_CMD_FILE_EXPORT);
    DrainQueue(*input);
    // The storage dialog asked for the resources, one chosen in it.
    Send(TWB_CMD_RESOURCE_EXPORT);
    service->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(GetParam().resource));
    reports.clear();
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_EXPORT, GetParam().resource), -1);
    EXPECT_EQ(reports, std::vector<std::u16string>{GetParam().report});
    Send(-TWB_CMD_RESOURCE_EXPORT);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, ExportRefusal,
    ::testing::Values(
        EXPORT_CASE{"Messages", "p_messag", MakeMessages, AddQuotes, u"QUOTES", {},
                    u"The resource QUOTES cannot be exported. The text of ENDS is left out: a line of it ends in a "
                    u"quotation mark, which would end it when the file is read."},
        EXPORT_CASE{"TranslatedMessages", "p_messag", MakeMessages, AddQuotes, u"QUOTES", GERMAN,
                    u"Die Ressource QUOTES wird nicht exportiert. Der Text von ENDS fehlt: eine Zeile endet auf ein "
                    u"Anf\u00FChrungszeichen."},
        EXPORT_CASE{"Help", "p_help", MakeHelp, AddPath, u"PATH", {},
                    u"The resource PATH cannot be exported. Its text ends in a backslash, which would read as a line "
                    u"break."},
        EXPORT_CASE{"TranslatedHelp", "p_help", MakeHelp, AddPath, u"PATH", GERMAN,
                    u"Die Ressource PATH wird nicht exportiert. Der Text endet auf einen R\u00FCckstrich."}),
    [](const ::testing::TestParamInfo<EXPORT_CASE> &info) { return std::string(info.param.name); });

} // namespace
