#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

// The small dialog behind the add button of the bit mapping widget: a new
// source's name and bit count (1-16) with a preview of its bit texts.
class cBitCount : public QDialog
{
    Q_OBJECT
public:
    explicit cBitCount(QWidget *parent = nullptr);

    void SetBitCount(int n);
    void SetName(const QString &name);
    void SetNameCaption(const QString &text);
    void SetBitCountCaption(const QString &text);
    QString GetName() const;
    int GetBitCount() const;
    QString PreviewText() const;

private slots:
    void on_okButton_clicked();
    void on_CancelButton_clicked();
    void on_m_BitCnt_valueChanged(int);
    void on_m_Name_textChanged(const QString &);

private:
    void UpdatePreview();

    QLabel *m_nameTxt;
    QLineEdit *m_name;
    QLabel *m_bitCntTxt;
    QSpinBox *m_bitCnt;
    QLabel *m_preview;
};
