#pragma once

#include "storage/core/TuningSetting.h"

#include <QString>

#include <array>

// The tuning parameter files of the storage buses: 22 text lines, each a
// line name, a comma and a decimal integer (CLK, CMD, WrD0-WrD7, DS, RESP,
// RdD0-RdD7, tODLY in half nanoseconds, threshold in mV), kept in the
// tuning folder under the user's documents. Values are assigned by line
// position; the names are for the reader of the file only.

struct TuningParameters
{
    enum Line
    {
        Clk = 0,
        Cmd = 1,
        WrD0 = 2, // WrD0-WrD7 on 2-9
        Ds = 10,
        Resp = 11,
        RdD0 = 12, // RdD0-RdD7 on 12-19
        Todly = 20,
        Threshold = 21,
        kLines = 22,
    };
    using Values = std::array<qint32, kLines>;
    Values value{};

    // The taps, tODLY and threshold of a setting (the first of the two CLK
    // and DS entries).
    static TuningParameters FromSetting(const TuningSetting &setting);
    // Into a setting: CLK and DS into both their entries. With oneLine every
    // write data line takes WrD0's value and every read data line RdD0's.
    void ApplyTo(TuningSetting &setting, bool oneLine) const;
};

// documentFolder() + "/Zelto/QRN/Tuning"; empty without a documents folder.
QString TuningFolderPath();
// The tuning folder, created when missing; empty when that fails.
QString PrepareTuningFolder();
// The tuning folder with the default parameter sets of one bus only: for
// eMMC "eMMC_Default.txt", for SD "SD4Probe_Default.txt" and
// "SD3Probe_Default.txt", each written when missing; the other bus's
// defaults are removed. False with the reason when the folder or a file
// could not be made.
bool PrepareTuningDefaults(bool emmc, QString *error = nullptr);

// The auto-save file of a bus in the tuning folder: "auto_save_eMMC.txt" or
// "auto_save_SD30.txt".
QString TuningAutoSavePath(bool emmc);

// Reads and writes one parameter file. A read takes the first 22 lines of
// the file (LF, CR-LF or CR line ends) and succeeds only when all 22 are
// there and each holds an integer after its comma; otherwise the output is
// untouched and ErrorString() says what is wrong. A write replaces the file
// only once all of it reached the disk; a failed one keeps the old file.
class TuningParameterFile
{
public:
    bool Read(const QString &path, TuningParameters &out);
    bool Write(const QString &path, const TuningParameters &parameters);
    QString ErrorString() const { return m_error; }

private:
    QString m_error;
};
