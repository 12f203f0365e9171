#include "TestSuites.h"

#include "waveform/core/WaveformDataGate.h"

#include <QThread>
#include <QtTest>

#include <atomic>

// The data-busy / drawing handshake between the painter and a loader.
class TestWaveformDataGate : public QObject
{
    Q_OBJECT

private slots:
    void loaderWaitsForTheDrawingPass();
    void painterLeavesBusyDataAlone();
};

void TestWaveformDataGate::loaderWaitsForTheDrawingPass()
{
    WaveformDataGate gate;
    QVERIFY(gate.BeginDrawing());
    std::atomic<bool> returned{false};
    QThread *loader = QThread::create([&] {
        gate.SetBusyAndWait(1);
        returned = true;
    });
    loader->start();
    while (!gate.IsBusy())
        QThread::yieldCurrentThread();
    // However long this takes, the loader cannot get past a running pass.
    for (int i = 0; i < 1000; ++i) {
        QVERIFY(!returned);
        QThread::yieldCurrentThread();
    }
    gate.EndDrawing();
    QVERIFY(loader->wait(10000));
    QVERIFY(returned);
    delete loader;
    QVERIFY(gate.IsBusy());
}

void TestWaveformDataGate::painterLeavesBusyDataAlone()
{
    WaveformDataGate gate;
    gate.SetBusyAndWait(1); // no pass runs: returns at once
    QVERIFY(!gate.BeginDrawing());
    QVERIFY(gate.IsDrawing());
    gate.EndDrawing();
    gate.SetBusy(false);
    QVERIFY(gate.BeginDrawing());
    gate.EndDrawing();
    QVERIFY(!gate.IsDrawing());
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformDataGate)
#include "TestWaveformDataGate.moc"
