// The clipboard as other programs on X11 and Wayland see it: rich text offered under the MIME
// type "text/rtf" (first) and read back from an offer that only has that type; a picture
// offered only as PNG file bytes read as a bitmap.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/clipboard.h"

namespace clipboard_mime_test {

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
    if (richtext >= 0) {
        EXPECT_LT(rtf, richtext);
    }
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

TEST(ClipboardMime, ARegisteredFormatIsOfferedUnderTheNameItWasRegisteredWith) {
    const uint32_t gif = RegisterClipboardFormat("GIF Image");
    EXPECT_EQ(RegisterClipboardFormat("gif image"), gif);
    EXPECT_EQ(ClipboardFormatName(gif), "GIF Image");
    TClipboard& cb = Clipboard();
    cb.SetFormatData(gif, std::string("GIF89a\0\x01", 8));
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    const QString type = QStringLiteral("application/x-qt-windows-mime;value=\"GIF Image\"");
    ASSERT_TRUE(m->formats().contains(type)) << m->formats().join(",").toStdString();
    EXPECT_EQ(m->data(type), QByteArray("GIF89a\0\x01", 8));
}

TEST(ClipboardMime, PngOfferedAsFileBytesIsReadAsBitmap) {
    QImage img(5, 4, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buffer, "PNG"));
    auto* m = new QMimeData();
    m->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(m);
    TClipboard& cb = Clipboard();
    EXPECT_TRUE(cb.HasFormat(CF_BITMAP));
    TBitmap bmp;
    ASSERT_TRUE(cb.GetBitmap(bmp));
    EXPECT_EQ(bmp.Width(), 5);
    EXPECT_EQ(bmp.Height(), 4);
    EXPECT_EQ(bmp.Canvas().Pixels(4, 3), clBlue);
    // damaged bytes are no picture
    auto* bad = new QMimeData();
    bad->setData("image/png", QByteArray("\x89PNG broken"));
    QGuiApplication::clipboard()->setMimeData(bad);
    TBitmap untouched(2, 2);
    EXPECT_FALSE(cb.GetBitmap(untouched));
    EXPECT_EQ(untouched.Width(), 2);
}

}  // namespace
}  // namespace clipboard_mime_test
