#pragma once

#include "trigger/core/LaTriggerRoad.h"
#include "trigger/ui/ClauseTriggerFamily.h"

// The one road of every clause trigger type: runs the family's dialog on
// the controller's record, builds the block, names the channel mapping; and
// the quick set-up of the types a quick environment offers.
class ClauseTriggerRoad : public LaTriggerRoad
{
public:
    LaTriggerRoadResult Apply(LaTriggerDevice &device, int type, bool noThreshold) override;
    LaTriggerRoadResult Edit(LaTriggerDevice &device, int type, int oldType, QWidget *parent) override;
    QByteArray QuickSetup(LaTriggerDevice &device, int type, int entry, const QVector<int> &channels,
                          int channelCount, bool podB, QStringList *labels, int *triggerChannel) override;

    // Captures at 2 GHz and more on pod B number their channels the other
    // way.
    static bool HighRate(const LaTriggerDevice &device);
};

// The road of the I2S trigger.
class I2STriggerRoad : public LaTriggerRoad
{
public:
    explicit I2STriggerRoad(I2STriggerFactory factory) : m_factory(std::move(factory)) {}
    LaTriggerRoadResult Apply(LaTriggerDevice &device, int type, bool noThreshold) override;
    LaTriggerRoadResult Edit(LaTriggerDevice &device, int type, int oldType, QWidget *parent) override;

private:
    I2STriggerFactory m_factory;
};
