// The editor's part of the dialog example, done by the build: a resource file and the
// sources generated from it, as the editor's File > Save leaves them, from a description
// of the windows (data/service_files/FORMAT.md) in place of a session in the editor.
//
//   make_resource_file DESCRIPTION OUTPUT.dat
//
// stores the description's resources (the text layout) into OUTPUT.dat with the
// library's own writers, each message table's constants as the message editor does and
// the help contexts' constants as the help editor does (with the texts of the editor's
// own files "p_help.trv" and "p_servic.trv", found along the program's search path),
// then writes OUTPUT.cpp and OUTPUT.hpp beside it with the editor's source generator over
// the file and the object table in force. An error stops it with a message and a status
// of 1.
#include "editor/services/source_generator.hpp"
#include "editor/shell/service_manager.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/message/message_window.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "kernel/window/window_object.hpp"
#include "tools/data_file.hpp"
#include "tools/service_files/builder.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

// What the generator could not write or left out stops the build: the example is to
// compile from what it wrote.
class REPORTING_LISTENER : public TWB_SOURCE_LISTENER
{
public:
    void Refused(const std::vector<std::u16string> &names) override
    {
        for (const std::u16string &name : names)
            std::fprintf(stderr, "make_resource_file: %s is no C++ name: it was left out\n",
                         NarrowPath(name.c_str()).c_str());
        failed = true;
    }
    void Failed(const std::u16string &what) override
    {
        std::fprintf(stderr, "make_resource_file: cannot write %s\n", NarrowPath(what.c_str()).c_str());
        failed = true;
    }
    bool failed = false;
};

// The build in progress, for the data-file writer's call-back.
const std::vector<std::unique_ptr<NODE>> *resources = nullptr;
std::u16string sourcePath, headerPath;
// The help editor's messages and the editor's default title, as the editor has them.
TRV_LANGUAGE helpMessages;
std::u16string defaultTitle;

// The message table of the editor's own file name, read into table: false, with a
// message, when the file or its table cannot be read.
bool ReadServiceMessages(const TRV_ICHAR *name, TRV_LANGUAGE &table)
{
    TRV_STORAGE_VIEW file(name);
    if (file.error == 0 && table.ReadMessageTable(u"MSG_TABLE", &file) == 0) return true;
    std::fprintf(stderr, "make_resource_file: cannot read the messages of %s\n", NarrowPath(name).c_str());
    return false;
}

bool Build(TRV_STORAGE &storage)
{
    try
    {
        BuildResources(*resources, DISPLAY::TEXT, storage);
    }
    catch (const DESCRIPTION_ERROR &error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return false;
    }
    REPORTING_LISTENER listener;
    // A message table's constants, as the message editor writes them with the table.
    for (const std::unique_ptr<NODE> &resource : *resources)
    {
        std::u16string name;
        if (resource->Keyword() != "messages" || resource->words.size() < 2 ||
            !WidenUtf8(resource->words[1].text, name))
            continue;
        TRV_LANGUAGE table;
        std::vector<std::u16string> refused;
        storage.ChangeDirectory(u"~");
        if (table.ReadMessageTable(name.c_str(), &storage) != 0 ||
            !TWB_WriteMessageConstants(table, name.c_str(), &storage, refused))
            listener.Failed(u"the constants of " + name);
        if (!refused.empty()) listener.Refused(refused);
    }
    // The help contexts' constants, as the help editor writes them with every save.
    std::vector<std::u16string> refused;
    int failed = 0;
    storage.ChangeDirectory(u"~");
    if (!TWB_WriteHelpConstants(helpMessages, defaultTitle.c_str(), &storage, refused, failed))
        listener.Failed(u"the constants of the help contexts");
    if (!refused.empty()) listener.Refused(refused);
    storage.ChangeDirectory(u"~");
    // The save's order: the source (which writes its own objects into the file), then
    // the header, which copies them too.
    const bool written = TWB_GenerateSource(&storage, UI_WINDOW_OBJECT::objectTable, sourcePath, listener) &&
                         TWB_GenerateHeader(&storage, headerPath, listener);
    return written && !listener.failed;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_resource_file DESCRIPTION OUTPUT.dat\n");
        return 2;
    }
    const std::string output = argv[2];
    std::vector<std::unique_ptr<NODE>> parsed;
    try
    {
        if (!ReadDescriptionFile(argv[1], parsed)) return 1;
    }
    catch (const DESCRIPTION_ERROR &error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    TRV_SEARCH_PATH searchPath(WidenPath(argv[0]).c_str(), 1);
    TRV_SEARCH_PATH::global = &searchPath;
    TRV_LANGUAGE serviceMessages;
    const bool found = ReadServiceMessages(u"p_help.trv", helpMessages) &&
                       ReadServiceMessages(u"p_servic.trv", serviceMessages);
    if (const TRV_ICHAR *title = serviceMessages.FindText(TWB_SERVICE_MANAGER::MSG_DEFAULT_TITLE))
        defaultTitle = title;
    resources = &parsed;
    sourcePath = headerPath = WidenPath(output);
    TRV_PATH_NAMES::SetExtension(sourcePath, u".cpp");
    TRV_PATH_NAMES::SetExtension(headerPath, u".hpp");
    const int status = found ? WriteDataFile("make_resource_file", output, Build) : 1;
    TRV_SEARCH_PATH::global = nullptr;
    return status;
}
