// The editor's own help as a developer learning the editor reads it: F1 in a dialog shows
// the topic of the dialog's help context, from the topics of the dialog's own service
// file, and that topic speaks of the dialog's fields (the window editor's preferences
// showed the window editor's topic, which says nothing of them); the topics that give a
// limit, a list or keys give the ones the editor keeps.
#include "controls/button.hpp"
#include "controls/title.hpp"
#include "editor/services/storage_service.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/data/service_files/service_windows.hpp"
#include "tests/editor/help_topic.hpp"
#include "tests/editor/shell/item_list_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

using service_windows::Children;
using service_windows::Lines;
using service_windows::Narrow;
using service_windows::TextOf;

struct TOPIC
{
    std::string title;
    std::string text;
};

std::string Lower(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The topic of help context context in the built service file (as "p_window.t_t").
std::optional<TOPIC> TopicOf(const std::string &file, std::uint16_t context)
{
    const std::string narrow = (std::filesystem::path(TORV_TEST_DATA) / file).string();
    const std::u16string path(narrow.begin(), narrow.end());
    TRV_STORAGE_VIEW storage(path.c_str());
    EXPECT_EQ(storage.error, 0) << file;
    if (storage.error != 0 || storage.ChangeDirectory(u"~UI_HELP") != 0) return std::nullopt;
    const TRV_ICHAR *name = storage.FindFirstById(context);
    if (!name) return std::nullopt;
    const std::u16string topicPath = u"~UI_HELP~" + std::u16string(name);
    const STORED_HELP_TOPIC topic = ReadHelpTopic(&storage, topicPath.c_str());
    if (!topic.found) return std::nullopt;
    return TOPIC{Narrow(topic.title.c_str()), Narrow(topic.text.c_str())};
}

// The help context of the stored window name of file.
std::uint16_t HelpContextOf(const std::string &file, const std::string &name)
{
    std::uint16_t context = 0;
    int seen = 0;
    service_windows::ForEachWindow(
        [&](UIW_WINDOW &window, const std::string &inFile, const std::string &inName)
        {
            if (inFile != file || inName != name) return;
            ++seen;
            context = window.helpContext;
        },
        file.substr(file.find('.')));
    EXPECT_EQ(seen, 1) << file << " " << name;
    return context;
}

struct DIALOG_TOPIC
{
    const char *file;
    const char *window;
    std::vector<const char *> words; // the labels of its fields, as the dialog shows them, or what it does
};

TEST(ServiceHelp, ADialogsTopicSpeaksOfTheFieldsOfTheDialog)
{
    const DIALOG_TOPIC dialogs[] = {
        {"p_window", "TWB_WINDOW_PREFERENCES",
         {"Backups kept", "Default extension", "Write the .hpp file", "Write the .cpp file", "mini-cell",
          "Delta file", "Open now", "Close", "OK", "Cancel"}},
        {"p_messag", "TWB_MESSAGE_PREFERENCES", {"Backup copies", ".hpp"}},
        // Several resources are marked in its list, by the keyboard as well.
        {"p_store", "TWB_STORAGE_SERVICE", {"Name", "OK", "Cancel", "mark", "Space"}},
        // Its grid is the mouse's: the keyboard types a code. A code's third digit is
        // its column, the fourth its row (the page gives the first two).
        {"p_string", "TWB_STRING_EDITOR", {"page gives the first two", "the column the third", "0x"}},
    };
    for (const DIALOG_TOPIC &dialog : dialogs)
        for (const char *ending : {".t_t", ".trv"})
        {
            const std::string file = std::string(dialog.file) + ending;
            SCOPED_TRACE(file + " " + dialog.window);
            const std::uint16_t context = HelpContextOf(file, dialog.window);
            ASSERT_NE(context, 0);
            const std::optional<TOPIC> topic = TopicOf(file, context);
            ASSERT_TRUE(topic.has_value()) << "no topic of context " << context;
            const std::string shown = Lower(topic->title + "\n" + topic->text);
            std::vector<std::string> missing;
            for (const char *word : dialog.words)
                if (shown.find(Lower(word)) == std::string::npos) missing.push_back(word);
            EXPECT_TRUE(missing.empty()) << "topic \"" << topic->title << "\" says nothing of" << Lines(missing);
        }
}

TEST(ServiceHelp, TheExitQuestionsTopicKeepsBackupsOnlyWhereThePreferencesKeepThem)
{
    // A save keeps no backup until Backups kept (the window editor's preferences, 0 at
    // first) asks for some: a topic that promised them left the reader counting on an
    // older version that no save kept.
    for (const char *file : {"p_servic.t_t", "p_servic.trv"})
    {
        SCOPED_TRACE(file);
        const std::optional<TOPIC> topic = TopicOf(file, HelpContextOf(file, "SAVE_APPLICATION"));
        ASSERT_TRUE(topic.has_value());
        if (topic->text.find(".bk1") == std::string::npos) continue;
        EXPECT_NE(topic->text.find("Backups kept"), std::string::npos) << topic->text;
    }
}

TEST(ServiceHelp, TheTopicOfNamesGivesTheLongestNameAResourceIsStoredUnder)
{
    // The resource dialog's topic of the name field.
    const std::uint16_t context = [] {
        std::uint16_t found = 0;
        service_windows::ForEachWindow(
            [&](UIW_WINDOW &window, const std::string &file, const std::string &name)
            {
                if (file != "p_store.t_t" || name != "TWB_STORAGE_SERVICE") return;
                std::uint16_t number = TWB_STORAGE_SERVICE::NAME_FIELD;
                if (auto *field = static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_FIND_NUMBER_ID, &number)))
                    found = field->helpContext;
            },
            ".t_t");
        return found;
    }();
    ASSERT_NE(context, 0);
    const std::optional<TOPIC> topic = TopicOf("p_store.t_t", context);
    ASSERT_TRUE(topic.has_value());
    const std::string longest = "at most " + std::to_string(TWB_STORAGE_SERVICE::STORED_NAME_LENGTH) + " characters";
    EXPECT_NE(topic->text.find(longest), std::string::npos) << topic->text;
}

TEST(ServiceHelp, TheToolsMenusTopicNamesEveryServiceTheMenuBringsUp)
{
    // The services with a Tools menu, by the titles the other Tools menus list them under.
    std::vector<std::string> services;
    std::uint16_t context = 0;
    service_windows::ForEachWindow(
        [&](UIW_WINDOW &window, const std::string &, const std::string &name)
        {
            if (!window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"TOOLS"))) return;
            if (name == "TWB_WINDOW_EDITOR")
            {
                auto *tools = static_cast<UI_WINDOW_OBJECT *>(
                    window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"TOOLS")));
                context = tools->helpContext;
                return;
            }
            for (UI_WINDOW_OBJECT *support : Children(window))
                if (dynamic_cast<UIW_TITLE *>(support)) services.push_back(Narrow(TextOf(*support)));
        },
        ".t_t");
    ASSERT_NE(context, 0);
    EXPECT_FALSE(services.empty());
    const std::optional<TOPIC> topic = TopicOf("p_window.t_t", context);
    ASSERT_TRUE(topic.has_value());
    std::vector<std::string> missing;
    for (const std::string &service : services)
        if (Lower(topic->text).find(Lower(service)) == std::string::npos) missing.push_back(service);
    EXPECT_TRUE(missing.empty()) << "topic \"" << topic->title << "\" leaves out" << Lines(missing);
}

TEST(ServiceHelp, TheTopicsOfTheItemListsNameOnlyTheKeysTheListsTake)
{
    // Keys a topic gives as one another's others ("Alt+D or Delete"): each is a key of the
    // item list, where Delete alone does nothing.
    std::set<std::string> taken;
    for (const ITEM_LIST_KEY &key : ItemListKeys())
        taken.insert(key.name);
    const std::string key = R"(((?:Alt|Ctrl)\+)?(?:[A-Z]\b|Delete|Up|Down|Insert))";
    const std::regex others(key + R"(,? or )" + key);
    const struct
    {
        const char *file, *window;
    } dialogs[] = {{"p_window.t_t", "OBJ_SUBOBJECT"}, {"p_messag.t_t", "UIW_MESSAGE_WINDOW"}};
    for (const auto &dialog : dialogs)
    {
        SCOPED_TRACE(std::string(dialog.file) + " " + dialog.window);
        const std::optional<TOPIC> topic = TopicOf(dialog.file, HelpContextOf(dialog.file, dialog.window));
        ASSERT_TRUE(topic.has_value());
        std::vector<std::string> strange;
        for (std::sregex_iterator at(topic->text.begin(), topic->text.end(), others), end; at != end; ++at)
        {
            const std::string pair = at->str();
            const std::size_t or_ = pair.find(" or ");
            for (std::string named : {pair.substr(0, or_), pair.substr(or_ + 4)})
            {
                if (!named.empty() && named.back() == ',') named.pop_back();
                if (!taken.contains(named)) strange.push_back(named + " (in \"" + pair + "\")");
            }
        }
        EXPECT_TRUE(strange.empty()) << "topic \"" << topic->title << "\" names keys the list does not take"
                                     << Lines(strange);
    }
}

TEST(ServiceHelp, AWindowShownWhileATestRunsNamesNoTopicOfItsOwnFile)
{
    // While a window is tried out, help comes from the file under test: the window with
    // End Test would show the tried file's topic of its number, the program's own.
    for (const char *file : {"p_window.t_t", "p_window.trv"})
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(HelpContextOf(file, "TEST_WINDOW"), 0);
    }
}

// The objects under composite, support objects first, the whole tree.
void ForEachObject(UIW_WINDOW &composite, const std::function<void(UI_WINDOW_OBJECT &)> &visit)
{
    for (UI_WINDOW_OBJECT *child : Children(composite))
    {
        visit(*child);
        if (auto *inner = dynamic_cast<UIW_WINDOW *>(child)) ForEachObject(*inner, visit);
    }
}

TEST(ServiceHelp, EveryHelpButtonShowsATopicOfItsFile)
{
    // A Help button shows the topic of its own help context: one without any showed the
    // index in place of the dialog's topic. The object editor's tells of the page shown.
    std::vector<std::string> found;
    service_windows::ForEachWindow(
        [&](UIW_WINDOW &window, const std::string &file, const std::string &name)
        {
            if (name == "TWB_OBJECT_EDITOR") return;
            ForEachObject(window,
                          [&](UI_WINDOW_OBJECT &object)
                          {
                              auto *button = dynamic_cast<UIW_BUTTON *>(&object);
                              if (!button || button->value != TWB_CMD_HELP) return;
                              if (!button->helpContext || !TopicOf(file, button->helpContext))
                                  found.push_back(file + " " + name + " \"" + Narrow(TextOf(object)) + "\"");
                          });
        });
    EXPECT_TRUE(found.empty()) << Lines(found);
}

TEST(ServiceHelp, EveryServicesTopicNamesTheMenuThatBringsUpTheOthers)
{
    // The menu is Tools in most services, but Editors in the image editor (whose Tools
    // are the drawing tools) and Services in the internationalisation editor: a topic
    // that left it out left the reader with the name another service's help gives it.
    std::vector<std::string> found;
    service_windows::ForEachWindow(
        [&](UIW_WINDOW &window, const std::string &file, const std::string &name)
        {
            auto *tools = static_cast<UI_WINDOW_OBJECT *>(
                window.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"TOOLS")));
            if (!tools) return;
            std::string label = Narrow(TextOf(*tools));
            std::erase(label, '&');
            const std::optional<TOPIC> topic = TopicOf(file, window.helpContext);
            if (!topic || topic->text.find(label + " menu") == std::string::npos)
                found.push_back(file + " " + name + ": \"" + label + " menu\"");
        },
        ".t_t");
    EXPECT_TRUE(found.empty()) << Lines(found);
}

} // namespace
