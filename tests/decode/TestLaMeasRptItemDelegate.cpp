/*
 * Checks which choices the delegate offers for each kind of column and that a pick in its combo
 * box reaches the report. The choices are pairs of text and value, and the value is what ends up
 * in the model, so position in the list and value must not be mixed up.
 */
#include "TestSuites.h"

#include "decode/core/LaMeasReport.h"
#include "decode/ui/LaMeasRptItemDelegate.h"

#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QtTest>

class TestLaMeasRptItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void testChoicesAndEdit()
    {
        qint32 ch[3] = {0, 1, 2};
        CHINFO labels[3] = {};
        qstrcpy(labels[0].szLabelName, "CLK");
        labels[0].iLabelType = LABEL_CHANNEL;
        labels[0].piChList = ch;
        labels[0].iChCount = 1;
        qstrcpy(labels[1].szLabelName, "BUS");
        labels[1].iLabelType = LABEL_BUS;
        labels[1].piChList = ch;
        labels[1].iChCount = 3;
        qstrcpy(labels[2].szLabelName, "EN");
        labels[2].iLabelType = LABEL_CHANNEL;
        labels[2].piChList = ch + 2;
        labels[2].iChCount = 1;
        quint8 cursors[240] = {};
        cursors[0] = cursors[2] = cursors[19] = 1; // A, C and T
        LaMeasReport report;
        report.SetSampleData(labels, 3, cursors);
        LaMeasRptItemDelegate delegate(&report);

        QCOMPARE(delegate.Choices(0).size(), 16);
        QCOMPARE(delegate.Choices(0)[15].first, QString("Phase Delay"));
        // The bus is left out, but the values still index the full label array: EN is second in
        // the list and carries 2.
        const auto labelsChoices = delegate.Choices(1);
        QCOMPARE(labelsChoices.size(), 2);
        QCOMPARE(labelsChoices[1].first, QString("EN"));
        QCOMPARE(labelsChoices[1].second, 2);
        QStringList from;
        QList<int> values;
        for (const auto &c : delegate.Choices(3)) {
            from << c.first;
            values << c.second;
        }
        // Cursor T comes before the others, although its value is larger. Values number the
        // letters from 1, so A is 1, C is 3 and T is 20; 0 stands for Begin.
        QCOMPARE(from, QStringList({"Begin", "Cursor T", "Cursor A", "Cursor C"}));
        QCOMPARE(values, QList<int>({0, 20, 1, 3}));
        QCOMPARE(delegate.Choices(4)[0].first, QString("End"));

        // A type has to be set first, because without one the label cell cannot be edited.
        report.setData(report.index(0, 0), 3);
        QWidget parent;
        QWidget *editor = delegate.createEditor(&parent, QStyleOptionViewItem(), report.index(0, 1));
        auto *combo = qobject_cast<QComboBox *>(editor);
        QVERIFY(combo);
        delegate.setEditorData(combo, report.index(0, 1));
        QCOMPARE(combo->currentText(), QString("CLK"));
        // Entry 1 of the combo box is EN with value 2. Writing the position instead of the value
        // would select BUS.
        combo->setCurrentIndex(1);
        delegate.setModelData(combo, &report, report.index(0, 1));
        QCOMPARE(report.data(report.index(0, 1)).toString(), QString("EN"));
    }
};

LUMIDEX_TEST_MAIN(TestLaMeasRptItemDelegate)
#include "TestLaMeasRptItemDelegate.moc"
