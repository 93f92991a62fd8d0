#pragma once
#include "runtime/DisplayObject.h"
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>

class QTextDocument;

namespace runtime {

struct TextFormat {
    QString font = QStringLiteral("Liberation Sans");
    double size = 12;
    std::uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    QString align = QStringLiteral("left"); // "left", "center", "right"

    bool operator==(const TextFormat&) const = default;
};

// A text field with HTML text laid out by QTextDocument in registered fonts. Like the classic
// runtime it has a 2-pixel gutter on every side; textWidth/textHeight measure the text alone.
// <font face size color>, <b>, <i>, <u>, <p align>, <br> and "\n" / "\r" breaks are understood.
// External resources are never loaded; only qrc: URLs resolve.
class TextField : public DisplayObject {
public:
    enum class AutoSize { None, Left, Center, Right };
    enum class Type { Dynamic, Input };

    TextField();
    ~TextField() override;

    QString text() const;                 // plain text
    void setText(const QString& plain);   // in the default text format
    QString htmlText() const { return m_html; }
    void setHtmlText(const QString& html);
    // The text and the default format at once: laid out once instead of twice.
    void setHtmlText(const QString& html, const TextFormat& format);
    void appendText(const QString& plain);

    const TextFormat& defaultTextFormat() const { return m_format; }
    void setDefaultTextFormat(const TextFormat& f);

    AutoSize autoSize() const { return m_autoSize; }
    // On a change of text, an auto-sizing field keeps its left edge (Left), centre (Center) or right
    // edge (Right) and fits its width (unless word wrap) and height to the text.
    void setAutoSize(AutoSize a);
    void setWidth(double w) override;   // sets the field's box, not its scale
    void setHeight(double h) override;
    double fieldWidth() const { return m_width; }
    double fieldHeight() const { return m_height; }

    double textWidth() const;
    double textHeight() const;
    double firstLineAscent() const; // ascent of the first line
    int numLines() const;

    bool multiline() const { return m_multiline; }
    void setMultiline(bool v);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool v);
    bool selectable() const { return m_selectable; }
    void setSelectable(bool v) { m_selectable = v; }
    bool embedFonts() const { return true; }

    bool border() const { return m_border; }
    void setBorder(bool v) { redrawIf(m_border, v); }
    std::uint32_t borderColor() const { return m_borderColor; }
    void setBorderColor(std::uint32_t c) { redrawIf(m_borderColor, c); }
    bool background() const { return m_background; }
    void setBackground(bool v) { redrawIf(m_background, v); }
    std::uint32_t backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::uint32_t c) { redrawIf(m_backgroundColor, c); }

    // --- input fields ----------------------------------------------------------------------
    Type type() const { return m_type; }
    void setType(Type t) { m_type = t; }
    // In characters as a reader counts them (an emoji, a letter with its accent: one); 0 = no limit.
    int maxChars() const { return m_maxChars; }
    void setMaxChars(int n) { m_maxChars = n; }
    // The caret sits at `end`; begin stays put when the selection is extended by keys.
    void setSelection(int begin, int end);
    int selectionBeginIndex() const { return std::min(m_selBegin, m_selEnd); }
    int selectionEndIndex() const { return std::max(m_selBegin, m_selEnd); }
    int caretIndex() const { return m_selEnd; }
    // Typing into a focused input field: replaces the selection, honours maxChars, sends "change".
    // Only whole printable characters go in; the caret, backspace and delete step over whole ones.
    void insertText(const QString& typed);
    void deleteBackward();
    // Keys the stage hands to the focused field (arrows, backspace, text).
    bool handleKey(const class KeyboardEvent& e);

    Rect contentBounds() const override;
    bool hitTestContent(const Point& local) const override;
    void renderContent(QPainter& painter, const RenderState& state) const override;
    bool rowSensitive(const Matrix&) const override { return false; } // glyphs and plain fills

private:
    template <class T>
    void redrawIf(T& field, const T& value)
    {
        if (field != value)
            field = value, contentChanged();
    }
    void relayout();
    void applyAutoSize(double oldWidth);
    void textChanged(double oldWidth);
    // Replaces [from, to) of the plain text by `typed` and puts the caret after it.
    void edit(int from, int to, const QString& typed);
    void deleteForward();
    bool hasFocus() const;
    void paintText(QPainter& painter, bool focused) const;
    // The laid-out text at 1:1, reused while the field is drawn unscaled and unturned.
    mutable QImage m_textCache;
    mutable bool m_textCacheValid = false;
    std::unique_ptr<QTextDocument> m_doc;
    QString m_html;
    TextFormat m_format;
    AutoSize m_autoSize = AutoSize::None;
    Type m_type = Type::Dynamic;
    double m_width = 100, m_height = 100;
    bool m_multiline = false, m_wordWrap = false, m_selectable = true;
    bool m_border = false, m_background = false;
    std::uint32_t m_borderColor = 0, m_backgroundColor = 0xFFFFFF;
    int m_maxChars = 0, m_selBegin = 0, m_selEnd = 0;
};
using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace runtime
