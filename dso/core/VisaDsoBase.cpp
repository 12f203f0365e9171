/*
 * Loads a VISA library, opens one instrument, identifies it against a model table and carries
 * commands, text replies and data blocks to and from it. LoadVisa has to succeed before
 * OpenByType, which fills the two session handles that the exchanges use. Replies and blocks are
 * read through ReadWatched, which cuts a long wait into slices so that a stop request can end it.
 * Status, count and reply buffers are members that a later exchange overwrites, so a caller takes
 * what it needs before the next one. The row that Identify finds then bounds the channel numbers
 * and sample counts accepted further down.
 */
#include "dso/core/VisaDsoBase.h"

#include "platform/MemoryStatus.h"
#include "visa/core/VisaLibraryNames.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One value for the whole process, shared by all drivers; 0 or less means that no override is set.
qint64 &memoryBudgetOverride()
{
    static qint64 bytes = 0;
    return bytes;
}

// The longest identity or status reply a driver reads.
constexpr int kMaxReply = 4096;

} // namespace

VisaDsoBase::VisaDsoBase(const std::atomic<bool> *stop) : m_stop(stop) {}

// The library's own entry point closes the sessions, so this has to run while m_library and m_fn
// still exist; members are destroyed only after this body.
VisaDsoBase::~VisaDsoBase()
{
    CloseSessions();
}

bool VisaDsoBase::LoadVisa(const QStringList &libraryNames, int needs)
{
    // A library that is already loaded keeps its entry points; a later call only repeats the check
    // of what its own needs demand.
    if (!m_library.isLoaded()) {
        m_fn = EntryPoints();
        for (const QString &name : libraryNames) {
            const QString file = visa::LibraryFileFor(name);
            if (file.isEmpty())
                continue;
            m_library.setFileName(file);
            if (m_library.load())
                break;
        }
        if (!m_library.isLoaded()) {
            m_lastError = NoLibrary;
            return false;
        }
        // decltype(pointer) is a reference type here, so the reference is stripped to cast to the
        // plain function pointer type. A name the library does not export leaves its pointer null.
        auto resolve = [this](auto &pointer, const char *name) {
            pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(m_library.resolve(name));
        };
        resolve(m_fn.viOpenDefaultRM, "viOpenDefaultRM");
        resolve(m_fn.viFindRsrc, "viFindRsrc");
        resolve(m_fn.viOpen, "viOpen");
        resolve(m_fn.viClose, "viClose");
        resolve(m_fn.viSetAttribute, "viSetAttribute");
        resolve(m_fn.viRead, "viRead");
        resolve(m_fn.viWrite, "viWrite");
        resolve(m_fn.viPrintf, "viPrintf");
        resolve(m_fn.viScanf, "viScanf");
        resolve(m_fn.viQueryf, "viQueryf");
        resolve(m_fn.viFlush, "viFlush");
        resolve(m_fn.viSetBuf, "viSetBuf");
        resolve(m_fn.viClear, "viClear");
        resolve(m_fn.viGetAttribute, "viGetAttribute");
    }
    // viSetBuf is resolved but not demanded, so its pointer may be null even after a successful
    // load.
    const bool core = m_fn.viOpenDefaultRM && m_fn.viFindRsrc && m_fn.viOpen && m_fn.viClose && m_fn.viSetAttribute
                      && m_fn.viRead && m_fn.viWrite && m_fn.viPrintf && m_fn.viScanf && m_fn.viQueryf
                      && m_fn.viFlush;
    const bool extra = (!(needs & NeedsClear) || m_fn.viClear) && (!(needs & NeedsGetAttribute) || m_fn.viGetAttribute);
    if (!core || !extra) {
        m_lastError = NoLibrary;
        return false;
    }
    return true;
}

// Takes only the first match of the VISA search expression. The resource is written only when the
// search succeeded with a count above 0, and an empty description still counts as not found.
bool VisaDsoBase::FindFirst(const QByteArray &expression, QByteArray *resource)
{
    ViFindList list = 0;
    ViUInt32 count = 0;
    // One byte longer than VI_FIND_BUFLEN, so the terminator set below stays inside the array.
    ViChar description[VI_FIND_BUFLEN + 1] = {};
    m_status = m_fn.viFindRsrc(m_resourceManager, expression.constData(), &list, &count, description);
    if (m_status < VI_SUCCESS || count == 0)
        return false;
    description[VI_FIND_BUFLEN] = 0;
    *resource = QByteArray(description);
    return !resource->isEmpty();
}

// Overwrites m_instrument without closing it, so the caller closes an earlier session first. On
// failure the handle keeps its old value, which is 0 on the paths of OpenByType.
bool VisaDsoBase::OpenResource(const QByteArray &resource)
{
    ViSession session = 0;
    m_status = m_fn.viOpen(m_resourceManager, resource.constData(), 0, 0, &session);
    if (m_status < VI_SUCCESS)
        return false;
    m_instrument = session;
    m_timeoutMs = kDefaultTimeoutMs;
    // The library gets the 50 ms slice as its time-out, while m_timeoutMs holds the full wait that
    // ReadWatched counts against.
    m_fn.viSetAttribute(m_instrument, VI_ATTR_TMO_VALUE, kReadSliceMs);
    return true;
}

// Each connection type only has to leave an open session in m_instrument; the shared steps after
// the switch identify it, clear it if the plan asks and set the time-out. The serial scans
// identify while they search, because only the answer tells whether a port holds the instrument.
// An unknown type opens nothing and ends as NoScope.
bool VisaDsoBase::OpenByType(const QString &address, int type, const DsoModelRecord *table, const OpenPlan &plan,
                             const std::function<void(ViStatus)> &openFailed)
{
    m_serialLink = false;
    m_addressError.clear();
    CloseSessions();
    if (!m_library.isLoaded() || !m_fn.viOpenDefaultRM) {
        m_lastError = NoLibrary;
        return false;
    }
    // Set ahead of the attempts, so that the early return below already reports it.
    m_lastError = NoScope;
    m_status = m_fn.viOpenDefaultRM(&m_resourceManager);
    if (m_status < VI_SUCCESS) {
        m_resourceManager = 0;
        return false;
    }
    bool identified = false;
    QByteArray resource;
    switch (type) {
    case ByUsb:
        if (plan.serialFirst) {
            identified = ScanSerialPorts(table, plan);
            if (!identified && FindFirst(QByteArrayLiteral("USB?*INSTR"), &resource))
                OpenResource(resource);
        } else if (FindFirst(QByteArrayLiteral("USB?*INSTR"), &resource)) {
            OpenResource(resource);
        } else if (plan.serialScan) {
            for (int port = 1; port <= 255 && !identified && !StopRequested(); ++port) {
                if (!OpenResource(QByteArray("ASRL") + QByteArray::number(port) + "::INSTR"))
                    continue;
                if (Identify(table, plan.identityQuery + '\n')) {
                    identified = true;
                    m_serialLink = true;
                } else {
                    // Closed before the next port is tried, since OpenResource would overwrite the
                    // handle. After the last port the zero also keeps the shared identification
                    // from running on a closed session.
                    m_fn.viClose(m_instrument);
                    m_instrument = 0;
                }
            }
        }
        break;
    case ByNetwork: {
        if (address.isEmpty())
            break;
        const QStringList parts = address.split(QLatin1Char('.'));
        bool valid = parts.size() == 4;
        for (const QString &part : parts) {
            bool ok = false;
            const int octet = part.toInt(&ok);
            valid = valid && ok && octet >= 0 && octet <= 255;
        }
        // A malformed address never reaches viOpen: m_instrument stays 0 and the common failure
        // path closes the resource manager. Three parts, or a part such as 256, end up here.
        if (!valid) {
            m_addressError = QStringLiteral("The address %1 is no IPv4 address (four numbers from 0 to 255).").arg(address);
            break;
        }
        if (!OpenResource(plan.networkForm.arg(address).toLatin1()) && openFailed)
            openFailed(m_status);
        break;
    }
    case FirstFound:
        if (FindFirst(QByteArrayLiteral("?*INSTR"), &resource))
            OpenResource(resource);
        break;
    default:
        break;
    }
    // Skipped when a serial scan has already matched the model, so the identity is not asked
    // twice.
    if (m_instrument != 0 && !identified)
        identified = Identify(table, plan.identityQuery, plan.match);
    if (identified && plan.clearAfterIdentify)
        identified = ClearInstrument();
    // Comes last, so the identity exchange still runs with the default time-out of 2000 ms and a
    // silent instrument does not cost the plan's longer one.
    if (identified)
        identified = SetTimeout(plan.timeoutMs);
    if (!identified) {
        CloseSessions();
        m_lastError = NoScope;
        return false;
    }
    m_lastError = NoError;
    return true;
}

// The instrument goes before the resource manager it was opened from. Zeroing both handles makes a
// second call harmless.
void VisaDsoBase::CloseSessions()
{
    if (m_fn.viClose) {
        if (m_instrument != 0)
            m_fn.viClose(m_instrument);
        if (m_resourceManager != 0)
            m_fn.viClose(m_resourceManager);
    }
    m_instrument = 0;
    m_resourceManager = 0;
}

// Takes the lowest byte first: 0x04030201 gives the parts 1, 2, 3 and 4 in that order.
QString VisaDsoBase::DottedAddress(quint32 packed)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(packed & 0xFF)
        .arg((packed >> 8) & 0xFF)
        .arg((packed >> 16) & 0xFF)
        .arg((packed >> 24) & 0xFF);
}

// Stops at the first part out of range and numbers it from 1 in the message; error may be null.
QString VisaDsoBase::DottedAddress(const int octets[4], QString *error)
{
    for (int i = 0; i < 4; ++i) {
        if (octets[i] < 0 || octets[i] > 255) {
            if (error)
                *error = QStringLiteral("The IP address part %1 is %2; each part must lie between 0 and 255.")
                             .arg(i + 1)
                             .arg(octets[i]);
            return QString();
        }
    }
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

// The first row that fits wins, so table order matters: a row "TDS2024" placed before "TDS2024B"
// would also take the reply of the longer name. The table ends at a row with 0 channels.
int VisaDsoBase::MatchModel(const QByteArray &reply, const DsoModelRecord *table)
{
    if (!table)
        return -1;
    for (int row = 0; table[row].Channels != 0; ++row) {
        // strnlen stops at the array's size, so a name that fills its field without a terminator
        // is still read within bounds.
        const QByteArray name(table[row].Name, int(strnlen(table[row].Name, sizeof table[row].Name)));
        if (name.isEmpty())
            continue;
        if (reply.contains(name))
            return row;
        // Names of three characters or fewer have nothing to put after the blank, so only the
        // plain form is tried for them.
        if (name.size() > 3 && reply.contains(name.left(3) + ' ' + name.mid(3)))
            return row;
    }
    return -1;
}

int VisaDsoBase::ModelCount(const DsoModelRecord *table)
{
    int rows = 0;
    while (table && table[rows].Channels != 0)
        ++rows;
    return rows;
}

// Keeps a pointer into the caller's table, not a copy, so the table must outlive its use here. The
// index is not checked against the end row; Identify does that before it calls.
void VisaDsoBase::SetModel(const DsoModelRecord *table, int index)
{
    m_modelIndex = index;
    m_model = (table && index >= 0) ? &table[index] : nullptr;
}

bool VisaDsoBase::Identify(const DsoModelRecord *table, const QByteArray &query)
{
    return Identify(table, query, {});
}

bool VisaDsoBase::Identify(const DsoModelRecord *table, const QByteArray &query,
                           const std::function<int(const QByteArray &reply)> &match)
{
    // Drops the previous model first, so a failed exchange cannot leave an old one in force.
    SetModel(table, -1);
    if (!Query(query, kMaxReply))
        return false;
    // Matches on the raw bytes, not on the trimmed text. A matcher's row at or beyond the end row
    // is turned into -1 below, so m_model never points past the table.
    const int row = match ? match(m_raw) : MatchModel(m_raw, table);
    SetModel(table, row >= 0 && row < ModelCount(table) ? row : -1);
    return m_modelIndex >= 0;
}

// Returns with the matching port still open. A port that opens but stays silent can hold the scan
// for the whole default time-out; a stop request ends it.
bool VisaDsoBase::ScanSerialPorts(const DsoModelRecord *table, const OpenPlan &plan)
{
    for (int port = 1; port <= 255 && !StopRequested(); ++port) {
        if (!OpenResource(QByteArray("ASRL") + QByteArray::number(port) + "::INSTR"))
            continue;
        if (Identify(table, plan.identityQuery, plan.match)) {
            m_serialLink = true;
            return true;
        }
        m_fn.viClose(m_instrument);
        m_instrument = 0;
    }
    return false;
}

bool VisaDsoBase::Write(const QByteArray &command)
{
    if (!m_fn.viWrite || m_instrument == 0)
        return false;
    m_count = 0;
    m_status = m_fn.viWrite(m_instrument, reinterpret_cast<ViConstBuf>(command.constData()), ViUInt32(command.size()),
                            &m_count);
    return m_status >= VI_SUCCESS;
}

// Both buffers are emptied before anything can fail, so no caller mistakes an old reply for a new
// one. m_raw keeps the exact bytes, which block headers need, and m_reply loses trailing line
// ends, blanks and zero bytes.
bool VisaDsoBase::Read(int maxBytes)
{
    m_raw.clear();
    m_reply.clear();
    if (!m_fn.viRead || m_instrument == 0 || maxBytes <= 0)
        return false;
    m_raw.resize(maxBytes);
    m_count = 0;
    m_status = ReadWatched(reinterpret_cast<ViBuf>(m_raw.data()), ViUInt32(maxBytes), &m_count);
    if (m_status < VI_SUCCESS) {
        m_raw.clear();
        return false;
    }
    m_raw.resize(int(std::min<ViUInt32>(m_count, ViUInt32(maxBytes))));
    m_reply = m_raw;
    while (!m_reply.isEmpty() && (m_reply.endsWith('\n') || m_reply.endsWith('\r') || m_reply.endsWith(' ')
                                  || m_reply.endsWith('\0')))
        m_reply.chop(1);
    return true;
}

bool VisaDsoBase::Query(const QByteArray &command, int maxBytes)
{
    return Write(command) && Read(maxBytes);
}

// Text after the number is ignored: "1.5E3 V" gives 1500. strtod also accepts words such as "nan"
// and "inf", which the finite check refuses. On failure *value stays as it was.
bool VisaDsoBase::ParseNumber(const QByteArray &text, double *value)
{
    int start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    const QByteArray rest = text.mid(start);
    if (rest.isEmpty())
        return false;
    char *end = nullptr;
    const QByteArray copy = rest; // zero-terminated
    const double parsed = std::strtod(copy.constData(), &end);
    if (end == copy.constData() || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

bool VisaDsoBase::ReplyNumber(double *value) const
{
    return ParseNumber(m_reply, value);
}

bool VisaDsoBase::QueryNumber(const QByteArray &command, int maxBytes, double *value)
{
    return Query(command, maxBytes) && ReplyNumber(value);
}

bool VisaDsoBase::SetTimeout(quint32 milliseconds)
{
    if (!m_fn.viSetAttribute || m_instrument == 0)
        return false;
    // Only the slice reaches the library, so 10000 ms is set there as 50 while m_timeoutMs keeps
    // 10000; a value below 50 is passed on as it is.
    m_status = m_fn.viSetAttribute(m_instrument, VI_ATTR_TMO_VALUE, std::min(milliseconds, kReadSliceMs));
    if (m_status < VI_SUCCESS)
        return false;
    m_timeoutMs = milliseconds;
    return true;
}

// Bytes that arrive before a slice times out are kept, and the next slice continues behind them.
// With 2000 ms this makes about 40 slices of 50 ms. The clock is looked at after a slice, so at
// least one read is made and the wait can overrun by about one slice.
ViStatus VisaDsoBase::ReadWatched(ViBuf buffer, ViUInt32 count, ViUInt32 *returned)
{
    // The library's time-out is one slice: a reply that never comes ends at
    // the instrument's time-out, or soon after a stop.
    QElapsedTimer clock;
    clock.start();
    ViUInt32 total = 0;
    for (;;) {
        ViUInt32 got = 0;
        const ViStatus status = m_fn.viRead(m_instrument, buffer + total, count - total, &got);
        total += std::min(got, count - total);
        if (status != VI_ERROR_TMO || total >= count || StopRequested() || clock.elapsed() >= qint64(m_timeoutMs)) {
            *returned = total;
            return status;
        }
    }
}

// A library without viClear counts as success; a driver that depends on it asks for NeedsClear in
// LoadVisa.
bool VisaDsoBase::ClearInstrument()
{
    if (!m_fn.viClear)
        return true;
    m_status = m_fn.viClear(m_instrument);
    return m_status >= VI_SUCCESS;
}

// For "#42500" the first read takes "#4", the second takes "2500" and the length is 2500. A digit
// count of 0, the indefinite form, is refused. Only the header is consumed, so ReadBlockData can
// follow at the first data byte.
bool VisaDsoBase::ReadBlockHeader(qint64 *length)
{
    if (!Read(2) || m_raw.size() != 2 || m_raw[0] != '#')
        return false;
    const int digits = m_raw[1] - '0';
    if (digits < 1 || digits > 9)
        return false;
    if (!Read(digits) || m_raw.size() != digits)
        return false;
    qint64 value = 0;
    for (char c : m_raw) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    *length = value;
    return true;
}

// With length 10, capacity 6 and piece 4, the first read lands in dest, the second goes through
// scratch with 2 of its 4 bytes copied, and the last 2 bytes are dropped; *stored is 6. Reading on
// past the capacity keeps leftover data out of the next reply.
bool VisaDsoBase::ReadBlockData(char *dest, qint64 length, qint64 capacity, int piece, qint64 *stored)
{
    *stored = 0;
    if (!m_fn.viRead || m_instrument == 0 || piece <= 0)
        return false;
    QByteArray scratch;
    qint64 received = 0;
    while (received < length) {
        if (StopRequested())
            return false;
        const ViUInt32 want = ViUInt32(std::min<qint64>(piece, length - received));
        ViBuf target;
        // Reads straight into dest only when the whole piece fits; otherwise viRead could write
        // past the capacity.
        if (received + want <= capacity) {
            target = reinterpret_cast<ViBuf>(dest + received);
        } else {
            scratch.resize(int(want));
            target = reinterpret_cast<ViBuf>(scratch.data());
        }
        m_count = 0;
        m_status = ReadWatched(target, want, &m_count);
        const qint64 got = std::min<qint64>(m_count, want);
        if (target != reinterpret_cast<ViBuf>(dest + received) && received < capacity)
            std::memcpy(dest + received, scratch.constData(), size_t(std::min<qint64>(got, capacity - received)));
        if (m_status < VI_SUCCESS) {
            *stored = std::min(received + got, capacity);
            return false;
        }
        received += got;
        // VI_SUCCESS is the plain end of a message; a read that merely filled its count returns a
        // positive status and the loop goes on. If 61 of 100 bytes arrive before the end, 60 are
        // stored.
        if (m_status == VI_SUCCESS && received < length) {
            // The message ended before the block's bytes: its last byte is
            // the message end, not a sample.
            if (got > 0)
                --received;
            *stored = std::min(received, capacity);
            return false;
        }
        *stored = std::min(received, capacity);
        // A successful read without bytes would otherwise repeat forever.
        if (got == 0)
            return false;
    }
    return true;
}

// For a memory depth of 2500, 5000 passes and 5001 is refused; without a model, or with a depth of
// 0, only the budget limits the count. The product is formed in double, so a huge report cannot
// overflow an integer before it is compared. *count is written only on success.
bool VisaDsoBase::CheckCount(double reported, int channels, int bytesPerValue, qint64 *count) const
{
    if (!std::isfinite(reported) || reported < 1 || reported != std::floor(reported))
        return false;
    const double depth = m_model ? double(m_model->MemoryDepth) : 0;
    if (depth > 0 && reported > 2 * depth)
        return false;
    const double bytes = reported * std::max(channels, 1) * std::max(bytesPerValue, 1);
    if (bytes > double(MemoryBudget()))
        return false;
    *count = qint64(reported);
    return true;
}

// Negative values pass, so a caller that needs a positive scale checks the sign itself.
bool VisaDsoBase::CheckScale(double value)
{
    return std::isfinite(value) && value != 0;
}

// Half of the smaller of free physical memory and free address space, so that one buffer does not
// take all that is left. When the system gives no figures, 256 MiB is used. It is queried anew at
// each call, so the answer changes with the load.
qint64 VisaDsoBase::MemoryBudget()
{
    if (memoryBudgetOverride() > 0)
        return memoryBudgetOverride();
    const platform::MemoryStatus status = platform::queryMemoryStatus();
    if (!status.valid)
        return qint64(256) << 20;
    const quint64 room = std::min(status.availablePhysical, status.availableAddressSpace);
    return qint64(room / 2);
}

void VisaDsoBase::SetMemoryBudgetOverride(qint64 bytes)
{
    memoryBudgetOverride() = bytes;
}

// Without a model the channel count is 0 and no channel is valid. The cap at MaxChannels keeps an
// index inside arrays of that size even if a table row names more.
bool VisaDsoBase::ValidChannel(int channel) const
{
    return channel >= 0 && channel < std::min(ModelChannels(), int(MaxChannels));
}

// For 25 ms it sleeps 10, 10 and 5, looking at the stop request before each step and once more at
// the end. A time of 0 or less does not sleep and only reports the stop request.
bool VisaDsoBase::Pause(int milliseconds) const
{
    constexpr int step = 10;
    for (int waited = 0; waited < milliseconds; waited += step) {
        if (StopRequested())
            return false;
        QThread::msleep(unsigned(std::min(step, milliseconds - waited)));
    }
    return !StopRequested();
}
