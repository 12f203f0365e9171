/*
 * Turns the packed results of one run into report text: a colour header and column line, then rows
 * of quoted cells. Write walks the result codes as a small state machine: frames fill the cells of
 * the current row, and a start result, or a command frame when arbitration is off, closes the row
 * before it. All text passes through Emit, which feeds either the row callback or the temporary
 * file. In file mode the finished file is copied into the named mapping, which the caller then
 * owns. Rows, cells and colours live in members reused from row to row.
 */
#include "plugins/spmi/core/SpmiReportWriter.h"

#include "platform/NamedSharedMemory.h"
#include "plugins/spmi/core/SpmiCommandTable.h"
#include "plugins/spmi/core/SpmiSettings.h"

#include <QDir>

#include <cstdio>
#include <cstring>

namespace {

// Indexed by the Column enum, so the order must match it. ACK/NACK has to stay last, because an
// eight-column report simply stops before it.
const char *const kColumnNames[] = {"C",
                                    "A",
                                    "SR",
                                    "Device Address(Hex)",
                                    "Command(Hex)",
                                    "Data Address - High(Hex)",
                                    "Data Address - Low(Hex)",
                                    "Data Frame(Hex)",
                                    "ACK/NACK"};

// "%02X" of v & 0xFFFF: at least two upper-case hex digits.
void AppendHex(std::string &out, int v)
{
    // The two low digits are unconditional and the upper ones appear only when needed: 0x5 gives
    // 05 and 0x1A3 gives 1A3.
    static const char digits[] = "0123456789ABCDEF";
    const unsigned u = unsigned(v) & 0xFFFF;
    if (u > 0xFFF)
        out += digits[u >> 12];
    if (u > 0xFF)
        out += digits[(u >> 8) & 0xF];
    out += digits[(u >> 4) & 0xF];
    out += digits[u & 0xF];
}

std::string Hex2(int v)
{
    std::string out;
    AppendHex(out, v);
    return out;
}

// Which frame the next parity bit belongs to, and so which cell a parity error colours.
enum class Parity
{
    None,
    Command,
    Data
};

} // namespace

// The temporary file is opened only in file mode. A failed open is not reported here: it sets
// m_failed, which silences Emit and makes Write return false at its end.
SpmiReportWriter::SpmiReportWriter(LA_DECODE_PARAM *param)
    : m_param(param), m_callback(param->pfnRowCallback != nullptr),
      m_file(QDir::tempPath() + QStringLiteral("/BD_RptXXXXXX"))
{
    if (!m_callback && !m_file.open())
        m_failed = true;
}

SpmiReportWriter::~SpmiReportWriter() = default;

// One character per colour index: 0-9 as digits, then letters from A. The highest index a row uses
// is 31, for pair 14, which gives V.
char SpmiReportWriter::ColourDigit(int index)
{
    return index < 10 ? char('0' + index) : char('A' + index - 10);
}

std::string SpmiReportWriter::QuoteCell(const std::string &cell)
{
    std::string out;
    AppendQuotedCell(out, cell);
    return out;
}

void SpmiReportWriter::AppendQuotedCell(std::string &out, const std::string &cell)
{
    // An empty cell still gets a quoted blank, so every column keeps its place in the row.
    if (cell.empty()) {
        out += "\" \"";
        return;
    }
    out += '"';
    // Runs of plain characters go in whole.
    const char *p = cell.data();
    const char *end = p + cell.size();
    while (p < end) {
        const char *run = p;
        // The casts to unsigned char matter: where char is signed, bytes from 0x80 up would
        // compare as negative.
        while (p < end && *p != '"' && *p != '\\' && (unsigned char)(*p) >= 0x20 &&
               (unsigned char)(*p) <= 0x7F)
            ++p;
        out.append(run, size_t(p - run));
        if (p == end)
            break;
        // The run stopped at a byte that needs treatment. It is consumed here, so the loop
        // advances even when the run was empty.
        const unsigned char c = (unsigned char)(*p++);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else {
            out += '.';
        }
    }
    out += '"';
}

std::string SpmiReportWriter::FormatRow(int64_t sample, const std::vector<std::string> &cells,
                                        const std::vector<int> &colours)
{
    std::string row;
    AppendRow(row, sample, cells, colours);
    return row;
}

// Appends without clearing, so the caller empties row first. Sample 5 with one cell x in colour
// pair 12 gives |@01QR|@5,"x" and the line end.
void SpmiReportWriter::AppendRow(std::string &row, int64_t sample, const std::vector<std::string> &cells,
                                 const std::vector<int> &colours)
{
    row += "|@01";
    // The header starts with a fixed pair that takes indices 0 and 1, the 01 of the sample column.
    // Pair d therefore sits at 2d+2 and 2d+3: pair 7 is 16 and 17, written GH.
    for (int d : colours) {
        row += ColourDigit(2 * d + 2);
        row += ColourDigit(2 * d + 3);
    }
    row += "|@";
    char digits[24];
    int n = 0;
    // Negating as unsigned keeps the smallest int64_t defined, where negating the signed value
    // would overflow. Its 19 digits fit the buffer.
    uint64_t magnitude = sample < 0 ? 0 - uint64_t(sample) : uint64_t(sample);
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (sample < 0)
        row += '-';
    while (n > 0)
        row += digits[--n];
    row += ',';
    for (const std::string &cell : cells) {
        AppendQuotedCell(row, cell);
        row += ',';
    }
    // Replaces the trailing comma with the first half of the line end. With no cells it is the
    // comma after the sample number, so back() has a character in either case.
    row.back() = '\r';
    row += '\n';
}

// The callback gets a pointer and a length into a string that is reused for the next row. In file
// mode the first short write sets m_failed, and later pieces are dropped.
void SpmiReportWriter::Emit(const std::string &piece)
{
    if (m_callback) {
        m_param->pfnRowCallback(piece.data(), int32_t(piece.size()));
    } else if (!m_failed && m_file.write(piece.data(), qint64(piece.size())) != qint64(piece.size())) {
        m_failed = true;
    }
}

// Does nothing unless a row was opened since the last one was written, so closing twice emits one
// row. The cells are emptied but keep their number, as Write sets the column count once.
void SpmiReportWriter::WriteRowIfPending()
{
    if (!m_rowPending)
        return;
    m_row.clear();
    AppendRow(m_row, m_sample, m_cells, m_colours);
    Emit(m_row);
    for (std::string &c : m_cells)
        c.clear();
    m_rowPending = false;
}

// The command must be the table entry for this code, or null when there is none; a null one yields
// the reserved text.
std::string SpmiReportWriter::CommandCell(const SpmiCommand *command, int code)
{
    if (command)
        return Hex2(code) + " (" + SpmiCommandName(*command, code).toStdString() + ")";
    return "Reserved CMD(" + Hex2(code) + ")";
}

const std::string &SpmiReportWriter::CachedCommandCell(const SpmiCommand *command, int code)
{
    // A capture repeats a few commands many times: each cell text is made
    // once. A command frame holds eight bits.
    if (code < 0 || code > 0xFF) {
        m_otherCommandCell = CommandCell(command, code);
        return m_otherCommandCell;
    }
    std::string &cell = m_commandCells[size_t(code)];
    // An empty string marks a cell not yet made, which works because CommandCell never returns
    // one. The code alone is the key, since the command is looked up from it.
    if (cell.empty())
        cell = CommandCell(command, code);
    return cell;
}

bool SpmiReportWriter::Write(const int32_t *codes, const int64_t *positions, int count,
                             std::unique_ptr<platform::NamedSharedMemory> &mapping, std::string *error)
{
    using namespace SpmiSettings;
    const Options options = ReadOptions(uint32_t(m_param->iSettings[0]));
    // Column count for the whole run. Without a version choice the ACK/NACK column is left out,
    // and m_cells has no element for it.
    const int columns = options.version != 0 ? 9 : 8;
    m_cells.assign(size_t(columns), std::string());
    m_colours.assign(size_t(columns), 12);

    // Colour pairs 0-11 belong to the result types, 12-14 to the report.
    std::string header = "||000000FFFFFF";
    char pair[32];
    for (int k = 0; k < 15; ++k) {
        uint32_t fore, back;
        if (k < ColourTypes) {
            const int setting = ColourSetting(m_param, k);
            fore = TextTable[setting];
            back = BackgroundTable[setting];
        } else {
            // Pair 12 is the plain one each column starts with, 13 marks a parity error and 14 a
            // NACK. The index k - 12 relies on ColourTypes being 12.
            static const uint32_t extra[3][2] = {
                {0x000000, 0xFFFFFF}, {0xFFFFFF, 0x0000FF}, {0x0000FF, 0xFFFFFF}};
            fore = extra[k - 12][0];
            back = extra[k - 12][1];
        }
        std::snprintf(pair, sizeof pair, "%06X%06X", fore, back);
        header += pair;
    }
    header += "||Clock,";
    for (int c = 0; c < columns; ++c) {
        header += kColumnNames[c];
        header += ',';
    }
    header.back() = '\r';
    header += '\n';
    Emit(header);

    // With 10000 results R is 40, and the progress word runs from 750 to 999. Below 1000 results R
    // is 0 and the word is left alone.
    const int R = (count / 1000) * 4;
    // The progress word i / R + 750, counted on rather than divided.
    int progressStep = 0;
    int progress = 750;
    bool rowBegun = false;
    int prevType = -1, prevValue = -1;
    Parity parity = Parity::None;
    std::string dataText;
    int dataIndex = 0;
    int addressHigh = 0;
    const SpmiCommand *command = nullptr;
    int commandCode = 0;
    // The data text is gathered over many frames, so it enters its cell only when the row closes.
    // It and the frame index are then reset for the next sequence.
    const auto closeRow = [&]() {
        m_cells[ColDataFrame] = dataText;
        WriteRowIfPending();
        dataText.clear();
        dataIndex = 0;
    };
    const auto appendData = [&](const std::string &text) {
        dataText += text;
        // Caps the data cell at 99 characters, which is 33 plain bytes of two digits and a blank;
        // later ones are dropped.
        if (dataText.size() > 99)
            dataText.resize(99);
    };

    for (int i = 0; i < count; ++i) {
        // An abort only leaves the loop: the open row is still written and the report is finished
        // as usual.
        if (m_param->piAbortFlag && *m_param->piAbortFlag)
            break;
        if (R != 0) {
            m_param->iProgress = progress;
            if (++progressStep == R) {
                progressStep = 0;
                ++progress;
            }
        }
        // The type is in the upper 16 bits and the value in the lower: 0x00070013 is type 7 with
        // value 0x13. Going through unsigned keeps the shift free of sign extension.
        const int type = int(uint32_t(codes[i]) >> 16);
        const int v = codes[i] & 0xFFFF;
        switch (type) {
        case Start:
            if (rowBegun)
                closeRow();
            break;
        case CBit:
            m_sample = positions[i];
            rowBegun = true;
            m_rowPending = true;
            break;
        case Mid:
            m_cells[ColC] = "MID=" + std::to_string(v);
            break;
        case MasterArbitration:
        case SlaveArbitration: {
            std::string text;
            if (type == SlaveArbitration)
                text = "SA=" + Hex2(v);
            else if (v != 255)
                text = "MPL" + std::to_string(v);
            // The same arbitration results serve two columns; only the result just before tells
            // them apart.
            m_cells[prevType == ABit ? ColA : ColSr] = text;
            break;
        }
        case CommandFrame: {
            // With arbitration off the command frame itself opens the row and gives its sample
            // number.
            if (options.arbitrationOff) {
                if (rowBegun)
                    closeRow();
                m_sample = positions[i];
                rowBegun = true;
                m_rowPending = true;
            }
            // Kept past this frame: the command decides what each of the following data frames
            // means.
            command = FindSpmiCommand(v);
            commandCode = v;
            std::string device;
            // The device address is the value of the result directly before the command frame. The
            // command's address kind picks the prefix, and a known command of neither kind leaves
            // the cell empty.
            if (!command)
                device = "A=" + Hex2(prevValue);
            else if (command->addressKind == SpmiCommand::MasterAddress)
                device = "MA=" + Hex2(prevValue);
            else if (command->addressKind == SpmiCommand::SlaveAddress)
                device = "SA=" + Hex2(prevValue);
            m_cells[ColDeviceAddress] = device;
            m_colours[ColDeviceAddress] = 7;
            m_cells[ColCommand] = CachedCommandCell(command, v);
            m_colours[ColCommand] = 7;
            parity = Parity::Command;
            break;
        }
        case DataFrame: {
            // The meaning of a data frame depends on the command and on its index since the row
            // began. With an unknown command the item is 0.
            const unsigned item = command ? SpmiDataFrameItem(*command, commandCode, dataIndex) : 0;
            const unsigned kind = SpmiFrameKind(item);
            if (kind == SPMI_FRAME_ADDRESS) {
                m_cells[ColAddressLow] = Hex2(v) + " ";
                m_colours[ColAddressHigh] = m_colours[ColAddressLow] = 8;
            } else if (kind == SPMI_FRAME_ADDRESS_HIGH) {
                // The high byte is only held here; both address cells are filled when the low byte
                // arrives.
                addressHigh = v;
            } else if (kind == SPMI_FRAME_ADDRESS_LOW) {
                m_cells[ColAddressHigh] = Hex2(addressHigh) + " ";
                m_cells[ColAddressLow] = Hex2(v) + " ";
                m_colours[ColAddressHigh] = m_colours[ColAddressLow] = 8;
            } else {
                if (kind == SPMI_FRAME_OWNERSHIP && (v & 0xE0)) {
                    // The highest set bit of the top three gives the MPL level, and the two bits
                    // below it the MID. 0x50 has bit 6 on top, so it reads 50 (MPL1, MID=1).
                    const int top = (v & 0x80) ? 7 : (v & 0x40) ? 6 : 5;
                    char buf[48];
                    std::snprintf(buf, sizeof buf, "%02X (MPL%d, MID=%d)", v, top - 5, (v >> (top - 2)) & 3);
                    appendData(buf);
                } else {
                    std::string &text = m_dataPiece;
                    text.clear();
                    AppendHex(text, v);
                    text += ' ';
                    appendData(text);
                }
                m_colours[ColDataFrame] = 8;
            }
            ++dataIndex;
            parity = Parity::Data;
            break;
        }
        case ParityBit:
            // An even value counts as a parity error and colours the cell of the frame before it.
            // Clearing parity keeps a second parity bit right after from marking again.
            if (v % 2 == 0) {
                if (parity == Parity::Command)
                    m_colours[ColCommand] = 13;
                else if (parity == Parity::Data)
                    m_colours[ColDataFrame] = 13;
                parity = Parity::None;
            }
            break;
        case AckNack:
            // The guard is needed, because with eight columns ColAck would index past the end of
            // both vectors.
            if (columns == 9) {
                m_cells[ColAck] = v ? "A" : "N";
                m_colours[ColAck] = v ? 12 : 14;
            }
            break;
        default:
            break;
        }
        prevType = type;
        prevValue = v;
    }
    if (count > 0)
        m_cells[ColDataFrame] = dataText;
    // The last sequence has no later start to close it, so its row is written here.
    WriteRowIfPending();

    if (m_callback) {
        // A null piece of length 0 follows the last text as the end mark.
        m_param->pfnRowCallback(nullptr, 0);
        return true;
    }
    // The mapping carries no length of its own for the text, so a zero byte ends it. Failures of
    // the earlier writes surface here too.
    const char zero = 0;
    if (m_failed || m_file.write(&zero, 1) != 1 || !m_file.flush()) {
        if (error)
            *error = "cannot write the report file";
        return false;
    }
    const qint64 size = m_file.size();
    const QString name = QString::fromLatin1(m_param->szMappingName);
    // Replacing the object drops the mapping of the previous report before the name is created
    // again.
    mapping.reset(new platform::NamedSharedMemory);
    // A name left by an earlier run of this plug-in is replaced.
    if (!mapping->create(name, size) && platform::NamedSharedMemory::remove(name))
        mapping->create(name, size);
    if (!mapping->isAttached()) {
        if (error)
            *error = mapping->errorString().toStdString();
        mapping.reset();
        return false;
    }
    m_file.seek(0);
    char *view = static_cast<char *>(mapping->data());
    qint64 done = 0;
    // A read may return less than was asked, so it repeats until the whole file is in the mapping.
    // A read that ends early makes the result false.
    while (done < size) {
        const qint64 got = m_file.read(view + done, size - done);
        if (got <= 0)
            break;
        done += got;
    }
    return done == size;
}
