#pragma once

#include <QDialog>
#include <QVector>

class QTabWidget;
class Sub_NAND_BusyTimeWidget;

// "Busy Time Settings": one page per busy-time entry ("tBusy1" ...); OK
// turns the pages into the dialog's copy of the entries, which the caller
// reads.
class NAND_BusyTimeDlg : public QDialog
{
    Q_OBJECT

public:
    NAND_BusyTimeDlg(quint64 tickRate, int entryCount, QWidget *parent = nullptr);

    void SetEntry(int index, const quint8 *entry);
    // count × 8 bytes, as OK left them.
    const quint8 *Entries() const { return m_entries.constData(); }
    Sub_NAND_BusyTimeWidget *Page(int index) const { return m_pages.value(index); }
    QTabWidget *Tabs() const { return tabContainer; }

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked() { reject(); }

private:
    quint64 m_tickRate;
    int m_count;
    QTabWidget *tabContainer;
    QVector<Sub_NAND_BusyTimeWidget *> m_pages;
    QVector<quint8> m_entries;
};
