#pragma once

// What the eSPI decoder counts into: a statistics row by its id, raising
// every row above it too. The module's statistics implement it.
class ESPIStatCounter
{
public:
    virtual ~ESPIStatCounter() = default;
    virtual void CountStatistic(int id, int n) = 0;
};
