// The storage service's two source requests over the source generator: the status
// window while the generator runs, and one report of what it left out or could not
// write afterwards.
#include "editor/services/source_generator.hpp"
#include "editor/services/storage_service.hpp"

#include "editor/shell/service_manager.hpp"
#include "foundation/storage/storage.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/hardware.hpp"

#include <string>
#include <vector>

namespace
{

// Takes the generator's progress calls for one request: progress goes to the status window at
// once, while problems are only collected, to be shown when ReportProblems is called after the
// generator has returned.
class SERVICE_LISTENER : public TWB_SOURCE_LISTENER
{
public:
    explicit SERVICE_LISTENER(const TRV_LANGUAGE &messages) : messages(messages) {}

    void Begin(bool header) override
    {
        TWB_SERVICE_MANAGER::StatusMessage(
            Text(header ? TWB_STORAGE_SERVICE::MSG_HEADER_TITLE : TWB_STORAGE_SERVICE::MSG_SOURCE_TITLE),
            nullptr);
    }
    void Reading(bool header, const TRV_ICHAR *entry) override
    {
        // The line is built first and then passed through "%s", so that a percent sign in an
        // entry's name is not read as a format.
        const std::u16string line = Formatted(header ? TWB_STORAGE_SERVICE::MSG_HEADER_COPYING
                                                     : TWB_STORAGE_SERVICE::MSG_SOURCE_READING,
                                              entry);
        TWB_SERVICE_MANAGER::StatusMessage(nullptr, u"%s", line.c_str());
    }
    void End() override { TWB_SERVICE_MANAGER::StatusMessage(nullptr, nullptr); }
    void Refused(const std::vector<std::u16string> &names) override
    {
        // The names gather in one string over all calls: "1A" and then "B C" give "1A, B C".
        for (const std::u16string &name : names)
            refused += (refused.empty() ? u"" : u", ") + name;
    }
    void Failed(const std::u16string &what) override { failed.push_back(what); }

    // What went wrong, once the status window is closed.
    void ReportProblems() const
    {
        // All refused names share one report, while each failure gets its own, in the order they
        // came.
        if (!refused.empty()) Report(Formatted(TWB_STORAGE_SERVICE::MSG_NOT_IDENTIFIERS, refused.c_str()));
        for (const std::u16string &what : failed)
            Report(Formatted(TWB_STORAGE_SERVICE::MSG_NOT_WRITTEN, what.c_str()));
    }

private:
    const TRV_ICHAR *Text(std::int16_t number) const
    {
        // A number without a text gives an empty string, never null.
        const TRV_ICHAR *text = messages.FindText(number);
        return text ? text : u"";
    }
    std::u16string Formatted(std::int16_t number, const TRV_ICHAR *name) const
    {
        // The text is built in a local buffer, so it is returned as a string that owns its copy.
        TRV_ICHAR text[UI_ERROR_REPORTER::FORMATTED_SIZE];
        messages.Format(text, UI_ERROR_REPORTER::FORMATTED_SIZE, number, u"%s", name ? name : u"");
        return text;
    }
    static void Report(const std::u16string &text)
    {
        // Without an error system the text is not shown; a tone is the only sign of the problem.
        if (UI_WINDOW_OBJECT::errorSystem)
            UI_WINDOW_OBJECT::errorSystem->ReportFormatted(UI_WINDOW_OBJECT::windowManager, 0, u"%s",
                                                           text.c_str());
        else
            SpeakerTone();
    }

    // Held by reference, so the table must outlive the listener.
    const TRV_LANGUAGE &messages;
    std::u16string refused;
    std::vector<std::u16string> failed;
};

} // namespace

int TWB_STORAGE_SERVICE::WriteSource()
{
    // With the option off or no file open, nothing is generated or reported.
    if (!writeCpp || !openFile) return 0;
    SERVICE_LISTENER listener(messageTable);
    const int written = TWB_GenerateSource(openFile, UI_WINDOW_OBJECT::objectTable,
                                           TWB_OutputPath(*openFile, u".cpp"), listener);
    // Problems do not change the result: the generator's own value is returned.
    listener.ReportProblems();
    return written;
}

int TWB_STORAGE_SERVICE::WriteHeader()
{
    // This depends on writeHpp alone, so a header can be written with writeCpp off.
    if (!writeHpp || !openFile) return 0;
    SERVICE_LISTENER listener(messageTable);
    const int written = TWB_GenerateHeader(openFile, TWB_OutputPath(*openFile, u".hpp"), listener);
    listener.ReportProblems();
    return written;
}
