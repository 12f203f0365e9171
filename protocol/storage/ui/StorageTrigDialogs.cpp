/*
 * Keeps one shared set of three dialog factories and builds dialogs from it. Registering moves a
 * factory into the set; creating looks the factory up at that moment, so a later registration
 * replaces the earlier one for dialogs still to come. The caller owns the dialog it gets.
 */
#include "protocol/storage/ui/StorageTrigDialogs.h"

namespace {
struct StorageTrigFactories
{
    StorageTrigDialogs::CmdFactory command;
    StorageTrigDialogs::DataFactory data;
    StorageTrigDialogs::SdFactory sd;
};

StorageTrigFactories &RegisteredTrigFactories()
{
    // Constructed on the first call, so a registration made while other files' static objects are
    // being initialised already finds it ready.
    static StorageTrigFactories factories;
    return factories;
}
} // namespace

namespace StorageTrigDialogs {
void Register(CmdFactory command, DataFactory data)
{
    RegisteredTrigFactories().command = std::move(command);
    RegisteredTrigFactories().data = std::move(data);
}

void RegisterCommand(CmdFactory command)
{
    RegisteredTrigFactories().command = std::move(command);
}

void RegisterData(DataFactory data)
{
    RegisteredTrigFactories().data = std::move(data);
}

std::unique_ptr<StorageCmdTrigDialog> CreateCmd(const quint8 *object, int listIndex, bool mmcLists,
                                                bool commandsOnly, bool skipFirstEntry, QWidget *parent)
{
    const CmdFactory &factory = RegisteredTrigFactories().command;
    // Calling an empty std::function would throw, hence the test first.
    return factory ? factory(object, listIndex, mmcLists, commandsOnly, skipFirstEntry, parent) : nullptr;
}

std::unique_ptr<StorageDataTrigDialog> CreateData(QWidget *parent)
{
    const DataFactory &factory = RegisteredTrigFactories().data;
    return factory ? factory(parent) : nullptr;
}

void RegisterSd(SdFactory factory)
{
    RegisteredTrigFactories().sd = std::move(factory);
}

std::unique_ptr<StorageSdTrigDialog> CreateSd(const quint8 *setting, QWidget *parent)
{
    const SdFactory &factory = RegisteredTrigFactories().sd;
    return factory ? factory(setting, parent) : nullptr;
}
} // namespace StorageTrigDialogs
