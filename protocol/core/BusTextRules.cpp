/*
 * Turns bus bytes into printable text and filter text into numbers. Both PrintableText overloads
 * end in PrintableChars, while ParseHexTokens stands alone and keeps its state in locals.
 */
#include "protocol/core/BusTextRules.h"

namespace BusTextRules {

QString PrintableText(const QByteArray &bytes)
{
    return PrintableText(bytes.constData(), bytes.size());
}

QString PrintableText(const char *bytes, int n)
{
    // A negative count gives an empty text. The characters start uninitialized because
    // PrintableChars writes all n of them.
    QString text(qMax(n, 0), Qt::Uninitialized);
    PrintableChars(bytes, n, text.data());
    return text;
}

void PrintableChars(const char *bytes, int n, QChar *out)
{
    for (int i = 0; i < n; ++i) {
        const quint8 b = quint8(bytes[i]);
        out[i] = b >= 0x20 && b <= 0x7E ? QChar(b) : QChar('.');
    }
}

std::vector<quint32> ParseHexTokens(const QString &text, const HexTokenRules &rules)
{
    std::vector<quint32> values;
    const QByteArray chars = text.toUpper().toLatin1();
    QByteArray token;
    const auto store = [&]() {
        bool ok = false;
        const quint32 value = token.toUInt(&ok, 16);
        values.push_back(ok ? value : 0);
    };
    for (char c : chars) {
        if (int(values.size()) >= rules.maxValues)
            break;
        if (c == ' ') {
            if (!token.isEmpty())
                store();
            token.clear();
            continue;
        }
        // With two characters per token, "ABCDE" collects AB, drops it together with C and then
        // stores DE as 0xDE.
        if (token.size() >= rules.tokenChars) {
            token.clear(); // the over-long run and this character are dropped
            continue;
        }
        token.append(c);
    }
    // The last token has no blank to store it. By default "12 3" gives just 0x12, while "12 3 "
    // also gives 0x03.
    if (int(values.size()) < rules.maxValues && !token.isEmpty() &&
        (!rules.lastTokenMustBeFull || token.size() == rules.tokenChars))
        store();
    return values;
}

} // namespace BusTextRules
