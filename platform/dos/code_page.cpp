#include "platform/dos/code_page.hpp"

#include <cerrno>
#include <iconv.h>

namespace platform
{

namespace
{

std::string IconvName(int codePage)
{
    return "CP" + std::to_string(codePage);
}

bool Convert(std::string_view input, const std::string &from, const std::string &to, std::string &output)
{
    output.clear();
    iconv_t converter = iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    std::string result;
    char buffer[256];
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    bool ok = true;
    while (inLeft > 0)
    {
        char *out = buffer;
        std::size_t outLeft = sizeof(buffer);
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG)
        {
            ok = false;
            break;
        }
    }
    if (ok)
    {
        char *out = buffer;
        std::size_t outLeft = sizeof(buffer);
        if (iconv(converter, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) ok = false;
        result.append(buffer, static_cast<std::size_t>(out - buffer));
    }
    iconv_close(converter);
    if (ok) output = std::move(result);
    return ok;
}

} // namespace

bool IsKnownCodePage(int codePage)
{
    if (codePage <= 0 || codePage > 65535) return false;
    iconv_t converter = iconv_open(IconvName(codePage).c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(converter);
    return true;
}

std::vector<LEAD_BYTE_RANGE> LeadByteRanges(int codePage)
{
    switch (codePage)
    {
    case 932:
        return {{0x81, 0x9F}, {0xE0, 0xFC}};
    case 936:
    case 949:
    case 950:
        return {{0x81, 0xFE}};
    default:
        return {};
    }
}

bool ToCodePage(std::string_view utf8, int codePage, std::string &bytes)
{
    return Convert(utf8, "UTF-8", IconvName(codePage), bytes);
}

bool FromCodePage(std::string_view bytes, int codePage, std::string &utf8)
{
    return Convert(bytes, IconvName(codePage), "UTF-8", utf8);
}

} // namespace platform
