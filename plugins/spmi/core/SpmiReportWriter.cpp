#include "plugins/spmi/core/SpmiReportWriter.h"

#include "platform/NamedSharedMemory.h"
#include "plugins/spmi/core/SpmiCommandTable.h"
#include "plugins/spmi/core/SpmiSettings.h"

#include <QDir>

#include <cstdio>
#include <cstring>

namespace {

const char *const kColumnNames[] = {"C",
                                    "A",
                                    "SR",
                                    "Device Address(Hex)",
                                    "Command(Hex)",
                                    "Data Address - High(Hex)",
                                    "Data Address - Low(Hex)",
                                    "Data Frame(Hex)",
                                    "ACK/NACK"};

std::string Hex2(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFFFF);
    return buf;
}

enum class Parity
{
    None,
    Command,
    Data
};

} // namespace

SpmiReportWriter::SpmiReportWriter(LA_DECODE_PARAM *param)
    : m_param(param), m_callback(param->pfnRowCallback != nullptr),
      m_file(QDir::tempPath() + QStringLiteral("/BD_RptXXXXXX"))
{
    if (!m_callback && !m_file.open())
        m_failed = true;
}

SpmiReportWriter::~SpmiReportWriter() = default;

char SpmiReportWriter::ColourDigit(int index)
{
    return index < 10 ? char('0' + index) : char('A' + index - 10);
}

std::string SpmiReportWriter::QuoteCell(const std::string &cell)
{
    if (cell.empty())
        return "\" \"";
    std::string out = "\"";
    for (unsigned char c : cell) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c > 0x7F) {
            out += '.';
        } else {
            out += char(c);
        }
    }
    out += '"';
    return out;
}

std::string SpmiReportWriter::FormatRow(int64_t sample, const std::vector<std::string> &cells,
                                        const std::vector<int> &colours)
{
    std::string row = "|@01";
    for (int d : colours) {
        row += ColourDigit(2 * d + 2);
        row += ColourDigit(2 * d + 3);
    }
    row += "|@";
    row += std::to_string(sample);
    row += ',';
    for (const std::string &cell : cells) {
        row += QuoteCell(cell);
        row += ',';
    }
    row.back() = '\r';
    row += '\n';
    return row;
}

void SpmiReportWriter::Emit(const std::string &piece)
{
    if (m_callback) {
        m_param->pfnRowCallback(piece.data(), int32_t(piece.size()));
    } else if (!m_failed && m_file.write(piece.data(), qint64(piece.size())) != qint64(piece.size())) {
        m_failed = true;
    }
}

void SpmiReportWriter::WriteRowIfPending()
{
    if (!m_rowPending)
        return;
    Emit(FormatRow(m_sample, m_cells, m_colours));
    for (std::string &c : m_cells)
        c.clear();
    m_rowPending = false;
}

bool SpmiReportWriter::Write(const int32_t *codes, const int64_t *positions, int count,
                             std::unique_ptr<platform::NamedSharedMemory> &mapping, std::string *error)
{
    using namespace SpmiSettings;
    const Options options = ReadOptions(uint32_t(m_param->iSettings[0]));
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

    const int R = (count / 1000) * 4;
    bool rowBegun = false;
    int prevType = -1, prevValue = -1;
    Parity parity = Parity::None;
    std::string dataText;
    int dataIndex = 0;
    int addressHigh = 0;
    const SpmiCommand *command = nullptr;
    int commandCode = 0;
    const auto closeRow = [&]() {
        m_cells[ColDataFrame] = dataText;
        WriteRowIfPending();
        dataText.clear();
        dataIndex = 0;
    };
    const auto appendData = [&](const std::string &text) {
        dataText += text;
        if (dataText.size() > 99)
            dataText.resize(99);
    };

    for (int i = 0; i < count; ++i) {
        if (m_param->piAbortFlag && *m_param->piAbortFlag)
            break;
        if (R != 0)
            m_param->iProgress = i / R + 750;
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
            m_cells[prevType == ABit ? ColA : ColSr] = text;
            break;
        }
        case CommandFrame: {
            if (options.arbitrationOff) {
                if (rowBegun)
                    closeRow();
                m_sample = positions[i];
                rowBegun = true;
                m_rowPending = true;
            }
            command = FindSpmiCommand(v);
            commandCode = v;
            std::string device;
            if (!command)
                device = "A=" + Hex2(prevValue);
            else if (command->addressKind == SpmiCommand::MasterAddress)
                device = "MA=" + Hex2(prevValue);
            else if (command->addressKind == SpmiCommand::SlaveAddress)
                device = "SA=" + Hex2(prevValue);
            m_cells[ColDeviceAddress] = device;
            m_colours[ColDeviceAddress] = 7;
            if (command)
                m_cells[ColCommand] = Hex2(v) + " (" + SpmiCommandName(*command, v).toStdString() + ")";
            else
                m_cells[ColCommand] = "Reserved CMD(" + Hex2(v) + ")";
            m_colours[ColCommand] = 7;
            parity = Parity::Command;
            break;
        }
        case DataFrame: {
            const unsigned item = command ? SpmiDataFrameItem(*command, commandCode, dataIndex) : 0;
            const unsigned kind = SpmiFrameKind(item);
            if (kind == SPMI_FRAME_ADDRESS) {
                m_cells[ColAddressLow] = Hex2(v) + " ";
                m_colours[ColAddressHigh] = m_colours[ColAddressLow] = 8;
            } else if (kind == SPMI_FRAME_ADDRESS_HIGH) {
                addressHigh = v;
            } else if (kind == SPMI_FRAME_ADDRESS_LOW) {
                m_cells[ColAddressHigh] = Hex2(addressHigh) + " ";
                m_cells[ColAddressLow] = Hex2(v) + " ";
                m_colours[ColAddressHigh] = m_colours[ColAddressLow] = 8;
            } else {
                if (kind == SPMI_FRAME_OWNERSHIP && (v & 0xE0)) {
                    const int top = (v & 0x80) ? 7 : (v & 0x40) ? 6 : 5;
                    char buf[48];
                    std::snprintf(buf, sizeof buf, "%02X (MPL%d, MID=%d)", v, top - 5, (v >> (top - 2)) & 3);
                    appendData(buf);
                } else {
                    appendData(Hex2(v) + " ");
                }
                m_colours[ColDataFrame] = 8;
            }
            ++dataIndex;
            parity = Parity::Data;
            break;
        }
        case ParityBit:
            if (v % 2 == 0) {
                if (parity == Parity::Command)
                    m_colours[ColCommand] = 13;
                else if (parity == Parity::Data)
                    m_colours[ColDataFrame] = 13;
                parity = Parity::None;
            }
            break;
        case AckNack:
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
    WriteRowIfPending();

    if (m_callback) {
        m_param->pfnRowCallback(nullptr, 0);
        return true;
    }
    const char zero = 0;
    if (m_failed || m_file.write(&zero, 1) != 1 || !m_file.flush()) {
        if (error)
            *error = "cannot write the report file";
        return false;
    }
    const qint64 size = m_file.size();
    const QString name = QString::fromLatin1(m_param->szMappingName);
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
    while (done < size) {
        const qint64 got = m_file.read(view + done, size - done);
        if (got <= 0)
            break;
        done += got;
    }
    return done == size;
}
