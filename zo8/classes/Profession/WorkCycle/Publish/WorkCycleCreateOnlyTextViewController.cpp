/*
 * Publishes typed text as a public post, going through a page fetch when the text holds a web
 * address. publishAction checks the text, sets m_hasPublish and prepares one post and one request,
 * which travel together through every later step. Plain text goes straight to _publishAction; an
 * address goes through _fetchURL, which ends there too or in fetchFailed's dialog. Callbacks that
 * outlast a call hold the screen by QPointer and stop if it is gone.
 */
#include "WorkCycleCreateOnlyTextViewController.h"

#include "CycleCreateInputToolBar.h"
#include "utils/ChosenFontScale.h"
#include "WorkCycleCreateViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/BaseTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Profession/Public/PelmoURLFetchTool.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/WorkCycle/Model/WorkCycleData.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"

#include "ui/AlertView.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

constexpr int kTextAreaHeight = 160;
constexpr int kNarrowScreen = 320;
// Pause between hiding the progress display and handing over the link post.
constexpr int kLinkDelayMs = 1000;

}  // namespace

WorkCycleCreateOnlyTextViewController::WorkCycleCreateOnlyTextViewController(QWidget *parent)
    : BaseViewController(parent)
{
    // The default fetch; setFetch can replace it before publishing. The tool is a child of the
    // screen, and the QPointer turns null when the tool is destroyed, so deleting it here is valid
    // even when no fetch has run.
    m_fetch = [](WorkCycleCreateOnlyTextViewController *screen, const QString &address, FetchComplete complete) {
        // A newer fetch replaces the running one.
        delete screen->m_fetchHandle.data();
        screen->m_fetchHandle = new PelmoURLFetchTool(screen);
        screen->m_fetchHandle->fetch(address, std::move(complete));
    };
}

WorkCycleCreateOnlyTextViewController::~WorkCycleCreateOnlyTextViewController() = default;

QString WorkCycleCreateOnlyTextViewController::webAddressIn(const QString &text)
{
    // An address ends at whitespace, an angle bracket or a double quote; other punctuation counts
    // as part of it. The scheme matches in either case.
    static const QRegularExpression web(QStringLiteral(R"((https?://[^\s<>"]+))"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = web.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

void WorkCycleCreateOnlyTextViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("发表文字"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("WorkCycleCreateOnlyTextViewController{background-color:#F2F2F2;}"));
    m_textView = CycleCreateInputToolBar::makeTextView(this);
    QPointer<WorkCycleCreateOnlyTextViewController> self(this);
    // install may only run once the text view exists, and layoutForm needs both, so it is called
    // after them.
    m_toolBar = CycleCreateInputToolBar::install(this, m_textView, [self] {
        if (self)
            self->layoutForm();
    });
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [self] {
        if (self)
            self->publishAction();
    });
    layoutForm();
    m_textView->setFocus(Qt::OtherFocusReason);
}

void WorkCycleCreateOnlyTextViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutForm();
}

void WorkCycleCreateOnlyTextViewController::layoutForm()
{
    // A resize can arrive before viewDidLoad has created the text view.
    if (!m_textView)
        return;
    // Falls back to the screen's width while the widget has none.
    const int w = width() > 0 ? width() : QVRScreen::width();
    // As many lines at the chosen size as at the standard one.
    m_textView->setGeometry(0, 0, w, ChosenFontScale::rounded(kTextAreaHeight));
    WorkCycleCreateViewController::layoutInput(this, m_toolBar);
}

void WorkCycleCreateOnlyTextViewController::publishAction()
{
    m_textView->clearFocus();
    const QString text = m_textView->text();
    // Trimming is for this test only: blank text is refused, but accepted text is sent with its
    // outer spaces. Returning before m_hasPublish is set lets the author try again.
    if (NSStrUtil::isEmptyOrNull(text.trimmed())) {
        ProgressHUD::showToast(this, QStringLiteral("内容不能为空"));
        return;
    }
    if (m_hasPublish)
        return;
    // Stays set through the fetch and the failure dialog, so further taps on send do nothing; only
    // the dialog's last branch clears it.
    m_hasPublish = true;
    auto post = std::make_shared<WorkCycleData>();
    post->mid = PelmoMainModule::mainModule()->mid();
    post->gmtCreate = BaseTimeUtil::now();
    post->authority = 1;
    auto param = ServiceParam::param(WorkCycleCreateViewController::kPublish);
    param->put(QStringLiteral("isPub"), QStringLiteral("1"));
    param->put(QStringLiteral("s"), QStringLiteral("2"));
    // Post and request carry the same creation time, taken once above.
    param->put(QStringLiteral("gmtCreate"), post->gmtCreate);
    // Content is left unset on this path; the fetch's outcome fills it in.
    if (!webAddressIn(text).isEmpty()) {
        _fetchURL(param, post);
        return;
    }
    param->put(QStringLiteral("content"), text);
    post->content = text;
    _publishAction(param, post);
}

void WorkCycleCreateOnlyTextViewController::_fetchURL(const std::shared_ptr<ServiceParam> &param,
                                                      const std::shared_ptr<WorkCycleData> &post)
{
    // A successful fetch publishes this copy, the same text the address was taken from, whatever
    // the text view holds by then.
    const QString text = m_textView->text();
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<WorkCycleCreateOnlyTextViewController> self(this);
    m_fetch(this, webAddressIn(text),
            [self, param, post, text](bool ok, const std::shared_ptr<PelmoURLModel> &link) {
                if (!self)
                    return;
                // The progress display goes before success is judged, so the failure dialog is
                // never shown beneath it.
                ProgressHUD::hideAllHUDsForView(self, true);
                if (!ok || !link) {
                    self->fetchFailed(param, post);
                    return;
                }
                // The screen is the timer's context, so destroying it within the second cancels
                // the publication.
                QTimer::singleShot(kLinkDelayMs, self, [self, param, post, link, text] {
                    if (!self)
                        return;
                    post->type = WorkCycleData::kLinkType;
                    // The post keeps the link as JSON text, and the request sends that same
                    // string.
                    post->link = QVRJSONSerializingDictionary::QVRJSONString(link->toLinkDictionary());
                    param->put(QStringLiteral("link"), post->link);
                    param->put(QStringLiteral("type"), QStringLiteral("2"));
                    // The typed text stays with the link.
                    param->put(QStringLiteral("content"), text);
                    post->content = text;
                    self->_publishAction(param, post);
                });
            });
}

void WorkCycleCreateOnlyTextViewController::fetchFailed(const std::shared_ptr<ServiceParam> &param,
                                                        const std::shared_ptr<WorkCycleData> &post)
{
    // Exactly 320 wide offers cancel as the second button; at 375, for example, it is fetch again.
    const bool narrow = width() == kNarrowScreen;
    QPointer<WorkCycleCreateOnlyTextViewController> self(this);
    auto *alert = new AlertView(
        QStringLiteral("提示"), QStringLiteral("网页抓取失败"), QString(),
        {QStringLiteral("原文发送"), narrow ? QStringLiteral("取消") : QStringLiteral("再次抓取")},
        [self, param, post](int, const QString &title) {
            if (!self)
                return;
            // Choices are told apart by title, since the second button's meaning depends on the
            // width.
            if (title == QStringLiteral("原文发送")) {
                // Read anew from the text view, unlike the successful path, which uses the copy
                // taken when the fetch began.
                const QString text = self->m_textView->text();
                param->put(QStringLiteral("content"), text);
                post->content = text;
                self->_publishAction(param, post);
            } else if (title == QStringLiteral("再次抓取")) {
                // Reuses the same post and request, so the creation time stays that of the first
                // tap on send.
                self->_fetchURL(param, post);
            } else {
                // Reopens publishing; the next tap on send builds a new post and request.
                self->m_hasPublish = false;
            }
        });
    alert->show();
}

void WorkCycleCreateOnlyTextViewController::_publishAction(const std::shared_ptr<ServiceParam> &param,
                                                           const std::shared_ptr<WorkCycleData> &post)
{
    // Hand over first: the call takes this screen, which the next line closes. Publishing does not
    // wait here for a server's answer.
    WorkCycleCreateViewController::handOver(this, param, post, nullptr);
    WorkCycleCreateViewController::closeScreen(this);
}

void WorkCycleCreateOnlyTextViewController::backAction()
{
    m_textView->clearFocus();
    BaseViewController::backAction();
}
