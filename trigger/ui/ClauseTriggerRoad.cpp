/*
 * Keeps one dialog factory per clause trigger type, plus one for I2S, and turns a dialog into a
 * device block on request. Registration stores the factory, gives the type its road and installs
 * the protocol filler; the clause road later looks the factory up by type, builds a dialog on a
 * trigger record and reads block, labels and trigger channel from it. A dialog lives for one call,
 * and only the Edit methods show it. An empty factory or a null dialog ends the call without a
 * block.
 */
#include "trigger/ui/ClauseTriggerRoad.h"

#include "trigger/core/LaTriggerDevice.h"
#include "trigger/core/LaTriggerTypes.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/ui/VirtualClauseTrig_UI.h"

#include <QCoreApplication>

#include <array>
#include <memory>

namespace {

// A function-local static is built on first use, so a registration made during static
// initialisation elsewhere still finds the table ready. The type number is the index, and a type
// without a family holds an empty function.
std::array<ClauseTriggerFactory, LaTriggerTypes::kCount> &Families()
{
    static std::array<ClauseTriggerFactory, LaTriggerTypes::kCount> families;
    return families;
}

I2STriggerFactory &I2SFamily()
{
    static I2STriggerFactory family;
    return family;
}

ClauseTriggerRoad &SharedRoad()
{
    static ClauseTriggerRoad road;
    return road;
}

// The families fill the records of pages converted from protocol captures.
bool FillFromProtocol(int type, TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    // Type 9 keeps its factory outside the table because its dialog has another base class. In
    // both cases the dialog has no parent and is never shown; it only writes the setup into the
    // record, and false means that no dialog could be made.
    if (type == 9) {
        if (!I2SFamily())
            return false;
        std::unique_ptr<VirtualI2STrig_UI> dialog(I2SFamily()(record, 16, nullptr));
        if (dialog)
            dialog->FillFromProtocolSetting(record, setup);
        return bool(dialog);
    }
    const ClauseTriggerFactory factory = ClauseTriggerFamily(type);
    if (!factory)
        return false;
    std::unique_ptr<VirtualClauseTrig_UI> dialog(factory(record, 16, nullptr));
    if (dialog)
        dialog->FillFromProtocolSetting(record, setup);
    return bool(dialog);
}

void InstallFiller()
{
    // The initialiser of the static runs once, so further registrations do not set the filler
    // again.
    static const bool installed = [] {
        ProtocolTriggerRecord::SetFiller(&FillFromProtocol);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

bool RegisterClauseTriggerFamily(int type, ClauseTriggerFactory factory)
{
    // IsValid has to come first, since the type then picks a table row.
    if (!LaTriggerTypes::IsValid(type) || LaTriggerTypes::Row(type).kind != LaTriggerKind::Protocol || !factory)
        return false;
    Families()[size_t(type)] = std::move(factory);
    RegisterTriggerRoad(type, &SharedRoad());
    InstallFiller();
    return true;
}

ClauseTriggerFactory ClauseTriggerFamily(int type)
{
    return LaTriggerTypes::IsValid(type) ? Families()[size_t(type)] : ClauseTriggerFactory();
}

void RegisterI2STriggerFamily(I2STriggerFactory factory)
{
    static std::unique_ptr<I2STriggerRoad> road;
    I2SFamily() = factory;
    // The road carries its own copy of the factory and exists only while there is one: an empty
    // factory drops the old road and registers a null one for type 9.
    road.reset(factory ? new I2STriggerRoad(factory) : nullptr);
    RegisterTriggerRoad(9, road.get());
    InstallFiller();
}

QString ClauseTriggerTitle(int type)
{
    return QString::fromLatin1(LaTriggerTypes::Row(type).titlePrefix) +
           QCoreApplication::translate("KDN_LaCapture", "Trigger Settings");
}

bool ClauseTriggerRoad::HighRate(const LaTriggerDevice &device)
{
    // Both conditions are needed: pod B at 2000000000 is high rate, pod B at 1000000000 is not,
    // and no rate is without pod B.
    return device.PodBMapping() && device.SampleRate() >= 2000000000ull;
}

LaTriggerRoadResult ClauseTriggerRoad::Apply(LaTriggerDevice &device, int type, bool noThreshold)
{
    Q_UNUSED(noThreshold);
    LaTriggerRoadResult result;
    const ClauseTriggerFactory factory = ClauseTriggerFamily(type);
    // The unseen dialog works on the controller's own record here, as there is no cancel that
    // would have to undo its edits.
    std::unique_ptr<VirtualClauseTrig_UI> dialog(factory ? factory(&device.TriggerRecord(), 0, nullptr) : nullptr);
    if (!dialog)
        return result;
    dialog->SetHighRateMode(HighRate(device));
    result.block = dialog->BuildDeviceBlock();
    result.extPin = dialog->UsesExtPin();
    result.channelLabels = dialog->GetChannelLabels();
    result.triggerChannel = dialog->GetTrigChannel();
    return result;
}

LaTriggerRoadResult ClauseTriggerRoad::Edit(LaTriggerDevice &device, int type, int oldType, QWidget *parent)
{
    Q_UNUSED(oldType);
    LaTriggerRoadResult result;
    const ClauseTriggerFactory factory = ClauseTriggerFamily(type);
    // The dialog writes some edits into its record at once (the advanced
    // options, Clear's pass count); it works on a copy so that a cancelled
    // dialog leaves the controller's record as it was.
    TrigRecord edited = device.TriggerRecord();
    // The dialog gets a pointer to the copy, which is declared before it and so is destroyed after
    // it.
    std::unique_ptr<VirtualClauseTrig_UI> dialog(
        factory ? factory(&edited, device.TotalChannelCount(), parent) : nullptr);
    if (!dialog) {
        result.accepted = false;
        return result;
    }
    dialog->setWindowTitle(ClauseTriggerTitle(type));
    dialog->SetHighRateMode(HighRate(device));
    dialog->SetLabelContext(device.LabelContext());
    result.accepted = dialog->exec() == QDialog::Accepted;
    if (result.accepted) {
        device.TriggerRecord() = edited;
        result.block = dialog->BuildDeviceBlock();
        result.extPin = dialog->UsesExtPin();
        result.channelLabels = dialog->GetChannelLabels();
        result.triggerChannel = dialog->GetTrigChannel();
    }
    return result;
}

QByteArray ClauseTriggerRoad::QuickSetup(LaTriggerDevice &device, int type, int entry, const QVector<int> &channels,
                                         int channelCount, bool podB, QStringList *labels, int *triggerChannel)
{
    // Only the storage, NAND, serial flash and eSPI triggers have a quick
    // environment.
    if (!LaTriggerTypes::Row(type).quickModeId)
        return QByteArray();
    const ClauseTriggerFactory factory = ClauseTriggerFamily(type);
    TrigRecord &record = device.TriggerRecord();
    std::unique_ptr<VirtualClauseTrig_UI> dialog(
        factory ? factory(&record, device.TotalChannelCount(), nullptr) : nullptr);
    if (!dialog)
        return QByteArray();
    // The record takes the device's rate before MakeDefaultRecord fills it for the given channels.
    // Unlike Edit this works on the controller's record directly, and the caller's podB decides
    // the high rate mode instead of HighRate.
    record.SampleRate = device.SampleRate();
    dialog->SetQuickEnvironmentEntry(entry);
    dialog->MakeDefaultRecord(&record, channels, channelCount);
    dialog->SetHighRateMode(podB);
    const QByteArray block = dialog->BuildDeviceBlock();
    // Both outputs are optional, and the early returns above leave them untouched.
    if (triggerChannel)
        *triggerChannel = dialog->GetTrigChannel();
    if (labels)
        *labels = dialog->GetChannelLabels();
    return block;
}

LaTriggerRoadResult I2STriggerRoad::Apply(LaTriggerDevice &device, int type, bool noThreshold)
{
    Q_UNUSED(type);
    Q_UNUSED(noThreshold);
    LaTriggerRoadResult result;
    // The factory needs no test, since registration makes this road only for one that is set.
    std::unique_ptr<VirtualI2STrig_UI> dialog(m_factory(&device.TriggerRecord(), 0, nullptr));
    if (dialog)
        result.block = dialog->BuildTrigBlock();
    return result;
}

LaTriggerRoadResult I2STriggerRoad::Edit(LaTriggerDevice &device, int type, int oldType, QWidget *parent)
{
    Q_UNUSED(oldType);
    LaTriggerRoadResult result;
    std::unique_ptr<VirtualI2STrig_UI> dialog(m_factory(&device.TriggerRecord(), device.TotalChannelCount(), parent));
    if (!dialog) {
        result.accepted = false;
        return result;
    }
    dialog->setWindowTitle(ClauseTriggerTitle(type));
    result.accepted = dialog->exec() == QDialog::Accepted;
    if (result.accepted)
        result.block = dialog->BuildTrigBlock();
    return result;
}
