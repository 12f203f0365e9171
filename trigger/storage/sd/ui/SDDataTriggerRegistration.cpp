/*
 * Registers two callbacks, one that creates the data-trigger dialog for a parent widget and one
 * that decides from a converted setup whether its command trigger applies.
 */
#include "trigger/storage/sd/ui/SDDataTriggerRegistration.h"

#include "protocol/storage/ui/StorageTrigDialogs.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"
#include "trigger/storage/sd/ui/PA_SD_DataTrigger.h"

void RegisterSDDataTrigger()
{
    StorageTrigDialogs::RegisterData(
        [](QWidget *parent) { return std::unique_ptr<StorageDataTrigDialog>(new PA_SD_DataTrigger(parent)); });
    ProtocolTriggerRecord::SetCommandTriggerChooser([](const ProtocolTriggerRecord::Setup &setup) {
        // The second argument means SD, hence the negation.
        return SDTriggerRecord::UsesCmdTrigger(setup.settings, !SDTriggerRecord::IsEmmcSetup(setup));
    });
}
