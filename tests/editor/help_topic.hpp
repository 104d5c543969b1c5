// A help topic as the help window reads it from a resource file: its title, then its text.
#pragma once

#include "foundation/storage/stored_object.hpp"

#include <string>

struct STORED_HELP_TOPIC
{
    bool found = false;
    std::u16string title, text;
};

// The topic stored at path ("~UI_HELP~NAME") in file; not found when it does not open.
inline STORED_HELP_TOPIC ReadHelpTopic(TRV_STORAGE_VIEW *file, const TRV_ICHAR *path)
{
    STORED_HELP_TOPIC read;
    TRV_STORED_OBJECT_VIEW topic(file, path);
    if (topic.error != 0) return read;
    TRV_ICHAR *title = nullptr, *text = nullptr;
    topic.ReadNewText(title);
    topic.ReadNewText(text);
    read = {true, title ? title : u"", text ? text : u""};
    delete[] title;
    delete[] text;
    return read;
}
