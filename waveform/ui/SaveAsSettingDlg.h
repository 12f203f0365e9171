#pragma once

#include "waveform/core/SAVE_AS_OPTION.h"
#include "waveform/core/SaveAsSettings.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class SaveAsSettingDlg;
}

// The Save As dialog of a page: file type, range and text options for an LA
// page, a packet range for a PA page, a path with its recent paths, and an
// estimate when a text export would exceed 1 GiB. It remembers the last
// choices per page kind and offers to restore them. The rules live in
// SaveAsSettings; the page's estimates and the recent-path lists reach it
// as callbacks.
class SaveAsSettingDlg : public QDialog
{
    Q_OBJECT

public:
    // Bytes of a text export (file type 1 or 2) between two range values.
    using EstimateFunction = std::function<quint64(int fileType, int rangeStart, int rangeEnd)>;
    using ReadRecentFunction = std::function<QStringList(const QString &key)>;
    using SaveRecentFunction = std::function<void(const QString &key, const QString &path)>;
    // Asked whether to restore the stored choices; the default shows the
    // "Restore Last Save Settings?" box.
    using AskRestoreFunction = std::function<bool()>;

    struct Services
    {
        EstimateFunction estimate;
        ReadRecentFunction readRecent;
        SaveRecentFunction saveRecent;
        AskRestoreFunction askRestore;
        QString settingsFile; // empty: SaveAsSettings::SettingsFilePath of the page kind
    };

    // LA page: the 26 cursor-shown flags of the page's cursor record.
    SaveAsSettingDlg(const quint8 cursorShown[26], const QString &defaultPath, QWidget *parent,
                     Services services = {});
    // PA page: the number of packet rows.
    SaveAsSettingDlg(int recordCount, const QString &defaultPath, QWidget *parent, Services services = {});
    ~SaveAsSettingDlg() override;

    QString ChosenPath() const { return m_chosenPath; }
    int FileType() const { return m_fileType; }
    int RangeStart() const { return m_rangeStart; }
    int RangeEnd() const { return m_rangeEnd; }
    bool IncludeTime() const { return m_includeTime; }
    bool IncludeHeader() const { return m_includeHeader; }
    bool UseSeconds() const { return m_useSeconds; }
    // The accepted choices as the main window's file job takes them.
    SAVE_AS_OPTION Option() const;

private slots:
    void on_bnBrowse_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_cbFileType_currentIndexChanged(int index);
    void on_cbRangeStart_currentIndexChanged(int index);
    void on_cbRangeEnd_currentIndexChanged(int index);
    void on_cbFileDir_currentTextChanged(const QString &text);

private:
    void Init();
    SaveAsSettings::State CurrentState() const;
    void ApplyState(const SaveAsSettings::State &state);
    void RestoreLastSettings();
    void FillRecentPaths();
    void UpdateEstimate();

    std::unique_ptr<Ui::SaveAsSettingDlg> m_ui;
    bool m_paPage;
    int m_recordCount = 0;
    QString m_defaultPath;
    QString m_settingsFile;
    Services m_services;
    QString m_chosenPath;
    int m_fileType = 0;
    int m_rangeStart = 0;
    int m_rangeEnd = 0;
    bool m_includeTime = true;
    bool m_includeHeader = true;
    bool m_useSeconds = false;
    bool m_ready = false;
};
