#pragma once
#include "runtime/BitmapData.h"
#include <QPoint>
#include <QString>
#include <QSvgRenderer>
#include <map>
#include <memory>

namespace flumora {

// The pictures of one story page's drawing. A page is one SVG on the 800 × 600 design stage whose
// pieces are top-level groups with ids; each piece is rasterised once, at the window's output
// scale, the first time it is asked for, and shared by every clip of that page (nobody draws into
// it).
class StoryArt {
public:
    struct Piece {
        QString id;
        QPoint place; // top left in the drawing's coordinates
        runtime::BitmapDataPtr picture;
    };

    // The drawing of that resource, read on first use and kept for the run.
    static StoryArt& of(const QString& resource);

    explicit StoryArt(const QString& resource);
    StoryArt(const StoryArt&) = delete;
    StoryArt& operator=(const StoryArt&) = delete;

    bool isValid() const { return m_renderer->isValid(); }
    const QString& resource() const { return m_resource; }
    // The piece of that id, or null when the drawing has none (logged once per id).
    const Piece* piece(const QString& id);

private:
    QString m_resource;
    std::shared_ptr<QSvgRenderer> m_renderer; // kept by the pieces' pictures, which draw themselves again
    std::map<QString, Piece> m_pieces;
    std::map<QString, bool> m_missing;
};

} // namespace flumora
