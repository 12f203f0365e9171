#pragma once

#include "decode/core/LA_RUNTIME_MEAS_VAR.h"

#include <QThread>

#include <atomic>

class WaveformStore;

// Calculates the measurements of the measurement report on a worker thread:
// for each record it walks the changes of one or two channels of the store
// inside the record's time range. Done hands the records back (and with them
// their ownership); a stopped calculation emits nothing and frees them.
class LaMeasThread : public QThread
{
    Q_OBJECT
public:
    LaMeasThread() = default;
    ~LaMeasThread() override;

    // Takes ownership of records (allocated with new[]).
    void SetRecords(LA_RUNTIME_MEAS_VAR *records, int count, const WaveformStore *store);
    // Runs the calculation on the calling thread (tests, and run()).
    void Calculate();
    bool Stopped() const { return m_stop.load(); }

signals:
    void Done(LA_RUNTIME_MEAS_VAR *records, int count);

public slots:
    void onForceStop() { m_stop = true; }

protected:
    void run() override;

private:
    void Measure(LA_RUNTIME_MEAS_VAR &r);

    LA_RUNTIME_MEAS_VAR *m_records = nullptr;
    int m_count = 0;
    const WaveformStore *m_store = nullptr;
    std::atomic<bool> m_stop{false};
};
