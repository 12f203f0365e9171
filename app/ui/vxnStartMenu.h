#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class RecentFileWidget;

namespace Ui {
class vxnStartMenu;
}

// The start page shown while no page is open: Add Protocol Analyzer, Add
// Logic Analyzer, Open File, Load Last Setting and the five most recent
// files. It only emits signals; the main window decides. "Open File..."
// clicked while Ctrl and Shift are held opens the diagnostic dialog instead.
class vxnStartMenu : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRecentRows = 5;

    explicit vxnStartMenu(QWidget *parent = nullptr);
    ~vxnStartMenu() override;

    void SetRecentFiles(const QStringList &files);
    // Fits the page to the screen that shows it; once it has been shrunk for
    // a low screen it stays shrunk.
    void FitToScreen();
    // The same for a given available screen height.
    void FitToAvailableHeight(int availableHeight);

    RecentFileWidget *RecentRow(int i) const;
    QStringList RecentFiles() const { return m_files; }
    bool IsShrunk() const { return m_shrunk; }

signals:
    void sig_AddPA();
    void sig_AddLA();
    void sig_OpenFile(const QString &path);
    void sig_SelectFile();
    void sig_ResumeLast();

public slots:
    void on_AddPaClicked(bool checked = false);
    void on_AddLaClicked(bool checked = false);
    void on_OpenFileClicked(bool checked = false);
    void on_ResumeLastClicked();
    void on_FileClicked(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::vxnStartMenu> ui;
    RecentFileWidget *m_rows[kRecentRows] = {};
    QStringList m_files;
    bool m_shrunk = false;
};
