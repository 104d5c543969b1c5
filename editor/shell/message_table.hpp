// TWB_MESSAGE_TABLE: a message table of a service file ("~UI_MESSAGE~<name>"), read when
// it is first asked for a text: the start-up's first frame shows none of a service's
// messages, and a table costs a walk of the file and a copy of every text.
//
// It answers as the TRV_LANGUAGE read at construction would (FindText, Format, or the
// table itself). The object is opened by its path, so that the read does not move the
// file's current directory under whoever is reading the file at that moment. A table
// that cannot be read stays empty, as it did when read at construction.
#pragma once

#include "foundation/i18n/language.hpp"
#include "foundation/storage/stored_object.hpp"

#include <cstdarg>
#include <cstdint>
#include <string>

class TRV_STORAGE_VIEW;

class TWB_MESSAGE_TABLE
{
public:
    // The service file, opened when it is not (as OpenServiceFile does): called at the
    // first need only, when the file of the moment is the one to read.
    using FILE_SOURCE = TRV_STORAGE_VIEW *(*)();

    TWB_MESSAGE_TABLE(const TRV_ICHAR *name, FILE_SOURCE file) : name(name), file(file) {}
    TWB_MESSAGE_TABLE(const TWB_MESSAGE_TABLE &) = delete;
    TWB_MESSAGE_TABLE &operator=(const TWB_MESSAGE_TABLE &) = delete;

    const TRV_ICHAR *FindText(std::int16_t numberId, int useDefault = 0) const
    {
        return Table().FindText(numberId, useDefault);
    }
    std::int16_t Format(TRV_ICHAR *buffer, int capacity, std::int16_t numberId, const TRV_ICHAR *expected,
                        ...) const
    {
        std::va_list arguments;
        va_start(arguments, expected);
        const std::int16_t written = Table().FormatV(buffer, capacity, numberId, expected, arguments);
        va_end(arguments);
        return written;
    }
    operator const TRV_LANGUAGE &() const { return Table(); }

    const TRV_LANGUAGE &Table() const
    {
        if (!read)
        {
            read = true;
            if (TRV_STORAGE_VIEW *storage = file ? file() : nullptr)
            {
                const std::u16string path = std::u16string(TRV_LANGUAGE::MESSAGE_DIRECTORY) + u"~" + name;
                TRV_STORED_OBJECT_VIEW object(storage, path.c_str(), TRV_MESSAGE_TABLE_ID);
                if (object.error == 0) table.ReadMessageTable(nullptr, nullptr, &object);
            }
        }
        return table;
    }

private:
    const TRV_ICHAR *name;
    FILE_SOURCE file;
    mutable bool read = false;
    mutable TRV_LANGUAGE table;
};
