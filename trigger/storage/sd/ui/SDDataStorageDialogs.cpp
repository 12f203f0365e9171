/*
 * Connects the SD data trigger to the storage pages through registered callbacks. An adapter gives
 * PA_SD_DataTrigger the interface the pages expect, and a chooser function lets the detail form
 * open the command dialog. A third callback picks command or data trigger for a converted setup.
 * Nothing here takes effect until RegisterSDDataTrigger has run.
 */
#include "trigger/storage/sd/ui/SDDataStorageDialogs.h"

#include "protocol/storage/ui/StorageTrigDialogs.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"
#include "trigger/storage/sd/ui/PA_SD_DataTrigger.h"
#include "trigger/storage/sd/ui/SD_DataTrigDetail.h"

#include <cstring>

namespace {

// The pages' data-trigger dialog; the options past the value block pass
// through.
class PageDataTrigDialog : public StorageDataTrigDialog
{
public:
    explicit PageDataTrigDialog(QWidget *parent) : m_dialog(parent) {}

    void SetDataTrigSetting(const quint8 *copy, const quint8 *options) override
    {
        m_dialog.SetDataTrigSetting(copy, options);
    }
    int exec() override { return m_dialog.exec(); }
    void GetDataTrigSetting(quint8 *copy, quint8 *options) override { m_dialog.GetDataTrigSetting(copy, options); }

    PA_SD_DataTrigger &Dialog() { return m_dialog; }

private:
    PA_SD_DataTrigger m_dialog;
};

// The image is copied at its full fixed size on both sides, so the sizes must match; the options
// may be longer than the 18 bytes used.
static_assert(StorageDataTrigDialog::kCopyBytes == PA_SD_DataTrigger::kImageBytes, "data trigger image");
static_assert(StorageDataTrigDialog::kOptionBytes >= PA_SD_DataTrigger::kValueBytes, "data trigger options");

// The restricted command list of the form: commands only, without "Any
// Command" and "User Defined".
bool ChooseCommand(quint8 *entry, int *typeIndex, bool emmc, QWidget *parent)
{
    std::unique_ptr<StorageCmdTrigDialog> dialog =
        StorageTrigDialogs::CreateCmd(entry, *typeIndex, emmc, true, true, parent);
    // Without a dialog, or unless it ends with 1 (accepted), the caller's type index stays as it
    // was.
    if (!dialog || dialog->exec() != 1)
        return false;
    // The dialog reports the type as a signed byte; widening it to int keeps -1 as -1.
    qint8 index = -1;
    dialog->GetCmdTrigSetting(entry, &index);
    *typeIndex = index;
    return true;
}

} // namespace

void RegisterSDDataTrigger()
{
    StorageTrigDialogs::RegisterData(
        [](QWidget *parent) { return std::unique_ptr<StorageDataTrigDialog>(new PageDataTrigDialog(parent)); });
    SD_DataTrigDetail::SetCommandChooser(&ChooseCommand);
    ProtocolTriggerRecord::SetCommandTriggerChooser([](const ProtocolTriggerRecord::Setup &setup) {
        // IsEmmcSetup is negated because UsesCmdTrigger asks whether the block is SD.
        return SDTriggerRecord::UsesCmdTrigger(setup.settings, !SDTriggerRecord::IsEmmcSetup(setup));
    });
}
