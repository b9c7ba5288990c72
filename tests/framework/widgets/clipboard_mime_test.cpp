// The clipboard's rich-text flavour as other programs on X11 and Wayland see it: offered under
// the MIME type "text/rtf" (first), and read back from an offer that only has that type.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/widgets/clipboard.h"

using namespace fw;

namespace {

TEST(ClipboardMime, RichTextIsOfferedAsTextRtfAlongsideText) {
    TClipboard& cb = Clipboard();
    cb.Open();
    cb.Clear();
    cb.SetAsRtf("{\\rtf1 \\b Bold\\b0}");
    cb.SetAsText("Bold");
    cb.Close();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    const QStringList formats = m->formats();
    ASSERT_TRUE(formats.contains("text/rtf")) << formats.join(",").toStdString();
    EXPECT_TRUE(formats.contains("text/plain"));
    EXPECT_EQ(m->data("text/rtf"), QByteArray("{\\rtf1 \\b Bold\\b0}"));
    const qsizetype rtf = formats.indexOf("text/rtf"), richtext = formats.indexOf("text/richtext");
    if (richtext >= 0) EXPECT_LT(rtf, richtext);
}

TEST(ClipboardMime, ForeignTextRtfOfferIsReadAsRichText) {
    // another program offers only text/rtf
    auto* m = new QMimeData();
    m->setData("text/rtf", QByteArray("{\\rtf1 foreign}"));
    QGuiApplication::clipboard()->setMimeData(m);
    TClipboard& cb = Clipboard();
    const uint32_t rtf = RegisterClipboardFormat("Rich Text Format");
    EXPECT_TRUE(cb.HasFormat(rtf));
    EXPECT_EQ(cb.AsRtf(), "{\\rtf1 foreign}");
    EXPECT_FALSE(cb.HasFormat(CF_TEXT));
}

}  // namespace
