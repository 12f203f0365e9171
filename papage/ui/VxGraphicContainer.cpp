/*
 * Holds the trend graph's views and series side by side: slot i of the series array belongs to
 * view i, and the views draw through plain pointers to series owned here. AddView and AddSeries
 * grow the graph; Clear takes it down after telling listeners to stop. Serialize writes the graph
 * out, or reads a section and parks it; ApplyRestoredSection then rebuilds the graph from the
 * parked section through AddView. Storage warnings from views and series meet in
 * TellStorageProblem.
 */
#include "papage/ui/VxGraphicContainer.h"

#include "app/kit/MessageHelpers.h"
#include "papage/core/TrendSectionReader.h"
#include "papage/core/TrendSectionWriter.h"
#include "papage/ui/VxGraphicView.h"
#include "trend/core/TrendSeries.h"
#include "ui_VxGraphicContainer.h"

VxGraphicContainer::VxGraphicContainer(QWidget *page) : QWidget(page), ui(new Ui::VxGraphicContainer)
{
    ui->setupUi(this);
}

VxGraphicContainer::~VxGraphicContainer()
{
    // Runs while the series array still exists; left to the QWidget base, the child views would be
    // deleted after the series they draw.
    Clear();
}

VxGraphicView *VxGraphicContainer::AddView(const QString &valueUnit, const QString &timeUnit)
{
    if (m_views.size() >= MaxViews)
        return nullptr;
    auto *view = new VxGraphicView(this);
    view->SetUnits(valueUnit, timeUnit);
    view->SetRefreshInterval(500);
    // Queued: the view finds out while it paints.
    connect(view, &VxGraphicView::storageWarning, this, &VxGraphicContainer::TellStorageProblem,
            Qt::QueuedConnection);
    // The size before the append is the index the new view is about to get: with flag 1 and index
    // 2, the third view goes to the upper row and the others to the lower one.
    if (m_mainViewFlag == 1 && m_views.size() == m_mainViewIndex)
        ui->hboxMainDisplay->addWidget(view);
    else
        ui->hboxSubDisplay->addWidget(view);
    m_views.append(view);
    return view;
}

TrendSeries *VxGraphicContainer::AddSeries(int viewIndex, const QString &name)
{
    VxGraphicView *view = View(viewIndex);
    if (!view || m_series[size_t(viewIndex)].size() >= size_t(MaxSeriesPerView))
        return nullptr;
    auto series = std::make_unique<TrendSeries>(name);
    TrendSeries *raw = series.get();
    view->AddSeries(raw);
    m_series[size_t(viewIndex)].push_back(std::move(series));
    CheckStorage();
    return raw;
}

VxGraphicView *VxGraphicContainer::View(int index) const
{
    return m_views.value(index, nullptr);
}

int VxGraphicContainer::SeriesCount(int viewIndex) const
{
    if (viewIndex < 0 || viewIndex >= MaxViews)
        return 0;
    return int(m_series[size_t(viewIndex)].size());
}

TrendSeries *VxGraphicContainer::Series(int viewIndex, int index) const
{
    // SeriesCount is 0 for a bad viewIndex, so this one test also guards the array access below.
    if (index < 0 || index >= SeriesCount(viewIndex))
        return nullptr;
    return m_series[size_t(viewIndex)][size_t(index)].get();
}

bool VxGraphicContainer::IsInMainRow(int index) const
{
    VxGraphicView *view = View(index);
    return view && ui->hboxMainDisplay->indexOf(view) >= 0;
}

int VxGraphicContainer::AddTrendView(const QString &valueUnit, const QString &timeUnit)
{
    return AddView(valueUnit, timeUnit) ? m_views.size() - 1 : -1;
}

void VxGraphicContainer::SetTrendViewRange(int view, double min, double max)
{
    if (VxGraphicView *v = View(view))
        v->SetUserYRange(min, max);
}

void VxGraphicContainer::ShowTrendViewLastPoints(int view, quint64 n)
{
    if (VxGraphicView *v = View(view))
        v->ShowLastPoints(n);
}

bool VxGraphicContainer::SetTrendSeriesStyle(int view, int index, const QColor &colour, int width, int attribute)
{
    VxGraphicView *v = View(view);
    return v && v->SetLineStyle(index, colour, width, attribute);
}

void VxGraphicContainer::OnSeriesDiscarded(QObject *context, std::function<void()> handler)
{
    // A direct connection runs the handler inside the emit, so Clear deletes nothing until it has
    // returned.
    connect(this, &VxGraphicContainer::seriesDiscarded, context, std::move(handler), Qt::DirectConnection);
}

// The main-view flag and index survive, as do a pending section and m_storageTold, so views added
// next are placed by the old flag and index.
void VxGraphicContainer::Clear()
{
    emit seriesDiscarded();
    // The views draw the series: they go first.
    for (VxGraphicView *view : qAsConst(m_views))
        delete view;
    m_views.clear();
    for (auto &list : m_series)
        list.clear();
}

bool VxGraphicContainer::Serialize(vXDataStream &stream, bool save)
{
    m_error.clear();
    if (save) {
        std::vector<TrendViewRecord> views;
        std::vector<TrendSectionWriter::Series> series;
        for (int i = 0; i < m_views.size(); ++i) {
            TrendViewRecord record;
            m_views[i]->SaveRecord(record);
            views.push_back(record);
            // Series go into one flat list, view by view: two in view 0 and one in view 1 are
            // listed with views 0, 0, 1.
            for (int j = 0; j < SeriesCount(i); ++j) {
                TrendSectionWriter::Series s;
                s.view = i;
                s.line = TrendLineRecord::From(m_views[i]->LineSetting(j), m_views[i]->IsSeriesHidden(j));
                s.series = Series(i, j);
                series.push_back(s);
            }
        }
        return TrendSectionWriter::Write(stream, m_mainViewFlag, m_mainViewIndex, views, series, &m_error);
    }
    // Reading into a fresh section leaves the graph and any earlier pending section untouched when
    // the read fails.
    auto section = std::make_unique<TrendRestoredSection>();
    if (!TrendSectionReader::Read(stream, *section, &m_error))
        return false;
    m_pending = std::move(section);
    return true;
}

bool VxGraphicContainer::ApplyRestoredSection()
{
    if (!m_pending || !m_pending->IsComplete())
        return false;
    std::unique_ptr<TrendRestoredSection> section = std::move(m_pending);
    Clear();
    // Set before the loop, since AddView reads both to choose the row.
    m_mainViewFlag = section->header.mainViewFlag;
    m_mainViewIndex = section->header.mainViewIndex;
    for (const TrendViewRecord &record : section->views)
        AddView(record.ValueUnit(), record.TimeUnit());
    // The k-th series that arrived is drawn as the k-th line record says.
    std::array<std::vector<TrendLineRecord>, MaxViews> lines;
    for (size_t k = 0; k < section->series.size(); ++k) {
        TrendRestoredSection::Series &s = section->series[k];
        VxGraphicView *view = View(s.view);
        if (!view)
            continue; // the reader let no such series through
        view->AddSeries(s.series.get());
        // Compares the sizes before this series is stored, so entry j of lines belongs to series j
        // of that view. Series for views 0, 1, 0 put the third record at lines[0][1]; once the
        // records run out, later series get none.
        if (k < section->lines.size() && lines[size_t(s.view)].size() == m_series[size_t(s.view)].size())
            lines[size_t(s.view)].push_back(section->lines[k]);
        m_series[size_t(s.view)].push_back(std::move(s.series));
    }
    for (int i = 0; i < m_views.size(); ++i)
        m_views[i]->ApplyRecord(section->views[size_t(i)], lines[size_t(i)].data(), int(lines[size_t(i)].size()));
    CheckStorage();
    return true;
}

void VxGraphicContainer::CheckStorage()
{
    for (auto &list : m_series) {
        for (auto &s : list) {
            QString text;
            if (s->TakeStorageWarning(&text))
                TellStorageProblem(text);
        }
    }
}

void VxGraphicContainer::TellStorageProblem(const QString &text)
{
    if (m_storageTold)
        return;
    // Set before the box opens, so a queued storageWarning delivered while it is up returns above
    // instead of opening a second one.
    m_storageTold = true;
    OpenWarningBox(this, tr("Trend graph"),
                   tr("%1\n\nThe graph goes on with the newest points of each curve and an outline of the older "
                      "ones; only the points it kept are saved with the page.")
                       .arg(text));
}
