#include "ContactsEditTableViewCell.h"

#include "ContactCollectionViewDataSource.h"

#include "Profession/Contact/Model/ContactData.h"
#include "UIKit/QVRScreen.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

namespace {
int tileWidth()
{
    return (QVRScreen::width() - 2 * ContactsEditTableViewCell::kMargin) / ContactsEditTableViewCell::kColumns;
}

QRect tileFrame(int index)
{
    const int column = index % ContactsEditTableViewCell::kColumns;
    const int row = index / ContactsEditTableViewCell::kColumns;
    return QRect(ContactsEditTableViewCell::kMargin + column * tileWidth(),
                 ContactsEditTableViewCell::kMargin + row * ContactsEditTableViewCell::kTileHeight, tileWidth(),
                 ContactsEditTableViewCell::kTileHeight);
}
}  // namespace

ContactsEditTableViewCell::ContactsEditTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
}

int ContactsEditTableViewCell::calculate(const ContactCollectionViewDataSource &dataSource)
{
    const int rows = (qMax(1, dataSource.tileCount()) + kColumns - 1) / kColumns;
    return rows * kTileHeight + 2 * kMargin;
}

void ContactsEditTableViewCell::configuration(const std::shared_ptr<ContactCollectionViewDataSource> &dataSource)
{
    m_dataSource = dataSource;
    qDeleteAll(m_tiles);
    m_tiles.clear();
    m_addTile = nullptr;
    if (!dataSource)
        return;
    const int width = tileWidth();
    int index = 0;
    for (const auto &person : std::as_const(dataSource->contacts)) {
        auto *tile = new QWidget(contentView());
        tile->setGeometry(tileFrame(index++));
        auto *avatar = new ImageView(tile);
        avatar->setGeometry((width - 50) / 2, 0, 50, 50);
        avatar->setCornerRadius(25);
        AvatarImageView::setMlogo(avatar, person, dataSource->fatherController);
        if (!person)
            avatar->setImage(AvatarImageView::placeholder());
        auto *name = new Label(tile);
        name->setGeometry(0, 54, width, 20);
        name->setTextFont(UIStyle::font(13));
        name->setTextAlignment(Qt::AlignCenter);
        name->setText(person ? person->displayName() : QString());
        tile->show();
        m_tiles.append(tile);
    }
    if (dataSource->couldEdit) {
        auto *add = new Button(QStringLiteral("+"), contentView());
        add->setTitleFont(UIStyle::font(30));
        add->setTitleColor(QColor(0x99, 0x99, 0x99));
        add->setStyleSheet(QStringLiteral("border: 1px dashed rgb(200, 200, 200); border-radius: 4px;"));
        const QRect frame = tileFrame(index);
        add->setGeometry(frame.x() + (width - 50) / 2, frame.y(), 50, 50);
        add->setAccessibleName(QStringLiteral("添加"));
        std::weak_ptr<ContactCollectionViewDataSource> source = dataSource;
        add->setAction([source] {
            if (const auto strong = source.lock())
                strong->addAction();
        });
        add->show();
        m_addTile = add;
        m_tiles.append(add);
    }
}
