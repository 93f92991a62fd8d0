/*
 * Measures laid-out text and edits it through TextField's own calls, comparing the results with
 * Qt's font metrics, with other fields or with exact strings. The layout tests set a format, then
 * text or HTML, and read sizes, line counts and position; the typing tests follow the text, caret
 * and selection from one step to the next, so their steps depend on order. The helpers build
 * formats in a named font and key events that carry their text.
 */
#include "runtime/Event.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/TextField.h"
#include <QFont>
#include <QFontMetricsF>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace runtime;

namespace {

// Names the font outright, so that widths can be compared with those of a QFont of the same face.
TextFormat format(double size, const QString& font = QStringLiteral("Liberation Sans"))
{
    TextFormat f;
    f.font = font;
    f.size = size;
    return f;
}

// The character code is just the first UTF-16 unit of the text, or 0 without text. For an emoji
// that is half a pair, and only the text field has the whole character.
KeyboardEvent key(std::uint32_t keyCode, const QString& text = {}, bool shift = false)
{
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, true, false, text.isEmpty() ? 0 : text.at(0).unicode(), keyCode);
    e.text = text;
    e.shiftKey = shift;
    return e;
}

} // namespace

TEST(TextFieldTest, AutoSizeKeepsItsEdgeWhenTheTextGrows)
{
    struct Case {
        TextField::AutoSize mode;
        const char* name;
        double edge; // 0 left, 0.5 centre, 1 right
    };
    const Case cases[] = {
        {TextField::AutoSize::Left, "left", 0},
        {TextField::AutoSize::Center, "center", 0.5},
        {TextField::AutoSize::Right, "right", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextField tf;
        tf.setDefaultTextFormat(format(20));
        tf.setPosition(300, 10);
        tf.setAutoSize(c.mode);
        tf.setText(QStringLiteral("7"));
        const double narrow = tf.fieldWidth();
        // The edge that must stay put is x plus a share of the width. A right-aligned field 16
        // wide at x 300 has it at 316, so at 60 wide the field must move to x 256.
        const double edge = tf.x() + c.edge * narrow;
        tf.setText(QStringLiteral("12345"));
        // With digits d wide and a gutter of 4 in all, this compares about 5d + 4 with 3d + 12,
        // which holds for digits wider than 4 pixels.
        EXPECT_GT(tf.fieldWidth(), narrow * 3);
        EXPECT_NEAR(tf.x() + c.edge * tf.fieldWidth(), edge, 1e-9);
        // Going back to the short text shows that the moves do not add up to a drift.
        tf.setText(QStringLiteral("7"));
        EXPECT_NEAR(tf.fieldWidth(), narrow, 1e-9);
        EXPECT_NEAR(tf.x() + c.edge * narrow, edge, 1e-9);
    }
}

// Text and default format set at once end as the two set one after the other, right-aligned
// field's edge included.
TEST(TextFieldTest, TextAndFormatAtOnceEndAsOneAfterTheOther)
{
    TextField apart, together;
    for (TextField* tf : {&apart, &together}) {
        tf->setDefaultTextFormat(format(14));
        tf->setAutoSize(TextField::AutoSize::Right);
        tf->setPosition(400, 20);
        // Both fields start with a short right-aligned text, so the longer one has to push x to
        // the left and a wrongly kept edge would show in x.
        tf->setHtmlText(QStringLiteral("/ 0:09"));
    }
    TextFormat bigger = format(22);
    bigger.color = 0xFFFF33;
    apart.setDefaultTextFormat(bigger);
    apart.setHtmlText(QStringLiteral("/ 12:30 <b>par</b>"));
    together.setHtmlText(QStringLiteral("/ 12:30 <b>par</b>"), bigger);
    EXPECT_EQ(together.defaultTextFormat(), bigger);
    EXPECT_DOUBLE_EQ(together.fieldWidth(), apart.fieldWidth());
    EXPECT_DOUBLE_EQ(together.x(), apart.x());
    EXPECT_DOUBLE_EQ(together.textHeight(), apart.textHeight());
    EXPECT_EQ(together.text(), apart.text());
}

TEST(TextFieldTest, SizesArePixelsAndTheBoxHasATwoPixelGutter)
{
    TextField tf;
    tf.setDefaultTextFormat(format(40));
    tf.setAutoSize(TextField::AutoSize::Left);
    tf.setText(QStringLiteral("Wide words"));
    QFont font(QStringLiteral("Liberation Sans"));
    // Pixels and not points, as a point size would depend on the screen's resolution.
    font.setPixelSize(40);
    const QFontMetricsF fm(font);
    EXPECT_NEAR(tf.textWidth(), fm.horizontalAdvance(QStringLiteral("Wide words")), 1.0);
    EXPECT_NEAR(tf.firstLineAscent(), fm.ascent(), 1.0);
    EXPECT_NEAR(tf.textHeight(), fm.lineSpacing(), 1.5);
    // The width is rounded up before the gutter of 2 on each side is added: text 198.3 wide gives
    // 199 + 4 = 203.
    EXPECT_DOUBLE_EQ(tf.fieldWidth(), std::ceil(tf.textWidth()) + 4);
    EXPECT_DOUBLE_EQ(tf.fieldHeight(), std::ceil(tf.textHeight()) + 4);
    EXPECT_EQ(tf.numLines(), 1);

    // <font size> is in pixels too, relative sizes count from the enclosing size.
    TextField big, relative;
    big.setHtmlText(QStringLiteral("<font face='Liberation Sans' size='40'>Wide words</font>"));
    EXPECT_NEAR(big.textWidth(), tf.textWidth(), 1.0);
    relative.setDefaultTextFormat(format(30));
    // 30 + 10 makes 40, the size of the first field, so the widths must agree.
    relative.setHtmlText(QStringLiteral("<font size='+10'>Wide words</font>"));
    EXPECT_NEAR(relative.textWidth(), tf.textWidth(), 1.0);
}

TEST(TextFieldTest, HtmlLineBreaksAndParagraphs)
{
    struct Case {
        const char* html;
        int lines;
    };
    // A carriage return with a line feed is one break, not two, and closing the last paragraph
    // adds no empty line.
    const Case cases[] = {
        {"one", 1},
        {"one\ntwo", 2},
        {"one\rtwo", 2},
        {"one\r\ntwo", 2},
        {"one<br>two<br/>three", 3},
        {"<p align='center'>one</p><p>two</p>", 2},
        {"<b>bold</b> <i>italic</i> <u>under</u>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        TextField tf;
        tf.setHtmlText(QString::fromUtf8(c.html));
        EXPECT_EQ(tf.numLines(), c.lines);
    }
    TextField tf;
    tf.setDefaultTextFormat(format(20));
    tf.setHtmlText(QStringLiteral("<p>one</p><p>two</p>"));
    TextField single;
    single.setDefaultTextFormat(format(20));
    single.setHtmlText(QStringLiteral("one"));
    // Paragraphs follow each other with no space between them.
    EXPECT_NEAR(tf.textHeight(), 2 * single.textHeight(), 1.0);
    EXPECT_EQ(tf.text(), QStringLiteral("one\ntwo"));
}

TEST(TextFieldTest, RunsOfSpacesAreKept)
{
    TextField one, two;
    one.setText(QStringLiteral("a b"));
    two.setText(QStringLiteral("a   b"));
    // If the spaces were collapsed as in HTML, both widths would be equal; the two extra ones must
    // add more than 4 pixels.
    EXPECT_GT(two.textWidth(), one.textWidth() + 4);
    EXPECT_EQ(two.text(), QStringLiteral("a   b"));
}

TEST(TextFieldTest, FontAliasesResolveThroughSubstitutions)
{
    // Two shipped faces whose widths differ: the alias must measure as the face it names.
    QFont::insertSubstitution(QStringLiteral("TextFieldTest_alias"), QStringLiteral("Droid Sans"));
    // The substitution holds for the whole process, hence an alias name that no other test is
    // likely to use.
    TextField alias, droid, liberation;
    alias.setHtmlText(QStringLiteral("<font face='TextFieldTest_alias' size='30'>Substitute</font>"));
    droid.setHtmlText(QStringLiteral("<font face='Droid Sans' size='30'>Substitute</font>"));
    liberation.setHtmlText(QStringLiteral("<font face='Liberation Sans' size='30'>Substitute</font>"));
    EXPECT_NEAR(alias.textWidth(), droid.textWidth(), 0.5);
    // Guards the check above: if the two faces measured alike, the alias could resolve to either
    // and still pass.
    EXPECT_GT(std::abs(liberation.textWidth() - droid.textWidth()), 2.0);
}

TEST(TextFieldTest, WordWrapKeepsTheWidthAndGrowsTheHeight)
{
    TextField tf;
    tf.setDefaultTextFormat(format(16));
    tf.setWidth(120);
    tf.setWordWrap(true);
    tf.setMultiline(true);
    tf.setAutoSize(TextField::AutoSize::Left);
    tf.setText(QStringLiteral("a line of words that cannot fit in a narrow box"));
    EXPECT_DOUBLE_EQ(tf.fieldWidth(), 120);
    EXPECT_GE(tf.numLines(), 3);
    // The width of 120 less the 2-pixel gutter on both sides leaves 116 for a line; the half pixel
    // is tolerance.
    EXPECT_LE(tf.textWidth(), 116.5);
    EXPECT_DOUBLE_EQ(tf.fieldHeight(), std::ceil(tf.textHeight()) + 4);
}

TEST(TextFieldTest, NoExternalResourceIsLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.png"));
    QImage big(200, 200, QImage::Format_ARGB32);
    big.fill(Qt::red);
    // The picture must really be there, or failing to load it would prove nothing. It is 200 high
    // and a line of 12-pixel text far less, so the limit of 60 tells them apart.
    ASSERT_TRUE(big.save(path));
    TextField tf;
    tf.setDefaultTextFormat(format(12));
    for (const QString& src : {path, QStringLiteral("file://") + path, QStringLiteral("http://127.0.0.1:9/x.png")}) {
        SCOPED_TRACE(src.toStdString());
        tf.setHtmlText(QStringLiteral("x<img src=\"%1\">").arg(src));
        EXPECT_LT(tf.textHeight(), 60);
    }
    const QString css = dir.filePath(QStringLiteral("big.css"));
    QFile sheet(css);
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("p, span { font-size: 90px; }");
    // Closing writes the sheet out before the field could read it. Applied, its 90-pixel font
    // would make the line higher than 60.
    sheet.close();
    tf.setHtmlText(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body><p><span>x</span></p></body></html>").arg(css));
    EXPECT_LT(tf.textHeight(), 60);
}

TEST(TextFieldTest, TypingRespectsSelectionAndTheCharacterLimit)
{
    TextField tf;
    tf.setType(TextField::Type::Input);
    tf.setMaxChars(5);
    int changes = 0;
    tf.addEventListener(Event::CHANGE, [&](Event&) { ++changes; });

    tf.insertText(QStringLiteral("abc"));
    EXPECT_EQ(tf.text(), QStringLiteral("abc"));
    EXPECT_EQ(tf.caretIndex(), 3);
    // Three of the five places are taken, so the text is cut to "de" and still counts as a change.
    tf.insertText(QStringLiteral("defgh")); // only two fit
    EXPECT_EQ(tf.text(), QStringLiteral("abcde"));
    tf.insertText(QStringLiteral("z")); // full: nothing happens, no event
    EXPECT_EQ(changes, 2);

    // The replaced letters free their places before the limit applies: 5 - 3 + 2 = 4 characters.
    // The caret ends after the new text, at 1 + 2 = 3.
    tf.setSelection(1, 4); // "bcd" replaced
    tf.insertText(QStringLiteral("XY"));
    EXPECT_EQ(tf.text(), QStringLiteral("aXYe"));
    EXPECT_EQ(tf.caretIndex(), 3);
    tf.deleteBackward();
    EXPECT_EQ(tf.text(), QStringLiteral("aXe"));
    // The break is dropped and the rest goes in at caret 2, which leaves the caret at 4. This is
    // the fifth change, after two insertions, a replacement and a deletion; the refused "z" made
    // none.
    tf.insertText(QStringLiteral("1\n2")); // one line only
    EXPECT_EQ(tf.text(), QStringLiteral("aX12e"));
    EXPECT_EQ(changes, 5);

    // Keys: shift-left selects backwards, typing replaces the selection, backspace deletes.
    tf.handleKey(key(KeyboardEvent::LEFT, {}, true));
    // From caret 4 two steps back select 2 to 4, the "12" just typed.
    tf.handleKey(key(KeyboardEvent::LEFT, {}, true));
    EXPECT_EQ(tf.selectionBeginIndex(), 2);
    EXPECT_EQ(tf.selectionEndIndex(), 4);
    EXPECT_TRUE(tf.handleKey(key('Q', QStringLiteral("q"))));
    EXPECT_EQ(tf.text(), QStringLiteral("aXqe"));
    EXPECT_TRUE(tf.handleKey(key(KeyboardEvent::BACKSPACE)));
    EXPECT_EQ(tf.text(), QStringLiteral("aXe"));
    // False tells the caller that the field had no use for the key.
    EXPECT_FALSE(tf.handleKey(key(KeyboardEvent::ENTER)));

    // A field that was not made an input field refuses keys and stays empty.
    TextField dynamic;
    EXPECT_FALSE(dynamic.handleKey(key('Q', QStringLiteral("q"))));
    EXPECT_EQ(dynamic.text(), QString());
}

// An emoji is two UTF-16 units and an accented letter may be a letter and a mark: each is one
// character to type, to count against the limit, to step over and to delete.
TEST(TextFieldTest, TypingKeepsWholeCharacters)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x99\x82");     // U+1F642, a surrogate pair
    const QString acute = QString::fromUtf8("\xCC\x81");             // U+0301, a combining mark
    TextField tf;
    tf.setType(TextField::Type::Input);
    // Counted in characters, not units: Z, emoji, accented e and emoji make 4, though they take 7
    // units.
    tf.setMaxChars(4);

    // The key code is the same for both, so what is typed must come from the event's text.
    for (const QString& typed : {QStringLiteral("Z"), smile})
        EXPECT_TRUE(tf.handleKey(key('A', typed)));
    EXPECT_EQ(tf.text(), QStringLiteral("Z") + smile);
    // A key that brings only half a pair as its character code types nothing.
    KeyboardEvent half(KeyboardEvent::KEY_DOWN, true, false, smile.at(0).unicode(), 0);
    EXPECT_FALSE(tf.handleKey(half));
    // The other half of the pair, inserted directly, is dropped as well, so no broken character
    // gets into the text.
    tf.insertText(QString(smile.at(1)));
    EXPECT_EQ(tf.text(), QStringLiteral("Z") + smile);

    tf.insertText(QStringLiteral("e") + acute); // one character, though two units
    tf.insertText(smile + smile);                // room for one whole emoji only
    EXPECT_EQ(tf.text(), QStringLiteral("Z") + smile + QStringLiteral("e") + acute + smile);
    tf.insertText(acute); // joins the emoji before it: adds no character, so it fits
    tf.insertText(QStringLiteral("x")); // full
    EXPECT_EQ(tf.text(), QStringLiteral("Z") + smile + QStringLiteral("e") + acute + smile + acute);

    // The caret steps over whole characters; backspace and delete remove whole ones.
    tf.handleKey(key(KeyboardEvent::BACKSPACE));
    // The emoji and the mark that joined it go together: three units for one backspace.
    EXPECT_EQ(tf.text(), QStringLiteral("Z") + smile + QStringLiteral("e") + acute);
    tf.handleKey(key(KeyboardEvent::LEFT));
    // The text is Z, emoji (2 units), e and mark (2 units). From the end at 5 the caret goes to 3
    // and then to 1, and never stops inside a character.
    EXPECT_EQ(tf.caretIndex(), 3);
    tf.handleKey(key(KeyboardEvent::LEFT));
    EXPECT_EQ(tf.caretIndex(), 1);
    // Removes the emoji after the caret, both units, and leaves the caret at 1. The step right
    // then crosses the e with its mark, to 3.
    tf.handleKey(key(46)); // Delete
    EXPECT_EQ(tf.text(), QStringLiteral("Ze") + acute);
    tf.handleKey(key(KeyboardEvent::RIGHT));
    EXPECT_EQ(tf.caretIndex(), 3);
}
