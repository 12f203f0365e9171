#pragma once

#include "papage/core/AdvTrigSettingEdit.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The advanced trigger settings panel of a protocol-analyzer page: the
// random time window and the random counter. It shows the values stored in
// the settings file it is given and writes them back on OK; its rules are
// AdvTrigSettingEdit's.
class AdvTrigSetting : public QDialog
{
    Q_OBJECT
public:
    // file: the settings file (AdvTrigSettingEdit::SettingsFilePath() for
    // the user's); empty: nothing is read or written.
    explicit AdvTrigSetting(const QString &file, QWidget *parent = nullptr);

    // The controls as they stand.
    AdvTrigSettingEdit::Form CurrentForm() const;
    void SetForm(const AdvTrigSettingEdit::Form &form);
    // What OK wrote (or would have written without a file).
    const AdvTrigSettingEdit::Values &Accepted() const { return m_accepted; }
    // Why OK could not write the file; empty when it did.
    QString StoreError() const { return m_storeError; }

public slots:
    void on_bnMinTimeUnit_clicked();
    void on_bnMaxTimeUnit_clicked();
    void on_bnTimeStepUnit_clicked();
    void on_ckRandomTime_clicked();
    void on_ckRandCounter_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

private:
    void Refresh();
    QLineEdit *AddTimeRow(class QGridLayout *grid, int row, const QString &label, const char *editName,
                          const char *unitName, QPushButton **unitButton);

    QString m_file;
    int m_units[3] = {AdvTrigSettingEdit::Ns, AdvTrigSettingEdit::Ns, AdvTrigSettingEdit::Ns};
    QCheckBox *m_flags[AdvTrigSettingEdit::kFlagCount] = {};
    QLineEdit *m_timeMin = nullptr;
    QLineEdit *m_timeMax = nullptr;
    QLineEdit *m_timeStep = nullptr;
    QPushButton *m_unitButtons[3] = {};
    QSpinBox *m_countMin = nullptr;
    QSpinBox *m_countMax = nullptr;
    QLabel *m_timeRandLabel = nullptr;
    QSpinBox *m_timeRandCount = nullptr;
    QLabel *m_counterRandLabel = nullptr;
    QSpinBox *m_counterRandCount = nullptr;
    AdvTrigSettingEdit::Values m_accepted;
    QString m_storeError;
};
