#pragma once

#include <QString>
#include <QtGlobal>

// Captions of the page toolbar's capture buttons. Words are translated in
// the toolbar's context.
namespace ToolbarCaptions {
// "Threshold\n1.6 V" for a single-pod device, "Threshold" otherwise.
QString Threshold(int podCount, double volts);
// A voltage in the shortest general form ("1.6").
QString Volts(double volts);
// "Memory\n2000 Mb": the record length in MiB shown in megabits.
QString Memory(int mib);
// "Memory\n4000 Mb - 32CH": the same with the channel mode.
QString MemoryWithChannels(int mib, int channelMode);
// "Glitch Filter\n< 10ns", or without "< " when the filter is off.
QString GlitchFilter(const QString &text, bool off);
// "SWFilter\n < 10 ns" when the text names a non-zero width, else
// "SWFilter\n OFF".
QString SoftwareFilter(const QString &text);
// The oscilloscope's phase delay in its unit, ps: "1500 ps".
QString PhaseDelay(qint64 delayPs);
} // namespace ToolbarCaptions
