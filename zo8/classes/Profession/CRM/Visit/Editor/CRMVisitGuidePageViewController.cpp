/*
 * Explains visit and communication records in two text blocks above a button that starts a new
 * visit. The constructor builds the views once; viewDidLoad() and later resizes only place them,
 * through layoutGuide() with gaps from gapsFor(). The button runs newVisit(), which stores a
 * setting, presents the editor, and pops this page's stack back to its second screen once the
 * editor finishes.
 */
#include "CRMVisitGuidePageViewController.h"

#include "utils/ChosenFontScale.h"

#include "CRMNewVisitAndFollowRegisterViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "utils/ViewUtil.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The body label wraps, so a block has no fixed height: the caller must ask its layout for the
// height at the width it will get. The parent owns the block.
QWidget *guideBlock(QWidget *parent, const QString &title, const QColor &accent, const QString &text)
{
    auto *block = new QWidget(parent);
    block->setAutoFillBackground(true);
    QPalette palette = block->palette();
    palette.setColor(QPalette::Window, Qt::white);
    block->setPalette(palette);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(15, 12, 15, 12);
    layout->setSpacing(8);
    auto *head = new Label(block);
    head->setText(title);
    head->setTextFont(ChosenFontScale::font(17));
    head->setTextColor(accent);
    auto *body = new Label(block);
    body->setText(text);
    body->setNumberOfLines(0);
    body->setWordWrap(true);
    body->setTextFont(ChosenFontScale::font(14));
    body->setTextColor(QColor(0x55, 0x55, 0x55));
    layout->addWidget(head);
    layout->addWidget(body);
    return block;
}

}  // namespace

CRMVisitGuidePageViewController::CRMVisitGuidePageViewController(QWidget *parent)
    : BaseViewController(parent)
{
    m_scrollView = new ScrollView(this);
    QWidget *content = m_scrollView->contentView();
    content->setAutoFillBackground(true);
    QPalette grey = content->palette();
    grey.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xF4));
    content->setPalette(grey);
    m_visitBlock = guideBlock(content, QStringLiteral("拜访记录"), QColor(0x04, 0x98, 0xDB),
                              QStringLiteral("上门拜访客户时填写：自动定位拜访地点并记录服务器时间，"
                                             "可拍照留存现场照片。没写完可以先存为草稿，之后再完善。\n"
                                             "点击【＋】新建拜访记录。"));
    m_talkBlock = guideBlock(content, QStringLiteral("沟通记录"), QColor(0x2E, 0xB8, 0x72),
                             QStringLiteral("电话、微信等方式和客户沟通后填写：不需要定位，"
                                            "可从相册选择图片。\n长按【＋】新建沟通记录。"));
    m_button = new Button(QStringLiteral("我知道了，去写拜访记录"), content);
    m_button->setObjectName(QStringLiteral("newVisit"));
    ViewUtil::setBtnBigBg(m_button, QStringLiteral("bt_common"), QStringLiteral("bt_common_sel"));
    m_button->setTitleColor(Qt::white);
    QObject::connect(m_button, &QAbstractButton::clicked, this, [this] { newVisit(); });
}

CRMVisitGuidePageViewController::~CRMVisitGuidePageViewController() = default;

CRMVisitGuidePageViewController::Gaps CRMVisitGuidePageViewController::gapsFor(int windowHeight)
{
    // 20/15/20 up to 568 points, 65/55/65 from 736, in between in step with the height.
    const double t = std::clamp((windowHeight - 568) / double(736 - 568), 0.0, 1.0);
    // Adding 0.5 before the cast rounds to the nearest point. A 667-point window gives t = 99/168,
    // about 0.59, and so gaps of 47, 39 and 47.
    const auto mix = [t](int low, int high) { return int(low + (high - low) * t + 0.5); };
    return Gaps{mix(20, 65), mix(15, 55), mix(20, 65)};
}

void CRMVisitGuidePageViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("拜访记录和沟通记录说明"));
    navigationItem()->setHidesBackButton(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xF4));
    setPalette(palette);
    layoutGuide();
}

void CRMVisitGuidePageViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutGuide();
}

void CRMVisitGuidePageViewController::layoutGuide()
{
    // Before the page has a size, 375 by 603 stands in, so the blocks never get a negative width.
    const int w = width() > 0 ? width() : 375;
    const int h = height() > 0 ? height() : 603;
    m_scrollView->setGeometry(0, 0, w, h);
    // Gaps follow the whole window's height, not this view's, which may be smaller inside a
    // navigation stack.
    m_gaps = gapsFor(window() ? window()->height() : h);
    int y = m_gaps.height1;
    for (QWidget *block : {m_visitBlock, m_talkBlock}) {
        const int blockHeight = block->layout()->totalHeightForWidth(w - 30);
        block->setGeometry(15, y, w - 30, blockHeight);
        y += block->height() + m_gaps.height2;
    }
    // The loop has already added height2 below the last block; this swaps it for height3. With
    // 65/55/65 the button therefore sits 65 below the block, not 55.
    y += m_gaps.height3 - m_gaps.height2;
    m_button->setGeometry(15, y, w - 30, 44);
    y += 44 + m_gaps.height3;
    // Content is at least as tall as the view, so the grey fills it, and grows beyond that when
    // the blocks need scrolling.
    m_scrollView->setContentSize(QSize(w, std::max(h, y)));
}

void CRMVisitGuidePageViewController::newVisit()
{
    auto *hub = PelmoMainModule::mainModule();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Stored before the editor is looked up, so the setting stays "yes" even when that lookup
    // fails and nothing opens.
    defaults.setString(UserDefaultsKeyManager::getVisitSettings(hub->mid(), hub->coId()), QStringLiteral("yes"));
    defaults.synchronize();

    auto *editor = qobject_cast<CRMNewVisitAndFollowRegisterViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(CRMNewVisitAndFollowRegisterViewController::kIdentifier));
    if (!editor) {
        Log::warning(QStringLiteral("crm guide: the record editor is not available"));
        return;
    }
    editor->setDraftType(true);
    editor->setType(true);
    // The callback runs later, when this page may already be gone; the guarded pointer then reads
    // null and nothing is popped.
    QPointer<CRMVisitGuidePageViewController> self(this);
    editor->setFinishActionCallback([self](const QVariant &) {
        if (!self)
            return;
        NavigationController *nav = self->navigationController();
        // Index 1 exists only with two or more screens. A stack of root, list and guide ends as
        // root and list.
        if (!nav || nav->viewControllers().size() < 2)
            return;
        nav->popToViewController(nav->viewControllers().at(1), true);
    });
    presentViewController(new BaseNavViewController(editor), true);
}
