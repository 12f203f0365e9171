#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// Shows one of a list of resource pictures in a graphics view. The list
// ends at its first empty entry; the scene belongs to `sceneParent` and to
// this loader, which deletes it.
class cSetQGraphImg : public QObject
{
    Q_OBJECT
public:
    // `pictures` ends with an empty string (or simply ends).
    cSetQGraphImg(QObject *sceneParent, QGraphicsView *view, const QStringList &pictures);
    ~cSetQGraphImg() override;

    // Clears the view and shows picture `index`, top left, without scroll
    // bars. An index outside the list leaves the view empty; returns whether
    // a picture is shown.
    bool ShowImage(int index);

    int PictureCount() const { return m_pictures.size(); }
    QGraphicsScene *Scene() const { return m_scene; }

private:
    QPointer<QGraphicsScene> m_scene;
    QPointer<QGraphicsView> m_view;
    QStringList m_pictures;
};
