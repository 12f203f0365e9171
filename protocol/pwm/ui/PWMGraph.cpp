#include "protocol/pwm/ui/PWMGraph.h"

#include "app/core/ColorTables.h"
#include "papage/ui/VxGraphicContainer.h"
#include "papage/ui/VxGraphicView.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/pwm/core/cPWMParam.h"

#include <QColor>

#include <memory>
#include <vector>

using namespace PWMLayout;

namespace {
const char *const kWatchName = "PWMGraphWatch";

// Lives on the container and detaches the parameters' links when the
// container discards its series. It holds a weak handle: parameters
// deleted before the container are not reached.
class PWMGraphWatch : public QObject
{
public:
    explicit PWMGraphWatch(VxGraphicContainer *container) : QObject(container), m_container(container)
    {
        setObjectName(QLatin1String(kWatchName));
        connect(container, &VxGraphicContainer::seriesDiscarded, this, &PWMGraphWatch::Discarded,
                Qt::DirectConnection);
    }
    void Watch(std::weak_ptr<PWMTrendLinks *> links) { m_links = std::move(links); }

private:
    void Discarded()
    {
        if (const std::shared_ptr<PWMTrendLinks *> links = m_links.lock())
            (*links)->DetachFrom(m_container);
    }

    VxGraphicContainer *m_container;
    std::weak_ptr<PWMTrendLinks *> m_links;
};
} // namespace

bool AttachPWMGraph(cProtocolModule *module, QObject *object)
{
    auto *container = qobject_cast<VxGraphicContainer *>(object);
    auto *param = module ? dynamic_cast<cPWMParam *>(module->Param()) : nullptr;
    if (!container || !param)
        return false;
    PWMTrendLinks &links = param->TrendLinks();
    // The reader may be appending: it loses the old series first.
    links.Detach();
    auto *watch = container->findChild<PWMGraphWatch *>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new PWMGraphWatch(container);
    watch->Watch(links.Handle());
    if (container->ViewCount() > 0)
        container->Clear();
    VxGraphicView *view = container->AddView(param->ValueUnit(), param->TimeUnit());
    if (!view)
        return true;
    const double top = param->RangeTop();
    view->SetUserYRange(param->AnyDirection() ? -top : 0, top);
    view->ShowLastPoints(500);
    std::vector<TrendSeries *> series;
    for (int k = 0; k < kChannels; ++k) {
        if (!param->ChannelEnabled(k))
            continue;
        TrendSeries *s = container->AddSeries(0, QStringLiteral("PWM #%1").arg(k + 1));
        if (s)
            view->SetLineStyle(container->SeriesCount(0) - 1, QColor::fromRgb(ColorTable16[size_t(kPalette[k])]), 1,
                               1);
        // A refused series keeps its place, so the later ones keep theirs.
        series.push_back(s);
    }
    links.Attach(container, series);
    return true;
}
