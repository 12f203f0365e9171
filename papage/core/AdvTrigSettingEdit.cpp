/*
 * Converts the advanced trigger settings between typed texts with units, nanosecond values and
 * keys in a settings file. Values read by Load go through FormOf to become control contents;
 * Accept turns control contents back into values that Store can write. The functions are static
 * and share no state, so the caller holds the values between calls.
 */
#include "papage/core/AdvTrigSettingEdit.h"

#include "app/core/cSysEnv.h"
#include "trigger/core/TimerDelayText.h"
#include "waveform/core/SaveAsSettings.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// These names are the stored format: after renaming one, Load no longer finds the value saved
// under the old name and keeps the caller's value.
const char kTimeMin[] = "AdvTrig_TimeMin";
const char kTimeMax[] = "AdvTrig_TimeMax";
const char kTimeStep[] = "AdvTrig_TimeStep";
const char kCountMin[] = "AdvTrig_CountMin";
const char kCountMax[] = "AdvTrig_CountMax";
const char kFlag[] = "AdvTrig_Flag";
const char kTimeRandCount[] = "AdvTrig_TimeRandCount";
const char kPCRandCount[] = "AdvTrig_PCRandCount";

// Keeps the index into UnitName's table and the powers of 1000 in range for a bad unit.
int ValidUnit(int unit)
{
    return unit >= AdvTrigSettingEdit::Ns && unit <= AdvTrigSettingEdit::S ? unit : AdvTrigSettingEdit::Ns;
}

// Nanoseconds in one unit: for Ms the loop runs twice and gives 1,000,000.
qint64 UnitFactor(int unit)
{
    qint64 f = 1;
    for (int u = AdvTrigSettingEdit::Ns; u < ValidUnit(unit); ++u)
        f *= 1000;
    return f;
}

// A stored number outside 32 bits (an edited file) saturates.
qint32 ToInt32(qint64 v)
{
    // Without the clamp, 5,000,000,000 would wrap to 705,032,704; it becomes 2,147,483,647
    // instead.
    return qint32(std::max<qint64>(std::numeric_limits<qint32>::min(),
                                   std::min<qint64>(std::numeric_limits<qint32>::max(), v)));
}

} // namespace

bool AdvTrigSettingEdit::Values::operator==(const Values &o) const
{
    return flags == o.flags && timeMin == o.timeMin && timeMax == o.timeMax && timeStep == o.timeStep &&
           countMin == o.countMin && countMax == o.countMax && timeRandCount == o.timeRandCount &&
           counterRandCount == o.counterRandCount;
}

QString AdvTrigSettingEdit::UnitName(int unit)
{
    static const char *const kNames[] = {"ns", "us", "ms", "s"};
    return QString::fromLatin1(kNames[ValidUnit(unit) - 1]);
}

int AdvTrigSettingEdit::NextUnit(int unit)
{
    return ValidUnit(unit) == S ? Ns : ValidUnit(unit) + 1;
}

qint64 AdvTrigSettingEdit::TimeOf(const TimeField &field)
{
    // A double would truncate 1.001 x 1000 to 1000.
    const quint64 ns = TimerDelayText::ScaledDecimal(field.text.trimmed(), 3 * (ValidUnit(field.unit) - 1));
    // Limits the unsigned result before the cast, which could otherwise turn a huge time negative.
    return qint64(std::min<quint64>(ns, quint64(std::numeric_limits<qint64>::max())));
}

AdvTrigSettingEdit::TimeField AdvTrigSettingEdit::FieldOf(qint64 ns)
{
    TimeField field;
    if (ns < 0)
        ns = 0;
    field.unit = Ns;
    // Climbs while the next unit still divides the time evenly: 1,500,000 ns reaches us and stops,
    // since 1,000,000 leaves a remainder, so the text is "1500". Zero divides by everything and is
    // kept at ns explicitly.
    while (field.unit < S && ns != 0 && ns % (UnitFactor(field.unit) * 1000) == 0)
        ++field.unit;
    field.text = QString::number(ns / UnitFactor(field.unit));
    return field;
}

AdvTrigSettingEdit::Values AdvTrigSettingEdit::Accept(const Form &form)
{
    Values v;
    // Keeps the low five bits (mask 31) and drops the rest.
    v.flags = form.flags & ((1 << kFlagCount) - 1);
    v.countMin = form.countMin;
    v.countMax = form.countMax;
    v.timeRandCount = form.timeRandCount;
    v.counterRandCount = form.counterRandCount;
    v.timeMin = TimeOf(form.timeMin);
    v.timeMax = TimeOf(form.timeMax);
    v.timeStep = TimeOf(form.timeStep);
    if (v.timeMax < v.timeMin)
        std::swap(v.timeMin, v.timeMax);
    if (v.countMax < v.countMin)
        std::swap(v.countMin, v.countMax);
    // Raising comes after the swap: a minimum of 8 and a maximum of 2 become 2 and 8, while
    // raising first would give 5 and 8. The minimum itself may stay below 5.
    v.timeMax = std::max(v.timeMax, kLeastTime);
    v.timeStep = std::max(v.timeStep, kLeastTime);
    return v;
}

AdvTrigSettingEdit::Form AdvTrigSettingEdit::FormOf(const Values &values)
{
    Form form;
    form.flags = values.flags & ((1 << kFlagCount) - 1);
    form.timeMin = FieldOf(values.timeMin);
    form.timeMax = FieldOf(values.timeMax);
    form.timeStep = FieldOf(values.timeStep);
    form.countMin = values.countMin;
    form.countMax = values.countMax;
    form.timeRandCount = values.timeRandCount;
    form.counterRandCount = values.counterRandCount;
    return form;
}

QString AdvTrigSettingEdit::SettingsFilePath()
{
    // The PA page's user settings file, which its save-as choices share.
    return SaveAsSettings::SettingsFilePath(true);
}

bool AdvTrigSettingEdit::Store(const QString &file, const Values &values, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (file.isEmpty())
        return failed(tr("The documents folder is not known."));
    cSysEnv env;
    if (env.OpenFile(file) != 0)
        return failed(tr("\"%1\" cannot be opened.").arg(file));
    const std::pair<const char *, qint64> entries[] = {
        {kTimeMin, values.timeMin},   {kTimeMax, values.timeMax},   {kTimeStep, values.timeStep},
        {kCountMin, values.countMin}, {kCountMax, values.countMax}, {kFlag, values.flags},
        {kTimeRandCount, values.timeRandCount}, {kPCRandCount, values.counterRandCount},
    };
    // The first failing write ends the loop, so the entries before it may already be stored when
    // this returns false.
    for (const auto &entry : entries) {
        if (!env.WriteInt64(QLatin1String(entry.first), entry.second))
            return failed(env.errorString().isEmpty() ? tr("\"%1\" cannot be written.").arg(file)
                                                      : env.errorString());
    }
    return true;
}

bool AdvTrigSettingEdit::Load(const QString &file, Values *values)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    cSysEnv env;
    if (env.OpenFile(file, true) != 0)
        return false;
    // Works on a copy that starts from the caller's values, so a key whose read does not return 0
    // leaves its field as it was. The pointer must not be null.
    Values v = *values;
    qint64 n = 0;
    if (env.ReadInt64(kTimeMin, n, v.timeMin) == 0)
        v.timeMin = std::max<qint64>(0, n);
    if (env.ReadInt64(kTimeMax, n, v.timeMax) == 0)
        v.timeMax = std::max<qint64>(0, n);
    if (env.ReadInt64(kTimeStep, n, v.timeStep) == 0)
        v.timeStep = std::max<qint64>(0, n);
    if (env.ReadInt64(kCountMin, n, v.countMin) == 0)
        v.countMin = ToInt32(n);
    if (env.ReadInt64(kCountMax, n, v.countMax) == 0)
        v.countMax = ToInt32(n);
    // Masking the 64-bit number before narrowing leaves 0 to 31, which always fits.
    if (env.ReadInt64(kFlag, n, v.flags) == 0)
        v.flags = qint32(n & ((1 << kFlagCount) - 1));
    if (env.ReadInt64(kTimeRandCount, n, v.timeRandCount) == 0)
        v.timeRandCount = ToInt32(n);
    if (env.ReadInt64(kPCRandCount, n, v.counterRandCount) == 0)
        v.counterRandCount = ToInt32(n);
    *values = v;
    return true;
}
