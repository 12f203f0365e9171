#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The ten environment settings of "EnvSettings.vxr". Each row's label is at
// once its key in the file and its (untranslated) caption in the settings
// dialog.

enum EnvSettingKind : qint32
{
    EnvKindCheckBox = 0, // value 0 or 1
    EnvKindSpinBox = 1,  // integer
    EnvKindChoice = 2,   // index into the row's choices
    EnvKindFontName = 3, // text, default "Arial"
    EnvKindSlider = 4,   // integer
    EnvKindFolder = 5,   // text, "/" separators
};

// Item numbers: the row index in EnvSettingTable(), as GetEnvSetting takes it.
enum EnvSettingItem
{
    EnvDefaultLabelHeight = 0,
    EnvWorkingDirectory = 1,
    EnvWaveformDisplayType = 2,
    EnvExpandedWaveformColor = 3,
    EnvLoadLastEnvironment = 4,
    EnvSaveWaveformAfterAcquisition = 5,
    EnvDisplayRowNumberInDecodeReport = 6,
    EnvTriggerOutPulseWidth = 7,
    EnvShowValueTooltip = 8,
    EnvAutoReconnectDevice = 9,
    EnvSettingCount = 10
};

struct EnvSettingRow
{
    QString label; // at most 63 characters
    EnvSettingKind kind;
    qint32 defaultValue; // not used by the text kinds
    // Values read from the file are clamped into [minimum, maximum] when the
    // two differ; equal bounds mean no clamping.
    qint32 minimum;
    qint32 maximum;
    QStringList choices; // EnvKindChoice only, in index order
};

const QVector<EnvSettingRow> &EnvSettingTable();

// The current value of an item: an int for the integer kinds, a QString for
// the text kinds. Without a value (item out of range, no documents folder)
// the boolean false; an invalid variant when the settings file cannot be
// opened. Both read as 0 and as off. The values are cached for the process
// until ReloadEnvSettings().
QVariant GetEnvSetting(int item);

// Reads all values again from "EnvSettings.vxr", creating the file when it is
// missing. A stored folder that does not exist reads as the default working
// directory (the file keeps its text).
void ReloadEnvSettings();
