#pragma once

#include <QString>

// Text that is already HTML. The detail-text helpers escape plain text
// (device bytes may hold '<' or '&') and wrap RichText as it stands, so
// helpers nest without escaping each other's markup.
struct RichText
{
    QString html;

    RichText() = default;
    explicit RichText(const QString &markup) : html(markup) {}
    operator QString() const { return html; }
    RichText &operator+=(const RichText &other)
    {
        html += other.html;
        return *this;
    }
};

inline RichText operator+(const RichText &a, const RichText &b)
{
    return RichText(a.html + b.html);
}
