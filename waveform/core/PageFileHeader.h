#pragma once

#include <QCoreApplication>
#include <QString>

class vXDataStream;

// The header in front of every page file (".VKW") and every page saved for
// the environment. In file order, all in the typed forms of vXDataStream:
//
//   qint32  format word: 7 when the rest is block-compressed, 0x8007 when not
//   qint32  magic 0x16118B03                (version 7 only)
//   ------  block compression starts here when bit 15 is clear (version > 4)
//   QString file type: "Zelto PA files" (version 6 and 7),
//                      "Linkmaven files01" (below 6)
//   qint32  page kind: 1 logic-analyzer page, 2 protocol-analyzer page
//   QString device serial number text
//   qint32  protocol id
//   qint32  device value                    (version > 3 only)
//
// Versions 5 and 6 have no magic, so their compression starts right after
// the format word. The body of a version 3 or 4 file is one byte array that
// uncompresses to the whole body stream; later versions continue in the
// stream itself.

enum PageKind : qint32
{
    PageKindNone = 0,
    PageKindLogicAnalyzer = 1,
    PageKindProtocolAnalyzer = 2,
};

constexpr qint32 PageFileMagic = 0x16118B03;
constexpr int PageFileCurrentVersion = 7;
// Bit 15 of the format word: the rest of the file is not block-compressed.
constexpr qint32 PageFileUncompressedFlag = 0x8000;

// The header's values. The writer takes the page's fields from it; the
// reader fills it from the file.
struct PageFileHeader
{
    qint32 formatWord = PageFileCurrentVersion;
    int fileVersion = PageFileCurrentVersion; // format word without bit 15
    qint32 pageKind = PageKindNone;
    QString deviceSerial;
    qint32 protocolId = 0;
    qint32 deviceValue = 0; // model information item 5 of the page's device

    // True when the stream switched to block compression after the header's
    // leading words, so the page body continues compressed.
    bool IsBlockCompressed() const { return (formatWord & PageFileUncompressedFlag) == 0 && fileVersion > 4; }
    // True for versions 3 and 4, whose body is one compressed byte array.
    bool HasWholeCompressedBody() const { return fileVersion == 3 || fileVersion == 4; }
};

// Writes the current header (version 7) for a page: kind 1 or 2 as given, or
// 0 for the page's own kind; compressed chooses the format word 7 and block
// compression after the magic, else 0x8007 and a plain stream. Writes nothing
// and returns false for a kind that is neither; otherwise returns whether
// the stream took every write.
bool WritePageFileHeader(vXDataStream &stream, const PageFileHeader &page, int kind, bool compressed);

// Reads a header and refuses what is not one: an unknown version (above 7,
// or not positive), a wrong magic, a wrong file-type text, an unknown page
// kind, or a stream that ends or fails before the header does. When the file
// asks for it, the stream is left switched to block compression, ready for
// the body.
class PageFileHeaderReader
{
    Q_DECLARE_TR_FUNCTIONS(PageFileHeaderReader)
public:
    // True when a valid header was read; header() then holds it. On refusal
    // header() keeps what it held before and errorString() says why.
    bool Read(vXDataStream &stream);

    const PageFileHeader &header() const { return m_header; }
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    bool refuse(const QString &reason);

    PageFileHeader m_header;
    QString m_error;
};
