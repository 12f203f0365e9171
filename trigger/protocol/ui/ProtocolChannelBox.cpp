/*
 * Makes channel boxes whose range follows the page's channel count, and shows stored channels in
 * them.
 */
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include "app/kit/VxSpinBox.h"

#include <algorithm>

namespace {
constexpr int kMaxChannels = 128;
}

VxSpinBox *MakeProtocolChannelBox(QWidget *parent, int channelCount)
{
    VxSpinBox *box = new VxSpinBox(parent);
    // 200 channels give 0 to 127; a count of 0 would give −1 as the maximum, which the outer max
    // raises to 0.
    box->setRange(0, std::max(0, std::min(channelCount, kMaxChannels) - 1));
    return box;
}

void ShowProtocolChannel(VxSpinBox *box, int channel)
{
    if (box)
        box->setValue(std::min(box->maximum(), std::max(box->minimum(), channel)));
}
