#pragma once

#include <QtGlobal>

// The version rules of the logic-analyzer page body in a page file. The body
// starts with a date tag; what follows it depends on the tag.
namespace LaPageBodyFormat {

constexpr qint64 kCurrentTag = 20161206;
constexpr qint64 kOldestTag = 20150918;
constexpr qint64 kFirstZoomTag = 20150923;
constexpr qint64 kMeasurementTag = 20160419;
constexpr qint64 kReviewTag = 20171123;

enum class ZoomField
{
    Absent,
    Int32,
    Int64
};

inline bool IsRefused(qint64 tag)
{
    return tag < kOldestTag;
}
// The zoom-window mode after the tag: absent for the first tags, four bytes
// for exactly 20150923, eight for every later tag.
inline ZoomField ZoomFieldOf(qint64 tag)
{
    if (tag < kFirstZoomTag)
        return ZoomField::Absent;
    return tag == kFirstZoomTag ? ZoomField::Int32 : ZoomField::Int64;
}
inline bool HasMeasurementBlock(qint64 tag)
{
    return tag >= kMeasurementTag;
}
// Bodies whose capture settings the user should review before a capture.
inline bool SettingsFormatChanged(qint64 tag)
{
    return tag <= kMeasurementTag || tag == kReviewTag;
}

} // namespace LaPageBodyFormat
