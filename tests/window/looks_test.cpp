// How the dialog looks: every page's rule whole on screen, room above the
// heading, group box frames clear of what they frame, and the logo drawn
// from its SVG at the screen's scale.
#include "tests/window/window_test_support.h"

#include "window/platform/controls.h"
#include "window/platform/picture.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace corvale::testing {
namespace {

using resources::ControlKind;

// The control of `page` made from the first row of this kind.
QWidget* FirstOfKind(const CPropertyPage* page, ControlKind kind) {
    for (const CCreatedControl& control : page->GetControls().All())
        if (control.row->kind == kind)
            return control.widget;
    return nullptr;
}

QRect RectIn(const QWidget* widget, const QWidget* ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

class Looks : public MainDialogFixture {};

TEST_F(Looks, EveryPageShowsItsWholeRuleAndItsHeadingLevelWithTheTree) {
    auto dialog = Open();
    ShowAndSettle(*dialog);
    const QRect inside(QPoint(0, 0), dialog->size());
    const int treeTop = RectIn(dialog->GetTree(), dialog.get()).top();
    ASSERT_GT(treeTop, 0);
    for (int i = 0; i < kPageCount; ++i) {
        Choose(*dialog, i);
        CPropertyPage* page = dialog->GetPage(i);
        EXPECT_EQ(page->size(), dialog->GetSheet()->size()) << i;
        QWidget* rule = FirstOfKind(page, ControlKind::kRule);
        QWidget* heading = FirstOfKind(page, ControlKind::kHeading);
        ASSERT_TRUE(rule && heading) << i;
        // 255 units long, all of it on the page and in the dialog.
        EXPECT_EQ(rule->width(), page->GetControls().Units().ToPixelsX(255)) << i;
        EXPECT_TRUE(QRect(QPoint(0, 0), page->size()).contains(rule->geometry())) << i;
        EXPECT_TRUE(inside.contains(RectIn(rule, dialog.get()))) << i;
        EXPECT_TRUE(rule->isVisible()) << i;
        // Not on the dialog's edge: level with the top of the tree.
        EXPECT_EQ(RectIn(heading, dialog.get()).top(), treeTop) << i;
    }
}

class GroupBoxLook : public SheetFixture, public ::testing::WithParamInterface<int> {};

// The frame's top line, and the title it runs through, stay above every
// control inside the box, at the normal font size and at twice that.
TEST_P(GroupBoxLook, FrameAndTitleClearTheControlsTheyFrame) {
    CPropertyPage* page = Page(kPageGeneral);
    QFont font = page->font();
    font.setPointSizeF(font.pointSizeF() * GetParam());
    page->setFont(font);
    ASSERT_TRUE(sheet->SetActivePage(kPageGeneral));
    auto* box = qobject_cast<CGroupBox*>(FirstOfKind(page, ControlKind::kGroupBox));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "Event log filter");
    const QRect frame = box->FrameRect().translated(box->pos());
    const QRect title = box->TitleRect().translated(box->pos());
    EXPECT_GE(title.width(), box->fontMetrics().horizontalAdvance(box->title()));
    std::vector<const QWidget*> framed;
    for (const CCreatedControl& control : page->GetControls().All())
        if (control.widget != box && box->geometry().contains(control.widget->geometry()))
            framed.push_back(control.widget);
    ASSERT_EQ(framed.size(), 3u);  // Errors, Warnings, Information
    for (const QWidget* control : framed) {
        const QRect rect = control->geometry();
        EXPECT_LT(frame.top(), rect.top()) << control->objectName().toStdString();
        EXPECT_LE(title.bottom(), rect.top()) << control->objectName().toStdString();
        EXPECT_GT(frame.bottom(), rect.bottom()) << control->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(FontScales, GroupBoxLook, ::testing::Values(1, 2),
                         [](const auto& info) { return "x" + std::to_string(info.param); });

// Drawn on a screen of twice the density, the logo is the SVG drawn at
// twice the size, not a picture of one size enlarged.
TEST_F(Looks, TheLogoIsDrawnFromItsSvgAtTheScreensScale) {
    auto dialog = Open();
    auto* logo = dialog->findChild<CPicture*>();
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(logo->HasPicture());
    EXPECT_EQ(logo->accessibleName(), "Corvale Server Configuration");
    const QRectF drawn = logo->PictureRect();
    // As large as the rectangle allows, in the logo's proportions.
    EXPECT_TRUE(qFuzzyCompare(drawn.width(), qreal(logo->width())) ||
                qFuzzyCompare(drawn.height(), qreal(logo->height())));
    EXPECT_NEAR(drawn.width() / drawn.height(), 332.0 / 120.0, 0.01);

    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        QImage shown(logo->size() * scale, QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(scale);
        shown.fill(Qt::transparent);
        logo->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);

        QImage expected(logo->size() * scale, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QSvgRenderer(QStringLiteral(":/corvale/logo.svg"))
            .render(&painter, QRectF(drawn.topLeft() * scale, drawn.size() * scale));
        painter.end();
        EXPECT_TRUE(shown == expected);
    }
}

}  // namespace
}  // namespace corvale::testing
