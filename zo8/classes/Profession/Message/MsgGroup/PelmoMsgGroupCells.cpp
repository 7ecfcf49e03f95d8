/*
 * Builds the rows of the message lists: a base cell fills and places title, preview, time, logo
 * and badge from a row model, and three subclasses add marks for module, chat and discussion rows.
 * configuration() runs for each reuse of a cell, so state left by the previous row has to be
 * overwritten there. The chat cell shows the row's own copy first and replaces it when a
 * background query returns the newest message, while the discussion cell asks its source directly.
 * The free functions at the end pick the cell for a data type, register the cells and turn a
 * cell's buttons into swipe actions.
 */
#include "PelmoMsgGroupCells.h"

#include "utils/ChosenFontScale.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/PelmoImage.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/QVRJsonModel.h"
#include "Profession/Message/Model/TalkData.h"
#include "component/text/MentionText.h"
#include "Profession/Message/Model/ConversationDiscussion.h"
#include "Profession/Message/Model/PelmoMessageGroupDisplayProtocol.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgRemindProtocol.h"
#include "Core/Controls/BadgeView.h"
#include "component/control/attach/QVRGrouplogoImageView.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRFaceMap.h"
#include "UIKit/QVRUIKit.h"

#include "foundation/Dispatch.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>

// The library is static: its pictures register only when asked.
static void initImages()
{
    // A function-local static runs its initializer once, so callers may call this as often as they
    // like. The function stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be
    // used inside a namespace.
    static const bool once = [] {
        Q_INIT_RESOURCE(MessageImages);
        return true;
    }();
    Q_UNUSED(once)
}

namespace {

void setBackground(QWidget *view, const QColor &color)
{
    // A transparent colour also switches the filling off, so a cell reused from a pinned row loses
    // its tint.
    view->setAutoFillBackground(color.alpha() > 0);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

ImageView *markView(QWidget *parent, const QString &name)
{
    // The pictures must be registered before the lookup by name below. The mark starts hidden, and
    // the cells show it when a row calls for it.
    initImages();
    auto *view = new ImageView(parent);
    view->setContentMode(ImageView::ContentMode::AspectFit);
    view->setImage(PelmoImage::imageNamed(name));
    PelmoImage::setImageName(view, name);
    view->hide();
    return view;
}

// A stored property of a module list's record (task and project rows).
QString recordValue(const PelmoBaseMsgGroupTableViewCell::Model &model, const char *name)
{
    // The display protocol does not offer stored properties, so the model is cast across to the
    // JSON record. A null model or one of another kind gives an empty string, which matches none
    // of the codes the cells compare with.
    const auto *record = dynamic_cast<const QVRJsonModel *>(model.get());
    return record ? record->valueForKey(QString::fromLatin1(name)).toString() : QString();
}

// The preview line: face codes ("[强]") drawn as the chat draws them, as
// their pictures; the line is cut with "…" where it no longer fits. A text
// without a known code is left to the plain label.
class MsgGroupPreviewLabel : public Label {
public:
    using Label::Label;

protected:
    // Works in two passes: the line is first split into text and picture runs, then the runs are
    // drawn from left to right until one does not fit. "hi[强]ok" becomes "hi", the picture, "ok".
    void paintEvent(QPaintEvent *event) override
    {
        // The runs are drawn on a single baseline, so line breaks become spaces.
        const QString line = QString(text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        struct Run {
            QString text;
            QImage face;
        };
        QList<Run> runs;
        const QVRFaceMap &faces = QVRFaceMap::builtIn();
        qsizetype done = 0;
        if (line.contains(QLatin1Char('['))) {
            static const QRegularExpression codes = QVRFaceMap::regularForExpression();
            for (auto it = codes.globalMatch(line); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString key = faces.keyForValue(m.captured(0));
                const QImage face = key.isNull() ? QImage() : QVRUIKit::imageNamed(key);
                // `done` is not moved for a code without a picture, so the code stays in the next
                // text run and is drawn as typed.
                if (face.isNull())
                    continue;
                runs.append({line.mid(done, m.capturedStart() - done), QImage()});
                runs.append({QString(), face});
                done = m.capturedEnd();
            }
        }
        if (runs.isEmpty()) {
            Label::paintEvent(event);
            return;
        }
        // The text after the last picture; it may be empty, which draws nothing and takes no
        // width.
        runs.append({line.mid(done), QImage()});

        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setFont(font());
        painter.setPen(textColor());
        const QFontMetrics metrics(font());
        const QRect area = contentsRect();
        // Pictures as high as the letters, with the chat's spacing of 2.
        const int side = metrics.ascent() + metrics.descent() / 2;
        const int ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
        const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
        int x = area.left();
        for (const Run &run : std::as_const(runs)) {
            // The 2 extra points are split into one on either side of the picture, which is why it
            // is drawn at x + 1.
            const int width = run.face.isNull() ? metrics.horizontalAdvance(run.text) : side + 2;
            // QRect::right() is left + width - 1, so the first point past the area is right() + 1.
            // With left 0 and width 100, a run ending exactly at 100 still fits.
            if (x + width > area.right() + 1) {
                const QString cut = run.face.isNull()
                                        ? metrics.elidedText(run.text, Qt::ElideRight, area.right() + 1 - x)
                                        : QString();
                // A picture cannot be shortened, so its `cut` is empty and "…" takes its place if
                // there is room for it. Drawing ends here even if a later, narrower run would fit,
                // as text must not be missing from the middle.
                painter.drawText(QPoint(x, baseline), cut.isEmpty() && x + ellipsis <= area.right() + 1
                                                          ? QStringLiteral("…")
                                                          : cut);
                return;
            }
            if (run.face.isNull())
                painter.drawText(QPoint(x, baseline), run.text);
            else
                painter.drawImage(QRect(x + 1, baseline - side + metrics.descent() / 2, side, side), run.face);
            x += width;
        }
    }
};

QString recordClass(const PelmoBaseMsgGroupTableViewCell::Model &model)
{
    // The name comes from the record's runtime meta-object, so the cells can tell module records
    // apart without including their headers. It has to match the class name exactly.
    const auto *record = dynamic_cast<const QVRJsonModel *>(model.get());
    return record ? QString::fromLatin1(record->metaObject()->className()) : QString();
}

}  // namespace

void setUpMsgGroupViews(Label *title, Label *content, Label *time, ImageView *mlogo, BadgeView *unreadView)
{
    title->setObjectName(QStringLiteral("title"));
    content->setObjectName(QStringLiteral("content"));
    time->setObjectName(QStringLiteral("time"));
    mlogo->setObjectName(QStringLiteral("mlogo"));
    unreadView->setObjectName(QStringLiteral("unreadView"));
    title->setTextColor(QColor(0x33, 0x33, 0x33));
    content->setTextColor(QColor(0x99, 0x99, 0x99));
    time->setTextColor(QColor(0xAA, 0xAA, 0xAA));
    time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mlogo->setContentMode(ImageView::ContentMode::AspectFill);
    mlogo->setCornerRadius(4);
    // The badge overlaps the corner of the logo and has to be drawn above it.
    unreadView->raise();
}

void layOutMsgGroupRow(const QSize &row, int side, Label *title, Label *content, Label *time, ImageView *mlogo,
                       BadgeView *unreadView)
{
    // For a row of 375 by 61, side 44 and factor 1, the logo sits at (10, 8), the badge at (40, 2)
    // and the texts start at 64. A time box 41 wide starts at 324; the title gets 256 and ends at
    // 320, 4 points before it. The preview starts at y 33 and ends 40 points before the right
    // edge, which leaves room for the mute mark.
    const int w = row.width();
    const int h = row.height();
    const double s = ChosenFontScale::factor();
    mlogo->setGeometry(10, (h - side) / 2, side, side);
    unreadView->move(10 + side - 14, qMax(0, (h - side) / 2 - 6));
    const int left = 10 + side + 10;
    // The time's box is as wide as its text: the title takes the row up to
    // the time itself, not up to the widest time there could be.
    const int timeWidth = time->text().isEmpty() ? 0 : UIStyle::textWidth(time->font(), time->text()) + 1;
    const int line = qRound(22 * s);
    time->setGeometry(w - timeWidth - 10, qRound(9 * s), timeWidth, line);
    title->setGeometry(left, qRound(8 * s), qMax(0, w - left - timeWidth - 14), line);
    // The preview widens with the screen beyond the 320-point design.
    content->setGeometry(left, h / 2 + qRound(3 * s), qMax(0, w - left - 40), qRound(20 * s));
}

// ---- base ----

PelmoBaseMsgGroupTableViewCell::PelmoBaseMsgGroupTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent),
      m_title(new Label(contentView())),
      m_content(new MsgGroupPreviewLabel(contentView())),
      m_time(new Label(contentView())),
      m_mlogo(new ImageView(contentView())),
      m_unreadView(BadgeView::initWithLayoutOrigin(QPoint(0, 0), contentView()))
{
    initImages();
    setUpMsgGroupViews(m_title, m_content, m_time, m_mlogo, m_unreadView);
    // The newest message can bring a time of another width after configuration.
    connect(m_time, &Label::textChanged, this, [this] { layoutSubviews(); });
}

double PelmoBaseMsgGroupTableViewCell::fontScale()
{
    return ChosenFontScale::factor();
}

double PelmoBaseMsgGroupTableViewCell::calculate(const Model &)
{
    // The height does not depend on the model, so a null one is fine. A factor of 1.2 gives 73.2,
    // and the caller does the rounding.
    return 61.0 * fontScale();
}

ViewController *PelmoBaseMsgGroupTableViewCell::containerViewController() const
{
    return m_container;
}

void PelmoBaseMsgGroupTableViewCell::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}

void PelmoBaseMsgGroupTableViewCell::configuration(const Model &model)
{
    const double s = fontScale();
    // Fonts are set on each configuration so that a changed font scale reaches reused cells. They
    // come before the texts because the layout measures the time in its current font.
    m_content->setTextFont(UIStyle::font(13 * s));
    m_time->setTextFont(UIStyle::font(12 * s));
    m_title->setTextFont(UIStyle::font(16 * s));
    m_logoSide = qRound(44 * s);

    // A null model still replaces the stored one, but the views below are left untouched.
    m_model = model;
    if (!model)
        return;
    m_unreadView->setBadgeType(model->badgeType());
    m_unreadView->setBadgeValue(model->unReadCountValue());
    // Mentions arrive as their tokens; the list reads them as the chat does.
    m_content->setText(MentionText::shownText(model->lastMessageValue()));
    const QString when = model->currentTimeValue();
    // An empty time stays blank; converted, it would be 0 and be shown as a real moment.
    m_time->setText(when.isEmpty() ? QString() : QVRTimeUtil::timeString(when.toLongLong()));
    m_title->setText(model->displayTitle());
    model->displayImage().showIn(m_mlogo);
    m_rightButtons = rightButtons(model);
    // Any sort index of 1 or more counts as pinned. The other rows are set to transparent
    // explicitly, since the cell may have shown a pinned row before.
    m_contentBackground = model->sortIndexValue() >= 1 ? QVRTimeUtil::colorWithIntegerValue(kPinnedColor, 1)
                                                       : QColor(Qt::transparent);
    setBackground(contentView(), m_contentBackground);
    // Needed even when the time text stays the same, as the logo side or the fonts may have
    // changed.
    layoutSubviews();
}

QList<TableViewRowAction> PelmoBaseMsgGroupTableViewCell::rightButtons(const Model &model)
{
    const QStringList titles = model ? model->rightButtons() : QStringList();
    if (titles.isEmpty())
        return {};
    // The titles as a compact JSON array are the cache key, for example ["标记已读","删除"]. The quoting
    // keeps different lists apart whatever characters the titles contain, and the order is part of
    // the key.
    const QString key = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(titles)).toJson(QJsonDocument::Compact));
    if (m_dic.contains(key))
        return m_dic.value(key);
    QList<TableViewRowAction> buttons;
    // The actions keep the order of the titles, because a tap is reported by position and looked
    // up in the same list. No handler is set here: the cached actions are shared between rows, and
    // msgGroupSwipeActions adds handlers to its own copy.
    for (const QString &title : titles) {
        TableViewRowAction action;
        action.title = title;
        if (title == QStringLiteral("删除")) {
            action.color = QColor(Qt::red);
            action.destructive = true;
        } else if (title == QStringLiteral("标记已读") || title == QStringLiteral("标为未读")) {
            action.color = QVRTimeUtil::colorWithIntegerValue(kMarkColor, 1);
        } else {
            action.color = QColor(Qt::lightGray);
        }
        buttons.append(action);
    }
    m_dic.insert(key, buttons);
    return buttons;
}

ImageView *PelmoBaseMsgGroupTableViewCell::addMark(const QString &imageName)
{
    return markView(contentView(), imageName);
}

void PelmoBaseMsgGroupTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Everything is computed afresh from the current size. Subclasses call this first and then
    // place their marks, some of them relative to the preview line set here.
    layOutMsgGroupRow(contentView()->size(), m_logoSide, m_title, m_content, m_time, m_mlogo, m_unreadView);
}

// ---- summary and module-list rows ----

PelmoMsgGroupTableViewCell::PelmoMsgGroupTableViewCell(QWidget *parent)
    : PelmoBaseMsgGroupTableViewCell(QStringLiteral("PelmoMsgGroupTableViewCell"), parent),
      m_muteView(addMark(QStringLiteral("msg_mute"))),
      m_imageJinji(addMark(QStringLiteral("icon_jirenwu")))
{
    m_muteView->setObjectName(QStringLiteral("muteView"));
    m_imageJinji->setObjectName(QStringLiteral("ImageJinji"));
}

void PelmoMsgGroupTableViewCell::configuration(const Model &model)
{
    PelmoBaseMsgGroupTableViewCell::configuration(model);
    // Hidden first, so that the mark of an earlier row does not stay on one that does not qualify.
    m_imageJinji->hide();
    const QString cls = recordClass(model);
    if (cls == QLatin1String("TaskMsgGroupData")) {
        m_muteView->setVisible(recordValue(model, "tmRemind") == QLatin1String("2"));
        const QString status = recordValue(model, "status");
        // The mark needs type "2" and a status that is neither empty nor "0". Status "7" gets the
        // picture icon_jirenwu_hui, so type "2" with status "3" shows icon_jirenwu and type "1"
        // shows no mark.
        if (recordValue(model, "tType") == QLatin1String("2") && status != QLatin1String("0") && !status.isEmpty()) {
            const QString name = status == QLatin1String("7") ? QStringLiteral("icon_jirenwu_hui") : QStringLiteral("icon_jirenwu");
            m_imageJinji->setImage(PelmoImage::imageNamed(name));
            PelmoImage::setImageName(m_imageJinji, name);
            m_imageJinji->show();
        }
    } else if (cls == QLatin1String("ProjectMsgGroupData")) {
        m_muteView->setVisible(recordValue(model, "pjRemind") == QLatin1String("2"));
    }
}

void PelmoMsgGroupTableViewCell::layoutSubviews()
{
    PelmoBaseMsgGroupTableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // Both marks lie in the lower half of the row. In a width of 375 the task mark covers 329 to
    // 345 and the mute mark 349 to 363, so they can be shown together.
    m_muteView->setGeometry(w - 26, h / 2 + 5, 14, 14);
    m_imageJinji->setGeometry(w - 46, h / 2 + 4, 16, 16);
}

// ---- chat rows ----

ChatMsgGroupTableViewCell::ChatMsgGroupTableViewCell(QWidget *parent)
    : PelmoBaseMsgGroupTableViewCell(QStringLiteral("ChatMsgGroupTableViewCell"), parent),
      m_muteView(addMark(QStringLiteral("msg_mute"))),
      m_failedView(addMark(QStringLiteral("msg_failed"))),
      m_contentFailed(new MsgGroupPreviewLabel(contentView()))
{
    m_muteView->setObjectName(QStringLiteral("muteView"));
    m_failedView->setObjectName(QStringLiteral("failedView"));
    // A second preview label that starts further right to leave room for the failure mark. It and
    // m_content are shown in turn, not together.
    m_contentFailed->setObjectName(QStringLiteral("contentFailed"));
    m_contentFailed->setTextColor(QColor(0x99, 0x99, 0x99));
    m_contentFailed->hide();
}

void ChatMsgGroupTableViewCell::configuration(const Model &model)
{
    // Fills the row from its own copy at once, so there is something to read while the query below
    // runs. The newest stored message then replaces it through applyNewest.
    PelmoBaseMsgGroupTableViewCell::configuration(model);
    m_contentFailed->setTextFont(m_content->font());
    const auto row = std::dynamic_pointer_cast<PelmoMsgGroupData>(model);
    const auto remind = row ? row->remindData() : nullptr;
    // A row without remind data hides the mark, which also clears it from a reused cell.
    m_muteView->setVisible(remind && remind->mute());

    // Marks the answers that belong to this configuration. If the cell is set up for one row as 5
    // and reused for another as 6, the answer carrying 5 is dropped.
    const quint64 generation = ++m_generation;
    m_newestApplied = false;
    const QString friendId = row ? row->friendId : QString();
    // Read before the work is queued, so the query uses the member this row was configured for
    // even if the login changes meanwhile.
    const QString member = PelmoMainModuleProtocol::currentMid();
    QPointer<ChatMsgGroupTableViewCell> self(this);
    // The query runs off the main thread to keep scrolling smooth. The cell itself is touched only
    // in the inner block on the main thread, after checking that it still exists.
    DispatchQueue::globalQueue()->async([self, generation, friendId, member] {
        PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
        // Adding 0 makes the database order talkId as a number; compared as text, "9" would rank
        // above "10".
        const auto newest = db ? db->searchSingle<TalkData>(QVRDBWhere(QStringLiteral("friendId=? and userMid=?"),
                                                                       {friendId, member}),
                                                            QStringLiteral("talkId+0 desc"))
                               : nullptr;
        // Only plain values are passed on to the main thread, not the record. With no stored
        // message the preview is empty and the time 0, so applyNewest clears the line but leaves
        // the time as it is.
        const QString preview = newest ? MentionText::shownText(newest->contentDescription()) : QString();
        const bool ownFailed = newest && newest->fromSelf && newest->dataStatu == PelmoIMModel::StatuFailed;
        const qint64 time = newest ? newest->time.toLongLong() : 0;
        dispatchMainAsync([self, generation, preview, ownFailed, time] {
            if (self)
                self->applyNewest(generation, preview, ownFailed, time);
        });
    });
}

void ChatMsgGroupTableViewCell::applyNewest(quint64 generation, const QString &preview, bool ownFailed, qint64 time)
{
    // The cell shows another row by now.
    if (generation != m_generation)
        return;
    m_newestApplied = true;
    // The preview is the newest message: so is the time beside it.
    if (time > 0)
        m_time->setText(QVRTimeUtil::timeString(time));
    // Both branches set all the views involved, because the cell may come from a row in the other
    // state.
    if (ownFailed) {
        m_contentFailed->setText(preview);
        m_contentFailed->show();
        m_failedView->show();
        m_content->hide();
    } else {
        m_content->setText(preview);
        m_content->show();
        m_contentFailed->hide();
        m_failedView->hide();
    }
}

void ChatMsgGroupTableViewCell::layoutSubviews()
{
    PelmoBaseMsgGroupTableViewCell::layoutSubviews();
    const QRect line = m_content->geometry();
    m_failedView->setGeometry(line.x(), line.y() + (line.height() - 14) / 2, 14, 14);
    // The 18 points are the mark's 14 and a gap of 4. Only the left edge moves, so both previews
    // end at the same place.
    m_contentFailed->setGeometry(line.adjusted(18, 0, 0, 0));
    const int w = contentView()->width();
    m_muteView->setGeometry(w - 26, line.y() + (line.height() - 14) / 2, 14, 14);
}

// ---- discussion rows ----

DiscussMsgGroupTableViewCell::DiscussMsgGroupTableViewCell(QWidget *parent)
    : PelmoBaseMsgGroupTableViewCell(QStringLiteral("DiscussMsgGroupTableViewCell"), parent),
      m_muteView(addMark(QStringLiteral("msg_mute"))),
      m_failedView(addMark(QStringLiteral("msg_failed"))),
      m_contentFailed(new MsgGroupPreviewLabel(contentView())),
      m_logo(new QVRGrouplogoImageView(QSize(44, 44), contentView()))
{
    m_muteView->setObjectName(QStringLiteral("muteView"));
    m_failedView->setObjectName(QStringLiteral("failedView"));
    m_contentFailed->setObjectName(QStringLiteral("contentFailed"));
    m_contentFailed->setTextColor(QColor(0x99, 0x99, 0x99));
    m_contentFailed->hide();
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->hide();
    // The group picture is made after the badge: the badge goes back on top.
    unreadView()->raise();
}

void DiscussMsgGroupTableViewCell::configuration(const Model &model)
{
    PelmoBaseMsgGroupTableViewCell::configuration(model);
    // Taken after the base configuration, which sets the font for the current scale.
    m_contentFailed->setTextFont(m_content->font());
    const auto row = std::dynamic_pointer_cast<PelmoMsgGroupData>(model);
    m_muteView->hide();
    if (const auto remind = row ? row->remindData() : nullptr)
        m_muteView->setVisible(remind->mute());
    const auto discussion = row ? row->entity() : nullptr;
    // The group picture and the plain logo exclude each other: without a discussion the row keeps
    // the logo set by the base.
    m_logo->setVisible(bool(discussion));
    m_mlogo->setVisible(!discussion);
    // The failure state is reset before the early return, so a reused cell without a discussion
    // does not keep the mark of its last row.
    m_contentFailed->hide();
    m_failedView->hide();
    m_content->show();
    if (!discussion)
        return;
    m_logo->showIcon(discussion);
    // Replaces the title the base took from the row with the discussion's full title.
    m_title->setText(discussion->getFullTitle());
    ConversationDiscussionSource *source = ConversationDiscussionSource::current();
    // Asked directly during configuration, so no late answer can arrive and no generation check is
    // needed. Without a source the row's own copy remains.
    const auto newest = source ? source->newestEntry(discussion->dId()) : std::nullopt;
    const QString preview = newest ? MentionText::shownText(newest->contentDescription) : QString();
    m_contentFailed->setText(preview);
    // A stored message newer than the row's own copy is what the row shows.
    if (newest && newest->time > 0 && newest->time > model->currentTimeValue().toLongLong()) {
        // With a row time of 100, an entry of 200 replaces text and time, while one of exactly 100
        // leaves the row's copy. Setting the time also triggers a new layout through the label's
        // signal.
        m_content->setText(preview);
        m_time->setText(QVRTimeUtil::timeString(newest->time));
    }
    // Checked apart from the time comparison: a failed own message is marked even when it is no
    // newer than the row's copy. The label shown here got its text above.
    if (newest && newest->fromSelf && newest->dataStatu == PelmoIMModel::StatuFailed) {
        m_contentFailed->show();
        m_failedView->show();
        m_content->hide();
    }
}

void DiscussMsgGroupTableViewCell::layoutSubviews()
{
    PelmoBaseMsgGroupTableViewCell::layoutSubviews();
    // Follows the base logo, so the group picture scales with the font factor although it was
    // created at 44 by 44.
    if (m_logo)
        m_logo->setGeometry(m_mlogo->geometry());
    const QRect line = m_content->geometry();
    m_failedView->setGeometry(line.x(), line.y() + (line.height() - 14) / 2, 14, 14);
    m_contentFailed->setGeometry(line.adjusted(18, 0, 0, 0));
    const int w = contentView()->width();
    m_muteView->setGeometry(w - 26, line.y() + (line.height() - 14) / 2, 14, 14);
}

// ---- choosing and registering ----

QString msgGroupCellIdentifier(quint64 dataType)
{
    // The names returned must equal those in registerMsgGroupCells and the reuse identifiers the
    // constructors pass on. Every data type other than chat and discussion shares the general
    // cell.
    if (dataType == PelmoMsgGroupData::kTypeChat)
        return QStringLiteral("ChatMsgGroupTableViewCell");
    if (dataType == PelmoMsgGroupData::kTypeDiscuss)
        return QStringLiteral("DiscussMsgGroupTableViewCell");
    return QStringLiteral("PelmoMsgGroupTableViewCell");
}

void registerMsgGroupCells(TableView *tableView)
{
    // Has to run before the table asks for its first cell. A new kind of cell needs an entry here
    // as well as a case in msgGroupCellIdentifier.
    tableView->registerCell(QStringLiteral("PelmoMsgGroupTableViewCell"), [] { return new PelmoMsgGroupTableViewCell(); });
    tableView->registerCell(QStringLiteral("ChatMsgGroupTableViewCell"), [] { return new ChatMsgGroupTableViewCell(); });
    tableView->registerCell(QStringLiteral("DiscussMsgGroupTableViewCell"),
                            [] { return new DiscussMsgGroupTableViewCell(); });
}

QList<TableViewRowAction> msgGroupSwipeActions(TableView *tableView, const IndexPath &indexPath,
                                               std::function<void(const IndexPath &, int)> trigger)
{
    // The buttons were prepared when the cell was configured, so they are taken from the cell and
    // not from the model. If the table gives no cell of this family for the position, the row has
    // no swipe actions.
    auto *cell = dynamic_cast<PelmoBaseMsgGroupTableViewCell *>(tableView->cellForRow(indexPath));
    if (!cell)
        return {};
    QList<TableViewRowAction> actions = cell->rightUtilityButtons();
    // `i` is captured by value, so each button keeps its own position, and that is the index the
    // screen looks up in the row's titles. Writing to `actions` changes this list only and leaves
    // the cell's cached one without handlers.
    for (int i = 0; i < actions.size(); ++i)
        actions[i].handler = [trigger, i](const IndexPath &path) { trigger(path, i); };
    return actions;
}
