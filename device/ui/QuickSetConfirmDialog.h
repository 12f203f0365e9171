#pragma once

#include "device/core/QuickSetChoice.h"
#include "device/core/QuickSetSettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// "QuickSet Parameter Settings": shows a quick environment's recommended
// capture settings beside those in force, one row each, and lets the user
// keep one side per row. Options() gives the choice as QuickSetSettings
// option bits after Apply (0 until then). The dialog only reads both
// records; the page merges the choice (QuickSetSettings::Merge).
class QuickSetConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    QuickSetConfirmDialog(const QString &name, const QuickSetSettings &recommended,
                          const QuickSetSettings &current, int podCount, QWidget *parent = nullptr);

    int Options() const { return options; }

    // The option buttons of a row (QuickSetChoice::Row), for the recommended
    // and the current side.
    QPushButton *OptionButton(int row, QuickSetChoice::Side side) const { return buttons[side][row]; }

private slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_OptionBtnClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void BuildForm(const QString &name);
    void RetranslateUi();
    void ShowChoice();

    QuickSetChoice choice;
    QPushButton *buttons[2][QuickSetChoice::RowCount] = {};
    QLabel *lbCaption = nullptr;
    QLabel *lbQuickSetType = nullptr;
    QLabel *rowCaptions[QuickSetChoice::RowCount] = {};
    QLabel *rowHints[QuickSetChoice::RowCount] = {};
    QLabel *lbRecommendedHead = nullptr;
    QLabel *lbCurrentHead = nullptr;
    QCheckBox *ckTransMode = nullptr;
    QPushButton *bnOK = nullptr;
    QPushButton *bnCancel = nullptr;
    int options = 0;
};
