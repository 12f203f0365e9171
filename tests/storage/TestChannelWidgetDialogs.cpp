// Every "..." of the channel widget opens its dialog on a copy of the
// record it edits: an accepted dialog's copy replaces the record byte for
// byte, a rejected one leaves it, an information view stores nothing. The
// widget's idle thread runs at low priority and ends with the widget.

#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/ui/KDN_ChannelWidget.h"
#include "storage/ui/cCustChSettings.h"
#include "storage/ui/cCustNAND.h"
#include "storage/ui/cDetectProbe.h"
#include "storage/ui/cPACustContainer.h"
#include "storage/ui/cPACustPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {
// Drives the channel widget's dialogs without anyone at the screen: each dialog test installs a
// runner, a callable the widget hands its dialog to, which works the controls and returns a dialog
// result. Act brings the widget into the state where a button applies and clicks it; Answer plays
// the user and keeps what the dialog showed and returned. The tests then compare raw record bytes
// taken before and after, or the button captions. The last three tests cover the idle thread,
// first as the widget owns it and then by itself.
enum Action
{
    PrimaryEdit,
    PrimaryInfo,
    Secondary0,
    Secondary1,
    Secondary2,
};
// Selects the widget record a row watches. RecordOf maps each value to its getter, the last one
// through the default branch.
enum Record
{
    PrimaryRecord,
    NandProbe,
    NandDecode,
    LaRecord,
    SdDecode,
    EmmcDecode,
};

// Takes a deep copy of the object's raw bytes, so a snapshot stays as it was when the widget's
// record changes later. Padding is compared too, which makes this fit only for flat records that
// are copied whole.
template <typename T> QByteArray Bytes(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), int(sizeof value));
}

QByteArray RecordOf(const KDN_ChannelWidget &w, int record)
{
    switch (record) {
    case PrimaryRecord:
        return Bytes(w.PrimaryContainer());
    case NandProbe:
        return Bytes(w.NandProbeChannels());
    case NandDecode:
        return Bytes(w.NandDecodeChannels());
    case LaRecord:
        return Bytes(w.LaChannels());
    case SdDecode:
        return Bytes(w.SdDecodeContainer());
    default:
        return Bytes(w.EmmcDecodeContainer());
    }
}

// Finds a descendant by object name and type. A missing one ends the whole run through qFatal, so
// callers may use the result without a null check.
template <typename T> T *Child(QWidget &widget, const char *name)
{
    T *child = widget.findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no %s", name);
    return child;
}

// Answers a dialog the widget opens: changes one control, then OK or not.
struct Answer
{
    // The inputs and results of one run. Tests capture the object by reference in the runner, so
    // these fields can be read after the click; nandRate stays at -1 if no NAND dialog came up.
    bool accept = true;
    QString dialogClass;
    QByteArray returned;
    qint64 nandRate = -1;
    int width = 0;
    int opened = 0;

    // Runs in place of the user. The class name is noted before anything else, so a dialog of an
    // unexpected type is still reported by name, although it finds no OK button here and comes
    // back as rejected.
    int operator()(QDialog *dialog)
    {
        ++opened;
        dialogClass = QString::fromLatin1(dialog->metaObject()->className());
        QPushButton *ok = nullptr;
        if (auto *container = qobject_cast<cPACustContainer *>(dialog)) {
            if (auto *mmc = qobject_cast<cPACustMMC *>(container->CurrentPage())) {
                // A read-only page is left untouched but still accepted, so a row can check that
                // accepting it stores nothing.
                if (!mmc->IsReadOnly())
                    mmc->PinSelector(0)->setCurrentIndex(5);
            } else if (auto *la = qobject_cast<cPACustLA *>(container->CurrentPage())) {
                la->LineChannel(0)->setValue(la->LineChannel(0)->value() + 1);
            }
            ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
        } else if (auto *nand = qobject_cast<cCustNAND *>(dialog)) {
            // Read before the threshold changes and before OK, so this is the rate the dialog was
            // opened with.
            nandRate = nand->Data().SampleRate();
            width = dialog->width();
            // Any visible change will do: it makes the returned bytes differ from the stored ones.
            nand->findChild<cThresWidget *>()->SetThreshold(1230);
            ok = dialog->findChild<QPushButton *>(QStringLiteral("bnOK"));
        } else if (auto *io = qobject_cast<cCustChSettings *>(dialog)) {
            io->RowCheck(0)->click();
            ok = dialog->findChild<QPushButton *>(QStringLiteral("bnOK"));
        }
        if (!accept || !ok)
            return QDialog::Rejected;
        // click() runs the connected slots before it returns, so the result and the data read
        // below already reflect the accept.
        ok->click();
        if (auto *container = qobject_cast<cPACustContainer *>(dialog))
            returned = Bytes(container->Data());
        else if (auto *nand = qobject_cast<cCustNAND *>(dialog))
            returned = Bytes(nand->Data());
        else if (auto *io = qobject_cast<cCustChSettings *>(dialog))
            returned = Bytes(io->GetRecord());
        // The dialog's own result is passed on rather than a fixed Accepted, so a dialog that does
        // not close on OK is not reported as accepted.
        return dialog->result();
    }
};

// The button table follows the order of Action, and action - Secondary0 gives the choice:
// Secondary2 is 4, so it selects choice 2 and clicks m_LA_Decode_3Btn. The state is set first
// because click() does nothing on a disabled button.
void Act(KDN_ChannelWidget &widget, int action)
{
    static const char *const buttons[] = {"m_PACustBtn", "m_InfoBtn", "m_LA_Decode_1Btn", "m_LA_Decode_2Btn",
                                          "m_LA_Decode_3Btn"};
    if (action == PrimaryEdit)
        widget.SelectDefaultProbe(false);
    else if (action == PrimaryInfo)
        widget.ShowInfoButton();
    else
        widget.SetSecondarySelection(true, action - Secondary0);
    Child<QPushButton>(widget, buttons[action])->click();
}
} // namespace

class TestChannelWidgetDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The runner is static and outlives each widget, while the lambdas refer to an Answer local to
    // the test. Qt Test calls this after every data row, so no later row can reach a dead Answer.
    void cleanup() { KDN_ChannelWidget::SetDialogRunner(nullptr); }

    // Nine buttons give an accepted and a rejected row each, and two information rows follow. Only
    // an accepted primary edit expects the OK signal: "eMMC custom accepted" expects 1, "eMMC I/O
    // accepted" stores its record but expects 0.
    void eachButtonEditsACopy_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("okSignals");

        const struct
        {
            const char *name;
            int kind;
            int action;
            const char *dialog;
            int record;
        } buttons[] = {
            {"eMMC custom", 1, PrimaryEdit, "cPACustContainer", PrimaryRecord},
            {"NAND custom", 2, PrimaryEdit, "cCustNAND", NandProbe},
            {"eMMC NAND decode", 1, Secondary0, "cCustNAND", NandDecode},
            {"eMMC I/O", 1, Secondary1, "cCustChSettings", LaRecord},
            {"UHS-II NAND decode", 3, Secondary0, "cCustNAND", NandDecode},
            {"UHS-II I/O", 3, Secondary1, "cCustChSettings", LaRecord},
            {"NAND SD decode", 2, Secondary0, "cPACustContainer", SdDecode},
            {"NAND eMMC decode", 2, Secondary1, "cPACustContainer", EmmcDecode},
            {"NAND I/O", 2, Secondary2, "cCustChSettings", LaRecord},
        };
        for (const auto &b : buttons) {
            const bool primary = b.action == PrimaryEdit;
            QTest::addRow("%s accepted", b.name)
                << b.kind << b.action << true << b.dialog << b.record << true << (primary ? 1 : 0);
            QTest::addRow("%s rejected", b.name)
                << b.kind << b.action << false << b.dialog << b.record << false << 0;
        }
        // The information views show the probe's fixed wiring: what they
        // return is not the user's and is not stored.
        QTest::newRow("eMMC information")
            << 1 << int(PrimaryInfo) << true << "cPACustContainer" << int(PrimaryRecord) << false << 0;
        // A streamed value must have exactly the column's declared type, hence the casts from the
        // enumerators to int.
        QTest::newRow("NAND information")
            << 2 << int(PrimaryInfo) << true << "cCustNAND" << int(NandProbe) << false << 0;
    }
    void eachButtonEditsACopy()
    {
        QFETCH(int, kind);
        QFETCH(int, action);
        QFETCH(bool, accept);
        QFETCH(QString, dialog);
        QFETCH(int, record);
        QFETCH(bool, stored);
        QFETCH(int, okSignals);

        KDN_ChannelWidget widget;
        widget.SetProtocol(kind, kind == 3 ? QString() : QStringLiteral("Custom"));
        widget.SetSampleRate(500000000);
        // The primary eMMC wiring on LA leads (slot A): an information view
        // once stored the probe page over it.
        quint16 lines[ProbeLines::kMapEntries];
        // An identity map, entry i on line i.
        for (int i = 0; i < ProbeLines::kMapEntries; ++i)
            lines[i] = quint16(i);
        widget.SetPrimaryCustomChannels(lines, action == PrimaryInfo ? 1 : 0);
        Answer answer;
        answer.accept = accept;
        // Installed before the click, as the dialog is answered while the click is still being
        // handled.
        KDN_ChannelWidget::SetDialogRunner([&answer](QDialog *d) { return answer(d); });
        QSignalSpy oks(&widget, &KDN_ChannelWidget::sig_CustDlgClickOK);
        // Taken after all the setup, so that only the dialog can account for a difference.
        const QByteArray before = RecordOf(widget, record);

        Act(widget, action);
        QCOMPARE(answer.opened, 1);
        QCOMPARE(answer.dialogClass, dialog);
        const QByteArray after = RecordOf(widget, record);
        if (stored) {
            // Without this check, a dialog that changed nothing would let the next comparison pass
            // even if the widget stored nothing.
            QVERIFY(answer.returned != before);
            QVERIFY(after == answer.returned);
        } else {
            // Covers both the rejected rows and the information rows, where the dialog was
            // accepted.
            QVERIFY(after == before);
        }
        QCOMPARE(oks.count(), okSignals);
    }

    // The primary NAND copy carries the combo's rate, the secondary its own.
    void nandCopiesCarryTheirRates_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("rate");
        QTest::newRow("primary: the combo's") << 2 << int(PrimaryEdit) << qint64(250000000);
        QTest::newRow("secondary: as stored") << 1 << int(Secondary0) << qint64(123456);
    }
    void nandCopiesCarryTheirRates()
    {
        QFETCH(int, kind);
        QFETCH(int, action);
        QFETCH(qint64, rate);
        KDN_ChannelWidget widget;
        widget.SetProtocol(kind, QStringLiteral("Custom"));
        widget.SetSampleRate(250000000);
        cCustNANDData block = widget.NandProbeChannels();
        // Differs from the widget's 250000000, so the rate seen in the dialog tells which source
        // it came from. Both records get the same block, leaving the choice of button as the only
        // difference.
        block.SetSampleRate(123456);
        widget.SetNandProbeChannels(block);
        widget.SetNandDecodeChannels(block);
        Answer answer;
        KDN_ChannelWidget::SetDialogRunner([&answer](QDialog *d) { return answer(d); });
        Act(widget, action);
        QCOMPARE(answer.nandRate, rate);
        // Placed by the window system, 580 wide.
        QCOMPARE(answer.width, 580);
    }

    // Unused entries hold 255 and give no label. Lines from 32 up belong to B: 35 reads B3 and 40
    // reads B8. In {255, 3, 35, 7} the first entry is skipped and the caption ends after two
    // labels, so 7 does not appear. The trailing blank is part of the expected text.
    void captions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QVector<int>>("laMap");
        QTest::addColumn<QString>("caption");
        QTest::newRow("NAND page, eMMC decode") << 2 << 1 << QVector<int>{} << "MMC channel";
        QTest::newRow("NAND page, SD decode") << 2 << 0 << QVector<int>{} << "SD channel";
        QTest::newRow("eMMC page, NAND decode") << 1 << 0 << QVector<int>{} << "NAND channel";
        QTest::newRow("eMMC page, I/O on 3 and 35")
            << 1 << 1 << QVector<int>{255, 3, 35, 7} << "Ch[A3] Ch[B3] ";
        QTest::newRow("eMMC page, no I/O line") << 1 << 1 << QVector<int>{255} << "...";
        QTest::newRow("NAND page, I/O on 40") << 2 << 2 << QVector<int>{40} << "Ch[B8] ";
    }
    void captions()
    {
        QFETCH(int, kind);
        QFETCH(int, choice);
        QFETCH(QVector<int>, laMap);
        QFETCH(QString, caption);
        KDN_ChannelWidget widget;
        widget.SetProtocol(kind, QStringLiteral("Custom"));
        widget.SetSampleRate(500000000);
        LaChannelRecord la = widget.LaChannels();
        // Writes every entry, padding with 255, so no default left in the record can reach the
        // caption.
        for (int i = 0; i < LaChannelRecord::kMapEntries; ++i)
            la.u16Map[i] = quint16(i < laMap.size() ? laMap[i] : 255);
        widget.SetLaChannels(la);
        widget.SetSecondarySelection(true, choice);
        static const char *const buttons[] = {"m_LA_Decode_1Btn", "m_LA_Decode_2Btn", "m_LA_Decode_3Btn"};
        QCOMPARE(Child<QPushButton>(widget, buttons[choice])->text(), caption);
    }

    void primaryCaptionFollowsTheAcceptedWiring()
    {
        KDN_ChannelWidget widget;
        widget.SetProtocol(1, QStringLiteral("Custom eMMC"));
        widget.SelectDefaultProbe(false);
        // The custom choice has to be active before the caption is read and the button clicked.
        Child<QRadioButton>(widget, "m_CustomChannel")->click();
        auto *button = Child<QPushButton>(widget, "m_PACustBtn");
        QCOMPARE(button->text(), QStringLiteral("MMC channel"));
        // The user picks LA leads on slot A in the dialog.
        KDN_ChannelWidget::SetDialogRunner([](QDialog *d) {
            d->findChild<QRadioButton *>(QStringLiteral("m_Sel_LA_A"))->click();
            d->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            return d->result();
        });
        button->click();
        // Checks the stored record as well as the caption, so a caption that changed without the
        // wiring being stored would fail.
        QCOMPARE(widget.PrimaryContainer().iPage, 1);
        QCOMPARE(button->text(), QStringLiteral("Ch[A0] Ch[A1] "));
    }

    // The idle thread: low priority, ended and gone before its widget.
    void detectThreadEndsWithItsWidget_data()
    {
        QTest::addColumn<int>("lifeMs");
        QTest::newRow("closed at once") << 0;
        QTest::newRow("closed later") << 700;
    }
    void detectThreadEndsWithItsWidget()
    {
        QFETCH(int, lifeMs);
        auto widget = std::make_unique<KDN_ChannelWidget>();
        widget->SetProtocol(1, QStringLiteral("Custom eMMC"));
        // The widget owns this thread, so the pointer must not be used after the reset below; from
        // there on only the spy is read.
        const cDetectProbe *thread = widget->DetectThread();
        QVERIFY(thread);
        QVERIFY(thread->IsRunFlagSet());
        // The spy records on direct connection, in whichever thread emits, so the count is right
        // after the reset without running an event loop.
        QSignalSpy finished(thread, &QThread::finished);
        if (lifeMs)
            QTest::qWait(lifeMs);
        QElapsedTimer closing;
        closing.start();
        widget.reset();
        // A close waits at most one step.
        QVERIFY(closing.elapsed() < cDetectProbe::kStepMs + 200);
        QCOMPARE(finished.count(), 1);
    }

    void detectThreadRunsAtLowPriority()
    {
        cDetectProbe thread;
        thread.StartIdle();
        // Polled, because StartIdle() may return before the new thread has run and noted its
        // priority.
        QTRY_COMPARE(thread.RanAt(), QThread::LowPriority);
        QVERIFY(thread.isRunning());
        thread.Stop();
        // Checked with no wait in between, so Stop() must not return until the thread has ended.
        // Destroying a QThread that is still running would abort the program.
        QVERIFY(thread.isFinished());
    }

    // A thread stopped before it ever ran still ends: the flag was set
    // before start(), so run() cannot set it after the stop.
    void detectThreadStoppedBeforeItRan()
    {
        // Whether run() begins before the stop depends on scheduling, so the pair is repeated to
        // give both orders a chance.
        for (int i = 0; i < 20; ++i) {
            cDetectProbe thread;
            thread.StartIdle();
            thread.Stop();
            QVERIFY(thread.isFinished());
            // The flag must still be clear once the thread is done, whichever side came first.
            QVERIFY(!thread.IsRunFlagSet());
        }
    }
};

// The class declares Q_OBJECT in a .cpp file, so its moc output is included below, after the full
// definition it relies on.
LUMIDEX_TEST_MAIN(TestChannelWidgetDialogs)
#include "TestChannelWidgetDialogs.moc"
