/*
 * Builds and lays out one category row: icon, name and two thin lines made of plain coloured
 * widgets. The list tells the cell its place through placeLines, which stores it and lays the row
 * out again.
 */
#include "TypeListCell.h"

#include "UIKit/QVRScreen.h"
#include "UIKit/SettingColor.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

// Outside any namespace: the resource's initialiser is a global function.
static void initTypeListImages()
{
    Q_INIT_RESOURCE(TypeListImages);
}

namespace {
QWidget *line(QWidget *parent)
{
    auto *view = new QWidget(parent);
    // A plain child widget paints no background of its own without this, and the palette colour
    // below would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, SettingColor::colorWithIntegerValue(0xE1E1E1, 1.0));
    view->setPalette(palette);
    return view;
}
}  // namespace

QImage TypeListCell::defaultIcon()
{
    // Loaded once, on first use; the resource must be registered before the image is read from it.
    static const QImage icon = [] {
        initTypeListImages();
        return QImage(QStringLiteral(":/zo8/images/type_icon_default"));
    }();
    return icon;
}

TypeListCell::TypeListCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
    , m_icon(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_topLine(line(this))
    , m_separator(line(this))
{
    m_icon->setProperty("tag", 100);
    m_name->setProperty("tag", 101);
    m_topLine->setProperty("tag", 201);
    m_separator->setProperty("tag", 202);
    m_icon->setContentMode(ImageView::ContentMode::AspectFit);
    setSeparator(false, 0, QColor(), false);
}

void TypeListCell::placeLines(bool firstOfSection, bool lastOfSection)
{
    m_topLine->setVisible(firstOfSection);
    m_lastOfSection = lastOfSection;
    // The separator's geometry depends on m_lastOfSection, so a reused cell must be laid out again
    // at once.
    layoutSubviews();
}

void TypeListCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = height();
    m_icon->setGeometry(15, (h - 32) / 2, 32, 32);
    // 62 on the left plus 8 on the right make 70; qMax keeps a very narrow cell from getting a
    // negative width.
    m_name->setGeometry(62, 0, qMax(0, contentView()->width() - 70), h);
    m_topLine->setGeometry(0, 0, width(), 1);
    const int screen = QVRScreen::width();
    if (m_lastOfSection)
        m_separator->setGeometry(0, h - 1, screen, 1);
    else
        m_separator->setGeometry(62, h - 1, screen - 62, 1);
    m_topLine->raise();
    m_separator->raise();
}
