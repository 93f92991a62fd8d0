/*
 * Registers the embedded fonts and asks Qt which family it ends up drawing with, since a requested
 * family that is missing is replaced silently. Each test calls registerFonts() itself, so the
 * tests do not depend on their order. Names are followed by way of QFont, HTML and the text
 * factory, which have to agree.
 */
#include "flumora/display/FontLibrary.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using flumora::FontLibrary;
using vozevozeruvu::TextFactory;

namespace {

// The family Qt really draws with for a requested one, after substitutions and fallbacks.
QString drawnFamily(const QString& family)
{
    return QFontInfo(QFont(family)).family();
}

// The family the first character of some HTML is drawn in.
QString htmlFamily(const QString& html)
{
    // The HTML needs at least one character: the first fragment of the first block is read, and
    // empty text has none.
    QTextDocument doc;
    doc.setHtml(html);
    return QFontInfo(doc.begin().begin().fragment().charFormat().font()).family();
}

} // namespace

TEST(FontLibrary, EveryNameDrawsInItsEmbeddedFace)
{
    ASSERT_TRUE(FontLibrary::registerFonts());
    ASSERT_TRUE(FontLibrary::registerFonts()) << "a second registration must keep every face";

    // The family beside a name is the embedded face it must end in; helvetica and neuropol share
    // one, and the next test compares their widths.
    const struct {
        QString name;
        QString family;
    } cases[] = {
        {FontLibrary::pricedown, QStringLiteral("Cherry Bomb")},
        {FontLibrary::helvetica, QStringLiteral("Liberation Sans")},
        {FontLibrary::neuropol, QStringLiteral("Liberation Sans")},
        {FontLibrary::deviceSans(), QStringLiteral("Droid Sans")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(TextFactory::resolveFont(c.name), c.family);
        EXPECT_EQ(drawnFamily(c.name), c.family);
        // HTML naming the alias itself, and HTML from the text factory.
        EXPECT_EQ(htmlFamily(QStringLiteral("<font face=\"%1\">Ag</font>").arg(c.name)), c.family);
        EXPECT_EQ(htmlFamily(TextFactory::getHtmlText(QStringLiteral("Ag"), 14, 0x336699, true, false, c.name)),
                  c.family);
    }
    EXPECT_EQ(TextFactory::deviceFont(), FontLibrary::deviceSans());
}

TEST(FontLibrary, NeuropolAndHelveticaAreOneFace)
{
    ASSERT_TRUE(FontLibrary::registerFonts());
    EXPECT_EQ(QString(FontLibrary::neuropol), QString(FontLibrary::helvetica));
    QFont neuropol(FontLibrary::neuropol, 20);
    QFont helvetica(FontLibrary::helvetica, 20);
    EXPECT_EQ(QFontInfo(neuropol).family(), QFontInfo(helvetica).family());
    // Equal widths show that the metrics match too and not just the reported name.
    EXPECT_EQ(QFontMetricsF(neuropol).horizontalAdvance(QStringLiteral("Flow 100")),
              QFontMetricsF(helvetica).horizontalAdvance(QStringLiteral("Flow 100")));
}

TEST(FontLibrary, SansFacesComeWithTheirBoldCut)
{
    ASSERT_TRUE(FontLibrary::registerFonts());
    for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("Droid Sans")}) {
        SCOPED_TRACE(family.toStdString());
        QFont bold(family, 16);
        bold.setBold(true);
        const QFontInfo info(bold);
        EXPECT_EQ(info.family(), family);
        EXPECT_TRUE(info.bold());
        // The style list is asked as well, to show that a bold cut is registered for the family
        // and not just a thickened regular one.
        EXPECT_TRUE(QFontDatabase::styles(family).contains(QStringLiteral("Bold")));
    }
}
