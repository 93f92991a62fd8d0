/*
 * Lays out, edits and draws a field of text. The source is m_html, a string in a small HTML
 * dialect; relayout() translates it and rebuilds the whole Qt document from it, and
 * applyAutoSize() then fits the box to the result. Keys come in through handleKey(), which moves
 * the selection or goes through insertText() and the two deletes to edit(), where the plain text
 * is changed and written back as m_html. Drawing uses a cached picture where it can, so whatever
 * alters the look has to clear m_textCacheValid.
 */
#include "runtime/TextField.h"
#include "runtime/Event.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/PictureLimit.h"
#include "runtime/Stage.h"
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTextObjectInterface>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QUrl>
#include <cmath>
#include <vector>

namespace runtime {

namespace {

constexpr double kGutter = 2; // the classic runtime's gap between the field's box and its text

// Characters as a reader counts them: a letter with its combining marks, an emoji made of two
// UTF-16 units, are each one.
int characterCount(const QString& text)
{
    // The finder starts at 0 and answers −1 once past the last boundary, which ends the loop;
    // empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// The position of the character boundary after (or before) `pos`.
int nextCharacter(const QString& text, int pos)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    const qsizetype next = finder.toNextBoundary();
    // With no boundary further on the answer is the end of the text, so a caret already there
    // stays put.
    return next < 0 ? int(text.size()) : int(next);
}

int previousCharacter(const QString& text, int pos)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    const qsizetype previous = finder.toPreviousBoundary();
    // The same at the front: with nothing before `pos` the answer is 0.
    return previous < 0 ? 0 : int(previous);
}

// What a key or a paste may put into a field: whole printable characters (a lone half of a
// surrogate pair is dropped), and the joiner that binds an emoji sequence.
QString typeable(const QString& typed)
{
    QString out;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        char32_t c = typed.at(i).unicode();
        // A proper pair is joined into one code point and the index steps over its second half, so
        // the print test below sees the real character and not two surrogates.
        if (QChar::isHighSurrogate(c) && i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(typed.at(i), typed.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c))
            continue;
        // The joiner and the line break do not count as printable, so they are let through by
        // name. Other control characters, a tab among them, are dropped.
        if (QChar::isPrint(c) || c == 0x200D || c == U'\n')
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// Loads nothing from outside: only resources compiled into the program (qrc:) resolve.
class SealedTextDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        // A name such as "qrc:/img/a.png" becomes the resource path ":/img/a.png". A name of
        // another scheme ends with an empty answer before a file is opened.
        QString path;
        if (name.scheme() == QLatin1String("qrc"))
            path = QLatin1Char(':') + name.path();
        else if (name.scheme().isEmpty() && name.toString().startsWith(QLatin1String(":/")))
            path = name.toString();
        else
            return {};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        // Images are decoded here, so imageOf() normally gets a QImage; data that does not decode
        // counts as no resource. Other types are handed over as raw bytes.
        if (type == QTextDocument::ImageResource) {
            QImage image;
            if (image.loadFromData(data))
                return image;
            return {};
        }
        return data;
    }
};

// Draws images only from the document's own resources. (Qt's stock handler falls back to reading
// the file system itself, which would bypass the document's sealed loadResource.)
class SealedImageHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    // A side of zero or less counts as not given and follows from the other by the picture's
    // proportions: a 200×100 image with width 50 gets height 100 × 50 / 200 = 25. With neither
    // side given the image keeps its own size. An image that can't be loaded still takes up the
    // size the markup states.
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QTextImageFormat f = format.toImageFormat();
        const QImage img = imageOf(doc, f);
        double w = f.width(), h = f.height();
        if (img.isNull())
            return QSizeF(std::max(0.0, w), std::max(0.0, h));
        if (w <= 0 && h <= 0)
            return img.size();
        if (w <= 0)
            w = img.width() * h / std::max(1, img.height());
        if (h <= 0)
            h = img.height() * w / std::max(1, img.width());
        return QSizeF(w, h);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QImage img = imageOf(doc, format.toImageFormat());
        if (!img.isNull())
            painter->drawImage(rect, img);
    }

private:
    static QImage imageOf(QTextDocument* doc, const QTextImageFormat& f)
    {
        // A resource may be held as an image, a pixmap or undecoded bytes, depending on who
        // supplied it. All three end as a QImage, and anything else as a null one, which
        // drawObject() skips.
        const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (v.typeId() == QMetaType::QImage)
            return v.value<QImage>();
        if (v.typeId() == QMetaType::QPixmap)
            return v.value<QPixmap>().toImage();
        if (v.typeId() == QMetaType::QByteArray) {
            QImage img;
            img.loadFromData(v.toByteArray());
            return img;
        }
        return {};
    }
};

QFont fontFor(const TextFormat& f)
{
    QFont font(f.font);
    // Qt wants a whole pixel size above zero, so 12.6 becomes 13 and 0.2 becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

// Case does not matter, and any word other than "center" or "right", the empty one included, means
// left.
Qt::Alignment alignmentFor(const QString& align)
{
    if (align.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0)
        return Qt::AlignHCenter;
    if (align.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QString attribute(const QString& attrs, const QString& name)
{
    // The three value groups are double-quoted, single-quoted and bare, so size="12", size='12'
    // and size=12 all give 12.
    static const QRegularExpression re(
        QStringLiteral(R"re((\w+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    auto it = re.globalMatch(attrs);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(1).compare(name, Qt::CaseInsensitive) == 0) {
            // A group that took no part in the match starts at −1. Testing that instead of the
            // text lets an empty quoted value count as found and end the search.
            for (int g = 2; g <= 4; ++g)
                if (m.capturedStart(g) >= 0)
                    return m.captured(g);
        }
    }
    return {};
}

// The classic runtime's HTML dialect → the rich text QTextDocument reads. <font size> is in
// pixels (or relative, "+2"), line breaks in the text break lines, and runs of spaces are kept.
QString toDocumentHtml(const QString& html, double baseSize)
{
    // Matched against one tag at a time. The attribute part is lazy, so the slash of a
    // self-closing tag stays out of it: "<br/>" gives the name "br" and no attributes. The dot
    // also matches line breaks, so a tag may run over several lines.
    static const QRegularExpression tagRe(QStringLiteral(R"(^<\s*(/?)\s*([A-Za-z][A-Za-z0-9]*)(.*?)/?\s*>$)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString out;
    out.reserve(html.size() + html.size() / 4 + 16);
    // The sizes of the open font tags, innermost last. The field's own size at the bottom is never
    // popped, so back() is valid throughout. From a base of 12, size="+2" gives 14; a nested
    // size="20" gives 20, and its closing tag brings 14 back.
    std::vector<double> sizes{baseSize};
    // HTML would swallow a space at the start of a line or after another space, so those are
    // written as non-breaking ones: "a  b" becomes "a &nbsp;b". Inline tags leave both flags
    // alone, so a run of spaces is still seen as one when a tag stands inside it.
    bool lineStart = true, prevSpace = false;
    const int n = static_cast<int>(html.size());
    int i = 0;
    while (i < n) {
        const QChar ch = html[i];
        if (ch == QLatin1Char('<')) {
            const int close = static_cast<int>(html.indexOf(QLatin1Char('>'), i));
            // A "<" with no ">" anywhere after it is ordinary text, and is escaped so that Qt does
            // not take the rest for a tag.
            if (close < 0) {
                out += QLatin1String("&lt;");
                ++i;
                lineStart = prevSpace = false;
                continue;
            }
            const QString tag = html.mid(i, close - i + 1);
            i = close + 1;
            const auto m = tagRe.match(tag);
            // Something in angle brackets that does not start with a tag name, a comment for
            // instance, goes to Qt unchanged.
            if (!m.hasMatch()) {
                out += tag;
                continue;
            }
            const bool closing = !m.captured(1).isEmpty();
            const QString name = m.captured(2).toLower();
            if (name == QLatin1String("font")) {
                if (closing) {
                    if (sizes.size() > 1)
                        sizes.pop_back();
                    out += QLatin1String("</span>");
                    continue;
                }
                const QString attrs = m.captured(3);
                QString style;
                const QString face = attribute(attrs, QStringLiteral("face"));
                if (!face.isEmpty())
                    style += QStringLiteral("font-family:'%1';").arg(QString(face).remove(QLatin1Char('\'')));
                // Without a readable size the tag inherits the enclosing one. A sign makes the
                // value relative: inside 12, "-3" gives 9 while "18" gives 18.
                double size = sizes.back();
                const QString sz = attribute(attrs, QStringLiteral("size")).trimmed();
                if (!sz.isEmpty()) {
                    bool ok = false;
                    const double v = sz.toDouble(&ok);
                    if (ok)
                        size = (sz.startsWith(QLatin1Char('+')) || sz.startsWith(QLatin1Char('-'))) ? sizes.back() + v : v;
                    style += QStringLiteral("font-size:%1px;").arg(std::max(1, static_cast<int>(std::lround(size))));
                }
                // Pushed even when the tag names no size, because each closing tag pops one entry.
                // The value is kept unrounded, so nested relative sizes don't add up rounding
                // errors.
                sizes.push_back(size);
                const QString color = attribute(attrs, QStringLiteral("color")).trimmed();
                if (!color.isEmpty())
                    style += QStringLiteral("color:%1;").arg(color.toHtmlEscaped());
                out += QStringLiteral("<span style=\"%1\">").arg(style);
                continue;
            }
            if (name == QLatin1String("textformat"))
                continue; // layout hints of the classic runtime; nothing to show
            out += tag;
            // After these tags text begins on a new line, so a space that follows must be made
            // non-breaking to survive.
            if (name == QLatin1String("br") || name == QLatin1String("p") || name == QLatin1String("li")) {
                lineStart = true;
                prevSpace = false;
            }
            continue;
        }
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // A CR LF pair is one line break, so its second half is skipped.
            if (ch == QLatin1Char('\r') && i + 1 < n && html[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("<br/>");
            lineStart = true;
            prevSpace = false;
            ++i;
            continue;
        }
        // A tab is treated as one space.
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t')) {
            out += (lineStart || prevSpace) ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            prevSpace = true;
            ++i;
            continue;
        }
        out += ch;
        lineStart = prevSpace = false;
        ++i;
    }
    return out;
}

// The colours are plain 0xRRGGBB; the top byte is filled in to make them opaque, so 0x3366CC
// becomes 0xFF3366CC.
QColor rgbColor(std::uint32_t rgb) { return QColor::fromRgb(rgb | 0xFF000000u); }

} // namespace

// Sets up the document once; relayout() later replaces its contents but keeps these settings. The
// closing relayout() gives an empty field a valid layout from the start.
TextField::TextField() : m_doc(std::make_unique<SealedTextDocument>())
{
    m_doc->setDocumentMargin(0);
    // Takes the place of Qt's own image handler in this layout. The document is the handler's
    // parent and deletes it.
    m_doc->documentLayout()->registerHandler(QTextFormat::ImageObject, new SealedImageHandler(m_doc.get()));
    // The contents are rebuilt as a whole on each change, so an undo history inside the document
    // would be of no use.
    m_doc->setUndoRedoEnabled(false);
    // Qt applies the default style sheet only while it reads HTML, so it must be in place before
    // the first setHtml().
    m_doc->setDefaultStyleSheet(QStringLiteral("p { margin-top: 0px; margin-bottom: 0px; }"));
    relayout();
}

TextField::~TextField() = default;

QString TextField::text() const
{
    QString plain = m_doc->toPlainText();
    plain.replace(QChar::Nbsp, QLatin1Char(' '));
    return plain;
}

void TextField::setText(const QString& plain)
{
    // Escaped first, so that "<" and "&" show as themselves instead of starting markup.
    setHtmlText(plain.toHtmlEscaped());
}

void TextField::setHtmlText(const QString& html)
{
    if (html == m_html)
        return; // counters set the same text every frame; nothing to lay out again
    const double oldWidth = m_width;
    m_html = html;
    relayout();
    textChanged(oldWidth);
}

void TextField::setHtmlText(const QString& html, const TextFormat& format)
{
    // Only when both are the same can the layout stay: the same text in another format needs a new
    // one.
    if (html == m_html && format == m_format)
        return;
    const double oldWidth = m_width;
    m_html = html;
    // Stored before relayout(), which takes the font, the alignment and the base for relative
    // sizes from it.
    m_format = format;
    relayout();
    textChanged(oldWidth);
}

// Adds to the source rather than to the plain text, so markup already in the field keeps its
// effect.
void TextField::appendText(const QString& plain)
{
    const double oldWidth = m_width;
    m_html += plain.toHtmlEscaped();
    relayout();
    textChanged(oldWidth);
}

void TextField::setDefaultTextFormat(const TextFormat& f)
{
    const double oldWidth = m_width;
    m_format = f;
    relayout();
    textChanged(oldWidth);
}

// Text and format stay as they are, so there is no relayout. Switching to None leaves the field at
// its present size.
void TextField::setAutoSize(AutoSize a)
{
    const double oldWidth = m_width;
    m_autoSize = a;
    applyAutoSize(oldWidth);
}

void TextField::setWidth(double w)
{
    m_width = std::max(0.0, w);
    // A wrapped text gets more or fewer lines at a new width, so its automatic height has to be
    // worked out again afterwards. Without wrapping the given width stands until something else
    // calls for an automatic size.
    relayout();
    if (m_wordWrap)
        applyAutoSize(m_width);
}

void TextField::setHeight(double h)
{
    m_height = std::max(0.0, h);
    // The height takes no part in the layout, but the cached picture has the size of the box and
    // must be made again.
    m_textCacheValid = false;
    contentChanged();
}

// Limits only what is typed or inserted: insertText() drops line breaks and handleKey() refuses
// Enter. Text set from code may have several lines either way.
void TextField::setMultiline(bool v) { m_multiline = v; }

void TextField::setWordWrap(bool v)
{
    const double oldWidth = m_width;
    m_wordWrap = v;
    relayout();
    applyAutoSize(oldWidth);
}

// The one place where m_html becomes a document. Callers set the fields it reads first, and those
// that may alter the size call applyAutoSize() after it. It is a full rebuild, so its cost grows
// with the length of the text.
void TextField::relayout()
{
    m_doc->setDefaultFont(fontFor(m_format));
    QTextOption option;
    option.setAlignment(alignmentFor(m_format.align));
    option.setWrapMode(m_wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    m_doc->setDefaultTextOption(option);
    m_doc->setHtml(toDocumentHtml(m_html, m_format.size));
    // Paragraphs follow each other without extra space, as in the classic runtime.
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        // Some tags, headings for example, bring margins from Qt itself. Blocks that have none are
        // left alone, which spares them a needless format change.
        if (bf.topMargin() != 0 || bf.bottomMargin() != 0) {
            bf.setTopMargin(0);
            bf.setBottomMargin(0);
            QTextCursor(b).setBlockFormat(bf);
        }
    }
    // Without word wrap lines never break; the width still places centred and right-aligned lines.
    m_doc->setTextWidth(std::max(0.0, m_width - 2 * kGutter));
    // The new text may be shorter than the old: a selection of 3 to 8 becomes 3 to 5 when only
    // five units remain.
    const int length = static_cast<int>(text().size());
    m_selBegin = std::clamp(m_selBegin, 0, length);
    m_selEnd = std::clamp(m_selEnd, 0, length);
    m_textCacheValid = false;
    contentChanged();
}

void TextField::textChanged(double oldWidth) { applyAutoSize(oldWidth); }

// Without word wrap the width follows the longest line and the height follows the lines; with it
// the width is the caller's and only the height follows. `oldWidth` is the width before the
// change, needed to keep the centre or the right edge where it was.
void TextField::applyAutoSize(double oldWidth)
{
    if (m_autoSize == AutoSize::None)
        return;
    if (!m_wordWrap) {
        // An ideal width of 41.3 gives 42 + 4 = 46. The document must then be told the new width,
        // as relayout() placed centred and right-aligned lines by the old one.
        m_width = std::ceil(textWidth()) + 2 * kGutter;
        m_doc->setTextWidth(std::max(0.0, m_width - 2 * kGutter));
        // In the parent's units, hence the scale. Growing from 50 to 70 at scale 2 gives 40: a
        // centred field moves left by 20, a right-aligned one by 40. A shrinking field gives a
        // negative value and moves right.
        const double grow = (m_width - oldWidth) * scaleX();
        if (m_autoSize == AutoSize::Center)
            setX(x() - grow / 2);
        else if (m_autoSize == AutoSize::Right)
            setX(x() - grow);
    }
    // Comes after the width, since the height depends on where the lines break.
    m_height = std::ceil(textHeight()) + 2 * kGutter;
    m_textCacheValid = false;
    contentChanged();
}

double TextField::textWidth() const
{
    if (m_doc->isEmpty())
        return 0;
    return m_doc->idealWidth();
}

double TextField::textHeight() const
{
    // An empty document still has one line with a height. Answering 0 makes an empty auto-sized
    // field just its gutters, 4 by 4.
    if (m_doc->isEmpty())
        return 0;
    return m_doc->documentLayout()->documentSize().height();
}

double TextField::firstLineAscent() const
{
    const QTextBlock first = m_doc->begin();
    if (!first.isValid())
        return 0;
    m_doc->documentLayout()->blockBoundingRect(first); // makes sure the block is laid out
    const QTextLayout* layout = first.layout();
    // With no line laid out, the ascent of the field's own font stands in.
    if (!layout || layout->lineCount() == 0)
        return QFontMetricsF(fontFor(m_format)).ascent();
    return layout->lineAt(0).ascent();
}

int TextField::numLines() const
{
    m_doc->documentLayout()->documentSize(); // lays out every block
    int lines = 0;
    // A paragraph counts for its laid-out lines, wrapped ones included, and for one at least, so
    // an empty paragraph still counts.
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        lines += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
    return lines;
}

// --- input ---------------------------------------------------------------------------------------

void TextField::setSelection(int begin, int end)
{
    // The two ends are clamped but not put in order: m_selEnd is the end that carries the caret,
    // and it may lie before m_selBegin.
    const int length = static_cast<int>(text().size());
    m_selBegin = std::clamp(begin, 0, length);
    m_selEnd = std::clamp(end, 0, length);
    m_textCacheValid = false;
}

// Replaces the range from `from` to `to` with `typed`; all typing and deleting ends here. The
// result is stored as escaped plain text, so the first edit removes whatever markup the field had.
void TextField::edit(int from, int to, const QString& typed)
{
    const double oldWidth = m_width;
    QString plain = text();
    from = std::clamp(from, 0, static_cast<int>(plain.size()));
    to = std::clamp(to, from, static_cast<int>(plain.size()));
    plain.replace(from, to - from, typed);
    m_html = plain.toHtmlEscaped();
    relayout();
    // The caret goes behind the new text: replacing 1 to 3 of "abcd" with "x" gives "axd" and
    // caret 2. This follows relayout(), so the limit is the length of the new text.
    m_selBegin = m_selEnd = std::min(from + static_cast<int>(typed.size()), static_cast<int>(text().size()));
    textChanged(oldWidth);
    // Sent last, when text, selection and size are final, so a listener may read the field or
    // change it again.
    Event change(Event::CHANGE, true);
    dispatchEvent(change);
}

void TextField::insertText(const QString& typed)
{
    QString clean = typed;
    // Pairs go first, or each CR LF would turn into two breaks. This also has to come before
    // typeable(), which would drop a lone CR. A pasted "a", CR LF, "b" ends as "ab" in a
    // single-line field.
    clean.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    clean.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!m_multiline)
        clean.remove(QLatin1Char('\n'));
    clean = typeable(clean);
    const int from = selectionBeginIndex(), to = selectionEndIndex();
    // Zero or less means no limit.
    if (m_maxChars > 0) {
        // The limit counts characters, and only whole ones go in: what is typed is cut at a
        // character boundary (a combining mark may join the character before it and add none).
        const QString plain = text();
        // Counts the whole result without the text being replaced. With a limit of 5, "hello"
        // selected from 1 to 3 and "xyz" typed, the count is 3 + 3 = 6, so "z" is cut off and
        // "hxylo" results.
        auto resulting = [&] { return characterCount(plain.left(from) + clean + plain.mid(to)); };
        while (!clean.isEmpty() && resulting() > m_maxChars)
            clean.truncate(previousCharacter(clean, int(clean.size())));
    }
    if (clean.isEmpty() && from == to)
        return; // nothing fits and nothing is replaced
    edit(from, to, clean);
}

// Removes the selection if there is one, else the whole character before the caret, so an emoji of
// several units goes in one press. At the start of the text nothing happens and no CHANGE is sent.
void TextField::deleteBackward()
{
    const int from = selectionBeginIndex(), to = selectionEndIndex();
    if (from != to)
        edit(from, to, {});
    else if (from > 0)
        edit(previousCharacter(text(), from), from, {});
}

// The mirror image: at the end of the text it does nothing.
void TextField::deleteForward()
{
    const int from = selectionBeginIndex(), to = selectionEndIndex();
    if (from != to)
        edit(from, to, {});
    else if (to < text().size())
        edit(to, nextCharacter(text(), to), {});
}

// Answers whether the field used the key; on false the caller may do something else with it. A
// field that is not of the input type uses none.
bool TextField::handleKey(const KeyboardEvent& e)
{
    if (m_type != Type::Input)
        return false;
    const int length = static_cast<int>(text().size());
    auto moveCaret = [&](int to) {
        to = std::clamp(to, 0, length);
        // Shift moves only the caret end and leaves m_selBegin as the anchor; without it both ends
        // meet at the new place and the selection is gone.
        if (e.shiftKey) {
            m_selEnd = to;
        } else {
            m_selBegin = m_selEnd = to;
        }
        m_textCacheValid = false;
        return true;
    };
    constexpr std::uint32_t kEnd = 35, kHome = 36, kDelete = 46, kA = 65;
    switch (e.keyCode) {
    case KeyboardEvent::LEFT:
        // With text selected, a plain arrow drops the selection and goes to its edge instead of
        // moving on by a character.
        if (!e.shiftKey && selectionBeginIndex() != selectionEndIndex())
            return moveCaret(selectionBeginIndex());
        return moveCaret(previousCharacter(text(), m_selEnd));
    case KeyboardEvent::RIGHT:
        if (!e.shiftKey && selectionBeginIndex() != selectionEndIndex())
            return moveCaret(selectionEndIndex());
        return moveCaret(nextCharacter(text(), m_selEnd));
    // Home and Up go to the start of the whole text, not of the line; End and Down below go to its
    // end in the same way.
    case kHome:
    case KeyboardEvent::UP:
        return moveCaret(0);
    case kEnd:
    case KeyboardEvent::DOWN:
        return moveCaret(length);
    case KeyboardEvent::BACKSPACE:
        deleteBackward();
        return true;
    case kDelete:
        deleteForward();
        return true;
    case KeyboardEvent::ENTER:
        // In a single-line field Enter is left to the caller.
        if (!m_multiline)
            return false;
        insertText(QStringLiteral("\n"));
        return true;
    default:
        break;
    }
    // Stands before the typing below, so that a Ctrl shortcut doesn't put its letter into the
    // text. Only Ctrl+A is handled, leaving the caret at the end.
    if (e.ctrlKey) {
        if (e.keyCode == kA) {
            setSelection(0, length);
            return true;
        }
        return false;
    }
    QString typed = typeable(e.text);
    // A key with no text of its own: its character code, unless that is half a surrogate pair.
    if (typed.isEmpty() && e.charCode >= 32 && e.charCode != 127 && !QChar::isSurrogate(e.charCode))
        typed = QString::fromUcs4(reinterpret_cast<const char32_t*>(&e.charCode), 1);
    // A key that yields nothing to type is not used by the field.
    if (typed.isEmpty())
        return false;
    insertText(typed);
    return true;
}

// --- drawing -------------------------------------------------------------------------------------

Rect TextField::contentBounds() const { return Rect(0, 0, m_width, m_height); }

// The whole box counts, so a click on an empty part of the field hits it too.
bool TextField::hitTestContent(const Point& local) const { return contentBounds().contains(local); }

bool TextField::hasFocus() const
{
    const Stage* s = stage();
    // A field that is on no stage has no focus.
    return s && s->focus() == this;
}

void TextField::paintText(QPainter& painter, bool focused) const
{
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, rgbColor(m_format.color));
    // The gutters count on both sides: text 97 wide in a field of 100 overflows, since 97 + 4 is
    // more than 100.
    const bool overflows = textWidth() + 2 * kGutter > m_width || textHeight() + 2 * kGutter > m_height;
    painter.save();
    if (overflows)
        painter.setClipRect(QRectF(0, 0, m_width, m_height), Qt::IntersectClip);
    // Done after the clip, which is given in the coordinates of the box and not of the text.
    painter.translate(kGutter, kGutter);
    if (focused && m_type == Type::Input) {
        // Left unset, the context draws no caret; so it appears only in a focused input field, at
        // the end of the selection that moves.
        ctx.cursorPosition = m_selEnd;
        if (m_selBegin != m_selEnd) {
            QAbstractTextDocumentLayout::Selection sel;
            sel.cursor = QTextCursor(m_doc.get());
            sel.cursor.setPosition(selectionBeginIndex());
            sel.cursor.setPosition(selectionEndIndex(), QTextCursor::KeepAnchor);
            sel.format.setBackground(QColor(0x33, 0x66, 0xCC));
            sel.format.setForeground(Qt::white);
            ctx.selections.push_back(sel);
        }
    }
    painter.setPen(rgbColor(m_format.color)); // the caret is drawn with the pen
    m_doc->documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void TextField::renderContent(QPainter& painter, const RenderState&) const
{
    const QRectF box(0, 0, m_width, m_height);
    if (m_background)
        painter.fillRect(box, rgbColor(m_backgroundColor));
    if (m_border) {
        painter.save();
        // Width 0 is Qt's cosmetic pen, one pixel wide at any scale. The half-unit inset below
        // puts the line on pixel centres when unscaled: for a width of 100 it runs from 0.5 to
        // 99.5.
        painter.setPen(QPen(rgbColor(m_borderColor), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0.5, 0.5, std::max(0.0, m_width - 1), std::max(0.0, m_height - 1)));
        painter.restore();
    }
    // An empty field has nothing more to draw, except a focused input field, which still needs its
    // caret.
    if (m_doc->isEmpty() && !(m_type == Type::Input && hasFocus()))
        return;
    const bool focused = m_type == Type::Input && hasFocus();
    const QTransform t = painter.worldTransform();
    // Qt orders transform types by complexity, so this is true for anything beyond a shift. Scaled
    // or turned text is drawn directly to stay sharp, and focused text because its caret and
    // selection are not in the cached picture.
    if (focused || t.type() > QTransform::TxTranslate) {
        paintText(painter, focused);
        return;
    }
    // Unscaled, unturned: draw the laid-out text once and reuse the picture, on whole pixels.
    if (!m_textCacheValid) {
        // Rounded up so that a fractional edge isn't cut off, and at least 1, because an image
        // without an area can't be painted on.
        const QSize size(std::max(1, static_cast<int>(std::ceil(m_width))), std::max(1, static_cast<int>(std::ceil(m_height))));
        // When the size is refused no text is drawn, and the cache stays invalid, so the next
        // drawing asks again.
        if (!PictureLimit::allows(size, "text"))
            return;
        m_textCache = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_textCache.fill(Qt::transparent);
        QPainter p(&m_textCache);
        p.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
        // Drawn as unfocused, so the picture holds no caret or selection and can be reused once
        // the focus has gone.
        paintText(p, false);
        m_textCacheValid = true;
    }
    // A shift of 10.4 becomes 10: on a fractional position the picture would be resampled and its
    // letters blurred. The caller's transform is put back afterwards.
    painter.setWorldTransform(QTransform::fromTranslate(std::round(t.dx()), std::round(t.dy())));
    painter.drawImage(QPointF(0, 0), m_textCache);
    painter.setWorldTransform(t);
}

} // namespace runtime

#include "TextField.moc"
