#include "flumora/utils/HtmlSanitizer.h"
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace flumora {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

// The whole value, first character to last: "^…$" would also let a value end in a line break.
QRegularExpression wholeValue(const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
}

// The plain values a font attribute may have: nothing that could reach a resource or break out
// of the attribute.
bool validFontAttribute(const QString& name, const QString& value)
{
    static const QRegularExpression color = wholeValue("#[0-9A-Fa-f]{3}|#[0-9A-Fa-f]{6}|[A-Za-z]{1,20}");
    static const QRegularExpression size = wholeValue("[+-]?[0-9]{1,3}(\\.[0-9]{1,2})?");
    static const QRegularExpression face = wholeValue("[A-Za-z0-9 _,\\-]{1,64}");
    if (name == QLatin1String("color"))
        return color.match(value).hasMatch();
    if (name == QLatin1String("size"))
        return size.match(value).hasMatch();
    if (name == QLatin1String("face"))
        return face.match(value).hasMatch();
    return false;
}

struct Attribute {
    QString name;
    QString value;
};

// A parsed tag: `end` is the index just past its ">", or -1 when the text ends inside it.
struct Tag {
    QString name;
    bool closing = false;
    QList<Attribute> attributes;
    qsizetype end = -1;
};

// Reads the tag that starts at `at` (the "<"); the name is known to start with a letter.
Tag readTag(const QString& html, qsizetype at)
{
    Tag tag;
    const qsizetype n = html.size();
    qsizetype i = at + 1;
    if (i < n && html[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && isAsciiAlnum(html[i]))
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toLower();

    while (i < n) {
        const QChar c = html[i];
        if (c == QLatin1Char('>')) {
            tag.end = i + 1;
            return tag;
        }
        if (isSpace(c) || c == QLatin1Char('/')) {
            ++i;
            continue;
        }
        const qsizetype attrStart = i;
        while (i < n && !isSpace(html[i]) && html[i] != QLatin1Char('=') && html[i] != QLatin1Char('>') &&
               html[i] != QLatin1Char('/'))
            ++i;
        Attribute attribute;
        attribute.name = html.mid(attrStart, i - attrStart).toLower();
        while (i < n && isSpace(html[i]))
            ++i;
        if (i < n && html[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && isSpace(html[i]))
                ++i;
            if (i < n && (html[i] == QLatin1Char('"') || html[i] == QLatin1Char('\''))) {
                const QChar quote = html[i];
                const qsizetype close = html.indexOf(quote, i + 1);
                if (close < 0)
                    return tag; // the text ends inside the value
                attribute.value = html.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !isSpace(html[i]) && html[i] != QLatin1Char('>'))
                    ++i;
                attribute.value = html.mid(valueStart, i - valueStart);
            }
        }
        if (!attribute.name.isEmpty())
            tag.attributes.append(attribute);
    }
    return tag;
}

// A font size as the text field reads it: "+n" and "-n" count from the size around the tag.
QString sizeValue(double size, bool relative)
{
    const QString number = QString::number(size, 'g', 6);
    return relative && size >= 0 ? QLatin1Char('+') + number : number;
}

// `fontSizes` holds the size in force at each open font tag, the text's own size at the bottom.
QString rebuild(const Tag& tag, std::vector<double>& fontSizes)
{
    static const QStringList plain{QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("u"), QStringLiteral("p"),
                                   QStringLiteral("span")};
    if (tag.name == QLatin1String("br"))
        return tag.closing ? QString() : QStringLiteral("<br>");
    if (tag.closing && tag.name == QLatin1String("font")) {
        // One without its opening tag would close the font the text is set in.
        if (fontSizes.size() < 2)
            return {};
        fontSizes.pop_back();
        return QStringLiteral("</font>");
    }
    if (tag.closing)
        return plain.contains(tag.name) ? QStringLiteral("</%1>").arg(tag.name) : QString();
    if (plain.contains(tag.name))
        return QStringLiteral("<%1>").arg(tag.name);
    if (tag.name != QLatin1String("font"))
        return {};
    QString out = QStringLiteral("<font");
    QStringList seen;
    const double around = fontSizes.back();
    double size = around;
    for (const Attribute& a : tag.attributes) {
        if (seen.contains(a.name) || !validFontAttribute(a.name, a.value))
            continue;
        seen.append(a.name);
        QString value = a.value;
        if (a.name == QLatin1String("size")) {
            const bool relative = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
            const double asked = relative ? around + value.toDouble() : value.toDouble();
            size = std::clamp(asked, HtmlSanitizer::MIN_FONT_SIZE, HtmlSanitizer::MAX_FONT_SIZE);
            value = sizeValue(relative ? size - around : size, relative);
        }
        out += QStringLiteral(" %1=\"%2\"").arg(a.name, value);
    }
    fontSizes.push_back(size);
    return out + QLatin1Char('>');
}

// Length of a character or entity reference at `at` (the "&"), or 0 when there is none.
qsizetype entityLength(const QString& html, qsizetype at)
{
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{0,31});"));
    const auto m = entity.match(html, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() ? m.capturedLength() : 0;
}

} // namespace

QString HtmlSanitizer::sanitize(const QString& html, double fontSize)
{
    std::vector<double> fontSizes{fontSize};
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == QLatin1Char('&')) {
            if (const qsizetype len = entityLength(html, i)) {
                out += html.mid(i, len);
                i += len;
            } else {
                out += QStringLiteral("&amp;");
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('>')) {
            out += QStringLiteral("&gt;");
            ++i;
            continue;
        }
        if (c != QLatin1Char('<')) {
            out += c;
            ++i;
            continue;
        }

        // Comments, declarations and processing instructions go, with everything up to their end.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), i + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        if (i + 1 < n && (html[i + 1] == QLatin1Char('!') || html[i + 1] == QLatin1Char('?'))) {
            const qsizetype close = html.indexOf(QLatin1Char('>'), i + 2);
            i = close < 0 ? n : close + 1;
            continue;
        }

        const qsizetype nameAt = i + 1 < n && html[i + 1] == QLatin1Char('/') ? i + 2 : i + 1;
        if (nameAt >= n || !isAsciiLetter(html[nameAt])) {
            out += QStringLiteral("&lt;"); // a plain "<" in the text
            ++i;
            continue;
        }

        const Tag tag = readTag(html, i);
        if (tag.end < 0)
            break; // the text ends inside a tag: drop the unfinished tag
        out += rebuild(tag, fontSizes);
        i = tag.end;

        // What a script or style element holds is not text to show.
        if (!tag.closing && (tag.name == QLatin1String("script") || tag.name == QLatin1String("style"))) {
            const qsizetype close = html.indexOf(QStringLiteral("</") + tag.name, i, Qt::CaseInsensitive);
            i = close < 0 ? n : close;
        }
    }
    return out;
}

} // namespace flumora
