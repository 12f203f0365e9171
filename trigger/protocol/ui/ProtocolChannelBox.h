#pragma once

class VxSpinBox;
class QWidget;

// The channel box of a protocol trigger dialog: a VxSpinBox over 0 to the
// page's channel count − 1 (128 channels at most; a count of 0, as when the
// dialog only rebuilds a block, gives the range 0 to 0).
VxSpinBox *MakeProtocolChannelBox(QWidget *parent, int channelCount);
// Shows a stored channel word, clamped into the box's range.
void ShowProtocolChannel(VxSpinBox *box, int channel);
