#pragma once

#include <QString>
#include <QVector>

// The storage-bus environments of the quick set-up: per environment id its
// trigger type, name and threshold, and per probe choice the rate, the probe
// flag and the channels (with the label channels where they differ).
namespace QuickEnvironmentTable {

struct Probe
{
    qint64 rate = 0;
    int probeFlag = 0;
    QVector<int> channels;
    QVector<int> labelChannels; // the channels themselves when empty
};

struct Environment
{
    int id = 0;
    int row = 0; // the controller's environment row
    int triggerType = 1;
    QString name;
    int thresholdMv = 1600;
    QVector<Probe> probes;
};

// Null for an id that is not in the table.
const Environment *Find(int id);
// The probe row of an environment; null when the environment has no such row.
const Probe *ProbeOf(const Environment &environment, int probe);

} // namespace QuickEnvironmentTable
