/*
 * Pairs one help storage with its ownership flag and replaces both together, so the destructor and
 * a later SetHelpFile delete only a storage handed over as owned.
 */
#include "kernel/system/help_provider.hpp"

#include "foundation/storage/storage.hpp"

UI_HELP_PROVIDER::~UI_HELP_PROVIDER()
{
    if (ownsStorage) delete storage;
}

EVENT_TYPE UI_HELP_PROVIDER::ShowHelp(UI_WINDOW_MANAGER *, std::int16_t)
{
    return 0;
}

std::int16_t UI_HELP_PROVIDER::SetHelpFile(TRV_STORAGE_VIEW *newStorage, std::int16_t owned)
{
    if (newStorage == storage) return ownsStorage;
    if (ownsStorage) delete storage;
    storage = newStorage;
    ownsStorage = owned ? 1 : 0;
    return ownsStorage;
}
