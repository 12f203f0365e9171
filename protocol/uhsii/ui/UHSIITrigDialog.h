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
    // The object names and widths of PatternRows.
    struct PatternRowNames
    {
        const char *caption, *first, *use, *second;
        int firstBits, secondBits;
    };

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
    static bool IsChecked(const QCheckBox *box);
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

// A dialog over its own copy of one condition record: the copy is repaired
// on opening (patterns brought to their widths, choices in range) and reset
// by Default.
template <typename Record> class UHSIIRecordDialog : public UHSIITrigDialog
{
public:
    const Record &GetRecord() const { return m_record; }

protected:
    UHSIIRecordDialog(const Record &record, QWidget *parent) : UHSIITrigDialog(parent), m_record(record)
    {
        m_record.Repair();
    }
    void ResetRecord() override { m_record.SetDefault(); }

    Record m_record;
};

// A record dialog whose record holds a captioned pattern and a second one
// that a box lets take part (the CM-TRAN command and response conditions).
// The accessors name the fields.
template <typename Record> class UHSIIPatternRowsDialog : public UHSIIRecordDialog<Record>
{
public:
    struct Fields
    {
        UHSIITrigDialog::PatternRowNames names;
        BitPattern (Record::*first)() const;
        void (Record::*setFirst)(const BitPattern &);
        bool (Record::*use)() const;
        void (Record::*setUse)(bool);
        BitPattern (Record::*second)() const;
        void (Record::*setSecond)(const BitPattern &);
    };

protected:
    UHSIIPatternRowsDialog(const Record &record, QWidget *parent, const Fields &fields)
        : UHSIIRecordDialog<Record>(record, parent), m_fields(fields)
    {
    }
    // The rows, into `parent` (the dialog or a group of it) and `column`.
    void AddRows(QWidget *parent, QVBoxLayout *column)
    {
        m_rows = this->AddPatternRows(parent, column, m_fields.names);
    }

    void LoadControls() override
    {
        const Record &r = this->m_record;
        this->ShowPatternRows(m_rows, (r.*m_fields.first)(), (r.*m_fields.use)(), (r.*m_fields.second)());
        this->RecheckEdits();
    }
    void StoreControls() override
    {
        Record &r = this->m_record;
        (r.*m_fields.setFirst)(this->ReadPattern(m_rows.first, (r.*m_fields.first)()));
        (r.*m_fields.setUse)(this->IsChecked(m_rows.use));
        (r.*m_fields.setSecond)(this->ReadPattern(m_rows.second, (r.*m_fields.second)()));
    }

    const Fields m_fields;
    typename UHSIITrigDialog::PatternRows m_rows;
};

// The I/O address and payload rows of the CCMD and RES records.
template <typename Record> const typename UHSIIPatternRowsDialog<Record>::Fields &AddressAndPayloadRows()
{
    static const typename UHSIIPatternRowsDialog<Record>::Fields fields = {
        {"m_IOADRTxt", "m_IOADREdt", "m_CBPayload", "m_PayloadEdt", Record::kIoAddressBits,
         Record::kPayloadBits},
        &Record::IoAddress,
        &Record::SetIoAddress,
        &Record::UsePayload,
        &Record::SetUsePayload,
        &Record::Payload,
        &Record::SetPayload};
    return fields;
}

// The command conditions' dialogs: the pattern rows under the read/write
// choice.
template <typename Record> class UHSIICommandTrigDialog : public UHSIIPatternRowsDialog<Record>
{
    using Base = UHSIIPatternRowsDialog<Record>;

protected:
    UHSIICommandTrigDialog(const Record &record, QWidget *parent, const typename Base::Fields &fields)
        : Base(record, parent, fields)
    {
        m_rw = this->AddRwChoice();
        this->AddRows(this, this->Body());
    }

    void LoadControls() override
    {
        Base::LoadControls();
        this->CheckOnly(m_rw.buttons, 3, this->m_record.RwMode());
    }
    void StoreControls() override
    {
        Base::StoreControls();
        this->m_record.SetRwMode(this->FirstChecked(m_rw.buttons, 3, this->m_record.RwMode()));
    }

    typename UHSIITrigDialog::RwChoice m_rw;
};
