#pragma once

// A VISA oscilloscope driver against one fake scope on 127.0.0.1: the
// server of a family, the settings file that routes our VISA library's
// network addresses and table entries to it, and the driver under test.

#include "FakeScopeServer.h"
#include "VisaSettingsFile.h"

#include <QByteArray>
#include <QList>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

template <typename Driver> class FakeScopeDriverFixture
{
public:
    // Starts the fake with that identity, channel count and record length;
    // tableEntries are resource names ("USB0::...", "ASRL3::INSTR") that
    // reach it besides every network address.
    bool Start(std::unique_ptr<FakeScopeFamily> family, const QByteArray &identity, int channels,
               qint64 recordLength, const QList<QByteArray> &tableEntries = {})
    {
        scope = std::make_unique<FakeScopeServer>(std::move(family));
        if (!scope->Start())
            return false;
        scope->SetIdentity(identity);
        scope->SetChannels(channels);
        scope->SetRecordLength(recordLength);
        settings = std::make_unique<VisaSettingsFile>();
        settings->SetNetworkPort(scope->Port());
        for (const QByteArray &entry : tableEntries)
            settings->AddResource(entry, scope->Port());
        if (!settings->Apply())
            return false;
        driver = std::make_unique<Driver>();
        return true;
    }

    // Opens the driver over the network, with a short time-out so that a
    // fault without an answer costs little; the log starts empty afterwards.
    bool OpenNetwork(int timeoutMs = 400)
    {
        if (!driver->Open(QStringLiteral("127.0.0.1"), 1))
            return false;
        driver->SetTimeout(quint32(timeoutMs));
        scope->ClearLog();
        return true;
    }

    // The commands since the last call. Commands without a reply reach the
    // fake's thread a little after the driver has written them: the log is
    // taken once it has stopped growing.
    QList<QByteArray> TakeLog()
    {
        QList<QByteArray> log = scope->Log();
        for (int calm = 0; calm < 3;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            const QList<QByteArray> later = scope->Log();
            calm = later.size() == log.size() ? calm + 1 : 0;
            log = later;
        }
        scope->ClearLog();
        return log;
    }

    // The columns of a table of fake faults: the fault, the command it is
    // limited to (empty: all), the channels that hold samples after the
    // read, and the read's result.
    static void AddFaultColumns()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("only");
        QTest::addColumn<int>("channelsRead");
        QTest::addColumn<bool>("readOk");
    }
    static void AddFaultRow(const char *name, FakeScopeFault fault, const QByteArray &only, int channelsRead,
                            bool ok)
    {
        QTest::newRow(name) << int(fault) << only << channelsRead << ok;
    }

    // How many of the first channels hold samples of the last read.
    int ChannelsWithSamples(int channels)
    {
        int with = 0;
        for (int ch = 0; ch < channels; ++ch)
            with += driver->ChannelSamples(ch) ? 1 : 0;
        return with;
    }

    // Every channel that holds samples lies at its place in one stride of
    // that many samples (bytes here), whichever channels before it were
    // not read.
    bool AtOneStride(int channels, qint64 stride)
    {
        const char *base = nullptr;
        for (int ch = 0; ch < channels; ++ch) {
            const char *samples = static_cast<const char *>(driver->ChannelSamples(ch));
            if (!samples)
                continue;
            if (!base)
                base = samples - ch * stride;
            if (samples != base + ch * stride)
                return false;
        }
        return true;
    }

    void Stop()
    {
        driver.reset();
        scope.reset();
        settings.reset();
    }

    std::unique_ptr<FakeScopeServer> scope;
    std::unique_ptr<VisaSettingsFile> settings;
    std::unique_ptr<Driver> driver;
};
