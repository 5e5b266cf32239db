// Pictures of every page and of the main dialog, saved as PNG files under
// the build tree for a person to look at (`ctest -L pictures`), at the
// screen's scale: ctest runs them at 1 and, with QT_SCALE_FACTOR=2, at 2
// (files ending "@2x").
#include "tests/window/window_test_support.h"

#include "document/reader.h"
#include "document/texts.h"

#include <QDir>
#include <QImage>

namespace corvale::testing {
namespace {

// The file for a picture named `name` at the application's scale.
QString PictureFile(const QString& name) {
    const qreal scale = qApp->devicePixelRatio();
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    return QStringLiteral("%1/%2%3.png").arg(QStringLiteral(CORVALE_PICTURE_DIR), name, suffix);
}

class PagePictures : public SheetFixture {};

// Every page filled with the built-in defaults, and the main dialog's bare
// template beside them.
TEST_F(PagePictures, EveryPageWithTheDefaultsAndTheBareMainDialog) {
    ApplyConfigText(DefaultsText(), record);
    record.crypto.m_strCiphers = "aes128-cbc,3des-cbc,blowfish-cbc";
    record.hostRestrictions.m_strAllowHosts =
        "localhost, foo.bar.com, 10.0.0.*, 192.168.1.1, ssh.example.org, admin-workstation";
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(CORVALE_PICTURE_DIR)));
    ShowHost();
    for (int index = 0; index < kPageCount; ++index) {
        ASSERT_TRUE(sheet->SetActivePage(index));
        CPropertyPage* page = Page(index);
        const QImage image = page->grab().toImage();
        EXPECT_EQ(image.devicePixelRatio(), qApp->devicePixelRatio());
        EXPECT_EQ(image.size(), page->size() * image.devicePixelRatio());
        const QString file = PictureFile(QStringLiteral("page-%1").arg(page->GetTemplateId()));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }

    QWidget mainDialog;
    const resources::DialogTemplate& dialog =
        *resources::FindDialogTemplate(IDD_SERVER_CONFIG_DIALOG);
    const CDialogControls controls = CreateDialogControls(&mainDialog, dialog);
    mainDialog.setFixedSize(controls.Units().ToPixels(dialog.cx, dialog.cy));
    mainDialog.show();
    const QString file = PictureFile(QStringLiteral("dialog-%1").arg(dialog.id));
    EXPECT_TRUE(mainDialog.grab().toImage().save(file)) << file.toStdString();
}

class MainDialogPictures : public MainDialogFixture {};

// The main dialog on a configuration of its own, once with each page.
TEST_F(MainDialogPictures, TheDialogWithEachPage) {
    WriteFile(dir / kConfigFileName, kServerConfig);
    auto dialog = Open();
    ShowAndSettle(*dialog);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(CORVALE_PICTURE_DIR)));
    for (int i = 0; i < kPageCount; ++i) {
        Choose(*dialog, i);
        QCoreApplication::processEvents();
        const QImage image = dialog->grab().toImage();
        EXPECT_EQ(image.devicePixelRatio(), qApp->devicePixelRatio());
        EXPECT_EQ(image.size(), dialog->size() * image.devicePixelRatio());
        EXPECT_TRUE(image.save(PictureFile(QStringLiteral("main-dialog-page-%1").arg(i))));
    }
}

}  // namespace
}  // namespace corvale::testing
