// What the tests of the value fields share: the field PC of the text fields, an error
// reporter that records each report and answers as told, and a spin-control parent.
#pragma once

#include "kernel/system/error_system.hpp"
#include "kernel/window/window.hpp"
#include "string_fixture.hpp"
#include "tests/foundation/i18n/value_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records every report (and whether the watched object held OBJS_IN_CALLBACK during it)
// and answers with answer.
class TEST_REPORTER : public UI_ERROR_REPORTER
{
public:
    struct REPORT
    {
        UI_WINDOW_MANAGER *desktop;
        std::uint16_t flags;
        std::u16string text;
        bool titled;
        bool watchedInCallback;
    };

    std::int16_t Report(UI_WINDOW_MANAGER *desktop, std::uint16_t flags, const TRV_ICHAR *text,
                        const TRV_ICHAR *title) override
    {
        const bool inCallback = watched && (watched->status & OBJS_IN_CALLBACK);
        reports.push_back({desktop, flags, text ? text : u"", title != nullptr, inCallback});
        return answer;
    }

    std::int16_t answer = 0; // ERROR_OK_CANCEL: the user chose OK
    UI_WINDOW_OBJECT *watched = nullptr;
    std::vector<REPORT> reports;
};

class VALUE_TEST : public FIELD_TEST
{
protected:
    VALUE_TEST() { UI_WINDOW_OBJECT::errorSystem = &reporter; }
    ~VALUE_TEST() override { UI_WINDOW_OBJECT::errorSystem = nullptr; }

    // A spin control as the field's parent; WINF_NO_WRAP with noWrap.
    static void PutInSpinControl(STAND_IN &spin, UI_WINDOW_OBJECT &field, bool noWrap)
    {
        spin.PushObjectId(ID_WINDOW);
        spin.PushObjectId(ID_SPIN_CONTROL);
        spin.objectId = ID_SPIN_CONTROL;
        spin.classFlags[ID_WINDOW] = noWrap ? WINF_NO_WRAP : 0;
        spin.Add(field);
    }
    // The text of the last report; empty when there was none.
    std::string LastReport() const
    {
        return reporter.reports.empty() ? "" : Narrow(reporter.reports.back().text.c_str());
    }

    TEST_REPORTER reporter;
};

// The value fields of dates, times and big numbers: the compiled-in locales ("US" the
// default, "twb" the neutral one) and the program clock at 2026-07-01 12:00.
class LOCALE_VALUE_TEST : public VALUE_TEST
{
protected:
    LOCALE_VALUE_TEST()
    {
        value_fixture::RegisterLocales();
        platform::SetClock(&clock);
    }
    ~LOCALE_VALUE_TEST() override { platform::SetClock(nullptr); }

    platform::TEST_CLOCK clock{1782907200};
};
