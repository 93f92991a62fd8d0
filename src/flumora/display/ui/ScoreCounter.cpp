#include "display/ui/ScoreCounter.h"
#include "display/FontLibrary.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcCounters, "flumora.counters")

namespace flumora {

namespace {

const QString PLACEHOLDER = QStringLiteral("hi there");

} // namespace

runtime::TextField::AutoSize ScoreCounter::autoSizeFor(const QString& align)
{
    if (align == QLatin1String("right"))
        return runtime::TextField::AutoSize::Right;
    if (align == QLatin1String("center"))
        return runtime::TextField::AutoSize::Center;
    if (align != QLatin1String("left"))
        qCWarning(lcCounters) << "unknown counter alignment" << align << "- keeping the left edge";
    return runtime::TextField::AutoSize::Left;
}

ScoreCounter::ScoreCounter(std::uint32_t color, double size, const QString& align, const QString& animation)
    : m_color(color), m_size(size), m_align(align), m_animation(animation)
{
    const bool animated = animation == ANIMATION_ENABLED;
    m_font = animated ? FontLibrary::deviceSans() : QString(FontLibrary::neuropol);
    const QString html = vozevozeruvu::TextFactory::getHtmlText(PLACEHOLDER, size, color, true, false, m_font, align);
    m_field = animated ? vozevozeruvu::TextFactory::createDeviceTextField(html, size, color, true, false)
                       : vozevozeruvu::TextFactory::createTextField(html, size, color, true, false);
    // From here on the field keeps the placeholder's edge of the alignment.
    m_field->setAutoSize(autoSizeFor(align));
    score = 0;
    showValue(0);
    if (!animated)
        m_field->setCacheAsBitmap(true);
    addChild(m_field);
    setMouseEnabled(false);
    setMouseChildren(false);
}

ScoreCounter::~ScoreCounter()
{
    stopCount();
}

void ScoreCounter::showValue(int value)
{
    if (!m_field)
        return;
    m_field->setHtmlText(
        vozevozeruvu::TextFactory::getHtmlText(QString::number(value), m_size, m_color, true, false, m_font, m_align));
}

void ScoreCounter::stopCount()
{
    if (m_count) {
        m_count->kill();
        m_count.reset();
    }
}

void ScoreCounter::setScore(int value, double duration, double delay)
{
    if (value == m_goalScore)
        return;
    m_goalScore = value;
    // A count still running would overwrite the new value.
    stopCount();
    if (duration + delay == 0 || m_animation != ANIMATION_ENABLED) {
        score = value;
        showValue(value);
        return;
    }
    runtime::TweenVars vars;
    vars.delay = delay;
    vars.ease = runtime::Ease::strongIn();
    vars.props.push_back({[this] { return static_cast<double>(score); },
                          [this](double v) {
                              score = static_cast<int>(v); // toward zero, as storing into an int does
                              showValue(score);
                          },
                          static_cast<double>(value)});
    m_count = runtime::Tween::to(std::weak_ptr<void>(weak_from_this()), duration, std::move(vars));
}

bool ScoreCounter::isCounting() const
{
    return m_count && m_count->isActive();
}

QString ScoreCounter::text() const
{
    return m_field ? m_field->text() : QString();
}

void ScoreCounter::shutdown()
{
    stopCount();
    runtime::Tween::killTweensOf(this);
    setFilters({});
    if (m_field) {
        removeChild(m_field.get());
        m_field.reset();
    }
}

} // namespace flumora
