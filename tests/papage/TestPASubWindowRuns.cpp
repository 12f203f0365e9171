// The protocol-analyzer page's logger and monitor runs with their windows,
// its checks before a start (the sample rate, the probes) and its capture
// bars, on the stand-in through TestBus.

#include "ModalDriver.h"
#include "PAPageFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "app/core/WorkingFolders.h"
#include "device/pa/PALoggerState.h"
#include "device/pa/PAMonitorState.h"
#include "device/pa/PARunModeSettings.h"
#include "device/ui/cPALogger.h"
#include "device/ui/cPAMonitor.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPageStatus.h"
#include "papage/ui/PASubWindow.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "storage/core/ExpectedProbeKinds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
constexpr qint64 kMiB = 1048576;
const char kEndless[] = "seed 5\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20 30 40 E\" gap=0-3 repeat=0\n";
// Packets of four records without time words: the monitor's memory holds
// whole packets.
const char kMonitorPackets[] = "seed 2\n"
                               "pa-testbus TB rate=100000000 frames=\"S 41 42 43 44 E\" repeat=0\n"
                               "pa-monitor step=4194304\n";
} // namespace

class TestPASubWindowRuns : public QObject
{
    Q_OBJECT

private:
    TestHome home;
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;

    std::unique_ptr<PASubWindow> BoundPage(int protocolId = DecodeSpy::kSpyId)
    {
        return PAPageFixture::BoundPage(slot, protocolId);
    }

    // The current protocol's stored block changed by `edit`.
    static void EditBlock(PASubWindow *page, const std::function<void(char *)> &edit)
    {
        cProtocolSettingStore *store = page->ProtocolSettingStore();
        QByteArray block = store->ParamBlock(page->iProtocolID);
        QVERIFY(block.size() >= ProtocolConfigBlock::kHeaderSize);
        edit(block.data());
        store->SaveParamBlock(page->iProtocolID, block.constData(), block.size());
    }

    static QString LastNote(PADataModel *model, qint64 back = 0)
    {
        return model->DisplayText(model->RecordCount() - 1 - back, model->NoteField() + 1);
    }

    static QStringList Notes(PADataModel *model)
    {
        QStringList notes;
        for (qint64 r = 0; r < model->RecordCount(); ++r) {
            const QString text = model->DisplayText(r, model->NoteField() + 1);
            if (text.startsWith(QLatin1String("*** ")))
                notes << text;
        }
        return notes;
    }

    // The working folder without the log parts of earlier runs.
    static QDir EmptyLogFolder()
    {
        const QDir folder(GetWorkingDirectory());
        for (const QString &old : folder.entryList({QStringLiteral("*.LOG"), QStringLiteral("*.tmp")}, QDir::Files))
            QFile::remove(folder.filePath(old));
        return folder;
    }

    // The one ".LOG" file in the folder, read whole; false when there is
    // not exactly one.
    static bool TheOnlyLog(const QDir &folder, QString *path, QByteArray *content)
    {
        const QStringList logs = folder.entryList({QStringLiteral("*.LOG")}, QDir::Files);
        if (logs.size() != 1)
            return false;
        *path = folder.filePath(logs.first());
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        *content = file.readAll();
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        QVERIFY(home.isValid());
        QVERIFY(DecodeSpy::Register());
    }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    // A logger run from the page: its window shows while it runs and its
    // Stop ends it; the ".LOG" file holds what the device delivered, and
    // the page is named after it. Without "process after stop" the reading
    // of the part is cancelled and the note names the file; with it the
    // page decodes the whole part.
    void loggerRunWritesItsLogFile_data()
    {
        QTest::addColumn<bool>("processAfterStop");
        QTest::newRow("reading cancelled at the stop") << false;
        QTest::newRow("processed after the stop") << true;
    }
    void loggerRunWritesItsLogFile()
    {
        QFETCH(bool, processAfterStop);
        const QByteArray words = PARunFixture::PacketWords(2 * kMiB);
        const std::vector<uint8_t> bytes(words.begin(), words.end());
        const qint64 packets = qint64(PARunFixture::Decode(bytes).size());
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        standIn.setPaStream(words);
        const QDir folder = EmptyLogFolder();

        std::unique_ptr<PASubWindow> page = BoundPage();
        EditBlock(page.get(), [&](char *b) {
            PARunModeSettings::SetInt(b, PARunModeSettings::OperationMode, 1);
            PARunModeSettings::SetFlag(b, PARunModeSettings::LogProcessAfterStop, processAfterStop);
        });
        cPALogger *window = page->LoggerWindow();
        QSignalSpy stops(window, &cPALogger::sig_LoggerStop);
        page->show();
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return window->isVisible() && standIn.paDelivered(slot) >= words.size(); }, 60000));
        QVERIFY(page->IsBusy());
        QCOMPARE(window->windowTitle(), QStringLiteral("Protocol Logger"));
        // The device-memory bar follows a logger run; the buffering bar not.
        QVERIFY(WaitFor([&] { return page->DeviceMemoryBar()->isVisible(); }));
        QVERIFY(!page->BufferingBar()->isVisible());

        window->findChild<QPushButton *>(QStringLiteral("m_btnStop"))->click();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }, 60000));
        QCOMPARE(stops.count(), 1);
        QVERIFY(!window->isVisible());
        QVERIFY(!page->DeviceMemoryBar()->isVisible());

        QString log;
        QByteArray content;
        QVERIFY(TheOnlyLog(folder, &log, &content));
        const int start = page->Logger()->HeaderBlockSize() - PALoggerState::kHeaderSize;
        QVERIFY(start > 0);
        QCOMPARE(qFromLittleEndian<quint16>(content.constData() + start + PALoggerState::TagField),
                 PALoggerState::kTag);
        QCOMPARE(content.mid(page->Logger()->HeaderBlockSize()), words);
        QCOMPARE(page->GetFilePath(), PAPageStatus::PageFileNameOfLog(log));

        PADataModel *model = page->DataModel();
        QCOMPARE(LastNote(model), QStringLiteral("*** Capture Stopped"));
        if (processAfterStop) {
            QCOMPARE(Notes(model), QStringList({"*** Capture Started", "*** Demo mode", "*** Capture Stopped"}));
            QCOMPARE(page->Session()->PacketCount(), packets);
        } else {
            QCOMPARE(Notes(model), QStringList({"*** Capture Started", "*** Demo mode", "*** File: " + log, "*** Capture Stopped"}));
            QCOMPARE(page->Session()->PacketCount(), qint64(0));
        }
        standIn.setPaStream(QByteArray());
    }

    // A logger run that the run engine ends by itself (the device went
    // away) keeps its last part as a finished ".LOG" file, with the header
    // a user's stop writes, and the page is named after it.
    void loggerPartAfterTheDeviceWentAway()
    {
        const QByteArray words = PARunFixture::PacketWords(2 * kMiB);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        standIn.setPaStream(words);
        const QDir folder = EmptyLogFolder();

        std::unique_ptr<PASubWindow> page = BoundPage();
        EditBlock(page.get(), [&](char *b) { PARunModeSettings::SetInt(b, PARunModeSettings::OperationMode, 1); });
        page->show();
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return standIn.paDelivered(slot) >= words.size(); }, 60000));
        standIn.setAttached(0, false);
        page->StartStatusTimer();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }, 60000));
        standIn.setAttached(0, true);
        QVERIFY(!page->LoggerWindow()->isVisible());

        QCOMPARE(folder.entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
        QString log;
        QByteArray content;
        QVERIFY(TheOnlyLog(folder, &log, &content));
        const int start = page->Logger()->HeaderBlockSize() - PALoggerState::kHeaderSize;
        QCOMPARE(qFromLittleEndian<quint16>(content.constData() + start + PALoggerState::TagField),
                 PALoggerState::kTag);
        QCOMPARE(qFromLittleEndian<quint64>(content.constData() + start + PALoggerState::ByteCountField),
                 quint64(content.size()));
        QVERIFY(qFromLittleEndian<qint64>(content.constData() + start + PALoggerState::StopDateField) > 0);
        QCOMPARE(content.mid(page->Logger()->HeaderBlockSize()), words);
        QCOMPARE(page->GetFilePath(), PAPageStatus::PageFileNameOfLog(log));
        QCOMPARE(Notes(page->DataModel()),
                 QStringList({"*** Capture Started", "*** Demo mode", "*** File: " + log, "*** Device Lost!!"}));
        standIn.setPaStream(QByteArray());
    }

    // The status tick's memory and drive checks of an analyzer capture:
    // the memory budget used up, or the stored share with its limit on,
    // ends the capture as a stop request; a drive with 100 MiB or less free
    // stops it with its own end note. Unknown figures stop nothing.
    void statusTickChecks_data()
    {
        QTest::addColumn<double>("usage"); // of the budget; < 0: unknown
        QTest::addColumn<bool>("limitOn");
        QTest::addColumn<qint64>("freeMiB"); // < 0: unknown
        QTest::addColumn<QString>("endNote"); // empty: runs on
        QTest::newRow("budget used up") << 100.0 << false << qint64(1000) << "*** Capture Stopped";
        QTest::newRow("past the stored share") << 51.0 << true << qint64(1000) << "*** Capture Stopped";
        QTest::newRow("at the stored share") << 50.0 << true << qint64(1000) << "";
        QTest::newRow("past the share, limit off") << 99.0 << false << qint64(1000) << "";
        QTest::newRow("memory unknown") << -1.0 << true << qint64(1000) << "";
        QTest::newRow("100 MiB free") << 10.0 << true << qint64(100) << "*** Disk space less then 100MB";
        QTest::newRow("101 MiB free") << 10.0 << true << qint64(101) << "";
        QTest::newRow("drive unknown") << 10.0 << true << qint64(-1) << "";
    }
    void statusTickChecks()
    {
        QFETCH(double, usage);
        QFETCH(bool, limitOn);
        QFETCH(qint64, freeMiB);
        QFETCH(QString, endNote);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        EditBlock(page.get(), [&](char *b) {
            ProtocolConfigBlock::Write(b, ProtocolConfigBlock::MemoryLimitEnabledOffset, quint8(limitOn));
            ProtocolConfigBlock::Write(b, ProtocolConfigBlock::MemoryPercentOffset, qint32(50));
        });
        page->SetMemoryHook([&] {
            PACaptureLimits::Memory memory;
            memory.known = usage >= 0;
            memory.usagePercent = usage;
            return memory;
        });
        page->SetFreeBytesHook([&](const QString &folder) {
            return folder == GetWorkingDirectory() && freeMiB >= 0 ? freeMiB * kMiB : -1;
        });
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->IsCapturing(); }));
        page->StartStatusTimer();
        if (endNote.isEmpty()) {
            QTest::qWait(2500); // two ticks
            QVERIFY(page->IsBusy());
            page->onCaptureStopCheck();
            QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
            QCOMPARE(LastNote(page->DataModel()), QStringLiteral("*** Capture Stopped"));
        } else {
            QVERIFY(WaitFor([&] { return !page->IsBusy(); }, 5000));
            QCOMPARE(LastNote(page->DataModel()), endNote);
            QVERIFY(page->Session()->PacketCount() > 0);
        }
        page->StopStatusTimer();
    }

    // A monitor run from the page: the monitor takes its settings from the
    // stored block (here 1 % of the device's 2,048 MiB: 20 MiB), its window
    // shows while it watches, and without a trigger condition the full
    // memory ends the run by itself; the page decodes the device memory.
    void monitorRunReadsTheDeviceMemory()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kMonitorPackets, DecodeSpy::kNoTriggerId),
                 qPrintable(standIn.lastError()));
        const qint64 memory = 20 * kMiB;
        const std::vector<uint8_t> words =
            PARunFixture::Stream(kMonitorPackets, 0, TestBusLayout::kDefaultRate, size_t(memory));
        const qint64 packets = qint64(PARunFixture::Decode(words, DecodeSpy::kNoTriggerId).size());
        QVERIFY(packets > 0);
        std::unique_ptr<PASubWindow> page = BoundPage(DecodeSpy::kNoTriggerId);
        EditBlock(page.get(), [](char *b) {
            PARunModeSettings::SetInt(b, PARunModeSettings::OperationMode, 2);
            PARunModeSettings::SetInt(b, PARunModeSettings::MonWaitMode, 1);
            PARunModeSettings::SetFlag(b, PARunModeSettings::MonDevMemLimitOn, true);
            PARunModeSettings::SetInt(b, PARunModeSettings::MonDevMemLimitPercent, 1);
            PARunModeSettings::SetInt(b, PARunModeSettings::MonTriggerPosPercent, 50);
            PARunModeSettings::SetInt(b, PARunModeSettings::MonWaitSeconds, 0);
        });
        cPAMonitor *window = page->MonitorWindow();
        QSignalSpy runs(window, &cPAMonitor::sig_Run);
        page->show();
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }, 120000));
        QVERIFY(runs.count() >= 1);
        QCOMPARE(runs.first().first().toBool(), true);
        QVERIFY(!window->isVisible());

        PAMonitorState *monitor = window->State();
        QCOMPARE(monitor->ProtocolId(), qint32(DecodeSpy::kNoTriggerId));
        QCOMPARE(monitor->MemoryMiB(), qint32(20));
        QCOMPARE(monitor->DeviceMemoryBytes(), 2048 * kMiB);
        QCOMPARE(monitor->WaitSeconds(), qint32(1));
        QVERIFY(monitor->NoTrigger());
        QCOMPARE(monitor->State(), qint32(PAMonitorState::MemoryFull));
        QCOMPARE(monitor->Transferred(), memory);
        QCOMPARE(page->Session()->PacketCount(), packets);
        QCOMPARE(LastNote(page->DataModel()), QStringLiteral("*** Capture Stopped"));
        // The monitor reads the device's memory: no bars of the queue.
        QVERIFY(!page->BufferingBar()->isVisible());
        QVERIFY(!page->DeviceMemoryBar()->isVisible());
    }

    // The probe check before a start: the protocol's expected probe kinds
    // (the hook) against the stand-in's LA probes, and the thresholds.
    void probeCheckBeforeTheStart_data()
    {
        QTest::addColumn<int>("expected"); // port 0's kind; -1: the default hook
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("answer"); // the button clicked; empty: no question
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("starts");
        QTest::newRow("no probe expected") << -1 << 0 << "" << "" << true;
        QTest::newRow("an LA probe takes the LA probe") << 0 << 3300 << "" << "" << true;
        const QString wrong = QStringLiteral("Selected Probe type not detected.\n\n    Select: eMMC Probe\n"
                                             "    Detect: LA Probe\n\nDo you wish to continue?");
        QTest::newRow("eMMC expected, refused") << 1 << 1800 << "No" << wrong << false;
        QTest::newRow("eMMC expected, started anyway") << 1 << 1800 << "Yes" << wrong << true;
        QTest::newRow("threshold above the LA range")
            << 0 << 4600 << "No" << "Threshold setting out of range.\nDo you wish to continue?" << false;
    }
    void probeCheckBeforeTheStart()
    {
        QFETCH(int, expected);
        QFETCH(int, threshold);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(bool, starts);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        EditBlock(page.get(), [&](char *b) {
            ProtocolConfigBlock::Write<qint16>(b, ProtocolConfigBlock::Threshold1Offset, qint16(threshold));
        });
        if (expected >= 0)
            page->SetExpectedProbeHook([expected](int, int port, const QByteArray &) { return port == 0 ? expected : -1; });
        QString asked;
        QTimer reply;
        connect(&reply, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            reply.stop();
            asked = box->windowTitle() + "|" + box->text();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        });
        reply.start(10);
        page->onCaptureStart();
        reply.stop();
        QCOMPARE(asked, answer.isEmpty() ? QString() : "Warning|" + question);
        QCOMPARE(page->IsBusy(), starts);
        if (!starts) {
            QCOMPARE(page->DataModel()->RecordCount(), qint64(0));
            return;
        }
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 10; }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
    }

    // Every page asks the storage probe rule: a storage protocol's stored
    // probe fields name the probe each slot needs (port 0 slot A, port 1
    // slot B), which the stand-in's LA probes fail or, for LA leads, pass
    // up to the slot's threshold. The question refused, nothing starts.
    void storageProtocolsExpectTheirProbes_data()
    {
        QTest::addColumn<int>("protocolId");
        QTest::addColumn<bool>("defaultProbe");
        QTest::addColumn<int>("primaryIndex");
        QTest::addColumn<int>("thresholdPort"); // the port given 4600 mV, -1 none
        QTest::addColumn<QString>("question");
        const QString wrong = QStringLiteral("Selected Probe type not detected.\n\n    Select: %1\n"
                                             "    Detect: LA Probe\n\nDo you wish to continue?");
        const QString threshold = QStringLiteral("Threshold setting out of range.\nDo you wish to continue?");
        QTest::newRow("SD 3.0, its own probe") << 1340 << true << 1 << -1 << wrong.arg("SD3.0 Probe");
        QTest::newRow("SD 3.0, the dedicated probe page") << 1340 << false << 0 << -1 << wrong.arg("SD3.0 Probe");
        QTest::newRow("SD 3.0, LA leads on slot A") << 1340 << false << 1 << 0 << threshold;
        QTest::newRow("SD 3.0, LA leads on slot B") << 1340 << false << 2 << 1 << threshold;
        QTest::newRow("eMMC, its own probe") << 1310 << true << 0 << -1 << wrong.arg("eMMC Probe");
        QTest::newRow("UHS-II") << 1330 << false << 1 << -1 << wrong.arg("SD4.0 Probe");
    }
    void storageProtocolsExpectTheirProbes()
    {
        QFETCH(int, protocolId);
        QFETCH(bool, defaultProbe);
        QFETCH(int, primaryIndex);
        QFETCH(int, thresholdPort);
        QFETCH(QString, question);
        // The device offers the storage protocol beside TestBus; the page
        // keeps the block stored for it.
        const QString offer = QStringLiteral("protocol = %1, Storage bus, 28, 20, testbus\n").arg(protocolId);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless, DecodeSpy::kSpyId, 1, 0, offer),
                 qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage(protocolId);
        QByteArray block(ProtocolConfigBlock::kHeaderSize, '\0');
        char *b = block.data();
        ProtocolConfigBlock::Write<qint32>(b, ProtocolConfigBlock::SizeOffset, block.size());
        ProtocolConfigBlock::Write<quint64>(b, ProtocolConfigBlock::SampleRateOffset, 1000000000);
        ProtocolConfigBlock::Write<qint16>(b, ProtocolConfigBlock::Threshold1Offset, thresholdPort == 0 ? 4600 : 1600);
        ProtocolConfigBlock::Write<qint16>(b, ProtocolConfigBlock::Threshold2Offset, thresholdPort == 1 ? 4600 : 1600);
        ProtocolConfigBlock::Write<quint8>(b, StorageProbeFields::DefaultProbe, defaultProbe ? 1 : 0);
        ProtocolConfigBlock::Write<qint32>(b, StorageProbeFields::PrimaryIndex, primaryIndex);
        QVERIFY(page->ProtocolSettingStore()->SaveParamBlock(protocolId, block.constData(), block.size()));
        QString asked;
        answerNextBox(QStringLiteral("No"), &asked);
        page->onCaptureStart();
        QCOMPARE(asked, question);
        QVERIFY(!page->IsBusy());
        QCOMPARE(page->DataModel()->RecordCount(), qint64(0));
    }

    // Settings without a sample rate: Go says why it does not start, and
    // nothing starts (no note, no run).
    void goWithoutASampleRateSaysWhy()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        EditBlock(page.get(), [](char *b) { ProtocolConfigBlock::Write<quint64>(b, ProtocolConfigBlock::SampleRateOffset, 0); });
        const QByteArray block = page->ProtocolSettingStore()->ParamBlock(page->iProtocolID);
        ProtocolModule_LoadParamBlock(page->ProtocolModule(), block.constData(), block.size());
        QString text;
        answerNextBox(QStringLiteral("OK"), &text);
        emit page->ToolBar()->sig_bnStartCapture_clicked();
        QVERIFY2(text.contains(QStringLiteral("sample rate")) && text.contains(QStringLiteral("0 Hz")),
                 qPrintable(text));
        QVERIFY(!page->IsBusy());
        QCOMPARE(page->DataModel()->RecordCount(), qint64(0));
    }

    // A device offering over 32 protocols with unterminated names: the page keeps
    // the first 32, each name read within its 16 bytes (a name read on to
    // its terminator would take the id's bytes after it).
    void protocolsPastThirtyTwoWithUnterminatedNames()
    {
        QString extra;
        for (int i = 0; i < 40; ++i)
            extra += QStringLiteral("protocol = %1, Bus protocol %2, 12, 20\n").arg(5000 + i).arg(i, 2, 10, QLatin1Char('0'));
        extra += QStringLiteral("[faults]\nunterminated-texts = yes\n");
        DeviceBindingFixture::Restore(standIn);
        QVERIFY(standIn.configure(DecodeSpy::DeviceSettings(1, extra)));
        QVERIFY(standIn.setTraffic(kEndless));
        QVERIFY(DeviceLib::Load());
        slot = DeviceLib::kNoSlot;
        QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 320, DeviceLib::ProductLine()));
        int32_t offered = 0;
        QVERIFY(DeviceLib::GetInfoWord(slot, 1, &offered));
        QVERIFY(offered > 32);
        std::unique_ptr<PASubWindow> page = BoundPage();
        cProtocolSettingStore *store = page->ProtocolSettingStore();
        QCOMPARE(store->Count(), 32);
        for (int i = 0; i < store->Count(); ++i) {
            const QString name = store->NameAt(i);
            QCOMPARE(name.size(), 16);
            for (const QChar c : name)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7F, qPrintable(name));
        }
        QCOMPARE(store->NameAt(31).left(15), QStringLiteral("Bus protocol %1").arg(31 - (offered - 40), 2, 10, QLatin1Char('0')));
    }

    // The bars of an analyzer capture follow the device's status as the
    // stand-in scripts it poll by poll; a full device memory, or one past
    // the stored share, ends the capture by itself.
    void deviceMemoryBars_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("limit"); // the stored share; -1: off
        QTest::addColumn<bool>("endsByItself");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("buffering");
        QTest::newRow("wrapped positions, 99 %")
            << "100:200" << -1 << false << "Device memory 99%" << "255,51,51" << "Buffering 99%";
        QTest::newRow("half") << "32768:0" << -1 << false << "Device memory 50%" << "153,204,255" << "Buffering 50%";
        QTest::newRow("full bit") << "0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0 100:100:full" << -1 << true
                                  << "Device memory is full!!" << "255,30,30" << "";
        QTest::newRow("past the stored share")
            << "0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0 40000:0" << 60 << true << "Device memory 61%"
            << "255,204,204" << "";
        QTest::newRow("below the stored share")
            << "40000:0" << 70 << false << "Device memory 61%" << "255,204,204" << "Buffering 61%";
    }
    void deviceMemoryBars()
    {
        QFETCH(QString, status);
        QFETCH(int, limit);
        QFETCH(bool, endsByItself);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(QString, buffering);
        const QString traffic = QString::fromLatin1(kEndless) + "pa-status " + status + "\n";
        QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        EditBlock(page.get(), [&](char *b) {
            PARunModeSettings::SetFlag(b, PARunModeSettings::AnaDevMemLimitOn, limit >= 0);
            PARunModeSettings::SetInt(b, PARunModeSettings::AnaDevMemLimitPercent, limit);
        });
        QProgressBar *memory = page->DeviceMemoryBar();
        QProgressBar *bufferingBar = page->BufferingBar();
        QVERIFY(!memory->isVisible() && !bufferingBar->isVisible());
        page->show();
        page->onCaptureStart();
        const QString style = "border:1px solid grey; border-radius: 5px;background:rgb(" + colour + ");";
        if (endsByItself) {
            // The bar keeps what it showed last when the capture ends.
            QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
            QCOMPARE(memory->format(), text);
            QCOMPARE(memory->styleSheet(), style);
            QCOMPARE(LastNote(page->DataModel()), QStringLiteral("*** Capture Stopped"));
            QVERIFY(page->Session()->PacketCount() > 0);
        } else {
            QVERIFY(WaitFor([&] { return memory->isVisible() && memory->format() == text; }));
            QCOMPARE(memory->styleSheet(), style);
            QVERIFY(WaitFor([&] { return bufferingBar->isVisible() && bufferingBar->format() == buffering; }));
            QVERIFY(page->IsBusy());
            page->onCaptureStopCheck();
            QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
        }
        page->UpdateStatusBar();
        QVERIFY(!memory->isVisible());
        QVERIFY(!bufferingBar->isVisible());
    }
};

LUMIDEX_TEST_MAIN(TestPASubWindowRuns)
#include "TestPASubWindowRuns.moc"
