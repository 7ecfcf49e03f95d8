#include "ChatDisplayBaseViewController.h"

#include "TalkBackgroundStore.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Profession/Chat/Cells/KDTalkCellFactory.h"
#include "Profession/Chat/Cells/KDTalkTableViewCell.h"
#include "Profession/Chat/Cells/PelmoSystemMsgTableViewCell.h"
#include "Profession/Chat/Model/PelmoIMModel.h"
#include "Profession/Chat/Model/TalkData.h"
#include "Profession/Contact/Model/ContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "ui/TableView.h"

#include <QtMath>

ChatDisplayBaseViewController::ChatDisplayBaseViewController(QWidget *parent)
    : QVRHeadPageRefreshBaseViewController(parent)
{
}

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
    m_backView->lower();
    TableView *table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The background shows through the table.
    table->setAttribute(Qt::WA_TranslucentBackground);
    table->viewport()->setAutoFillBackground(false);
    table->setStyleSheet(QStringLiteral("background: transparent;"));
    setupBackground();
}

void ChatDisplayBaseViewController::resizeEvent(QResizeEvent *event)
{
    QVRHeadPageRefreshBaseViewController::resizeEvent(event);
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

bool ChatDisplayBaseViewController::couldDeleteForData(const Message &message) const
{
    Q_UNUSED(message)
    return true;
}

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
        if (i == 0 || message->time.toLongLong() - chatArray.at(i - 1)->time.toLongLong() > kTimeHeaderGap) {
            message->showTime = true;
            message->height = 0;  // measured without the header
        }
    }
    imageTalks = images;
    soundTalks = sounds;
}

int ChatDisplayBaseViewController::rowHeight(PelmoIMModel &message, qint64 talkType)
{
    // A header that appeared later changes the height: measure again then.
    if (message.height <= 0)
        message.height = KDTalkCellFactory::heightForMessage(message, talkType);
    return qCeil(message.height);
}

void ChatDisplayBaseViewController::reloadData(int count)
{
    keepPosition(count, [this] { tableView()->reloadData(); });
}

void ChatDisplayBaseViewController::insertIndexPaths(const QList<IndexPath> &paths)
{
    keepPosition(int(paths.size()), [this, paths] { tableView()->insertRows(paths); });
}

void ChatDisplayBaseViewController::keepPosition(int count, const std::function<void()> &update)
{
    _reloadData();
    TableView *table = tableView();
    int y = table->contentOffsetY();
    for (int row = 0; row < count && row < chatArray.size(); ++row)
        y += rowHeight(*chatArray.at(row), talkType);
    update();
    if (table->contentHeight() < table->viewport()->height() + y)
        table->scrollToRow(IndexPath{0, int(chatArray.size()) - 1}, TableView::ScrollPosition::Bottom, false);
    else
        table->setContentOffsetY(y);
}

void ChatDisplayBaseViewController::clear()
{
    if (!chatArray.isEmpty())
        KDTalkTableViewCell::clearup(chatArray);
    // Heights depend on the font size and width of the screen showing them.
    for (const Message &message : std::as_const(chatArray))
        message->height = 0;
    chatArray.clear();
}

int ChatDisplayBaseViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return int(chatArray.size());
}

int ChatDisplayBaseViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView)
    if (indexPath.row < 0 || indexPath.row >= chatArray.size())
        return 0;
    return rowHeight(*chatArray.at(indexPath.row), talkType);
}

TableViewCell *ChatDisplayBaseViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const Message &message = chatArray.at(indexPath.row);
    TableViewCell *cell = KDTalkCellFactory::dequeueCell(tableView, *message, talkType);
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
    if (const auto *chat = dynamic_cast<const TalkData *>(message.get()))
        owner = chat->ownerUser();
    const auto contact = ContactData::getContact(owner);
    AvatarImageView::setMlogo(bubble->mLogo(), contact, this);
    if (!contact)
        bubble->mLogo()->setImage(AvatarImageView::placeholder());
    bubble->setController(this);
    bubble->setTableView(tableView);
    bubble->configuration(message);
    return cell;
}
