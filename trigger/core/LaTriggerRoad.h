#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

class LaTriggerDevice;
class QWidget;

// What a road hands back to the controller.
struct LaTriggerRoadResult
{
    // Edit: the user accepted the dialog (a road without a dialog always
    // accepts).
    bool accepted = true;
    // The device block the road built (protocol kinds, I2S, state machine);
    // empty: the road builds none (the logic-analyzer kind, whose 412-byte
    // block the controller packs from the record), or the state-machine
    // program did not compile and the previous block stays.
    QByteArray block;
    // Protocol kinds: the trigger uses the external pin.
    bool extPin = false;
    // Re-applying a protocol kind: the channel-mapping display.
    QStringList channelLabels;
    int triggerChannel = 0;
};

// One trigger type's way to the device, the part that is the type's own:
// its dialog, the record it edits and the block it builds. The controller
// owns what every road shares (KDN_LaCapture::on_TriggerSetting and
// ApplyTriggerSettings): the trigger input, the clocked flag, the kind's mode
// switches, the LA mode, the pass count and sending the block once with
// command 1, in the order of each kind.
class LaTriggerRoad
{
public:
    virtual ~LaTriggerRoad() = default;

    // Re-applies the record's trigger of this type without showing a dialog.
    // Logic-analyzer kind: brings the record's setting up to date; protocol
    // kinds and I2S: build the block (and name the mapping port); state
    // machine: compile the stored program at the current rate.
    virtual LaTriggerRoadResult Apply(LaTriggerDevice &device, int type, bool noThreshold) = 0;
    // The user chose this type (or asked to edit it); the record already has
    // the type's saved settings, the current rate and the kept position.
    // Runs the dialog modally under parent and edits the record; the result
    // says whether it was accepted and carries the block built from it.
    virtual LaTriggerRoadResult Edit(LaTriggerDevice &device, int type, int oldType, QWidget *parent) = 0;
    // After a clock-mode or rate change while a block exists: the block
    // rebuilt for them, or empty when this type's block does not depend on
    // them.
    virtual QByteArray RebuildForClock(LaTriggerDevice &device, int type) { return QByteArray(); }
    // A quick environment with this (protocol) trigger type: makes the
    // default record for the channels and builds its block (empty: the type
    // has no quick set-up), naming the trigger's channel labels.
    virtual QByteArray QuickSetup(LaTriggerDevice &device, int type, int entry, const QVector<int> &channels,
                                  int channelCount, bool podB, QStringList *labels, int *triggerChannel)
    {
        return QByteArray();
    }
};

// The road table by trigger type, shared by every controller. Types 0 and 6
// (no dialog) have their road from the start; the trigger dialogs register
// the others. Types outside 0 to 29 are ignored (no road).
void RegisterTriggerRoad(int type, LaTriggerRoad *road);
LaTriggerRoad *TriggerRoad(int type);
