#include "PlacePoiCell.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "PlaceImages.h"

#include "services/PlaceSearch.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
Label *makeLabel(QWidget *parent, int pixelSize, const QColor &colour)
{
    auto *label = new Label(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setTextFont(font);
    label->setTextColor(colour);
    return label;
}
}  // namespace

PlacePoiCell::PlacePoiCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, identifier(), parent),
      m_mark(new ImageView(contentView())),
      m_name(makeLabel(contentView(), 15, QColor(0x33, 0x33, 0x33))),
      m_address(makeLabel(contentView(), 12, QColor(0x99, 0x99, 0x99)))
{
    m_mark->setContentMode(ImageView::ContentMode::Center);
}

QString PlacePoiCell::shownName(const PlacePoi &poi)
{
    if (!poi.name.isEmpty() && poi.name != poi.address)
        return poi.name;
    return PelmoAddressModel::placeholderName();
}

void PlacePoiCell::configure(const PlacePoi &poi, bool firstRow, bool checked)
{
    setAccessoryType(checked ? AccessoryType::Checkmark : AccessoryType::None);
    m_name->setText(shownName(poi));
    m_address->setText(poi.address);
    m_mark->setPixmap(PlaceImages::pixmap(firstRow ? QStringLiteral("dm_img_location_down@2x.png")
                                                   : QStringLiteral("dm_img_location_normal@2x.png")));
}

void PlacePoiCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_mark->setGeometry(10, 19, 22, 22);
    m_name->setGeometry(42, 10, w - 52, 20);
    m_address->setGeometry(42, 32, w - 52, 18);
}

SearchPlaceResultTableViewCell::SearchPlaceResultTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, identifier(), parent),
      m_name(makeLabel(contentView(), 15, QColor(0x33, 0x33, 0x33))),
      m_address(makeLabel(contentView(), 12, QColor(0x99, 0x99, 0x99)))
{
}

void SearchPlaceResultTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_name->setGeometry(15, 10, w - 25, 20);
    m_address->setGeometry(15, 32, w - 25, 18);
}
