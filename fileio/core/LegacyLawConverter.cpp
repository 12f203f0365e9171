/*
 * Reads an old binary LAW waveform file into memory and writes its content as a page file. Convert
 * loads the bytes and hands them to ReadImage, which checks the version text and then fills
 * m_page: view and cursors from the settings block, labels from the channel items, oscilloscope
 * records, and last the rows of m_store. Reads at offsets taken from the file go through Image,
 * which refuses those outside it, and stated decompressed lengths are held against their streams
 * before memory is taken. The order matters: labels set the probe factors that the oscilloscope
 * step uses. Failures end in m_status and m_error, while damage that can be bridged becomes a
 * warning.
 */
#include "fileio/core/LegacyLawConverter.h"

#include "app/core/EnvSettings.h"
#include "fileio/core/LawSampleDecoder.h"
#include "waveform/core/TimeDivTable.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QtEndian>

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace law_format {

// The header texts in the order they are tried, with the version codes.
struct VersionText
{
    // Each text is 31 characters long, so with its closing zero it fills the 32 bytes that
    // ReadImage compares. A file must therefore have a zero byte after the version, and a shorter
    // text here would let the comparison read past the literal.
    const char *text;
    // Codes rise with the version and are compared with >=, as in code >= kFirstVersion3, so a new
    // entry has to keep that order. 0 is kept free: ReadImage uses it for "no text matched".
    int code;
};
constexpr VersionText kVersions[] = {
    {"Zelto Instruments Co.  LAW 2.00", 2},  {"Zelto Instruments Co.  LAW 2.01", 4},
    {"Zelto Instruments Co.  LAW 2.02", 8},  {"Zelto Instruments Co.  LAW 2.03", 16},
    {"Zelto Instruments Co.  LAW 3.00", 32}, {"Zelto Instruments Co.  LAW 3.01", 64},
    {"Zelto Instruments Co.  LAW 3.02", 64},
};
constexpr int kHeaderTextBytes = 32;
constexpr int kFirstVersion3 = 32;
// The oscilloscope block starts at version 2.03, one version before the 3.0x settings layout, so
// the two thresholds are tested separately.
constexpr int kFirstScopeVersion = 16;

// Header fields (offsets from the start of the file).
namespace header {
constexpr qint64 SettingsTest = 32;
constexpr qint64 SettingsOffset = 40;
constexpr qint64 SettingsLength = 44;
constexpr qint64 ItemsOffset = 48;
constexpr qint64 SamplesOffset = 56;
constexpr qint64 SamplesLength = 60;
constexpr qint64 ScopeDataType = 128;
// Per-channel arrays of 8-byte values; channel 2 has its level offset at 132 + 16 = 148. Twelve
// entries fit before the next array (132 + 96 = 228) and again before ScopeOffset (228 + 96 =
// 324).
constexpr qint64 ScopeLevelOffset = 132; // + 8 i
constexpr qint64 ScopeLevelScale = 228;  // + 8 i
constexpr qint64 ScopeOffset = 324;
constexpr qint64 ScopeLength = 328;
constexpr qint64 ScopeStoredLength = 332;
constexpr qint64 ScopeChannels = 392;
constexpr qint64 ScopeKind = 416;
constexpr qint64 ScopeSamplesPerChannel = 420;
constexpr qint64 ScopeRate = 476;
constexpr qint64 ScopeTrigger = 484;
constexpr qint64 ScopeMask = 504;
constexpr qint64 TriggerSamples = 532;
constexpr qint64 ScopeChannelOffset = 580; // + 8 i
} // namespace header

// The settings block, 272 bytes, and the settings area that follows it.
namespace settings {
// One check of these 272 bytes covers the fields that ReadSettings takes straight from the block.
// NarrowWords, RateLow and RateHigh lie at or past 272 and need a checked read of their own.
constexpr qint64 BlockBytes = 272;
constexpr qint64 SpanRightShift = 24;
constexpr qint64 SpanLeftShift = 28;
constexpr qint64 Compression = 120;
constexpr qint64 Encoding = 128;
constexpr qint64 DataWord = 132;
constexpr qint64 BitsPerWord = 136;
constexpr qint64 BitsPerSample = 140;
constexpr qint64 NarrowWords = 272; // bit 0: default data words of 32 bits
constexpr qint64 RateLow = 296;
constexpr qint64 RateHigh = 316;
// The seven positions: 64-bit in the 3.0x layout, 32-bit in the 2.0x one.
constexpr qint64 Cursor3[5] = {52, 60, 96, 104, 112};
constexpr qint64 Cursor2[5] = {52, 60, 100, 108, 116};
// Both layouts keep the trigger at 68, but it is 8 bytes wide in 3.0x and 4 bytes in 2.0x, so it
// has to be read with the width of the file's version.
constexpr qint64 Trigger = 68;
constexpr qint64 DisplayStart3 = 88;
constexpr qint64 DisplayStart2 = 16;
constexpr qint32 Zlib = 2;
// The test of the settings area: its length for version 2.00 and the others.
constexpr quint32 AreaLength200 = 272 + 7 * 2288 + 7616;
// The sums come to 23904 bytes for version 2.00 and 67792 for the others.
constexpr quint32 AreaLength = 272 + 20 * 2288 + 21760;
constexpr qint32 LargestTestWord = 514;
} // namespace settings

// One channel item, 100 bytes.
namespace item {
constexpr qint64 Bytes = 100;
constexpr qint64 Channel = 0;
constexpr qint64 BusAttribute = 8;
constexpr qint64 Name = 12;
constexpr int NameBytes = 32;
constexpr qint64 Type = 44;
constexpr int TypeBytes = 16;
constexpr qint64 Setting1 = 60; // an oscilloscope item's position
constexpr qint64 Setting2 = 64;
constexpr qint64 Setting3 = 68;
constexpr qint64 DecoderFlags = 74;
constexpr qint64 Colour = 76;
constexpr qint64 Kind = 84;
constexpr qint64 Flags = 88;
constexpr qint64 DecoderValue = 90;
constexpr qint64 Height = 94;
constexpr qint32 KindSingle = 1;
// Any kind other than 0, 1 and this one marks an item inside a group; the group stays open until
// an item of this kind closes it.
constexpr qint32 KindGroupEnd = 9999;
constexpr quint32 FlagMark = 0x2000;
constexpr quint32 FlagProbe10 = 0x400000;
} // namespace item

// Label flag bit 1, set by an item's flag bit 13.
constexpr quint32 kLabelMarked = 0x2;
// Oscilloscope channels are numbered from here in a label's channel list, which keeps them apart
// from the logic channels: oscilloscope channel 2 becomes 4098.
constexpr qint32 kFirstScopeChannel = 4096;
// The decoder setting words of a decoder item: block words 1688, 1692, 1696.
constexpr int kItemSettingWords = 3;

// Microvolts per division of the volts-per-division index.
constexpr quint64 kVoltsPerDivision[12] = {10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2};
// LAW colour index to palette index; outside 0..15 the file means 14.
constexpr qint32 kPalette[16] = {15, 14, 12, 9, 3, 8, 10, 1, 11, 6, 5, 13, 2, 7, 4, 0};
constexpr int kOutOfRangeColour = 14;

// zlib expands a stream at most about 1032 times; a stated length beyond
// that (with room for the stream's own framing) cannot come from its bytes.
constexpr qint64 kLargestInflation = 1032;
constexpr qint64 kInflationSlack = 1 << 16;

constexpr char kScopeSegmentsTag[] = "DFNT";
constexpr qint64 kSegmentsHead = 5;
constexpr qint64 kSegmentHead = 8;

constexpr int kFallbackScreenWidth = 1920;

// Whole, Short and Damaged leave a target that can be used, since the callers pass a zeroed
// buffer; Failed means the target must not be used.
enum class Inflated
{
    Whole,
    Short,   // the stream ended before the stated length; the rest is zero
    Damaged, // zlib reported a data error; what came out before it is kept
    Failed   // nothing
};

// A stream that holds more than targetBytes makes zlib return Z_BUF_ERROR, which counts as Failed
// here, as does a lack of memory. Both lengths come from 32-bit fields of the file, so they fit
// uLong even on platforms where it has 32 bits.
Inflated InflateInto(const uchar *source, qint64 sourceBytes, uchar *target, qint64 targetBytes)
{
    uLongf produced = uLongf(targetBytes);
    const int result = uncompress(target, &produced, source, uLong(sourceBytes));
    if (result == Z_OK)
        return qint64(produced) == targetBytes ? Inflated::Whole : Inflated::Short;
    return result == Z_DATA_ERROR ? Inflated::Damaged : Inflated::Failed;
}

// Called before the target is allocated, so a few bytes in the file cannot ask for gigabytes. A
// stream of 10 bytes may state up to 10 * 1032 + 65536 = 75856 bytes. The product cannot overflow,
// because sourceBytes is below 2^32.
bool CanInflateTo(qint64 sourceBytes, qint64 targetBytes)
{
    return targetBytes <= sourceBytes * kLargestInflation + kInflationSlack;
}

struct FreeBuffer
{
    void operator()(uchar *p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uchar[], FreeBuffer>;

// A zero-filled buffer, or none when there is no memory for it.
Buffer ZeroBuffer(qint64 bytes)
{
    // The comparison with size_t matters in a 32-bit build, where a larger count would be cut by
    // the cast below.
    if (bytes < 0 || quint64(bytes) > std::numeric_limits<size_t>::max())
        return Buffer();
    // At least one byte is requested, because calloc may return null for 0 and the callers take
    // null to mean that memory ran out. The zeros matter too: the part a damaged stream does not
    // reach is read as samples of value 0.
    return Buffer(static_cast<uchar *>(std::calloc(size_t(qMax<qint64>(bytes, 1)), 1)));
}

qint64 SaturatedProduct(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (!__builtin_mul_overflow(a, b, &r))
        return r;
    // An overflow means neither factor is 0, so the signs alone tell the direction: -2^62 times 4
    // gives the smallest qint64.
    return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

// Converting a double outside the range of T is undefined in C++, so the ends are tested first and
// NaN becomes 0. For qint64 the upper limit rounds to 2^63 as a double; >= therefore also catches
// 2^63 itself, which does not fit.
template <typename T> T SaturatedFromDouble(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (v >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(v);
}

// Unsigned shifts as the format's span rule needs them: a shift of 64 or
// more, or a negative one, leaves nothing.
quint64 ShiftLeft(quint64 v, qint32 n)
{
    // C++ leaves a shift of a 64-bit value by 64 or more, or by a negative count, undefined, and
    // the counts here come unchecked from the file.
    return n >= 0 && n < 64 ? v << n : 0;
}

quint64 ShiftRight(quint64 v, qint32 n)
{
    return n >= 0 && n < 64 ? v >> n : 0;
}

int PrimaryScreenWidth()
{
    // Screens are asked on the GUI thread only; a batch on its worker
    // thread takes the common width.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->geometry().width();
    }
    return kFallbackScreenWidth;
}

// A text field of fixed width up to its first zero byte.
QByteArray FieldText(const char *field, int width)
{
    // The search for the zero byte stops at width, so a field filled to its last byte needs no
    // terminator.
    return QByteArray(field, int(qstrnlen(field, uint(width))));
}

} // namespace law_format

using namespace law_format;

// The bytes of the source file. Every read names its field; one that lies
// (partly) outside the file fails and Missing() says which field it was.
class LegacyLawConverter::Image
{
public:
    // Keeps a pointer into the byte array and copies nothing, so the array must outlive the Image
    // and stay unmodified meanwhile.
    explicit Image(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData())), m_size(bytes.size())
    {
    }

    qint64 Size() const { return m_size; }
    bool Has(qint64 offset, qint64 length) const
    {
        // Written as a subtraction so that a huge offset or length cannot overflow a sum. With 100
        // bytes, offset 96 and length 8 fail because 8 > 100 - 96; offset 100 with length 0
        // passes.
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }
    // Makes no check itself: the range must have passed Has or Need before the pointer is read.
    const uchar *At(qint64 offset) const { return m_data + offset; }

    bool Need(qint64 offset, qint64 length, const char *field) const
    {
        if (Has(offset, length))
            return true;
        m_missing = LegacyLawConverter::tr("%1 (%2 bytes at %3) lies beyond the end of the file (%4 bytes)")
                        .arg(QLatin1String(field))
                        .arg(length)
                        .arg(offset)
                        .arg(m_size);
        return false;
    }

    // Leaves *value untouched on failure. Going through qFromLittleEndian also allows offsets that
    // are not aligned for T.
    template <typename T> bool Read(qint64 offset, const char *field, T *value) const
    {
        if (!Need(offset, sizeof(T), field))
            return false;
        *value = qFromLittleEndian<T>(m_data + offset);
        return true;
    }
    bool ReadDouble(qint64 offset, const char *field, double *value) const
    {
        // The bits are read as an integer first, so the byte order is handled like that of the
        // other fields, and then copied into the double unchanged.
        quint64 bits = 0;
        if (!Read(offset, field, &bits))
            return false;
        std::memcpy(value, &bits, sizeof bits);
        return true;
    }

    QString Missing() const { return m_missing; }

private:
    const uchar *m_data;
    qint64 m_size;
    // Mutable because the const read methods record the failing field here. It keeps the latest
    // failure, so a caller has to take it right after the failed read.
    mutable QString m_missing;
};

// The fields of the settings block the conversion uses, from either layout.
struct LegacyLawConverter::Settings
{
    qint32 spanRightShift = 0;
    qint32 spanLeftShift = 0;
    qint64 cursor[5] = {};
    qint64 trigger = 0;
    qint64 displayStart = 0;
    qint32 compression = 0;
    qint32 encoding = 0;
    qint32 dataWord = 0;
    qint32 bitsPerWord = 0;
    qint32 bitsPerSample = 0;
    // In Hz. ReadImage accepts 1 to 10^12, which keeps the period between 1 ps and 10^12 ps.
    quint64 rate = 0;
    qint64 offset = 0; // of the block in the file
};

LegacyLawConverter::LegacyLawConverter()
{
    // A factor of 1 stays in force for an oscilloscope channel that no "DSO" item names.
    for (qint32 &factor : m_probeFactor)
        factor = 1;
}

void LegacyLawConverter::Setup(int first, const QString &source, int second, const QString &destination)
{
    m_first = first;
    m_source = source;
    m_second = second;
    m_destination = destination;
}

void LegacyLawConverter::Run()
{
    // With any other pair of values nothing happens, and status, error and warnings keep what they
    // held before.
    if (m_first == 0 && m_second == 1)
        Convert();
}

bool LegacyLawConverter::IsLawFile(const QString &path)
{
    // Looks at the name alone; whether the content is a LAW file is decided by the version text in
    // ReadImage.
    return path.endsWith(QLatin1String(".law"), Qt::CaseInsensitive);
}

QString LegacyLawConverter::PagePathFor(const QString &lawPath)
{
    const int dot = lawPath.lastIndexOf(QLatin1Char('.'));
    // The part after the last dot is replaced: "run.1.law" gives "run.1.VKW". A path without a dot
    // gets the ending appended.
    return (dot < 0 ? lawPath : lawPath.left(dot)) + QStringLiteral(".VKW");
}

// Returns false so that a reader can set the status and leave in one statement, return Fail(...).
bool LegacyLawConverter::Fail(StatusCode status, const QString &detail)
{
    m_status = status;
    m_error = detail;
    return false;
}

void LegacyLawConverter::AddWarning(const QString &text)
{
    // The same damage may be met once per oscilloscope segment; the text is listed once.
    if (!m_warnings.contains(text))
        m_warnings.append(text);
}

void LegacyLawConverter::Convert()
{
    m_status = Converted;
    m_error.clear();
    m_warnings.clear();
    const QString name = QFileInfo(m_source).fileName();
    QFile source(m_source);
    if (!source.open(QIODevice::ReadOnly)) {
        Fail(CannotOpen, tr("%1 cannot be opened: %2").arg(m_source, source.errorString()));
        return;
    }
    QByteArray bytes;
    try {
        // The byte array counts its size in an int, so a larger file is turned into bad_alloc and
        // reported by the same handler as a refused allocation.
        const qint64 size = source.size();
        if (size > qint64(std::numeric_limits<int>::max()) - 64)
            throw std::bad_alloc();
        bytes.resize(int(size));
    } catch (const std::bad_alloc &) {
        Fail(NoMemory, tr("There is not enough memory to read %1.").arg(m_source));
        return;
    }
    const qint64 read = bytes.isEmpty() ? 0 : source.read(bytes.data(), bytes.size());
    if (read <= 0) {
        Fail(EmptySource, read < 0 ? tr("%1 cannot be read: %2").arg(m_source, source.errorString())
                                   : tr("%1 is empty.").arg(m_source));
        return;
    }
    // If fewer bytes came than the file size promised, the array is cut to them, so that later
    // range checks run against real data and not against the unread tail.
    bytes.resize(int(read));
    source.close();

    // The reader has already set the status; the file name is put in front of its reason here,
    // once for all its failures.
    if (!ReadImage(bytes)) {
        m_error = tr("%1 cannot be converted: %2").arg(name, m_error);
        return;
    }
    // Set after ReadImage because that replaces m_page with a fresh context, which would drop an
    // earlier path.
    m_page.outputPath = m_destination;
    double progress = 0;
    QString why;
    if (!WriteImportedPageFile(m_page, &progress, &why))
        Fail(CannotOpen, why);
    // The bulk data is released once the page is written, or has failed to be. Labels, cursors and
    // oscilloscope records stay in m_page, but the rows and sample bytes are gone.
    m_page.scopeSamples.clear();
    m_store.ResetToRam();
}

// Fills m_page and m_store from bytes without touching any file. It resets the state of an earlier
// conversion first, probe factors included, so one converter can read several images in a row.
bool LegacyLawConverter::ReadImage(const QByteArray &bytes)
{
    m_status = Converted;
    m_error.clear();
    m_warnings.clear();
    m_page = PageWriteContext();
    m_page.store = &m_store;
    for (qint32 &factor : m_probeFactor)
        factor = 1;
    const Image image(bytes);

    int code = 0;
    if (image.Has(0, kHeaderTextBytes)) {
        for (const VersionText &v : kVersions) {
            if (std::memcmp(image.At(0), v.text, kHeaderTextBytes) == 0) {
                code = v.code;
                break;
            }
        }
    }
    if (code == 0)
        return Fail(NotReadable, tr("it is not a LAW waveform file of versions 2.00 to 3.02."));

    // The settings-area test: the length of a full settings area together
    // with a test word above 514 marks a file this converter does not read.
    qint32 testWord = 0;
    quint32 areaLength = 0;
    if (!image.Read(header::SettingsTest, "the settings test word", &testWord) ||
        !image.Read(header::SettingsLength, "the settings length", &areaLength))
        return Fail(NotReadable, image.Missing());
    // Both conditions have to hold: a full-length area with a test word of 514 or less is read,
    // and so is an area of another length whatever its test word.
    if (areaLength == (code == 2 ? settings::AreaLength200 : settings::AreaLength) &&
        testWord > settings::LargestTestWord)
        return Fail(NotReadable, tr("its settings are of a kind this program does not read."));

    Settings s;
    if (!ReadSettings(image, code, &s))
        return false;
    // A rate of 0 has no period, and one above 1 THz a period of 0 ps.
    if (s.rate == 0 || s.rate > 1000000000000ull)
        return Fail(NotReadable, tr("its sample rate %1 is not one an analyzer samples at.").arg(s.rate));
    // The exact period is kept beside the whole one because the cut adds up. At 300 MHz the period
    // is 3333.33 ps, cut to 3333; a trigger 1000 samples in lies at 3333333 ps by the exact value
    // and at 3333000 by the cut one.
    const double periodExact = 1e12 / double(s.rate);
    const qint64 period = qint64(periodExact);

    const bool version3 = code >= kFirstVersion3;
    qint64 triggerTime = 0;
    if (version3) {
        qint64 triggerSamples = 0;
        if (!image.Read(header::TriggerSamples, "the trigger position", &triggerSamples))
            return Fail(NotReadable, image.Missing());
        triggerTime = SaturatedFromDouble<qint64>(periodExact * double(triggerSamples));
    }
    SetView(s, period, version3, triggerTime);

    // Labels come before the oscilloscope data because the "DSO" items set m_probeFactor, which
    // ReadScope copies into its records.
    if (!ReadLabels(image))
        return false;
    if (code >= kFirstScopeVersion && !ReadScope(image))
        return false;

    // Data words of 0 bits take the file's default width.
    if (s.dataWord == 0 || s.bitsPerWord == 0 || s.bitsPerSample == 0) {
        quint8 narrow = 0;
        if (!image.Read(s.offset + settings::NarrowWords, "the data word width", &narrow))
            return Fail(NotReadable, image.Missing());
        const qint32 width = (narrow & 1) ? 32 : 64;
        s.dataWord = s.bitsPerWord = s.bitsPerSample = width;
    }
    return ReadSamples(image, s, period);
}

bool LegacyLawConverter::ReadSettings(const Image &image, int code, Settings *s)
{
    qint32 offset = 0;
    if (!image.Read(header::SettingsOffset, "the settings offset", &offset))
        return Fail(NotReadable, image.Missing());
    s->offset = offset;
    // The offset is signed, so a negative one fails here as well as one past the end. After this
    // check the lambda below may read any field that ends within the 272 bytes.
    if (!image.Need(offset, settings::BlockBytes, "the settings block"))
        return Fail(NotReadable, image.Missing());
    const uchar *block = image.At(offset);
    auto word = [&](qint64 at) { return qFromLittleEndian<qint32>(block + at); };
    s->spanRightShift = word(settings::SpanRightShift);
    s->spanLeftShift = word(settings::SpanLeftShift);
    s->compression = word(settings::Compression);
    s->encoding = word(settings::Encoding);
    s->dataWord = word(settings::DataWord);
    s->bitsPerWord = word(settings::BitsPerWord);
    s->bitsPerSample = word(settings::BitsPerSample);
    if (code >= kFirstVersion3) {
        for (int k = 0; k < 5; ++k)
            s->cursor[k] = qFromLittleEndian<qint64>(block + settings::Cursor3[k]);
        s->trigger = qFromLittleEndian<qint64>(block + settings::Trigger);
        s->displayStart = qFromLittleEndian<qint64>(block + settings::DisplayStart3);
    } else {
        // The 2.0x positions are 32-bit, widened with their sign.
        for (int k = 0; k < 5; ++k)
            s->cursor[k] = word(settings::Cursor2[k]);
        s->trigger = word(settings::Trigger);
        s->displayStart = word(settings::DisplayStart2);
    }
    quint32 low = 0;
    quint32 high = 0;
    if (!image.Read(offset + settings::RateLow, "the sample rate", &low) ||
        !image.Read(offset + settings::RateHigh, "the sample rate", &high))
        return Fail(NotReadable, image.Missing());
    // The two halves are not adjacent in the file. High 1 with low 0 means 4294967296 Hz.
    s->rate = quint64(high) << 32 | low;
    return true;
}

void LegacyLawConverter::SetView(const Settings &s, qint64 period, bool version3, qint64 triggerTime)
{
    // Positions in samples become picoseconds at the period cut to 32 bits.
    const qint64 p = qint32(period);
    CURSOR_INFO &c = m_page.cursors;
    std::memset(&c, 0, sizeof c);
    for (int k = 0; k < 5; ++k) {
        c.fCursorValid[k] = 1;
        c.i64CursorPos[k] = SaturatedProduct(s.cursor[k], p);
    }
    c.fCursorValid[CURSOR_INFO::TriggerCursor] = 1;
    c.i64CursorPos[CURSOR_INFO::TriggerCursor] = SaturatedProduct(s.trigger, p);
    // In 3.0x files the trigger time comes from the header with the exact period, while the
    // trigger cursor comes from the settings block, so the two may differ. In 2.0x files both are
    // the same product.
    m_page.triggerTime = version3 ? triggerTime : SaturatedProduct(s.trigger, p);
    m_page.displayStart = SaturatedProduct(s.displayStart, p);
    m_page.sampleRate = qint64(s.rate);

    // With both shifts 0 the base is 250000 * 4 = 1000000; a left shift of 2 makes it 4000000. A
    // shift count out of range gives 0, so the first table entry above 0 is chosen.
    const quint64 base = ShiftRight(ShiftLeft(250000, s.spanLeftShift), s.spanRightShift) * 4;
    // These values stay when no table entry exceeds the base, or when the span is not positive
    // because the screen is 300 pixels wide or less.
    m_page.displaySpan = 50;
    m_page.zoomIndex = 5;
    const double columns = double(PrimaryScreenWidth() - 300) / 100.0;
    for (int i = 0; i < TimeDivTable::Count; ++i) {
        // The first entry strictly above the base wins; an equal one is passed over. On a screen
        // 1920 wide the span is that entry times (1920 - 300) / 100 = 16.2.
        if (TimeDivTable::Entry(i) > base) {
            const qint64 span = SaturatedFromDouble<qint64>(double(TimeDivTable::Entry(i)) * columns);
            if (span > 0) {
                m_page.displaySpan = span;
                m_page.zoomIndex = i;
            }
            break;
        }
    }
}

// Walks the 100-byte items up to one of kind 0 and turns each single item, or each group, into one
// label. A list without an end item runs into the end of the file and fails there. Items of a
// group that is still open at the end item make no label.
bool LegacyLawConverter::ReadLabels(const Image &image)
{
    qint32 offset = 0;
    if (!image.Read(header::ItemsOffset, "the channel list offset", &offset))
        return Fail(NotReadable, image.Missing());
    const int defaultHeight = GetEnvSetting(EnvDefaultLabelHeight).toInt();
    QVector<WaveformSection::Label> &labels = m_page.labels;
    QVector<qint32> group;
    WaveformSection::Label current;
    bool scopeMode = false;
    for (qint64 at = offset;; at += item::Bytes) {
        qint32 kind = 0;
        // The kind is read by itself before the whole item is demanded, because the end item may
        // be cut off after its kind, at byte 88.
        if (!image.Read(at + item::Kind, "the kind of a channel item", &kind))
            return Fail(NotReadable, image.Missing());
        if (kind == 0)
            break;
        if (!image.Need(at, item::Bytes, "a channel item"))
            return Fail(NotReadable, image.Missing());
        if (labels.size() == MaxLabels)
            return Fail(NotReadable, tr("its channel list makes more than %1 labels.").arg(MaxLabels));
        const uchar *p = image.At(at);
        auto i32 = [p](qint64 field) { return qFromLittleEndian<qint32>(p + field); };
        const qint32 channel = i32(item::Channel);
        const quint32 flags = qFromLittleEndian<quint32>(p + item::Flags);
        const QByteArray type = FieldText(reinterpret_cast<const char *>(p + item::Type), item::TypeBytes);
        // The type text picks the class, ignoring case: empty or "LA..." is a logic item, "DSO..."
        // an oscilloscope item, and anything else, such as "I2C", is a decoder whose type text is
        // its name.
        const bool plain = type.isEmpty() || type.left(2).compare("LA", Qt::CaseInsensitive) == 0;
        const bool scope = !plain && type.left(3).compare("DSO", Qt::CaseInsensitive) == 0;
        const bool decoder = !plain && !scope;
        // The first "DSO" item switches the rest of the list: single logic items after it count as
        // oscilloscope labels too. Items LA 3, DSO 0, LA 1 give the channels 3, 4096 and 4097, so
        // the items must be read in file order.
        scopeMode = scopeMode || scope;
        const bool scopeLabel = !decoder && scopeMode && kind == item::KindSingle;
        // The channel indexes m_probeFactor below, so the range has to be settled before that
        // write.
        if ((scope || scopeLabel) && (channel < 0 || channel >= ScopeChannelSlots))
            return Fail(NotReadable, tr("an oscilloscope item names the channel %1; there are %2.")
                                         .arg(channel)
                                         .arg(ScopeChannelSlots));

        // The items of a group all write into the label that its last item
        // closes.
        WaveformSection::Label &label = current;
        CHINFO &info = label.info;
        if (scope) {
            // The index has four bits but the table twelve entries, so 12 to 15 are refused.
            const int volts = int((flags >> 16) & 0xF);
            if (volts >= int(std::size(kVoltsPerDivision)))
                return Fail(NotReadable, tr("an oscilloscope item has the volts-per-division index %1; the "
                                            "largest is %2.")
                                             .arg(volts)
                                             .arg(std::size(kVoltsPerDivision) - 1));
            m_probeFactor[channel] = (flags & item::FlagProbe10) ? 10 : 1;
            // Index 3 with the probe flag set gives 1000 * 10 * 1000 = 10000000.
            info.u64VoltPerDiv = kVoltsPerDivision[volts] * quint64(m_probeFactor[channel]) * 1000;
            info.iDsoOffset = SaturatedFromDouble<qint32>(double(i32(item::Setting1)) * -2.5);
        }
        if (decoder) {
            DecoderSettingsBlock &block = label.decoder;
            for (int k = 0; k < kItemSettingWords; ++k)
                block.iSettings[k] = i32(item::Setting1 + 4 * k);
            block.iSettingWord = qFromLittleEndian<quint16>(p + item::DecoderValue);
            block.u32Flags = qFromLittleEndian<quint16>(p + item::DecoderFlags);
            QByteArray name = type;
            if (name.endsWith(' '))
                name.chop(1);
            std::memset(info.szDecodeName, 0, sizeof info.szDecodeName);
            // At most 15 bytes go into the cleared field, so a type that fills all 16 bytes keeps
            // its first 15.
            std::memcpy(info.szDecodeName, name.constData(), size_t(qMin<int>(name.size(), 15)));
            label.hasDecoder = true;
        }
        std::memset(info.szLabelName, 0, sizeof info.szLabelName);
        std::memcpy(info.szLabelName, p + item::Name, item::NameBytes - 1);
        // The flag is ORed in, so one marked item marks the whole group. Name, height and colour
        // are overwritten by each item, and the closing one decides them.
        if (flags & item::FlagMark)
            info.u32Flags |= kLabelMarked;
        const qint16 height = qFromLittleEndian<qint16>(p + item::Height);
        info.iHeight = height != 0 ? height : defaultHeight;
        const qint32 colour = i32(item::Colour);
        // Colour 2 becomes palette index 12. Colour 20 is out of range, is read as 14 and becomes
        // 4.
        info.iColorIdx = kPalette[colour >= 0 && colour < 16 ? colour : kOutOfRangeColour];

        if (kind == item::KindSingle) {
            if (decoder) {
                info.iLabelType = LABEL_DECODE;
                label.decoder.iChannelMap[0] = channel;
                label.channels = {channel};
            } else if (scopeLabel) {
                info.iLabelType = LABEL_DSO;
                label.channels = {kFirstScopeChannel + channel};
            } else {
                info.iLabelType = LABEL_CHANNEL;
                label.channels = {channel};
            }
            labels.append(current);
            // The label is copied into the list before the reset. The reset assigns to current in
            // place, so each item starts from a clean label unless its group is still open.
            current = WaveformSection::Label();
            continue;
        }
        // Tested before the append, which also bounds the number of channels copied into a
        // decoder's channel map below.
        if (group.size() == MaxGroupChannels)
            return Fail(NotReadable,
                        tr("a group of its channel list holds more than %1 channels.").arg(MaxGroupChannels));
        group.append(channel);
        if (kind != item::KindGroupEnd)
            continue;
        // The class of the closing item decides the label; earlier items of the group have no say
        // in it.
        if (decoder) {
            info.iLabelType = LABEL_DECODE;
            label.decoder.iChannelsUsed = group.size();
            std::copy(group.cbegin(), group.cend(), label.decoder.iChannelMap);
            label.channels = group;
        } else {
            info.iLabelType = LABEL_BUS;
            info.iValueType = i32(item::BusAttribute);
            label.channels.clear();
            // A bus lists its channels in the reverse of the file order: items 5, 6, 7 give 7, 6,
            // 5. A decoder group keeps the file order.
            for (int k = group.size() - 1; k >= 0; --k)
                label.channels.append(group[k]);
        }
        group.clear();
        labels.append(current);
        current = WaveformSection::Label();
    }
    for (WaveformSection::Label &label : labels) {
        label.info.iChCount = label.channels.size();
        // A decoder item inside a group that a logic item closed has set hasDecoder on what became
        // a bus, so the mark is taken back here.
        if (label.info.iLabelType != LABEL_DECODE)
            label.hasDecoder = false;
    }
    return true;
}

// Returns true without traces when the file has no oscilloscope data or its streams cannot be
// expanded, so the logic samples are still converted. Header fields or lengths that contradict
// each other fail the whole conversion.
bool LegacyLawConverter::ReadScope(const Image &image)
{
    quint32 length = 0;
    if (!image.Read(header::ScopeLength, "the oscilloscope data length", &length))
        return Fail(NotReadable, image.Missing());
    // The remaining fields are read after this point, so a file without oscilloscope data may end
    // before them.
    if (length == 0)
        return true;
    quint32 offset = 0;
    quint32 stored = 0;
    qint32 type = 0;
    qint32 channels = 0;
    qint32 kind = 0;
    qint32 perChannel = 0;
    qint64 rate = 0;
    double trigger = 0;
    quint32 mask = 0;
    if (!image.Read(header::ScopeOffset, "the oscilloscope block offset", &offset) ||
        !image.Read(header::ScopeStoredLength, "the oscilloscope block length", &stored) ||
        !image.Read(header::ScopeDataType, "the oscilloscope data type", &type) ||
        !image.Read(header::ScopeChannels, "the oscilloscope channel count", &channels) ||
        !image.Read(header::ScopeKind, "the oscilloscope kind", &kind) ||
        !image.Read(header::ScopeSamplesPerChannel, "the oscilloscope samples per channel", &perChannel) ||
        !image.Read(header::ScopeRate, "the oscilloscope sample rate", &rate) ||
        !image.ReadDouble(header::ScopeTrigger, "the oscilloscope trigger position", &trigger) ||
        !image.Read(header::ScopeMask, "the oscilloscope channel mask", &mask))
        return Fail(NotReadable, image.Missing());
    if (!image.Need(offset, stored, "the oscilloscope block"))
        return Fail(NotReadable, image.Missing());
    if (channels < 0 || channels > ScopeChannelSlots)
        return Fail(NotReadable, tr("it counts %1 oscilloscope channels; there are at most %2.")
                                     .arg(channels)
                                     .arg(ScopeChannelSlots));
    if (perChannel < 0)
        return Fail(NotReadable, tr("it counts %1 oscilloscope samples per channel.").arg(perChannel));
    if (rate <= 0)
        return Fail(NotReadable,
                    tr("its oscilloscope sample rate %1 is not one a scope samples at.").arg(rate));

    // The segments of a "DFNT" block: decompressed and stored lengths, then
    // the stream; they fill the block exactly.
    struct Segment
    {
        qint64 at, bytes, inflated;
    };
    QVector<Segment> segments;
    const uchar *block = image.At(offset);
    qint64 total = length;
    if (stored >= 4 && std::memcmp(block, kScopeSegmentsTag, 4) == 0) {
        qint64 at = kSegmentsHead;
        // For a segmented block the size is the sum of the segments' stated lengths; the header's
        // length then serves just as the sign that data exists.
        total = 0;
        while (at < stored) {
            if (stored - at < kSegmentHead)
                return Fail(NotReadable, tr("its oscilloscope segments do not add up to their block."));
            const qint64 inflated = qFromLittleEndian<quint32>(block + at);
            const qint64 bytes = qFromLittleEndian<quint32>(block + at + 4);
            // A segment may not reach past the block. With a head at 5 that states 40 stored
            // bytes, the stream runs from 13 to 53, and the next head, if any, is at 53.
            if (bytes > stored - at - kSegmentHead)
                return Fail(NotReadable, tr("its oscilloscope segments do not add up to their block."));
            segments.append({at + kSegmentHead, bytes, inflated});
            total += inflated;
            at += kSegmentHead + bytes;
        }
        // The loop cannot step past stored, so this catches a block of exactly 4 bytes, which
        // holds the tag but not the full 5-byte head.
        if (at != stored)
            return Fail(NotReadable, tr("its oscilloscope segments do not add up to their block."));
    } else {
        segments.append({0, stored, length});
    }
    for (const Segment &segment : segments) {
        if (!CanInflateTo(segment.bytes, segment.inflated))
            return Fail(NotReadable, tr("its oscilloscope data states more bytes than its stream can hold."));
    }

    // Sample formats of the data type, and of the kind for type 1.
    qint32 format = 1;
    qint32 bytesPerSample = 2;
    double divisor = 1;
    // The low four bits choose the layout. Types other than 0 and 1 keep the defaults above:
    // format 1, two bytes a sample, divisor 1.
    switch (type & 0xF) {
    case 0:
        format = 8;
        bytesPerSample = 8;
        divisor = 1000;
        break;
    case 1:
        bytesPerSample = 1;
        switch (kind) {
        case 1:
            format = 1;
            bytesPerSample = 2;
            break;
        case 0:
        case 6:
            format = 3;
            break;
        case 2:
            format = 7;
            break;
        case 3:
            format = 2;
            break;
        case 5:
            format = 5;
            break;
        case 7:
            format = 6;
            break;
        default:
            format = 0;
            break;
        }
        break;
    default:
        break;
    }
    const qint64 channelBytes = qint64(perChannel) * bytesPerSample;
    for (int i = 0; i < channels; ++i) {
        // Channels lie one after another, and one missing from the mask still keeps its place.
        // With 1000 samples of 2 bytes, channel 2 takes bytes 4000 to 5999 and needs a total of at
        // least 6000. The copy further down relies on this check.
        if ((mask >> i) & 1 && qint64(i + 1) * channelBytes > total)
            return Fail(NotReadable,
                        tr("its oscilloscope channel %1 lies beyond its oscilloscope data.").arg(i));
    }

    Buffer data = ZeroBuffer(total);
    if (!data)
        return Fail(NoMemory, tr("there is not enough memory for its oscilloscope data."));
    qint64 filled = 0;
    bool usable = true;
    for (const Segment &segment : segments) {
        const Inflated result =
            InflateInto(block + segment.at, segment.bytes, data.get() + filled, segment.inflated);
        if (result == Inflated::Failed) {
            usable = false;
            break;
        }
        if (result != Inflated::Whole)
            AddWarning(tr("The oscilloscope data is damaged; its missing part reads as 0."));
        // Moves on by the stated length even when less came out, so the next segment lands at its
        // proper place and the gap stays 0.
        filled += segment.inflated;
    }
    // One segment that fails outright drops the traces of all channels, since the buffer behind it
    // was not filled.
    if (!usable || total == 0) {
        AddWarning(tr("The oscilloscope data cannot be decompressed; the page has no oscilloscope traces."));
        return true;
    }

    const qint64 period = qint64(1e12 / double(rate));
    // Rounded up to an even count: three channels give four records, the last one zeroed and
    // without samples.
    const int records = channels + (channels & 1);
    m_page.scopeChannels.resize(records);
    m_page.scopeSamples.resize(records);
    for (int i = 0; i < records; ++i)
        std::memset(&m_page.scopeChannels[i], 0, sizeof(LA_DSO_CHANNEL));
    for (int i = 0; i < channels; ++i) {
        LA_DSO_CHANNEL &r = m_page.scopeChannels[i];
        double levelScale = 0;
        double channelOffset = 0;
        if (!image.Need(header::ScopeLevelOffset + 8 * i, 8, "an oscilloscope level offset") ||
            !image.ReadDouble(header::ScopeLevelScale + 8 * i, "an oscilloscope level scale", &levelScale) ||
            !image.ReadDouble(header::ScopeChannelOffset + 8 * i, "an oscilloscope channel offset",
                              &channelOffset))
            return Fail(NotReadable, image.Missing());
        std::memcpy(&r.LevelOffset, image.At(header::ScopeLevelOffset + 8 * i), 8);
        r.SampleFormat = format;
        r.SamplePeriodPs = period;
        // A channel outside the mask keeps its record, with no samples and a length of 0.
        const qint64 count = (mask >> i) & 1 ? perChannel : 0;
        if (count > 0)
            m_page.scopeSamples[i] =
                QByteArray(reinterpret_cast<const char *>(data.get() + i * channelBytes), int(channelBytes));
        r.SampleBytes = int(count * bytesPerSample);
        // In formats 1 and 8 the trigger is a percentage of the samples: 50 of 2000 gives sample
        // 1000. In the others it is a time in seconds with the sign reversed: -0.000001 s at a
        // period of 1000 ps also gives sample 1000.
        if (format == 1 || format == 8)
            r.TriggerSample = SaturatedFromDouble<qint32>(double(count) * trigger / 100.0);
        else
            r.TriggerSample = SaturatedFromDouble<qint32>(trigger * -1e12 / double(period));
        r.MilliVoltsPerLevel = levelScale / 1000.0 / divisor;
        r.OffsetMilliVolts = channelOffset / 1000.0 / divisor;
        r.ProbeFactor = m_probeFactor[i];
    }
    return true;
}

// Checks the storage form, expands the sample block and decodes it into m_store. The block starts
// with its 4-byte stored length, followed by the zlib stream; the expanded length stands in the
// header.
bool LegacyLawConverter::ReadSamples(const Image &image, const Settings &s, qint64 period)
{
    m_store.ResetToRam();
    if (s.compression != settings::Zlib || !LawSampleDecoder::IsKnownEncoding(s.encoding))
        return Fail(UnknownStorage, tr("its samples are stored in a form this program does not read "
                                       "(compression %1, encoding %2).")
                                        .arg(s.compression)
                                        .arg(s.encoding));
    if (s.encoding == LawSampleDecoder::PackedSamples && (s.bitsPerSample < 1 || s.bitsPerSample > 64))
        return Fail(NotReadable, tr("its samples have %1 bits; a sample has 1 to 64.").arg(s.bitsPerSample));

    qint32 offset = 0;
    quint32 length = 0;
    quint32 stored = 0;
    if (!image.Read(header::SamplesOffset, "the sample data offset", &offset) ||
        !image.Read(header::SamplesLength, "the sample data length", &length) ||
        !image.Read(offset, "the sample block length", &stored) ||
        !image.Need(qint64(offset) + 4, stored, "the sample data"))
        return Fail(NotReadable, image.Missing());
    if (!CanInflateTo(stored, length))
        return Fail(NotReadable, tr("its sample data states more bytes than its stream can hold."));
    Buffer data = ZeroBuffer(length);
    if (!data)
        return Fail(NoMemory, tr("there is not enough memory for its samples."));
    // A stated length of 0 counts as a failure without asking zlib, so a file without logic
    // samples ends with NoSampleData.
    const Inflated result =
        length > 0 ? InflateInto(image.At(offset + 4), stored, data.get(), length) : Inflated::Failed;
    if (result == Inflated::Failed)
        return Fail(NoSampleData, tr("its sample data decompresses to nothing."));
    if (result != Inflated::Whole)
        AddWarning(tr("The sample data is damaged; its missing part reads as 0."));

    // The geometry has to be set before BytesPerRow is asked and before rows are appended, since
    // the decoder delivers 8 bytes of values a row.
    m_store.SetGeometry(64);
    LawSampleDecoder decoder;
    // Memory is queried after the expanded data was allocated, so the limit reflects what is left.
    // At 8 bytes a row, 4 GiB free allow 2 GiB / 32 = 67108864 rows.
    decoder.SetRowLimit(LawSampleDecoder::RowLimitForMemory(platform::queryMemoryStatus(), m_store.BytesPerRow()));
    if (!decoder.Decode(s.encoding, data.get(), length, period, s.bitsPerWord, s.bitsPerSample, &m_store))
        return Fail(NoMemory, decoder.ErrorString());
    // A decode that stopped at the time or row limit still counts as a success; the rows before
    // the stop are kept.
    if (!decoder.Warning().isEmpty())
        AddWarning(decoder.Warning());
    return true;
}
