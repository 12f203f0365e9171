/*
 * Writes and reads the header that precedes a page body. The writer emits one layout, while the
 * reader lets the version in the first word decide which fields follow and which file type text to
 * expect. Both must switch the stream to block compression at the same point, because it changes
 * how the bytes after it are read.
 */
#include "waveform/core/PageFileHeader.h"

#include "waveform/core/vXDataStream.h"

namespace {

const char kFileTypeText[] = "Zelto PA files";
const char kLegacyFileTypeText[] = "Linkmaven files01";

bool isKnownKind(qint32 kind)
{
    return kind == PageKindLogicAnalyzer || kind == PageKindProtocolAnalyzer;
}

} // namespace

bool WritePageFileHeader(vXDataStream &stream, const PageFileHeader &page, int kind, bool compressed)
{
    const qint32 pageKind = kind == PageKindNone ? page.pageKind : kind;
    if (!isKnownKind(pageKind))
        return false;
    stream << qint32(compressed ? PageFileCurrentVersion : PageFileCurrentVersion | PageFileUncompressedFlag);
    stream << qint32(PageFileMagic);
    if (compressed)
        stream.SetCompressed(true);
    stream << QString::fromLatin1(kFileTypeText);
    stream << pageKind;
    stream << page.deviceSerial;
    stream << page.protocolId;
    stream << page.deviceValue;
    return !stream.hasError();
}

bool PageFileHeaderReader::refuse(const QString &reason)
{
    m_error = reason;
    return false;
}

bool PageFileHeaderReader::Read(vXDataStream &stream)
{
    // Every field is checked against the stream's status as well: a header
    // cut short would otherwise read as zeros and empty texts, and a file
    // ending right after the page kind would pass for a valid one.
    const auto truncated = [&stream](const char *field) {
        return tr("The page file header ends before its %1 (%2)")
            .arg(QLatin1String(field), stream.errorString());
    };
    PageFileHeader h;
    stream >> h.formatWord;
    if (stream.hasError())
        return refuse(truncated("format word"));
    // 0x8007 without bit 15 is 7, so both forms of the current version pass the same range check.
    // Other high bits stay in: 0x10007 is above 7 and is refused.
    h.fileVersion = h.formatWord & ~PageFileUncompressedFlag;
    if (h.fileVersion > PageFileCurrentVersion || h.fileVersion <= 0)
        return refuse(tr("Unknown page file version %1").arg(h.fileVersion));

    if (h.fileVersion == PageFileCurrentVersion) {
        qint32 magic = 0;
        stream >> magic;
        if (stream.hasError())
            return refuse(truncated("magic"));
        if (magic != PageFileMagic)
            return refuse(tr("Not a page file (magic 0x%1)").arg(quint32(magic), 8, 16, QLatin1Char('0')));
    }
    // Has to come before the file type is read, the first field that may be compressed. Versions
    // up to 4 stay plain here even with bit 15 clear.
    if (h.IsBlockCompressed())
        stream.SetCompressed(true);

    QString fileType;
    stream >> fileType;
    if (stream.hasError())
        return refuse(truncated("file type"));
    const QLatin1String expectedType(h.fileVersion < 6 ? kLegacyFileTypeText : kFileTypeText);
    if (fileType != expectedType)
        return refuse(
            tr("Not a page file of version %1 (file type \"%2\")").arg(h.fileVersion).arg(fileType));

    stream >> h.pageKind;
    if (stream.hasError())
        return refuse(truncated("page kind"));
    if (!isKnownKind(h.pageKind))
        return refuse(tr("Unknown page kind %1").arg(h.pageKind));

    stream >> h.deviceSerial;
    stream >> h.protocolId;
    if (stream.hasError())
        return refuse(truncated("protocol id"));
    // For version 3 and below deviceValue keeps its default of 0.
    if (h.fileVersion > 3) {
        stream >> h.deviceValue;
        if (stream.hasError())
            return refuse(truncated("device value"));
    }
    // The fields were gathered in a local header, so a refusal halfway through never leaves a mix
    // of old and new values. The text is cleared because hasError() looks at nothing else, and a
    // reused reader would still report its earlier refusal.
    m_header = h;
    m_error.clear();
    return true;
}
