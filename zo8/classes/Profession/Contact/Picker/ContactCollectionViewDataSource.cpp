#include "ContactCollectionViewDataSource.h"

#include "ContactPickerTools.h"

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Model/ContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Public/PublicImages.h"
#include "UIKit/QVRScreen.h"

#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

enum class Item { Person, Add, Delete };

class MemberItemCell : public CollectionViewCell {
public:
    MemberItemCell() : CollectionViewCell(ContactCollectionViewDataSource::kItemIdentifier)
    {
        avatar = new ImageView(contentView());
        avatar->setFixedSize(48, 48);
        name = new Label(contentView());
        name->setTextAlignment(Qt::AlignCenter);
        QFont font = name->font();
        font.setPixelSize(12);
        name->setTextFont(font);
        auto *column = new QVBoxLayout(contentView());
        column->setContentsMargins(2, 6, 2, 2);
        column->setSpacing(4);
        column->addWidget(avatar, 0, Qt::AlignHCenter);
        column->addWidget(name);
    }
    ImageView *avatar;
    Label *name;
};

QImage symbol(const QString &text)
{
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 3, Qt::DashLine));
    painter.drawRoundedRect(QRectF(3, 3, 90, 90), 8, 8);
    QFont font = painter.font();
    font.setPixelSize(56);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

}  // namespace

ContactCollectionViewDataSource::ContactCollectionViewDataSource(QObject *parent) : QObject(parent) {}

ContactCollectionViewDataSource::~ContactCollectionViewDataSource() = default;

ViewController *ContactCollectionViewDataSource::fatherController() const
{
    return m_fatherController;
}

void ContactCollectionViewDataSource::setFatherController(ViewController *father)
{
    m_fatherController = father;
}

int ContactCollectionViewDataSource::rowCount()
{
    return QVRScreen::width() == 414 ? 5 : 4;
}

int ContactCollectionViewDataSource::itemCount() const
{
    int count = int(contacts.size());
    if (couldEdit) {
        ++count;
        if (couldDelete && !contacts.isEmpty())
            ++count;
    }
    return count;
}

int ContactCollectionViewDataSource::rowsNeeded() const
{
    const int perRow = rowCount();
    return (itemCount() + perRow - 1) / perRow;
}

bool ContactCollectionViewDataSource::hasMore() const
{
    return displayOmitMore && rowsNeeded() > maxRowCount;
}

int ContactCollectionViewDataSource::height() const
{
    const int rows = hasMore() ? maxRowCount : rowsNeeded();
    return rows * kItemHeight;
}

void ContactCollectionViewDataSource::showMoreAction()
{
    maxRowCount += 5;
    if (showMoreContactCallback)
        showMoreContactCallback();
}

int ContactCollectionViewDataSource::numberOfItemsInSection(CollectionView *, int)
{
    const int count = itemCount();
    return hasMore() ? std::min(count, maxRowCount * rowCount()) : count;
}

CollectionViewCell *ContactCollectionViewDataSource::cellForItem(CollectionView *collectionView,
                                                                 const IndexPath &indexPath)
{
    auto *cell = dynamic_cast<MemberItemCell *>(collectionView->dequeueReusableCell(kItemIdentifier));
    if (!cell)
        cell = new MemberItemCell();
    const int index = indexPath.row;
    if (index < contacts.size()) {
        const Person &person = contacts.at(index);
        ContactRowSupport::showThumbnail(cell->avatar, person->mLogoValue(), publicImage(QStringLiteral("people")));
        cell->name->setText(m_deleting ? QStringLiteral("✕ ") + person->displayName() : person->displayName());
    } else if (index == contacts.size()) {
        cell->avatar->setImage(symbol(QStringLiteral("+")));
        cell->name->setText(QString());
    } else {
        cell->avatar->setImage(symbol(QStringLiteral("−")));
        cell->name->setText(QString());
    }
    return cell;
}

void ContactCollectionViewDataSource::didSelectItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    const int index = indexPath.row;
    if (index < contacts.size()) {
        const Person person = contacts.at(index);
        if (m_deleting) {
            if (deleteContactCallback)
                deleteContactCallback(person);
            return;
        }
        NavigationController *navigation = m_fatherController ? m_fatherController->navigationController() : nullptr;
        ViewController *profile = navigation ? ControllerManager::instantiateViewControllerWithIdentifier(
                                                   QStringLiteral("ContactInfoViewController"))
                                             : nullptr;
        if (!profile)
            return;
        profile->setProperty("friendMid", person->mid);
        profile->setProperty("coId", person->coId());
        navigation->pushViewController(profile, true);
        return;
    }
    if (index == contacts.size()) {
        addContacts();
        return;
    }
    m_deleting = !m_deleting;
    collectionView->reloadData();
}

void ContactCollectionViewDataSource::addContacts()
{
    auto *father = qobject_cast<BaseViewController *>(m_fatherController.data());
    if (!father)
        return;
    auto tool = std::make_shared<SelectMutiContactsTool>();
    const QString title = addContactsDescription;
    const quint64 pickScope = scope;
    const int pickType = type;
    const QList<Person> fixed = unDeSelectContacts;
    QPointer<ContactCollectionViewDataSource> self(this);
    tool->operate(
        father,
        [title, pickScope, pickType, fixed](SelectMutiContactsInitObject &options) {
            options.title = title;
            options.scope = pickScope;
            options.type = pickType;
            options.unDeSelectContacts = fixed;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            const QList<Person> people = result && result->contacts ? *result->contacts : QList<Person>();
            const auto departs = result && result->departs ? *result->departs : QList<std::shared_ptr<DepartmentData>>();
            if (self && self->addContactsCallback && (!people.isEmpty() || !departs.isEmpty())) {
                self->addContactsCallback(people, departs, picker);
                return;
            }
            if (picker)
                picker->dismissViewController(true);
        });
}
