#include "ProgramAsUsedPAFixture.h"

#include "app/kit/VxLimitItemModel.h"
#include "app/kit/VxTableView.h"
#include "app/ui/ProgramProtocols.h"
#include "app/ui/vxnStartMenu.h"
#include "device/core/ProbeKinds.h"
#include "decode/ui/cPASaveCSV.h"
#include "instrument/PaFrameRenderer.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PASearch.h"
#include "papage/ui/PAWaitStopDlg.h"
#include "papage/ui/VxGraphicContainer.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "protocol/ui/cConditionListPanel.h"
#include "storage/core/ExpectedProbeKinds.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "trend/core/TrendSeries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>

namespace {

// The instrument's probes for a protocol: the LA probe in slot A, and in
// slot B the probe the protocol's own settings expect there (the SD probe
// where they expect none, on which the other buses run off the LA leads).
QString ProbesFor(int reportedId)
{
    cProtocolModule module;
    QByteArray block(cProtocolSettingStore::kParamBufferSize, '\0');
    int size = 0;
    if (ProtocolModule_Select(&module, reportedId))
        size = ProtocolModule_GetParamBlock(&module, block.data(), block.size());
    const int kind = ExpectedProbeKindOfBlock(reportedId, 1, block.left(std::max(size, 0)));
    // Probe codes by kind: LA, eMMC, NAND flash, SD 4.0, SD 3.0.
    static const int kCodes[] = {1, 5, 6, 4, 3};
    const int code = kind >= ProbeKinds::La && kind <= ProbeKinds::Sd30 ? kCodes[kind] : 3;
    return QStringLiteral("probes = 1,%1\n").arg(code);
}

bool IsNoteRow(const PAPacketTable *table, int row)
{
    for (int column = 0; column < table->ColumnCount(); ++column) {
        if (table->CellText(row, column).startsWith(QLatin1String("*** ")))
            return true;
    }
    return false;
}

// The time the rows of a run take to come and to end, in the slowest
// flavour.
constexpr int kRunMs = 20000;
// A user's look at a dialog before the next click.
constexpr int kReadingMs = 500;
// Packet rows a capture shows before its Stop: a short run.
constexpr int kRowsBeforeStop = 12;

// Lets the events run until `done` holds; false after `ms` (Qt Test's QTRY
// macros wait three times as long before they fail).
bool Within(int ms, const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Hands each modal window that comes up while `guard` lives to `act`, once
// (the window is then `act`'s). Unlike onNextModal, such a driver never
// outlives the step that set it up, so `act` may use the step's variables.
void WhileAlive(QObject *guard, std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer(guard);
    auto offered = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, timer, [act, offered] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == *offered || !modal->isVisible())
            return;
        *offered = modal;
        act(modal);
    });
    timer->start(10);
}

// The same for the modal windows of class T.
template <typename T> void WhileAliveOf(QObject *guard, std::function<void(T *)> act)
{
    WhileAlive(guard, [act](QWidget *modal) {
        if (auto *window = qobject_cast<T *>(modal))
            act(window);
    });
}

// Every message box while `guard` lives: its text kept, answered with the
// button of the given text (or closed).
void AnswerBoxes(QObject *guard, const QString &button, QStringList *texts)
{
    WhileAliveOf<QMessageBox>(guard, [button, texts](QMessageBox *box) {
        *texts << (box->informativeText().isEmpty()
                       ? box->text()
                       : box->text() + QLatin1Char(' ') + box->informativeText());
        for (QAbstractButton *b : box->buttons()) {
            if (QString(b->text()).remove(QLatin1Char('&')) == button) {
                b->click();
                return;
            }
        }
        box->close();
    });
}

} // namespace

void ProgramAsUsedPAFixture::initTestCase()
{
    ProgramAsUsedFixture::initTestCase();
    // The LA probe in slot A, the SD probe in slot B: the SD bus runs on the
    // probe it expects, the others on the LA channels (a storage bus that
    // expects another probe gets it, ProbesFor).
    m_instrumentExtra = QStringLiteral("probes = 1,3\n");
    // As the program sets itself up at its start.
    InstallProgramProtocols();
    VXNMainWindow::SetPageCreator(VirtualSubWindow::ProtocolAnalyzerPage,
                                  [](VXNMainWindow *main) { return new PASubWindow(main); });
    m_threadWarnings.reset(new ThreadWarningWatch);
}

void ProgramAsUsedPAFixture::cleanup()
{
    ProgramAsUsedFixture::cleanup();
    const QStringList warnings = m_threadWarnings->Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void ProgramAsUsedPAFixture::cleanupTestCase()
{
    m_threadWarnings.reset();
    VXNMainWindow::SetPageCreator(VirtualSubWindow::ProtocolAnalyzerPage, nullptr);
    ProgramAsUsedFixture::cleanupTestCase();
}

void ProgramAsUsedPAFixture::everyProtocolOnTheWholeRoad_data()
{
    QTest::addColumn<int>("protocolId");
    QTest::addColumn<QString>("probes");
    const int rows = ProtocolModuleTable::RowCount();
    for (int row = rows * m_part / m_parts; row < rows * (m_part + 1) / m_parts; ++row) {
        const int id = ProtocolModuleTable::RowAt(row)->protocolId + ProtocolModuleTable::kReportedIdOffset;
        const PaFrameRenderer *bus = PaFrameRenderers::ForProtocol(uint32_t(id));
        const QByteArray name = bus ? QByteArray(bus->Bus()) : QByteArray::number(id);
        QTest::newRow(name.constData()) << id << ProbesFor(id);
    }
}

void ProgramAsUsedPAFixture::everyProtocolOnTheWholeRoad()
{
    QFETCH(int, protocolId);
    QFETCH(QString, probes);
    // A protocol that expects another probe gets an instrument with it: the
    // page would otherwise ask before its capture whether to run anyway.
    if (probes != m_instrumentExtra) {
        m_instrumentExtra = probes;
        init();
    }
    road(protocolId, QString::fromLatin1(QTest::currentDataTag()));
}

PASubWindow *ProgramAsUsedPAFixture::paPage(int index) const
{
    return qobject_cast<PASubWindow *>(VXNMainWindow::PageOf(m_window->SubWindows().value(index)));
}

void ProgramAsUsedPAFixture::clickTool(PASubWindow *page, QWidget *tab, QAbstractButton *button)
{
    page->ToolBar()->Form()->tabWidget->setCurrentWidget(tab);
    QVERIFY2(button->isVisible() && button->isEnabled(),
             qPrintable(QStringLiteral("\"%1\" cannot be clicked").arg(button->text())));
    button->click();
}

PASubWindow *ProgramAsUsedPAFixture::addPaPage()
{
    PASubWindow *added = nullptr;
    [&] {
        auto *add = m_window->StartMenu()->findChild<QToolButton *>(QStringLiteral("bnAddPA"));
        QVERIFY(add);
        QVERIFY2(Within(5000, [&] { return add->isVisible(); }),
                 "the start page shows no \"Add Protocol Analyzer\"");
        const int before = m_window->PageCount();
        add->click();
        QCOMPARE(m_window->PageCount(), before + 1);
        m_window->setGeometry(QGuiApplication::primaryScreen()->geometry());
        added = paPage(before);
        QVERIFY(added);
        QVERIFY2(added->iVMIndex < DeviceLib::kNoSlot, "the new page found no instrument");
        QVERIFY2(Within(5000, [&] { return added->ToolBar()->isEnabled(); }),
                 "the new page's toolbar stays disabled");
    }();
    return QTest::currentTestFailed() ? nullptr : added;
}

bool ProgramAsUsedPAFixture::chooseProtocol(PASubWindow *page, int protocolId, QString *name)
{
    [&] {
        bool shown = false;
        bool rowFound = false;
        QStringList names;
        QObject guard;
        WhileAliveOf<KDN_PAProtocolDlg>(&guard, [&](KDN_PAProtocolDlg *dialog) {
            shown = true;
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("protocolList"));
            auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
            if (!list || !ok) {
                dialog->reject();
                return;
            }
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem *item = list->item(row);
                names << item->text();
                if (item->data(Qt::UserRole).toInt() != protocolId)
                    continue;
                rowFound = true;
                *name = item->text();
                list->scrollToItem(item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            }
            if (!rowFound) {
                dialog->reject();
                return;
            }
            // The protocol's settings page, with its preview of the lines'
            // rate, is read before OK.
            QTest::qWait(kReadingMs);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        clickTool(page, page->ToolBar()->Form()->tbPACapture, page->ToolBar()->Form()->bnPaProtocol);
        QVERIFY2(shown, "the toolbar's Protocol showed no Protocol Settings");
        QVERIFY2(rowFound,
                 qPrintable(QStringLiteral("Protocol Settings offers no row of protocol %1, only: %2")
                                .arg(protocolId)
                                .arg(names.join(QStringLiteral(", ")))));
        QCOMPARE(page->iProtocolID, protocolId);
        // The status bar names the protocol chosen.
        bool named = false;
        for (QLabel *label : page->statusBar()->findChildren<QLabel *>())
            named = named || label->text() == *name;
        QVERIFY2(named, qPrintable(QStringLiteral("the status bar does not name %1").arg(*name)));
    }();
    return !QTest::currentTestFailed();
}

int ProgramAsUsedPAFixture::packetRows(PASubWindow *page)
{
    const PAPacketTable *table = page->PacketTable();
    int rows = 0;
    for (int row = 0; row < table->RowCount(); ++row)
        rows += IsNoteRow(table, row) ? 0 : 1;
    return rows;
}

int ProgramAsUsedPAFixture::noteRows(PASubWindow *page)
{
    return page->PacketTable()->RowCount() - packetRows(page);
}

int ProgramAsUsedPAFixture::shownPacketRows(PASubWindow *page)
{
    VxTableView *view = page->Table();
    const PAPacketTable *table = page->PacketTable();
    if (!view->isVisible() || view->SourceModel() != table)
        return 0;
    int rows = 0;
    const int shown = view->InnerView()->model()->rowCount();
    for (int i = 0; i < shown; ++i) {
        const int row = view->WindowModel()->SourceRow(i);
        rows += row >= 0 && row < table->RowCount() && !IsNoteRow(table, row) ? 1 : 0;
    }
    return rows;
}

qint64 ProgramAsUsedPAFixture::packetLabelCount(PASubWindow *page)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Packet: (\\d+)")).match(page->PacketLabel()->text());
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

namespace {
quint64 TrendPoints(PASubWindow *page)
{
    VxGraphicContainer *graph = page->GraphItem();
    quint64 points = 0;
    for (int view = 0; graph && view < graph->ViewCount(); ++view) {
        for (int s = 0; s < graph->SeriesCount(view); ++s)
            points += graph->Series(view, s)->TotalCount();
    }
    return points;
}
} // namespace

bool ProgramAsUsedPAFixture::startCapture(PASubWindow *page, int rows)
{
    [&] {
        LaToolBarForm *form = page->ToolBar()->Form();
        QVERIFY2(Within(5000, [&] { return form->bnPaStart->isEnabled(); }), "Go stays disabled");
        clickTool(page, form->tbPACapture, form->bnPaStart);
        QVERIFY2(Within(10000, [&] { return page->Session()->IsRunning(); }), "Go started no capture");
        if (page->GraphMode()) {
            // A protocol that plots a trend graph shows its points instead.
            Within(kRunMs, [&] { return TrendPoints(page) > 0 || !page->Session()->IsRunning(); });
            QVERIFY2(page->Session()->IsRunning(), "the capture ended before Stop");
            QVERIFY2(TrendPoints(page) > 0, "the trend graph shows no point while the capture runs");
            return;
        }
        // The rows come into the table while the capture runs.
        Within(kRunMs, [&] { return shownPacketRows(page) >= rows || !page->Session()->IsRunning(); });
        QVERIFY2(page->Session()->IsRunning(), "the capture ended before Stop");
        QVERIFY2(shownPacketRows(page) >= rows,
                 qPrintable(QStringLiteral("%1 packet rows shown while the capture runs (%2 records, \"%3\"; "
                                           "the table has %4 rows%5)")
                                .arg(shownPacketRows(page))
                                .arg(page->DataModel()->RecordCount())
                                .arg(page->PacketLabel()->text())
                                .arg(page->PacketTable()->RowCount())
                                .arg(page->PacketTable()->ShowsAll()
                                         ? QString()
                                         : QStringLiteral(", Hide Items keeps %1")
                                               .arg(page->PacketTable()->HidePassShown()))));
    }();
    return !QTest::currentTestFailed();
}

bool ProgramAsUsedPAFixture::stopCapture(PASubWindow *page)
{
    [&] {
        LaToolBarForm *form = page->ToolBar()->Form();
        // A capture that never ends keeps its wait dialog up: it is closed
        // after a while, and the test says so.
        bool stuck = false;
        {
            QObject guard;
            QTimer::singleShot(kRunMs, &guard, [&stuck] {
                if (auto *wait = qobject_cast<PAWaitStopDlg *>(QApplication::activeModalWidget())) {
                    stuck = true;
                    wait->reject();
                }
            });
            clickTool(page, form->tbPACapture, form->bnPaStop);
        }
        QVERIFY2(!stuck, "Stop did not end the capture: its wait dialog stayed up");
        QVERIFY2(Within(10000, [&] { return !page->IsBusy(); }), "the page stays busy after Stop");
        QVERIFY(!page->Session()->IsRunning());
        QVERIFY2(Within(5000, [&] { return form->bnPaStart->isEnabled(); }), "Go stays disabled after Stop");
    }();
    return !QTest::currentTestFailed();
}

bool ProgramAsUsedPAFixture::hideOneField(PASubWindow *page)
{
    [&] {
        LaToolBarForm *form = page->ToolBar()->Form();
        if (page->HideItemsDock()->isHidden())
            clickTool(page, form->tbPACapture, form->bnPaShowHiteItems);
        QVERIFY2(Within(5000, [&] { return page->HideItemsDock()->isVisible(); }),
                 "the Hide Items dock is not shown");
        cCommonFilterDlg *panel = page->FilterPanel();
        QVERIFY2(panel && panel->isVisible(), "the Hide Items dock shows no panel of the protocol");
        PAPacketTable *table = page->PacketTable();
        const int packets = packetRows(page);
        const int notes = noteRows(page);
        QVERIFY(packets > 1);

        // The choices a user has on the panel, one field at a time: each
        // check box (a "Not" only turns a value round), each entry of a
        // list, and each value field with the value of the column of its
        // name in the first packet row.
        struct Choice
        {
            QString what;
            std::function<void()> set;
            std::function<void()> reset;
        };
        QVector<Choice> choices;
        for (QCheckBox *box : panel->findChildren<QCheckBox *>()) {
            if (!box->isVisible() || box->text().startsWith(QLatin1String("Not")))
                continue;
            // A box inside a checkable group that is off: the group is
            // ticked first, as a user does.
            auto *group = qobject_cast<QGroupBox *>(box->parentWidget());
            if (group && group->isCheckable() && !group->isChecked()) {
                const QString what =
                    QStringLiteral("\"%1\" and \"%2\" ticked").arg(group->title(), box->text());
                choices.push_back({what,
                                   [group, box] {
                                       group->setChecked(true);
                                       emit group->clicked(true);
                                       box->click();
                                   },
                                   [group, box] {
                                       box->setChecked(false);
                                       group->setChecked(false);
                                   }});
                continue;
            }
            if (!box->isEnabled())
                continue;
            choices.push_back({QStringLiteral("\"%1\" ticked").arg(box->text()), [box] { box->click(); },
                               [box] { box->setChecked(false); }});
        }
        for (QComboBox *list : panel->findChildren<QComboBox *>()) {
            for (int i = 1; list->isVisible() && i < list->count(); ++i) {
                choices.push_back({QStringLiteral("\"%1\" chosen").arg(list->itemText(i)),
                                   [list, i] { list->setCurrentIndex(i); },
                                   [list] { list->setCurrentIndex(0); }});
            }
        }
        int firstPacket = 0;
        while (firstPacket < table->RowCount() && IsNoteRow(table, firstPacket))
            ++firstPacket;
        // A field's name as a label or a column header gives it, without
        // its unit or the form of its value ("Address(h)", "7-bit Address
        // (Hex): ").
        const auto key = [](const QString &text) {
            return text.section(QRegularExpression(QStringLiteral("[(:]")), 0, 0)
                .remove(QRegularExpression(QStringLiteral("[^A-Za-z]")))
                .toLower();
        };
        for (QLineEdit *edit : panel->findChildren<QLineEdit *>()) {
            if (!edit->isVisible())
                continue;
            // The field's name: the label on its left.
            QString label;
            const QRect at(edit->mapTo(panel, QPoint(0, 0)), edit->size());
            for (QLabel *l : panel->findChildren<QLabel *>()) {
                const QRect r(l->mapTo(panel, QPoint(0, 0)), l->size());
                if (r.right() <= at.left() && r.center().y() >= at.top() && r.center().y() <= at.bottom())
                    label = l->text();
            }
            for (int column = 1; !label.isEmpty() && column < table->ColumnCount(); ++column) {
                const QString header = table->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
                if (key(header).isEmpty() || !key(label).endsWith(key(header)))
                    continue;
                QString value = table->CellText(firstPacket, column).section(QLatin1Char(' '), 0, 0);
                value.remove(QRegularExpression(QStringLiteral("^0[xX]|[hH]$")));
                if (value.isEmpty())
                    continue;
                choices.push_back({QStringLiteral("%1 %2").arg(label.trimmed(), value),
                                   [edit, value] { QTest::keyClicks(edit, value); },
                                   [edit] { edit->clear(); }});
            }
        }
        // Each checkable entry of an item list, pressed as a user does.
        for (QListWidget *list : panel->findChildren<QListWidget *>()) {
            for (int i = 0; list->isVisible() && i < list->count(); ++i) {
                QListWidgetItem *item = list->item(i);
                if (item->data(Qt::CheckStateRole).isNull())
                    continue;
                choices.push_back({QStringLiteral("\"%1\" pressed").arg(item->text()),
                                   [list, item] {
                                       list->scrollToItem(item);
                                       QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                                         list->visualItemRect(item).center());
                                   },
                                   [item] { item->setCheckState(Qt::Unchecked); }});
            }
        }

        // A panel of conditions: each entry of each list of its condition
        // dialog, one condition added through Add as a user adds it.
        if (auto *conditions = qobject_cast<cConditionListPanel *>(panel)) {
            QVector<QStringList> lists;
            {
                QObject guard;
                WhileAlive(&guard, [&lists](QWidget *dialog) {
                    for (QComboBox *list : dialog->findChildren<QComboBox *>()) {
                        QStringList entries;
                        for (int i = 0; i < list->count(); ++i)
                            entries << list->itemText(i);
                        lists << entries;
                    }
                    static_cast<QDialog *>(dialog)->reject();
                });
                conditions->AddButton()->click();
            }
            for (int k = 0; k < lists.size(); ++k) {
                for (int i = 1; i < lists[k].size(); ++i) {
                    const auto add = [conditions, k, i] {
                        QObject guard;
                        WhileAlive(&guard, [k, i](QWidget *dialog) {
                            const QList<QComboBox *> boxes = dialog->findChildren<QComboBox *>();
                            if (k < boxes.size())
                                boxes[k]->setCurrentIndex(i);
                            if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("bnOK")))
                                ok->click();
                            else
                                static_cast<QDialog *>(dialog)->reject();
                        });
                        conditions->AddButton()->click();
                    };
                    choices.push_back({QStringLiteral("a condition on \"%1\"").arg(lists[k][i]), add, [] {}});
                }
            }
        }

        QStringList tried;
        for (const Choice &choice : choices) {
            choice.set();
            // Apply is offered once the panel holds a change.
            QVERIFY2(Within(5000, [&] { return page->FilterApplyButton()->isEnabled(); }),
                     qPrintable(choice.what + QStringLiteral(": Apply is not offered")));
            page->FilterApplyButton()->click();
            QVERIFY2(
                Within(10000, [&] { return table->HidePassExamined() >= page->DataModel()->RecordCount(); }),
                qPrintable(choice.what + QStringLiteral(": the hide pass does not end")));
            // The table shows the rows the pass keeps.
            Within(5000, [&] { return table->RowCount() == table->HidePassShown(); });
            QVERIFY2(
                table->RowCount() == table->HidePassShown(),
                qPrintable(choice.what + QStringLiteral(": the table shows %1 rows, the pass keeps %2 of %3")
                                             .arg(table->RowCount())
                                             .arg(table->HidePassShown())
                                             .arg(page->DataModel()->RecordCount())));
            const int shown = packetRows(page);
            const int notesShown = noteRows(page);
            tried << QStringLiteral("%1: %2 of %3 packets and %4 of %5 notes shown")
                         .arg(choice.what)
                         .arg(shown)
                         .arg(packets)
                         .arg(notesShown)
                         .arg(notes);
            if (shown > 0 && shown < packets) {
                // Only the matching packets go: the note rows stay.
                QVERIFY2(notesShown == notes, qPrintable(tried.last()));
                QVERIFY(shownPacketRows(page) > 0);
                return;
            }
            choice.reset();
            page->FilterClearButton()->click();
            QVERIFY2(Within(10000, [&] { return table->RowCount() == packets + notes; }),
                     qPrintable(choice.what + QStringLiteral(": Clear does not show every row again")));
        }
        QFAIL(qPrintable(
            QStringLiteral("no field of the Hide Items panel hides some packets but not all: ") +
            (tried.isEmpty() ? QStringLiteral("it has no field") : tried.join(QStringLiteral("; ")))));
    }();
    return !QTest::currentTestFailed();
}

bool ProgramAsUsedPAFixture::searchShownText(PASubWindow *page)
{
    [&] {
        PAPacketTable *table = page->PacketTable();
        LaToolBarForm *form = page->ToolBar()->Form();
        // A value the table shows in a packet row, as a user reads it off.
        QString text;
        for (int r = table->RowCount() - 1; r >= 0 && text.isEmpty(); --r) {
            for (int column = 1; !IsNoteRow(table, r) && column < table->ColumnCount() && text.isEmpty();
                 ++column)
                text = table->CellText(r, column).section(QLatin1Char(' '), 0, 0).left(16);
        }
        QVERIFY2(!text.isEmpty(), "no packet row shows a value");
        form->tabWidget->setCurrentWidget(form->tbPACapture);
        form->bnPaSearchEdit->setFocus();
        QTest::keyClicks(form->bnPaSearchEdit, text);
        const QRegularExpression found(
            QStringLiteral("^'%1' (\\d+) Packets? ?found$").arg(QRegularExpression::escape(text)));
        const auto shows = [&] {
            return page->SearchLabel()->isVisible() && found.match(page->SearchLabel()->text()).hasMatch();
        };
        QVERIFY2(Within(10000, shows), qPrintable(QStringLiteral("searching \"%1\": the status shows \"%2\"")
                                                      .arg(text, page->SearchLabel()->text())));
        const int hits = found.match(page->SearchLabel()->text()).captured(1).toInt();
        QVERIFY(hits >= 1 && hits <= table->RowCount());
        // Find next goes to a row that holds the text.
        form->bnPaSearchDown->click();
        const QModelIndex current = page->Table()->CurrentSourceIndex();
        QVERIFY2(current.isValid(), "Find next selected no row");
        bool holds = false;
        for (int column = 0; column < table->ColumnCount(); ++column)
            holds = holds || table->CellText(current.row(), column).contains(text, Qt::CaseInsensitive);
        QVERIFY2(holds, qPrintable(QStringLiteral("Find next went to row %1, which does not show \"%2\"")
                                       .arg(current.row())
                                       .arg(text)));
    }();
    return !QTest::currentTestFailed();
}

namespace {
// Answers the file dialogs while `guard` lives with `path` (and the name
// filter holding `filter`, when given).
void ChooseFile(QObject *guard, const QString &path, bool *asked, const QString &filter = QString())
{
    WhileAliveOf<QFileDialog>(guard, [path, asked, filter](QFileDialog *dialog) {
        *asked = true;
        if (!filter.isEmpty()) {
            for (const QString &f : dialog->nameFilters()) {
                if (f.contains(filter))
                    dialog->selectNameFilter(f);
            }
        }
        // The folder, and the name in the dialog's name field.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(path).fileName());
        static_cast<QDialog *>(dialog)->accept();
    });
}
} // namespace

bool ProgramAsUsedPAFixture::save(PASubWindow *page, const QString &path)
{
    [&] {
        LaToolBarForm *form = page->ToolBar()->Form();
        bool asked = false;
        QObject guard;
        ChooseFile(&guard, path, &asked);
        clickTool(page, form->tbFile, form->bnSaveFile);
        QVERIFY2(asked, "Save on a page never saved asked for no file name");
        QVERIFY2(QFile::exists(path), qPrintable(QStringLiteral("Save wrote no %1").arg(path)));
        QCOMPARE(page->GetWindowTitle(),
                 QStringLiteral("Protocol Analyzer-%1 ").arg(QFileInfo(path).fileName()));
    }();
    return !QTest::currentTestFailed();
}

bool ProgramAsUsedPAFixture::saveAs(PASubWindow *page, const QString &path)
{
    [&] {
        LaToolBarForm *form = page->ToolBar()->Form();
        const int rows = page->PacketTable()->RowCount();
        bool shown = false;
        QString from;
        QString to;
        QObject guard;
        // A question the protocol-analyzer page must not ask, answered as
        // a user keeping the defaults would.
        QStringList questions;
        AnswerBoxes(&guard, QStringLiteral("Use Default Settings"), &questions);
        WhileAlive(&guard, [&](QWidget *modal) {
            if (!modal->inherits("SaveAsSettingDlg"))
                return;
            shown = true;
            from = modal->findChild<QLineEdit *>(QStringLiteral("edRangeStart"))->text();
            to = modal->findChild<QLineEdit *>(QStringLiteral("edRangeEnd"))->text();
            modal->findChild<QComboBox *>(QStringLiteral("cbFileDir"))->setEditText(path);
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("bnOK")), Qt::LeftButton);
        });
        clickTool(page, form->tbFile, form->bnSaveAsFile);
        QVERIFY2(
            questions.isEmpty(),
            qPrintable(QStringLiteral("Save As asked \"%1\"").arg(questions.join(QStringLiteral("\", \"")))));
        QVERIFY2(shown, "Save As showed no dialog");
        // The whole page: from the first row of the table to the last.
        QCOMPARE(from, QStringLiteral("1"));
        QCOMPARE(to, QString::number(rows));
        QVERIFY2(QFile::exists(path), qPrintable(QStringLiteral("Save As wrote no %1").arg(path)));
        QCOMPARE(page->GetWindowTitle(),
                 QStringLiteral("Protocol Analyzer-%1 ").arg(QFileInfo(path).fileName()));
    }();
    return !QTest::currentTestFailed();
}

PASubWindow *ProgramAsUsedPAFixture::closeAndOpen(PASubWindow *page, const QString &path)
{
    PASubWindow *opened = nullptr;
    [&] {
        QStringList questions;
        {
            QObject guard;
            AnswerBoxes(&guard, QStringLiteral("No"), &questions);
            QMdiSubWindow *sub = m_window->SubWindows().value(0);
            QVERIFY(sub && VXNMainWindow::PageOf(sub) == page);
            sub->close();
            QVERIFY2(Within(5000, [&] { return m_window->PageCount() == 0; }), "the page did not close");
        }
        QVERIFY2(
            questions.isEmpty(),
            qPrintable(
                QStringLiteral("closing the saved page asked \"%1\"").arg(questions.join(QLatin1Char(' ')))));

        // File > Open on the start page.
        auto *open = m_window->StartMenu()->findChild<QToolButton *>(QStringLiteral("bnOpenFile"));
        QVERIFY(open);
        QVERIFY2(Within(5000, [&] { return open->isVisible(); }), "the start page shows no \"Open File...\"");
        bool asked = false;
        QStringList failures;
        {
            QObject guard;
            ChooseFile(&guard, path, &asked);
            AnswerBoxes(&guard, QStringLiteral("OK"), &failures);
            open->click();
        }
        QVERIFY2(asked, "Open File... asked for no file");
        QVERIFY2(failures.isEmpty(),
                 qPrintable(QStringLiteral("opening %1: \"%2\"").arg(path, failures.join(QLatin1Char(' ')))));
        QCOMPARE(m_window->PageCount(), 1);
        m_window->setGeometry(QGuiApplication::primaryScreen()->geometry());
        opened = paPage(0);
        QVERIFY2(opened, "the file opened no protocol-analyzer page");
        QCOMPARE(opened->GetWindowTitle(),
                 QStringLiteral("Protocol Analyzer-%1 ").arg(QFileInfo(path).fileName()));
        QVERIFY2(Within(10000, [&] { return opened->ToolBar()->isEnabled() && !opened->IsBusy(); }),
                 "the opened page stays busy");
    }();
    return QTest::currentTestFailed() ? nullptr : opened;
}

bool ProgramAsUsedPAFixture::exportTable(PASubWindow *page, const QString &path, bool csv,
                                         QStringList *messages)
{
    [&] {
        LaToolBarForm *form = page->ToolBar()->Form();
        bool shown = false;
        bool asked = false;
        {
            QObject guard;
            AnswerBoxes(&guard, QStringLiteral("OK"), messages);
            WhileAliveOf<cPASaveCSV>(&guard, [&](cPASaveCSV *dialog) {
                shown = true;
                // The file and its form (the filter) in the browser.
                QObject browsing;
                ChooseFile(&browsing, path, &asked, csv ? QStringLiteral("CSV") : QStringLiteral("TEXT"));
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnBrowse")),
                                  Qt::LeftButton);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("bnOK")), Qt::LeftButton);
            });
            clickTool(page, form->tbPACapture, form->bnPaSaveCSV);
        }
        QVERIFY2(shown, "\"Save to text\" showed no dialog");
        QVERIFY2(asked, "the export's browse asked for no file");
    }();
    return !QTest::currentTestFailed();
}

void ProgramAsUsedPAFixture::road(int protocolId, const QString &bus)
{
    startWindow();
    PASubWindow *page = addPaPage();
    QVERIFY(page);

    // Protocol Settings: the protocol's row among every protocol offered.
    QString name;
    QVERIFY(chooseProtocol(page, protocolId, &name));

    // Go: the rows come while the capture runs; Stop ends it.
    QVERIFY(startCapture(page, kRowsBeforeStop));
    QVERIFY(stopCapture(page));
    const bool graph = page->GraphMode();
    if (!graph) {
        QVERIFY(packetRows(page) >= kRowsBeforeStop);
        // The status bar counts the packets the table shows.
        QCOMPARE(packetLabelCount(page), qint64(packetRows(page)));
    }

    // Hide Items on one field, then a search over the rows left. A module
    // whose filter panel comes with a later form has none to hide with.
    if (!graph) {
        if (page->FilterPanel())
            QVERIFY(hideOneField(page));
        QVERIFY(searchShownText(page));
    }
    // The picture: the rows the hidden field leaves, the search's hits,
    // the Hide Items panel in front.
    page->HideItemsDock()->raise();
    QTest::qWait(200);
    shoot(QStringLiteral("pa-") + bus);

    // Save asks for a name; Save As keeps every record under another.
    const qint64 records = page->DataModel()->RecordCount();
    const QString packets = page->PacketLabel()->text();
    const int rowsShown = page->PacketTable()->RowCount();
    const QString saved = m_home->path() + QStringLiteral("/pa-%1.VKW").arg(bus);
    const QString whole = m_home->path() + QStringLiteral("/pa-%1-whole.VKW").arg(bus);
    QVERIFY(save(page, saved));
    // The table shows its rows again once the save has read them.
    Within(5000, [&] { return page->PacketTable()->RowCount() == rowsShown; });
    QCOMPARE(page->PacketTable()->RowCount(), rowsShown);
    QVERIFY(saveAs(page, whole));

    // Closed and opened again: the same records, the same count, the rows
    // the hidden field leaves.
    page = closeAndOpen(page, whole);
    QVERIFY(page);
    QCOMPARE(page->iProtocolID, protocolId);
    QCOMPARE(page->DataModel()->RecordCount(), records);
    QCOMPARE(page->PacketLabel()->text(), packets);
    if (!graph) {
        Within(10000, [&] { return page->PacketTable()->RowCount() == rowsShown; });
        QCOMPARE(page->PacketTable()->RowCount(), rowsShown);
    } else {
        QVERIFY2(TrendPoints(page) > 0, "the reopened page's trend graph shows no point");
    }

    // Go on the opened page, and Stop ends it.
    QVERIFY(startCapture(page, kRowsBeforeStop));
    QVERIFY(stopCapture(page));

    // The exports: one line per row in TXT, one record per row in CSV,
    // both as plain text.
    const int exported = page->PacketTable()->RowCount();
    for (const bool csv : {false, true}) {
        const QString path =
            m_home->path() + (csv ? QStringLiteral("/pa-%1.CSV") : QStringLiteral("/pa-%1.TXT")).arg(bus);
        QStringList messages;
        QVERIFY(exportTable(page, path, csv, &messages));
        if (graph && !QFile::exists(path)) {
            // A trend graph has no packet rows to write: the user is told.
            QVERIFY2(!messages.isEmpty(),
                     "the export of the trend graph's page wrote nothing and said nothing");
            continue;
        }
        QVERIFY2(messages.isEmpty(),
                 qPrintable(QStringLiteral("the export said \"%1\"").arg(messages.join(QLatin1Char(' ')))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString content = QString::fromLatin1(file.readAll());
        // Markup is a tag the detail texts use or an entity; a payload's
        // own '<' and '>' in the dump's character column are plain text.
        const QRegularExpression markup(
            QStringLiteral("</?(span|pre|font|b|i|u|br|p|div|table|tr|td|html|body)(\\s[^<>]*)?>|&[a-z]+;|&#[0-9]+;"));
        const QRegularExpressionMatch tag = markup.match(content);
        QVERIFY2(!tag.hasMatch(), qPrintable(QStringLiteral("%1 holds \"%2\"").arg(path, tag.captured(0))));
        int lines = 0;
        if (csv) {
            // Line breaks inside a quoted cell belong to the cell.
            bool quoted = false;
            for (int i = 0; i < content.size(); ++i) {
                if (content[i] == QLatin1Char('"'))
                    quoted = !quoted;
                else if (content[i] == QLatin1Char('\n') && !quoted)
                    ++lines;
            }
        } else {
            lines = content.count(QLatin1Char('\n'));
        }
        QCOMPARE(lines, exported + 1);
    }
}
