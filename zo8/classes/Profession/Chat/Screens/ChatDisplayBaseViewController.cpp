/*
 * Shows one conversation as a table of bubbles and drives what its rows ask for: playing voice
 * notes, opening places, links, files and pictures, and forwarding. chatArray holds the rows, and
 * _reloadData derives the time headers and the picture and voice lists from it, so it has to run
 * after the array changes; keepPosition does that before it updates the table. Row heights are
 * kept in the messages and mirrored in m_laidOut for quick layouts. Playback runs in a loop: a row
 * starts a note, the player answers through PlayStatus, and UpDataAction starts the next one while
 * isSound holds.
 */
#include "ChatDisplayBaseViewController.h"

#include "TalkBackgroundStore.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Chat/ChatRegistration.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Chat/Cells/KDTalkCellFactory.h"
#include "Profession/Chat/Cells/KDTalkTableViewSoundCell.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Voice/PlayAudio.h"
#include "UIKit/QVRFewImageShowTool.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "Profession/Chat/Cells/KDTalkTableViewCell.h"
#include "Profession/Chat/Cells/PelmoSystemMsgTableViewCell.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/Contact/ContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QTimer>
#include <QtMath>

ChatDisplayBaseViewController::ChatDisplayBaseViewController(QWidget *parent)
    : QVRHeadPageRefreshBaseViewController(parent)
{
}

// The messages are shared and can outlive the screen, so the heights measured for it are dropped
// here as well.
ChatDisplayBaseViewController::~ChatDisplayBaseViewController()
{
    clear();
}

void ChatDisplayBaseViewController::viewDidLoad()
{
    QVRHeadPageRefreshBaseViewController::viewDidLoad();
    m_backView = new ImageView(this);
    m_backView->setObjectName(QStringLiteral("backView"));
    m_backView->setContentMode(ImageView::ContentMode::AspectFill);
    m_backView->setGeometry(rect());
    // Puts the picture at the bottom of the stacking order, behind the table.
    m_backView->lower();
    TableView *table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The background shows through the table.
    table->setAttribute(Qt::WA_TranslucentBackground);
    table->viewport()->setAutoFillBackground(false);
    table->setStyleSheet(QStringLiteral("background: transparent;"));
    // A player handed in before the view loads is kept.
    if (!m_palyaudio)
        setPalyaudio(new PlayAudio(this));
    // Comes after m_backView is made, because showBackground does nothing without it. The call is
    // virtual, so a conversation screen's own choice is what gets shown.
    setupBackground();
}

// Takes ownership of the player and deletes the one before it. Handing in the current player again
// has to return early, or it would be deleted and then used. Null leaves the screen without a
// player, which the playback methods check for.
void ChatDisplayBaseViewController::setPalyaudio(PlayAudio *player)
{
    if (m_palyaudio == player)
        return;
    delete m_palyaudio;
    m_palyaudio = player;
    if (m_palyaudio) {
        m_palyaudio->setParent(this);
        m_palyaudio->setDelegate(this);
    }
}

void ChatDisplayBaseViewController::viewWillDisappear(bool animated)
{
    QVRHeadPageRefreshBaseViewController::viewWillDisappear(animated);
    // Leaving stops the note and anything that would follow it.
    stopSound();
}

// --- voice playback

void ChatDisplayBaseViewController::stopSound()
{
    // The flag falls before the player is stopped, so a status that arrives during stopPlay cannot
    // start another note. playData is cleared last; from then on PlayStatus ignores anything that
    // comes late.
    isSound = false;
    if (m_palyaudio)
        m_palyaudio->stopPlay();
    playData = nullptr;
}

// Starts a note, both for a tapped row and for UpDataAction, which passes no cell. From here on
// playData names the note that every PlayStatus call is about, and isSound allows the chain to go
// on after it.
void ChatDisplayBaseViewController::talkTableCellPalySoundAction(KDTalkTableViewCell *cell, const Message &message,
                                                                 std::function<void(bool ready)> readyCallback)
{
    Q_UNUSED(cell)
    if (!message)
        return;
    // Only a different note is reset to 0; starting the same one again leaves its status alone.
    if (playData && playData != message)
        playData->soundStatu = 0;
    isSound = true;
    playData = message;
    if (m_palyaudio)
        m_palyaudio->play(message->soundKeyDescription(), std::move(readyCallback));
}

// Runs on each start of a note but does its work once: the early return on soundHeard keeps a
// replay from reporting and storing it again.
void ChatDisplayBaseViewController::markSoundHeard(const Message &message)
{
    if (!message || message->soundHeard)
        return;
    message->soundHeard = true;
    // The partner learns a note was heard when it first plays.
    if (isRecord && !message->fromSelf) {
        // Without a chat module, or for a message that is not TalkData, nothing is reported, but
        // the note is still marked and stored as heard.
        const auto module = ChatRegistration::chatModule();
        if (const auto talk = std::dynamic_pointer_cast<TalkData>(message); module && talk)
            module->readTalk(talk);
    }
    message->updateToStorage();
    // Its row loses the red dot.
    const int at = int(chatArray.indexOf(message));
    // The index is -1 when the message has left the list meanwhile, and a row without a cell needs
    // no redraw.
    if (at >= 0 && tableView()->cellForRow(IndexPath{0, at}))
        tableView()->reloadRows({IndexPath{0, at}});
}

// Stops whatever is playing, whichever row asked, and ends the chain.
void ChatDisplayBaseViewController::talkTableCellStopPalySoundAction(KDTalkTableViewCell *cell, const Message &message)
{
    Q_UNUSED(cell) Q_UNUSED(message)
    stopSound();
}

// Takes the player's reports: 0 marks the note heard, 2 ends the chain, and any other value counts
// as a normal end that may lead to the next note.
void ChatDisplayBaseViewController::PlayStatus(int status)
{
    if (!playData)
        return;
    // No earpiece and no proximity sensor here; a note counts as heard only
    // once it really plays.
    if (status == 0) {
        markSoundHeard(playData);
        return;
    }
    // playData stays on the ended note, since nextUnheardSound searches from it; the copy lets the
    // timer below tell whether another note has taken its place.
    const Message ended = playData;
    ended->soundStatu = 0;
    ended->updateToStorage();
    // Posted after the status is back to 0, so listeners that read the message see it as stopped.
    NotificationCenter::defaultCenter().post(KDTalkSoundParts::kFinishPlayAudioNotification,
                                             QVariant::fromValue<QVRJsonModelPtr>(ended));
    if (status == 2) {
        // What could not play stays unheard, and the chain stops there.
        isSound = false;
        return;
    }
    if (!isSound)
        return;
    if (!nextUnheardSound()) {
        isSound = false;
        return;
    }
    QPointer<ChatDisplayBaseViewController> self(this);
    QTimer::singleShot(kNextVoiceDelayMs, this, [self, ended] {
        // A stop, a new note or leaving in the meantime ends the chain.
        if (self && self->isSound && self->playData == ended)
            self->UpDataAction();
    });
}

// Looks at the direct successor only. With received notes A, B and C, where B was already heard,
// the end of A gives null and C is not reached. One's own notes are not in soundTalks, so nothing
// follows them.
ChatDisplayBaseViewController::Message ChatDisplayBaseViewController::nextUnheardSound() const
{
    const qsizetype at = soundTalks.indexOf(playData);
    if (at < 0 || at + 1 >= soundTalks.size())
        return nullptr;
    const Message next = soundTalks.at(at + 1);
    return next->soundHeard ? nullptr : next;
}

void ChatDisplayBaseViewController::UpDataAction()
{
    // Asked again after the delay, because the list or the heard marks may have changed while
    // waiting.
    const Message next = nextUnheardSound();
    if (!next) {
        isSound = false;
        return;
    }
    // The chain follows the messages: a note whose row is out of view plays
    // as well, and its row shows it when it comes into view.
    NotificationCenter::defaultCenter().post(KDTalkSoundParts::kStopPlayVoiceNotification);
    isSound = true;
    QPointer<ChatDisplayBaseViewController> self(this);
    talkTableCellPalySoundAction(nullptr, next, [self, next](bool ready) {
        // The message is held by the callback and can be updated even when the screen is gone; the
        // list and table below need the screen.
        next->soundStatu = ready ? 2 : 0;
        if (!self)
            return;
        const int at = int(self->chatArray.indexOf(next));
        if (at >= 0 && self->tableView()->cellForRow(IndexPath{0, at}))
            self->tableView()->reloadRows({IndexPath{0, at}});
    });
}

// --- opening what a row shows

void ChatDisplayBaseViewController::pushIdentifier(const QString &identifier, const QVariantMap &values)
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen || !navigationController()) {
        Log::info(QStringLiteral("chat: %1 is not in this build").arg(identifier));
        delete screen;
        return;
    }
    // The values are set before the push, so the screen has them when it comes up. setProperty
    // also accepts names the screen does not declare and keeps them as dynamic properties.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        screen->setProperty(it.key().toUtf8().constData(), it.value());
    navigationController()->pushViewController(screen, true);
}

// Unlike pushIdentifier this needs no navigation stack here: the screen gets a navigation
// controller of its own and is shown over this one.
void ChatDisplayBaseViewController::presentIdentifier(const QString &identifier, const QVariantMap &values)
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen) {
        Log::info(QStringLiteral("chat: %1 is not in this build").arg(identifier));
        return;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        screen->setProperty(it.key().toUtf8().constData(), it.value());
    presentViewController(new BaseNavViewController(screen), true);
}

void ChatDisplayBaseViewController::talkTableCellLookPlaceAction(KDTalkTableViewCell *cell, const Message &message)
{
    Q_UNUSED(cell)
    if (const auto place = message ? message->address() : nullptr)
        pushIdentifier(QStringLiteral("ShowPlaceMapViewController"), {{QStringLiteral("address"), QVariant::fromValue(place)}});
}

void ChatDisplayBaseViewController::talkTableCellLookURLAction(KDTalkTableViewCell *cell,
                                                               const std::shared_ptr<PelmoURLModel> &link)
{
    Q_UNUSED(cell)
    if (link)
        pushIdentifier(QStringLiteral("BrowseViewController"), {{QStringLiteral("url"), link->url}});
}

void ChatDisplayBaseViewController::talkTableCellLookReadAction(KDTalkTableViewCell *cell, const QString &readId)
{
    Q_UNUSED(cell)
    presentIdentifier(QStringLiteral("ChatReadDetailsViewController"), {{QStringLiteral("readId"), readId}});
}

// The message travels as a QVRJsonModelPtr inside the variant, so the receiving screen has to read
// it as that type and cast it back. Picture forwarding comes through here too, without a cell.
void ChatDisplayBaseViewController::talkTableCellForwardMessageAction(KDTalkTableViewCell *cell, const Message &message)
{
    Q_UNUSED(cell)
    if (!message)
        return;
    presentIdentifier(QStringLiteral("ExteriorShareRootViewController"),
                      {{QStringLiteral("sendTalkData"), QVariant::fromValue<QVRJsonModelPtr>(message)},
                       {QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)}});
}

void ChatDisplayBaseViewController::talkTableCellLookFileAction(KDTalkTableViewCell *cell, const Message &message)
{
    Q_UNUSED(cell)
    const auto file = message ? message->fileFileModel() : nullptr;
    if (!file)
        return;
    // A file that is both cached and previewable opens at once. If either is missing, the preview
    // screen is pushed with autoDownLoad set.
    if (FilePreviewViewController::cachedFile(file.get()) && FilePreviewViewController::canPreviewFile(file.get())) {
        FilePreviewViewController::previewFile(file, this);
        return;
    }
    pushIdentifier(QStringLiteral("FilePreviewViewController"),
                   {{QStringLiteral("url"), QVariant::fromValue(file)},
                    {QStringLiteral("autoDownLoad"), true},
                    {QStringLiteral("talkId"), QString::number(message->talkId)}});
}

void ChatDisplayBaseViewController::talkTableCellLookVedioAction(KDTalkTableViewCell *cell, const Message &message)
{
    Q_UNUSED(cell)
    if (message)
        QVRShowImageControl::playVideo(message->vedioFileModel(), this);
}

// Offers all pictures of the conversation to the viewer, not just the tapped one, which is
// identified by its small picture's key. Without that key nothing opens.
void ChatDisplayBaseViewController::talkTableCellLookImageAction(KDTalkTableViewCell *cell, const Message &message,
                                                                 ImageView *imageView)
{
    Q_UNUSED(cell)
    if (!message)
        return;
    setFocus();  // the text input gives up the keyboard focus
    QVariantList bigs;
    QStringList smalls;
    for (const Message &image : std::as_const(imageTalks)) {
        if (!image->bigImageKeyDescription().isEmpty())
            bigs.append(image->bigImageKeyDescription());
        if (!image->smallImageKeyDescription().isEmpty())
            smalls.append(image->smallImageKeyDescription());
    }
    const QString tapped = message->smallImageKeyDescription();
    if (tapped.isEmpty())
        return;
    QPointer<ChatDisplayBaseViewController> self(this);
    // A copy, so that the choice made in the viewer is matched against the pictures it was opened
    // with, even if _reloadData replaces imageTalks meanwhile.
    const QList<Message> images = imageTalks;
    std::make_shared<QVRFewImageShowTool>()->operate(
        this,
        [imageView, tapped, smalls, bigs](QVariantMap &options) {
            options.insert(QStringLiteral("QVRFewOriginalImageView"), QVariant::fromValue<QObject *>(imageView));
            options.insert(QStringLiteral("QVRCurrentSmallURL"), tapped);
            options.insert(QStringLiteral("QVRFewImageSmallURLs"), smalls);
            options.insert(QStringLiteral("QVRFewImageURLs"), bigs);
        },
        {}, {QStringLiteral("转发"), QStringLiteral("保存到手机")},
        [self, images](const QString &url, const QString &name) {
            // Only "转发" is handled in this callback; any other choice returns here.
            if (!self || name != QStringLiteral("转发") || url.isEmpty() || images.isEmpty())
                return;
            Message chosen = images.first();
            for (const Message &image : images)
                if (image->bigImageKeyDescription() == url) {
                    chosen = image;
                    break;
                }
            self->talkTableCellForwardMessageAction(nullptr, chosen);
        });
}

void ChatDisplayBaseViewController::resizeEvent(QResizeEvent *event)
{
    QVRHeadPageRefreshBaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the picture.
    if (m_backView)
        m_backView->setGeometry(rect());
}

void ChatDisplayBaseViewController::setupBackground()
{
    showBackground(TalkBackgroundStore::storedValue(QString()));
}

void ChatDisplayBaseViewController::showBackground(const QString &value)
{
    if (m_backView)
        m_backView->setImage(TalkBackgroundStore::imageForValue(value));
}

// Asked for every bubble as its row is filled; a screen overrides it to forbid deleting some
// messages.
bool ChatDisplayBaseViewController::couldDeleteForData(const Message &message) const
{
    Q_UNUSED(message)
    return true;
}

// Walks from the newest message to the oldest and prepends, which leaves both derived lists oldest
// first. They are rebuilt from scratch, so messages removed from chatArray drop out of them.
void ChatDisplayBaseViewController::_reloadData()
{
    QList<Message> images;
    QList<Message> sounds;
    for (qsizetype i = chatArray.size() - 1; i >= 0; --i) {
        const Message &message = chatArray.at(i);
        if (message->contentType == PelmoIMModel::Image)
            images.prepend(message);
        else if (message->contentType == PelmoIMModel::Voice && !message->fromSelf)
            sounds.prepend(message);
        // Once shown, a header stays: paging must not move them.
        if (message->showTime)
            continue;
        // The first row compares with timeBeforeFirst and gets a header whenever that is unknown.
        // The gap must be exceeded: after a message at 1000000, one at 1300000 has no header and
        // one at 1300001 has.
        const qint64 before = i > 0 ? chatArray.at(i - 1)->time.toLongLong() : timeBeforeFirst;
        if ((i == 0 && before < 0) || message->time.toLongLong() - before > kTimeHeaderGap) {
            message->showTime = true;
            message->forgetHeight();  // measured without the header
        }
    }
    imageTalks = images;
    soundTalks = sounds;
}

namespace {

// The whole pixels a kept height takes: its ceiling, without the library
// call a float's ceiling costs here, for a layout asks every row.
int keptRowPixels(float height)
{
    // The cast cuts the fraction off and the comparison adds it back as one pixel: 43.2 gives 43,
    // which is less, so 44; 44.0 stays 44.
    const int whole = int(height);
    return whole + (float(whole) < height ? 1 : 0);
}

}  // namespace

// A kept height of zero or less means not measured yet. The message keeps the exact float, and
// only the returned value is rounded up.
int ChatDisplayBaseViewController::rowHeight(PelmoIMModel &message, qint64 talkType)
{
    // A header that appeared later changes the height: measure again then.
    if (message.height <= 0)
        message.height = KDTalkCellFactory::heightForMessage(message, talkType);
    return keptRowPixels(message.height);
}

void ChatDisplayBaseViewController::reloadData(int count)
{
    keepPosition(count, [this] { tableView()->reloadData(); });
}

// Only the number of paths is used for the position, so they must be the topmost rows, and
// chatArray must already hold their messages.
void ChatDisplayBaseViewController::insertIndexPaths(const QList<IndexPath> &paths)
{
    keepPosition(int(paths.size()), [this, paths] { tableView()->insertRows(paths); });
}

void ChatDisplayBaseViewController::keepPosition(int count, const std::function<void()> &update)
{
    // Must come before the heights are summed: a new header drops the kept height, and the sum has
    // to include it.
    _reloadData();
    TableView *table = tableView();
    int y = table->contentOffsetY();
    for (int row = 0; row < count && row < chatArray.size(); ++row)
        y += rowHeight(*chatArray.at(row), talkType);
    update();
    // Example: at offset 0, 20 new rows of 60 make y 1200. In a viewport of 800 the content must
    // reach 2000 for that offset to be set; with 1700 the list goes to its last row instead.
    if (table->contentHeight() < table->viewport()->height() + y)
        table->scrollToRow(IndexPath{0, int(chatArray.size()) - 1}, TableView::ScrollPosition::Bottom, false);
    else
        table->setContentOffsetY(y);
}

void ChatDisplayBaseViewController::clear()
{
    // Both steps need the messages, so the array is emptied last.
    if (!chatArray.isEmpty())
        KDTalkTableViewCell::clearup(chatArray);
    // Heights depend on the font size and width of the screen showing them.
    for (const Message &message : std::as_const(chatArray))
        message->forgetHeight();
    chatArray.clear();
}

int ChatDisplayBaseViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return int(chatArray.size());
}

int ChatDisplayBaseViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    const qsizetype count = chatArray.size();
    if (row < 0 || row >= count)
        return 0;
    // m_measuredWidth starts at 0, so the first layout also drops heights that came with the
    // messages. This has to precede the generation check below, so that heights dropped here are
    // noticed in the same call.
    if (const int width = tableView->viewport()->width(); width != m_measuredWidth) {
        m_measuredWidth = width;
        measureAgain(chatArray);
    }
    const quint64 generation = PelmoIMModel::heightsGeneration();
    // Entries are recognised by message address alone. The generation must therefore change
    // whenever a height is dropped or a message goes, or a new message at a reused address would
    // get the old height.
    if (generation != m_laidOutGeneration) {
        m_laidOut.clear();
        m_laidOutGeneration = generation;
    }
    if (m_laidOut.size() < size_t(count))
        m_laidOut.resize(size_t(count));
    const Message *rows = chatArray.constData();
    // Dereferenced unchecked: chatArray must not hold null messages.
    PelmoIMModel &message = *rows[row];
    LaidOutRow &laidOut = m_laidOut[size_t(row)];
    // Rows shift when older ones go on top: with 20 added, the message of slot 5 is asked for at
    // slot 25, does not match there, and the slot is refilled from its kept height.
    if (laidOut.message == &message)
        return laidOut.height;
    // A layout asks the rows in order, and each kept height lives in a
    // message of its own far from the others: fetch a later row's message
    // ahead, so that its height is in cache when asked.
    constexpr int kAhead = 8;
    if (row + kAhead < count)
        if (const PelmoIMModel *ahead = rows[row + kAhead].get())
            __builtin_prefetch(&ahead->height);
    const int height = message.height > 0 ? keptRowPixels(message.height) : rowHeight(message, talkType);
    laidOut = {&message, height};
    return height;
}

TableViewCell *ChatDisplayBaseViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const Message &message = chatArray.at(indexPath.row);
    TableViewCell *cell = KDTalkCellFactory::dequeueCell(tableView, *message, talkType);
    // A system line has no avatar, player or delete choice, so the message is all it needs.
    if (auto *line = qobject_cast<PelmoSystemMsgTableViewCell *>(cell)) {
        line->configuration(message);
        return cell;
    }
    auto *bubble = qobject_cast<KDTalkTableViewCell *>(cell);
    if (!bubble) {
        // Kinds whose rows are not in this build show an empty row.
        if (!cell)
            cell = QVRHeadPageRefreshBaseViewController::cellForRow(tableView, indexPath);
        return cell;
    }
    bubble->setCouldDelete(couldDeleteForData(message));
    QString owner = message->fromSelf ? PelmoMainModuleProtocol::currentMid() : message->friendId;
    // For TalkData the message itself names whose avatar is shown, overriding the choice by
    // direction above.
    if (const auto *chat = dynamic_cast<const TalkData *>(message.get()))
        owner = chat->ownerUser();
    const auto contact = ContactData::getContact(owner);
    AvatarImageView::setMlogo(bubble->mLogo(), contact, this);
    if (!contact)
        bubble->mLogo()->setImage(AvatarImageView::placeholder());
    // Rows made for this list play through its player.
    if (auto *left = qobject_cast<KDTalkTableViewSoundLeftCell *>(cell))
        left->sound()->setPlayer(m_palyaudio);
    else if (auto *right = qobject_cast<KDTalkTableViewSoundRightCell *>(cell))
        right->sound()->setPlayer(m_palyaudio);
    bubble->setController(this);
    bubble->setTableView(tableView);
    // Comes last, when the delete choice, avatar, player, controller and table are already set on
    // the bubble.
    bubble->configuration(message);
    return cell;
}
