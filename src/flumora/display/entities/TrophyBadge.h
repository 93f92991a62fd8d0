#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Sprite.h"
#include <QString>
#include <memory>

namespace flumora {

// The trophy won, with its caption, popping in on the summary screen.
class TrophyBadge : public runtime::Sprite {
public:
    static const runtime::GlowFilter GLOW_FILTER;
    // A black outline.
    static const runtime::GlowFilter STROKE_FILTER;
    // The caption of a trophy id; empty for an id that is not a trophy.
    static QString Labels(const QString& trophyId);

    // Builds the picture and the caption. An id that is not a trophy is shown as "NoTrophy" (logged).
    explicit TrophyBadge(const QString& trophyId);

    // The picture container bounces in after `delay` seconds; the caption follows a second later.
    void show(double delay);
    void shutdown();

    const QString& trophyId() const { return m_trophyId; }
    const QString& label() const { return m_label; }
    const std::shared_ptr<runtime::Sprite>& spriteTrophy() const { return m_spriteTrophy; }
    const runtime::BitmapPtr& bmpTrophy() const { return m_bmpTrophy; }
    const runtime::BitmapPtr& txtLabel() const { return m_txtLabel; }

private:
    QString m_trophyId;
    QString m_label;
    std::shared_ptr<runtime::Sprite> m_spriteTrophy;
    runtime::BitmapPtr m_bmpTrophy;
    runtime::BitmapPtr m_txtLabel;
};

} // namespace flumora
