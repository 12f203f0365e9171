/*
 * Loads one picture of a list into a scene that it attaches to a view on construction and detaches
 * on destruction.
 */
#include "storage/ui/cSetQGraphImg.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

cSetQGraphImg::cSetQGraphImg(QObject *sceneParent, QGraphicsView *view, const QStringList &pictures)
    : QObject(nullptr), m_scene(new QGraphicsScene(sceneParent)), m_view(view)
{
    for (const QString &path : pictures) {
        if (path.isEmpty())
            break;
        m_pictures << path;
    }
    if (m_view)
        m_view->setScene(m_scene);
}

cSetQGraphImg::~cSetQGraphImg()
{
    // Both pointers are QPointers and turn null if their object was deleted first. A view that has
    // since received another scene keeps it.
    if (m_view && m_view->scene() == m_scene)
        m_view->setScene(nullptr);
    delete m_scene;
}

bool cSetQGraphImg::ShowImage(int index)
{
    if (!m_scene)
        return false;
    m_scene->clear();
    if (m_view) {
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    if (index < 0 || index >= m_pictures.size())
        return false;
    const QPixmap picture(m_pictures.at(index));
    if (picture.isNull())
        return false;
    m_scene->addPixmap(picture);
    // Set explicitly because a scene's automatic rectangle grows but never shrinks after a larger
    // picture.
    m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(picture.size())));
    return true;
}
