#pragma once

#include "decode/core/LaPluginAbi.h"

#include <QTemporaryFile>

#include <memory>
#include <string>
#include <vector>

namespace platform {
class NamedSharedMemory;
}
struct SpmiCommand;

// Writes the report text of one SPMI run: the colour header and column line,
// then one row per sequence. In callback mode every piece goes to the host's
// row callback; otherwise the text collects in a temporary file and ends in
// the named mapping the host opens after the run.
class SpmiReportWriter
{
public:
    enum Column
    {
        ColC,
        ColA,
        ColSr,
        ColDeviceAddress,
        ColCommand,
        ColAddressHigh,
        ColAddressLow,
        ColDataFrame,
        ColAck,
    };

    explicit SpmiReportWriter(LA_DECODE_PARAM *param);
    ~SpmiReportWriter();

    // Walks the results and writes the report. mapping receives the named
    // mapping in file mode (kept by the caller until the next report).
    bool Write(const int32_t *codes, const int64_t *positions, int count,
               std::unique_ptr<platform::NamedSharedMemory> &mapping, std::string *error);

    // A row: "|@01" and two colour characters per column, "|@", the sample
    // number and the quoted cells, "\r\n".
    static std::string FormatRow(int64_t sample, const std::vector<std::string> &cells,
                                 const std::vector<int> &colours);
    // A cell between double quotes: '"' and '\' escaped with a backslash,
    // bytes outside 0x20-0x7F as "."; an empty cell as a quoted blank.
    static std::string QuoteCell(const std::string &cell);
    static char ColourDigit(int index);

private:
    // FormatRow and QuoteCell appended to out, for the rows of a run.
    static void AppendRow(std::string &out, int64_t sample, const std::vector<std::string> &cells,
                          const std::vector<int> &colours);
    static void AppendQuotedCell(std::string &out, const std::string &cell);
    void Emit(const std::string &piece);
    void WriteRowIfPending();
    // The command cell of a command code: its hex code and name.
    static std::string CommandCell(const SpmiCommand *command, int code);
    const std::string &CachedCommandCell(const SpmiCommand *command, int code);

    LA_DECODE_PARAM *m_param;
    bool m_callback;
    QTemporaryFile m_file;
    bool m_failed = false;
    std::vector<std::string> m_cells;
    std::vector<int> m_colours;
    bool m_rowPending = false;
    int64_t m_sample = 0;
    std::string m_row;       // the row being emitted, its memory reused
    std::string m_dataPiece; // one data frame's text
    std::string m_commandCells[256];
    std::string m_otherCommandCell;
};
