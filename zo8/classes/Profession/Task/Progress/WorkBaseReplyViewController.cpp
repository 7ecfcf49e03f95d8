/*
 * Lays out and runs the input form that the progress composers share, and keeps its drafts.
 * viewDidLoad creates the text view, the attachment editor, the place strip and the tool bar,
 * wires them together and then loads the drafts. From then on layoutForm and placeStripOnBar keep
 * the parts in position as the screen, the attachments or the bar change. Leaving through
 * backAction saves the drafts and sending through publicAction clears them, each under a fresh
 * storageKey(). The const helpers at the end turn the input into what a subclass sends.
 */
#include "WorkBaseReplyViewController.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "utils/ChosenFontScale.h"
#include "Core/Model/WorkProgressData.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Voice/RecordAudio.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Foundation/NSStrUtil.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/Public/Place/QVRMapPlaceShowView.h"
#include "Profession/Chat/InputBar/ShareToolBarController.h"
#include "Profession/Voice/ZTVoiceView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/text/StorageTextView.h"

#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <QEvent>
#include <QPointer>

WorkBaseReplyViewController::WorkBaseReplyViewController(QWidget *parent) : BaseViewController(parent) {}

WorkBaseReplyViewController::~WorkBaseReplyViewController() = default;

std::shared_ptr<PelmoBaseStorageKeyModel> WorkBaseReplyViewController::storageKey() const
{
    // With no key, loading, clearing and saving are all skipped, so a subclass that doesn't
    // override this works without drafts.
    return nullptr;
}

ShareToolBarController *WorkBaseReplyViewController::makeToolBar()
{
    return new ShareToolBarController(QString::fromLatin1(ShareToolBarController::kLayout));
}

void WorkBaseReplyViewController::viewDidLoad()
{
    UIViewControllerPelmo::setBackButton(this);
    BaseViewController::viewDidLoad();
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("WorkBaseReplyViewController{background-color:white;}"));

    m_textView = new QVRTextView(this);
    m_textView->setObjectName(QStringLiteral("textView"));
    // Its least and most lines stay those of the standard size.
    m_textView->setMaxHeight(ChosenFontScale::rounded(kTextMaxHeight));
    m_textView->setMinHeight(ChosenFontScale::rounded(kTextMinHeight));
    m_textView->show();
    m_addFileView = new QVRAddFileSubView(this);
    m_addFileView->setObjectName(QStringLiteral("addFileView"));
    m_addFileView->controller = this;
    // The callbacks below hold a guarded pointer and do nothing once the composer is destroyed.
    QPointer<WorkBaseReplyViewController> self(this);
    m_addFileView->ChangeCallback = [self] {
        if (self)
            self->layoutForm();
    };
    m_addFileView->show();

    m_placeView = new QVRMapPlaceShowView(this);
    m_placeView->setObjectName(QStringLiteral("placeView"));
    // The width can still be 0 before the first layout; the screen's width stands in until
    // resizeEvent brings the real one.
    m_placeView->resize(width() > 0 ? width() : QVRScreen::width(), kPlaceHeight);
    m_placeView->loadViewIfNeeded();
    m_placeView->hide();
    // The strip's close button takes the place off the entry as well: a
    // hidden place must not be sent.
    m_placeView->setCloseCallback([self] {
        if (self)
            self->m_address.reset();
    });
    m_textView->setFocus(Qt::OtherFocusReason);

    // The bar gets its partners before its view is loaded, and the view is loaded before the
    // drafts, because the mention draft needs the tool that comes with it.
    m_toolBarController = makeToolBar();
    m_toolBarController->setAddFileController(m_addFileView);
    m_toolBarController->setTopView(m_placeView);
    m_toolBarController->setTextView(m_textView);
    m_toolBarController->setFatherController(this);
    m_toolBarController->setCoId(UIViewControllerPelmo::coId(this));
    addChildViewController(m_toolBarController);
    m_toolBarController->loadViewIfNeeded();
    m_toolBarController->textViewDidChange(m_textView);
    m_toolBarController->show();
    // Lets eventFilter see the bar move or resize, so that the place strip can follow it.
    m_toolBarController->installEventFilter(this);

    // The mention tool exists only once the bar's view is loaded.
    if (const auto key = storageKey()) {
        StorageTextView::loadFromStorageForKey(m_textView, storageKey());
        if (const auto tool = m_toolBarController->atContactTool())
            tool->loadFromStorageForKey(storageKey());
        // The key is a temporary that ends with this statement, so the editor may use the raw
        // pointer only during the call.
        m_addFileView->loadFromStorageForKey(storageKey().get());
        // Reports the text to the bar a second time, since the draft has replaced what it was told
        // of above.
        m_toolBarController->textViewDidChange(m_textView);
    }
    layoutForm();
}

void WorkBaseReplyViewController::layoutForm()
{
    // Resize events can arrive before viewDidLoad has created the views.
    if (!m_textView)
        return;
    const int w = width() > 0 ? width() : QVRScreen::width();
    // As many lines at the chosen size as at the standard one.
    const int textHeight = ChosenFontScale::rounded(kTextMaxHeight);
    m_textView->setGeometry(10, 10, w - 20, textHeight);
    // The editor starts 10 below the text: with a text height of 120 that is y = 140. It keeps its
    // own height but gets at least 80.
    m_addFileView->setGeometry(0, 10 + textHeight + 10, w, qMax(int(m_addFileView->height()), 80));
    // The bar is moved to the bottom edge only while none of its panels is showing; otherwise its
    // position is left alone.
    if (m_toolBarController && m_toolBarController->showType() == ShareToolBarController::ShowNone)
        m_toolBarController->move(0, height() - ShareToolBarController::kBarHeight);
    placeStripOnBar();
}

void WorkBaseReplyViewController::placeStripOnBar()
{
    if (!m_placeView || !m_toolBarController)
        return;
    // The strip sits directly on top of the bar: with the bar at y = 600 and a strip of 30 it
    // starts at 570. raise() keeps it above the other views.
    m_placeView->setGeometry(0, m_toolBarController->y() - kPlaceHeight, width(), kPlaceHeight);
    m_placeView->raise();
}

bool WorkBaseReplyViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event goes on to the base, whose answer decides whether the bar receives
    // it.
    if (watched == m_toolBarController && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeStripOnBar();
    return BaseViewController::eventFilter(watched, event);
}

void WorkBaseReplyViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutForm();
}

void WorkBaseReplyViewController::shareToolBarSelectPlace(ShareToolBarController *,
                                                          const std::shared_ptr<PelmoAddressModel> &place)
{
    if (!m_placeView)
        return;
    if (place) {
        // The strip and m_address change together, since m_address is what putPlace sends and the
        // strip is what the user sees.
        m_address = place;
        m_placeView->placeLabel()->setText(place->addrDescription());
        m_placeView->show();
        placeStripOnBar();
    } else {
        m_placeView->hide();
        m_address.reset();
    }
}

void WorkBaseReplyViewController::publicAction()
{
    // Without a key there is nothing to clear, and without a text view the form hasn't been built
    // yet.
    if (!m_textView || !storageKey())
        return;
    // Clears the stored drafts. Subclasses read the text, mentions and attachments after this
    // call, so the live input has to survive it.
    StorageTextView::clearStorageForKey(m_textView, storageKey());
    if (const auto tool = m_toolBarController->atContactTool())
        tool->clearStorageForKey(storageKey());
    m_addFileView->clearStorageForKey(storageKey().get());
}

void WorkBaseReplyViewController::backAction()
{
    // Everything is read before the screen goes.
    if (m_toolBarController && m_toolBarController->voiceView())
        m_toolBarController->voiceView()->cancelVoiceView();
    if (m_textView && storageKey()) {
        // An emptied text leaves the stored one as it was.
        if (NSStrUtil::notEmptyOrNull(m_textView->toPlainText()))
            StorageTextView::saveToStorageForKey(m_textView, storageKey());
        // The mentions are saved even when the text is empty, while an empty attachment list, like
        // an empty text, leaves the stored one untouched.
        if (const auto tool = m_toolBarController->atContactTool())
            tool->saveToStorageForKey(storageKey());
        if (!m_addFileView->uploadFiles().isEmpty())
            m_addFileView->saveToStorageForKey(storageKey().get());
    }
    close(true);
}

void WorkBaseReplyViewController::close(bool animated)
{
    // Tries the modal cases first: the navigation controller was presented, or the composer itself
    // was. Otherwise it falls back to the base's backAction, called by its qualified name because
    // the override here calls close() and would recurse without end.
    if (NavigationController *nav = navigationController(); nav && nav->presentingViewController())
        nav->presentingViewController()->dismissViewController(animated);
    else if (presentingViewController())
        presentingViewController()->dismissViewController(animated);
    else
        BaseViewController::backAction();
}

bool WorkBaseReplyViewController::isRecording() const
{
    ZTVoiceView *voice = m_toolBarController ? m_toolBarController->voiceView() : nullptr;
    // A bar without a voice view, or a voice view without a recorder, counts as not recording.
    return voice && voice->record() && voice->record()->isRecording();
}

QString WorkBaseReplyViewController::voiceFilePath() const
{
    ZTVoiceView *voice = m_toolBarController ? m_toolBarController->voiceView() : nullptr;
    const QString path = voice ? voice->VoiceFilePath() : QString();
    // Whatever NSStrUtil treats as empty becomes an empty string, so callers can simply test
    // isEmpty().
    return NSStrUtil::isEmptyOrNull(path) ? QString() : path;
}

double WorkBaseReplyViewController::voiceSeconds() const
{
    ZTVoiceView *voice = m_toolBarController ? m_toolBarController->voiceView() : nullptr;
    return voice ? double(voice->second()) : 0;
}

QString WorkBaseReplyViewController::mentionText() const
{
    const auto tool = m_toolBarController ? m_toolBarController->atContactTool() : nullptr;
    // Without a mention tool the text is returned as it stands, with no tokens. The text view must
    // exist.
    return tool ? tool->getAtStringWithTextView(m_textView) : m_textView->text();
}

void WorkBaseReplyViewController::putPlace(ServiceParam &param, WorkProgressData &entry) const
{
    const auto place = m_address;
    if (!place)
        return;
    // These nine request fields mirror the nine assignments to the entry below; a field added to
    // one belongs in the other too.
    const std::pair<const char *, QString> fields[] = {
        {"addr", place->addr}, {"adName", place->adName}, {"prov", place->prov},     {"city", place->city},
        {"dist", place->dist}, {"street", place->street}, {"stNum", place->stNum}, {"pointx", place->pointx},
        {"pointy", place->pointy}};
    for (const auto &[name, value] : fields)
        param.put(QString::fromLatin1(name), value);
    entry.addr = place->addr;
    entry.adName = place->adName;
    entry.prov = place->prov;
    entry.city = place->city;
    entry.dist = place->dist;
    entry.street = place->street;
    entry.stNum = place->stNum;
    entry.px = place->pointx;
    entry.py = place->pointy;
}

std::shared_ptr<FileUploadRequest> WorkBaseReplyViewController::uploadJob(const std::shared_ptr<ServiceParam> &fileParam,
                                                                         quint64 source) const
{
    auto job = std::make_shared<FileUploadRequest>();
    job->setCoId(UIViewControllerPelmo::coId(this));
    job->source = source;
    job->fileParamName = QStringLiteral("fiIds");
    // A job is returned even when there is nothing to upload; the caller tests files() and decides
    // whether to pass it on.
    QVariantList files = m_addFileView->uploadFiles();
    const QString voice = voiceFilePath();
    if (voice.isEmpty()) {
        job->setParam(fileParam);
    } else {
        // With a voice note this parameter replaces fileParam for the whole job, attachments
        // included.
        auto upload = ServiceParam::param(kVoiceUploadRequest);
        // "%.f" prints no decimals and rounds, so 7.6 seconds would be sent as "8".
        upload->put(QStringLiteral("playTime"), QString::asprintf("%.f", voiceSeconds()));
        upload->put(QStringLiteral("fileType"), QStringLiteral("2"));
        job->setParam(upload);
        files.append(voice);
    }
    job->setFiles(files);
    return job;
}
