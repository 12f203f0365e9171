/*
 * Draws a port picture in a graphics scene and lays channel overlays on top. ShowConnector starts
 * the picture afresh, so in-use overlays have to be placed again after each call to it.
 */
#include "protocol/ui/ConnectorView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

namespace {
const char *const kPortPictures[] = {
    ":/image/res/PA_LA_CH.png", ":/image/res/PA_I2C.png", ":/image/res/PA_CAN.png",
    ":/image/res/PA_RS485.png", ":/image/res/PA_RS485_Tx.png",
};
} // namespace

ConnectorView::ConnectorView(QObject *sceneParent, QGraphicsView *view, int channelCount)
    : m_scene(new QGraphicsScene(sceneParent)), m_view(view), m_channelCount(channelCount)
{
    if (m_view)
        m_view->setScene(m_scene);
}

// The view must still exist here; its scene is detached only if no other scene has replaced it
// since.
ConnectorView::~ConnectorView()
{
    if (m_view && m_view->scene() == m_scene)
        m_view->setScene(nullptr);
    delete m_scene;
}

// Two channels share a column, even ones below odd ones. Channel 5 gives x = 2 * 31 + 1 + 37 = 100
// and y = 12.
QPointF ConnectorView::ChannelPlace(int n)
{
    return QPointF((n / 2) * 31 + n / 4 + 37, n % 2 ? 12 : 50);
}

void ConnectorView::ShowConnector(int kind)
{
    m_scene->clear();
    if (kind < 0 || kind > 4)
        kind = 0;
    const QPixmap picture(QString::fromLatin1(kPortPictures[kind]));
    m_scene->addPixmap(picture);
    m_scene->setSceneRect(0, 0, picture.width(), picture.height());
    if (m_view) {
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_view->resize(picture.width() + 2, picture.height() + 2);
    }
    if (kind == 0) {
        // With 12 channels, 12 to 15 are covered; a negative count covers all 16.
        for (int n = qMax(0, m_channelCount); n < kPictureChannels; ++n)
            AddOverlay(n, false);
    }
}

void ConnectorView::PlaceOverlay(int channel)
{
    if (channel >= 0 && channel < kPictureChannels)
        AddOverlay(channel, true);
}

void ConnectorView::AddOverlay(int channel, bool inUse)
{
    // Channel 7 in use gives PA_LA_R07.png.
    const QString path = QStringLiteral(":/image/res/PA_LA_%1%2.png")
                             .arg(inUse ? QLatin1Char('R') : QLatin1Char('D'))
                             .arg(channel, 2, 10, QLatin1Char('0'));
    QGraphicsPixmapItem *item = m_scene->addPixmap(QPixmap(path));
    item->setPos(ChannelPlace(channel));
    item->setData(0, inUse ? QStringLiteral("in use") : QStringLiteral("not available"));
    item->setData(1, channel);
}
