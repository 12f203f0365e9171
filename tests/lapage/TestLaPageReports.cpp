// The report area of a real LA page over the SPMI demo traffic, under an X
// server: the decode report with its column widths, the moves between report
// rows and waveform times both ways, the search field's colours, the save
// with its proposed names and split parts, and the transition and
// measurement reports after a capture of the stand-in. Pictures go to
// build/<flavour>/screens.

#include "DeviceBindingFixture.h"
#include "InstrumentLaPage.h"
#include "ModalDriver.h"
#include "SpmiLaPage.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/kit/VxLimitItemModel.h"
#include "app/kit/VxTableView.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/LaDecodeReport.h"
#include "decode/core/LaMeasReport.h"
#include "decode/core/LaTransitionReport.h"
#include "decode/ui/cPASaveCSV.h"
#include "lapage/core/LaReportRules.h"
#include "lapage/ui/LaSubWindowForm.h"
#include "page/ui/LaToolBar.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);

void Shoot(QWidget *w, const QString &name)
{
    QCoreApplication::processEvents();
    QTest::qWait(100);
    QDir().mkpath(kScreens);
    w->grab().save(kScreens + QLatin1Char('/') + name);
}

quint64 RowTime(const QAbstractItemModel *model, int row)
{
    quint64 t = 0;
    LaReportRules::CellTime(model, row, 0, t);
    return t;
}

} // namespace

class TestLaPageReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void decodeReportShownWithItsWidths();
    void doubleClickCentresWithoutScrollingBack();
    void rulerTimeSelectsTheRow_data();
    void rulerTimeSelectsTheRow();
    void searchColoursTheField();
    void saveProposesNamesAndSplits();
    void unwritableFolderShowsTheReason();
    void transitionAndMeasurementAfterACapture();
    void decodeReportOutlivesTheLabelPopup();

private:
    // A page over the demo traffic with a decoded SPMI label, shown.
    void MakeDecodedPage(int repeats);
    LaDecodeReport *ShownReport() const
    {
        return qobject_cast<LaDecodeReport *>(m_page->page->ReportView()->SourceModel());
    }

    QScopedPointer<TestHome> m_home;
    std::unique_ptr<SpmiLaPage> m_page;
    StandInControl m_standIn;
};

void TestLaPageReports::initTestCase()
{
    qRegisterMetaType<QAbstractTableModel *>();
    qRegisterMetaType<int *>("int*");
}

void TestLaPageReports::init()
{
    m_page.reset();
    m_home.reset();
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
}

void TestLaPageReports::cleanupTestCase()
{
    m_page.reset();
    DeviceBindingFixture::Restore(m_standIn);
}

void TestLaPageReports::MakeDecodedPage(int repeats)
{
    SetDecoderPlugins({});
    m_page = std::make_unique<SpmiLaPage>(repeats);
    LaSubWindow *page = m_page->page.get();
    page->resize(1400, 800);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QVERIFY(m_page->AddDecodeLabel("MIPI SPMI") >= 0);
    QTRY_VERIFY(ShownReport() && ShownReport()->rowCount() > 0);
    QTRY_COMPARE(page->Area()->OutstandingDecodeRuns(), 0);
}

void TestLaPageReports::decodeReportShownWithItsWidths()
{
    MakeDecodedPage(2);
    LaSubWindow *page = m_page->page.get();
    QCOMPARE(page->ReportKind(), 2);
    QVERIFY(page->ReportView()->isVisible());
    QCOMPARE(page->Form()->pbDecodeRpt->text(), QStringLiteral("BUS_MIPI SPMI(MIPI SPMI)"));
    QCOMPARE(page->DecodeReportMenu()->actions().size(), 1);
    QVERIFY(page->DecodeReportMenu()->actions().first()->isChecked());
    // Column 0 at 110, column i at 1.1 x hint i - 1 (SPMI: 50, 50, 50, 150,
    // 310, 180, 180, 400, 0).
    QTableView *view = page->ReportView()->InnerView();
    const QList<int> expected{110, 55, 55, 55, 165, 341, 198, 198, 440, 110};
    for (int c = 0; c < expected.size() && c < ShownReport()->columnCount(); ++c)
        QCOMPARE(view->columnWidth(c), expected[c]);
    QComboBox *columns = page->Form()->cbSearchColSel;
    QCOMPARE(columns->itemText(0), QStringLiteral("Search All Field  "));
    QCOMPARE(columns->count(), ShownReport()->columnCount() + 1);
    // A refresh with the same titles keeps the user's column choice.
    columns->setCurrentIndex(3);
    page->onReportWindowUpdate(page->Form()->pbDecodeRpt->text(), ShownReport(), nullptr);
    QCOMPARE(columns->currentIndex(), 3);
    QVERIFY(page->Form()->tbSaveReport->isEnabled());
    QVERIFY(page->Form()->edReportSearch->isEnabled());
    Shoot(page, QStringLiteral("la-report-decode.png"));
}

void TestLaPageReports::doubleClickCentresWithoutScrollingBack()
{
    MakeDecodedPage(20);
    LaSubWindow *page = m_page->page.get();
    VxTableView *view = page->ReportView();
    // A short view, so that the report can scroll.
    view->setFixedHeight(90);
    // Zoomed in, so that centring moves the view.
    page->Area()->Model().axis.SetTimeDivIndex(12);
    page->Area()->Model().axis.displayStart = 0;
    page->Area()->onDataUpdate();
    QTRY_VERIFY(view->ScrollBar()->maximum() > 10);
    view->ScrollBar()->setValue(10);
    const QModelIndex windowIndex = view->WindowModel()->index(0, 2);
    const quint64 time = RowTime(ShownReport(), 10);
    WaveformArea *area = page->Area();
    QSignalSpy echoes(area, &WaveformArea::sig_UpdateTimeStamp);
    emit view->doubleClicked(windowIndex);
    // The waveform is centred on the row's time ...
    const WaveformTimeAxis &axis = area->Model().axis;
    QVERIFY(axis.displayStart <= time && time <= axis.displayStart + axis.displayWidth);
    // ... and its answer does not move the report.
    QTRY_VERIFY(echoes.count() >= 1);
    QCOMPARE(view->ScrollBar()->value(), 10);
    // The next time from the waveform does.
    emit area->sig_UpdateTimeStamp(RowTime(ShownReport(), 3), false);
    QCOMPARE(view->ScrollBar()->value(), 3);
}

void TestLaPageReports::rulerTimeSelectsTheRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("offset"); // ps from the row's time
    QTest::addColumn<int>("expected");
    QTest::newRow("between two rows: the earlier") << 2 << 1 << 2;
    QTest::newRow("equal to a later row") << 4 << 0 << 4;
    QTest::newRow("before the first row") << 0 << -1 << 0;
}

void TestLaPageReports::rulerTimeSelectsTheRow()
{
    QFETCH(int, row);
    QFETCH(int, offset);
    QFETCH(int, expected);
    MakeDecodedPage(2);
    LaSubWindow *page = m_page->page.get();
    const quint64 time = RowTime(ShownReport(), row) + quint64(qint64(offset));
    QCOMPARE(LaSubWindow::FindReportRowByTime(ShownReport(), 0, ShownReport()->rowCount() - 1, time), expected);
    emit page->Area()->sig_UpdateTimeStamp(time, true);
    QCOMPARE(page->ReportView()->CurrentSourceIndex().row(), expected);
    QCOMPARE(page->ReportView()->CurrentSourceIndex().column(), 0);
}

void TestLaPageReports::searchColoursTheField()
{
    MakeDecodedPage(2);
    LaSubWindow *page = m_page->page.get();
    QLineEdit *field = page->Form()->edReportSearch;
    // No text: nothing starts.
    field->clear();
    page->StartReportSearch(false);
    QVERIFY(!page->IsSearching());

    field->setText(QStringLiteral("Register Write"));
    QTest::mouseClick(page->Form()->tbSearchDown, Qt::LeftButton);
    QTRY_VERIFY(!page->IsSearching());
    QCOMPARE(field->styleSheet(), QStringLiteral("QLineEdit:focus{ background: rgb(0, 255, 255); }"));
    const QModelIndex hit = page->ReportView()->CurrentSourceIndex();
    QVERIFY(hit.isValid());
    QVERIFY(ShownReport()->data(hit).toString().contains(QStringLiteral("Register Write")));
    QVERIFY(!field->isReadOnly());
    // The next search continues after the hit.
    QTest::mouseClick(page->Form()->tbSearchDown, Qt::LeftButton);
    QTRY_VERIFY(!page->IsSearching());
    const QModelIndex next = page->ReportView()->CurrentSourceIndex();
    QVERIFY(next.row() > hit.row() || (next.row() == hit.row() && next.column() > hit.column()));

    field->setText(QStringLiteral("no such text"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(!page->IsSearching());
    QCOMPARE(field->styleSheet(), QStringLiteral("QLineEdit { background: rgb(255, 128, 128); }"));
    QCOMPARE(page->ReportView()->CurrentSourceIndex(), next); // the current cell stays
}

void TestLaPageReports::saveProposesNamesAndSplits()
{
    MakeDecodedPage(2);
    LaSubWindow *page = m_page->page.get();
    QTemporaryDir dir;
    page->strFilePath = dir.filePath(QStringLiteral("a.b/page"));
    page->fUntitled = false;
    QString proposed;
    onNextModalOf<cPASaveCSV>([&](cPASaveCSV *dialog) {
        proposed = dialog->findChild<QComboBox *>(QStringLiteral("cbSaveFileName"))->currentText();
        dialog->findChild<QComboBox *>(QStringLiteral("cbSaveFileName"))
            ->setEditText(dir.filePath(QStringLiteral("report.csv")));
        dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    });
    page->on_tbSaveReport_clicked();
    QCOMPARE(proposed, dir.filePath(QStringLiteral("a.b/page.TXT")));
    QVERIFY(page->IsBusy());
    QTRY_VERIFY(!page->IsSavingReport());
    QCOMPARE(page->LastStage(), 11);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("report.csv"))));
    // After a CSV save the proposal is CSV.
    onNextModalOf<cPASaveCSV>([&](cPASaveCSV *dialog) {
        proposed = dialog->findChild<QComboBox *>(QStringLiteral("cbSaveFileName"))->currentText();
        dialog->reject();
    });
    page->on_tbSaveReport_clicked();
    QCOMPARE(proposed, dir.filePath(QStringLiteral("a.b/page.CSV")));

}

void TestLaPageReports::unwritableFolderShowsTheReason()
{
    MakeDecodedPage(2);
    LaSubWindow *page = m_page->page.get();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("missing/r.TXT"));
    onNextModalOf<cPASaveCSV>([&](cPASaveCSV *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("cbSaveFileName"))->setEditText(name);
        dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    });
    page->on_tbSaveReport_clicked();
    QCOMPARE(page->SaveOptions().fileName, name);
    QTRY_VERIFY(!page->IsSavingReport());
    // The box does not wait for an answer: the page stays usable.
    QMessageBox *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = page->findChild<QMessageBox *>(QStringLiteral("ReportSaveFailed"))) != nullptr, 30000);
    QVERIFY2(box->text().contains(QDir::toNativeSeparators(name)), qPrintable(box->text()));
    QVERIFY(!page->IsBusy());
    QVERIFY(page->findChild<LaToolBar *>()->isEnabled());
    box->close();
}

void TestLaPageReports::transitionAndMeasurementAfterACapture()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    auto page = MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-RPT"));
    QVERIFY(page);
    page->resize(1400, 800);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->onStartCapture();
    // A sanitizer build takes minutes for the stand-in's capture.
    QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning(), 400000);
    // No decode label: the transition report of all labels.
    QCOMPARE(page->ReportView()->SourceModel(), static_cast<QAbstractItemModel *>(page->TransReport()));
    QVERIFY(page->TransReport()->rowCount() > 0);
    QCOMPARE(page->TransReport()->columnCount(), 5); // time and the four default labels
    QCOMPARE(page->ReportView()->InnerView()->columnWidth(1), 110);
    QVERIFY(page->Form()->tbTransReport->isEnabled());
    Shoot(page.get(), QStringLiteral("la-report-transition.png"));

    page->on_tbMeasRpt_clicked();
    QCOMPARE(page->ReportKind(), 3);
    QVERIFY(page->Form()->tbMeasReport->isVisible());
    QVERIFY(!page->ReportView()->isVisible());
    QCOMPARE(page->Form()->tbMeasReport->model(), static_cast<QAbstractItemModel *>(page->MeasReport()));
    Shoot(page.get(), QStringLiteral("la-report-measure.png"));
    // A search while the measurement report is shown finds nothing.
    page->Form()->edReportSearch->setText(QStringLiteral("0"));
    page->StartReportSearch(false);
    QTRY_VERIFY(!page->IsSearching());
}

void TestLaPageReports::decodeReportOutlivesTheLabelPopup()
{
    MakeDecodedPage(2);
    LaSubWindow *page = m_page->page.get();
    WaveformArea *area = page->Area();
    const int label = area->Model().labels.Count() - 1;
    // The new label's popup is open beside it and shows its decoder.
    QPointer<QWidget> popup = area->findChild<QWidget *>(QStringLiteral("LaChannelSetting"));
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popup->findChild<QComboBox *>(QStringLiteral("cbDecode"))->currentText(), QStringLiteral("MIPI SPMI"));
    LaDecodeReport *shown = ShownReport();
    const int rows = shown->rowCount();
    QSignalSpy reports(area, &WaveformArea::sig_UpdateDecodeReport);
    // Another window takes the focus, as the save dialog does: the popup
    // closes with its last report of the label.
    QDialog other(page);
    other.show();
    other.activateWindow();
    QTRY_VERIFY(popup.isNull() || !popup->isVisible());
    // Past the popup's close timer and the time a second decode takes.
    QTest::qWait(1500);
    QCOMPARE(area->Model().labels.Label(label).iDecodeIdx, 0);
    QCOMPARE(reports.count(), 0);
    QCOMPARE(ShownReport(), shown);
    QCOMPARE(shown->rowCount(), rows);
    QVERIFY(page->Form()->tbSaveReport->isEnabled());
}

LUMIDEX_TEST_MAIN(TestLaPageReports)
#include "TestLaPageReports.moc"
