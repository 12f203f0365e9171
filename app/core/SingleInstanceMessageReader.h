#pragma once

#include <QByteArray>
#include <QStringList>

// Reads the message another program sends the first instance to have files
// opened. Big-endian, as a default QDataStream of the Qt 5.4 encoding:
//
//   qint64  marker 1  0x5C74829
//   qint64  marker 2  0x3979C4E
//   quint64 count
//   count x { quint64 length L, L bytes of text in the local 8-bit encoding }
//
// The strings are taken only when count is greater than 1 (a message of one
// string still ends after that string). Bytes arrive in
// pieces: Feed() them as they come; the reader says when the message is
// complete or can never become valid. Counts and lengths are checked against
// the size limit before anything is kept, so no peer can make the reader
// allocate or wait for more than that. Bytes after a complete message are
// kept for the next one (TakeRemainder).
class SingleInstanceMessageReader
{
public:
    enum class State
    {
        NeedMore,
        Complete,
        Malformed
    };

    static constexpr qint64 kMarker1 = 0x5C74829;
    static constexpr qint64 kMarker2 = 0x3979C4E;
    static constexpr int kHeaderSize = 24;
    static constexpr int kDefaultSizeLimit = 1 << 20;

    explicit SingleInstanceMessageReader(int sizeLimit = kDefaultSizeLimit);

    State Feed(const QByteArray &bytes);
    // No more bytes will come (the peer went away or took too long): a
    // message that is still incomplete becomes malformed. Strings read
    // completely before that stay in Strings().
    State Finish();

    State state() const { return m_state; }
    bool HasStarted() const { return !m_buffer.isEmpty(); }
    // The texts read so far, in message order. A text is cut at its first NUL
    // byte; texts that are not valid in the local encoding are left out and
    // counted in InvalidTextCount().
    QStringList Strings() const { return m_strings; }
    int InvalidTextCount() const { return m_invalidTexts; }
    QString ErrorString() const { return m_error; }
    // Bytes received after the end of a complete message.
    QByteArray TakeRemainder();

    // The strings that name files to open: those ending in ".lnw", compared
    // without regard to case, in order.
    static QStringList FilesToOpen(const QStringList &strings);

    // Builds a message of the layout above; for tests and tools.
    static QByteArray Compose(const QList<QByteArray> &strings, qint64 marker1 = kMarker1,
                              qint64 marker2 = kMarker2);

private:
    State Parse();
    State Fail(const QString &why);

    int m_sizeLimit;
    QByteArray m_buffer;
    int m_used = 0; // bytes of m_buffer taken by the message so far
    State m_state = State::NeedMore;
    bool m_headerRead = false;
    quint64 m_count = 0;
    quint64 m_stringsRead = 0;
    QStringList m_strings;
    int m_invalidTexts = 0;
    QString m_error;
};
