// A message table of the given entries, numbered 1, 2, 3 in their order, stored in a
// resource file: what the tests of the text exchange start from.
#pragma once

#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/string.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using MESSAGE_ENTRIES = std::vector<std::pair<std::u16string, std::u16string>>;

inline void StoreMessageTable(TRV_STORAGE &file, const TRV_ICHAR *name, const MESSAGE_ENTRIES &entries)
{
    TRV_LANGUAGE table;
    table.entries = new TRV_LANGUAGE_ENTRY[entries.size()]();
    table.count = static_cast<std::int16_t>(entries.size());
    table.ownsData = 1;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        table.entries[i].numberId = static_cast<std::int16_t>(i + 1);
        CopyTextWithin(table.entries[i].stringId, entries[i].first.c_str(), TRV_STRING_ID_SIZE);
        table.entries[i].text = DuplicateText(entries[i].second.c_str());
    }
    ASSERT_EQ(table.WriteMessageTable(name, &file), 0);
}
