#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Rules of a page that turn device values into numbers: the toolbar's model
// code, the delay-table arithmetic of the timing calculations and the state
// channel limit. Plain functions, so that they are tested without a device.
namespace PageDeviceRules {

constexpr int kNoModelCode = -200;

// The toolbar's code of a model name, compared without case in a fixed
// order; kNoModelCode when nothing matches. queryFailed selects the names
// of the third device line, which the page compares when the model-name
// query failed.
int ModelCode(const QString &modelName, bool queryFailed);

// The rate divided into the base rate's periods (at least 1, so that every
// rate, also those between 200 and 300 MHz that are no multiple of 250 MHz,
// divides).
qint64 RateQuotient(qint64 rate);
// Appends (item19 - b - 8) / RateQuotient(rate).
void AppendDelayOffset(qint64 rate, int item19, QList<int> &list, int b);
// 4 - ceil(log2(rate / base rate)).
int GetRateShift(qint64 rate);
// max(1, rate / base) x (2 << GetRateShift(rate)).
int GetRateFactor(qint64 rate);
int GetMaxStateChannels(qint64 rate, bool enabled);

// Copies a 45-word delay table and lowers by 4 the words at byte offsets
// 4 + 16k and 12 + 16k (k = 0 to 10) whose lowest byte lies in the range the
// flags select: 4 to 254 at 2 GHz and more with highRate, else 36 to 254
// with lowRange.
constexpr int kDelayTableWords = 45;
void AdjustDelayTable(qint32 *out, const qint32 *in, qint64 rate, bool lowRange, bool highRate);

// ANDs mask into target in place; both hold width bytes.
void RowMaskAnd(quint8 *target, const quint8 *mask, int width);

} // namespace PageDeviceRules
