// A small program built into the editor's own directory: it looks for the program's data
// files the way the editor does (its search path from its own location, TORV_PATH and
// PATH; the international start-up; the graphics screen's font; the service manager's
// resource files) and prints one line per file, "found NAME" or "missing NAME". Its exit
// status is the number of files missing. The test data_files_test runs it from another
// folder.
#include "foundation/i18n/international.hpp"
#include "foundation/i18n/startup.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/string.hpp"
#include "graphics/screen/graphic_screen.hpp"
#include "platform/host/headless.hpp"
#include "platform/host/start.hpp"

#include <cstdio>
#include <memory>
#include <string>

namespace
{

int missing = 0;

void Report(const char *name, bool found, const std::string &detail = "")
{
    std::printf("%s %s%s\n", found ? "found" : "missing", name, detail.c_str());
    if (!found) ++missing;
}

bool Opens(const TRV_ICHAR *name)
{
    TRV_STORAGE_VIEW file(name);
    return file.error == 0;
}

} // namespace

int main(int, char **argv)
{
    platform::HEADLESS_HOST host;
    host.SetGraphicsAdapter(true);
    platform::StartMachine(host);

    std::u16string program;
    for (const char *c = argv[0]; *c; ++c)
        program += static_cast<char16_t>(static_cast<unsigned char>(*c));
    TRV_SEARCH_PATH path(program.c_str(), 1);
    path.AddFromEnvironment(u"TORV_PATH");
    path.AddFromEnvironment(u"PATH");
    TRV_SEARCH_PATH::global = &path;

    // The screen comes first, as in the program: it names the code set of the DOS code
    // page, which the international start-up then loads.
    auto screen = std::make_unique<UI_GRAPHIC_SCREEN>(4);
    const bool graphics = screen->ready != 0 && !screen->textMode;
    Report("unicode.fnt", graphics,
           graphics ? " (cell " + std::to_string(screen->cellWidth) + " x " + std::to_string(screen->cellHeight) + ")"
                    : "");
    StartInternational();
    Report("i18n.dat", TRV_INTERNATIONAL::i18nStorage && TRV_INTERNATIONAL::i18nStorage->error == 0);
    // The terminal draws code page 437: its map comes from "unicode.dat".
    const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    Report("unicode.dat", map && CompareText(map->name, u"IBM_437") == 0, map ? " (" + std::string(map->name, map->name + std::char_traits<char16_t>::length(map->name)) + ")" : "");
    for (const TRV_ICHAR *name : {u"p_servic.t_t", u"p_servic.trv"})
    {
        std::string narrow;
        for (const TRV_ICHAR *c = name; *c; ++c)
            narrow += static_cast<char>(*c);
        Report(narrow.c_str(), Opens(name));
    }

    CloseInternationalData();
    screen.reset();
    TRV_SEARCH_PATH::global = nullptr;
    platform::StopMachine();
    return missing;
}
