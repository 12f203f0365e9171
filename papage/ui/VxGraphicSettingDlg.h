#pragma once

#include "papage/core/TrendLineSetting.h"
#include "papage/core/TrendViewSettings.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class VxGraphicSettingDlg;
}

// "Graphic Settings": edits copies of a trend view's line settings (colour
// and width per series), its mode with the point count or period, and its
// value axis (automatic or a user range). The view reads the copies back
// when the dialog is accepted; Cancel drops them.
//
// A point count or period that is not a plain positive integer, or whose
// period does not fit 64 bits, keeps the old value; the mode still changes.
class VxGraphicSettingDlg : public QDialog
{
    Q_OBJECT

public:
    VxGraphicSettingDlg(const QVector<TrendLineSetting> &lines, const QStringList &names, const QString &valueUnit,
                        const TrendViewSettings &settings, QWidget *parent = nullptr);
    ~VxGraphicSettingDlg() override;

    // The edited line of a series; an index outside the series gives the
    // first one.
    TrendLineSetting LineSetting(int index) const;
    // Mode, period, N, the range flag and, with it set, the user range.
    TrendViewSettings Settings() const { return m_settings; }
    int UnitIndex() const { return m_unit; }

    void on_cbModelChanged(int index);
    void onbnColorMenu_clicked(QAction *action);
    void onOkClicked();
    void on_XAxisRangeSelChanged(int mode);
    void on_YAxisRangeSelChanged(int index);
    void on_bnXRangeUnit_clicked();

private:
    void ShowSwatch(int series);

    std::unique_ptr<Ui::VxGraphicSettingDlg> ui;
    QMenu *m_colourMenu = nullptr;
    int m_current = -1;
    int m_seriesCount = 0;
    QVector<TrendLineSetting> m_lines;
    QStringList m_names;
    TrendViewSettings m_settings;
    int m_unit = 1;
};
