// UI_HELP_SYSTEM: the library's help window over a help file, a resource file whose
// directory "~UI_HELP" holds one stored object per topic: the object's number is the
// topic's help context, its contents the title and the text as stored strings. The
// window shows either the index (every topic title in a sorted list, with a search field)
// or one topic; the show button switches between them. Closing takes the window off the
// desktop without deleting it; the next request shows it again as it was. Its texts are
// those of the class "UI_HELP_SYSTEM" in the current language.
#pragma once

#include "kernel/system/help_provider.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

class TRV_LANGUAGE;
class UIW_BORDER;
class UIW_BUTTON;
class UIW_PROMPT;
class UIW_STRING;
class UIW_TEXT;
class UIW_TITLE;
class UIW_VT_LIST;

class UI_HELP_SYSTEM : public UIW_WINDOW, public UI_HELP_PROVIDER
{
public:
    // Numbers of the class's texts.
    static constexpr std::int16_t TEXT_ICON = 3;
    static constexpr std::int16_t TEXT_CLOSE = 5;
    static constexpr std::int16_t TEXT_SELECT = 6;
    static constexpr std::int16_t TEXT_ICON_TITLE = 7;
    static constexpr std::int16_t TEXT_TYPE = 8;
    static constexpr std::int16_t TEXT_TOPIC = 9;
    static constexpr std::int16_t TEXT_INDEX = 10;
    static constexpr std::int16_t TEXT_SHOW_TOPIC = 11;
    static constexpr std::int16_t TEXT_SHOW_INDEX = 12;

    // The longest word the search field takes.
    static constexpr std::int16_t SEARCH_LENGTH = 100;

    // helpFileName null: no help file until SetHelpFile. A file that does not open leaves
    // none either. The window starts on the index.
    explicit UI_HELP_SYSTEM(const TRV_ICHAR *helpFileName);
    // Leaves the desktop; the index and topic fields go with the window's other children.
    ~UI_HELP_SYSTEM() override;

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // Context 0 shows the index, any other the topic of that number (a beep and no
    // change when there is none). The window is added to desktop when it is not there
    // (the desktop's answer), otherwise redrawn (the window's answer).
    EVENT_TYPE ShowHelp(UI_WINDOW_MANAGER *desktop, std::int16_t helpContext) override;
    // Shows the last topic, in directory order, whose title begins with word in any case
    // (the last whose title is word, when there is one), and selects it in the index; an
    // empty word shows the index. Answers as ShowHelp.
    virtual EVENT_TYPE SearchWord(UI_WINDOW_MANAGER *desktop, const TRV_ICHAR *word);
    // As the provider's; with another file the index is read again when next shown.
    std::int16_t SetHelpFile(TRV_STORAGE_VIEW *newStorage, std::int16_t owned) override;

    // The user function of the index items: a selection posts HELP_PICK_ITEM, a double
    // click also HELP_SHOW_CONTEXT, each with the item as payload. code.
    static EVENT_TYPE IndexItemCallback(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE code);

    static const TRV_ICHAR _className[];

    TRV_LANGUAGE *language = nullptr; // "UI_HELP_SYSTEM" texts, obtained from the manager
    TRV_ICHAR *topicText = nullptr;   // the text of the topic shown; owned
    UIW_BORDER *border = nullptr;
    UIW_TITLE *titleBar = nullptr;
    UIW_BUTTON *showButton = nullptr; // "Show Topic" on the index, "Show Index" on a topic
    UIW_BUTTON *closeButton = nullptr;
    // The index and topic fields are the window's, whether they are in it or not.
    UIW_PROMPT *selectPrompt = nullptr;
    UIW_PROMPT *typePrompt = nullptr;
    UIW_STRING *searchField = nullptr;
    UIW_VT_LIST *topicList = nullptr;
    UIW_PROMPT *topicTitle = nullptr;
    UIW_TEXT *topicTextField = nullptr;

private:
    const TRV_ICHAR *Text(std::int16_t number) const;
    void BuildIndex();
    void ShowTopic(const TRV_ICHAR *title, const TRV_ICHAR *text);
    // Reads the topic object name of the current directory and shows it.
    bool ShowTopicObject(const TRV_ICHAR *name);
    void RemoveIndexFields();
    void RemoveTopicFields();
    void ArrangeFields();
    EVENT_TYPE Present(UI_WINDOW_MANAGER *desktop);
};
