#pragma once

// What the SVID decoder counts into, once per packet row: the VR address
// (0-15), the command code (0-31), the acknowledge code (0-3) and the
// voltage the packet set in volts (-1 when it set none). Rows without a
// decoded frame (a frame of another length, a VCC row) are not counted.
// The module's statistics implement it.
class SVIDStatCounter
{
public:
    virtual ~SVIDStatCounter() = default;
    virtual void Count(int address, int command, int ack, double voltage) = 0;
};
