#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
struct TuningParameters;

// What the default file name is made of: the bus ("eMMC" or "SD3") and the
// setting's threshold in mV.
struct TuningSaveNameArgs
{
    QString bus;
    int thresholdMv = 0;
};

// Asks for the name of a tuning parameter file in the tuning folder. The
// dialog only chooses and checks the name (and asks before an existing file
// is to be replaced); it never opens the file, so a cancelled or failed save
// leaves an existing file as it was. The caller writes FilePath() with
// WriteTuningFileShown().
class KDN_TuningSaveDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 50;

    KDN_TuningSaveDlg(TuningSaveNameArgs nameArgs, QWidget *parent = nullptr);

    // The chosen name with ".txt", and its full path; empty until OK took a
    // name.
    QString FileName() const { return m_fileName; }
    QString FilePath() const { return m_filePath; }

    // The characters a file name may not hold, in the order the tool tip
    // lists them.
    static QStringList ForbiddenNameChars();
    // The text without any of them.
    static QString WithoutForbiddenChars(const QString &text);

private slots:
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_TextEdited(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();

    QLabel *lbFileName = nullptr;
    QLineEdit *leFileName = nullptr;
    QPushButton *pbOK = nullptr;
    QPushButton *pbCancel = nullptr;
    QString m_fileName;
    QString m_filePath;
};

// Writes a parameter set to path (creating the tuning folder when the path
// lies in it) so that a failed write keeps the old file; a failure is shown
// to the user in a message box over parent. True when the file was written.
bool WriteTuningFileShown(QWidget *parent, const QString &path, const TuningParameters &parameters);
