// TRV_STORAGE: publishing the working copy. The new state is written in full beside the
// target under a fresh name and synced; only then does it take the target's name, in one
// rename, and the numbered backups move one generation on (".bk1" the newest). Any
// failure before that rename undoes what was done, so the file and its backups stay as
// they were and the commit can be tried again.
//
// A crash may come between any two steps. Each generation that moves to the next backup
// keeps a second name of its own until it is there, so that whatever step the commit got
// to, the file and its backups are each at a distinct generation, as many as there were;
// the second names a crash leaves are removed at the next open in the directory
// (OsRemoveAbandonedTemporaries). Only on a file system without links do the backups move
// by renames alone, the file itself to ".bk1" just before the new state takes its name.
//
// A plain commit does not replace a file that another program saved under the name since
// this storage read it (opened or last published it), nor one that another program made
// under the name of a file this storage was opened to make: it fails with TRV_ECHANGED,
// and a CommitAs, which names its target anew, replaces it.
//
// The new file takes the working copy's place while it is made: the changes are written
// into it, and the bytes that did not change are copied into it by the host, so that each
// byte is moved once (TRV_WORKING_STORAGE_FILE).
//
// Sections:
//   [1] Moving the backups on
//   [2] Commit and CommitAs
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/system_calls.hpp"
#include "platform/host_errors.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// [1] Moving the backups on ---------------------------------------------------------------

namespace
{

int LastError()
{
    return errno > 0 ? errno : TRV_EINVAL;
}

// The names of one rotation: names[0] is the file itself, names[d] the backup of digit d.
// Each generation that moves, from names[d - 1] to names[d], is kept under a second name
// first; once the new state holds names[0], the kept generations take their new names in
// order from ".bk1" on, each rename replacing the generation that has just moved on. At
// every step between, every name that held a generation holds one, no two the same.
class ROTATION
{
public:
    ROTATION(std::u16string directory, std::vector<std::u16string> names)
        : directory(std::move(directory)), names(std::move(names))
    {
    }
    ~ROTATION() { Drop(); }
    ROTATION(const ROTATION &) = delete;
    ROTATION &operator=(const ROTATION &) = delete;

    // Gives every generation that moves its second name: false when one cannot be had (a
    // file system without links), with none left.
    bool Keep()
    {
        kept.assign(names.size() - 1, KEPT{});
        for (std::size_t d = 0; d + 1 < names.size(); d++)
        {
            if (!HostFileExists(names[d])) continue; // nothing moves into names[d + 1]
            kept[d].handle = OsLinkTemporary(names[d].c_str(), directory, kept[d].link);
            if (kept[d].handle < 0)
            {
                kept[d].link.clear();
                Drop();
                return false;
            }
        }
        return true;
    }

    // After the new state took names[0]. A backup whose older generation is missing goes,
    // as a rename from that missing name would leave it. A name that cannot take its new
    // generation (nor lose its old one) ends the moves: it still holds its own, which the
    // next would copy into the name after it. The generations not moved go with their
    // second names; the commit is not undone.
    void Move()
    {
        for (std::size_t d = 1; d < names.size(); d++)
        {
            KEPT &from = kept[d - 1];
            if (from.link.empty())
            {
                if (HostFileExists(names[d]) && OsDelete(names[d].c_str()) != 0) return;
            }
            else if (OsRename(from.link.c_str(), names[d].c_str()) == 0)
                from.link.clear();
            else
                return;
        }
    }

    // Removes the second names still there and lets their files go.
    void Drop()
    {
        for (KEPT &one : kept)
        {
            if (!one.link.empty()) OsDelete(one.link.c_str());
            if (one.handle >= 0) OsClose(one.handle);
            one = KEPT{};
        }
    }

    // The rotation without second names, for a file system without links: the oldest is
    // moved aside (dropped once the commit is done), each backup takes the next digit and
    // the file itself becomes ".bk1". Undo puts every name back.
    bool RenameAll()
    {
        const std::u16string &oldest = names.back();
        if (HostFileExists(oldest))
        {
            dropped = TRV_PATH_NAMES::JoinPath(directory, OsTempName());
            if (!Rename(oldest, dropped))
            {
                dropped.clear();
                return false;
            }
        }
        for (std::size_t d = names.size() - 1; d >= 1; d--)
            if (HostFileExists(names[d - 1]) && !Rename(names[d - 1], names[d])) return false;
        return true;
    }
    void Undo()
    {
        for (auto step = renamed.rbegin(); step != renamed.rend(); ++step)
            OsRename(step->second.c_str(), step->first.c_str());
        renamed.clear();
        dropped.clear();
    }
    void Finish()
    {
        if (!dropped.empty()) OsDelete(dropped.c_str());
        renamed.clear();
        dropped.clear();
    }

private:
    struct KEPT
    {
        std::u16string link; // the second name, empty when there is none
        int handle = -1;     // holds the file while the commit runs
    };

    bool Rename(const std::u16string &from, const std::u16string &to)
    {
        if (OsRename(from.c_str(), to.c_str()) != 0) return false;
        renamed.emplace_back(from, to);
        return true;
    }

    std::u16string directory;
    std::vector<std::u16string> names;
    std::vector<KEPT> kept; // kept[d]: the generation of names[d], bound for names[d + 1]
    std::vector<std::pair<std::u16string, std::u16string>> renamed;
    std::u16string dropped;
};

} // namespace

// [2] Commit and CommitAs -----------------------------------------------------------------

void TRV_STORAGE::SetCommitError(int code)
{
    error = static_cast<std::int16_t>(code ? code : TRV_EINVAL);
    commitFailed = true;
}

std::vector<std::u16string> TRV_STORAGE::RotatedNames(int backupCount) const
{
    const std::u16string target = FilePath();
    std::vector<std::u16string> names = {target};
    for (int digit = 1; digit <= backupCount; digit++)
    {
        names.push_back(JoinPath(directory, fileName, std::u16string(u".bk") + static_cast<char16_t>(u'0' + digit)));
        // A file whose own name is one of its backup names keeps no backups.
        if (names.back() == target) return {};
    }
    return backupPending && backupCount > 0 ? names : std::vector<std::u16string>();
}

std::optional<TRV_STORAGE::FILE_READ> TRV_STORAGE::FileNamed() const
{
    TRV_FILE_STATUS status;
    // A directory is no save of anyone's: the commit refuses it as such.
    if (OsFindFirst(FilePath().c_str(), &status) != 0 || (status.attributes & TRV_FA_DIRECTORY)) return std::nullopt;
    return FILE_READ{status.device, status.fileNumber, status.size, status.modifyNanoseconds};
}

void TRV_STORAGE::NoteFileRead(TRV_STORAGE_FILE *read)
{
    TRV_HOST_STORAGE_FILE *host = read ? read->HostFile() : nullptr;
    TRV_FILE_STATUS status;
    if (host && host->Status(status) == 0)
        fileRead = FILE_READ{status.device, status.fileNumber, status.size, status.modifyNanoseconds};
    else
        fileRead.reset();
}

bool TRV_STORAGE::SavedElsewhere() const
{
    if (!fileRead) return false;
    const std::optional<FILE_READ> now = FileNamed();
    return now && *now != *fileRead;
}

int TRV_STORAGE::CommitFile(int backupCount)
{
    const std::u16string target = FilePath();

    // Another program's save since this one read the file is not replaced unasked: a
    // CommitAs, which names its target anew, is the way to replace it.
    if (SavedElsewhere())
    {
        platform::NoteLibraryError(TRV_ECHANGED);
        return TRV_ECHANGED;
    }

    // A file this process may not write is not replaced, although the directory would let
    // a rename do it; and a directory of that name is never moved aside as a backup.
    if (TRV_FILE_STATUS status; OsFindFirst(target.c_str(), &status) == 0 &&
                                (status.attributes & (TRV_FA_READ_ONLY | TRV_FA_DIRECTORY)))
    {
        platform::NoteLibraryError(TRV_EACCES);
        return TRV_EACCES;
    }

    // 1. The whole new state, beside the target, synced: it takes the working copy's place,
    // so that what is written goes into it, and the rest is copied into it once.
    if (!working) return TRV_EINVAL;
    std::u16string fresh;
    int result = 0;
    // A file that is replaced keeps its permissions.
    std::unique_ptr<TRV_STORAGE_FILE> next =
        CreatePublicStorageFile(directory, fresh, result, OsPermissions(target.c_str()));
    if (!next) return result;
    TRV_STORAGE_FILE *written = next.get();
    if ((result = working->TakeCopyInto(std::move(next))) != 0)
    {
        OsDelete(fresh.c_str());
        return result;
    }
    // From here on a failure keeps the new file as the working copy: it holds the changes.
    auto fail = [&](int code)
    {
        KeepWorkingCopy(fresh);
        return code;
    };
    if (modified) header.SetModifyTime(StampCurrentTime(this, nullptr));
    if (WriteBack() != 0) return fail(error);
    if ((result = written->Flush()) != 0) return fail(result);

    // 2. The backups: each generation that moves keeps a second name meanwhile.
    const std::vector<std::u16string> names = RotatedNames(std::clamp(backupCount, 0, 9));
    ROTATION rotation(directory, names);
    const bool linked = names.empty() || rotation.Keep();
    if (!linked && !rotation.RenameAll())
    {
        result = LastError();
        rotation.Undo();
        return fail(result);
    }

    // 3. The new state takes the target's name in one step; then the backups move on.
    if (OsRename(fresh.c_str(), target.c_str()) != 0)
    {
        result = LastError();
        rotation.Undo();
        rotation.Drop();
        return fail(result);
    }
    if (!names.empty() && linked) rotation.Move();
    rotation.Drop();
    rotation.Finish();
    working->Published();
    NoteFileRead(written);
    // The renames reach the disk too, so a crash cannot bring back the old state.
    OsFlushDirectory(directory.c_str());
    return 0;
}

void TRV_STORAGE::KeepWorkingCopy(const std::u16string &fresh)
{
    working->KeepNewCopy();
    if (!tempName.empty()) OsDelete(tempName.c_str());
    tempName = fresh;
    // Readable and writable by the owner alone, as a working copy is made.
    OsSetPermissions(fresh.c_str(), 0600);
}

bool TRV_STORAGE::TakeCommitRetry()
{
    // Only a failed commit's own error lets a commit through: it is the retry.
    if (error)
    {
        if (!commitFailed) return false;
        error = 0;
    }
    commitFailed = false;
    return true;
}

int TRV_STORAGE::Commit(int backupCount)
{
    if (!TakeCommitRetry()) return -1;
    if (IsTemporary()) return 0;
    if (!IsWritable())
    {
        error = TRV_EACCES;
        return -1;
    }
    if (int result = CommitFile(backupCount))
    {
        SetCommitError(result);
        return -1;
    }
    backupPending = 0;
    readOnly = false;
    return 0;
}

int TRV_STORAGE::CommitAs(const TRV_ICHAR *name, int backupCount)
{
    if (!TakeCommitRetry()) return -1;
    if (!name)
    {
        error = TRV_EINVAL;
        return -1;
    }
    // A temporary storage has nothing to write back, under any name.
    if (!IsWritable() || IsTemporary())
    {
        error = TRV_EACCES;
        return -1;
    }
    // The working copy stays where it is; only the target changes, and changes back when
    // the commit fails.
    std::u16string oldDirectory = directory;
    std::u16string oldFileName = fileName;
    const std::uint16_t oldPending = backupPending;
    std::optional<FILE_READ> oldFileRead = std::exchange(fileRead, std::nullopt);
    SplitFileName(name);
    MakeDirectoryAbsolute();
    backupPending = 1;
    const int result = Commit(backupCount);
    if (result != 0)
    {
        directory = std::move(oldDirectory);
        fileName = std::move(oldFileName);
        backupPending = oldPending;
        fileRead = oldFileRead;
    }
    return result;
}
