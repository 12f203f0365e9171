#pragma once

#include "papage/core/TrendGraphSection.h"
#include "papage/core/TrendRestoredSection.h"
#include "papage/core/TrendSectionFormat.h"
#include "trend/core/TrendGraphTarget.h"

#include <QList>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class TrendSeries;
class VxGraphicView;

namespace Ui {
class VxGraphicContainer;
}

// The trend graph of a protocol-analyzer page: up to 8 views in two rows
// (the main view, when a page file names one, alone in the upper row), each
// with up to 8 series the container owns.
//
// A protocol module builds the graph on the GUI thread (Clear, AddView and
// the view's SetUserYRange, ShowLastPoints, AddSeries, SetLineStyle) and
// then appends to its series from the capture's reader thread. Clear and
// ApplyRestoredSection destroy every view and series handed out; the
// module must stop appending before and build the graph again after.
//
// The page file holds the whole graph in one section (TrendSectionFormat):
// Serialize(load) keeps what it read pending, ApplyRestoredSection replaces
// the graph by it. When a series loses its temporary file the user is told
// once, from the GUI thread.
class VxGraphicContainer : public QWidget, public TrendGraphSection, public TrendGraphTarget
{
    Q_OBJECT

public:
    static constexpr int MaxViews = TrendSectionFormat::MaxViews;
    static constexpr int MaxSeriesPerView = TrendSectionFormat::MaxSeriesPerView;

    explicit VxGraphicContainer(QWidget *page = nullptr);
    ~VxGraphicContainer() override;

    // Null when 8 views exist.
    VxGraphicView *AddView(const QString &valueUnit, const QString &timeUnit);
    // Null when viewIndex names no view or the view holds 8 series.
    TrendSeries *AddSeries(int viewIndex, const QString &name);
    // Null outside the list.
    VxGraphicView *View(int index) const;
    int ViewCount() const { return m_views.size(); }
    int SeriesCount(int viewIndex) const;
    TrendSeries *Series(int viewIndex, int index) const;
    int MainViewFlag() const { return m_mainViewFlag; }
    int MainViewIndex() const { return m_mainViewIndex; }
    // Whether view index sits in the upper row.
    bool IsInMainRow(int index) const;

    // Tells seriesDiscarded first.
    void Clear();

    // The graph for a module's core code.
    int TrendViewCount() const override { return ViewCount(); }
    void ClearTrendGraph() override { Clear(); }
    int AddTrendView(const QString &valueUnit, const QString &timeUnit) override;
    void SetTrendViewRange(int view, double min, double max) override;
    void ShowTrendViewLastPoints(int view, quint64 n) override;
    TrendSeries *AddTrendSeries(int view, const QString &name) override { return AddSeries(view, name); }
    int TrendSeriesCount(int view) const override { return SeriesCount(view); }
    bool SetTrendSeriesStyle(int view, int index, const QColor &colour, int width, int attribute) override;
    void OnSeriesDiscarded(QObject *context, std::function<void()> handler) override;

    bool Serialize(vXDataStream &stream, bool save) override;
    QString SectionError() const override { return m_error; }
    bool HasPendingSection() const { return m_pending != nullptr; }
    // A section read elsewhere (TrendPendingSection) becomes the pending one.
    void SetPendingSection(std::unique_ptr<TrendRestoredSection> section) { m_pending = std::move(section); }
    // Replaces the graph by the pending section; false, changing nothing,
    // when none is pending or it lacks its header or view records.
    bool ApplyRestoredSection();

signals:
    // Every view and series is about to be destroyed (Clear, a restored
    // section, the container's end), on the GUI thread: whoever appends to
    // the series from another thread stops here, before they go.
    void seriesDiscarded();

private:
    void TellStorageProblem(const QString &text);
    void CheckStorage();

    std::unique_ptr<Ui::VxGraphicContainer> ui;
    int m_mainViewFlag = 0;
    int m_mainViewIndex = 0;
    QList<VxGraphicView *> m_views;
    std::array<std::vector<std::unique_ptr<TrendSeries>>, MaxViews> m_series;
    std::unique_ptr<TrendRestoredSection> m_pending;
    QString m_error;
    bool m_storageTold = false;
};
