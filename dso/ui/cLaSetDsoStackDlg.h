#pragma once

#include "dso/core/DsoStackLink.h"
#include "dso/core/DsoStackSettings.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The stacking dialog: the user picks the oscilloscope brand and its
// connection and tests it. It edits a copy of the settings; the caller takes
// Settings() after an accepted exec and hands them to its link. The test runs
// on the link's thread, the buttons off meanwhile; what it reports (the two
// "Can't find" warnings, the driver's messages) is shown here.
class cLaSetDsoStackDlg : public QDialog
{
    Q_OBJECT
public:
    cLaSetDsoStackDlg(const DsoStackSettings &settings, DsoStackLink *link, QWidget *parent = nullptr);

    const DsoStackSettings &Settings() const { return m_settings; }
    // The brand table: the connection-type group and its default type.
    static bool ConnectionChoice(int brand);
    static int DefaultConnection(int brand);
    // True while a connection test runs.
    bool IsTesting() const { return m_testing; }

    QComboBox *cbDSOBrand = nullptr;
    QGroupBox *gpConnectionType = nullptr;
    QRadioButton *rdUSB = nullptr;
    QRadioButton *rdEthernet = nullptr;
    QLineEdit *ed1stIP = nullptr;
    QLineEdit *ed2ndIP = nullptr;
    QLineEdit *ed3rdIP = nullptr;
    QLineEdit *ed4thIP = nullptr;
    QPushButton *bnDsoConnect = nullptr;
    QLabel *lbDSOModel = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

public slots:
    // Esc and the title bar's close: after a running test has ended.
    void reject() override;

signals:
    // A connection test ended (connected or not).
    void sig_TestFinished(bool connected);

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_cbDSOBrand_currentIndexChanged(int index);
    void on_rdUSB_clicked();
    void on_rdEthernet_clicked();
    void on_bnDsoConnect_clicked();

private:
    void BuildForm();
    void UpdateControls(int brand, bool fromBrand);
    // Starts the test; false when it could not start (a bad address).
    bool ConnectDso();
    void TestDone(const DsoStackLink::TestResult &result);
    void SetTesting(bool on);
    // The four octets of the edits; false (with a message) when one is not a
    // number from 0 to 255.
    bool ReadOctets(std::array<qint32, 4> &octets);
    // A warning box titled "Tracemole" (the dialog's own) or "Error" (what a
    // driver reports); one box at a time, the next once it is closed.
    void Warn(const QString &text);
    void WarnAs(const QString &title, const QString &text);
    void ShowNextWarning();
    QLineEdit *Octet(int i) const;

    DsoStackSettings m_settings;
    DsoStackLink *m_link;
    bool m_testing = false;
    bool m_closePending = false;
    QList<QPair<QString, QString>> m_warnings; // title, text: not shown yet
    bool m_warningShown = false;
};
