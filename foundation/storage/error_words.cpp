/*
 * Turns an error number into a phrase that can follow a colon in a message. The sources are tried
 * from the most exact to the least: the state of the storage, the host's reason for the failure,
 * the table of the library's own numbers, and last the bare number.
 */
#include "foundation/storage/error_words.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "platform/host_errors.hpp"

#include <cstring>
#include <string>

namespace
{

struct ERROR_WORDS
{
    int error;
    const char16_t *words;
};

const ERROR_WORDS LIBRARY_WORDS[] = {
    {TRV_ENOENT, u"the file or a directory on its way was not found"},
    {TRV_EACCES, u"permission denied"},
    {TRV_EBADF, u"an object of the file was no longer open"},
    {TRV_ENOMEM, u"out of memory"},
    {TRV_EINVAL, u"the file is damaged or is no resource file"},
    {TRV_ENOSPC, u"no space left on the disk"},
    {TRV_EIO, u"the disk or the system failed"},
    {TRV_ECHANGED, u"another program has saved it since it was opened here, and this save would have replaced that "
                   u"work; Save As can keep this version under another name"},
    {TRV_ERANGE, u"a value was out of range"},
};

// The host's words start a sentence; here they go on one.
std::u16string InSentence(std::u16string words)
{
    // The second letter must be small too: "Permission denied" loses its capital, while "I/O
    // error" keeps it.
    if (words.size() > 1 && words[0] >= u'A' && words[0] <= u'Z' && words[1] >= u'a' && words[1] <= u'z')
        words[0] = static_cast<char16_t>(words[0] - u'A' + u'a');
    return words;
}

} // namespace

std::u16string TRV_ErrorWords(int error, const TRV_STORAGE_VIEW *storage)
{
    // Null for no storage or one of another class, which skips the test for a full file. That test
    // comes before the table, whose row for TRV_EINVAL would call the file damaged.
    const auto *writable = dynamic_cast<const TRV_STORAGE *>(storage);
    if (error == TRV_EINVAL && writable && writable->IsFull()) return u"the file is full";
    if (const int host = platform::HostReasonOf(error)) return InSentence(WidenPath(std::strerror(host)));
    for (const ERROR_WORDS &row : LIBRARY_WORDS)
        if (row.error == error) return row.words;
    return u"error " + WidenPath(std::to_string(error));
}
