#include "TalkBackgroundViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "UIKit/QVRScreen.h"
#include "component/control/QVRTapAction.h"

#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// The chat screens' preset list and pictures (outside any namespace: the
// resource's initialiser is declared globally).
static void loadPresetResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(chat_screens);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {
constexpr int kSlotTag = 101;

}  // namespace

// ---- cell ----

TalkBackgroundViewCell::TalkBackgroundViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    const int width = QVRScreen::width();
    const int side = (width - 4 * 12) / 3;
    for (int i = 0; i < 3; ++i) {
        auto *slotView = new QWidget(contentView());
        slotView->setProperty("tag", kSlotTag + i);
        slotView->setGeometry(12 + i * (side + 12), 8, side, TalkBackgroundViewController::kRowHeight - 16);
        slotView->setAttribute(Qt::WA_StyledBackground);
        slotView->setObjectName(QStringLiteral("backgroundSlot"));
        slotView->setStyleSheet(QStringLiteral("#backgroundSlot { border-radius: 4px; background: rgb(238, 238, 238); }"));
        auto *thumb = new ImageView(slotView);
        thumb->setObjectName(QStringLiteral("thumb"));
        thumb->setGeometry(slotView->rect());
        thumb->setContentMode(ImageView::ContentMode::AspectFill);
        thumb->setCornerRadius(4);
        auto *check = new QWidget(slotView);
        check->setObjectName(QStringLiteral("mark"));
        check->setAttribute(Qt::WA_StyledBackground);
        check->setStyleSheet(QStringLiteral("#mark { border: 3px solid rgb(76, 217, 100); border-radius: 4px; }"));
        check->setGeometry(slotView->rect());
        check->hide();
        QVRTapAction::add(slotView, [this, slotView] { tapAction(slotView); });
        m_slots.append(slotView);
    }
}

QWidget *TalkBackgroundViewCell::slot(int number) const
{
    return m_slots.value(number - 1);
}

ImageView *TalkBackgroundViewCell::thumbnail(int number) const
{
    QWidget *view = slot(number);
    return view ? view->findChild<ImageView *>(QStringLiteral("thumb")) : nullptr;
}

QWidget *TalkBackgroundViewCell::mark(int number) const
{
    QWidget *view = slot(number);
    return view ? view->findChild<QWidget *>(QStringLiteral("mark")) : nullptr;
}

void TalkBackgroundViewCell::tapAction(QWidget *slotView)
{
    const int tag = slotView ? slotView->property("tag").toInt() : 0;
    const int number = tag == 101 ? 1 : (tag == 102 ? 2 : 3);
    if (m_delegate)
        m_delegate(this, QStringLiteral("select"), number);
}

// ---- screen ----

TalkBackgroundViewController::TalkBackgroundViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

TalkBackgroundViewController::~TalkBackgroundViewController() = default;

QList<TalkBackgroundViewController::Entry> TalkBackgroundViewController::presets(QString *defaultKey)
{
    loadPresetResources();
    QFile file(QStringLiteral(":/zo8/chat/talkBackground_img.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject resource = QJsonDocument::fromJson(file.readAll()).object();
    if (defaultKey)
        *defaultKey = resource.value(QStringLiteral("default")).toString();
    const QJsonObject list = resource.value(QStringLiteral("list")).toObject();
    QList<Entry> entries;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        // Without a thumbnail of its own the full picture stands in.
        QString thumb = entry.value(QStringLiteral("thumb")).toString();
        if (thumb.isEmpty())
            thumb = entry.value(QStringLiteral("yuantu")).toString();
        entries.append({thumb, it.key()});
    }
    return entries;
}

QString TalkBackgroundViewController::presetFor(const QString &stored, const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        if (entry.key == stored)
            return stored;
    }
    return {};
}

QString TalkBackgroundViewController::conversation() const
{
    // No conversation: the key of all chats.
    return friendMid.isEmpty() ? QString() : friendMid;
}

void TalkBackgroundViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("选择背景图"));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    QString defaultKey;
    imageArray = presets(&defaultKey);
    const QString me = PelmoMainModuleProtocol::currentMid();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    QString stored;
    if (!conversation().isNull())
        stored = defaults.stringForKey(UserDefaultsKeyManager::getTalkBackImageKey(me, conversation()));
    if (stored.isEmpty())
        stored = defaults.stringForKey(UserDefaultsKeyManager::getTalkBackImageKey(me, QString()));
    selectKey = stored.isEmpty() ? presetFor(defaultKey, imageArray) : presetFor(stored, imageArray);
    tableView()->reloadData();
}

void TalkBackgroundViewController::tableViewCell(TalkBackgroundViewCell *cell, const QString &operation,
                                                 const QVariant &object)
{
    if (operation != QLatin1String("select") || !cell)
        return;
    const qsizetype index = qsizetype(cell->indexPath().row) * 3 + object.toInt() - 1;
    if (index < 0 || index >= imageArray.size())
        return;
    const Entry &entry = imageArray.at(index);
    if (entry.key == selectKey)
        return;
    selectKey = entry.key;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getTalkBackImageKey(PelmoMainModuleProtocol::currentMid(), conversation()),
                       entry.key);
    defaults.synchronize();
    tableView()->reloadData();
}

int TalkBackgroundViewController::numberOfRowsInSection(TableView *, int)
{
    return int((imageArray.size() + 2) / 3);
}

int TalkBackgroundViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

TableViewCell *TalkBackgroundViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<TalkBackgroundViewCell *>(tableView->dequeueReusableCell(TalkBackgroundViewCell::kIdentifier));
    if (!cell)
        cell = new TalkBackgroundViewCell;
    cell->setIndexPath(indexPath);
    cell->setDelegate([this](TalkBackgroundViewCell *c, const QString &operation, const QVariant &object) {
        tableViewCell(c, operation, object);
    });
    for (int n = 1; n <= 3; ++n) {
        const qsizetype index = qsizetype(indexPath.row) * 3 + n - 1;
        QWidget *slotView = cell->slot(n);
        if (index >= imageArray.size()) {
            slotView->hide();
            continue;
        }
        slotView->show();
        const Entry &entry = imageArray.at(index);
        cell->thumbnail(n)->setImage(PelmoImage::imageNamed(entry.thumb));
        cell->mark(n)->setVisible(!selectKey.isEmpty() && entry.key == selectKey);
    }
    return cell;
}
