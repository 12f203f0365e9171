#pragma once

#include "trigger/core/cClauseTrig_Virtual.h"

class I2C_TrigObj;

// The clause program behind the I2C dialog: the record copy, eight I2C
// events, two counters, two timers, the simple conditions and the port
// choice.
class I2C_ClauseStruct : public cClauseTrig_Virtual
{
public:
    explicit I2C_ClauseStruct(const TrigRecord &record);
    ~I2C_ClauseStruct() override;

    // 0 SCL, 1 SDA.
    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
    bool ExchangeProtocolBits(bool save) override;

    I2C_TrigObj *Event(int i) const;

    bool filled = false;
    bool start = false;
    bool repeatedStart = false;
    bool stop = false;
    bool ack = false;
    bool nack = false;
    bool i2cPort = false;
};
