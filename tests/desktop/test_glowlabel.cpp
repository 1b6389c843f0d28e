// Glowing labels: automatic or fixed size, alignment, the halo, the
// transparent background and the Hungarian letters.
#include "desktop/fonts.h"
#include "desktop/glowlabel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace nimbora;

namespace {

const QColor Backdrop(30, 60, 90);

// The label drawn over an opaque backdrop, at one device pixel per pixel.
QImage rendered(GlowLabel &label, QColor backdrop = Backdrop)
{
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(backdrop);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool differs(QRgb a, QColor b) { return (a & RGB_MASK) != (b.rgb() & RGB_MASK); }

// Columns that hold anything but the backdrop.
std::pair<int, int> inkColumns(const QImage &image, QColor backdrop = Backdrop)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (differs(image.pixel(x, y), backdrop)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

class GlowLabelTest : public ::testing::Test {
protected:
    std::unique_ptr<GlowLabel> make(const QFont &font, int glow, bool autoSize, QRect box,
                                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
    {
        auto l = std::make_unique<GlowLabel>();
        l->setFont(font);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        l->setGlowSize(glow);
        l->setAlignment(align);
        l->setGeometry(box);
        l->setAutoSize(autoSize);
        return l;
    }
};

TEST_F(GlowLabelTest, AutomaticSizeFollowsTheTextAndKeepsTheTopLeft)
{
    auto l = make(calibriFont(32, true), 1, true, QRect(3, 26, 136, 41));
    const QFontMetrics fm(l->font());
    for (const QString &text :
         {QStringLiteral("-12 °C"), QStringLiteral("8 °C"), QStringLiteral("-123,4 °C"), QStringLiteral("1 °C")}) {
        l->setText(text);
        EXPECT_EQ(l->pos(), QPoint(3, 26)) << text.toStdString();
        EXPECT_EQ(l->width(), fm.horizontalAdvance(text) + 2) << text.toStdString();
        EXPECT_EQ(l->height(), fm.height() + 2) << text.toStdString();
    }
}

TEST_F(GlowLabelTest, AutomaticSizeFollowsAFontChangeAndLineBreaks)
{
    auto l = make(calibriFont(16, true), 0, true, QRect(3, 99, 85, 21));
    l->setText(QStringLiteral("Derült"));
    const QSize small = l->size();
    l->setFont(calibriFont(32, true));
    EXPECT_GT(l->width(), small.width());
    EXPECT_GT(l->height(), small.height());

    // CR alone breaks a line, as CR LF and LF do.
    const QFontMetrics fm(l->font());
    for (const QString &text : {QStringLiteral("Eső\rHó"), QStringLiteral("Eső\r\nHó"), QStringLiteral("Eső\nHó")}) {
        l->setText(text);
        EXPECT_EQ(l->height(), fm.height() + fm.lineSpacing()) << text.toStdString();
        EXPECT_EQ(l->width(), fm.horizontalAdvance(QStringLiteral("Eső"))) << text.toStdString();
    }
}

TEST_F(GlowLabelTest, FixedSizeKeepsItsBox)
{
    auto l = make(calibriFont(17, true), 2, false, QRect(3, 2, 157, 24));
    for (const QString &text : {QString(), QStringLiteral("Ősi"), QStringLiteral("Balatonfüred és Balatonalmádi")}) {
        l->setText(text);
        EXPECT_EQ(l->geometry(), QRect(3, 2, 157, 24)) << text.toStdString();
    }
}

// A fixed label shows the one line of text as far as its box reaches:
// exactly the left part of what an automatic-size label shows, with no
// "…" and no second line.
TEST_F(GlowLabelTest, FixedSizeCutsTheTextAtTheEdge)
{
    const QString text = QStringLiteral("Hódmezővásárhely-Kútvölgy");
    auto fixed = make(calibriFont(17, true), 2, false, QRect(0, 0, 90, 24));
    auto whole = make(calibriFont(17, true), 2, true, QRect(0, 0, 10, 10));
    fixed->setText(text);
    whole->setText(text);
    ASSERT_GT(whole->width(), 2 * fixed->width());
    ASSERT_GE(whole->height(), fixed->height());

    const QImage cut = rendered(*fixed);
    const QImage full = rendered(*whole).copy(fixed->rect());
    EXPECT_EQ(cut, full);
    EXPECT_EQ(inkColumns(cut).second, fixed->width() - 1); // the text runs to the edge
}

TEST_F(GlowLabelTest, RightAlignedTextEndsAtTheRightEdge)
{
    const QRect box(124, 66, 32, 13);
    auto right = make(tahomaFont(11, true), 0, false, box, Qt::AlignRight | Qt::AlignTop);
    auto left = make(tahomaFont(11, true), 0, false, box, Qt::AlignLeft | Qt::AlignTop);
    const QString shortText = QStringLiteral("5:47");
    right->setText(shortText);
    left->setText(shortText);
    const auto [rFirst, rLast] = inkColumns(rendered(*right));
    const auto [lFirst, lLast] = inkColumns(rendered(*left));
    const int advance = QFontMetrics(right->font()).horizontalAdvance(shortText);
    EXPECT_GE(rLast, box.width() - 3);
    EXPECT_LE(lFirst, 1);
    EXPECT_EQ(rFirst - lFirst, box.width() - advance); // the same ink, shifted by the free room
    EXPECT_EQ(right->geometry(), box);
}

TEST_F(GlowLabelTest, BackgroundStaysTransparent)
{
    auto l = make(calibriFont(16, true), 1, false, QRect(0, 0, 120, 30));
    l->setText(QStringLiteral("Ű"));
    const QColor red(200, 0, 0);
    const QImage image = rendered(*l, red);
    // Far to the right of the single letter nothing is painted.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 60; x < image.width(); ++x)
            ASSERT_FALSE(differs(image.pixel(x, y), red)) << x << "," << y;
    EXPECT_FALSE(l->autoFillBackground());
}

// The halo: light pixels around the letters, reaching about the glow size
// beyond the strokes and no further.
TEST_F(GlowLabelTest, GlowDrawsALightHaloAroundTheLetters)
{
    const QString text = QStringLiteral("Győr");
    for (int glow : {1, 2}) {
        auto plain = make(calibriFont(17, true), 0, false, QRect(0, 0, 80, 30));
        auto glowing = make(calibriFont(17, true), glow, false, QRect(0, 0, 80, 30));
        plain->setText(text);
        glowing->setText(text);
        // The glowing text is inset by the glow; line the plain one up with it.
        plain->move(0, 0);
        QImage reference(plain->size(), QImage::Format_ARGB32);
        reference.fill(Backdrop);
        plain->render(&reference, QPoint(glow, glow), QRegion(), QWidget::DrawChildren);
        const QImage image = rendered(*glowing);

        int halo = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (differs(reference.pixel(x, y), Backdrop))
                    continue; // a stroke of the text itself
                const QColor c = QColor::fromRgb(image.pixel(x, y));
                if (c.lightness() <= QColor(Backdrop).lightness() + 40)
                    continue;
                ++halo;
                // Every light pixel lies close to a stroke.
                bool nearInk = false;
                const int reach = glow + 2;
                for (int dy = -reach; dy <= reach && !nearInk; ++dy)
                    for (int dx = -reach; dx <= reach && !nearInk; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        nearInk = reference.rect().contains(xx, yy) && differs(reference.pixel(xx, yy), Backdrop);
                    }
                EXPECT_TRUE(nearInk) << "glow " << glow << " at " << x << "," << y;
            }
        }
        EXPECT_GT(halo, 20) << "glow " << glow;
    }
}

TEST_F(GlowLabelTest, HungarianLettersRenderInBothFaces)
{
    const struct {
        QFont font;
        const char *family;
    } faces[] = {
        {calibriFont(16, true), "Carlito"}, {tahomaFont(11, true), "Tahoma"}, {tahomaFont(11, false), "Tahoma"}};
    for (const auto &face : faces) {
        EXPECT_EQ(QFontInfo(face.font).family(), QString::fromLatin1(face.family));
        const QFontMetrics fm(face.font);
        for (char16_t c : {u'ő', u'ű', u'Ő', u'Ű', u'á', u'é'})
            EXPECT_TRUE(fm.inFont(QChar(c))) << face.family << " " << int(c);

        // The double acute shows: ő is not drawn as o.
        auto a = make(face.font, 1, true, QRect(0, 0, 10, 10));
        auto b = make(face.font, 1, true, QRect(0, 0, 10, 10));
        a->setText(QStringLiteral("ő ű"));
        b->setText(QStringLiteral("o u"));
        EXPECT_NE(rendered(*a), rendered(*b)) << face.family;
    }
}

TEST_F(GlowLabelTest, FontsHaveTheirPixelHeight)
{
    for (int px : {11, 13, 15, 32}) {
        EXPECT_EQ(calibriFont(px, true).pixelSize(), px);
        EXPECT_TRUE(calibriFont(px, true).bold());
        EXPECT_FALSE(tahomaFont(px, false).bold());
        EXPECT_EQ(tahomaFont(px, false).pixelSize(), px);
    }
}

// The halo let go while hidden is drawn again, the same, when shown.
TEST_F(GlowLabelTest, HiddenAndShownAgainItGlowsAsBefore)
{
    QWidget window;
    window.resize(100, 40);
    auto label = make(calibriFont(17, true), 2, false, QRect(0, 0, 80, 30));
    label->setParent(&window);
    label->setText(QStringLiteral("Győr"));
    window.show();
    const QImage before = rendered(*label);
    window.hide();
    window.show();
    EXPECT_EQ(rendered(*label), before);
}

} // namespace
