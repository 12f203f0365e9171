#pragma once

#include "app/kit/cEditValueChecker.h"
#include "trigger/core/BitPattern.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// What the UHS-II trigger condition dialogs share: Arial 10, no help
// button, the Default / OK / Cancel row under a line, value patterns shown
// in hexadecimal and painted red while they cannot be read. OK stores the
// controls into the dialog's record and accepts; Default resets the record
// and loads the controls again; Cancel rejects and the caller keeps its
// record. Nothing typed is refused: a pattern that cannot be read is stored
// all don't care, an empty one stays as it was.
class UHSIITrigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UHSIITrigDialog(QWidget *parent);

public slots:
    void on_bnOK_clicked();
    void on_bnDefault_clicked();
    void on_bnCancel_clicked();

protected:
    // The record into the controls, the controls into the record, the
    // record to its defaults; captions and title in the current language.
    virtual void LoadControls() = 0;
    virtual void StoreControls() = 0;
    virtual void ResetRecord() = 0;
    virtual void Retranslate() = 0;

    void changeEvent(QEvent *event) override;

    // The column the dialog's own controls go into, above the button row.
    QVBoxLayout *Body() const { return m_body; }
    // Adds the line and the button row, translates and connects the slots;
    // the last step of a dialog's form.
    void FinishForm();

    QLineEdit *AddPatternEdit(QWidget *parent, const char *name, int bits);
    // The pattern in the edit's hexadecimal form ("XXXh", or binary where a
    // digit is partly don't care).
    static void ShowPattern(QLineEdit *edit, const BitPattern &pattern);
    // The edit's text read over `pattern` (its width kept) as 8-bit text.
    static BitPattern ReadPattern(const QLineEdit *edit, BitPattern pattern);
    // Colours the watched edits again after they were enabled or disabled.
    void RecheckEdits() { m_checker.RecheckAll(); }

    // Radio buttons `buttons` (count of them) with only button `index` checked;
    // none for an index outside them.
    static void CheckOnly(QRadioButton *const *buttons, int count, int index);
    // The first checked button, or `none`.
    static int FirstChecked(QRadioButton *const *buttons, int count, int none);

    // The read/write choice of the command dialogs, in RwMode order.
    struct RwChoice
    {
        QGroupBox *group = nullptr;
        QRadioButton *buttons[3] = {};
    };
    RwChoice AddRwChoice();
    static void RetranslateRwChoice(const RwChoice &choice);

    // A captioned pattern, then a box and the pattern it lets take part
    // (the box's click enables the second edit).
    struct PatternRows
    {
        QLabel *caption = nullptr;
        QLineEdit *first = nullptr;
        QCheckBox *use = nullptr;
        QLineEdit *second = nullptr;
    };
    struct PatternRowNames
    {
        const char *caption, *first, *use, *second;
        int firstBits, secondBits;
    };
    PatternRows AddPatternRows(QWidget *parent, QVBoxLayout *column, const PatternRowNames &names);
    void ShowPatternRows(const PatternRows &rows, const BitPattern &first, bool use,
                         const BitPattern &second);

private:
    QVBoxLayout *m_body;
    QPushButton *m_default = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    cEditValueChecker m_checker;
};
