/*
 * Checks that a style built on Fusion keeps Fusion's answers to three hints and gives its own to
 * the combo box hint.
 */
#include "TestSuites.h"

#include "app/kit/myStyle.h"

#include <QComboBox>
#include <QStyleFactory>
#include <QtTest>

class TestmyStyle : public QObject
{
    Q_OBJECT

private slots:
    void overFusion();
    void comboBoxesDropDown();
};

void TestmyStyle::overFusion()
{
    myStyle style;
    QCOMPARE(style.baseStyle()->objectName().toLower(), QString("fusion"));
    // QStyleFactory::create() leaves the new style to the caller, hence the delete below.
    QStyle *fusion = QStyleFactory::create("Fusion");
    for (QStyle::StyleHint hint :
         {QStyle::SH_TabBar_Alignment, QStyle::SH_ScrollBar_MiddleClickAbsolutePosition,
          QStyle::SH_ItemView_ActivateItemOnSingleClick})
        QCOMPARE(style.styleHint(hint), fusion->styleHint(hint));
    delete fusion;
}

void TestmyStyle::comboBoxesDropDown()
{
    myStyle style;
    QComboBox combo;
    // 0 makes the list drop down below the box instead of opening over it.
    QCOMPARE(style.styleHint(QStyle::SH_ComboBox_Popup, nullptr, &combo), 0);
}

LUMIDEX_TEST_MAIN(TestmyStyle)
#include "TestmyStyle.moc"
