// TRV_STORAGE: publishing the working copy. The new state is written in full beside the
// target under a fresh name; only then are the numbered backups rotated (".bk1" the
// newest) and the new file renamed into place. Any failure undoes what was done, so the
// file and its backups stay as they were and the commit can be tried again.
//
// The new file takes the working copy's place while it is made: the changes are written
// into it, and the bytes that did not change are copied into it by the host, so that each
// byte is moved once (TRV_WORKING_STORAGE_FILE).
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/system_calls.hpp"
#include "platform/host_errors.hpp"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Renames and links done so far, undone in reverse order when a later step fails.
class RENAME_LOG
{
public:
    bool Rename(const std::u16string &from, const std::u16string &to)
    {
        if (OsRename(from.c_str(), to.c_str()) != 0) return false;
        done.push_back({from, to, false});
        return true;
    }
    // Gives the file at from the second name to as well, so from never goes missing; where
    // the file system has no links the file is renamed.
    bool Keep(const std::u16string &from, const std::u16string &to)
    {
        if (OsLink(from.c_str(), to.c_str()) != 0) return Rename(from, to);
        done.push_back({from, to, true});
        return true;
    }
    void Undo()
    {
        for (auto step = done.rbegin(); step != done.rend(); ++step)
            if (step->linked)
                OsDelete(step->to.c_str());
            else
                OsRename(step->to.c_str(), step->from.c_str());
        done.clear();
    }

private:
    struct STEP
    {
        std::u16string from;
        std::u16string to;
        bool linked;
    };
    std::vector<STEP> done;
};

int LastError()
{
    return errno > 0 ? errno : TRV_EINVAL;
}

} // namespace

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

int TRV_STORAGE::CommitFile(int backupCount)
{
    const std::u16string target = FilePath();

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
    std::unique_ptr<TRV_STORAGE_FILE> next = CreatePublicStorageFile(directory, fresh, result);
    if (!next) return result;
    // A file that is replaced keeps its permissions.
    if (const int permissions = OsPermissions(target.c_str()); permissions >= 0)
        OsSetPermissions(fresh.c_str(), permissions);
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

    // 2. The backups, rotated once: the oldest is moved aside and dropped only at the end.
    RENAME_LOG log;
    std::u16string dropped;
    const std::vector<std::u16string> names = RotatedNames(std::clamp(backupCount, 0, 9));
    if (!names.empty())
    {
        bool rotated = true;
        const std::u16string &oldest = names.back();
        if (HostFileExists(oldest))
        {
            dropped = JoinPath(directory, OsTempName());
            rotated = log.Rename(oldest, dropped);
            if (!rotated) dropped.clear();
        }
        for (std::size_t digit = names.size() - 2; rotated && digit >= 1; digit--)
            if (HostFileExists(names[digit])) rotated = log.Rename(names[digit], names[digit + 1]);
        // The file keeps its name until the new state replaces it in one step, so a crash in
        // between leaves the old state under both names.
        if (rotated && HostFileExists(target)) rotated = log.Keep(target, names[1]);
        if (!rotated)
        {
            result = LastError();
            log.Undo();
            return fail(result);
        }
    }

    // 3. The new state takes the target's name in one step.
    if (OsRename(fresh.c_str(), target.c_str()) != 0)
    {
        result = LastError();
        log.Undo();
        return fail(result);
    }
    if (!dropped.empty()) OsDelete(dropped.c_str());
    working->Published();
    // The renames reach the disk too, so a crash cannot bring back the old state.
    OsFlushDirectory(directory.c_str());
    return 0;
}

void TRV_STORAGE::KeepWorkingCopy(const std::u16string &fresh)
{
    working->KeepNewCopy();
    OsDelete(tempName.c_str());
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
    SplitFileName(name);
    MakeDirectoryAbsolute();
    backupPending = 1;
    const int result = Commit(backupCount);
    if (result != 0)
    {
        directory = std::move(oldDirectory);
        fileName = std::move(oldFileName);
        backupPending = oldPending;
    }
    return result;
}
