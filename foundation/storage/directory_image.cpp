// The images of large directories (TRV_DIRECTORY_IMAGE) of a storage that writes: made when
// a record is first looked up or cut, followed by every transfer of the directory's bytes
// (stored_object.cpp), written out at WriteBack, forgotten with the directory's blocks.
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/stored_object.hpp"

#include <cstring>
#include <new>

std::uint32_t TRV_STORAGE::directoryImageSetting = 8 * TRV_BLOCK_SIZE;

TRV_DIRECTORY_IMAGE *TRV_STORAGE_VIEW::FindDirectoryImage(std::uint32_t inode) const
{
    if (directoryImages.empty()) return nullptr;
    const auto found = directoryImages.find(inode);
    return found == directoryImages.end() ? nullptr : found->second.get();
}

int TRV_STORAGE_VIEW::ReadBlockBytes(std::uint16_t block, std::uint8_t *bytes)
{
    // A directory's blocks lie all over the file, each among other objects' blocks: they
    // are read and written past the file's cache, which would hold all around them.
    if (!IsBlockInMemory(block)) return file ? file->ReadPassing(BlockPosition(block), bytes, TRV_BLOCK_SIZE) : TRV_EBADF;
    const std::uint8_t *held = LockBlock(block);
    if (!held) return error ? error : static_cast<int>(TRV_EINVAL);
    std::memcpy(bytes, held, TRV_BLOCK_SIZE);
    ReleaseBlock(held, false);
    return 0;
}

int TRV_STORAGE_VIEW::WriteBlockBytes(std::uint16_t block, const std::uint8_t *bytes)
{
    if (!file) return TRV_EBADF;
    if (!IsWritable()) return TRV_EACCES;
    byteChanges++;
    if (!IsBlockInMemory(block)) return file->WritePassing(BlockPosition(block), bytes, TRV_BLOCK_SIZE);
    std::uint8_t *held = LockBlock(block);
    if (!held) return error ? error : static_cast<int>(TRV_EINVAL);
    std::memcpy(held, bytes, TRV_BLOCK_SIZE);
    ReleaseBlock(held, true);
    return 0;
}

bool TRV_STORAGE_VIEW::GrowDirectoryImage(TRV_DIRECTORY_IMAGE &image, std::uint16_t block)
{
    const std::size_t at = image.bytes.size();
    try
    {
        image.bytes.resize(at + TRV_BLOCK_SIZE);
        image.blocks.push_back(block);
        image.changed.push_back(false);
    }
    catch (const std::bad_alloc &)
    {
        image.bytes.resize(at);
        image.blocks.resize(at / TRV_BLOCK_SIZE);
        image.changed.resize(at / TRV_BLOCK_SIZE);
        error = TRV_ENOMEM;
        return false;
    }
    // The block may hold bytes already: the rest of a directory that was longer once.
    if (int result = ReadBlockBytes(block, image.bytes.data() + at))
    {
        image.bytes.resize(at);
        image.blocks.pop_back();
        image.changed.pop_back();
        error = static_cast<std::int16_t>(result);
        return false;
    }
    return true;
}

TRV_DIRECTORY_IMAGE *TRV_STORAGE_VIEW::MakeDirectoryImage(TRV_STORED_OBJECT_VIEW &directoryObject)
{
    if (!IsWritable()) return nullptr;
    TRV_OPEN_INODE *entry = directoryObject.OpenInodeEntry();
    if (!entry) return nullptr;
    if (entry->image) return entry->image;
    const std::uint32_t size = entry->record.size;
    if (size == 0 || size < TRV_STORAGE::directoryImageSetting) return nullptr;
    const std::uint32_t count = (size + TRV_BLOCK_SIZE - 1) / TRV_BLOCK_SIZE;
    try
    {
        // Block by block: a damaged size fails at its first missing block, not with all
        // the memory it names.
        auto image = std::make_unique<TRV_DIRECTORY_IMAGE>();
        for (std::uint32_t logical = 0; logical < count; logical++)
        {
            // A block missing (never written) or that cannot be found: the directory stays
            // in its blocks, where reading it says what fails.
            bool failed = false;
            const std::uint16_t block = directoryObject.LookupBlock(logical, false, failed);
            if (failed || !block) return nullptr;
            image->bytes.resize(image->bytes.size() + TRV_BLOCK_SIZE);
            if (ReadBlockBytes(block, image->bytes.data() + std::size_t(logical) * TRV_BLOCK_SIZE) != 0) return nullptr;
            image->blocks.push_back(block);
        }
        image->changed.assign(count, false);
        TRV_DIRECTORY_IMAGE *made = image.get();
        directoryImages[entry->inode] = std::move(image);
        entry->image = made;
        return made;
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
}

int TRV_STORAGE_VIEW::WriteOutDirectoryImage(TRV_DIRECTORY_IMAGE &image)
{
    if (!image.anyChanged) return 0;
    for (std::size_t logical = 0; logical < image.blocks.size(); logical++)
    {
        if (!image.changed[logical]) continue;
        if (int result = WriteBlockBytes(image.blocks[logical], image.bytes.data() + logical * TRV_BLOCK_SIZE))
        {
            // What is not written yet stays changed, for the next try.
            error = static_cast<std::int16_t>(result);
            return -1;
        }
        image.changed[logical] = false;
    }
    image.anyChanged = false;
    return 0;
}

int TRV_STORAGE_VIEW::WriteOutDirectoryImages()
{
    for (auto &[inode, image] : directoryImages)
        if (WriteOutDirectoryImage(*image) != 0) return -1;
    return 0;
}

int TRV_STORAGE_VIEW::ReleaseDirectoryImage(std::uint32_t inode)
{
    if (TRV_DIRECTORY_IMAGE *image = FindDirectoryImage(inode))
        if (WriteOutDirectoryImage(*image) != 0) return -1;
    DropDirectoryImage(inode);
    return 0;
}

void TRV_STORAGE_VIEW::DropDirectoryImage(std::uint32_t inode)
{
    if (directoryImages.erase(inode) == 0) return;
    const int index = FindOpenInode(inode);
    if (index >= 0) openInodes[static_cast<std::size_t>(index)].image = nullptr;
}
