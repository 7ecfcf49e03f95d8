/*
 * Draws the two kinds of place row, one with a mark picture and one without. Both take their
 * labels from makeLabel and their line boxes from placeLines, so name and address sit at the same
 * heights in either list. Fonts, boxes and rowHeight start from the same two pixel sizes, so the
 * row grows along with its text.
 */
#include "PlacePoiCell.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "PlaceImages.h"

#include "utils/ChosenFontScale.h"

#include "services/PlaceSearch.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

namespace {
constexpr int kNamePixels = 15;
constexpr int kAddressPixels = 12;

// The font before the chosen scale: makeLabel scales it, while the height helpers pass it to
// ChosenFontScale::grown unscaled.
QFont standardFont(int pixelSize)
{
    return UIStyle::font(pixelSize);
}

Label *makeLabel(QWidget *parent, int pixelSize, const QColor &colour)
{
    auto *label = new Label(parent);
    label->setTextFont(ChosenFontScale::scaled(standardFont(pixelSize)));
    label->setTextColor(colour);
    return label;
}

// The name's and the address's boxes, 20 and 18 high at the standard size,
// grown by what their lines grow.
int nameHeight()
{
    return ChosenFontScale::grown(20, standardFont(kNamePixels));
}

int addressHeight()
{
    return ChosenFontScale::grown(18, standardFont(kAddressPixels));
}

void placeLines(Label *name, Label *address, int left, int width)
{
    name->setGeometry(left, 10, width, nameHeight());
    // At the standard size the name takes 10 to 30 and the address 32 to 50, which leaves 10 free
    // below in a row of 60.
    address->setGeometry(left, 12 + nameHeight(), width, addressHeight());
}
}  // namespace

int PlacePoiCell::rowHeight()
{
    // Adds only the growth: boxes of 25 and 21 give 60 + 5 + 3 = 68.
    return kStandardHeight + (nameHeight() - 20) + (addressHeight() - 18);
}

PlacePoiCell::PlacePoiCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, identifier(), parent),
      m_mark(new ImageView(contentView())),
      m_name(makeLabel(contentView(), kNamePixels, QColor(0x33, 0x33, 0x33))),
      m_address(makeLabel(contentView(), kAddressPixels, QColor(0x99, 0x99, 0x99)))
{
    m_mark->setContentMode(ImageView::ContentMode::Center);
}

QString PlacePoiCell::shownName(const PlacePoi &poi)
{
    // The address has its own line, so a name equal to it would show the same text twice.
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
    m_mark->setGeometry(10, (contentView()->height() - 22) / 2, 22, 22);
    // The text starts 10 after the mark and ends at 42 + (w - 52), 10 short of the right edge.
    placeLines(m_name, m_address, 42, w - 52);
}

SearchPlaceResultTableViewCell::SearchPlaceResultTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, identifier(), parent),
      m_name(makeLabel(contentView(), kNamePixels, QColor(0x33, 0x33, 0x33))),
      m_address(makeLabel(contentView(), kAddressPixels, QColor(0x99, 0x99, 0x99)))
{
}

void SearchPlaceResultTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // Without a mark the text starts at 15, with the same 10 left on the right.
    placeLines(m_name, m_address, 15, w - 25);
}
