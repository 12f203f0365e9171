#pragma once

#include <QObject>

#include <functional>

// The start-up worker, moved to its own thread by the start-up sequence. It
// waits (3 s by default), lists the connected instruments on the splash,
// asks the main window to build itself and then waits until the window says
// it has started. Work given with SetPreparation runs first, inside the wait.
class cStartupThread : public QObject
{
    Q_OBJECT

public:
    // What the worker needs of the device list; called on the worker thread
    // while the GUI thread does not touch the list.
    struct DeviceList
    {
        std::function<int()> query;         // lists the devices, returns their number
        std::function<int()> count;         // records read by the last query
        std::function<QString(int)> model;  // model name of record i
        std::function<QString(int)> serial; // serial number of record i
    };

    cStartupThread(DeviceList devices, std::function<bool()> windowStarted, QObject *parent = nullptr);

    // Runs on the worker thread before the devices are listed; its time is
    // taken from the wait. The program scans its decoder plug-in folder
    // here: a first scan loads every plug-in, which the splash hides, and
    // the pages built afterwards find the lists filled and the cache warm.
    void SetPreparation(std::function<void()> work) { m_preparation = std::move(work); }

    // The wait before the devices are listed; tests shorten it.
    static void SetStartupDelay(int milliseconds);
    static int StartupDelay();

    // The splash line of device i (from 0).
    static QString DeviceText(int index, const QString &model, const QString &serial);

signals:
    void finished();
    void started();
    void sig_OnStartupBuild();
    void sig_ShowStartupText(const QString &text);

public slots:
    void process();

private:
    DeviceList m_devices;
    std::function<bool()> m_windowStarted;
    std::function<void()> m_preparation;
};
