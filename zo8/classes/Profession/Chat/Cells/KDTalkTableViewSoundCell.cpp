#include "KDTalkTableViewSoundCell.h"

#include "ChatCellImages.h"
#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Screens/PelmoImage.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Voice/PlayAudio.h"
#include "Profession/Voice/VoiceImages.h"

#include "foundation/NotificationCenter.h"
#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QPointer>
#include <QSysInfo>
#include <QTimer>

const QString KDTalkSoundParts::kStopPlayVoiceNotification = QStringLiteral("PelmoStopPlayVoiceNotification");
const QString KDTalkSoundParts::kFinishPlayAudioNotification = QStringLiteral("PelmoFinishPlayAudioNotification");

// Outside any namespace: the resource's initialiser is a global symbol.
static void registerVoiceCellImages()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(voice_cells);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

const QString kSenderBubble = QStringLiteral("SenderTextNodeBkg");

QImage voiceImage(const QString &name)
{
    registerVoiceCellImages();
    // The receiving speaker pictures belong to the voice views.
    return VoiceImages::image(name);
}

void showImage(ImageView *view, const QString &name)
{
    view->setImage(voiceImage(name));
    PelmoImage::setImageName(view, name);
}

KDTalkTableCellDelegate *soundCellScreenOf(KDTalkTableViewCell *cell)
{
    return dynamic_cast<KDTalkTableCellDelegate *>(cell->controller());
}

// The route items need an earpiece, which only a phone model has.
bool offersRoute()
{
    return QSysInfo::productType() == QLatin1String("iPhone");
}

} // namespace

KDTalkSoundParts::KDTalkSoundParts(KDTalkTableViewCell *cell, bool sent)
    : QObject(cell), m_cell(cell), m_sent(sent)
{
    m_speaker = new ImageView(cell->backView());
    m_label = new Label(cell->contentView());
    m_label->setTextColor(QColor(0xA0, 0xA0, 0xA0));
    m_speakerTimer = new QTimer(this);
    m_speakerTimer->setInterval(1000); // three frames in 3.0 seconds
    connect(m_speakerTimer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % 3;
        showImage(m_speaker, QStringLiteral("%1VoiceNodePlaying00%2@2x.png")
                                 .arg(m_sent ? QStringLiteral("Sender") : QStringLiteral("Receiver"))
                                 .arg(m_frame + 1));
    });
    m_bubbleTimer = new QTimer(this);
    m_bubbleTimer->setInterval(667); // three frames in 2.0 seconds
    connect(m_bubbleTimer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % 3;
        m_cell->backView()->setImageName(m_frame == 1 ? kSenderBubble : kSenderBubble + QLatin1Char('2'));
    });

    QPointer<KDTalkSoundParts> self(this);
    auto &center = NotificationCenter::defaultCenter();
    m_stopToken = center.addObserver(kStopPlayVoiceNotification, [self](const Notification &) {
        if (self)
            self->stopPlay();
    });
    m_finishToken = center.addObserver(kFinishPlayAudioNotification, [self](const Notification &note) {
        if (self)
            self->finishPlay(note);
    });
}

void KDTalkSoundParts::placeLength(int left, int top)
{
    m_label->setTextFont(ChosenFontScale::font(12));
    m_label->setGeometry(KDTalkTableViewCell::grownLine(left, top, 40, 20, 12.0));
}

KDTalkSoundParts::~KDTalkSoundParts()
{
    auto &center = NotificationCenter::defaultCenter();
    center.removeObserver(m_stopToken);
    center.removeObserver(m_finishToken);
}

int KDTalkSoundParts::bubbleWidth(float vs)
{
    return int(70.0f + 4.0f * vs - vs * vs / 30.0f);
}

QString KDTalkSoundParts::lengthText(float vs)
{
    return QStringLiteral("%1''").arg(int(vs));
}

bool KDTalkSoundParts::speakerAnimating() const
{
    return m_speakerTimer->isActive();
}

bool KDTalkSoundParts::bubbleAnimating() const
{
    return m_bubbleTimer->isActive();
}

void KDTalkSoundParts::setSpeakerPlaying(bool playing)
{
    const QString side = m_sent ? QStringLiteral("Sender") : QStringLiteral("Receiver");
    if (playing) {
        if (!m_speakerTimer->isActive()) {
            m_frame = 0;
            showImage(m_speaker, side + QStringLiteral("VoiceNodePlaying001@2x.png"));
            m_speakerTimer->start();
        }
        return;
    }
    m_speakerTimer->stop();
    showImage(m_speaker, side + QStringLiteral("VoiceNodePlaying@2x.png"));
}

void KDTalkSoundParts::setBubbleRecording(bool recording)
{
    if (recording) {
        if (!m_bubbleTimer->isActive()) {
            m_frame = 0;
            m_cell->backView()->setImageName(kSenderBubble + QLatin1Char('2'));
            m_bubbleTimer->start();
        }
        return;
    }
    m_bubbleTimer->stop();
}

void KDTalkSoundParts::reloadSelf()
{
    if (auto *right = qobject_cast<KDTalkTableViewSoundRightCell *>(m_cell))
        right->reloadSelf();
    else if (auto *left = qobject_cast<KDTalkTableViewSoundLeftCell *>(m_cell))
        left->reloadSelf();
}

void KDTalkSoundParts::tapAction()
{
    const auto message = m_cell->talkData();
    if (!message)
        return;
    if (message->soundStatu == 2) {
        message->soundStatu = 0;
        if (auto *screen = soundCellScreenOf(m_cell))
            screen->talkTableCellStopPalySoundAction(m_cell, message);
        reloadSelf();
        return;
    }
    if (message->soundStatu != 0)
        return;
    // The red dot stays until the note really plays: the screen redraws the
    // row when it marks the note heard.
    NotificationCenter::defaultCenter().post(kStopPlayVoiceNotification);
    auto *screen = soundCellScreenOf(m_cell);
    if (!screen)
        return;
    QPointer<KDTalkSoundParts> self(this);
    screen->talkTableCellPalySoundAction(m_cell, message, [self, message](bool ready) {
        message->soundStatu = ready ? 2 : 0;
        // A late answer for a row that moved on to another message changes
        // only the message.
        if (self && self->m_cell->talkData() == message)
            self->reloadSelf();
    });
}

void KDTalkSoundParts::stopPlay()
{
    const auto message = m_cell->talkData();
    if (!message || message->soundStatu != 2)
        return;
    message->soundStatu = 0;
    if (auto *screen = soundCellScreenOf(m_cell))
        screen->talkTableCellStopPalySoundAction(m_cell, message);
    setSpeakerPlaying(false);
    if (m_sent) {
        m_speaker->show();
        m_cell->backView()->setImageName(kSenderBubble);
        m_label->setText(lengthText(message->vs));
    }
}

void KDTalkSoundParts::finishPlay(const Notification &notification)
{
    const auto message = m_cell->talkData();
    const auto finished = std::dynamic_pointer_cast<PelmoIMModel>(notification.object.value<QVRJsonModelPtr>());
    if (!message || !finished || finished->talkId != message->talkId)
        return;
    setSpeakerPlaying(false);
    if (m_sent) {
        m_cell->backView()->setImageName(kSenderBubble);
        m_speaker->show();
        m_label->setText(lengthText(message->vs));
    }
}

QStringList KDTalkSoundParts::menuItems() const
{
    const auto message = m_cell->talkData();
    if (!message)
        return {};
    QStringList items;
    if (m_cell->couldDelete()) {
        if (!m_sent)
            items << QStringLiteral("删除消息");
        else
            items << (message->fromSelf ? QStringLiteral("撤回") : QStringLiteral("删除"));
    }
    if (offersRoute())
        items << (m_player && m_player->playMode() ? QStringLiteral("扬声器播放") : QStringLiteral("听筒播放"));
    if (m_sent && m_cell->couldDelete() && message->fromSelf && dynamic_cast<const TalkData *>(message.get()))
        items << QStringLiteral("删除");
    return items;
}

void KDTalkSoundParts::actionSheetClicked(const QString &title)
{
    if (title == QStringLiteral("删除消息")) {
        m_cell->backView()->setImageName(m_cell->backViewImageNormal());
        m_cell->deleteMessage();
    } else if (title == QStringLiteral("扬声器播放") || title == QStringLiteral("听筒播放")) {
        m_cell->backView()->setImageName(m_cell->backViewImageNormal());
        if (auto *screen = soundCellScreenOf(m_cell))
            screen->talkTableCellPlayModeChange(m_cell, m_cell->talkData());
    } else {
        // Delete with confirmation, withdraw within its limit, cancel.
        m_cell->actionSheetClicked(title);
    }
}

namespace {

// Shared long press of both rows; answers whether the row is now busy
// with a menu (actionState).
bool soundLongPress(KDTalkTableViewCell *cell, KDTalkSoundParts *sound, int state)
{
    const auto message = cell->talkData();
    if (!message || (message->dataStatu != PelmoIMModel::StatuDone && message->dataStatu != PelmoIMModel::StatuFailed))
        return true;
    if (state != 1)
        return true;
    const QStringList items = sound->menuItems();
    if (items.isEmpty())
        return cell->actionState();
    QPointer<KDTalkSoundParts> self(sound);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), items.first(), items.mid(1),
                                  [self](int, const QString &title) {
                                      if (self)
                                          self->actionSheetClicked(title);
                                  });
    sheet->setProperty("tag", 100);
    sheet->show(Window::keyWindow());
    return true;
}

} // namespace

KDTalkTableViewSoundRightCell::KDTalkTableViewSoundRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewRightCell(reuseIdentifier, parent)
{
    m_sound = new KDTalkSoundParts(this, true);
    m_sound->speaker()->setGeometry(25, 1, 30, 30);
    setContent(m_sound->speaker());
    addTap(backView(), [this] { m_sound->tapAction(); });
}

void KDTalkTableViewSoundRightCell::reloadSelf()
{
    const auto message = talkData();
    if (!message)
        return;
    m_sound->timedurationlabel()->setText(QString());
    if (message->soundStatu == 0 || message->soundStatu == 2) {
        m_sound->setBubbleRecording(false);
        m_sound->speaker()->show();
        m_sound->setSpeakerPlaying(message->soundStatu == 2);
        if (message->soundStatu == 0)
            backView()->setImageName(QStringLiteral("SenderTextNodeBkg"));
        m_sound->timedurationlabel()->setText(KDTalkSoundParts::lengthText(message->vs));
    } else {
        m_sound->setSpeakerPlaying(false);
        m_sound->speaker()->hide();
        m_sound->setBubbleRecording(true);
    }
}

void KDTalkTableViewSoundRightCell::configuration(const Message &message)
{
    KDTalkTableViewRightCell::configuration(message);
    if (!message)
        return;
    reloadSelf();
    layout();
}

void KDTalkTableViewSoundRightCell::layout()
{
    const auto message = talkData();
    if (!message)
        return;
    const int w = KDTalkSoundParts::bubbleWidth(message->vs);
    const int y = backView()->y();
    const int x = rowWidth() - 55 - w;
    backView()->setGeometry(x, y, w, 41);
    placeStatusMarks(QRect(x - 25, y, 0, 41));
    m_sound->placeLength(x - 25, y + 12);
    setFrame(m_sound->speaker(), QRect(w - 35, 10, 20, 20));
    mLogo()->move(mLogo()->x(), y + 1);
}

void KDTalkTableViewSoundRightCell::prepareForReuse()
{
    KDTalkTableViewRightCell::prepareForReuse();
    mLogo()->setImage(ChatCellImages::image(QStringLiteral("people.png")));
    m_sound->setSpeakerPlaying(false);
    m_sound->setBubbleRecording(false);
}

void KDTalkTableViewSoundRightCell::longPressAction(int state)
{
    setActionState(soundLongPress(this, m_sound, state));
}

KDTalkTableViewSoundLeftCell::KDTalkTableViewSoundLeftCell(const QString &reuseIdentifier, qint64 talkType,
                                                           QWidget *parent)
    : KDTalkTableViewLeftCell(reuseIdentifier, talkType, parent)
{
    m_sound = new KDTalkSoundParts(this, false);
    m_sound->speaker()->setGeometry(18, 8, 40, 40);
    setContent(m_sound->speaker());
    m_unheard = new ImageView(contentView());
    m_unheard->setGeometry(0, 0, 10, 10);
    showImage(m_unheard, QStringLiteral("VoiceNodeUnread@2x.png"));
    m_unheard->hide();
    addTap(backView(), [this] { m_sound->tapAction(); });
}

void KDTalkTableViewSoundLeftCell::reloadSelf()
{
    if (const auto message = talkData())
        m_sound->setSpeakerPlaying(message->soundStatu != 0);
}

void KDTalkTableViewSoundLeftCell::configuration(const Message &message)
{
    KDTalkTableViewLeftCell::configuration(message);
    if (!message)
        return;
    m_sound->timedurationlabel()->setText(KDTalkSoundParts::lengthText(message->vs));
    reloadSelf();
    layout();
    backView()->setImageName(QStringLiteral("ReceiverTextNodeBkg"));
    m_unheard->setVisible(!message->soundHeard);
}

void KDTalkTableViewSoundLeftCell::layout()
{
    const auto message = talkData();
    if (!message)
        return;
    const int w = KDTalkSoundParts::bubbleWidth(message->vs);
    const int y = backView()->y();
    backView()->setGeometry(55, y, w, 41);
    setFrame(m_sound->speaker(), QRect(10, 10, 20, 20));
    m_sound->placeLength(w + 60, y + 12);
    mLogo()->move(mLogo()->x(), isDiscussion() ? y - 19 : y + 1);
    m_unheard->move(w + 60, y + 1);
}

void KDTalkTableViewSoundLeftCell::prepareForReuse()
{
    mLogo()->setImage(ChatCellImages::image(QStringLiteral("people.png")));
    m_sound->setSpeakerPlaying(false);
}

void KDTalkTableViewSoundLeftCell::longPressAction(int state)
{
    setActionState(soundLongPress(this, m_sound, state));
}
