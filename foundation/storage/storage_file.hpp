// The bytes beneath a storage: a host file (the working copy or a file opened read-only)
// or an image in memory (memory storages, and views over a caller's bytes). The storage
// reads and writes them by position; every transfer is all or nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TRV_STORAGE_FILE
{
public:
    virtual ~TRV_STORAGE_FILE() = default;

    // 0 when all count bytes moved, else the library's error number. A short transfer
    // for which the host gave no reason (end of file, full disk) is TRV_EINVAL.
    virtual int Read(std::uint64_t position, void *buffer, std::uint32_t count) = 0;
    virtual int Write(std::uint64_t position, const void *buffer, std::uint32_t count) = 0;
    // The length in bytes.
    virtual std::uint64_t Length() = 0;
    // Makes everything written so far durable: 0 or the library's error number.
    virtual int Flush() { return 0; }
};

// A growable byte image. Writing past the end fills the gap with zero bytes.
class TRV_MEMORY_STORAGE_FILE : public TRV_STORAGE_FILE
{
public:
    TRV_MEMORY_STORAGE_FILE() = default;
    TRV_MEMORY_STORAGE_FILE(const std::uint8_t *bytes, std::size_t length) : image(bytes, bytes + length) {}

    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override;
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override;
    std::uint64_t Length() override { return image.size(); }

    const std::vector<std::uint8_t> &Bytes() const { return image; }

private:
    std::vector<std::uint8_t> image;
};

// A host file opened by the system calls; the handle is owned and closed by the destructor.
class TRV_HOST_STORAGE_FILE : public TRV_STORAGE_FILE
{
public:
    explicit TRV_HOST_STORAGE_FILE(int handle) : handle(handle) {}
    ~TRV_HOST_STORAGE_FILE() override;
    TRV_HOST_STORAGE_FILE(const TRV_HOST_STORAGE_FILE &) = delete;
    TRV_HOST_STORAGE_FILE &operator=(const TRV_HOST_STORAGE_FILE &) = delete;

    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override;
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override;
    std::uint64_t Length() override;
    int Flush() override;

private:
    int handle;
};

// Copies every byte of from into to, from position 0, in pieces of 4,096 bytes: 0 or the
// library's error number.
int CopyStorageFile(TRV_STORAGE_FILE &from, TRV_STORAGE_FILE &to);

// Host files through the system calls. Each gives null on failure with the library's
// error number in result.

// An existing file, read-only or read-write.
std::unique_ptr<TRV_STORAGE_FILE> OpenHostStorageFile(const std::u16string &path, bool writable, int &result);
// A new, empty file of a fresh name in directory, for the owner alone (a working copy);
// its path goes to path.
std::unique_ptr<TRV_STORAGE_FILE> CreatePrivateStorageFile(const std::u16string &directory,
                                                           std::u16string &path, int &result);
// A new, empty file of a fresh name in directory with the permissions of a new file (the
// next state of a resource file, renamed into place once complete); its path goes to path.
std::unique_ptr<TRV_STORAGE_FILE> CreatePublicStorageFile(const std::u16string &directory,
                                                          std::u16string &path, int &result);
// Whether path names an existing file that is not a directory.
bool HostFileExists(const std::u16string &path);
