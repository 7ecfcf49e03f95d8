// Checks QR codes from the raw encoder up to the card screens that show and save them. The tool
// tests encode text and decode it again, partly with ZXing directly, and need no server. The card
// tests open a company or personal card, wait for its request to succeed, then decode the picture
// on screen or in the album, so a wrong address fails even if the picture looks right. The macro
// must come before the ZXing header, because it makes the result's strings narrow UTF-8, which the
// comparison with "M" relies on.
#define ZX_USE_UTF8 1
#include "PublicFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Core/Storage/UserDefaultsKeyManager.h"
#include "GatewayAccount.h"
#include "Profession/Account/UserModule.h"
#include "Image/QVRPhotoAlbum.h"
#include "Profession/Public/PelmoQRCodeTool.h"
#include "Profession/Public/QRCodeViewController.h"

#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/UIStyle.h"

#include <ZXing/ReadBarcode.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

namespace {

TEST(QRCodeToolTest, CodesAreMadeAtLevelMAndReadBack)
{
    // A plain address, a text outside Latin-1 that tests the encoding, and 600 characters that
    // force a dense code.
    for (const QString &text : {QStringLiteral("https://qr.zo8.example/c/886001"), QStringLiteral("佩莫号: 张伟 ✓"),
                                QString(600, QLatin1Char('x'))}) {
        const QImage code = PelmoQRCodeTool::makeQrCodeImage(text, 240);
        ASSERT_FALSE(code.isNull());
        EXPECT_LE(code.width(), 240);
        EXPECT_EQ(PelmoQRCodeTool::readQRCode(code), text);
        const QImage grey = code.convertToFormat(QImage::Format_Grayscale8);
        // The view borrows the pixels, so the grey image must outlive the call. The row length is
        // passed because QImage pads rows to four bytes, and a width that is no multiple of four
        // would otherwise skew the picture.
        const auto result = ZXing::ReadBarcode(
            ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())));
        EXPECT_EQ(result.ecLevel(), "M");
    }
    // Inside a larger picture, turned and dimmed.
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(200, 200, 190));
    QPainter painter(&photo);
    // With the origin moved to the centre, the turn is about the middle of the photo, and drawing
    // 240 pixels from -120 keeps the code centred.
    painter.translate(400, 300);
    painter.rotate(90);
    painter.drawImage(-120, -120, PelmoQRCodeTool::makeQrCodeImage(QStringLiteral("hello"), 240));
    painter.end();
    EXPECT_EQ(PelmoQRCodeTool::readQRCode(photo), QStringLiteral("hello"));
    EXPECT_TRUE(PelmoQRCodeTool::readQRCode(QImage(100, 100, QImage::Format_RGB32)).isEmpty());
    // Lower-case text needs byte mode, where the largest QR code at level M holds 2331 bytes, so
    // 5000 cannot be encoded and the result is a null image.
    EXPECT_TRUE(PelmoQRCodeTool::makeQrCodeImage(QString(5000, QLatin1Char('y')), 240).isNull());
}

// The factor 240 / 22 has no exact binary form, so multiplying it back by 22 can land just under
// 240, and cutting off the fraction gives 239. For 23 the product reaches 240. Rounding instead
// would break the first check.
TEST(QRCodeToolTest, TheSizeIsTheIntegerPartOfTheScaledSide)
{
    QImage side22(22, 22, QImage::Format_Grayscale8);
    QImage side23(23, 23, QImage::Format_Grayscale8);
    EXPECT_EQ(PelmoQRCodeTool::changeImageSizeWithCIImage(side22, 240).width(), 239);
    EXPECT_EQ(PelmoQRCodeTool::changeImageSizeWithCIImage(side23, 240).width(), 240);
}

// Cards for a user who belongs to company 20001. The cached company code lives in the user
// defaults, which outlast a test, so its key is cleared both before and after.
class QRCardTest : public PublicGatewayTest {
protected:
    void SetUp() override
    {
        // Must run first: it creates the login user that receives the company id below.
        PublicGatewayTest::SetUp();
        PelmoMainModule::mainModule()->loginUser()->setCoId(QStringLiteral("20001"));
        key = UserDefaultsKeyManager::getCoCodeImageKey(kMid, QStringLiteral("20001"));
        UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }
    void TearDown() override
    {
        UserDefaults::standardUserDefaults().removeObjectForKey(key);
        QVRPhotoAlbum::setPath(QString());
        PublicGatewayTest::TearDown();
    }
    // Opens a card and lets the layout settle. The "isCo" property selects the company card and is
    // set before the card is shown. The first card creates the navigation stack, later ones are
    // pushed onto it.
    QRCodeViewController *open(bool company)
    {
        auto *card = new QRCodeViewController();
        if (company)
            card->setProperty("isCo", QStringLiteral("isCo"));
        if (!navigation)
            host(card);
        else
            navigation->pushViewController(card, false);
        ScreenTestHelpers::settle();
        return card;
    }
    QString key;
};

TEST_F(QRCardTest, CompanyCodeIsAskedOnceThenShownFromTheCache)
{
    QRCodeViewController *card = open(true);
    EXPECT_EQ(card->navigationItem()->title(), QStringLiteral("企业二维码"));
    ASSERT_TRUE(waitUntil([&] { return card->isSuccess(); }));
    EXPECT_EQ(gateway.requests(387).size(), 1);
    EXPECT_EQ(gateway.lastRequest(387)->value(QStringLiteral("mCoId")), QStringLiteral("20001"));
    EXPECT_EQ(PelmoQRCodeTool::readQRCode(card->codeImage()->image()), QStringLiteral("https://qr.zo8.example/c/886001"));
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(key).toByteArray().isEmpty());
    EXPECT_EQ(card->codeLab()->text(), QStringLiteral("长按保存图片"));

    navigation->popViewController(false);
    QRCodeViewController *again = open(true);
    // Checked without waiting for an answer; together with the unchanged request count this shows
    // that the cache supplied the code.
    EXPECT_TRUE(again->isSuccess());  // at once, from the cache
    EXPECT_EQ(gateway.requests(387).size(), 1);
    EXPECT_EQ(PelmoQRCodeTool::readQRCode(again->codeImage()->image()), QStringLiteral("https://qr.zo8.example/c/886001"));
}

TEST_F(QRCardTest, PersonalCodeIsAskedEveryTimeAndNeverKept)
{
    for (int visit = 1; visit <= 2; ++visit) {
        QRCodeViewController *card = open(false);
        EXPECT_EQ(card->navigationItem()->title(), QStringLiteral("二维码名片"));
        ASSERT_TRUE(waitUntil([&] { return card->isSuccess(); }));
        // The count follows the visit number, so a second card served from memory would fail here
        // with 1 instead of 2.
        EXPECT_EQ(gateway.requests(322).size(), visit);
        EXPECT_EQ(PelmoQRCodeTool::readQRCode(card->codeImage()->image()), QStringLiteral("https://qr.zo8.example/m/zhangwei"));
        navigation->popViewController(false);
        ScreenTestHelpers::settle();
    }
    EXPECT_FALSE(UserDefaults::standardUserDefaults().contains(key));
}

TEST_F(QRCardTest, AFailedAskRefusesSavingAndASavedCardLandsInTheAlbum)
{
    gateway.on(322, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "服务器忙"}}; });
    QRCodeViewController *card = open(false);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(322).size() == 1; }));
    // The request count rises when the server gets the request, before the card has handled the
    // answer; the pause gives that failure time to arrive.
    QTest::qWait(300);
    EXPECT_FALSE(card->isSuccess());
    card->loogTap(true);
    // Looks under both the card and the window, so a sheet is found whichever of them is its
    // parent.
    EXPECT_EQ(card->findChildren<ActionSheet *>().size() + window->findChildren<ActionSheet *>().size(), 0);
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    QTemporaryDir album;
    QVRPhotoAlbum::setPath(album.path());
    // Puts the normal answers back over the failing one set above, so the next card can succeed.
    web->install();
    QRCodeViewController *good = open(false);
    ASSERT_TRUE(waitUntil([&] { return good->isSuccess(); }));
    good->loogTap(false);  // the end of a press does nothing
    EXPECT_TRUE(window->findChildren<ActionSheet *>().isEmpty());
    good->loogTap(true);
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("保存图片"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return !QDir(album.path()).entryList(QDir::Files).isEmpty(); }));
    const QString saved = QDir(album.path()).filePath(QDir(album.path()).entryList(QDir::Files).first());
    // Decoding the saved file proves that a readable code was written, not just that some file
    // exists.
    EXPECT_EQ(PelmoQRCodeTool::readQRCode(QImage(saved)), QStringLiteral("https://qr.zo8.example/m/zhangwei"));
}

TEST_F(QRCardTest, TheNameAndNumberLinesShowWholeAboveTheCodeAtEverySize)
{
    GatewayAccount account(gateway);
    account.install();
    // The profile is read afresh, not left from an earlier card without a server answer.
    if (auto users = std::dynamic_pointer_cast<UserModule>(PelmoMainModule::mainModule()->userModuleProtocol()))
        users->setCurrentUser(nullptr);
    for (const FontSizeCase &c : kFontSizes) {
        for (const int width : {375, 320}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.name).arg(width).toStdString());
            // In force before the card is built and undone at the end of the round, so one size
            // does not leak into the next.
            ChosenFontSize chosen(c.size);
            QRCodeViewController *card = open(false);
            card->window()->resize(width, 568);
            // The number line gets this text from the profile answer, so measuring earlier would
            // measure an unfinished card.
            ASSERT_TRUE(waitUntil([&] { return card->codeLabel()->text() == QStringLiteral("佩莫号: zhangwei"); }));
            ScreenTestHelpers::settle();
            const Label *name = card->nameLabel();
            const Label *number = card->codeLabel();
            // Exact positions are pinned for one combination; the others are held to the relations
            // checked below.
            if (c.size == 16 && width == 375) {
                EXPECT_EQ(name->geometry(), QRect(90, 22, 230, 26));
                EXPECT_EQ(number->geometry().topLeft(), QPoint(90, 50));
                EXPECT_EQ(card->codeImage()->y(), 96);
            }
            for (const Label *line : {name, number}) {
                SCOPED_TRACE(line->text().toStdString());
                EXPECT_EQ(line->font().pixelSize(), ChosenFontScale::rounded(17));
                EXPECT_FALSE(drawnToItsEdgeRows(const_cast<Label *>(line)));  // descenders ("g") included
                // Whole: on its line, or wrapped into lines that each fit.
                if (line->numberOfLines() == 1) {
                    EXPECT_LE(UIStyle::textWidth(line->font(), line->text()), line->width());
                } else {
                    // The text held by the underlying QLabel must equal the full text, so a
                    // shortened line would fail here.
                    EXPECT_EQ(line->QLabel::text(), line->text());
                    EXPECT_GE(line->height(), line->heightForWidth(line->width()));
                }
            }
            // QRect::bottom() is the last row inside the rectangle: a name at y 22 with height 26
            // ends at 47, above the number line at 50.
            EXPECT_LE(name->geometry().bottom(), number->geometry().top());
            EXPECT_LE(number->geometry().bottom(), card->codeImage()->geometry().top());
            EXPECT_LE(card->codeImage()->geometry().bottom(), number->parentWidget()->height());
            navigation->popViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

}  // namespace
