// Closing a page of either kind from its tab in the main window on the
// stand-in: the "Save Change to..." question of a changed page, the file
// dialog of a page without a file of its own after "Yes", and what the
// page keeps when it stays open.

#include "ModalDriver.h"
#include "PAMainWindowSuite.h"
#include "SyntheticWaveform.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "pa/DecodeSpy.h"
#include "pa/PAMainWindowFixture.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "app/ui/VXNMainWindow.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/ui/PASubWindow.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "waveform/ui/WaveformArea.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QtTest>

namespace {

enum class Kind
{
    LA,
    PA
};

// What the user does on the way: the answer to the question (empty: no
// question is expected) and, after Yes on a page without a file of its own,
// the file dialog: a name chosen or Cancel.
struct Walk
{
    QString asked;           // text and informative text of the question
    bool fileDialog = false; // a file dialog came up
};

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestPageCloseQuestion : public PAMainWindowSuite
{
    Q_OBJECT

private:
    // A page of the kind holding a capture: the stand-in's packets on a PA
    // page, a synthetic waveform on an LA page.
    static VirtualSubWindow *AddCapturedPage(VXNMainWindow &window, Kind kind)
    {
        if (kind == Kind::PA) {
            PASubWindow *page = PAMainWindowFixture::AddPage(window);
            if (!page)
                return nullptr;
            emit page->ToolBar()->sig_bnStartCapture_clicked();
            const bool captured = WaitFor([&] { return page->Session()->PacketCount() >= 200; }, 60000);
            emit page->ToolBar()->sig_bnStopCapture_clicked();
            return captured && WaitFor([&] { return !page->IsBusy(); }) ? page : nullptr;
        }
        window.onAddLA_triggered();
        auto *page = qobject_cast<LaSubWindow *>(VXNMainWindow::PageOf(window.SubWindows().value(0)));
        if (!page)
            return nullptr;
        WaveformArea *area = page->Area();
        SyntheticWaveform::Fill(*area->Store(), area->Summary(), 2000, 1000,
                                [](qint64 i) { return quint32(i * 2654435761u); });
        area->Model().axis.waveformEnd = 1999 * 1000;
        page->On_DataChange();
        page->On_LargeDataChange();
        return page;
    }

    // What the page holds: its records or samples.
    static qint64 Held(VirtualSubWindow *page)
    {
        if (auto *pa = qobject_cast<PASubWindow *>(page))
            return pa->DataModel()->RecordCount();
        return qobject_cast<LaSubWindow *>(page)->Area()->Store()->RecordCount();
    }

    // Closes the page's tab answering the question with `answer` (empty:
    // none expected) and the file dialog with `chosen` (empty: Cancel); true
    // when the page closed.
    bool CloseTab(VXNMainWindow &window, const QString &answer, const QString &chosen, Walk *walk)
    {
        onNextModal(
            [walk, chosen](QWidget *modal) {
                auto *dialog = qobject_cast<QFileDialog *>(modal);
                walk->fileDialog = true;
                if (chosen.isEmpty()) {
                    static_cast<QDialog *>(dialog)->reject();
                    return;
                }
                dialog->setDirectory(QFileInfo(chosen).absolutePath());
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(QFileInfo(chosen).fileName());
                static_cast<QDialog *>(dialog)->accept();
            },
            [](QWidget *modal) { return qobject_cast<QFileDialog *>(modal) != nullptr; });
        // A question that should not come is answered No, and noted.
        onNextModalOf<QMessageBox>([walk, answer](QMessageBox *box) {
            walk->asked = box->text() + QLatin1Char('|') + box->informativeText();
            const QString wanted = answer.isEmpty() ? QStringLiteral("No") : answer;
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == wanted)
                    button->click();
            }
        });
        const int before = window.PageCount();
        window.SubWindows().value(0)->close();
        return WaitFor([&] { return window.PageCount() < before; }, 1500);
    }

private slots:
    // Beside the suite's own: "Add Logic Analyzer" makes real pages.
    void init()
    {
        PAMainWindowSuite::init();
        VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage,
                                      [](VXNMainWindow *main) { return new LaSubWindow(main); });
    }

    void cleanup()
    {
        VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage, nullptr);
        PAMainWindowSuite::cleanup();
    }

    // A changed page holding a capture, titled (saved once, changed since)
    // or untitled (its default name only, or a page made from a PA capture,
    // which is untitled as a new page is). "No" closes without writing;
    // "Yes" writes and closes, and on an untitled page asks for the name
    // first: cancelling that dialog keeps the page open with its capture.
    void closingAChangedPage_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("madeFromCapture");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("chooseName"); // in the file dialog; false: Cancel
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        for (const Kind kind : {Kind::LA, Kind::PA}) {
            const char *k = kind == Kind::LA ? "LA" : "PA";
            QTest::addRow("%s titled, Yes", k) << kind << true << false << "Yes" << false << true << true;
            QTest::addRow("%s titled, No", k) << kind << true << false << "No" << false << true << false;
            QTest::addRow("%s untitled, Yes, a name", k)
                << kind << false << false << "Yes" << true << true << true;
            QTest::addRow("%s untitled, Yes, Cancel", k)
                << kind << false << false << "Yes" << false << false << false;
            QTest::addRow("%s untitled, No", k) << kind << false << false << "No" << false << true << false;
        }
        QTest::newRow("LA made from a capture, Yes, Cancel")
            << Kind::LA << false << true << "Yes" << false << false << false;
        QTest::newRow("LA made from a capture, No")
            << Kind::LA << false << true << "No" << false << true << false;
    }

    void closingAChangedPage()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, titled);
        QFETCH(bool, madeFromCapture);
        QFETCH(QString, answer);
        QFETCH(bool, chooseName);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        VXNMainWindow window;
        PAMainWindowFixture::Start(window);
        VirtualSubWindow *page = AddCapturedPage(window, kind);
        QVERIFY(page);
        QMdiSubWindow *sub = window.SubWindows().first();
        const QString path = QDir(m_home->path()).filePath(QStringLiteral("page.VKW"));
        if (titled) {
            QVERIFY(window.RunSaveJob(page, path, sub, QString()));
            QVERIFY(QFile::remove(path));
            page->SetDataChanged(true);
        }
        if (madeFromCapture)
            page->fUntitled = true;
        QVERIFY(page->fDataChanged);
        // A capture on a new page takes its untitled state, as any change.
        QCOMPARE(page->fUntitled, madeFromCapture);
        const QString shownPath = page->GetFilePath();
        const qint64 held = Held(page);
        QVERIFY(held > 0);

        Walk walk;
        QCOMPARE(CloseTab(window, answer, chooseName ? path : QString(), &walk), closes);
        QCOMPARE(walk.asked,
                 QStringLiteral("Save Change to...                                 |") + shownPath);
        QCOMPARE(walk.fileDialog, !titled && answer == QLatin1String("Yes"));
        QCOMPARE(QFile::exists(path), written);
        if (!closes) {
            QCOMPARE(window.PageCount(), 1);
            QCOMPARE(Held(page), held);
            QVERIFY(page->fDataChanged);
            QCOMPARE(page->GetFilePath(), shownPath);
            // The page that stayed open still closes once the user lets it.
            QVERIFY(CloseTab(window, QStringLiteral("No"), QString(), &walk));
        }
    }

    // A protocol page that stays open (its file dialog cancelled) hides
    // packets again as it did before the close stopped the pass.
    void keptPageHidesAgain()
    {
        VXNMainWindow window;
        PAMainWindowFixture::Start(window);
        auto *page = qobject_cast<PASubWindow *>(AddCapturedPage(window, Kind::PA));
        QVERIFY(page);
        const QByteArray block = DecodeSpy::FilterKeepingFirstByte(0x41);
        QVERIFY(ProtocolModule_LoadFilterBlock(page->ProtocolModule(), block.constData(), block.size()));
        page->OnFilterApply();
        PAPacketTable *table = page->PacketTable();
        const qint64 records = page->DataModel()->RecordCount();
        QVERIFY(WaitFor([&] { return table->HidePassExamined() == records; }));
        const qint64 shown = table->HidePassShown();
        QVERIFY2(shown > 0 && shown < records,
                 qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(records)));

        Walk walk;
        QVERIFY(!CloseTab(window, QStringLiteral("Yes"), QString(), &walk));
        QVERIFY(walk.fileDialog);
        QVERIFY(!table->ShowsAll());
        QVERIFY(WaitFor([&] { return table->HidePassExamined() == records; }));
        QCOMPARE(table->HidePassShown(), shown);
        QVERIFY(CloseTab(window, QStringLiteral("No"), QString(), &walk));
    }

    // A page that holds nothing new closes without the question: one saved
    // and unchanged since, and a new page nothing was captured on (the LA
    // page asks for a name all the same; the PA page just closes).
    void closingAPageWithoutChanges_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("fileDialog");
        QTest::addRow("LA saved") << Kind::LA << true << false;
        QTest::addRow("PA saved") << Kind::PA << true << false;
        QTest::addRow("LA new") << Kind::LA << false << true;
        QTest::addRow("PA new") << Kind::PA << false << false;
    }

    void closingAPageWithoutChanges()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, saved);
        QFETCH(bool, fileDialog);
        VXNMainWindow window;
        PAMainWindowFixture::Start(window);
        VirtualSubWindow *page = nullptr;
        if (saved) {
            page = AddCapturedPage(window, kind);
            QVERIFY(page);
            const QString path = QDir(m_home->path()).filePath(QStringLiteral("page.VKW"));
            QVERIFY(window.RunSaveJob(page, path, window.SubWindows().first(), QString()));
        } else if (kind == Kind::PA) {
            page = PAMainWindowFixture::AddPage(window);
        } else {
            window.onAddLA_triggered();
            page = VXNMainWindow::PageOf(window.SubWindows().value(0));
        }
        QVERIFY(page);
        QCOMPARE(page->fUntitled, !saved);
        Walk walk;
        // Cancel in the file dialog of a new page loses nothing: it closes.
        QVERIFY(CloseTab(window, QString(), QString(), &walk));
        QVERIFY(walk.asked.isEmpty());
        QCOMPARE(walk.fileDialog, fileDialog);
    }
};

LUMIDEX_TEST_MAIN(TestPageCloseQuestion)
#include "TestPageCloseQuestion.moc"
