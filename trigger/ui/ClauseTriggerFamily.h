#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"

#include <QByteArray>
#include <QDialog>

#include <functional>

class VirtualClauseTrig_UI;
class QWidget;
struct TrigRecord;

// How the protocol trigger families join the program: one registration per
// trigger type, after which the trigger menu opens the family's dialog and
// sends its block through one road shared by all of them (the controller
// does the kind's steps around it). Types 7-17 and 19-29 but 9 take clause
// families; 9 (I2S) has a dialog of its own shape.
using ClauseTriggerFactory =
    std::function<VirtualClauseTrig_UI *(TrigRecord *record, int channelCount, QWidget *parent)>;

// False (nothing registered) for a type that is no clause trigger type or a
// null factory. A later registration of the same type replaces it.
bool RegisterClauseTriggerFamily(int type, ClauseTriggerFactory factory);
ClauseTriggerFactory ClauseTriggerFamily(int type);

// The I2S trigger: a dialog without a clause program and a 78-byte block.
class VirtualI2STrig_UI : public QDialog
{
public:
    using QDialog::QDialog;
    virtual int BlockSize() const = 0;
    virtual QByteArray BuildTrigBlock() = 0;
    virtual void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) = 0;
};
using I2STriggerFactory = std::function<VirtualI2STrig_UI *(TrigRecord *record, int channelCount, QWidget *parent)>;
void RegisterI2STriggerFamily(I2STriggerFactory factory);

// The dialog title of a type: its prefix and "Trigger Settings" (translated
// in the controller's context).
QString ClauseTriggerTitle(int type);
