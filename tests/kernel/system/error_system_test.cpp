// The error reporter's formatted report: the arguments formatted into one text, cut at
// the report's buffer, handed to Report without a title.
#include "kernel/system/error_system.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Takes the place of a reporter with a window: ReportFormatted ends in the virtual Report, which
// here only keeps what it was handed, so the tests need no desktop.
class RECORDER : public UI_ERROR_REPORTER
{
public:
    std::int16_t Report(UI_WINDOW_MANAGER *, std::uint16_t reportFlags, const TRV_ICHAR *reportText,
                        const TRV_ICHAR *reportTitle) override
    {
        flags = reportFlags;
        text = reportText ? reportText : u"";
        titled = reportTitle != nullptr;
        // The same answer whatever the flags, so a test can see ReportFormatted hand it back.
        return ERROR_OK_CANCEL;
    }
    std::uint16_t flags = 0;
    std::u16string text;
    // Starts true, so the check for no title fails if Report is never reached.
    bool titled = true;
};

TEST(ERROR_REPORTER, AFormattedReportIsReportedWithoutTitle)
{
    RECORDER recorder;
    EXPECT_EQ(recorder.ReportFormatted(nullptr, ERROR_OK_CANCEL, u"The file %s has %d lines.", u"a.txt", 12),
              ERROR_OK_CANCEL);
    EXPECT_EQ(recorder.text, u"The file a.txt has 12 lines.");
    EXPECT_EQ(recorder.flags, ERROR_OK_CANCEL);
    EXPECT_FALSE(recorder.titled);
}

TEST(ERROR_REPORTER, ALongReportIsCutAtItsBuffer)
{
    RECORDER recorder;
    const std::u16string longText(3000, u'x');
    // Formatted whole this is 3001 characters ending in '!', so an x at the end shows that the
    // tail was dropped.
    recorder.ReportFormatted(nullptr, 0, u"%s!", longText.c_str());
    EXPECT_EQ(recorder.text.size(), static_cast<std::size_t>(UI_ERROR_REPORTER::FORMATTED_SIZE - 1));
    EXPECT_EQ(recorder.text.back(), u'x');
}

} // namespace
