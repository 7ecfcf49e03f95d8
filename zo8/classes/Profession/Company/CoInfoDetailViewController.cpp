/*
 * Shows a company's administrator and details in a table of two sections and lets the user apply
 * to join. Records are handed over by the opener or fetched; loadCoView and loadUserView copy them
 * into the text members, and a table reload builds the rows from those members. The footer button
 * opens a reason dialog that lives on the window instead of the screen, so the destructor has to
 * remove it. Confirming it sends the application, marks the shared record as applied, posts it to
 * listeners and pushes the result screen.
 */
#include "CoInfoDetailViewController.h"

#include "utils/ChosenFontScale.h"

#include "CompanySupport.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"

#include "Image/CacheImageView.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

enum Section { Administrator = 0, Company = 1 };

// A row with a picture at the left and the text beside it, up to the
// row's margin whatever the window's width; a text too long for one line
// takes further lines and the row grows to hold them.
class PictureRow : public TableViewCell {
public:
    PictureRow(const QString &address, const QString &placeholder, const QString &text, bool framed)
        : TableViewCell(CellStyle::Default), m_picture(new ImageView(contentView())), m_label(new Label(text, contentView()))
    {
        setSelectionStyle(SelectionStyle::None);
        if (framed) {
            m_picture->setStyleSheet(QStringLiteral("border:2px solid #82C9FE;border-radius:4px;"));
            m_picture->setCornerRadius(4);
        }
        CacheImageView::setImageWithURL(m_picture, address, PelmoImage::imageNamed(placeholder));
        m_label->setTextFont(ChosenFontScale::font(16));
        m_label->setNumberOfLines(0);
    }

    // The row's height for its text on a row `width` wide: 70 for one line.
    static int heightFor(const QString &text, int width)
    {
        // The height is needed apart from the cell, so a throwaway label is measured. Its font,
        // line setting and width must match those of the real label, or the text is cut off or
        // leaves a gap.
        Label probe(text);
        probe.setTextFont(ChosenFontScale::font(16));
        probe.setNumberOfLines(0);
        // On a row 375 wide the label gets 375 - 95 = 280. Text 40 high needs 40 + 20 = 60, so the
        // row stays at 70; text 66 high makes it 86.
        return qMax(kHeight, probe.heightForWidth(labelWidth(width)) + 2 * kPadding);
    }

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const int h = height();
        m_picture->setGeometry(15, (h - 50) / 2, 50, 50);
        const int lines = qMax(50, m_label->heightForWidth(labelWidth(contentView()->width())));
        m_label->setGeometry(80, (h - lines) / 2, labelWidth(contentView()->width()), lines);
    }

private:
    // 80 is the picture's left edge 15, its width 50 and a gap of 15; the last 15 is the right
    // margin. A row narrower than 95 gives 0 instead of a negative width.
    static int labelWidth(int rowWidth) { return qMax(0, rowWidth - 80 - 15); }

    static constexpr int kHeight = 70;
    static constexpr int kPadding = 10;
    ImageView *m_picture;
    Label *m_label;
};

// The caption and its value: a value too long for the room the caption
// leaves takes further lines instead of an ellipsis.
class CaptionRow : public TableViewCell {
public:
    CaptionRow(const QString &caption, const QString &value) : TableViewCell(CellStyle::Value1)
    {
        setSelectionStyle(SelectionStyle::None);
        textLabel()->setText(caption);
        detailTextLabel()->setText(value);
    }

    // The row's height for its texts on a row `width` wide: 44 for one line.
    static int heightFor(const QString &caption, const QString &value, int width)
    {
        // Lays out a real row instead of calculating, since the room for the value depends on
        // where the base class puts the caption.
        CaptionRow probe(caption, value);
        probe.resize(width, kHeight);
        probe.layoutSubviews();
        const Label *detail = probe.detailTextLabel();
        // Word wrap is the sign that layoutSubviews put the value on several lines. A value 60
        // high then gives 60 + 20 = 80; one 20 high gives 40, which the minimum lifts to 44.
        if (detail->wordWrap())
            return qMax(kHeight, detail->heightForWidth(detail->width()) + 2 * kPadding);
        return kHeight;
    }

protected:
    // Works in two passes: the base class places the value on one line, then the value gets
    // several lines if it does not fit. The reset to one line matters when a row is laid out
    // again, because the label may still be set to wrap from the time before.
    void layoutSubviews() override
    {
        Label *detail = detailTextLabel();
        // The base gives the value its one-line width, up to what the caption leaves.
        detail->setNumberOfLines(1);
        TableViewCell::layoutSubviews();
        // A natural width above the granted one would have ended in an ellipsis. Left edge and
        // width stay as the base set them, so the value cannot run into the caption.
        if (!detail->isHidden() && detail->sizeHint().width() > detail->width()) {
            detail->setNumberOfLines(0);
            detail->setGeometry(detail->x(), kPadding, detail->width(), qMax(0, height() - 2 * kPadding));
        }
    }

private:
    static constexpr int kHeight = 44;
    // Above and below a value on several lines.
    static constexpr int kPadding = 10;
};

}  // namespace

CoInfoDetailViewController::CoInfoDetailViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

// Both members are QPointers: if the window has already destroyed the dialog they are null and the
// deletes do nothing. The text field is a child of the panel and goes with it.
CoInfoDetailViewController::~CoInfoDetailViewController()
{
    // The dialog lives on the window; it goes with its screen.
    delete m_alertview.data();
    delete m_hiddenView.data();
}

QVariant CoInfoDetailViewController::coInfoValue() const
{
    return QVariant::fromValue(m_coInfo);
}

void CoInfoDetailViewController::setCoInfoValue(const QVariant &value)
{
    m_coInfo = PelmoCompanyLoader::companyFromObject(value);
}

// Decides what must be fetched. A number in m_coNo is looked up even if a record was handed over;
// a record without a number is used as it is; with neither, the screen's company id is asked for.
// Answers come later, so the rows may be empty at first.
void CoInfoDetailViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("企业详情"));
    tableView()->setSeparatorColor(QColor(0xE1, 0xE1, 0xE1));

    auto *footer = new QWidget;
    footer->setFixedHeight(90);
    m_btnAddCoinfo = AccountScreenSupport::makeBigButton(footer, QStringLiteral("申请加入"), QStringLiteral("btnAddCoinfo"));
    // 15 in from each side of the table, whatever its width.
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(15, 30, 15, 0);
    footerLayout->addWidget(m_btnAddCoinfo);
    footerLayout->addStretch();
    QPointer<CoInfoDetailViewController> self(this);
    m_btnAddCoinfo->setAction([self] {
        if (self)
            self->btnAddCoinfo();
    });
    tableView()->setTableFooterView(footer);

    if (!m_coInfo || CompanySupport::notEmpty(m_coNo)) {
        if (CompanySupport::notEmpty(m_coNo)) {
            CompanySupport::findByNumber(
                this, m_coNo,
                [self](const std::shared_ptr<CoInfoData> &company) {
                    // The record has to be stored before loadUser runs, because loadUser takes the
                    // company id from it.
                    self->m_coInfo = company;
                    self->loadCoView();
                    self->tableView()->reloadData();
                    self->loadUser();
                },
                [self] {
                    self->BaseTableViewController::backAction();
                    CompanySupport::alert(QStringLiteral("未找到该企业"));
                });
        } else {
            const QString coId = UIViewControllerPelmo::coId(this);
            auto request = CompanySupport::send(
                ServiceParam::param(CompanySupport::kCompany, coId), nullptr,
                [self](const QVRResponsePtr &response) {
                    if (!self)
                        return;
                    auto company = std::dynamic_pointer_cast<CoInfoData>(response->getSingleObject(&CoInfoData::staticMetaObject));
                    if (!company)
                        return;
                    self->m_coInfo = company;
                    self->loadCoView();
                    self->tableView()->reloadData();
                },
                [self](const QVRResponsePtr &error) {
                    if (self)
                        CompanySupport::toast(self, CompanySupport::failureMessage(error));
                });
            UIViewControllerPelmo::setRequest(this, request);
        }
    }
    if (m_coInfo)
        loadUser();
    // Built in advance and kept hidden. Without a key window nothing is built, and btnAddCoinfo
    // tries again.
    buildDialog();
}

void CoInfoDetailViewController::viewDidAppear(bool animated)
{
    BaseTableViewController::viewDidAppear(animated);
    // A record handed over by the opener first reaches the rows here, since viewDidLoad fills them
    // just from answers. On a return to the screen the same records simply refill the members.
    loadUserView();
    loadCoView();
    tableView()->reloadData();
}

void CoInfoDetailViewController::loadUser()
{
    auto param = ServiceParam::param(CompanySupport::kAdministrator);
    param->put(QStringLiteral("coId"), m_coInfo ? m_coInfo->coId() : UIViewControllerPelmo::coId(this));
    QPointer<CoInfoDetailViewController> self(this);
    CompanySupport::send(
        param, nullptr,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            auto admin = std::dynamic_pointer_cast<UserInfoData>(response->getSingleObject(&UserInfoData::staticMetaObject));
            if (!admin)
                return;
            self->m_userInfo = admin;
            self->loadUserView();
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                CompanySupport::toast(self, CompanySupport::failureMessage(error));
        });
}

void CoInfoDetailViewController::loadCoView()
{
    if (!m_coInfo)
        return;
    const CoInfoData &c = *m_coInfo;
    // The test is for null, not for empty: a null field keeps the text shown so far, while an
    // empty but present one clears it. loadUserView follows the same rule.
    if (!c.coName.isNull())
        m_coName = c.coName;
    if (!c.coLogo.isNull())
        m_coLogo = c.coLogo;
    if (!c.cityName.isNull())
        m_coCity = c.cityName;
    if (!c.fullName().isNull())
        m_coFull = c.fullName();
    // The caption is part of this text: number 12345 becomes "企业佩莫号: 12345", which captionAndValue
    // hands out as a caption without a value.
    if (!c.coNo.isNull())
        m_coPelmo = QStringLiteral("企业佩莫号: %1").arg(c.coNo);
}

void CoInfoDetailViewController::loadUserView()
{
    if (!m_userInfo)
        return;
    const UserInfoData &u = *m_userInfo;
    if (!u.mobile.isNull())
        m_phone = u.mobile;
    if (!u.mName.isNull())
        m_midName = u.mName;
    if (!u.mLogo.isNull())
        m_adminLogo = u.mLogo;
    if (!u.mNo.isNull())
        m_midPelmo = u.mNo;
}

QStringList CoInfoDetailViewController::rowTexts() const
{
    // Three texts of the administrator, then four of the company. A change to the order of the
    // rows has to be repeated here.
    return {m_midName, m_midPelmo, m_phone, m_coName, m_coFull, m_coPelmo, m_coCity};
}

int CoInfoDetailViewController::numberOfSections(TableView *)
{
    return 2;
}

int CoInfoDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == Administrator ? 3 : 4;
}

QPair<QString, QString> CoInfoDetailViewController::captionAndValue(const IndexPath &indexPath) const
{
    // Row 0 is not caught here and would come out as the phone or the city, so both callers deal
    // with it first.
    if (indexPath.section == Administrator)
        return indexPath.row == 1 ? qMakePair(QStringLiteral("佩莫号"), m_midPelmo) : qMakePair(QStringLiteral("手机"), m_phone);
    switch (indexPath.row) {
    case 1:
        return {QStringLiteral("企业全称"), m_coFull};
    case 2:
        return {m_coPelmo, QString()};
    default:
        return {QStringLiteral("所在城市"), m_coCity};
    }
}

int CoInfoDetailViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.row == 0)
        return PictureRow::heightFor(indexPath.section == Administrator ? m_midName : m_coName, tableView->width());
    const auto [caption, value] = captionAndValue(indexPath);
    return CaptionRow::heightFor(caption, value, tableView->width());
}

namespace {
// The administrators' title, 20 high at 14 and grown with it; its header
// keeps 13 above and 7 below.
int adminTitleHeight() { return ChosenFontScale::grown(20, 14); }
}  // namespace

int CoInfoDetailViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == Administrator ? adminTitleHeight() + 20 : 0;
}

QWidget *CoInfoDetailViewController::viewForHeaderInSection(TableView *, int section)
{
    if (section != Administrator)
        return nullptr;
    auto *header = new QWidget;
    header->setFixedHeight(adminTitleHeight() + 20);
    auto *label = new Label(QStringLiteral("管理员信息"), header);
    label->setTextFont(ChosenFontScale::font(14));
    label->setTextColor(QColor(0x90, 0x90, 0x95));
    label->setGeometry(15, 13, 200, adminTitleHeight());
    return header;
}

// Builds a new row from the text members as they are at that moment; a member changed later shows
// after the next reloadData.
TableViewCell *CoInfoDetailViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row == 0)
        return indexPath.section == Administrator
                   ? new PictureRow(m_adminLogo, QStringLiteral("enterprise_default.png"), m_midName, false)
                   : new PictureRow(m_coLogo, QStringLiteral("people.png"), m_coName, true);
    const auto [caption, value] = captionAndValue(indexPath);
    return new CaptionRow(caption, value);
}

// ---- the application dialog ----

void CoInfoDetailViewController::buildDialog()
{
    // The dialog hangs on the key window so that the dimming covers all of it and not just this
    // screen. Without a window the pointers stay null, which btnAddCoinfo checks.
    QWidget *window = Window::keyWindow();
    if (!window)
        return;
    auto *dim = new QWidget(window);
    dim->setObjectName(QStringLiteral("hiddenView"));
    dim->setAttribute(Qt::WA_StyledBackground);
    dim->setStyleSheet(QStringLiteral("#hiddenView{background:rgba(0,0,0,128);}"));
    dim->setGeometry(window->rect());
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("alertview"));
    panel->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white background and round corners on the panel itself; a rule
    // without a selector would also apply to its labels and buttons.
    panel->setStyleSheet(QStringLiteral("#alertview{background:white;border-radius:5px;}"));
    auto *title = new Label(QStringLiteral("加入说明"), panel);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setTextFont(ChosenFontScale::font(16, true));
    title->setTextAlignment(Qt::AlignCenter);
    auto *hint = new Label(QStringLiteral("请写一句话，让管理员知道你是谁"), panel);
    hint->setObjectName(QStringLiteral("dialogHint"));
    hint->setTextFont(ChosenFontScale::font(12));
    hint->setTextAlignment(Qt::AlignCenter);
    m_textField = new TextField(panel);
    m_textField->setObjectName(QStringLiteral("joinReason"));
    m_textField->setPlaceholder(QStringLiteral("示例:市场部王平申请加入"));
    // The text and its placeholder keep clear of the rounded border.
    m_textField->setStyleSheet(QStringLiteral("border:1px solid #CCCCCC;border-radius:4px;padding:0 4px;"));
    m_textField->setTextFont(ChosenFontScale::font(12));
    QPointer<CoInfoDetailViewController> self(this);
    const QList<QPair<QString, bool>> buttons = {{QStringLiteral("取消"), false}, {QStringLiteral("确定"), true}};
    for (const auto &[text, sends] : buttons) {
        auto *button = new Button(text, panel);
        button->setObjectName(sends ? QStringLiteral("dialogSure") : QStringLiteral("dialogCancel"));
        button->setTitleColor(QColor(0x00, 0x7A, 0xFF));
        button->setBackgroundColor(Qt::white);
        button->setBorder(QColor(0xE8, 0xE8, 0xE8), 0.5);
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
        const bool send = sends;
        button->setAction([self, send] {
            if (!self)
                return;
            if (send)
                self->canButt();
            else
                self->makeButt();
        });
    }
    m_hiddenView = dim;
    m_alertview = panel;
    layOutDialog();
    dim->hide();
    panel->hide();
}

void CoInfoDetailViewController::layOutDialog()
{
    QWidget *window = m_alertview ? m_alertview->parentWidget() : nullptr;
    if (!window || !m_hiddenView)
        return;
    m_hiddenView->setGeometry(window->rect());
    // Each line is as high as at the standard size and grows with its text;
    // what is below moves down by as much.
    const int titleHeight = ChosenFontScale::grown(22, 16);
    const int hintHeight = ChosenFontScale::grown(18, 12);
    const int fieldHeight = ChosenFontScale::grown(25, 12);
    // Each top is its standard value plus the growth of what lies above. If title, hint and field
    // grow to 30, 24 and 33, the hint starts at 35 + 8 = 43, the field at 70 + 8 + 6 = 84, the
    // buttons at 110 + 14 + 8 = 132, and the panel is 150 + 22 = 172 high.
    const int hintTop = 35 + titleHeight - 22;
    const int fieldTop = 70 + hintTop - 35 + hintHeight - 18;
    const int buttonsTop = 110 + fieldTop - 70 + fieldHeight - 25;
    const int width = window->width() - 40;
    m_alertview->setGeometry(20, 80, width, 150 + buttonsTop - 110);
    // The parts are found by the object names set in buildDialog; a renamed part would be skipped
    // silently and stay where it was.
    if (auto *title = m_alertview->findChild<QWidget *>(QStringLiteral("dialogTitle")))
        title->setGeometry(0, 10, width, titleHeight);
    if (auto *hint = m_alertview->findChild<QWidget *>(QStringLiteral("dialogHint")))
        hint->setGeometry(0, hintTop, width, hintHeight);
    if (m_textField)
        m_textField->setGeometry(15, fieldTop, width - 30, fieldHeight);
    if (auto *cancel = m_alertview->findChild<QWidget *>(QStringLiteral("dialogCancel")))
        cancel->setGeometry(0, buttonsTop, width / 2, 44);
    // Takes what is left of the width, so an odd one leaves no gap: 335 splits into 167 and 168.
    if (auto *sure = m_alertview->findChild<QWidget *>(QStringLiteral("dialogSure")))
        sure->setGeometry(width / 2, buttonsTop, width - width / 2, 44);
}

bool CoInfoDetailViewController::dialogShown() const
{
    return m_alertview && m_alertview->isVisible();
}

void CoInfoDetailViewController::btnAddCoinfo()
{
    // The pointers are null if the screen loaded without a key window or if the window has since
    // taken the dialog down with it.
    if (!m_hiddenView || !m_alertview)
        buildDialog();
    if (!m_hiddenView || !m_alertview)
        return;
    // Laid out at each opening, because the window may have been resized since. The dim layer is
    // raised before the panel; the other way round it would cover the dialog.
    layOutDialog();
    m_hiddenView->show();
    m_hiddenView->raise();
    m_alertview->show();
    m_alertview->raise();
    if (m_textField)
        m_textField->becomeFirstResponder();
}

void CoInfoDetailViewController::hideDialog()
{
    // The dialog is hidden, not destroyed, so the typed text is still there for canButt to read
    // and for the next opening, for instance after a failed request.
    if (m_textField)
        m_textField->resignFirstResponder();
    if (m_hiddenView)
        m_hiddenView->hide();
    if (m_alertview)
        m_alertview->hide();
}

void CoInfoDetailViewController::makeButt()
{
    hideDialog();
}

void CoInfoDetailViewController::canButt()
{
    // Closed before anything is checked or sent, so its button is gone while the request runs.
    // Without a company record nothing is sent.
    hideDialog();
    if (!m_coInfo)
        return;
    auto param = ServiceParam::param(CompanySupport::kCreateOrApply);
    param->put(QStringLiteral("coId"), m_coInfo->coId());
    param->put(QStringLiteral("coNo"), m_coInfo->coNo);
    param->put(QStringLiteral("pushType"), AccountScreenSupport::pushType());
    const QString reason = m_textField ? m_textField->text() : QString();
    if (CompanySupport::notEmpty(reason))
        param->put(QStringLiteral("joinReason"), reason);
    QPointer<CoInfoDetailViewController> self(this);
    // Holds on to the record applied for, even if a lookup replaces m_coInfo before the answer
    // comes.
    const auto company = m_coInfo;
    CompanySupport::send(
        param, this,
        [self, company](const QVRResponsePtr &) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            // Set once the server has accepted and before the record is posted, so that listeners,
            // and others who hold the same record, already find it applied.
            company->status = CoInfoData::kStatusApplied;
            NotificationCenter::defaultCenter().post(PelmoMainModule::kJoinNewCompanyNotification, QVariant::fromValue(company));
            ViewController *done =
                ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CoCompleteViewController"));
            if (!done)
                return;
            done->setProperty("type", 4);
            done->setProperty("coName", company->coName);
            UIViewControllerPelmo::setCoId(done, company->coId());
            CompanySupport::push(self, done);
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            CompanySupport::toast(self, CompanySupport::failureMessage(error));
        });
}
