#pragma once

// What the VISA oscilloscope drivers (Tektronix, LeCroy, Agilent/Keysight,
// Hameg, Rohde & Schwarz) share, written once: the VISA library loaded by
// name with its entry points, the instrument opened by connection type, the
// identity matched against a model table, commands and text replies, reply
// numbers, IEEE 488.2 definite-length blocks, and the checks of the numbers
// a peer reports before they size a buffer. A driver derives from StackDso
// and from this base; the base keeps the sessions, the last VISA status and
// the last error code.

#include "dso/core/DsoModelRecord.h"
#include "visa/core/VisaDefs.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class VisaDsoBase
{
public:
    // The last-error codes of every oscilloscope driver.
    enum ErrorCode { NoError = 0, NoScope = 1, NoLibrary = 2, Refused = 3 };
    // The connection types of Open.
    enum ConnectionType { ByUsb = 0, ByNetwork = 1, FirstFound = 2 };
    // The most channels any driver supports.
    static constexpr int MaxChannels = 12;
    // VISA's I/O time-out until a driver sets its own, and the slice a read
    // waits before it looks at the stop request again.
    static constexpr quint32 kDefaultTimeoutMs = 2000;
    static constexpr quint32 kReadSliceMs = 50;

    // stop: the driver's own stop request (StackDso::StopFlag()), which every
    // wait of the base watches; it outlives the base.
    explicit VisaDsoBase(const std::atomic<bool> *stop);
    virtual ~VisaDsoBase();

    VisaDsoBase(const VisaDsoBase &) = delete;
    VisaDsoBase &operator=(const VisaDsoBase &) = delete;

    // --- the library ----------------------------------------------------
    // Which entry points a driver cannot do without, beyond the eleven every
    // VISA driver needs (viOpenDefaultRM ... viFlush).
    enum Needs { NeedsCore = 0, NeedsClear = 1, NeedsGetAttribute = 2 };
    // Loads the first of the names that loads (once; later calls keep it) and
    // resolves the entry points; false with LastError 2 when no library loads
    // or a needed entry point is missing.
    bool LoadVisa(const QStringList &libraryNames, int needs = NeedsCore);
    bool IsVisaLoaded() const { return m_library.isLoaded(); }
    QString VisaLibraryFile() const { return m_library.fileName(); }

    // --- opening --------------------------------------------------------
    // What a driver asks of Open by connection type.
    struct OpenPlan
    {
        // Type 1: "TCPIP::" + address + "::inst0::INSTR", or the driver's
        // form with "%1" for the address ("VICP::%1::INSTR").
        QString networkForm = QStringLiteral("TCPIP::%1::inst0::INSTR");
        // Type 0: try "ASRL%d::INSTR" for ports 1 to 255 when no USB
        // instrument is found (each answering "*idn?" and identified).
        bool serialScan = false;
        // Type 0: the serial ports first, USB only when none identifies.
        bool serialFirst = false;
        // The row of an identity answer (-1: none); empty: MatchModel.
        std::function<int(const QByteArray &reply)> match;
        // The identity query, written before the identity is read.
        QByteArray identityQuery = QByteArrayLiteral("*idn?");
        // The time-out set once the model is identified, in ms.
        quint32 timeoutMs = 10000;
        // viClear after the identification (families that need it).
        bool clearAfterIdentify = false;
    };
    // Opens the resource manager and the instrument of the connection type,
    // asks its identity and matches it against the table (the row index
    // into ModelIndex()), sets the time-out. False with LastError 1 when no
    // instrument is found or no row matches (both sessions closed), 2 when
    // the library is missing. An address whose octets are not 0-255 is
    // refused (LastError 1, AddressError() says why). openFailed, when set,
    // is told the VISA status of a network address that does not open.
    bool OpenByType(const QString &address, int type, const DsoModelRecord *table, const OpenPlan &plan,
                    const std::function<void(ViStatus)> &openFailed = {});
    // Closes the instrument and the resource manager (each when open).
    void CloseSessions();
    bool IsOpen() const { return m_instrument != 0; }
    // True when the instrument was found on a serial port.
    bool OnSerialLink() const { return m_serialLink; }

    // The dotted address of a packed IPv4 address (first octet in the lowest
    // byte), as Connect formats it.
    static QString DottedAddress(quint32 packed);
    // The dotted address of four octets, first octet first; empty with a
    // message in *error when an octet is outside 0-255.
    static QString DottedAddress(const int octets[4], QString *error);
    QString AddressError() const { return m_addressError; }

    // --- identity -------------------------------------------------------
    // The first row (in table order) whose name occurs in the reply, or its
    // name with a blank after the third character ("TDS 2024B"); -1 when
    // none. Case-sensitive.
    static int MatchModel(const QByteArray &reply, const DsoModelRecord *table);
    // Asks the identity and matches it; updates ModelIndex() (-1 when no
    // row matches or the exchange fails).
    bool Identify(const DsoModelRecord *table, const QByteArray &query = QByteArrayLiteral("*idn?"));
    // The same with a matcher of the driver's own (empty: MatchModel).
    bool Identify(const DsoModelRecord *table, const QByteArray &query,
                  const std::function<int(const QByteArray &reply)> &match);
    int ModelIndex() const { return m_modelIndex; }
    const DsoModelRecord *Model() const { return m_model; }
    // Rows before the end row.
    static int ModelCount(const DsoModelRecord *table);

    // --- exchanges ------------------------------------------------------
    // Writes a command as it is (no line end added); false on a VISA failure.
    bool Write(const QByteArray &command);
    // One viRead of at most maxBytes into the reply buffer; false on a VISA
    // failure (the reply buffer is then empty, never the previous reply).
    bool Read(int maxBytes);
    // Write, then Read.
    bool Query(const QByteArray &command, int maxBytes);
    // The text of the last successful read (no trailing line end or blanks).
    QByteArray Reply() const { return m_reply; }
    // The reply as a number (leading blanks skipped, integer or floating);
    // false when it is none.
    bool ReplyNumber(double *value) const;
    static bool ParseNumber(const QByteArray &text, double *value);
    // Query, then the reply as a number.
    bool QueryNumber(const QByteArray &command, int maxBytes, double *value);
    ViStatus LastStatus() const { return m_status; }
    ViUInt32 LastCount() const { return m_count; }
    // The I/O time-out of the instrument's reads and writes. A read waits
    // for the instrument in short slices of it, so that a stop ends it.
    bool SetTimeout(quint32 milliseconds);
    bool ClearInstrument();

    // --- blocks ---------------------------------------------------------
    // Reads an IEEE 488.2 definite-length block header ("#", a digit count
    // 1-9, that many digits); false for any other header, a failed read, or
    // a length that is not a number.
    bool ReadBlockHeader(qint64 *length);
    // Reads length bytes of a block into dest in reads of at most piece
    // bytes; stores at most capacity bytes and reads (and drops) the rest.
    // A read that ends at the message end before length bytes ends the data
    // (a short block; the message end is not stored as data). The bytes
    // stored into *stored, also on failure; false on a VISA failure, a stop
    // request or a short block.
    bool ReadBlockData(char *dest, qint64 length, qint64 capacity, int piece, qint64 *stored);

    // --- numbers a peer reports -----------------------------------------
    // A count the scope reported (record length, block length, values per
    // sample) made safe to size a buffer with: refused (false) when it is
    // not a whole number above 0, above twice the model's memory depth (zoom
    // doubles it), or when channels × count × bytesPerValue exceeds the
    // memory budget.
    bool CheckCount(double reported, int channels, int bytesPerValue, qint64 *count) const;
    // A value that scales samples (rate, period, volts per division, gain):
    // refused when it is 0, not finite.
    static bool CheckScale(double value);
    // The bytes a sample buffer may take: a part of the memory this process
    // may still use.
    static qint64 MemoryBudget();
    // Tests: the budget to use instead (0: the real one).
    static void SetMemoryBudgetOverride(qint64 bytes);

    // --- channels -------------------------------------------------------
    // True for 0 to the model's channel count - 1.
    bool ValidChannel(int channel) const;
    int ModelChannels() const { return m_model ? m_model->Channels : 0; }

    // --- waits ----------------------------------------------------------
    // The driver's stop request, given at construction, that every wait of
    // the base watches: Pause sleeps in short steps and returns false once it
    // is set, and a read that waits for the instrument gives up.
    bool StopRequested() const { return m_stop && m_stop->load(); }
    bool Pause(int milliseconds) const;

    int LastErrorCode() const { return m_lastError; }
    void SetLastErrorCode(int code) { m_lastError = code; }

protected:
    // The entry points, resolved by LoadVisa (none for a missing one).
    struct EntryPoints
    {
        ViOpenDefaultRMFn viOpenDefaultRM = nullptr;
        ViFindRsrcFn viFindRsrc = nullptr;
        ViOpenFn viOpen = nullptr;
        ViCloseFn viClose = nullptr;
        ViSetAttributeFn viSetAttribute = nullptr;
        ViReadFn viRead = nullptr;
        ViWriteFn viWrite = nullptr;
        ViPrintfFn viPrintf = nullptr;
        ViScanfFn viScanf = nullptr;
        ViQueryfFn viQueryf = nullptr;
        ViFlushFn viFlush = nullptr;
        ViSetBufFn viSetBuf = nullptr;
        ViClearFn viClear = nullptr;
        ViGetAttributeFn viGetAttribute = nullptr;
    };
    const EntryPoints &Visa() const { return m_fn; }
    ViSession ResourceManager() const { return m_resourceManager; }
    ViSession Instrument() const { return m_instrument; }
    // The raw bytes of the last read (before the text trim).
    const QByteArray &RawReply() const { return m_raw; }
    void SetModel(const DsoModelRecord *table, int index);

private:
    bool OpenResource(const QByteArray &resource);
    // viRead of the instrument that waits up to the time-out, in slices
    // that look at the stop request between them; VI_ERROR_TMO on a stop.
    ViStatus ReadWatched(ViBuf buffer, ViUInt32 count, ViUInt32 *returned);
    bool FindFirst(const QByteArray &expression, QByteArray *resource);
    // Type 0 with serialFirst: "ASRL<n>::INSTR" for n = 1 to 255 until one
    // identifies (the others closed again).
    bool ScanSerialPorts(const DsoModelRecord *table, const OpenPlan &plan);

    QLibrary m_library;
    EntryPoints m_fn;
    ViSession m_resourceManager = 0;
    ViSession m_instrument = 0;
    ViStatus m_status = VI_SUCCESS;
    ViUInt32 m_count = 0;
    QByteArray m_raw;
    QByteArray m_reply;
    const DsoModelRecord *m_model = nullptr;
    int m_modelIndex = -1;
    int m_lastError = NoError;
    bool m_serialLink = false;
    QString m_addressError;
    quint32 m_timeoutMs = kDefaultTimeoutMs;
    const std::atomic<bool> *m_stop;
};
