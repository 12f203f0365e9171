#include "protocol/nand/core/NandPartFile.h"

#include "app/core/WorkingFolders.h"
#include "platform/StandardFolders.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QtGlobal>

#include <cmath>
#include <cstring>

namespace NandPartFileParts {

// A line longer than this is read up to here and its rest skipped: no
// well-formed key line comes near it, and a file without line breaks must
// not be read into memory whole.
constexpr qint64 kMaxLineLength = 64 * 1024;

const char kCustomFileName[] = "VxNFCustom.txt";

// Copies text into a zero-terminated field of N bytes, cut to N - 1 bytes;
// a cut never splits a UTF-8 sequence of a text that is one.
template <int N> void StoreText(char (&field)[N], const QByteArray &text)
{
    int length = qMin(text.size(), N - 1);
    if (length < text.size()) {
        const bool utf8 = QString::fromUtf8(text).toUtf8() == text;
        while (utf8 && length > 0 && (quint8(text.at(length)) & 0xC0) == 0x80)
            --length;
    }
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), size_t(length));
}

QList<QByteArray> TrimmedItems(const QByteArray &value)
{
    QList<QByteArray> items = value.split(',');
    for (QByteArray &item : items)
        item = item.trimmed();
    return items;
}

// "0"-"9" and "A"-"F" in order as hexadecimal digits, every other
// character skipped, the low 8 bits kept.
quint8 CommandByte(const QByteArray &item)
{
    unsigned value = 0;
    for (char c : item) {
        if (c >= '0' && c <= '9')
            value = (value << 4) | unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = (value << 4) | unsigned(c - 'A' + 10);
        else
            continue;
        value &= 0xFF;
    }
    return quint8(value);
}

double NumberItem(const QByteArray &item)
{
    bool ok = false;
    const double value = item.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// "Param_tREA=1, 20, , ,": the items followed by a comma fill the values
// in order; the text after the last comma is not an item.
void StoreNumberList(double (&values)[4], const QByteArray &value)
{
    const QList<QByteArray> items = value.split(',');
    const int used = qMin(items.size() - 1, 4);
    for (int i = 0; i < used; ++i)
        values[i] = NumberItem(items.at(i));
}

enum class Key
{
    None,
    Manufacturer,
    PartNo,
    CeRb,
    X16,
    SyncMode,
    StartupDdr,
    DiffDqs,
    TRea,
    TDqsq,
    RowAddressing,
    Cmd,
};

struct Keyword
{
    const char *text;
    Key key;
};

const Keyword kKeywords[] = {
    {"Manufacturer=", Key::Manufacturer},
    {"PartNo=", Key::PartNo},
    {"#CE/RB=", Key::CeRb},
    {"X16=", Key::X16},
    {"SyncMode=", Key::SyncMode},
    {"StartupDDR=", Key::StartupDdr},
    {"Diff_DQS=", Key::DiffDqs},
    {"Param_tREA=", Key::TRea},
    {"Param_tDQSQ=", Key::TDqsq},
    {"Row_Addressing=", Key::RowAddressing},
    {"Cmd=", Key::Cmd},
};

// The first keyword, in table order, whose last occurrence in the line is at
// its first character.
Key KeyOf(const QByteArray &line)
{
    for (const Keyword &keyword : kKeywords) {
        if (line.lastIndexOf(keyword.text) == 0)
            return keyword.key;
    }
    return Key::None;
}

class Parser
{
public:
    explicit Parser(NandPartList &list) : m_list(list) {}

    // False once the list is full: the rest of the file cannot add to it.
    bool Line(const QByteArray &line);
    void Finish() { KeepPart(); }

private:
    void KeepPart();
    void RowAddressing(const QByteArray &value);
    void Command(const QByteArray &value);

    NandPartList &m_list;
    NandPartRecord m_part;
    int m_commandCount = 0;
    int m_rowLines = 0;
};

void Parser::KeepPart()
{
    if (m_commandCount == 0)
        return;
    m_list.parts.push_back(m_part);
    m_list.partCommandCounts.push_back(m_commandCount);
    m_list.partCount = int(m_list.parts.size());
    m_commandCount = 0;
}

bool Parser::Line(const QByteArray &line)
{
    const Key key = KeyOf(line);
    if (key == Key::None)
        return true;
    const QByteArray value = line.mid(line.lastIndexOf('=') + 1);
    switch (key) {
    case Key::Manufacturer:
        KeepPart();
        if (m_list.partCount >= NandPartList::kMaxParts)
            return false;
        m_commandCount = 0;
        m_rowLines = 0;
        std::memset(m_part.rowFieldName, 0, sizeof m_part.rowFieldName);
        std::memset(m_part.rowFieldRange, 0, sizeof m_part.rowFieldRange);
        StoreText(m_part.manufacturer, value);
        break;
    case Key::PartNo:
        StoreText(m_part.partNumber, value);
        break;
    case Key::CeRb: {
        bool ok = false;
        const int count = value.toInt(&ok, 10);
        m_part.ceRbCount = ok ? count : 0;
        break;
    }
    case Key::X16:
        m_part.busWidth = value == "N" ? 8 : 16;
        break;
    case Key::SyncMode:
        m_part.syncInterface = value != "N";
        break;
    case Key::StartupDdr:
        m_part.startupDdr = value != "N";
        break;
    case Key::DiffDqs:
        m_part.diffDqs = value != "N";
        break;
    case Key::TRea:
        StoreNumberList(m_part.tReaValues, value);
        break;
    case Key::TDqsq:
        StoreNumberList(m_part.tDqsqValues, value);
        break;
    case Key::RowAddressing:
        RowAddressing(value);
        break;
    case Key::Cmd:
        Command(value);
        break;
    case Key::None:
        break;
    }
    return true;
}

// "Block, [15:6]": the last item is the range, the one before it the name.
// The highest bit, the number between "[" and ":", decides the cycles: over
// 15 three, else two. A range without "[" or ":" leaves three.
void Parser::RowAddressing(const QByteArray &value)
{
    if (m_rowLines >= NandPartRecord::kMaxRowFields)
        return;
    const QList<QByteArray> items = TrimmedItems(value);
    const QByteArray range = items.last();
    const QByteArray name = items.size() >= 2 ? items.at(items.size() - 2) : QByteArray();
    StoreText(m_part.rowFieldName[m_rowLines], name);
    StoreText(m_part.rowFieldRange[m_rowLines], range);
    ++m_rowLines;

    m_part.rowAddressCycles = 3;
    const int open = range.indexOf('[');
    const int colon = open < 0 ? -1 : range.indexOf(':', open + 1);
    if (colon < 0)
        return;
    QByteArray digits = range.mid(open + 1, colon - open - 1);
    digits.replace(' ', QByteArray());
    bool ok = false;
    const qlonglong highBit = digits.toLongLong(&ok, 10);
    if (ok)
        m_part.rowAddressCycles = highBit > 15 ? 3 : 2;
}

// "PAGE READ, PAGE READ, tR, 25, , , N, N, N, 00, 30": name, short name,
// free texts and Y/N flags until three flags are seen, then the command
// bytes; the last item is always a byte.
void Parser::Command(const QByteArray &value)
{
    if (m_commandCount >= NandPartList::kMaxPartCommands)
        return;
    const QList<QByteArray> items = TrimmedItems(value);

    NandCommandRecord command;
    StoreText(command.name, items.at(0));
    if (items.size() > 1)
        StoreText(command.shortName, items.at(1));
    quint8 *flags[3] = {&command.cmdFlag1, &command.cmdFlag2, &command.cmdFlag3};
    int flagCount = 0;
    int busyCount = 0;
    int i = 2;
    for (; i < items.size() - 1 && flagCount < 3; ++i) {
        const QByteArray &item = items.at(i);
        if (item == "Y" || item == "N")
            *flags[flagCount++] = item == "Y" ? 1 : 0;
        else if (item.isEmpty())
            continue;
        else if (busyCount < NandCommandRecord::kMaxBusyTexts)
            StoreText(command.busyTexts[busyCount++], item);
    }
    for (; i < items.size(); ++i) {
        if (command.byteCount < NandCommandRecord::kMaxBytes)
            command.bytes[command.byteCount++] = CommandByte(items.at(i));
    }
    m_list.commands.push_back(command);
    ++m_commandCount;
}

struct Vendor
{
    const char *name;
    const char *list;
};

const Vendor kVendors[kCustomNandVendor] = {
    {"Hynix", ":/Text/res/Text/Hynix.txt"},
    {"Intel", ":/Text/res/Text/Intel.txt"},
    {"Micron", ":/Text/res/Text/Micron.txt"},
    {"Samsung", ":/Text/res/Text/Samsung.txt"},
    {"ST", ":/Text/res/Text/ST.txt"},
    {"Toshiba", ":/Text/res/Text/Toshiba.txt"},
    {"Winbond", ":/Text/res/Text/Winbond.txt"},
    {"Macronix", ":/Text/res/Text/Macronix.txt"},
    {"Cypress(Spansion)", ":/Text/res/Text/Spansion.txt"},
    {"ONFI", ":/Text/res/Text/ONFI.txt"},
};

} // namespace NandPartFileParts

// The built-in lists live in this static library: registered before the
// first read (outside any namespace, as the registration requires).
static void RegisterNandPartLists()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(NandPartLists);
        return true;
    }();
    Q_UNUSED(registered);
}

void NandPartList::Clear()
{
    parts.clear();
    commands.clear();
    partCommandCounts.clear();
    partCount = 0;
}

int NandPartList::CommandOffset(int part) const
{
    int offset = 0;
    for (int k = 0; k < part && k < int(partCommandCounts.size()); ++k)
        offset += partCommandCounts[size_t(k)];
    return offset;
}

void ParseNandPartFile(NandPartList &list, QIODevice &device)
{
    using namespace NandPartFileParts;
    list.Clear();
    Parser parser(list);
    QByteArray line;
    while (!device.atEnd()) {
        line = device.readLine(kMaxLineLength);
        if (line.isEmpty())
            break;
        const bool whole = line.endsWith('\n');
        // The rest of an overlong line is not a line of its own.
        if (!whole && !device.atEnd()) {
            char skipped[4096];
            qint64 got = 0;
            do
                got = device.readLine(skipped, sizeof skipped);
            while (got == qint64(sizeof skipped) - 1 && skipped[got - 1] != '\n');
        }
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!parser.Line(line))
            return;
    }
    parser.Finish();
}

bool ParseNandPartFile(NandPartList &list, const QString &path)
{
    RegisterNandPartLists();
    list.Clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "NAND part list" << path << "not read:"
                             << (path.isEmpty() ? QStringLiteral("no path") : file.errorString());
        return false;
    }
    ParseNandPartFile(list, file);
    return true;
}

QString NandVendorName(int vendorIndex)
{
    if (vendorIndex == kCustomNandVendor)
        return QStringLiteral("Custom");
    if (vendorIndex < 0 || vendorIndex > kCustomNandVendor)
        return QString();
    return QLatin1String(NandPartFileParts::kVendors[vendorIndex].name);
}

QString NandPartListPath(int vendorIndex)
{
    if (vendorIndex == kCustomNandVendor)
        return NandCustomPartFilePath();
    if (vendorIndex < 0 || vendorIndex > kCustomNandVendor)
        return QString();
    return QLatin1String(NandPartFileParts::kVendors[vendorIndex].list);
}

QString NandInstalledCustomPartFilePath()
{
    return platform::applicationFolder() + QLatin1Char('/') +
           QLatin1String(NandPartFileParts::kCustomFileName);
}

QString NandCustomPartFilePath()
{
    const QString path = GetWorkingDirectory() + QLatin1String(NandPartFileParts::kCustomFileName);
    if (!QFileInfo::exists(path)) {
        const QString installed = NandInstalledCustomPartFilePath();
        QFile source(installed);
        if (!source.copy(path))
            qWarning().noquote() << "Custom NAND part file not copied from" << installed << "to" << path
                                 << ":" << source.errorString();
    }
    return path;
}
