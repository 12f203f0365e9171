// The protocol-analyzer page's table side and its waveform labels on the
// stand-in through TestBus: the labels the view gets for each
// include-waveform choice (and the converted LA page with them), the table's
// keys and scroll bar, the packet hint, and the search field list.

#include "PAPageFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "ConvertedLaPage.h"
#include "app/kit/VxLimitItemModel.h"
#include "app/kit/VxTableView.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PASearch.h"
#include "papage/core/PATableNavigation.h"
#include "papage/ui/PASubWindow.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/WaveformArea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QtEndian>
#include <QtTest>

namespace
{
const char kEndless[] = "seed 5\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20 30 40 E\" gap=0-3 repeat=0\n";
} // namespace

class TestPASubWindowTable : public QObject
{
    Q_OBJECT

private:
    TestHome home;
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;

    std::unique_ptr<PASubWindow> BoundPage()
    {
        std::unique_ptr<PASubWindow> page(new PASubWindow);
        page->iVMIndex = slot;
        page->iProtocolID = DecodeSpy::kSpyId;
        page->OnDeviceSelected();
        return page;
    }

    // A capture of packets of 32 records whose RX line toggles every fourth
    // record and whose TX line every sixteenth, with the waveform included;
    // ended.
    bool CaptureClockedLines(PASubWindow *page)
    {
        constexpr int kRecords = 4096;
        QByteArray words(4 * kRecords, '\0');
        for (int i = 0; i < kRecords; ++i) {
            const quint32 levels = quint32((i / 4) & 1) | (quint32((i / 16) & 1) << 1);
            quint32 w = (1u << 24) | quint32(0x41 + (i & 7)) | (levels << TestBusLayout::kLineBit);
            if (i % 32 == 0)
                w |= TestBusLayout::kStartBit;
            if (i % 32 == 31)
                w |= TestBusLayout::kEndBit;
            qToLittleEndian<quint32>(w, words.data() + 4 * i);
        }
        standIn.setPaStream(words);
        page->ToolBar()->SetWaveformDisplayMode(1, true, true);
        page->onCaptureStart();
        const bool captured = WaitFor([&] { return page->Session()->PacketCount() >= kRecords / 32; });
        page->onCaptureStopCheck();
        const bool ended = WaitFor([&] { return !page->IsBusy(); });
        standIn.setPaStream(QByteArray());
        return captured && ended;
    }


private slots:
    void initTestCase()
    {
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        QVERIFY(home.isValid());
        QVERIFY(DecodeSpy::Register());
    }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    // TestBus writes one raw descriptor (its two lines, RX and TX) and no
    // decoded bus: choices 1 and 2 give one label showing both lines,
    // choice 3 none. The converted LA page takes the view's labels.
    void waveformLabelsOfTheCapture_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("labels");
        QTest::newRow("raw and decoded") << 1 << 1;
        QTest::newRow("raw") << 2 << 1;
        QTest::newRow("decoded") << 3 << 0;
    }
    void waveformLabelsOfTheCapture()
    {
        QFETCH(int, choice);
        QFETCH(int, labels);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        QVERIFY(!page->NeedRepaint());
        page->resize(1020, 752);
        page->show();
        QVERIFY(CaptureClockedLines(page.get()));
        QVERIFY(page->NeedRepaint());
        QVERIFY(page->HasWaveformSamples());
        const WaveformLabels &view = page->Waveform()->labels;
        // The capture's start gave the labels of choice 1.
        QCOMPARE(view.Count(), 1);
        page->on_IncludeWavefrom(choice, true, false);
        QCOMPARE(view.Count(), labels);
        for (int i = 0; i < labels; ++i) {
            QCOMPARE(view.Label(i).iLabelType, int(LABEL_DECODE));
            QCOMPARE(WaveformLabels::NameOf(view.Label(i)), QStringLiteral("Decode"));
            QCOMPARE(view.DrawnChannels(i), QVector<qint32>({0, 1}));
        }
        // Without "labels changed" or "refresh" the labels stay.
        page->on_IncludeWavefrom(1, false, false);
        QCOMPARE(view.Count(), labels);

        ConvertedLaPage converted;
        QVERIFY2(converted.ReadFrom(page.get()), qPrintable(converted.error));
        const WaveformLabels &la = converted.la.labels;
        QCOMPARE(la.Count(), labels);
        for (int i = 0; i < labels; ++i) {
            QCOMPARE(la.Label(i).iLabelType, int(LABEL_DECODE));
            QCOMPARE(WaveformLabels::NameOf(la.Label(i)), QStringLiteral("Decode"));
        }

        if (choice == 1) {
            // A row's detail and the dock with the traces of the bus lines.
            page->on_tableView_clicked(page->PacketTable()->index(4, 0));
            QVERIFY(!page->DetailEdit()->toPlainText().isEmpty());
            // The view zoomed in until the capture's lines fill it.
            WaveformAreaModel *wave = page->Waveform();
            const quint64 end = wave->store.TimestampAt(wave->store.RecordCount() - 1);
            for (int i = 0; i < 30 && wave->axis.displayWidth > end / 16; ++i)
                page->WaveArea()->ZoomInButton()->click();
            QVERIFY(wave->axis.displayWidth <= end / 16);
            page->resizeDocks({page->WaveformDock()}, {260}, Qt::Vertical);
            QCoreApplication::processEvents();
            QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
            QVERIFY(page->grab().save(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-page-capture.png")));
        }
    }

    // Shown the first time, the waveform dock has room for several rows,
    // not its one-row minimum; shown again, it keeps the user's height.
    void waveformDockOpensWithRoom()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->resize(1020, 752);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QDockWidget *dock = page->WaveformDock();
        QVERIFY(dock->isHidden());
        page->on_IncludeWavefrom(1, true, false);
        QCoreApplication::processEvents();
        QVERIFY(dock->isVisible());
        QVERIFY2(dock->height() >= page->height() / 4,
                 qPrintable(QStringLiteral("%1 of %2 pixels").arg(dock->height()).arg(page->height())));
        page->resizeDocks({dock}, {200}, Qt::Vertical);
        QCoreApplication::processEvents();
        const int chosen = dock->height();
        page->on_IncludeWavefrom(0, false, false);
        page->on_IncludeWavefrom(1, false, false);
        QCoreApplication::processEvents();
        QCOMPARE(dock->height(), chosen);
    }

    // The keys on the table move the current row over the whole table (the
    // inner view holds only the rows in view) and stop the table following
    // the newest rows; the scroll bar's actions do the same.
    void tableKeysAndScrollBar()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->resize(1020, 752);
        page->show();
        QVERIFY(CaptureClockedLines(page.get()));
        VxTableView *table = page->Table();
        QTableView *inner = table->InnerView();
        const int rows = page->PacketTable()->RowCount();
        const int pageRows = table->VisibleRowCount();
        QVERIFY(rows > 3 * pageRows);
        auto row = [&] { return table->CurrentSourceIndex().row(); };

        page->ToBottom(false);
        QCOMPARE(row(), 0);
        QTest::keyClick(inner, Qt::Key_Up);
        QCOMPARE(row(), 0);
        QTest::keyClick(inner, Qt::Key_Down);
        QCOMPARE(row(), 1);
        QTest::keyClick(inner, Qt::Key_PageDown); // to the last row in view: the view stays
        QCOMPARE(row(), pageRows - 1);
        QCOMPARE(table->ScrollBar()->value(), 0);
        QTest::keyClick(inner, Qt::Key_PageDown); // a page further
        QCOMPARE(row(), 2 * pageRows - 1);
        QCOMPARE(table->ScrollBar()->value(), pageRows);
        QTest::keyClick(inner, Qt::Key_PageUp);
        QCOMPARE(row(), pageRows);
        QTest::keyClick(inner, Qt::Key_End);
        QCOMPARE(row(), rows - 1);
        QTest::keyClick(inner, Qt::Key_PageDown);
        QCOMPARE(row(), rows - 1);
        QCOMPARE(table->ScrollBar()->value(), table->ScrollBar()->maximum());
        // The key's row is the clicked row: its detail shows.
        QVERIFY(!page->DetailEdit()->toPlainText().isEmpty());
        QTest::keyClick(inner, Qt::Key_Home);
        QCOMPARE(row(), 0);

        // A tab-view index selects and shows its row.
        page->on_SetTabViewIndex(page->PacketTable()->index(rows / 2, 1));
        QCOMPARE(row(), rows / 2);
        QVERIFY(!page->AutoScroll());

        // During a capture: the scroll bar's action stops the following, a
        // release at the end follows again.
        page->onCaptureStart();
        QVERIFY(page->AutoScroll());
        page->OnScrollBarTriggered(QAbstractSlider::SliderSingleStepAdd);
        QVERIFY(!page->AutoScroll());
        table->ScrollBar()->setValue(table->ScrollBar()->maximum());
        page->OnScrollBarRelease();
        QVERIFY(page->AutoScroll());
        page->OnScrollBarPress();
        QVERIFY(!page->AutoScroll());
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 10; }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
    }

    // The table follows a capture while it runs: the rows that came are in
    // the table's window before the capture ends, the scroll bar spans them
    // and the newest rows are in view. A row the user picks stops the
    // following, "To bottom" brings it back, and the capture's end shows
    // the last rows with the stop note.
    void rowsShowWhileCapturing()
    {
        // Endless, at a pace the run outlasts the test's look.
        const QString paced = QStringLiteral("pa-pace 40000\n") + QLatin1String(kEndless);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, paced), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->resize(1020, 752);
        page->show();
        // The page is laid out while its table is empty, as a new page of the
        // main window is.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QCoreApplication::processEvents();
        VxTableView *table = page->Table();
        page->onCaptureStart();
        QVERIFY(page->AutoScroll());
        const int pageRows = table->VisibleRowCount();
        const bool following = WaitFor([&] {
            return table->WindowModel()->rowCount() == pageRows &&
                   table->ScrollBar()->maximum() > 2 * pageRows &&
                   table->ScrollBar()->value() == table->ScrollBar()->maximum();
        });
        const int shown = table->WindowModel()->rowCount();
        const int range = table->ScrollBar()->maximum();
        const bool running = page->IsBusy();
        QVERIFY2(following && running,
                 qPrintable(QStringLiteral("%1 rows in view of %2, scroll range %3; %4 packets")
                                .arg(shown)
                                .arg(pageRows)
                                .arg(range)
                                .arg(page->Session()->PacketCount())));
        const auto atTheEnd = [&] {
            return table->ScrollBar()->value() == table->ScrollBar()->maximum() &&
                   table->WindowModel()->SourceRow(table->WindowModel()->rowCount() - 1) ==
                       page->PacketTable()->RowCount() - 1;
        };
        page->on_tableView_clicked(page->PacketTable()->index(0, 0));
        QVERIFY(!page->AutoScroll());
        QVERIFY(WaitFor([&] { return table->ScrollBar()->value() < table->ScrollBar()->maximum(); }));
        emit page->ToolBar()->sig_bnShowLatest_clicked();
        QVERIFY(page->AutoScroll());
        QVERIFY(WaitFor([&] { return atTheEnd(); }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
        QVERIFY2(atTheEnd(), qPrintable(QStringLiteral("row %1 of %2 at the window's end, scroll %3 of %4")
                                             .arg(table->WindowModel()->SourceRow(table->WindowModel()->rowCount() - 1))
                                             .arg(page->PacketTable()->RowCount())
                                             .arg(table->ScrollBar()->value())
                                             .arg(table->ScrollBar()->maximum())));
        PADataModel *model = page->DataModel();
        QCOMPARE(model->DisplayText(model->RecordCount() - 1, model->NoteField() + 1),
                 QStringLiteral("*** Capture Stopped"));
    }

    // A file job of the main window (a save; a load or a swap) lets go of
    // the table's model while it reads the records: afterwards the columns
    // are as wide as before, the protocol's widths and the one the user
    // dragged.
    void columnWidthsOutlastAFileJob_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("load or swap") << false;
    }
    void columnWidthsOutlastAFileJob()
    {
        QFETCH(bool, save);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->show();
        QTableView *inner = page->Table()->InnerView();
        const int columns = ProtocolModule_FieldCount(page->ProtocolModule());
        QVERIFY(columns > 2);
        inner->horizontalHeader()->resizeSection(1, 333);
        QList<int> before;
        for (int c = 0; c < columns; ++c)
            before << inner->columnWidth(c);
        QCOMPARE(before[0], ProtocolModule_FieldWidth(page->ProtocolModule(), 0));
        if (save) {
            page->BreakBackgroundThread();
            page->ResumeAfterSave();
        } else {
            page->DetachTableModel();
            page->AttachTableModel();
        }
        QCOMPARE(page->Table()->SourceModel(), static_cast<QAbstractItemModel *>(page->PacketTable()));
        QList<int> after;
        for (int c = 0; c < columns; ++c)
            after << inner->columnWidth(c);
        QCOMPARE(after, before);
    }

    // The hint of a packet over its "Data" cell, after the delay; none over
    // other columns.
    void packetHint()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        page->show();
        QVERIFY(CaptureClockedLines(page.get()));
        // The stop's wait dialog had the focus: the hint is for the page
        // the pointer is over.
        QApplication::setActiveWindow(page.get());
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        PAPacketTable *table = page->PacketTable();
        int data = -1;
        for (int c = 0; c < table->columnCount(); ++c)
            data = table->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == "Data" ? c : data;
        QVERIFY(data > 0);
        const int row = 5;
        const QString detail =
            table->data(table->index(row, page->DataModel()->DetailColumn()), PADataModel::DetailRole).toString();
        QVERIFY(!detail.isEmpty());

        page->on_tableView_entered(table->index(row, 0));
        QTest::qWait(700);
        QVERIFY(page->LastHintText().isEmpty());
        page->on_tableView_entered(table->index(row + 1, data));
        QVERIFY(page->LastHintText().isEmpty()); // not before the delay
        QTRY_COMPARE_WITH_TIMEOUT(page->LastHintText(),
                                  PATableNavigation::HintText(table->data(table->index(row + 1, page->DataModel()->DetailColumn()),
                                                                          PADataModel::DetailRole)
                                                                  .toString()),
                                  3000);
    }

    // The toolbar's field list names every column after the time; a field
    // restricts the search to it.
    void searchFieldList()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = BoundPage();
        QComboBox *fields = PAPageFixture::SearchFields(page.get());
        QVERIFY(fields);
        PADataModel *model = page->DataModel();
        QStringList expected{QStringLiteral("Search All Field  ")};
        for (int c = 1; c < model->columnCount(); ++c)
            expected << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QStringList shown;
        for (int i = 0; i < fields->count(); ++i)
            shown << fields->itemText(i);
        QCOMPARE(shown, expected);
        QVERIFY(expected.size() > 3);

        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 300; }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));

        // "42 43" is in the data of every other packet, never in its first
        // byte.
        const int dataField = expected.indexOf(QStringLiteral("Data"));
        const int firstField = expected.indexOf(QStringLiteral("First"));
        QVERIFY(dataField > 0 && firstField > 0);
        struct Case
        {
            int field;
            bool found;
        };
        for (const Case &c : {Case{0, true}, Case{dataField, true}, Case{firstField, false}}) {
            page->on_SearchChange(QStringLiteral("42 43"), nullptr, c.field);
            page->Search()->WaitIdle();
            int hit = -1;
            QCOMPARE(page->Search()->FindNext(-1, &hit), c.found);
            if (c.found)
                QVERIFY(page->PacketTable()->CellText(hit, dataField).contains(QStringLiteral("42 43")));
        }

        // Refilling the list clears the search box: no search starts for it.
        page->on_SearchChange(QStringLiteral("41"), nullptr, 0);
        page->Search()->WaitIdle();
        page->ToolBar()->findChild<QLineEdit *>(QStringLiteral("bnPaSearchEdit"))->setText(QStringLiteral("10"));
        page->Search()->WaitIdle();
        QCOMPARE(page->Search()->Text(), QStringLiteral("10"));
        page->FillSearchFieldList();
        QCOMPARE(page->Search()->Text(), QStringLiteral("10"));
        QCOMPARE(fields->count(), expected.size());
    }
};

LUMIDEX_TEST_MAIN(TestPASubWindowTable)
#include "TestPASubWindowTable.moc"
