// Language variants of a window: its record stored as a delta against the base record,
// so that a translation keeps only the texts and positions it changes. The delta is
// read and written by the window's ordinary ReadObject and WriteObject through a delta
// reader or writer over the base record, call for call, the four mini-cell ratios first.
//
// Where a variant lives:
//   in a delta storage given by the caller  ~TRV_DELTA~<language>~UIW_WINDOW~<object>
//   in a delta file of its own              UIW_WINDOW~<object> in "<base file>.<language>"
// <language> is the language path given (one or more '~'-separated levels), else the
// default language and locale, "<language>_<locale>"; reading falls back to the default
// language alone, and writing names the locale only when asked to.
//
// Sections:
//   Places        the delta file of its own, the language directories
//   Construction  the delta constructor
//   Reading       ReadDelta
//   Writing       WriteDelta
#include "kernel/window/window.hpp"

#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/storage/delta.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/minicell_ratios.hpp"
#include "kernel/window/window_places.hpp"

#include <memory>
#include <new>
#include <string>

// ---------------------------------------------------------------------------------------
// Places
// ---------------------------------------------------------------------------------------

namespace
{

constexpr TRV_ICHAR DELTA_DIRECTORY[] = u"~TRV_DELTA";
constexpr TRV_ICHAR VARIANT_DIRECTORY[] = u"UIW_WINDOW";

bool Given(const TRV_ICHAR *text)
{
    return text && text[0] != 0;
}

std::u16string DefaultLanguage()
{
    return TRV_LANGUAGE_MANAGER::Instance().defaultName;
}

std::u16string DefaultLocale()
{
    return TRV_LOCALE_MANAGER::Instance().defaultName;
}

// "<directory>/<name>.<language>" beside the base file; empty when the base file has no
// name (a storage in memory) or the language cannot be a file extension.
std::u16string OwnDeltaPath(const TRV_STORAGE_VIEW &base, const TRV_ICHAR *language)
{
    const std::u16string extension = Given(language) ? std::u16string(language) : DefaultLanguage();
    if (base.FileName().empty() || !IsStorableName(extension) ||
        extension.find(TRV_PATH_NAMES::PathSeparator()) != std::u16string::npos)
        return {};
    std::u16string path = TRV_PATH_NAMES::JoinPath(base.Directory(), base.FileName());
    TRV_PATH_NAMES::SetExtension(path, u"." + extension);
    return path;
}

// Makes the language directory of a delta storage the current one, and then its
// "UIW_WINDOW". Reading takes the default language alone when the directory of language
// and locale is missing; writing makes what is missing.
bool EnterVariantDirectory(TRV_STORAGE_VIEW *delta, const TRV_ICHAR *language, bool write, bool withLocale)
{
    if (Given(language) && !IsLevelPath(language)) return false;
    if (!EnterLevels(delta, DELTA_DIRECTORY, write)) return false;
    bool entered = false;
    if (Given(language))
        entered = EnterLevels(delta, language, write);
    else
    {
        const std::u16string alone = DefaultLanguage();
        const std::u16string locale = DefaultLocale();
        const std::u16string withLocaleName = locale.empty() ? alone : alone + u"_" + locale;
        if (write)
            entered = EnterLevels(delta, withLocale ? withLocaleName : alone, true);
        else
        {
            // Both tries start from "~TRV_DELTA": a failed one may leave it elsewhere.
            entered = EnterLevels(delta, withLocaleName, false) ||
                      (EnterLevels(delta, DELTA_DIRECTORY, false) && EnterLevels(delta, alone, false));
        }
    }
    return entered && EnterLevels(delta, VARIANT_DIRECTORY, write);
}

// The object a variant is stored under: named after deltaName, or after the base window.
std::u16string VariantName(const TRV_ICHAR *deltaName, const UI_STORED_WINDOW &base)
{
    return Given(deltaName) ? WindowObjectName(TRV_PATH_NAMES::SplitName(deltaName)) : base.objectName;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_WINDOW::UIW_WINDOW(const TRV_ICHAR *name, const TRV_ICHAR *deltaName, const TRV_ICHAR *language,
                       TRV_STORAGE_VIEW *file, TRV_STORAGE_VIEW *deltaFile, UI_ITEM *objectTable,
                       UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(0, 0, 40, 10, 0, 0)
{
    LoadLanguage();
    const UI_MINICELL_RATIOS saved = UI_MINICELL_RATIOS::OfDisplay();
    ReadDelta(name, deltaName, language, file, deltaFile, objectTable, userTable);
    if (!(status & OBJS_READ_ERROR))
    {
        UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
        UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    }
    saved.ApplyToDisplay();
}

// ---------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------

void UIW_WINDOW::ReadDelta(const TRV_ICHAR *name, const TRV_ICHAR *deltaName, const TRV_ICHAR *language,
                           TRV_STORAGE_VIEW *file, TRV_STORAGE_VIEW *deltaFile, UI_ITEM *classTable,
                           UI_ITEM *table)
{
    // They go in the reverse order of their declarations: the reader first, then its
    // storage, then the base it reads over.
    const UI_STORED_WINDOW base(name, file);
    if (!base.object)
    {
        PropagateStatus(this, OBJS_READ_ERROR);
        return;
    }
    std::unique_ptr<TRV_STORAGE_VIEW> ownDelta;
    TRV_STORAGE_VIEW *delta = deltaFile;
    bool placed = false;
    if (!deltaFile)
    {
        const std::u16string path = OwnDeltaPath(*base.file, language);
        if (!path.empty()) ownDelta.reset(new (std::nothrow) TRV_STORAGE_VIEW(path.c_str()));
        if (ownDelta && ownDelta->error == 0)
        {
            delta = ownDelta.get();
            placed = EnterLevels(delta, VARIANT_DIRECTORY, false);
        }
    }
    else
        placed = EnterVariantDirectory(deltaFile, language, false, false);
    std::unique_ptr<TRV_DELTA_READER> reader;
    if (placed)
    {
        reader.reset(new (std::nothrow) TRV_DELTA_READER(base.object, delta,
                                                         VariantName(deltaName, base).c_str(), ID_WINDOW));
        if (reader && reader->error != 0) reader.reset();
    }

    // Without a variant, the base window alone.
    TRV_STORED_OBJECT_VIEW *source =
        reader ? static_cast<TRV_STORED_OBJECT_VIEW *>(reader.get()) : base.object;
    UI_MINICELL_RATIOS ratios;
    if (!ratios.Read(source))
    {
        PropagateStatus(this, OBJS_READ_ERROR);
        return;
    }
    ratios.ApplyToDisplay();
    if (reader)
        ReadObject(deltaName, delta, reader.get(), classTable, table);
    else
        ReadObject(nullptr, base.file, base.object, classTable, table);
}

// ---------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------

bool UIW_WINDOW::WriteDelta(const TRV_ICHAR *name, const TRV_ICHAR *deltaName, const TRV_ICHAR *language,
                            TRV_STORAGE_VIEW *file, TRV_STORAGE *deltaFile, UI_ITEM *classTable,
                            UI_ITEM *table, bool withLocale)
{
    const UI_STORED_WINDOW base(name, file);
    if (!base.object) return false;
    std::unique_ptr<TRV_STORAGE> ownDelta;
    TRV_STORAGE *delta = deltaFile;
    if (!deltaFile)
    {
        const std::u16string path = OwnDeltaPath(*base.file, language);
        if (path.empty()) return false;
        ownDelta.reset(new (std::nothrow)
                           TRV_STORAGE(path.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE));
        if (!ownDelta || ownDelta->error != 0) return false;
        delta = ownDelta.get();
        if (!EnterLevels(delta, VARIANT_DIRECTORY, true)) return false;
    }
    else if (!EnterVariantDirectory(deltaFile, language, true, withLocale))
        return false;

    const std::u16string objectName = VariantName(deltaName, base);
    if (!IsStorableName(objectName)) return false;
    SetStringId(objectName.c_str());
    bool written = false;
    {
        TRV_DELTA_WRITER writer(base.object, delta, objectName.c_str(), ID_WINDOW,
                                TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        if (writer.error != 0) return false;
        UI_MINICELL_RATIOS::OfDisplay().Write(&writer);
        WriteObject(deltaName, delta, &writer, classTable, table);
        written = writer.error == 0;
    } // the writer ends the delta with its bit array here
    // A delta file changes only with the whole variant in it.
    if (!written) return false;
    return !ownDelta || (ownDelta->error == 0 && ownDelta->Commit(0) == 0);
}
