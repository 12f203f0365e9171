/*
 * Adapts two concrete SD dialogs to the abstract interfaces through which the storage pages open
 * them. Registration installs one factory per interface; a factory call builds an adapter, which
 * holds its dialog as a member and passes the calls on to it.
 */
#include "trigger/storage/sd/ui/SDStorageDialogs.h"

#include "protocol/storage/ui/StorageTrigDialogs.h"
#include "trigger/storage/sd/ui/SD_TrigObjDlg.h"
#include "trigger/storage/sd/ui/UHSII_SDTrigWidget.h"

#include <memory>

namespace {

// The dialog lives as long as the adapter, not just during exec, so the setting can still be read
// after exec has returned.
class CmdDialog : public StorageCmdTrigDialog
{
public:
    CmdDialog(const quint8 *object, int listIndex, bool mmcLists, bool commandsOnly, bool restricted,
              QWidget *parent)
        : m_dialog(object, listIndex, mmcLists, commandsOnly, restricted, parent)
    {
    }
    int exec() override { return m_dialog.exec(); }
    void GetCmdTrigSetting(quint8 *object, qint8 *listIndex) override
    {
        m_dialog.GetCmdTrigSetting(object, listIndex);
    }

private:
    SD_TrigObjDlg m_dialog;
};

// Same scheme for the legacy editor, whose window title the caller can also set.
class LegacySdDialog : public StorageSdTrigDialog
{
public:
    LegacySdDialog(const quint8 *setting, QWidget *parent) : m_dialog(setting, parent) {}
    void SetTitle(const QString &title) override { m_dialog.setWindowTitle(title); }
    int exec() override { return m_dialog.exec(); }
    void GetTrigSetting(quint8 *setting) override { m_dialog.GetTrigSetting(setting); }

private:
    UHSII_SDTrigWidget m_dialog;
};

} // namespace

void RegisterSDStorageDialogs()
{
    // The data dialog is the data trigger's to register; it is kept as the
    // command dialog is replaced.
    StorageTrigDialogs::RegisterCommand(
        [](const quint8 *object, int listIndex, bool mmcLists, bool commandsOnly, bool restricted, QWidget *parent)
            -> std::unique_ptr<StorageCmdTrigDialog> {
            // The lambda captures nothing, so it depends on no object's lifetime; each call makes
            // a fresh dialog that the caller owns.
            return std::make_unique<CmdDialog>(object, listIndex, mmcLists, commandsOnly, restricted, parent);
        });
    StorageTrigDialogs::RegisterSd([](const quint8 *setting, QWidget *parent) -> std::unique_ptr<StorageSdTrigDialog> {
        return std::make_unique<LegacySdDialog>(setting, parent);
    });
}
