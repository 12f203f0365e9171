#pragma once

#include <QDialog>
#include <QString>

class QGraphicsView;
class QLabel;
class QLineEdit;
class QPushButton;
class cSetQGraphImg;

// What opens the busy-period dialog and what the caller reads back: the
// limit as a value and a time unit (TimeUnitName's codes: 0 ps .. 4 s).
struct BusyPeriodSetting
{
    QString title;  // window title
    QString text;   // shown above the drawing
    qint32 picture; // 0 CMD38, 1 CMD18, 2 CMD25 timing drawing
    quint32 value;
    qint32 unit;
    quint32 defaultValue;
    qint32 defaultUnit;
};

// The modal dialog in which the user sets the limit of a busy-period check:
// the command's timing drawing, the limit's value and a unit button that
// steps us -> ms -> s -> us. OK takes the value typed when it is a decimal
// number of at most 4,294,967,295 and keeps the old value otherwise; such a
// text is painted red while it is typed.
class cPeriodSet : public QDialog
{
    Q_OBJECT
public:
    enum Picture
    {
        Cmd38Timing = 0,
        Cmd18Timing = 1,
        Cmd25Timing = 2,
    };

    explicit cPeriodSet(const BusyPeriodSetting &setting, QWidget *parent = nullptr);
    ~cPeriodSet() override;

    // The opening record with the current value and unit.
    BusyPeriodSetting Setting() const { return m_setting; }

    // The value a text gives, or false when it is no decimal number that
    // fits 32 bits unsigned.
    static bool ParseValue(const QString &text, quint32 *value);

private slots:
    void on_m_PeriodUnitBtn_clicked();
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_m_PeriodValue_textChanged(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    void ShowUnit();

    BusyPeriodSetting m_setting;
    QLabel *m_MainTxt = nullptr;
    QGraphicsView *m_PeriodView = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *m_PeriodValue = nullptr;
    QPushButton *m_PeriodUnitBtn = nullptr;
    QPushButton *bnDefault = nullptr;
    QPushButton *bnOK = nullptr;
    QPushButton *bnCancel = nullptr;
    cSetQGraphImg *m_picture = nullptr;
};
