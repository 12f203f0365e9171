#pragma once

#include <QtGlobal>

// The trend-graph section of a page file: qint64 magic and version, then
// tagged items (qint32 tags in the stream's byte order, raw records
// little-endian) until the end tag:
//   HeaderTag  + TrendSectionHeader
//   ViewsTag   + V TrendViewRecord, in view order
//   per series, views in order:  LineTag + TrendLineRecord,
//                                SeriesTag + qint32 view index + series record
//   EndTag
// A reader skips tags it does not know; they carry no payload.
namespace TrendSectionFormat {

constexpr qint64 Magic = 0x29993275;
constexpr qint64 Version = 256;
constexpr qint32 HeaderTag = 256;
constexpr qint32 ViewsTag = 257;
constexpr qint32 SeriesTag = 258;
constexpr qint32 LineTag = 259;
constexpr qint32 EndTag = 272;

constexpr int MaxViews = 8;
constexpr int MaxSeriesPerView = 8;

} // namespace TrendSectionFormat
