// Renders sample screens the way a person sees them. With ZO_UI_SCREENSHOT_DIR
// set, the pictures are written there as PNG files to be looked at.

#include "ScreenTestFixture.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/ProgressHUD.h"
#include "ui/SearchBar.h"
#include "ui/Switch.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QDir>
#include <QElapsedTimer>

#include "TestSupport.h"
#include <QVBoxLayout>

namespace {

// Builds a fixed settings page of three sections: a profile row, three general rows and two
// switch-like rows. The style passed in decides the look of the table and whether a search bar is
// shown, so one class serves both the grouped and the plain picture.
class Settings : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    TableView::Style style;
    explicit Settings(TableView::Style s) : style(s) {}
    int numberOfSections(TableView *) override { return 3; }
    // These counts must match cellForRow(): section 1 indexes a list of exactly three titles, and
    // section 2 tells only row 0 from the rest.
    int numberOfRowsInSection(TableView *, int section) override { return section == 0 ? 1 : (section == 1 ? 3 : 2); }
    QString titleForHeaderInSection(TableView *, int section) override
    {
        // Only the middle section has a header and only the last has a footer; the others return a
        // null string.
        return section == 1 ? QStringLiteral("通用") : QString();
    }
    QString titleForFooterInSection(TableView *, int section) override
    {
        return section == 2 ? QStringLiteral("关闭后，新消息将不再提醒。😀") : QString();
    }
    // The profile row is taller to hold the 48-pixel avatar, with 24 to spare; the other rows keep
    // the table's own height.
    int heightForRow(TableView *table, const IndexPath &path) override { return path.section == 0 ? 72 : table->rowHeight(); }
    TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
    {
        // This local hides the member of the same name: here it is the style of the cell, not of
        // the table.
        const auto style = path.section == 0 ? TableViewCell::CellStyle::Subtitle : TableViewCell::CellStyle::Value1;
        // Builds a new cell on each call instead of reusing one, so no accessory or text from
        // another row has to be reset.
        auto *cell = new TableViewCell(style);
        if (path.section == 0) {
            QImage avatar(48, 48, QImage::Format_ARGB32);
            // A new QImage has undefined pixels until it is filled.
            avatar.fill(QColor(0x5A, 0xC8, 0xFA));
            cell->imageView()->setImage(avatar);
            cell->imageView()->setCornerRadius(6);
            cell->textLabel()->setText(QStringLiteral("张小明 Zhang"));
            cell->detailTextLabel()->setText(QStringLiteral("产品部 · 经理"));
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        } else if (path.section == 1) {
            const QStringList titles{QStringLiteral("新消息通知"), QStringLiteral("清除缓存"), QStringLiteral("关于佩莫")};
            cell->textLabel()->setText(titles.at(path.row));
            // Only the cache row shows a value on the right; the other two leave the detail text
            // unset.
            if (path.row == 1)
                cell->detailTextLabel()->setText(QStringLiteral("12.5 MB"));
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        } else {
            cell->textLabel()->setText(path.row == 0 ? QStringLiteral("声音") : QStringLiteral("震动"));
            // Row 0 shows a checkmark and row 1 a live switch, so both kinds of accessory appear
            // in one picture.
            if (path.row == 0)
                cell->setAccessoryType(TableViewCell::AccessoryType::Checkmark);
            else
                cell->setAccessoryView(new Switch());
        }
        return cell;
    }

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("设置"));
        navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("完成")));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Added to the column before the table, so it sits above the rows.
        if (style == TableView::Style::Plain) {
            auto *search = new SearchBar(this);
            column->addWidget(search);
        }
        auto *table = new TableView(style, this);
        column->addWidget(table);
        table->setDataSource(this);
        table->setDelegate(this);
    }
};

// A login form laid out by hand: two full-width fields, an inset button and a line of linked text,
// packed at the top.
class Login : public ViewController {
protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("佩莫"));
        // Changes a copy, because palette() returns a constant reference; setPalette() then
        // applies it to the screen.
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
        setPalette(p);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 30, 0, 0);
        column->setSpacing(0);
        for (const QString &placeholder : {QStringLiteral("手机号/邮箱/账号"), QStringLiteral("密码")}) {
            auto *field = new TextField(this);
            field->setPlaceholder(placeholder);
            // The password field is recognised by its placeholder, so this text must stay equal to
            // the one in the loop's list, or the field would show its input.
            field->setSecureTextEntry(placeholder == QStringLiteral("密码"));
            field->setClearButtonMode(TextField::ViewMode::Always);
            field->setStyleSheet(QStringLiteral("TextField { background: white; border-bottom: 1px solid #C8C7CC; }"));
            // An empty spacer 15 wide that indents the text while the field and its bottom line
            // still run the full width.
            auto *margin = new QWidget();
            margin->setFixedSize(15, 20);
            field->setLeftView(margin);
            field->setFixedHeight(48);
            column->addWidget(field);
        }
        // Children are found in order of creation, so the first text field is the account field,
        // not the password.
        static_cast<TextField *>(findChildren<TextField *>().first())->setText(QStringLiteral("13800138000"));
        auto *login = new Button(QStringLiteral("登录"), this);
        login->setBackgroundColor(UIStyle::tintColor());
        login->setTitleColor(Qt::white);
        login->setCornerRadius(5);
        login->setFixedHeight(44);
        // The column has no side margins, so the button gets its own row to keep 15 free on each
        // side.
        auto *row = new QHBoxLayout();
        row->setContentsMargins(15, 24, 15, 0);
        row->addWidget(login);
        column->addLayout(row);
        auto *note = new Label(QStringLiteral("登录即表示同意<a href='x'>用户协议</a>"), this);
        note->setAttributedText(QStringLiteral("登录即表示同意<a href='x'>用户协议</a>"));
        note->setTextFont(UIStyle::font(12));
        note->setAlignment(Qt::AlignCenter);
        column->addSpacing(16);
        column->addWidget(note);
        // Takes up the leftover height; without it the layout would spread the form over the
        // screen.
        column->addStretch();
    }
};

} // namespace

class ScreenshotTest : public ScreenTestFixture {
protected:
    // Grabs the window; writes it out when a folder is given.
    QImage shoot(const QString &name)
    {
        // Settles the user interface before grabbing, so the picture does not catch a state that
        // is still being worked off.
        ScreenTestHelpers::settle();
        const QImage image = window->grab().toImage();
        const QString folder = qEnvironmentVariable("ZO_UI_SCREENSHOT_DIR");
        // With the variable unset or empty nothing is written, but the image is still returned for
        // checks. Otherwise the folder is created if needed, and "grouped" becomes grouped.png in
        // it.
        if (!folder.isEmpty() && QDir().mkpath(folder))
            image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
        return image;
    }
};

TEST_F(ScreenshotTest, TabsWithGroupedTableSheetAndToast)
{
    // The window is built here instead of through host(), because its root is a tab bar
    // controller. The fixture's navigation pointer therefore stays null in this test, while
    // TearDown() still closes the window.
    window = std::make_unique<Window>();
    auto *tabs = new TabBarController();
    auto *settings = new NavigationController(new Settings(TableView::Style::Grouped));
    auto *messages = new NavigationController(new Settings(TableView::Style::Plain));
    messages->tabBarItem()->setTitle(QStringLiteral("消息"));
    messages->tabBarItem()->setBadgeValue(QStringLiteral("12"));
    auto *work = new NavigationController(new Login());
    work->tabBarItem()->setTitle(QStringLiteral("工作"));
    settings->tabBarItem()->setTitle(QStringLiteral("我"));
    settings->tabBarItem()->setBadgeValue(QStringLiteral("1"));
    // This order fixes the indexes used below: 0 is messages, 1 is work, 2 is settings.
    tabs->setViewControllers({messages, work, settings});
    tabs->setSelectedIndex(2);
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // Pushes and pops at once, so the first picture shows the tab after a return and not just
    // after its first display.
    settings->pushViewController(new Settings(TableView::Style::Grouped));
    settings->popViewController();
    const QImage grouped = shoot(QStringLiteral("grouped"));
    // The grab is in device pixels: at a ratio of 2 the 375 by 667 window gives 750 by 1334.
    ASSERT_EQ(grouped.size(), QSize(375, 667) * grouped.devicePixelRatio());
    // Samples the point (5, 49), which must show the background of the grouped table and not a bar
    // or a cell.
    EXPECT_EQ(grouped.pixelColor(5, 44 + 5), UIStyle::groupedBackgroundColor());

    tabs->setSelectedIndex(0);
    messages->pushViewController(new Login());
    shoot(QStringLiteral("pushed"));
    messages->popViewController();
    shoot(QStringLiteral("plain"));

    tabs->setSelectedIndex(1);
    shoot(QStringLiteral("login"));

    auto *sheet = new ActionSheet(QStringLiteral("更多登录方式"), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("短信验证码登录"), QStringLiteral("QQ登录"), QStringLiteral("服务器配置")});
    sheet->show();
    QElapsedTimer risen;
    risen.start();
    // Lets more than 400 ms pass so that the sheet has risen before it is pictured; 5000 only
    // bounds the wait.
    waitUntil([&] { return risen.elapsed() > 400; }, 5000);
    shoot(QStringLiteral("sheet"));
    sheet->dismiss();
    // The long duration keeps the toast up until the picture is taken. It is then removed by hand,
    // so that it does not show up behind the alert.
    ProgressHUD::showToast(window.get(), QStringLiteral("密码不能为空"), 60000);
    shoot(QStringLiteral("toast"));
    ProgressHUD::hideAllHUDsForView(window.get(), false);
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定要退出当前账号吗？退出后将收不到新消息。"),
                                QStringLiteral("取消"), {QStringLiteral("退出")});
    // Chosen before show(), so the alert comes up with its text field already in place.
    alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    alert->show();
    shoot(QStringLiteral("alert"));
    alert->dismiss();
}
