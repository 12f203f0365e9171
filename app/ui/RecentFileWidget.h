#pragma once

#include <QWidget>

class QLabel;

// One row of the start page's recent files: the file name in green over its
// shortened path, highlighted under the pointer; a left click asks for the
// file to be opened.
class RecentFileWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecentFileWidget(const QString &path, QWidget *parent = nullptr);

    // Also puts the full path into the path line's tool tip.
    void SetFile(const QString &path);
    QString FilePath() const { return m_path; }
    QLabel *NameLine() const { return m_name; }
    QLabel *PathLine() const { return m_pathLine; }

    // The text after the last "\", else after the last "/", else the path.
    static QString FileNameOf(const QString &path);

signals:
    void sig_ClickedFile(const QString &path);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void ShowFile(const QString &path);

    QString m_path;
    QLabel *m_name = nullptr;
    QLabel *m_pathLine = nullptr;
};
