/*
 * Keeps one SVG renderer per resource path and hands out its pieces as bitmaps, cached by id.
 * StoryPage gets the shared drawing through of() and must be ready for a null piece.
 */
#include "flumora/display/story/StoryArt.h"
#include "flumora/display/SvgElementRaster.h"
#include <QLoggingCategory>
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

StoryArt::StoryArt(const QString& resource) : m_resource(resource), m_renderer(std::make_shared<QSvgRenderer>(resource))
{
    if (!m_renderer->isValid())
        qCWarning(lcStoryArt).noquote() << "story drawing" << resource << "could not be read";
}

const StoryArt::Piece* StoryArt::piece(const QString& id)
{
    auto it = m_pieces.find(id);
    if (it != m_pieces.end())
        return &it->second;
    if (!m_renderer->isValid() || !m_renderer->elementExists(id)) {
        // An unreadable drawing was already logged by the constructor, so missing ids are logged
        // just for a readable one.
        if (m_renderer->isValid() && !m_missing[id]) {
            m_missing[id] = true;
            qCWarning(lcStoryArt).noquote() << "story drawing" << m_resource << "has no piece" << id;
        }
        return nullptr;
    }
    SvgElementRaster raster = SvgElementRaster::render(m_renderer, m_resource, id);
    Piece p{id, raster.topLeft, std::move(raster.picture)};
    // A std::map does not move its entries, so pointers handed out earlier stay valid as pieces
    // are added.
    return &m_pieces.emplace(id, std::move(p)).first->second;
}

} // namespace flumora
