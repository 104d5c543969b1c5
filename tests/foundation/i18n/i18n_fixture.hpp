// A scratch international data file for the tests: records are planted byte for byte
// under ~TRV_INTERNATIONAL~<type>~<name>~<class> of a new storage, which is then committed
// and opened read-only as the program's i18nStorage, as the start-up opens "i18n.dat".
// And the managers' state put back to what it is before the start-up.
#pragma once

#include "foundation/errors.hpp"
#include "foundation/i18n/international.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/foundation/storage/scratch_directory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Every manager back to its state before the start-up: nothing listed, no names.
inline void ForgetInternationalObjects()
{
    TRV_INTERNATIONAL_MANAGER *managers[] = {&TRV_LOCALE_MANAGER::Instance(),
                                             &TRV_LANGUAGE_MANAGER::Instance()};
    for (TRV_INTERNATIONAL_MANAGER *manager : managers)
    {
        manager->DeleteAll();
        manager->defaultName[0] = 0;
        manager->requestedName[0] = 0;
    }
    TRV_LOCALE_MANAGER::defaultLocale = nullptr;
    TRV_LOCALE_MANAGER::neutralLocale = nullptr;
}

// A record built field by field in the stored form: little-endian numbers and 16-bit
// stored strings (8-bit ones on request).
class RECORD
{
public:
    RECORD &I16(int value) { return U16(static_cast<std::uint16_t>(value)); }
    RECORD &U16(unsigned value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    RECORD &I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
    RECORD &U32(std::uint32_t value)
    {
        U16(value & 0xFFFF);
        return U16(value >> 16);
    }
    RECORD &Text(const std::u16string &text)
    {
        U16(0x8000 | static_cast<unsigned>(text.size()));
        for (char16_t c : text)
            U16(c);
        return *this;
    }
    RECORD &NarrowText(const std::string &text)
    {
        U16(static_cast<unsigned>(text.size()));
        for (char c : text)
            bytes.push_back(static_cast<std::uint8_t>(c));
        return *this;
    }
    RECORD &Raw(std::vector<std::uint8_t> more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

class I18N_FILE_TEST : public SCRATCH_DIRECTORY_TEST
{
protected:
    void SetUp() override
    {
        SCRATCH_DIRECTORY_TEST::SetUp();
        savedStorage = TRV_INTERNATIONAL::i18nStorage;
        TRV_INTERNATIONAL::i18nStorage = nullptr;
        fileName = Path16("i18n.dat");
        writer = new TRV_STORAGE(fileName.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(writer->error, 0);
    }

    void TearDown() override
    {
        TRV_INTERNATIONAL::i18nStorage = savedStorage;
        delete view;
        delete writer;
        SCRATCH_DIRECTORY_TEST::TearDown();
    }

    // Plants a record as ~TRV_INTERNATIONAL~type~name~className.
    void Plant(const TRV_ICHAR *type, const TRV_ICHAR *name, const TRV_ICHAR *className, const RECORD &record)
    {
        ASSERT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(writer, type, 1), 0);
        writer->MakeDirectory(name);
        writer->error = 0;
        ASSERT_EQ(writer->ChangeDirectory(name), 0);
        TRV_STORED_OBJECT object(writer, className, 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(object.error, 0);
        const int size = static_cast<int>(record.bytes.size());
        if (size > 0)
        {
            ASSERT_EQ(object.WriteBytes(record.bytes.data(), 1, size), size);
        }
    }

    // Makes an empty name directory (a language or locale with no class in it).
    void PlantDirectory(const TRV_ICHAR *type, const TRV_ICHAR *name)
    {
        ASSERT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(writer, type, 1), 0);
        ASSERT_EQ(writer->MakeDirectory(name), 0);
    }

    // Commits what was planted and makes the file the program's international data.
    void Open()
    {
        ASSERT_EQ(writer->Commit(0), 0);
        delete view;
        view = new TRV_STORAGE_VIEW(fileName.c_str());
        ASSERT_EQ(view->error, 0);
        TRV_INTERNATIONAL::i18nStorage = view;
    }

    // The bytes of an object of the committed file.
    std::vector<std::uint8_t> Bytes(const TRV_ICHAR *path)
    {
        TRV_STORED_OBJECT_VIEW object(view, path, 0);
        EXPECT_EQ(object.error, 0);
        std::vector<std::uint8_t> bytes(object.ObjectStats() ? object.ObjectStats()->size : 0);
        if (!bytes.empty())
        {
            EXPECT_EQ(object.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size())),
                      static_cast<int>(bytes.size()));
        }
        return bytes;
    }

    std::u16string fileName;
    TRV_STORAGE *writer = nullptr;
    TRV_STORAGE_VIEW *view = nullptr;
    TRV_STORAGE_VIEW *savedStorage = nullptr;
};
