#include "display/story/StoryArt.h"
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcStoryArt, "flumora.story")

namespace flumora {

StoryArt& StoryArt::of(const QString& resource)
{
    static std::map<QString, std::unique_ptr<StoryArt>> drawings;
    auto& art = drawings[resource];
    if (!art)
        art = std::make_unique<StoryArt>(resource);
    return *art;
}

StoryArt::StoryArt(const QString& resource) : m_resource(resource), m_renderer(resource)
{
    if (!m_renderer.isValid())
        qCWarning(lcStoryArt).noquote() << "story drawing" << resource << "could not be read";
}

const StoryArt::Piece* StoryArt::piece(const QString& id)
{
    auto it = m_pieces.find(id);
    if (it != m_pieces.end())
        return &it->second;
    if (!m_renderer.isValid() || !m_renderer.elementExists(id)) {
        if (m_renderer.isValid() && !m_missing[id]) {
            m_missing[id] = true;
            qCWarning(lcStoryArt).noquote() << "story drawing" << m_resource << "has no piece" << id;
        }
        return nullptr;
    }
    const QRectF bounds = m_renderer.boundsOnElement(id);
    // Whole pixels that hold the piece, with a pixel to spare for antialiased edges.
    const QPoint topLeft(static_cast<int>(std::floor(bounds.left())) - 1, static_cast<int>(std::floor(bounds.top())) - 1);
    const QSize size(static_cast<int>(std::ceil(bounds.right())) + 1 - topLeft.x(),
                     static_cast<int>(std::ceil(bounds.bottom())) + 1 - topLeft.y());
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_renderer.render(&painter, id, bounds.translated(-QPointF(topLeft)));
    }
    Piece p{id, topLeft, std::make_shared<runtime::BitmapData>(image)};
    return &m_pieces.emplace(id, std::move(p)).first->second;
}

} // namespace flumora
