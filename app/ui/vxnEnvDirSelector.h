#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// The folder editor of the environment settings: the folder text and a
// browse button that runs the working-directory dialog. Nothing is written
// until the settings dialog's OK.
class vxnEnvDirSelector : public QWidget
{
    Q_OBJECT

public:
    // Runs the working-directory dialog from a start folder; empty: cancelled.
    using FolderChooser = std::function<QString(const QString &start, QWidget *parent)>;

    explicit vxnEnvDirSelector(QWidget *parent = nullptr);

    void SetText(const QString &text);
    QString Text() const;
    QToolButton *BrowseButton() const { return m_button; }
    // Tests replace the dialog.
    static void SetFolderChooser(FolderChooser chooser);

public slots:
    void onBrowseDir();

private:
    QLabel *m_label = nullptr;
    QToolButton *m_button = nullptr;
};
