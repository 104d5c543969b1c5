// A window laid out in the editor, run as a dialog: the application opens the resource
// file the editor saved (customer.dat), loads its window CUSTOMER by name, runs it
// modally, and after OK reads the fields by the constants of the generated header and
// prints them. It is linked with the generated customer.cpp, whose object table lets the
// library make the window's objects from their class ids in the file, and whose user
// table would give it the application's functions by the names the objects store.
// Cancel, Esc or closing the window print nothing.
#define USE_CUSTOMER // the number-id constants of the window CUSTOMER
#include "ui_win.hpp"
#include "customer.hpp"

#include <cstdio>
#include <string>

namespace
{

// The window's object of a number id, as its class; null when it has none such.
template <typename FIELD> FIELD *Field(UIW_WINDOW *window, TRV_NUMBERID id)
{
    return dynamic_cast<FIELD *>(static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &id)));
}

struct CUSTOMER
{
    std::string name, birthDate = "(none)";
    int visits = 0;
    bool newsletter = false;
};

CUSTOMER Read(UIW_WINDOW *dialog)
{
    CUSTOMER customer;
    customer.name = NarrowPath(Field<UIW_STRING>(dialog, NAME_FIELD)->GetText());
    // GetValue takes what is typed in the field as its value.
    const TRV_CALENDAR_DATE *date = Field<UIW_DATE>(dialog, BIRTH_DATE)->GetValue();
    if (date && !date->IsEmpty())
    {
        int year = 0, month = 0, day = 0;
        date->SplitDate(&year, &month, &day);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        customer.birthDate = text;
    }
    customer.visits = Field<UIW_INTEGER>(dialog, VISITS)->GetValue();
    customer.newsletter = (Field<UIW_BUTTON>(dialog, NEWSLETTER)->status & OBJS_SELECTED) != 0;
    return customer;
}

} // namespace

int main(int argc, char **argv)
{
    UI_PROGRAM program(argc, argv);
    // A value a field refuses (a date that is none) is reported in a message window;
    // without an error system it would be dropped without a word.
    auto *errors = new UI_ERROR_SYSTEM();
    UI_WINDOW_OBJECT::errorSystem = errors;

    // Found on the search path: the current directory, the program's, TORV_PATH.
    TRV_STORAGE_VIEW file(u"customer.dat");
    // Null tables: the generated ones, which customer.cpp installs.
    auto *dialog = file.error == 0 ? new UIW_MODAL_DIALOG(u"CUSTOMER", &file, nullptr, nullptr, nullptr) : nullptr;
    if (dialog && (dialog->status & OBJS_READ_ERROR))
    {
        delete dialog;
        dialog = nullptr;
    }

    // A modal dialog stays the caller's: RunModal takes it off the screen and answers, and
    // the fields are read before the dialog is deleted. (A window added with
    // desktop->AddObject and run with program.Run() is the desktop's instead: closed, it
    // is deleted, and after Run() it may be gone.)
    const bool loaded = dialog != nullptr;
    EVENT_TYPE answer = 0;
    CUSTOMER customer;
    if (loaded)
    {
        answer = dialog->RunModal();
        if (answer == MSGWIN_REPLY_OK) customer = Read(dialog);
        delete dialog;
    }

    UI_WINDOW_OBJECT::errorSystem = nullptr;
    delete errors;
    program.Shutdown(); // the terminal is back: what was read shows on it
    if (!loaded)
    {
        std::fprintf(stderr, "dialog: customer.dat with its window CUSTOMER cannot be read.\n");
        return 1;
    }
    if (answer == MSGWIN_REPLY_OK)
        std::printf("Name: %s\nBirth date: %s\nVisits: %d\nNewsletter: %s\n", customer.name.c_str(),
                    customer.birthDate.c_str(), customer.visits, customer.newsletter ? "yes" : "no");
    return 0;
}
