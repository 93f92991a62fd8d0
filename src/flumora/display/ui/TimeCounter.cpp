#include "display/ui/TimeCounter.h"
#include "display/FontLibrary.h"
#include "display/ui/ScoreCounter.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

TimeCounter::TimeCounter(std::uint32_t color, double size, const QString& align)
    : m_color(color), m_size(size), m_align(align)
{
    const QString html = vozevozeruvu::TextFactory::getHtmlText(QStringLiteral("hi there"), size, color, true, false,
                                                                 QString(FontLibrary::neuropol), align);
    m_field = vozevozeruvu::TextFactory::createTextField(html, size, color, true, false);
    // From here on the field keeps the placeholder's edge of the alignment.
    m_field->setAutoSize(ScoreCounter::autoSizeFor(align));
    time = 0;
    showValue(0);
    addChild(m_field);
    setMouseChildren(false);
    setButtonMode(true);
    setUseHandCursor(true);
}

TimeCounter::~TimeCounter()
{
    stopCount();
}

QString TimeCounter::formatTime(int ms)
{
    const int s = ms > 0 ? ms / 1000 : 0;
    const int m = s / 60;
    const int ss = s % 60;
    return QStringLiteral("%1:%2").arg(m).arg(ss, 2, 10, QLatin1Char('0'));
}

void TimeCounter::showValue(int ms)
{
    if (!m_field)
        return;
    m_field->setHtmlText(vozevozeruvu::TextFactory::getHtmlText(formatTime(ms), m_size, m_color, true, false,
                                                                QString(FontLibrary::neuropol), m_align));
}

void TimeCounter::stopCount()
{
    if (m_count) {
        m_count->kill();
        m_count.reset();
    }
}

void TimeCounter::setTime(int ms, double duration, double delay)
{
    if (ms == goalTime)
        return;
    goalTime = ms;
    // A count still running would overwrite the new value.
    stopCount();
    if (duration + delay == 0) {
        time = ms;
        showValue(ms);
        return;
    }
    runtime::TweenVars vars;
    vars.delay = delay;
    vars.ease = runtime::Ease::strongIn();
    vars.props.push_back({[this] { return static_cast<double>(time); },
                          [this](double v) {
                              time = static_cast<int>(v);
                              showValue(time);
                          },
                          static_cast<double>(ms)});
    m_count = runtime::Tween::to(std::weak_ptr<void>(weak_from_this()), duration, std::move(vars));
}

bool TimeCounter::isCounting() const
{
    return m_count && m_count->isActive();
}

QString TimeCounter::text() const
{
    return m_field ? m_field->text() : QString();
}

void TimeCounter::shutdown()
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
