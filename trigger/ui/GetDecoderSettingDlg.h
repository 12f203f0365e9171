#pragma once

#include <QDialog>

class LaLabelContext;
class QStandardItemModel;
class QTableView;

// The number of the page's decode labels whose decoder is the protocol
// (names compared ignoring case); 0 without a page.
int CountDecoderLabels(const QString &protocol, const LaLabelContext *labels);

// "Synchronize Settings From Decoder": lists the page's decode labels of a
// protocol (label name, decoder) so the user picks the one whose decoder
// settings a trigger takes.
class GetDecoderSettingDlg : public QDialog
{
    Q_OBJECT

public:
    GetDecoderSettingDlg(const QString &protocol, const LaLabelContext *labels, QWidget *parent = nullptr);

    // The parameter block of the chosen label, or without a choice of the
    // first label of the protocol; false (out untouched) when none matches.
    bool CopySelectedSetting(QByteArray *out) const;
    QTableView *Table() const { return m_table; }

private slots:
    void on_bnOK_clicked() { accept(); }
    void on_bnCancel_clicked() { reject(); }

private:
    QString m_protocol;
    const LaLabelContext *m_labels;
    QStandardItemModel *m_model;
    QTableView *m_table;
};
