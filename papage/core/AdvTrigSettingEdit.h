#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// The rules of the advanced trigger settings panel of the protocol-analyzer
// page: a random time window (minimum, maximum, step) and a random counter
// (minimum, maximum), each with a random count, and five option flags. The
// panel keeps them in the user's "UserEnv_PA.vxr" under "AdvTrig_" keys.
class AdvTrigSettingEdit
{
    Q_DECLARE_TR_FUNCTIONS(AdvTrigSettingEdit)
public:
    enum Unit { Ns = 1, Us = 2, Ms = 3, S = 4 };
    enum Flag
    {
        RandomTime = 1 << 2,    // ckRandomTime
        RandomCounter = 1 << 3, // ckRandCounter
    };
    static constexpr int kFlagCount = 5;
    // What OK raises the maximum time and the time step to, in ns.
    static constexpr qint64 kLeastTime = 5;

    // What the panel stores (times in nanoseconds).
    struct Values
    {
        qint32 flags = 0;
        qint64 timeMin = 0;
        qint64 timeMax = 0;
        qint64 timeStep = 0;
        qint32 countMin = 0;
        qint32 countMax = 0;
        qint32 timeRandCount = 0;
        qint32 counterRandCount = 0;

        bool operator==(const Values &o) const;
        bool operator!=(const Values &o) const { return !(*this == o); }
    };

    // What the panel's controls hold: a time as typed with its unit.
    struct TimeField
    {
        QString text;
        int unit = Ns;
    };
    struct Form
    {
        qint32 flags = 0;
        TimeField timeMin, timeMax, timeStep;
        qint32 countMin = 0;
        qint32 countMax = 0;
        qint32 timeRandCount = 0;
        qint32 counterRandCount = 0;
    };

    // "ns", "us", "ms", "s"; a unit outside 1-4 is taken as "ns".
    static QString UnitName(int unit);
    // 1 -> 2 -> 3 -> 4 -> 1 (a unit outside 1-4 steps to "us" from "ns").
    static int NextUnit(int unit);
    // The number typed times 1000^(unit - 1), truncated to whole
    // nanoseconds. The decimal text is read exactly ("1.001" us is 1001 ns);
    // a text that is no number, or a negative one, gives 0; beyond 64 bits
    // the time saturates.
    static qint64 TimeOf(const TimeField &field);
    // A stored time shown in the largest unit it is a whole number of.
    static TimeField FieldOf(qint64 ns);

    // Which random count a flag set enables: the time random count with
    // ckRandomTime, the counter random count with ckRandCounter.
    static bool TimeRandomCountEnabled(qint32 flags) { return (flags & RandomTime) != 0; }
    static bool CounterRandomCountEnabled(qint32 flags) { return (flags & RandomCounter) != 0; }

    // OK's values: the times from their texts, a maximum below its minimum
    // swapped with it (times and counts), the maximum time and the step
    // raised to at least 5 ns.
    static Values Accept(const Form &form);
    // The controls for stored values.
    static Form FormOf(const Values &values);

    // documents + "/PCBased/LUMIDEX/UserEnv_PA.vxr"; empty when the
    // documents location is unknown.
    static QString SettingsFilePath();
    // Writes the eight keys, each as a 64-bit number. False (nothing
    // written) for an empty path or a file that does not open; error says
    // why.
    static bool Store(const QString &file, const Values &values, QString *error = nullptr);
    // Reads the keys back (a missing key keeps its value in values). False
    // when the file is missing or does not open; values is then untouched.
    static bool Load(const QString &file, Values *values);
};
