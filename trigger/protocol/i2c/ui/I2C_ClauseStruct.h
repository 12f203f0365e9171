#pragma once

#include "trigger/protocol/ui/ProtocolClauseStruct.h"

class I2C_TrigObj;

// The clause program behind the I2C dialog: the record copy, eight I2C
// events, two counters, two timers, the simple conditions and the port
// choice.
class I2C_ClauseStruct : public ProtocolClauseStruct
{
public:
    // Resources: 0 SCL, 1 SDA.
    explicit I2C_ClauseStruct(const TrigRecord &record);

    I2C_TrigObj *Event(int i) const;

    bool start = false;
    bool repeatedStart = false;
    bool stop = false;
    bool ack = false;
    bool nack = false;
    bool i2cPort = false;

protected:
    void SaveOptions(TrigRecord &record) override;
    void LoadOptions(const TrigRecord &record) override;
};
