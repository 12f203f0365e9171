#include "TestSuites.h"

#include "trigger/ui/TriggerResources.h"
#include "trigger/ui/cInputEdit.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

// The cell of the object editors announces only the user's own entering
// and leaving: clicks, Tab and Backtab, never focus that comes back from a
// popup or a window activation. Driven with real focus changes of a shown
// window; and the comparison signs the editors' buttons load.
class TestInputEdit : public QObject
{
    Q_OBJECT

private slots:
    void freshEdit();
    void focusSignals_data();
    void focusSignals();
    void comparisonSigns_data();
    void comparisonSigns();
};

namespace {

// Two cells and a plain edit in one window, and a second window to
// activate; every signal of the cells is written to a log ("A+" entered,
// "A-" left).
struct CellWindow
{
    // First: the cells may still report while the window goes.
    QStringList log;
    QWidget window;
    QWidget other;
    cInputEdit *a = new cInputEdit(&window);
    cInputEdit *b = new cInputEdit(&window);
    QLineEdit *plain = new QLineEdit(&window);

    CellWindow()
    {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(a);
        row->addWidget(b);
        row->addWidget(plain);
        QObject::connect(a, &cInputEdit::sig_SetFocus, [this] { log << "A+"; });
        QObject::connect(a, &cInputEdit::sig_KillFocus, [this] { log << "A-"; });
        QObject::connect(b, &cInputEdit::sig_SetFocus, [this] { log << "B+"; });
        QObject::connect(b, &cInputEdit::sig_KillFocus, [this] { log << "B-"; });
        other.resize(100, 50);
        other.move(400, 400);
    }

    bool Activate(QWidget *w)
    {
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    QWidget *Named(const QString &name)
    {
        return name == "A" ? static_cast<QWidget *>(a) : name == "B" ? static_cast<QWidget *>(b) : plain;
    }

    // One step of a script: "click:X", "tab", "backtab", "focus:X" (the
    // program sets the focus), "popup" (a menu opens over the window and
    // closes), "away" (the other window is activated) and "back".
    bool Run(const QString &step)
    {
        const QStringList parts = step.split(':');
        const QString verb = parts.first();
        if (verb == "click") {
            QTest::mouseClick(Named(parts.at(1)), Qt::LeftButton);
        } else if (verb == "tab" || verb == "backtab") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            verb == "tab" ? Qt::NoModifier : Qt::ShiftModifier);
        } else if (verb == "focus") {
            Named(parts.at(1))->setFocus(Qt::OtherFocusReason);
        } else if (verb == "popup") {
            QMenu menu(&window);
            menu.addAction(QStringLiteral("Value"));
            menu.popup(window.mapToGlobal(QPoint(10, 10)));
            if (!QTest::qWaitForWindowExposed(&menu))
                return false;
            QCoreApplication::processEvents();
            menu.close();
        } else if (verb == "away") {
            return Activate(&other);
        } else if (verb == "back") {
            return Activate(&window);
        } else {
            return false;
        }
        QCoreApplication::processEvents();
        return true;
    }
};

} // namespace

void TestInputEdit::freshEdit()
{
    cInputEdit edit;
    QCOMPARE(edit.BitWidth(), 0);
    QCOMPARE(edit.BitPosition(), 0);
    QVERIFY(edit.FieldDesc() == nullptr);

    const int entry = 7;
    edit.SetFieldDesc(&entry);
    edit.SetBitRange(12, 5);
    QCOMPARE(edit.FieldDesc(), static_cast<const void *>(&entry));
    QCOMPARE(edit.BitPosition(), 12);
    QCOMPARE(edit.BitWidth(), 5);
}

void TestInputEdit::focusSignals_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("click in, click out") << QStringList{"click:A", "click:plain"} << QStringList{"A+", "A-"};
    QTest::newRow("tab to the next") << QStringList{"click:A", "tab"} << QStringList{"A+", "A-", "B+"};
    QTest::newRow("backtab to the previous") << QStringList{"click:B", "backtab"} << QStringList{"B+", "B-", "A+"};
    QTest::newRow("tab out of the cells") << QStringList{"click:B", "tab", "click:A"}
                                          << QStringList{"B+", "B-", "A+"};
    QTest::newRow("program's focus is silent") << QStringList{"focus:A", "click:plain"} << QStringList{};
    QTest::newRow("window activated again") << QStringList{"focus:A", "away", "back", "click:plain"}
                                            << QStringList{};
    QTest::newRow("popup over a cell the program focused")
        << QStringList{"focus:A", "popup", "click:plain"} << QStringList{};
    QTest::newRow("popup over an entered cell")
        << QStringList{"click:A", "popup", "click:plain"} << QStringList{"A+", "A-"};
    QTest::newRow("window deactivated") << QStringList{"click:A", "away", "back", "click:plain"}
                                        << QStringList{"A+", "A-"};
    QTest::newRow("entered again after a popup")
        << QStringList{"click:A", "popup", "click:B", "click:A"} << QStringList{"A+", "A-", "B+", "B-", "A+"};
}

void TestInputEdit::focusSignals()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, log);

    CellWindow cells;
    QVERIFY(cells.Activate(&cells.window));
    cells.plain->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    cells.log.clear();
    for (const QString &step : steps)
        QVERIFY2(cells.Run(step), qPrintable(step));
    QCOMPARE(cells.log, log);
}

void TestInputEdit::comparisonSigns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("other");

    QTest::newRow("equal") << "RVO_EQU" << "RVO_NEQ";
    QTest::newRow("not equal") << "RVO_NEQ" << "RVO_GRE";
    QTest::newRow("greater") << "RVO_GRE" << "RVO_LEQ";
    QTest::newRow("less or equal") << "RVO_LEQ" << "RVO_EQU";
}

// Each sign under both of its names, 16 x 16, the same picture, and not the
// picture of another sign.
void TestInputEdit::comparisonSigns()
{
    QFETCH(QString, name);
    QFETCH(QString, other);

    InitTriggerResources();
    const QImage bare(QStringLiteral(":image/res/") + name);
    const QImage file(QStringLiteral(":/image/res/") + name + QStringLiteral(".png"));
    const QImage different(QStringLiteral(":/image/res/") + other + QStringLiteral(".png"));
    QVERIFY(!bare.isNull());
    QCOMPARE(bare.size(), QSize(16, 16));
    QCOMPARE(file.convertToFormat(QImage::Format_ARGB32), bare.convertToFormat(QImage::Format_ARGB32));
    QVERIFY(different.convertToFormat(QImage::Format_ARGB32) != bare.convertToFormat(QImage::Format_ARGB32));
}

LUMIDEX_TEST_MAIN(TestInputEdit)
#include "TestInputEdit.moc"
