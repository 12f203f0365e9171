#pragma once

// The two-channel PWM run of the PWM suites: the traffic, the settings page
// that sets it up and the run until both series hold their points.

#include "pa/BusCaptureEvidence.h"

#include "app/kit/VxSpinBox.h"
#include "papage/ui/VxGraphicContainer.h"
#include "protocol/pwm/ui/cPWMSetDlg.h"

#include <QCheckBox>
#include <QGroupBox>

namespace PWMTwoChannels {

// PWM #1 on channel 0 at 1 kHz, 25 %; PWM #2 on channel 1 at 400 Hz
// through 20, 50 and 80 %, its direction input on channel 2, which stays
// low ("High(1): Positive": negative values).
constexpr char kTraffic[] = "seed 1\npa-pwm P channel=0 freq=1000 duty=25 channel=1 freq=400 duty=20,50,80 "
                            "direction=2:low repeat=0\n";

// PWM #1 and #2 (as above) set on the page's module through its settings
// page's OK, as the protocol dialog runs it; false when the module's page
// is not PWM's.
inline bool SetUp(PASubWindow *page)
{
    std::unique_ptr<cCommonSetDlg> settings(
        ProtocolModule_CreateSettingDlg(page->ProtocolModule(), page->iVMIndex));
    auto *pwm = qobject_cast<cPWMSetDlg *>(settings.get());
    if (!pwm)
        return false;
    pwm->ChannelGroup(1)->setChecked(true);
    emit pwm->ChannelGroup(1)->clicked(true);
    pwm->PulseSpin(1)->setValue(1);
    pwm->DirectionBox(1)->click();
    pwm->DirectionSpin(1)->setValue(2);
    pwm->SettingOK();
    return true;
}

// Captures until both series hold `wanted` points; false when they do not
// or the run does not end.
inline bool Capture(PASubWindow &page, size_t wanted)
{
    return BusCaptureEvidence::Run(&page, [&] {
        VxGraphicContainer *graph = page.GraphItem();
        return graph && graph->SeriesCount(0) == 2 && graph->Series(0, 0)->TotalCount() >= wanted &&
               graph->Series(0, 1)->TotalCount() >= wanted;
    });
}

} // namespace PWMTwoChannels
