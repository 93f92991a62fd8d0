/*
 * Builds HTML strings and text fields from the same inputs: a font name, size, colour, weight and
 * style. Font names pass through one process-wide table, where registerFont adds aliases and
 * resolveFont looks them up. The default and device fonts are resolved at each use, so either may
 * itself be an alias, and changing one affects only text made afterwards.
 */
#include "vozevozeruvu/display/TextFactory.h"
#include <QFont>
#include <QHash>

namespace vozevozeruvu {

namespace {
struct Fonts {
    QHash<QString, QString> families;
    QString defaultFont = QStringLiteral("Liberation Sans");
    QString deviceFont = QStringLiteral("Droid Sans");
};

Fonts& fonts()
{
    static Fonts f;
    return f;
}

// Drops everything above the low 24 bits and pads to six digits: 0xFF00AA gives "#FF00AA", 0x1
// gives "#000001".
QString colorText(std::uint32_t color)
{
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Leaves out trailing zeros, so 12.0 becomes "12" and 12.5 stays "12.5".
QString numberText(double v)
{
    return QString::number(v, 'g', 10);
}
} // namespace

void TextFactory::registerFont(const QString& name, const QString& family)
{
    fonts().families.insert(name, family);
    if (name != family)
        QFont::insertSubstitution(name, family);
}

QString TextFactory::resolveFont(const QString& name)
{
    return fonts().families.value(name, name);
}

QString TextFactory::defaultFont() { return fonts().defaultFont; }
void TextFactory::setDefaultFont(const QString& name) { fonts().defaultFont = name; }
QString TextFactory::deviceFont() { return fonts().deviceFont; }
void TextFactory::setDeviceFont(const QString& name) { fonts().deviceFont = name; }

QString TextFactory::getHtmlText(const QString& text, double size, std::uint32_t color, bool bold, bool italic,
                                 const QString& font, const QString& align)
{
    const QString face = resolveFont(font.isEmpty() ? defaultFont() : font);
    QString inner = text;
    if (italic)
        inner = QStringLiteral("<i>") + inner + QStringLiteral("</i>");
    if (bold)
        inner = QStringLiteral("<b>") + inner + QStringLiteral("</b>");
    // All four values go in with a single arg() call, so a "%1" inside the caller's text is not
    // taken for a place marker. Only the face is escaped.
    QString html = QStringLiteral("<font face=\"%1\" size=\"%2\" color=\"%3\">%4</font>")
                       .arg(face.toHtmlEscaped(), numberText(size), colorText(color), inner);
    const QString a = align.toLower();
    // Case does not matter, so "Center" works. Any other value, empty included, leaves the HTML
    // without a paragraph.
    if (a == QLatin1String("left") || a == QLatin1String("center") || a == QLatin1String("right"))
        html = QStringLiteral("<p align=\"%1\">%2</p>").arg(a, html);
    return html;
}

runtime::TextFieldPtr TextFactory::makeField(const QString& html, const QString& font, double size, std::uint32_t color,
                                             bool bold, bool italic)
{
    auto field = std::make_shared<runtime::TextField>();
    runtime::TextFormat format;
    format.font = resolveFont(font);
    format.size = size;
    format.color = color & 0xFFFFFFu;
    format.bold = bold;
    format.italic = italic;
    // The default format and the layout settings are in place before the HTML goes in, so the text
    // meets them already set.
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    field->setMultiline(true);
    field->setWordWrap(false);
    field->setAutoSize(runtime::TextField::AutoSize::Left);
    field->setHtmlText(html);
    return field;
}

runtime::TextFieldPtr TextFactory::createTextField(const QString& html, double size, std::uint32_t color, bool bold,
                                                   bool italic)
{
    return makeField(html, defaultFont(), size, color, bold, italic);
}

runtime::TextFieldPtr TextFactory::createDeviceTextField(const QString& html, double size, std::uint32_t color, bool bold,
                                                         bool italic)
{
    return makeField(html, deviceFont(), size, color, bold, italic);
}

} // namespace vozevozeruvu
