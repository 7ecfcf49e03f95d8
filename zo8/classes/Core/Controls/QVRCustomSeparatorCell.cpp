#include "QVRCustomSeparatorCell.h"

#include "UIKit/SettingColor.h"

#include "ui/TableView.h"

#include <QPainter>

namespace {

// Paints its colour itself: the application's style sheet overrides the
// palette a filled background would use, and the line did not show.
class SeparatorLine : public QWidget {
public:
    explicit SeparatorLine(QWidget *parent) : QWidget(parent) {}
    QColor colour;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
};

}  // namespace

QVRCustomSeparatorCell::QVRCustomSeparatorCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent), m_line(new SeparatorLine(this))
{
    m_line->setObjectName(QStringLiteral("separatorView"));
    m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVRCustomSeparatorCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    QColor colour = SettingColor::colorWithIntegerValue(0xE1E1E1, 1.0);
    for (QWidget *p = parentWidget(); p; p = p->parentWidget()) {
        if (auto *table = qobject_cast<TableView *>(p)) {
            if (table->separatorColor().isValid())
                colour = table->separatorColor();
            break;
        }
    }
    auto *line = static_cast<SeparatorLine *>(m_line);
    // Every configuration lays the row out again; a palette set anew
    // resolves against the parents' each time, so only a new colour is set.
    const QBrush &window = line->palette().brush(QPalette::Window);
    if (line->colour != colour || !line->palette().isBrushSet(QPalette::Active, QPalette::Window)
        || window.style() != Qt::SolidPattern || window.color() != colour) {
        line->colour = colour;
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, colour);
        line->setPalette(palette);
        line->update();
    }
    line->setGeometry(0, height() - 1, width(), 1);
    line->show();
    line->raise();
}
