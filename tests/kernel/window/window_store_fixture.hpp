// What the tests of stored windows share: a label class that stores a text after its
// window-object record (so that a variant has something to translate), the object and
// user tables, a sample window with support objects, a geometry manager, children and a
// nested window, and helpers to plant and read stored objects of a resource file.
#pragma once

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/window/window.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using BYTES = std::vector<std::uint8_t>;

// A window object whose record ends with a text of its own. It notes the display's
// horizontal mini-cell numerator while it is read.
class LABEL : public UI_WINDOW_OBJECT
{
public:
    LABEL(const TRV_ICHAR *label, std::int16_t left, std::int16_t top, std::uint16_t objectFlags = 0)
        : UI_WINDOW_OBJECT(left, top, 10, 1, objectFlags, 0), text(DuplicateText(label))
    {
        objectId = ID_STRING;
    }
    LABEL(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
          UI_ITEM *userTable)
        : UI_WINDOW_OBJECT(name, file, object, objectTable, userTable)
    {
        ratioSeen = display ? display->miniNumeratorX : 0;
        if (object) object->ReadNewText(text);
    }
    ~LABEL() override { delete[] text; }

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    {
        return new LABEL(name, file, object, objectTable, userTable);
    }

    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override
    {
        UI_WINDOW_OBJECT::WriteObject(name, file, object, objectTable, userTable);
        if (object) object->WriteText(text);
    }

    TRV_ICHAR *text = nullptr;
    std::int32_t ratioSeen = 0;
};

inline EVENT_TYPE WindowCallback(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE ccode)
{
    return ccode;
}

inline EVENT_TYPE FieldCallback(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE ccode)
{
    return ccode;
}

inline std::int16_t CompareNames(UI_LIST_NODE *, UI_LIST_NODE *)
{
    return 0;
}

// The objects of a window, as pointers into it.
struct SAMPLE
{
    std::unique_ptr<UIW_WINDOW> window;
    LABEL *border = nullptr;
    UI_GEOMETRY_MANAGER *manager = nullptr;
    LABEL *name = nullptr;
    UIW_WINDOW *inner = nullptr;
    LABEL *innerField = nullptr;
};

class STORED_WINDOW_TEST : public STORAGE_TEST
{
protected:
    static constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

    void SetUp() override
    {
        STORAGE_TEST::SetUp();
        UI_WINDOW_OBJECT::display = &textScreen;
    }

    // A window with a border and a geometry manager among its support objects, a field,
    // and a nested window holding a field of its own.
    static SAMPLE Sample()
    {
        SAMPLE s;
        s.window = std::make_unique<UIW_WINDOW>(2, 3, 40, 12, OBJF_BORDER, OBJA_NO_SIZE);
        s.window->windowFlags = WINF_NO_WRAP | WINF_AUTO_SELECT;
        s.window->compareFunctionName = DuplicateText(u"CompareNames");
        s.window->userCallback = WindowCallback;
        s.window->helpContext = 12;

        s.border = new LABEL(nullptr, 0, 0, OBJF_SUPPORT);
        s.border->objectId = ID_BORDER;
        s.border->SetNumberId(NUMID_BORDER);
        s.name = new LABEL(u"&Name", 1, 1);
        s.name->SetNumberId(1);
        s.name->SetStringId(u"NAME");
        s.name->userCallback = FieldCallback;
        s.inner = new UIW_WINDOW(1, 3, 30, 5, 0, 0);
        s.inner->SetNumberId(2);
        s.inner->SetStringId(u"INNER");
        s.inner->compareFunctionName = DuplicateText(u"CompareInner");
        s.innerField = new LABEL(u"Inner", 0, 0);
        s.innerField->SetNumberId(3);
        s.innerField->SetStringId(u"INNER_FIELD");
        s.innerField->userCallbackName = DuplicateText(u"InnerCallback"); // no row: kept by name
        s.inner->AddObject(s.innerField);
        s.manager = new UI_GEOMETRY_MANAGER();
        s.manager->AddConstraint(new UI_ATTACHMENT(s.name, ATCH_RIGHT, 2));
        s.manager->AddConstraint(new UI_DIMENSION_CONSTRAINT(s.inner, DIMC_WIDTH, 10, 20));

        s.window->AddObject(s.border);
        s.window->AddObject(s.manager);
        s.window->AddObject(s.name);
        s.window->AddObject(s.inner);
        return s;
    }

    // The members of a list, in order.
    static std::vector<UI_WINDOW_OBJECT *> Members(const UI_LINKED_LIST &list)
    {
        std::vector<UI_WINDOW_OBJECT *> members;
        for (UI_LIST_NODE *node = list.first; node; node = node->next)
            members.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
        return members;
    }

    static std::string Text(const TRV_ICHAR *text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }

    // The bytes of the object at path in the file name, or nothing when it is missing.
    BYTES FileObject(const std::string &file, const std::u16string &path) const
    {
        TRV_STORAGE_VIEW view(Path16(file).c_str());
        if (view.error) return {};
        TRV_STORED_OBJECT_VIEW object(&view, path.c_str());
        if (object.error) return {};
        const std::string content = ReadObject(view, path);
        return BYTES(content.begin(), content.end());
    }

    // Whether the file name holds an entry at path.
    bool HasEntry(const std::string &file, const std::u16string &path) const
    {
        TRV_STORAGE_VIEW view(Path16(file).c_str());
        if (view.error) return false;
        TRV_STORED_OBJECT_VIEW object(&view, path.c_str());
        return object.error == 0;
    }

    // The texts of the object at path, up to the first empty one (which is counted as
    // ""), as narrow strings.
    std::vector<std::string> FileLines(const std::string &file, const std::u16string &path) const
    {
        std::vector<std::string> lines;
        TRV_STORAGE_VIEW view(Path16(file).c_str());
        TRV_STORED_OBJECT_VIEW object(&view, path.c_str());
        if (view.error || object.error) return lines;
        for (;;)
        {
            TRV_ICHAR *line = nullptr;
            if (object.ReadNewText(line) < 2) break;
            lines.push_back(Text(line));
            const bool end = line == nullptr;
            delete[] line;
            if (end) break;
        }
        return lines;
    }

    // A committed resource file whose "~UIW_WINDOW~MAIN" holds bytes.
    void PlantWindow(const std::string &file, const BYTES &bytes)
    {
        TRV_STORAGE storage(Path16(file).c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        ASSERT_EQ(storage.error, 0);
        storage.MakeDirectory(u"~UIW_WINDOW");
        {
            TRV_STORED_OBJECT object(&storage, u"~UIW_WINDOW~MAIN", ID_WINDOW, CREATE);
            ASSERT_EQ(object.error, 0);
            if (!bytes.empty())
            {
                ASSERT_EQ(object.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size())),
                          static_cast<int>(bytes.size()));
            }
        }
        ASSERT_EQ(storage.Commit(0), 0);
    }

    // Stores window by name into the file, as a program does.
    void StoreByName(UIW_WINDOW &window, const std::string &file, const std::u16string &inside = u"~MAIN")
    {
        const std::u16string name = Path16(file) + inside;
        window.WriteObject(name.c_str(), nullptr, nullptr, classes, users);
    }

    // Loads the window of that name through the window object's New by name.
    std::unique_ptr<UIW_WINDOW> LoadByName(const std::string &file, const std::u16string &inside = u"~MAIN")
    {
        const std::u16string name = Path16(file) + inside;
        return std::unique_ptr<UIW_WINDOW>(
            static_cast<UIW_WINDOW *>(UI_WINDOW_OBJECT::New(name.c_str(), nullptr, nullptr, classes, users)));
    }

    WINDOW_STATICS statics;
    METRICS_SCREEN textScreen{true};
    UI_ITEM users[4] = {
        {0, TRV_VOIDF(WindowCallback), u"WindowCallback", 0},
        {0, TRV_VOIDF(FieldCallback), u"FieldCallback", 0},
        {0, TRV_VOIDF(CompareNames), u"CompareNames", 0},
        {ID_END, nullptr, nullptr, 0},
    };
    UI_ITEM classes[9] = {
        {ID_BORDER, TRV_VOIDF(LABEL::New), u"UIW_BORDER", 0},
        {ID_BUTTON, TRV_VOIDF(LABEL::New), u"UIW_BUTTON", 0}, // never stored here
        {ID_STRING, TRV_VOIDF(LABEL::New), u"UIW_STRING", 0},
        {ID_WINDOW, TRV_VOIDF(UIW_WINDOW::New), UIW_WINDOW::_className, 0},
        {ID_ATTACHMENT, TRV_VOIDF(UI_ATTACHMENT::New), UI_ATTACHMENT::_className, 0},
        {ID_DIMENSION_CONSTRAINT, TRV_VOIDF(UI_DIMENSION_CONSTRAINT::New),
         UI_DIMENSION_CONSTRAINT::_className, 0},
        {ID_RELATIVE_CONSTRAINT, TRV_VOIDF(UI_RELATIVE_CONSTRAINT::New), UI_RELATIVE_CONSTRAINT::_className,
         0},
        {ID_GEOMETRY_MANAGER, TRV_VOIDF(UI_GEOMETRY_MANAGER::New), UI_GEOMETRY_MANAGER::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
};
