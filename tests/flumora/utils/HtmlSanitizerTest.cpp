/*
 * Runs tables of markup through HtmlSanitizer::sanitize with a text size of 18 and compares the
 * output exactly. The first table covers which tags, attributes and characters survive, the second
 * how font sizes are held within a range. Both go through one helper that reports failures by case
 * name.
 */
#include "flumora/utils/HtmlSanitizer.h"
#include <gtest/gtest.h>

using flumora::HtmlSanitizer;

namespace {

struct Case {
    const char* name;
    QString in;
    QString out;
};

// Each input sanitised for text shown at 18 pixels.
template <std::size_t N>
void expectSanitized(const Case (&cases)[N])
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing case.
    for (const Case& c : cases)
        EXPECT_EQ(HtmlSanitizer::sanitize(c.in, 18), c.out) << c.name;
}

} // namespace

TEST(HtmlSanitizer, KeepsTheTextMarkupAndDropsEverythingElse)
{
    // Kept markup comes out in one form whatever the input looked like: lower case tag names, br
    // without a slash, attribute values in double quotes. Expected strings must follow that form.
    // Recognised entities pass unchanged, while the ampersand of an unknown one is escaped, so
    // &bogus becomes &amp;bogus.
    const Case cases[] = {
        {"plain text with doubled blanks and breaks", "Done already?  \r FASTFORWARD\n!", "Done already?  \r FASTFORWARD\n!"},
        {"allowed tags, upper case and self-closed br", "<B>a</B><i>b</i><u>c</u><br/><BR><p>d</p><span>e</span>",
         "<b>a</b><i>b</i><u>c</u><br><br><p>d</p><span>e</span>"},
        {"font keeps its three attributes", "<font color=\"#FF0000\" size='18' face=Liberation_Sans>x</font>",
         "<font color=\"#FF0000\" size=\"18\" face=\"Liberation_Sans\">x</font>"},
        {"font loses other attributes and unsafe values",
         "<font style=\"x\" color=\"red;background:url(http://e)\" size=\"12\" onclick=\"go()\">x</font>",
         "<font size=\"12\">x</font>"},
        {"a value must match whole: a line break after it is not plain",
         "<font color=\"red\n\" size=\"18\n\" face=\"Sans\n\">x</font><font color=\"red\">y</font>",
         "<font>x</font><font color=\"red\">y</font>"},
        {"a repeated attribute keeps the first", "<font color=red color=blue>x</font>", "<font color=\"red\">x</font>"},
        {"attributes of other kept tags go", "<p align=\"center\" style=\"x\"><span class=a>t</span></p>",
         "<p><span>t</span></p>"},
        {"images, links and tables go, their text stays",
         "<img src=\"http://evil/x.png\"><a href=\"javascript:x\">link</a><table><tr><td>c</td></tr></table>", "linkc"},
        {"script and style go with their contents", "a<script>alert('<b>')</script>b<STYLE>p{}</style>c", "abc"},
        {"comments, declarations and instructions go", "a<!-- <img src=x> -->b<!DOCTYPE html>c<?php x ?>d", "abcd"},
        {"stray angle brackets and ampersands are escaped", "1 < 2 > 0 & R&amp;D &#169; &#x41; &bogus", "1 &lt; 2 &gt; 0 &amp; R&amp;D &#169; &#x41; &amp;bogus"},
        {"a tag cut off at the end is dropped", "tap <b", "tap "},
        {"an unterminated attribute value drops the rest", "ok<font color=\"red>never", "ok"},
        {"a quoted > inside a dropped tag does not end it", "<a title=\"x>y\">t</a>", "t"},
        {"empty", "", ""},
    };
    expectSanitized(cases);
}

// Every line of a bubble makes its baked picture taller, so no font may be larger than the bubble
// can show, however the sizes are written or nested.
TEST(HtmlSanitizer, FontSizesStayWithinWhatTheBubbleShows)
{
    // Sizes end up between 8 and 36, and relative ones are rewritten so that their sum stays
    // there. From 18, +50 becomes +18 and -30 becomes -10. Nested, 18 + 10 gives 28, the next +10
    // is cut to +8 to reach 36, and the third to +0. Closing a font returns to the size around it,
    // so the last +10 counts from 18 again. Inside a fixed 30, +10 becomes +6.
    const Case cases[] = {
        {"sizes within the range stay", "<font size=\"24\">a</font><font size=\"+2\">b</font><font size=\"20.5\">c</font>",
         "<font size=\"24\">a</font><font size=\"+2\">b</font><font size=\"20.5\">c</font>"},
        {"too large", "<font size=\"999\">big</font>", "<font size=\"36\">big</font>"},
        {"too small", "<font size=\"0\">tiny</font>", "<font size=\"8\">tiny</font>"},
        {"relative sizes count from the text's size", "<font size=\"+50\">a</font><font size=\"-30\">b</font>",
         "<font size=\"+18\">a</font><font size=\"-10\">b</font>"},
        {"nested relative sizes add up to the cap and no further",
         "<font size=\"+10\"><font size=\"+10\"><font size=\"+10\">a</font>b</font></font><font size=\"+10\">c</font>",
         "<font size=\"+10\"><font size=\"+8\"><font size=\"+0\">a</font>b</font></font><font size=\"+10\">c</font>"},
        {"a font without a size keeps the size around it",
         "<font size=\"30\"><font color=\"red\"><font size=\"+10\">a</font></font></font>",
         "<font size=\"30\"><font color=\"red\"><font size=\"+6\">a</font></font></font>"},
        {"a closing tag without its opening one cannot close the text's own font",
         "a</font></font><font size=\"+30\">b</font>", "a<font size=\"+18\">b</font>"},
    };
    // In the last case the surplus closing tags vanish and leave the base at 18, so +30 is cut to
    // +18.
    expectSanitized(cases);
}
