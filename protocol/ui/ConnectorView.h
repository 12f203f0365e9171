#pragma once

#include <QPointF>

class QGraphicsScene;
class QGraphicsView;
class QObject;

// The connector picture of a channel panel: the LA port or the external
// protocol port of a port kind, with overlays on the LA port's channels.
class ConnectorView
{
public:
    // The LA port picture shows channels 0 to 15.
    static constexpr int kPictureChannels = 16;

    ConnectorView(QObject *sceneParent, QGraphicsView *view, int channelCount);
    ~ConnectorView();

    ConnectorView(const ConnectorView &) = delete;
    ConnectorView &operator=(const ConnectorView &) = delete;

    // Kind 0: the LA port, with the not-available overlay on every channel
    // from the device's channel count up to 15; kinds 1 to 4: that port.
    void ShowConnector(int kind);
    // The in-use overlay on an LA port channel (0 to 15).
    void PlaceOverlay(int channel);
    // Where the overlay of channel n goes on the LA port picture.
    static QPointF ChannelPlace(int n);
    QGraphicsScene *Scene() const { return m_scene; }
    int ChannelCount() const { return m_channelCount; }

private:
    void AddOverlay(int channel, bool inUse);

    QGraphicsScene *m_scene;
    QGraphicsView *m_view;
    int m_channelCount;
};
