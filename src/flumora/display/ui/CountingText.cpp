/*
 * Shows a number as styled text and animates it by a tween that writes each intermediate value
 * back to the caller's variable and redraws it. buildField() must come before text can appear;
 * dropField() ends the count and removes the field.
 */
#include "flumora/display/ui/CountingText.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCounters, "flumora.counters")

namespace flumora {

namespace {

const QString PLACEHOLDER = QStringLiteral("hi there");

} // namespace

// Chooses the edge that stays put as the text grows or shrinks, for instance from 99 to 100.
runtime::TextField::AutoSize CountingText::autoSizeFor(const QString& align)
{
    if (align == QLatin1String("right"))
        return runtime::TextField::AutoSize::Right;
    if (align == QLatin1String("center"))
        return runtime::TextField::AutoSize::Center;
    if (align != QLatin1String("left"))
        qCWarning(lcCounters) << "unknown counter alignment" << align << "- keeping the left edge";
    return runtime::TextField::AutoSize::Left;
}

CountingText::CountingText(std::uint32_t color, double size, const QString& align, const QString& font)
    : m_color(color), m_size(size), m_align(align), m_font(font)
{
}

CountingText::~CountingText()
{
    stopCount();
}

void CountingText::buildField(bool deviceFont)
{
    const QString html =
        vozevozeruvu::TextFactory::getHtmlText(PLACEHOLDER, m_size, m_color, true, false, m_font, m_align);
    m_field = deviceFont ? vozevozeruvu::TextFactory::createDeviceTextField(html, m_size, m_color, true, false)
                         : vozevozeruvu::TextFactory::createTextField(html, m_size, m_color, true, false);
    // The field is not added as a child here; that is left to the caller.
    m_field->setAutoSize(autoSizeFor(m_align));
}

void CountingText::showText(const QString& text)
{
    if (!m_field)
        return;
    m_field->setHtmlText(vozevozeruvu::TextFactory::getHtmlText(text, m_size, m_color, true, false, m_font, m_align));
}

// The tween keeps a reference to value, so the variable must outlive the count. The count starts
// from what it holds and ends at goal.
void CountingText::countTo(int& value, int goal, double duration, double delay, std::function<QString(int)> format)
{
    runtime::TweenVars vars;
    vars.delay = delay;
    vars.ease = runtime::Ease::strongIn();
    vars.props.push_back({[&value] { return static_cast<double>(value); },
                          [this, &value, format = std::move(format)](double v) {
                              // 7.9 becomes 7 and -7.9 becomes -7.
                              value = static_cast<int>(v); // toward zero, as storing into an int does
                              showText(format(value));
                          },
                          static_cast<double>(goal)});
    // weak_from_this() is empty until a shared_ptr owns the object, so a count belongs after
    // construction, not in a constructor.
    m_count = runtime::Tween::to(std::weak_ptr<void>(weak_from_this()), duration, std::move(vars));
}

void CountingText::stopCount()
{
    if (m_count) {
        m_count->kill();
        m_count.reset();
    }
}

bool CountingText::isCounting() const
{
    return m_count && m_count->isActive();
}

QString CountingText::text() const
{
    return m_field ? m_field->text() : QString();
}

void CountingText::dropField()
{
    // Stopped before the field goes, so no tween step is left to redraw it; the next call ends any
    // other tweens on this object.
    stopCount();
    runtime::Tween::killTweensOf(this);
    setFilters({});
    if (m_field) {
        removeChild(m_field.get());
        m_field.reset();
    }
}

} // namespace flumora
