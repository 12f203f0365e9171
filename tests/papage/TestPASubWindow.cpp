// The protocol-analyzer page on the stand-in through TestBus, without the
// main window: capture with its notes, the status bar, the search label,
// the page body through the page's operations, and a damaged body refused.

#include "PAPageFixture.h"
#include "TestHome.h"
#include "ConvertedLaPage.h"
#include "TestSuites.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "app/core/RecentFileLists.h"
#include "app/core/WorkingFolders.h"
#include "app/kit/VxTableView.h"
#include "decode/ui/cPASaveCSV.h"
#include "device/ui/PADeviceDlg.h"
#include "FakeLaCapturePage.h"
#include "decode/core/LaMeasReport.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/core/LaPageBody.h"
#include "page/ui/LaCursorMeas.h"
#include "page/ui/LaToolBar.h"
#include "device/pa/PALoggerState.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PASearch.h"
#include "papage/core/PASearchResults.h"
#include "papage/ui/PASubWindow.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/core/cProtocolStat.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/WaveformArea.h"

#include <QDir>
#include <QDockWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QComboBox>
#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QScrollBar>
#include <QTableView>
#include <QLabel>
#include <QMessageBox>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <limits>
#include <utility>

namespace
{
const char kEndless[] = "seed 5\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20 30 40 E\" gap=0-3 repeat=0\n";
} // namespace

class TestPASubWindow : public QObject
{
    Q_OBJECT

private:
    TestHome home;
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;
    // A line-level capture and its saved body, made once for the rows of
    // damagedAfterTheWaveformLeavesTheView.
    QByteArray m_lineBody;
    qint64 m_lineSamples = 0;

    static QStringList TreeTexts(QTreeWidget *tree)
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            out << QStringLiteral("%1|%2|%3").arg((*it)->text(0), (*it)->text(1), (*it)->text(2));
        return out;
    }

    // A capture of a few hundred packets, ended.
    std::unique_ptr<PASubWindow> CapturedPage(qint64 packets = 300)
    {
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->onCaptureStart();
        if (!WaitFor([&] { return page->Session()->PacketCount() > packets; }))
            return nullptr;
        page->onCaptureStopCheck();
        if (!WaitFor([&] { return !page->IsBusy(); }))
            return nullptr;
        return page;
    }

    // "Save to TXT/CSV" answered as a user would: `look` sees the dialog,
    // then the file name is typed and OK pressed.
    void ExportThroughTheDialog(PASubWindow *page, const QString &name, const std::function<void(cPASaveCSV *)> &look)
    {
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<cPASaveCSV *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answer.stop();
            look(dialog);
            dialog->cbSaveFileName->setEditText(name);
            dialog->on_bnOK_clicked();
        });
        answer.start(20);
        page->on_SaveCSV();
    }

    // TestBus's filter block: size, active, the first byte to keep.
    // What the packet table shows: the number of the page's note rows, and
    // the distinct first-column texts of the packets beside them.
    static std::pair<int, QStringList> ShownRows(PASubWindow *page)
    {
        PAPacketTable *table = page->PacketTable();
        int notes = 0;
        QStringList texts;
        for (int row = 0; row < table->RowCount(); ++row) {
            if (page->DataModel()->CopyRecord(table->RecordOfRow(row)).time == -1)
                ++notes;
            else
                texts << table->CellText(row, 1);
        }
        texts.removeDuplicates();
        return {notes, texts};
    }

    // The page saved into a body and opened from it on a new page; null
    // (with the reason logged) when either side refuses.
    std::unique_ptr<PASubWindow> SavedAndReopened(PASubWindow *page)
    {
        QByteArray body;
        {
            vXDataStream out(&body, QIODevice::WriteOnly);
            if (!page->SavePage(out, false, false, -1, -1))
                return nullptr;
            out.Finish();
        }
        std::unique_ptr<PASubWindow> reopened = BoundPage();
        vXDataStream in(&body, QIODevice::ReadOnly);
        if (!reopened->LoadPage(in, false)) {
            qWarning() << reopened->LoadError();
            return nullptr;
        }
        return reopened->ReloadAfterLoad() ? std::move(reopened) : nullptr;
    }

    // The packet rows of a page's model (every cell's text), notes left out.
    static QStringList PacketRows(PADataModel *model)
    {
        QStringList rows;
        const int note = model->NoteField() + 1;
        for (qint64 r = 0; r < model->RecordCount(); ++r) {
            if (model->DisplayText(r, note).startsWith(QLatin1String("***")))
                continue;
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->DisplayText(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // A page opened from a ".LOG" file as the main window opens one: the
    // header, then the page's load (which replays the data).
    static bool OpenLog(PASubWindow *page, const QString &path, QString *why)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        vXDataStream stream(&file);
        PageFileHeaderReader header;
        if (!header.Read(stream) || header.header().pageKind != VirtualSubWindow::ProtocolAnalyzerPage) {
            *why = header.errorString();
            return false;
        }
        page->SetOpenedFile(path, 1);
        if (!page->LoadPage(stream, false)) {
            *why = page->LoadError();
            return false;
        }
        return page->ReloadAfterLoad();
    }

    // A stand-in stream of one tick per record whose RX and TX levels
    // (bits 12 and 13) change every third record, in packets of 16 bytes;
    // captured with the waveform included, the capture ended.
    static constexpr int kLineRecords = 6000;
    static quint32 LineLevels(qint64 record) { return quint32((record / 3) % 4); }
    bool CaptureLineLevels(PASubWindow *page)
    {
        QByteArray words(4 * kLineRecords, '\0');
        for (int i = 0; i < kLineRecords; ++i) {
            quint32 w = (1u << 24) | quint32((i * 7 + 1) & 0xFF) | (LineLevels(i) << TestBusLayout::kLineBit);
            if (i % 16 == 0)
                w |= TestBusLayout::kStartBit;
            if (i % 16 == 15)
                w |= TestBusLayout::kEndBit;
            qToLittleEndian<quint32>(w, words.data() + 4 * i);
        }
        standIn.setPaStream(words);
        page->ToolBar()->SetWaveformDisplayMode(1, true, true); // the one choice of its variant: shown
        page->onCaptureStart();
        const bool captured = WaitFor([&] { return page->Session()->PacketCount() >= kLineRecords / 16; });
        page->onCaptureStopCheck();
        const bool ended = WaitFor([&] { return !page->IsBusy(); });
        standIn.setPaStream(QByteArray());
        return captured && ended;
    }

    // Every sample of two waveform stores: time and row bytes.
    static bool SameSamples(const WaveformStore &a, const WaveformStore &b)
    {
        if (a.RecordCount() != b.RecordCount() || a.BytesPerRow() != b.BytesPerRow())
            return false;
        std::vector<quint8> ra(size_t(a.BytesPerRow())), rb(size_t(b.BytesPerRow()));
        for (qint64 i = 0; i < a.RecordCount(); ++i) {
            a.GetSampleRow(i, ra.data());
            b.GetSampleRow(i, rb.data());
            if (a.TimestampAt(i) != b.TimestampAt(i) || ra != rb)
                return false;
        }
        return true;
    }

    static QByteArray ConvertedBody(PASubWindow *page)
    {
        QByteArray body;
        vXDataStream out(&body, QIODevice::WriteOnly);
        QString why;
        if (!page->WriteConvertedLaBody(out, &why) || !out.Finish()) {
            qWarning() << why;
            return QByteArray();
        }
        return body;
    }

    std::unique_ptr<PASubWindow> BoundPage() { return PAPageFixture::BoundPage(slot); }

private slots:
    void initTestCase()
    {
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        QVERIFY(home.isValid());
        QVERIFY(DecodeSpy::Register());
    }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void titleAndUnsupportedTexts()
    {
        PASubWindow page;
        page.strFilePath = QStringLiteral("C:/data/run1.VKW");
        QCOMPARE(page.GetWindowTitle(), QStringLiteral("Protocol Analyzer-run1.VKW "));
        page.fDataChanged = true;
        QCOMPARE(page.GetWindowTitle(), QStringLiteral("Protocol Analyzer-run1.VKW*"));
        QVERIFY(!page.SaveTransText(QStringLiteral("x.txt"), 0, 0, 0));
        QCOMPARE(page.PacketLabel()->text(), QStringLiteral("Packet:---"));
        QVERIFY(page.PacketLabel()->styleSheet().contains("255, 204, 153"));
    }

    void reportNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("csv") << "C:/data/run1.VKW" << false << true << "C:/data/run1.CSV";
        QTest::newRow("txt") << "C:/data/run1.VKW" << false << false << "C:/data/run1.TXT";
        QTest::newRow("dots in the folder") << "/home/u/v1.2/run" << false << true << "/home/u/v1.2/run.CSV";
        QTest::newRow("untitled") << "untitled3.VKW" << true << true
                                  << QDir(GetWorkingDirectory()).filePath(QStringLiteral("untitled3.CSV"));
        // A capture cleared the mark; the page still has only its name.
        QTest::newRow("captured, never saved") << "untitled3.VKW" << false << false
                                               << QDir(GetWorkingDirectory()).filePath(QStringLiteral("untitled3.TXT"));
    }
    void reportNames()
    {
        QFETCH(QString, path);
        QFETCH(bool, untitled);
        QFETCH(bool, csv);
        QFETCH(QString, proposed);
        PASubWindow page;
        page.strFilePath = path;
        page.fUntitled = untitled;
        QCOMPARE(page.ProposedReportName(csv), proposed);
    }

    // "Save to TXT/CSV" on a page without a main window: the dialog's file
    // gets the shown rows (a header line first) and joins the "SaveCSV"
    // recents.
    void saveCsvWritesTheShownRows()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 50; }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
        QTemporaryDir out;
        const QString name = out.filePath(QStringLiteral("packets.CSV"));
        page->ReportOptions().csv = true;
        QString proposed;
        ExportThroughTheDialog(page.get(), name, [&](cPASaveCSV *dialog) {
            proposed = dialog->cbSaveFileName->currentText();
        });
        QCOMPARE(proposed, QStringLiteral("C:/data/run1.CSV"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Rows end in a carriage return and a line feed; the detail column's
        // text has line feeds of its own.
        QCOMPARE(text.count("\r\n"), page->PacketTable()->RowCount() + 1); // the header and the rows
        const QByteArray header = text.left(text.indexOf("\r\n"));
        QCOMPARE(header.count(','), page->PacketTable()->ColumnCount()); // each header text and its comma
        QStringList recent;
        QVERIFY(ReadRecentList(QStringLiteral("SaveCSV"), recent));
        QCOMPARE(recent.value(0), name);
    }

    // The export's range between two cursors of the waveform view: the
    // dialog offers the cursors the view has, and the file holds the rows
    // from the first cursor's time to the second's.
    void saveCsvBetweenTheWaveformCursors()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = CapturedPage(50);
        QVERIFY(page);
        PAPacketTable *table = page->PacketTable();
        const auto timeOf = [&](int row) {
            return qint64(table->data(table->index(row, 0), PADataModel::TimeRole).toULongLong());
        };
        QVERIFY(timeOf(9) < timeOf(10) && timeOf(19) < timeOf(20) && timeOf(20) < timeOf(21));
        CURSOR_INFO *cursors = page->WaveArea()->CursorInfo();
        std::fill(std::begin(cursors->fCursorValid), std::end(cursors->fCursorValid), quint8(0));
        cursors->fCursorValid['C' - 'A'] = 1;
        cursors->i64CursorPos['C' - 'A'] = timeOf(10);
        cursors->fCursorValid['F' - 'A'] = 1;
        cursors->i64CursorPos['F' - 'A'] = timeOf(20);
        ReportSaveOptions &options = page->ReportOptions();
        options.rangeKind = 0;
        options.saveRange = true;
        options.from = 'C';
        options.to = 'F';
        QTemporaryDir out;
        const QString name = out.filePath(QStringLiteral("cursors.TXT"));
        QStringList offered;
        ExportThroughTheDialog(page.get(), name, [&](cPASaveCSV *dialog) {
            auto *from = dialog->findChild<QComboBox *>(QStringLiteral("m_cbRangeFrom"));
            for (int i = 0; from && i < from->count(); ++i)
                offered << from->itemText(i);
        });
        QCOMPARE(offered, QStringList({"Buffer Head", "Cursor C", "Cursor F"}));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QCOMPARE(text.count("\r\n"), 1 + 11); // the header and rows 10 to 20
        QCOMPARE(page->ReportOptions().columnCount, page->DataModel()->columnCount());
    }

    // A capture that starts over the table hides with the stored filter
    // from its first records on; over a trend graph (no rows) neither the
    // pass nor the search starts, the filter panel sits in its dock without
    // its signals, and the labels and the search fields are made for it.
    void graphModeAndTheRowPasses_data()
    {
        QTest::addColumn<bool>("graph");
        QTest::newRow("packet table") << false;
        QTest::newRow("trend graph") << true;
    }
    void graphModeAndTheRowPasses()
    {
        QFETCH(bool, graph);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = CapturedPage(100);
        QVERIFY(page);
        const QByteArray block = DecodeSpy::FilterKeepingFirstByte(0x41);
        QVERIFY(ProtocolModule_LoadFilterBlock(page->ProtocolModule(), block.constData(), 12));
        page->OnFilterApply();
        page->on_SearchChange(QStringLiteral("41"), nullptr, 1);
        PAPacketTable *table = page->PacketTable();
        const qint64 n = page->DataModel()->RecordCount();
        QVERIFY(WaitFor([&] { return table->HidePassExamined() == n; }));

        if (graph) {
            QSignalSpy labels(page.get(), &PASubWindow::ChannelLabelChanged);
            page->SetGraphMode(true);
            page->SetModel();
            QCOMPARE(labels.count(), 1);
            QVERIFY(page->FilterPanel());
            QCOMPARE(page->FilterPanel()->parentWidget()->parentWidget()->objectName(),
                     QStringLiteral("saFilterWidget"));
            auto *fields = page->ToolBar()->findChild<QComboBox *>(QStringLiteral("bnPaSearchSelect"));
            QVERIFY(fields);
            QCOMPARE(fields->count(), page->DataModel()->columnCount());
            QCOMPARE(fields->itemText(0), QStringLiteral("Search All Field  "));
            // Apply reaches nothing: the page takes no filter from the panel.
            page->SetDataChanged(false);
            page->on_m_FilterApply_clicked();
            QVERIFY(!page->fDataChanged);
        }

        QSignalSpy running(page->Session(), &PACaptureSession::Running);
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return running.count() == 1; }));
        QCOMPARE(table->ShowsAll(), graph);
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
    }

    void captureSaveAndReopen()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->resize(1020, 752);
        page->show();
        page->ToolBar()->SetWaveformDisplayMode(1, true, true); // the waveform dock
        page->onCaptureStart();
        QVERIFY(page->IsBusy());
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 2500; }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
        PADataModel *model = page->DataModel();
        const qint64 n = model->RecordCount();
        const int last = model->NoteField() + 1;
        QCOMPARE(model->DisplayText(0, last), QStringLiteral("*** Capture Started"));
        QCOMPARE(model->DisplayText(1, last), QStringLiteral("*** Demo mode")); // no serial
        QCOMPARE(model->DisplayText(n - 1, last), QStringLiteral("*** Capture Stopped"));
        QCOMPARE(page->PacketLabel()->text(), QStringLiteral("Packet: %1").arg(n - 3));
        QCOMPARE(page->PacketTable()->RowCount(), int(n));

        // A row's detail, the search label.
        page->on_SearchChange(QStringLiteral("41 42"), nullptr, 3);
        page->Search()->WaitIdle();
        page->UpdateStatusBar();
        QVERIFY2(page->SearchLabel()->text().endsWith("Packets found"), qPrintable(page->SearchLabel()->text()));
        page->on_SearchNext(true);
        QVERIFY(WaitFor([&] { return !page->DetailEdit()->toPlainText().isEmpty(); }));
        QVERIFY(page->DetailEdit()->toPlainText().contains("[Raw Data]"));

        QByteArray body;
        {
            vXDataStream out(&body, QIODevice::WriteOnly);
            QVERIFY(page->SavePage(out, false, false, -1, -1));
            out.Finish();
        }
        QCOMPARE(body.left(4), QByteArray::fromHex("65000000"));
        std::unique_ptr<PASubWindow> reopened = BoundPage();
        {
            vXDataStream in(&body, QIODevice::ReadOnly);
            QVERIFY2(reopened->LoadPage(in, false), qPrintable(reopened->LoadError()));
        }
        QVERIFY(reopened->ReloadAfterLoad());
        QCOMPARE(reopened->DataModel()->RecordCount(), n);
        QCOMPARE(reopened->DataModel()->DisplayText(n - 1, last), QStringLiteral("*** Capture Stopped"));
        // Its notes (in the first page of records and after it) are no packets.
        reopened->UpdateStatusBar();
        QCOMPARE(reopened->Session()->PacketCount(), n - 3);
        QCOMPARE(reopened->PacketLabel()->text(), QStringLiteral("Packet: %1").arg(n - 3));
        QCOMPARE(reopened->DataModel()->DisplayText(5, 3), model->DisplayText(5, 3));
        QCOMPARE(reopened->Search()->Text(), QStringLiteral("41 42"));

        // A damaged body leaves the page as it was, and says why.
        QByteArray damaged = body.left(body.size() / 2);
        vXDataStream in(&damaged, QIODevice::ReadOnly);
        QVERIFY(!reopened->LoadPage(in, false));
        QVERIFY(reopened->LoadError().startsWith("The page in the file is damaged and cannot be opened."));
        QCOMPARE(reopened->DataModel()->RecordCount(), n);
    }

    // A capture whose records carry the bus lines' levels, turned into the
    // body of a logic-analyzer page: the page's conversion settings come
    // from its parameter block and TestBus's channel map, and every sample
    // of the new page's waveform holds the levels of the record at its time.
    void convertedCaptureKeepsTheLineLevels()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        QVERIFY(!page->HasWaveformSamples());
        QVERIFY(CaptureLineLevels(page.get()));
        QVERIFY(page->HasWaveformSamples());

        const PAConversionSettings settings = page->GetConversionSettings();
        QCOMPARE(settings.protocolId, DecodeSpy::kSpyId);
        QCOMPARE(settings.sampleRate, quint64(TestBusLayout::kDefaultRate));
        QCOMPARE(settings.thresholdMv, qint16(TestBusLayout::kDefaultThreshold));
        QCOMPARE(settings.Channels(), QVector<int>({0, 1})); // RX, TX
        QCOMPARE(quint8(settings.configBlock[ProtocolConfigBlock::IncludeWaveformOffset]), quint8(1));

        ConvertedLaPage converted;
        QVERIFY2(converted.ReadFrom(page.get()), qPrintable(converted.error));
        QCOMPARE(converted.tag, qint64(20161206));
        QCOMPARE(converted.parts.zoomMode, qint64(-1));
        QCOMPARE(converted.capture.Settings().laModeId, DecodeSpy::kSpyId);
        QCOMPARE(converted.capture.Settings().thresholds[0], TestBusLayout::kDefaultThreshold);

        const WaveformStore &store = converted.la.store;
        QCOMPARE(store.RecordCount(), page->Waveform()->store.RecordCount());
        QVERIFY(store.RecordCount() > 1);
        const quint64 tick = 1000000000000ull / TestBusLayout::kDefaultRate;
        std::vector<quint8> row(store.BytesPerRow());
        for (qint64 i = 0; i < store.RecordCount(); ++i) {
            store.GetSampleRow(i, row.data());
            // The waveform's time starts at the first record.
            const qint64 record = qint64(store.TimestampAt(i) / tick);
            QVERIFY2(record >= 0 && record < kLineRecords, qPrintable(QString::number(store.TimestampAt(i))));
            QCOMPARE(quint32(row[0] & 3), LineLevels(record));
        }
    }

    // The waveform of a capture is part of the page file: a reopened page
    // shows the dock again with the same samples, waveform cursors and
    // cursor panel, and converts into the same LA page as before saving.
    void waveformSurvivesSaveAndReopen()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        QVERIFY(page->WaveformDock()->isHidden());
        QVERIFY(CaptureLineLevels(page.get()));
        QVERIFY(!page->WaveformDock()->isHidden());
        QVERIFY(!page->CursorPanel()->isHidden());
        QVERIFY(page->Waveform()->store.RecordCount() > 1);
        CURSOR_INFO &cursors = page->Waveform()->cursors.info;
        cursors.i64CursorPos[1] = 123456789;
        cursors.fCursorValid[7] = 1;
        cursors.i64CursorPos[7] = 987654321;
        CursorMeasBlock panel;
        panel.mode = CursorMeasBlock::Frequency;
        panel.cursorA[0] = 7;
        panel.cursorB[0] = 1;
        page->CursorPanel()->TakeBlock(panel);
        page->CursorPanel()->ApplyLoadedPairs();
        const QByteArray before = ConvertedBody(page.get());
        QVERIFY(!before.isEmpty());

        std::unique_ptr<PASubWindow> reopened = SavedAndReopened(page.get());
        QVERIFY(reopened);
        QVERIFY(reopened->HasWaveformSamples());
        QVERIFY(SameSamples(reopened->Waveform()->store, page->Waveform()->store));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&reopened->Waveform()->cursors.info), sizeof(CURSOR_INFO)),
                 QByteArray(reinterpret_cast<const char *>(&cursors), sizeof(CURSOR_INFO)));
        const CursorMeasBlock back = reopened->CursorPanel()->Block();
        QCOMPARE(back.mode, int(CursorMeasBlock::Frequency));
        QCOMPARE(back.cursorA[0], 7);
        QCOMPARE(back.cursorB[0], 1);
        QVERIFY(!reopened->WaveformDock()->isHidden());
        QCOMPARE(reopened->ToolBar()->GetWaveformDisplayMode(), 1);
        QCOMPARE(ConvertedBody(reopened.get()), before);

        // A swap-out and back in keeps the samples too.
        QByteArray swap;
        {
            vXDataStream out(&swap, QIODevice::WriteOnly);
            QVERIFY(reopened->SavePage(out, true, true, -1, -1));
            QVERIFY(out.Finish());
        }
        QCOMPARE(reopened->Waveform()->store.RecordCount(), qint64(0));
        {
            vXDataStream in(&swap, QIODevice::ReadOnly);
            QVERIFY2(reopened->LoadPage(in, true), qPrintable(reopened->LoadError()));
        }
        QVERIFY(reopened->ReloadAfterLoad());
        QVERIFY(SameSamples(reopened->Waveform()->store, page->Waveform()->store));
    }

    // A body damaged after its waveform section is refused whole: the view
    // keeps its own samples and cursors (here: none, a new page's), and the
    // same page opens the sound body afterwards.
    void damagedAfterTheWaveformLeavesTheView_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no end mark") << "chop 4" << "end mark";
        QTest::newRow("unknown tag for the end mark") << "tag 555" << "unknown tag 555";
        QTest::newRow("cut in the last pieces") << "chop 16" << "";
    }
    void damagedAfterTheWaveformLeavesTheView()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        if (m_lineBody.isEmpty()) {
            QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
            std::unique_ptr<PASubWindow> captured = BoundPage();
            QVERIFY(CaptureLineLevels(captured.get()));
            captured->Waveform()->cursors.info.i64CursorPos[1] = 123456789;
            m_lineSamples = captured->Waveform()->store.RecordCount();
            QVERIFY(m_lineSamples > 1);
            vXDataStream out(&m_lineBody, QIODevice::WriteOnly);
            QVERIFY(captured->SavePage(out, false, false, -1, -1));
            QVERIFY(out.Finish());
            QCOMPARE(m_lineBody.right(4), QByteArray::fromHex("e8030000"));
        }
        QByteArray bytes = m_lineBody;
        if (damage == QLatin1String("chop 4"))
            bytes.chop(4);
        else if (damage == QLatin1String("chop 16"))
            bytes.chop(16);
        else
            qToLittleEndian<qint32>(555, bytes.data() + bytes.size() - 4);

        std::unique_ptr<PASubWindow> page = BoundPage();
        const QByteArray cursors(reinterpret_cast<const char *>(&page->Waveform()->cursors.info), sizeof(CURSOR_INFO));
        {
            vXDataStream in(&bytes, QIODevice::ReadOnly);
            QVERIFY(!page->LoadPage(in, false));
        }
        QVERIFY(page->LoadError().startsWith("The page in the file is damaged and cannot be opened."));
        QVERIFY2(page->LoadError().contains(reason), qPrintable(page->LoadError()));
        QVERIFY(!page->HasWaveformSamples());
        QCOMPARE(page->Waveform()->store.RecordCount(), qint64(0));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&page->Waveform()->cursors.info), sizeof(CURSOR_INFO)),
                 cursors);
        QCOMPARE(page->DataModel()->RecordCount(), qint64(0));

        QByteArray sound = m_lineBody;
        {
            vXDataStream in(&sound, QIODevice::ReadOnly);
            QVERIFY2(page->LoadPage(in, false), qPrintable(page->LoadError()));
        }
        QVERIFY(page->ReloadAfterLoad());
        QCOMPARE(page->Waveform()->store.RecordCount(), m_lineSamples);
        QCOMPARE(page->Waveform()->cursors.info.i64CursorPos[1], qint64(123456789));
    }

    // Saving a range of rows keeps the waveform between their times (and
    // the sample in force at the first); a range from the first row to the
    // last keeps all of it.
    void waveformOfASavedRange()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        QVERIFY(CaptureLineLevels(page.get()));
        PAPacketTable *table = page->PacketTable();
        const int rows = table->RowCount();
        QVERIFY(rows > 200);
        const auto timeOf = [&](int row) {
            return quint64(table->data(table->index(row, 0), PADataModel::TimeRole).toLongLong());
        };
        const auto reopenedRange = [&](int from, int to) -> std::unique_ptr<PASubWindow> {
            QByteArray body;
            {
                vXDataStream out(&body, QIODevice::WriteOnly);
                if (!page->SavePage(out, false, false, from, to))
                    return nullptr;
                out.Finish();
            }
            std::unique_ptr<PASubWindow> reopened = BoundPage();
            vXDataStream in(&body, QIODevice::ReadOnly);
            return reopened->LoadPage(in, false) ? std::move(reopened) : nullptr;
        };
        std::unique_ptr<PASubWindow> part = reopenedRange(200, 100); // rows in either order
        QVERIFY(part);
        const WaveformStore &store = part->Waveform()->store;
        QVERIFY(store.RecordCount() > 1);
        QVERIFY(store.RecordCount() < page->Waveform()->store.RecordCount());
        QVERIFY(store.TimestampAt(0) <= timeOf(99));
        QVERIFY(store.TimestampAt(1) > timeOf(99));
        QVERIFY(store.TimestampAt(store.RecordCount() - 1) <= timeOf(199));
        std::unique_ptr<PASubWindow> whole = reopenedRange(1, rows);
        QVERIFY(whole);
        QVERIFY(SameSamples(whole->Waveform()->store, page->Waveform()->store));
    }

    // Every statistics row's name and counts, children after their row.
    static QStringList StatNames(const StatRowList &rows)
    {
        QStringList out;
        for (const PTC_STAT &row : rows) {
            out << QStringLiteral("%1|%2|%3").arg(row.Name()).arg(row.transactions).arg(row.bytes);
            out << StatNames(row.children);
        }
        return out;
    }

    // The shown rows exported as CSV into a file; empty with the reason
    // logged when the export refuses.
    static QByteArray ExportedCsv(PASubWindow *page, const QString &path)
    {
        ReportSaveOptions options;
        options.csv = true;
        options.fileName = path;
        options.lineCount = page->PacketTable()->RowCount();
        options.from = 0;
        options.to = options.lineCount - 1;
        QString why;
        if (!page->ExportReport(options, &why)) {
            qWarning() << why;
            return QByteArray();
        }
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A page file opened where no device is connected takes its columns
    // from the file and its protocol's module from the file's protocol: it
    // shows and exports the rows it was saved with, and connecting the
    // instrument later keeps them.
    void reopenedWithoutADeviceKeepsItsRows()
    {
        // Two instruments: the capture's, and a free one to connect later.
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless, DecodeSpy::kSpyId, 2),
                 qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = CapturedPage();
        QVERIFY(page);
        QTemporaryDir out;
        const QByteArray csv = ExportedCsv(page.get(), out.filePath(QStringLiteral("online.CSV")));
        QVERIFY(csv.count("\r\n") > 300);
        QByteArray body;
        {
            vXDataStream stream(&body, QIODevice::WriteOnly);
            QVERIFY(page->SavePage(stream, false, false, -1, -1));
            QVERIFY(stream.Finish());
        }

        // As the main window opens a file without a device: the header's
        // protocol, no slot, no device selection.
        PASubWindow offline;
        offline.iProtocolID = DecodeSpy::kSpyId;
        offline.strFilePath = QStringLiteral("C:/data/run1.VKW");
        {
            vXDataStream in(&body, QIODevice::ReadOnly);
            QVERIFY2(offline.LoadPage(in, false), qPrintable(offline.LoadError()));
        }
        QVERIFY(offline.ReloadAfterLoad());
        QVERIFY(!offline.Statistics().empty());
        QCOMPARE(StatNames(offline.Statistics()), StatNames(page->Statistics()));
        StatRowList stored;
        QVERIFY(offline.ProtocolSettingStore()->RestoreStats(DecodeSpy::kSpyId, &stored));
        QCOMPARE(StatNames(stored), StatNames(page->Statistics()));
        QCOMPARE(offline.DataModel()->ColumnNames(), page->DataModel()->ColumnNames());
        QCOMPARE(PacketRows(offline.DataModel()), PacketRows(page->DataModel()));
        QCOMPARE(ExportedCsv(&offline, out.filePath(QStringLiteral("offline.CSV"))), csv);

        // The toolbar's connect button: the dialog offers the free second
        // instrument and binds it.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<PADeviceDlg *>(QApplication::activeModalWidget());
            auto *button = dialog ? dialog->findChild<QPushButton *>(QStringLiteral("connectButton")) : nullptr;
            if (!button || !button->isEnabled() || button->text() != QLatin1String("Connect"))
                return;
            answer.stop();
            button->click();
        });
        answer.start(20);
        offline.onConnectDevice();
        QVERIFY(offline.iVMIndex != DeviceLib::kNoSlot && offline.iVMIndex != slot);
        QCOMPARE(offline.ProtocolSettingStore()->IndexOf(DecodeSpy::kSpyId) >= 0, true);
        QCOMPARE(PacketRows(offline.DataModel()), PacketRows(page->DataModel()));
        QCOMPARE(ExportedCsv(&offline, out.filePath(QStringLiteral("connected.CSV"))), csv);
        stored.clear();
        QVERIFY(offline.ProtocolSettingStore()->RestoreStats(DecodeSpy::kSpyId, &stored));
        QCOMPARE(StatNames(stored), StatNames(page->Statistics()));
    }

    // A page opened from its settings alone (the environment form) takes the
    // protocol's settings again: a block without a memory share gets the
    // limit on at 50 % and keeps it, a set share stays, and the statistics
    // kept for the protocol go back into the module's rows.
    void environmentRestoresTheProtocolsSettings_data()
    {
        QTest::addColumn<qint32>("percent");
        QTest::addColumn<quint8>("limitOn");
        QTest::addColumn<qint32>("wantPercent");
        QTest::addColumn<quint8>("wantLimitOn");
        QTest::newRow("no share: the default") << 0 << quint8(0) << 50 << quint8(1);
        QTest::newRow("a share of its own") << 30 << quint8(0) << 30 << quint8(0);
    }
    void environmentRestoresTheProtocolsSettings()
    {
        QFETCH(qint32, percent);
        QFETCH(quint8, limitOn);
        QFETCH(qint32, wantPercent);
        QFETCH(quint8, wantLimitOn);
        namespace Block = ProtocolConfigBlock;
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = CapturedPage();
        QVERIFY(page);
        QVERIFY(!page->Statistics().empty());
        const int id = page->iProtocolID;
        QByteArray block = page->ProtocolSettingStore()->ParamBlock(id);
        QVERIFY(block.size() >= Block::kHeaderSize);
        Block::Write<quint8>(block.data(), Block::MemoryLimitEnabledOffset, limitOn);
        Block::Write<qint32>(block.data(), Block::MemoryPercentOffset, percent);
        QVERIFY(page->ProtocolSettingStore()->SaveParamBlock(id, block.constData(), block.size()));
        QByteArray body;
        {
            vXDataStream stream(&body, QIODevice::WriteOnly);
            QVERIFY(page->SaveEnvironment(stream));
            QVERIFY(stream.Finish());
        }

        PASubWindow reopened;
        reopened.iProtocolID = id;
        {
            vXDataStream in(&body, QIODevice::ReadOnly);
            QVERIFY2(reopened.LoadPage(in, false), qPrintable(reopened.LoadError()));
        }
        const QByteArray stored = reopened.ProtocolSettingStore()->ParamBlock(id);
        QCOMPARE(Block::Read<qint32>(stored.constData(), Block::MemoryPercentOffset), wantPercent);
        QCOMPARE(Block::Read<quint8>(stored.constData(), Block::MemoryLimitEnabledOffset), wantLimitOn);
        const quint8 *module = ProtocolModule_ParamData(reopened.ProtocolModule());
        QCOMPARE(Block::Read<qint32>(module, Block::MemoryPercentOffset), wantPercent);

        // The statistics a capture left with the protocol's settings: a
        // module that still holds them keeps them once; one made anew for
        // the protocol (another protocol was selected meanwhile) takes them.
        const QStringList kept = StatNames(page->Statistics());
        for (bool madeAnew : {false, true}) {
            if (madeAnew)
                QVERIFY(ProtocolModule_Select(page->ProtocolModule(), TestBusLayout::kReportedId));
            vXDataStream in(&body, QIODevice::ReadOnly);
            QVERIFY2(page->LoadPage(in, false), qPrintable(page->LoadError()));
            StatRowList rows;
            QVERIFY(ProtocolModule_StatRows(page->ProtocolModule(), &rows));
            QCOMPARE(StatNames(rows), kept);
            QCOMPARE(StatNames(page->Statistics()), kept);
        }
    }

    // The search-result dock lists the packets found, in table order, with
    // their row numbers and cells; it follows a new search; a click on a
    // result goes to its packet.
    void searchResultDock()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = CapturedPage();
        QVERIFY(page);
        QVERIFY(page->SearchResultDock()->isHidden());
        page->on_SearchChange(QStringLiteral("41 42"), nullptr, 0);
        page->Search()->WaitIdle();
        page->ToolBar()->sig_bnShowSearchResult_clicked(true);
        QVERIFY(!page->SearchResultDock()->isHidden());
        PASearchResults *results = page->SearchResults();
        PAPacketTable *table = page->PacketTable();
        QVERIFY(page->Search()->HitCount() > 10);
        QCOMPARE(results->rowCount(), page->Search()->HitCount());
        QCOMPARE(results->columnCount(), table->ColumnCount() + 1);
        QCOMPARE(results->headerData(1, Qt::Horizontal, Qt::DisplayRole), table->headerData(0, Qt::Horizontal, Qt::DisplayRole));
        int previous = -1;
        for (int r = 0; r < results->rowCount(); ++r) {
            const int row = results->TableRowOf(r);
            QVERIFY(row > previous);
            QVERIFY(page->Search()->IsHit(row));
            QCOMPARE(results->index(r, 0).data().toInt(), row + 1);
            QCOMPARE(results->index(r, 2).data().toString(), table->CellText(row, 1));
            previous = row;
        }
        QCOMPARE(results->TableRowOf(results->rowCount()), -1);

        auto *view = page->SearchResultDock()->findChild<QTableView *>(QStringLiteral("tableView_2"));
        QVERIFY(view);
        page->DetailEdit()->clear();
        const int third = results->TableRowOf(2);
        emit view->clicked(results->index(2, 1));
        QCOMPARE(page->Table()->CurrentSourceIndex().row(), third);
        QVERIFY(!page->DetailEdit()->toPlainText().isEmpty());

        // A text no packet holds: the shown dock empties on the next tick.
        page->on_SearchChange(QStringLiteral("77 66 55"), nullptr, 0);
        page->Search()->WaitIdle();
        page->UpdateStatusBar();
        QCOMPARE(results->rowCount(), 0);
        page->ToolBar()->sig_bnShowSearchResult_clicked(false);
        QVERIFY(page->SearchResultDock()->isHidden());
    }

    // The toolbar's dock buttons show (and raise) or hide their docks.
    void dockToggles_data()
    {
        QTest::addColumn<QString>("dock");
        QTest::newRow("navigator") << "navigatorWidget";
        QTest::newRow("hide items") << "filterWidget";
        QTest::newRow("detail") << "detailWidget";
    }
    void dockToggles()
    {
        QFETCH(QString, dock);
        PASubWindow page;
        auto *widget = page.findChild<QDockWidget *>(dock);
        QVERIFY(widget);
        LaToolBar *bar = page.ToolBar();
        const auto toggle = [&](bool show) {
            if (dock == QLatin1String("navigatorWidget"))
                emit bar->sig_bnShowNavigator_clicked(show);
            else if (dock == QLatin1String("filterWidget"))
                emit bar->sig_bnShowHiteItems_clicked(show);
            else
                emit bar->sig_bnShowDetail_clicked(show);
        };
        toggle(false);
        QVERIFY(widget->isHidden());
        toggle(true);
        QVERIFY(!widget->isHidden());
    }

    // The protocol id's variant decides which waveform choices the toolbar
    // keeps, and the waveform dock follows: none for 330 alone, one (shown
    // or not) for the plain variant, all for the secondary ones.
    void firmwareVariantDecidesTheWaveform_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("330 alone") << 330u << false << 1 << 0;
        QTest::newRow("330 secondary") << 330u << true << 2 << 1;
        QTest::newRow("340 secondary") << 340u << true << 2 << 2;
        QTest::newRow("340") << 340u << false << 3 << 1;
        QTest::newRow("other id, secondary") << 1990u << true << 2 << 1;
    }
    void firmwareVariantDecidesTheWaveform()
    {
        QFETCH(uint, id);
        QFETCH(bool, secondary);
        QFETCH(int, before);
        QFETCH(int, after);
        PASubWindow page;
        page.ToolBar()->SetWaveformDisplayMode(before, true, false);
        QVERIFY(!page.WaveformDock()->isHidden());
        if (secondary)
            page.SetFWID(id, true);
        else
            page.SetFWID(id);
        QCOMPARE(page.iProtocolID, int(id));
        QCOMPARE(page.ToolBar()->GetWaveformDisplayMode(), after);
        QCOMPARE(page.WaveformDock()->isHidden(), after == 0);
    }

    // Home and End (and the toolbar's "show latest") go to the first and
    // the last row; "Copy" and the key C put the current row's cells on the
    // clipboard, each followed by ", ". During a capture "show latest"
    // makes the table follow the newest rows.
    void firstLatestAndCopy()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->resize(1020, 752);
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 200; }));
        page->on_tableView_clicked(page->PacketTable()->index(0, 0)); // the user picks a row
        page->on_ShowLatest();
        // The rows there were when "show latest" was asked for: the table
        // goes past them as the newer rows arrive.
        const int asked = page->PacketTable()->RowCount();
        QVERIFY(WaitFor([&] {
            QCoreApplication::processEvents();
            return page->Table()->ScrollBar()->value() > asked;
        }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));

        PAPacketTable *table = page->PacketTable();
        const int last = table->RowCount() - 1;
        QTest::keyClick(page.get(), Qt::Key_Home);
        QCOMPARE(page->Table()->CurrentSourceIndex().row(), 0);
        QTest::keyClick(page.get(), Qt::Key_End);
        QCOMPARE(page->Table()->CurrentSourceIndex().row(), last);
        emit page->ToolBar()->sig_bnShowLatest_clicked();
        QCOMPARE(page->Table()->CurrentSourceIndex().row(), last);

        page->ToBottom(false);
        QApplication::clipboard()->clear();
        QTest::keyClick(page.get(), Qt::Key_C);
        QStringList cells;
        for (int c = 0; c < table->ColumnCount(); ++c)
            cells << table->CellText(0, c) + QStringLiteral(", ");
        QCOMPARE(QApplication::clipboard()->text(), cells.join(QString()));
        QCOMPARE(QApplication::clipboard()->text(), table->CopyText(0));
        QAction *copy = nullptr;
        for (QAction *action : page->Table()->actions())
            copy = action->text() == QLatin1String("Copy") ? action : copy;
        QVERIFY(copy);
        page->onGotoRec(int(table->RecordOfRow(last)));
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), table->CopyText(last));
        QVERIFY(table->CopyText(last + 1).isEmpty());
    }

    // A logger run on the stand-in writes a ".LOG"; replayed, it gives the
    // rows the analyzer run of the same data gave, also when the replay
    // passes its part size and saves parts on the way.
    void loggerFileReplaysAsTheAnalyzerRun_data()
    {
        QTest::addColumn<qint64>("partRecords");
        QTest::addColumn<int>("parts");
        QTest::newRow("one page") << qint64(69836800) << 0;
        QTest::newRow("parts past a lowered limit") << qint64(2000) << 2;
    }
    void loggerFileReplaysAsTheAnalyzerRun()
    {
        QFETCH(qint64, partRecords);
        QFETCH(int, parts);
        // Three blocks of the replay's 4 MiB reads, the last one partial.
        const QByteArray words = PARunFixture::PacketWords(9 * 1024 * 1024);
        const std::vector<uint8_t> bytes(words.begin(), words.end());
        const qint64 packets = qint64(PARunFixture::Decode(bytes).size());
        QVERIFY(packets > 0);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        standIn.setPaStream(words);

        std::unique_ptr<PASubWindow> analyzer = BoundPage();
        analyzer->onCaptureStart();
        QVERIFY(WaitFor([&] { return analyzer->Session()->PacketCount() >= packets; }, 60000));
        analyzer->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !analyzer->IsBusy(); }));
        const QStringList expected = PacketRows(analyzer->DataModel());
        QCOMPARE(qint64(expected.size()), packets);
        analyzer.reset(); // lets the device go

        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        standIn.setPaStream(words);
        const QString folder = GetWorkingDirectory();
        for (const QString &old : QDir(folder).entryList({QStringLiteral("*.LOG")}, QDir::Files))
            QFile::remove(QDir(folder).filePath(old));
        std::unique_ptr<PASubWindow> logging = BoundPage();
        QByteArray block = logging->ProtocolSettingStore()->ParamBlock(logging->iProtocolID);
        ProtocolConfigBlock::Write<qint32>(block.data(), ProtocolConfigBlock::OperationModeOffset, 1);
        logging->ProtocolSettingStore()->SaveParamBlock(logging->iProtocolID, block.constData(), block.size());
        logging->onCaptureStart();
        QVERIFY(WaitFor([&] { return standIn.paDelivered(slot) >= words.size(); }, 60000));
        logging->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !logging->IsBusy(); }, 60000));
        logging.reset();
        standIn.setPaStream(QByteArray());
        const QStringList logs = QDir(folder).entryList({QStringLiteral("*.LOG")}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        const QString log = QDir(folder).filePath(logs.first());

        std::unique_ptr<PASubWindow> replay = BoundPage();
        replay->SetReplayPartRecords(partRecords);
        QStringList saved;
        int partSaves = 0;
        int finalSaves = 0;
        qint64 smallestPart = std::numeric_limits<qint64>::max();
        replay->SetPartSave([&](bool final) {
            // The final save keeps its rows on the page.
            if (final) {
                ++finalSaves;
            } else {
                saved << PacketRows(replay->DataModel());
                smallestPart = std::min(smallestPart, replay->DataModel()->RecordCount());
                ++partSaves;
            }
            return true;
        });
        QString why;
        QVERIFY2(OpenLog(replay.get(), log, &why), qPrintable(why));
        QCOMPARE(partSaves, parts);
        QCOMPARE(finalSaves, parts > 0 ? 1 : 0);
        if (parts > 0)
            QVERIFY(smallestPart > partRecords);
        PADataModel *model = replay->DataModel();
        const int note = model->NoteField() + 1;
        QCOMPARE(model->DisplayText(model->RecordCount() - 1, note), QStringLiteral("*** Capture Stopped"));
        QStringList replayed = saved + PacketRows(model);
        QStringList wanted = expected;
        if (parts > 0) {
            // A part starts its own page: its first packet has no delta to
            // the last packet of the part before.
            const auto timeOnly = [](QStringList rows) {
                for (QString &row : rows)
                    row = row.section(QLatin1Char(' '), 0, 0) + row.mid(row.indexOf(QLatin1Char('|')));
                return rows;
            };
            replayed = timeOnly(replayed);
            wanted = timeOnly(wanted);
        }
        QCOMPARE(replayed, wanted);
        QCOMPARE(replay->GetFilePath(), log.left(log.size() - 4) + QStringLiteral(".VKW"));
    }

    // A damaged ".LOG" is refused with its reason, the page keeping what it
    // held; a file cut inside its data replays what it holds.
    void damagedLoggerFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("error"); // empty: the replay runs
        QTest::newRow("foreign header tag") << "tag" << "not one this program writes";
        QTest::newRow("cut in the header") << "header" << "ends inside its logger header";
        QTest::newRow("cut in the settings") << "settings" << "damaged";
        QTest::newRow("byte count beyond the file") << "count" << "";
        QTest::newRow("partial last block") << "data" << "";
    }
    void damagedLoggerFiles()
    {
        QFETCH(QString, damage);
        QFETCH(QString, error);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        // The file's settings differ from a page's own.
        const int id = page->iProtocolID;
        QByteArray block = page->ProtocolSettingStore()->ParamBlock(id);
        ProtocolConfigBlock::Write<qint16>(block.data(), ProtocolConfigBlock::Threshold1Offset, 1234);
        page->ProtocolSettingStore()->SaveParamBlock(id, block.constData(), block.size());
        const QByteArray settings = page->LoggerSettingsBytes();
        QVERIFY(!settings.isEmpty());
        // The logger's own header, as a run leaves it in front of the data.
        page->Logger()->StartPart(true);
        QByteArray header = page->Logger()->Header();
        const QByteArray data = PARunFixture::PacketWords(64 * 1024);
        qToLittleEndian<quint64>(quint64(settings.size() + 160 + data.size()), header.data() + 88);
        QByteArray file = settings + header + data;
        const int s = settings.size();
        if (damage == "tag")
            qToLittleEndian<quint16>(5895, file.data() + s + 36);
        else if (damage == "header")
            file.truncate(s + 100);
        else if (damage == "settings")
            file.truncate(s / 2);
        else if (damage == "count")
            qToLittleEndian<quint64>(quint64(1) << 40, file.data() + s + 88);
        else if (damage == "data")
            file.chop(4 * 1024 + 3);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LogTB_210101_000000.LOG"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        out.close();

        // The page holds a capture before.
        std::unique_ptr<PASubWindow> target = CapturedPage(50);
        QVERIFY(target);
        const QStringList before = PacketRows(target->DataModel());
        QString why;
        const bool opened = OpenLog(target.get(), path, &why);
        if (!error.isEmpty()) {
            QVERIFY(!opened);
            QVERIFY2(why.contains(error), qPrintable(why));
            QVERIFY(why.startsWith("The page in the file is damaged and cannot be opened."));
            QCOMPARE(PacketRows(target->DataModel()), before);
            QCOMPARE(target->GetConversionSettings().thresholdMv, qint16(TestBusLayout::kDefaultThreshold));
            return;
        }
        QVERIFY2(opened, qPrintable(why));
        const std::vector<uint8_t> words(file.begin() + s + 160, file.end());
        const QStringList rows = PacketRows(target->DataModel());
        QCOMPARE(qint64(rows.size()), qint64(PARunFixture::Decode(words).size()));
        QVERIFY(!rows.isEmpty());
    }

    // The configuration button: OK stores the chosen operation mode in the
    // protocol's block, the module takes it and the toolbar names the mode;
    // Cancel keeps everything.
    void memorySettingStoresTheMode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("logger, OK") << "bnOK" << 1 << " Protocol Logger ";
        QTest::newRow("logger, Cancel") << "bnCancel" << 0 << "";
    }
    void memorySettingStoresTheMode()
    {
        QFETCH(QString, button);
        QFETCH(qint32, mode);
        QFETCH(QString, caption);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        auto *modeButton = page->ToolBar()->findChild<QAbstractButton *>(QStringLiteral("bnPaMemory"));
        QVERIFY(modeButton);
        const QString before = modeButton->text();
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->findChild<QAbstractButton *>(QStringLiteral("m_OP_Logger")))
                return;
            answer.stop();
            dialog->findChild<QAbstractButton *>(QStringLiteral("m_OP_Logger"))->click();
            dialog->findChild<QAbstractButton *>(button)->click();
        });
        answer.start(20);
        page->onMemorySetting();
        const int id = page->iProtocolID;
        const QByteArray stored = page->ProtocolSettingStore()->ParamBlock(id);
        QCOMPARE(ProtocolConfigBlock::Read<qint32>(stored.constData(), ProtocolConfigBlock::OperationModeOffset), mode);
        const quint8 *module = ProtocolModule_ParamData(page->ProtocolModule());
        QCOMPARE(ProtocolConfigBlock::Read<qint32>(module, ProtocolConfigBlock::OperationModeOffset), mode);
        QCOMPARE(modeButton->text(), caption.isEmpty() ? before : caption);
    }

    // The protocol button: OK starts the page over on the stored settings
    // (changed, the detail and statistics cleared, the protocol's name);
    // either way the filter panel is made again from the stored filter.
    void protocolSettingEnds_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << "okButton" << true;
        QTest::newRow("Cancel") << "CancelButton" << false;
    }
    void protocolSettingEnds()
    {
        QFETCH(QString, button);
        QFETCH(bool, accepted);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = CapturedPage(100);
        QVERIFY(page);
        page->on_tableView_clicked(page->PacketTable()->index(5, 0));
        QVERIFY(!page->DetailEdit()->toPlainText().isEmpty());
        QVERIFY(page->NavTree()->topLevelItemCount() > 0);
        page->SetDataChanged(false);
        const QPointer<cCommonFilterDlg> panel = page->FilterPanel();
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            auto *b = dialog ? dialog->findChild<QAbstractButton *>(button) : nullptr;
            if (!b)
                return;
            answer.stop();
            b->click();
        });
        answer.start(20);
        page->onProtocolSetting();
        QCOMPARE(page->fDataChanged, accepted);
        QCOMPARE(page->DetailEdit()->toPlainText().isEmpty(), accepted);
        QCOMPARE(page->NavTree()->topLevelItemCount() == 0, accepted);
        // Either way a new panel over the stored filter: the dialog made
        // the module's objects (its filter among them) anew.
        QVERIFY(panel.isNull());
        QVERIFY(page->FilterPanel());
    }

    void hideItemsWithTheModulesFilter()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 100; }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
        const QByteArray block = DecodeSpy::FilterKeepingFirstByte(0x41);
        QVERIFY(ProtocolModule_LoadFilterBlock(page->ProtocolModule(), block.constData(), 12));
        page->OnFilterApply();
        PAPacketTable *table = page->PacketTable();
        const qint64 n = page->DataModel()->RecordCount();
        QVERIFY(WaitFor([&] { return table->HidePassExamined() == n; }));
        table->Refresh();
        // The filter names packets: the notes (start, demo mode, stop) stay.
        QVERIFY(table->RowCount() > 10 && table->RowCount() < n / 2 + 4);
        QCOMPARE(table->RecordOfRow(0), qint64(0));
        QCOMPARE(ShownRows(page.get()), std::make_pair(3, QStringList{"41 "}));
        QCOMPARE(page->ProtocolSettingStore()->FilterBlock(page->iProtocolID), block);
        const int shown = table->RowCount();

        // Around a save job the pass and the search stop and the table lets
        // go of its model; afterwards both start over and the table is back.
        page->on_SearchChange(QStringLiteral("41"), nullptr, 1);
        page->OnFilterApply(); // a pass that is still under way, most likely
        page->BreakBackgroundThread();
        QVERIFY(!page->Table()->SourceModel());
        page->ResumeAfterSave();
        QCOMPARE(page->Table()->SourceModel(), static_cast<QAbstractItemModel *>(table));
        QVERIFY(WaitFor([&] { return table->HidePassExamined() == n; }));
        table->Refresh();
        QCOMPARE(table->RowCount(), shown);
        page->Search()->WaitIdle();
        QCOMPARE(page->Search()->Text(), QStringLiteral("41"));
        page->OnFilterClear();
        QCOMPARE(table->RowCount(), int(n));
    }

    // With Hide Items on, a capture's packets that pass come into the table
    // while it runs, as all of them do without it (the pass over the
    // records caught up with the first note and slept until Stop).
    void hideItemsFollowTheCapture()
    {
        // Endless, at a pace the run outlasts the test's look.
        const QString paced = QStringLiteral("pa-pace 40000\n") + QLatin1String(kEndless);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, paced), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        const QByteArray block = DecodeSpy::FilterKeepingFirstByte(0x41);
        QVERIFY(ProtocolModule_LoadFilterBlock(page->ProtocolModule(), block.constData(), 12));
        page->OnFilterApply();
        page->onCaptureStart();
        PAPacketTable *table = page->PacketTable();
        const bool shown = WaitFor([&] { return table->RowCount() > 10; });
        const bool running = page->IsBusy();
        const int rows = table->RowCount();
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
        QVERIFY2(shown && running, qPrintable(QStringLiteral("%1 rows while the capture ran, %2 packets")
                                                  .arg(rows)
                                                  .arg(page->Session()->PacketCount())));
        // Only the packets the filter leaves.
        QCOMPARE(ShownRows(page.get()).second, QStringList{"41 "});
    }

    // The navigator shows the module's statistics of the capture; the
    // statistics tree the children of the navigator's row; a click on one
    // goes to the first packet it counts. A reopened page shows the file's
    // statistics and keeps them through its next save.
    void statisticsOfTheCapture()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = CapturedPage();
        QVERIFY(page);
        const StatRowList &rows = page->Statistics();
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(int(rows[0].children.size()), 2);
        const PTC_STAT &a = rows[0].children[0], &b = rows[0].children[1];
        QCOMPARE(rows[0].transactions, a.transactions + b.transactions);
        QCOMPARE(rows[0].bytes, a.bytes + b.bytes);
        QCOMPARE(qint64(rows[0].transactions), page->Session()->PacketCount());
        // (The packet the stop cuts short counts its bytes so far.)
        QVERIFY(a.bytes > 3 * (a.transactions - 1) && b.bytes > 4 * (b.transactions - 1));
        const QStringList nav = TreeTexts(page->NavTree());
        const auto text = [](const PTC_STAT &row) {
            return QStringLiteral("%1|%2|%3").arg(row.Name()).arg(row.transactions).arg(row.bytes);
        };
        QCOMPARE(nav, QStringList({text(rows[0]), text(a), text(b)}));
        QCOMPARE(a.Name(), QStringLiteral("0x41"));
        QCOMPARE(b.Name(), QStringLiteral("0x10"));
        QCOMPARE(page->StatTree()->topLevelItemCount(), 0);
        page->NavTree()->setCurrentItem(page->NavTree()->topLevelItem(0));
        QCOMPARE(TreeTexts(page->StatTree()), nav.mid(1));

        PAPacketTable *table = page->PacketTable();
        QTreeWidgetItem *tens = page->StatTree()->topLevelItem(1);
        emit page->StatTree()->itemClicked(tens, 0);
        const int row = page->Table()->CurrentSourceIndex().row();
        QCOMPARE(table->RecordOfRow(row), qint64(rows[0].children[1].records.first()));
        QCOMPARE(table->CellText(row, 1), QStringLiteral("10 "));
        QVERIFY(page->DetailEdit()->toPlainText().contains("[Raw Data]"));

        std::unique_ptr<PASubWindow> reopened = SavedAndReopened(page.get());
        QVERIFY(reopened);
        QCOMPARE(TreeTexts(reopened->NavTree()), nav);
        // Its module never counted these packets: the page saves the
        // statistics it shows.
        std::unique_ptr<PASubWindow> third = SavedAndReopened(reopened.get());
        QVERIFY(third);
        QCOMPARE(TreeTexts(third->NavTree()), nav);
    }

    // The protocol's own panel in the hide-items dock: Apply is offered for
    // unapplied edits, writes the panel into the module's filter before the
    // page hides the records; Clear shows them all again and stores the
    // filter switched off; a second Clear does nothing.
    void hideItemsPanel()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = CapturedPage();
        QVERIFY(page);
        QPointer<cCommonFilterDlg> panel = page->FilterPanel();
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget()->parentWidget()->objectName(), QStringLiteral("saFilterWidget"));
        QPushButton *apply = page->FilterApplyButton();
        page->UpdateStatusBar();
        QVERIFY(!apply->isEnabled());

        panel->findChild<QCheckBox *>()->setChecked(true);
        QTest::keyClicks(panel->findChild<QLineEdit *>(), QStringLiteral("41"));
        page->UpdateStatusBar();
        QVERIFY(apply->isEnabled());
        QCOMPARE(apply->styleSheet(), QStringLiteral("background:rgb(204, 255, 204)"));

        QTest::mouseClick(apply, Qt::LeftButton);
        PAPacketTable *table = page->PacketTable();
        const qint64 n = page->DataModel()->RecordCount();
        QVERIFY(WaitFor([&] { return table->HidePassExamined() == n; }));
        table->Refresh();
        QVERIFY(table->RowCount() > 10 && table->RowCount() < n / 2 + 4);
        QCOMPARE(ShownRows(page.get()), std::make_pair(3, QStringList{"41 "}));
        const QByteArray stored = page->ProtocolSettingStore()->FilterBlock(page->iProtocolID);
        QCOMPARE(qFromLittleEndian<qint32>(stored.constData() + 4), 1);
        QCOMPARE(qFromLittleEndian<qint32>(stored.constData() + 8), 0x41);
        page->UpdateStatusBar();
        QVERIFY(!apply->isEnabled());
        QCOMPARE(apply->styleSheet(), QString());
        QVERIFY(page->HideItemsBar()->isHidden()); // the pass has caught up
        const int shown = table->RowCount();

        // A reopened page hides the same records with the file's filter.
        std::unique_ptr<PASubWindow> reopened = SavedAndReopened(page.get());
        QVERIFY(reopened);
        PAPacketTable *again = reopened->PacketTable();
        QVERIFY(WaitFor([&] { return again->HidePassExamined() == n; }));
        again->Refresh();
        QCOMPARE(again->RowCount(), shown);
        QCOMPARE(reopened->FilterPanel()->findChild<QLineEdit *>()->text(), QStringLiteral("41"));

        QSignalSpy changed(page.get(), &VirtualSubWindow::sig_DataChange);
        QTest::mouseClick(page->FilterClearButton(), Qt::LeftButton);
        QCOMPARE(table->RowCount(), int(n));
        QCOMPARE(changed.count(), 1);
        const QByteArray cleared = page->ProtocolSettingStore()->FilterBlock(page->iProtocolID);
        QCOMPARE(qFromLittleEndian<qint32>(cleared.constData() + 4), 0);
        QVERIFY(panel->findChild<QLineEdit *>()->text().isEmpty());
        QTest::mouseClick(page->FilterClearButton(), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);

        // A new protocol's panel replaces the old one; Apply reaches the new
        // panel and the page once each.
        page->ResetFilterSettings();
        QVERIFY(!panel);
        QVERIFY(page->FilterPanel());
        QSignalSpy applied(page.get(), &PASubWindow::sig_FilterApplyClick);
        page->FilterPanel()->findChild<QCheckBox *>()->setChecked(true);
        QTest::keyClicks(page->FilterPanel()->findChild<QLineEdit *>(), QStringLiteral("10"));
        page->UpdateStatusBar();
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        QVERIFY(WaitFor([&] { return table->HidePassExamined() == n; }));
        table->Refresh();
        QVERIFY(table->RowCount() > 10);
        QCOMPARE(ShownRows(page.get()), std::make_pair(3, QStringList{"10 "}));
    }

    // The status timer's ticks during a run make no call on the slot: each
    // call would end the life of the queue block the capture loop is
    // writing (freed memory under the loop's copy).
    void watchdogLeavesTheRunsQueueBlocks()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 100; }));
        const qint64 before = standIn.foreignBlockEnds(slot);
        for (int tick = 0; tick < 40; ++tick) {
            page->on_ChechVMConnect();
            QTest::qWait(2);
        }
        QCOMPARE(standIn.foreignBlockEnds(slot), before);
        QVERIFY(page->IsBusy());
        QCOMPARE(page->iVMIndex, slot);
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
        QCOMPARE(page->iVMIndex, slot);
    }

    // Closing a changed page during a capture: the capture ends first with
    // its note, the question about the changes comes after ("No" closes
    // without saving), and the device is let go.
    void closeDuringACaptureEndsItFirst()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->show();
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 100; }));
        QVERIFY(page->fDataChanged);
        QString asked;
        bool runningWhenAsked = true;
        // The question is answered once it shows; the close waits for the
        // capture in an event loop of its own, so the answer is polled.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            asked = box->text() + "|" + box->informativeText();
            runningWhenAsked = page->IsBusy();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == QLatin1String("No"))
                    button->click();
            }
        });
        answer.start(20);
        QVERIFY(page->close());
        QCOMPARE(asked, QStringLiteral("Save Change to...                                 |C:/data/run1.VKW"));
        QVERIFY(!runningWhenAsked);
        QVERIFY(!page->IsBusy());
        PADataModel *model = page->DataModel();
        QCOMPARE(model->DisplayText(model->RecordCount() - 1, model->NoteField() + 1),
                 QStringLiteral("*** Capture Stopped"));
        QCOMPARE(page->iVMIndex, 10);
    }

    // A new page keeps the protocol module's filter block for its protocol,
    // as it keeps its parameter block: the one its page file saves.
    void newPageKeepsTheModulesFilterBlock()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        QByteArray module(cProtocolSettingStore::kFilterBufferSize, 0);
        module.truncate(ProtocolModule_GetFilterBlock(page->ProtocolModule(), module.data(), module.size()));
        QVERIFY(module.size() >= 8);
        QCOMPARE(qFromLittleEndian<qint32>(module.constData()), qint32(module.size()));
        QCOMPARE(page->ProtocolSettingStore()->FilterBlock(page->iProtocolID), module);
    }

    // The status bar names the page's instrument and its connection from
    // the page's first tick, as the main window binds a new page (serial
    // and connection type), and follows it: an instrument unplugged while
    // no capture runs shows as disconnected on the next tick, and the count
    // of the packets kept turns orange.
    void statusNamesTheInstrument()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page(new PASubWindow);
        page->iVMIndex = slot;
        page->iProtocolID = DecodeSpy::kSpyId;
        page->strDeviceSN = QStringLiteral("TB-1");
        page->iUsbType = 3;
        page->OnDeviceSelected();
        QCOMPARE(page->DeviceLabel()->text(), QStringLiteral("SN:TB-1 (USB 3.0)"));
        QCOMPARE(page->ConnectionLabel()->text(), QStringLiteral("Connected"));
        QVERIFY(page->PacketLabel()->styleSheet().contains("204, 255, 204"));
        page->on_ChechVMConnect();
        QCOMPARE(page->DeviceLabel()->text(), QStringLiteral("SN:TB-1 (USB 3.0)"));

        standIn.setAttached(0, false);
        page->on_ChechVMConnect();
        QCOMPARE(page->iVMIndex, 10);
        QCOMPARE(page->ConnectionLabel()->text(), QStringLiteral("Disconnected"));
        QCOMPARE(page->DeviceLabel()->text(), QStringLiteral("------"));
        QVERIFY(page->PacketLabel()->styleSheet().contains("255, 204, 153"));
        QVERIFY(!page->CaptureEndBox());
    }

    void unplugEndsTheCapture()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->strDeviceSN = QStringLiteral("TB-1");
        page->iUsbType = 3;
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 10; }));
        standIn.setAttached(0, false);
        QElapsedTimer timer;
        timer.start();
        page->StartStatusTimer();
        QVERIFY(WaitFor([&] { return !page->IsBusy() && page->iVMIndex == 10; }, 5000));
        QVERIFY2(timer.elapsed() < 1100 + 500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(page->iVMIndex, 10);
        PADataModel *model = page->DataModel();
        QCOMPARE(model->DisplayText(model->RecordCount() - 1, model->NoteField() + 1),
                 QStringLiteral("*** Device Lost!!"));
        page->UpdateStatusBar();
        QVERIFY(page->PacketLabel()->text().startsWith("Packet: "));
        QVERIFY(page->PacketLabel()->styleSheet().contains("255, 204, 153"));
        QCOMPARE(page->ConnectionLabel()->text(), QStringLiteral("Disconnected"));
        // Said in a message too: the note row may lie out of sight.
        QVERIFY(page->CaptureEndBox());
        QVERIFY(page->CaptureEndBox()->isVisible());
        QVERIFY2(page->CaptureEndBox()->text().contains("TB-1 was unplugged during the capture"),
                 qPrintable(page->CaptureEndBox()->text()));
        page->CaptureEndBox()->close();
    }
};

LUMIDEX_TEST_MAIN(TestPASubWindow)
#include "TestPASubWindow.moc"
