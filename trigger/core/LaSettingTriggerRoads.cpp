/*
 * Connects the trigger types that have an editor to the road table. One road serves the four types
 * whose setting lies in the record, another compiles the stored state-machine program into its own
 * block. Both call the registered editor through RunEditor when the user edits, and neither needs
 * it to apply again. When the clock changes, RebuildForClock patches the multi-level block or
 * compiles the program anew.
 */
#include "trigger/core/LaSettingTriggerRoads.h"

#include "trigger/core/EventRscHandler.h"
#include "trigger/core/LaTriggerDevice.h"
#include "trigger/core/LaTriggerTypes.h"
#include "trigger/core/MultiLevelSetting.h"
#include "trigger/core/StateProgramCompiler.h"

#include <QCoreApplication>

#include <array>
#include <cstring>

namespace {

// The array is created on first use, so editors can be registered at any point of start-up. It is
// indexed by type directly, which leaves slot 0 unused.
std::array<LaTriggerEditor, 6> &Editors()
{
    static std::array<LaTriggerEditor, 6> editors;
    return editors;
}

bool RunEditor(LaTriggerDevice &device, int type, QWidget *parent)
{
    // A type outside 1-5 gets an empty editor, which counts as not accepted, just like a type with
    // no editor registered.
    const LaTriggerEditor &editor = type >= 1 && type <= 5 ? Editors()[size_t(type)] : LaTriggerEditor();
    return editor && editor(device, type, parent);
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("LaSettingTriggerRoads", text);
}

// The sequence clock a confirmed multi-level dialog left in the record: all
// 0xFF, bytes 2-3 clear, its first word the edge choice; the flag from the
// setting's byte 28.
void RestoreSequenceClock(LaTriggerDevice &device)
{
    TrigRecord &record = device.TriggerRecord();
    StateClockSetting clock;
    std::memset(&clock, 0xFF, sizeof clock);
    clock.Qualified = 0;
    clock.Reserved = 0;
    // The low byte of the word is the rising choice and the high byte the falling one: 0x12FF
    // would give LatchRising 0xFF and LatchFalling 0x12.
    const quint16 word = MultiLevelSetting::SequenceClockWord(record.ModeBytes[MultiLevelSetting::kSequenceBy]);
    if (word) {
        clock.LatchRising = quint8(word & 0xFF);
        clock.LatchFalling = quint8(word >> 8);
    } else {
        // A zero word keeps both latch bytes at 0xFF and clears the stored clock byte, so the flag
        // passed below is zero too.
        record.LaSetting.sampleClock = 0;
    }
    device.SetLaTriggerClock(clock, record.LaSetting.sampleClock & 0x80);
}

class LaSettingTriggerRoad : public LaTriggerRoad
{
public:
    LaTriggerRoadResult Apply(LaTriggerDevice &device, int type, bool) override
    {
        if (type == LaTriggerTypes::kMultiLevel && device.TriggerRecord().ModeBytes[MultiLevelSetting::kConfirmed])
            RestoreSequenceClock(device);
        return LaTriggerRoadResult();
    }

    LaTriggerRoadResult Edit(LaTriggerDevice &device, int type, int, QWidget *parent) override
    {
        LaTriggerRoadResult result;
        result.accepted = RunEditor(device, type, parent);
        return result;
    }

    QByteArray RebuildForClock(LaTriggerDevice &device, int type) override
    {
        if (type != LaTriggerTypes::kMultiLevel)
            return QByteArray();
        // The block is a copy that detaches on data(), so the device's own bytes stay as they are
        // and the caller gets the adjusted ones.
        QByteArray block = device.DeviceTrigBlock();
        MultiLevelSetting::AdjustTrigBlockFlag(reinterpret_cast<quint8 *>(block.data()), block.size(),
                                               device.ClockMode(), device.SampleRate(), device.TriggerRecord());
        return block;
    }
};

class StateMachineTriggerRoad : public LaTriggerRoad
{
public:
    LaTriggerRoadResult Apply(LaTriggerDevice &device, int, bool) override
    {
        LaTriggerRoadResult result;
        result.block = Build(device);
        return result;
    }

    LaTriggerRoadResult Edit(LaTriggerDevice &device, int type, int, QWidget *parent) override
    {
        LaTriggerRoadResult result;
        result.accepted = RunEditor(device, type, parent);
        // The build waits for acceptance because the editor may have replaced the stored program;
        // after a cancel the block stays empty.
        if (result.accepted)
            result.block = Build(device);
        return result;
    }

    QByteArray RebuildForClock(LaTriggerDevice &device, int) override { return Build(device); }

private:
    // Compiles the program and reports the outcome. The rate limit takes precedence over a compile
    // error, and while it applies the device is told on every build, with an empty text once the
    // warning has been given.
    QByteArray Build(LaTriggerDevice &device)
    {
        bool noProgram = false;
        QString error;
        const QByteArray block = CompileStoredStateProgram(device, &noProgram, &error);
        QString warning;
        if (noProgram)
            warning = Tr("The state-machine trigger has no program above 300 MHz; the capture runs untriggered.");
        else if (!error.isEmpty())
            warning = Tr("The state-machine trigger is kept as it was: %1").arg(error);
        // One apply rebuilds the block more than once (the mode and the rate
        // follow each other); the user hears of a problem once.
        if (!warning.isEmpty() && warning != m_told)
            device.ReportTriggerProblem(warning, noProgram);
        else if (noProgram)
            device.ReportTriggerProblem(QString(), true);
        // A build without a warning stores an empty text here, so the same problem is reported
        // again if it returns later.
        m_told = warning;
        return block;
    }

    QString m_told;
};

} // namespace

QByteArray CompileStoredStateProgram(LaTriggerDevice &device, bool *noProgram, QString *error)
{
    *noProgram = false;
    const QByteArray &blob = device.StateProgramBlob();
    if (blob.isEmpty())
        return QByteArray();
    // A rate of exactly kMaxRate still compiles; only a higher one counts as having no program.
    if (device.SampleRate() > DeviceStateProgram::kMaxRate) {
        *noProgram = true;
        return QByteArray();
    }
    // A new handler for each compile starts with all comparators free, so nothing is carried over
    // from an earlier program.
    EventRscHandler events(device.LabelContext());
    // Compile writes through a bare pointer, so the buffer must already have its full size.
    QByteArray program(DeviceStateProgram::kSize, '\0');
    if (!DeviceStateProgram::Compile(blob, reinterpret_cast<quint8 *>(program.data()), device.SampleRate(), events,
                                     error))
        return QByteArray();
    return DeviceStateProgram::MakeBlock(reinterpret_cast<const quint8 *>(program.constData()), device.SampleRate());
}

void RegisterLaSettingTriggerRoads()
{
    // The table is given addresses, so the roads are statics that live until the program ends. The
    // setting road holds no state, which lets four types share one object.
    static LaSettingTriggerRoad setting;
    static StateMachineTriggerRoad stateMachine;
    for (int type : {LaTriggerTypes::kSingleLevel, LaTriggerTypes::kMultiLevel, LaTriggerTypes::kPulseWidth,
                     LaTriggerTypes::kPatternTimeout})
        RegisterTriggerRoad(type, &setting);
    RegisterTriggerRoad(LaTriggerTypes::kStateMachine, &stateMachine);
}

void SetLaTriggerEditor(int type, LaTriggerEditor editor)
{
    // Types outside 1-5 are ignored, matching the range RunEditor looks up; a later call replaces
    // the earlier editor.
    if (type >= 1 && type <= 5)
        Editors()[size_t(type)] = std::move(editor);
}
