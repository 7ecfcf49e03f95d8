#include "UIStyle.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

static void initUiResources()
{
    // The library is static: its resources are registered by hand.
    Q_INIT_RESOURCE(zo_ui);
}

void UIStyle::ensureInstalled()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    initUiResources();
    QApplication::setFont(font(15));
    QFile sheet(QStringLiteral(":/zo/ui/style.qss"));
    if (sheet.open(QIODevice::ReadOnly)) {
        const QString ownSheet = QString::fromUtf8(sheet.readAll());
        if (auto *app = qobject_cast<QApplication *>(qApp))
            app->setStyleSheet(ownSheet + QLatin1Char('\n') + app->styleSheet());
    }
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, tintColor());
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::PlaceholderText, QColor(0xC7, 0xC7, 0xCD));
    QApplication::setPalette(palette);
}

QColor UIStyle::tintColor() { return QColor(0x00, 0x7A, 0xFF); }
QColor UIStyle::navigationBarColor() { return QColor(0x2F, 0x84, 0xE4); }
QColor UIStyle::groupedBackgroundColor() { return QColor(0xEF, 0xEF, 0xF4); }
QColor UIStyle::separatorColor() { return QColor(0xC8, 0xC7, 0xCC); }
QColor UIStyle::cellHighlightColor() { return QColor(0xD9, 0xD9, 0xD9); }
QColor UIStyle::secondaryTextColor() { return QColor(0x8E, 0x8E, 0x93); }
QColor UIStyle::destructiveColor() { return QColor(0xFF, 0x3B, 0x30); }
QColor UIStyle::badgeColor() { return QColor(0xFF, 0x3B, 0x30); }
QColor UIStyle::tabBarColor() { return QColor(0xF7, 0xF7, 0xF7); }
QColor UIStyle::tabBarTintColor() { return tintColor(); }
QColor UIStyle::tabBarUnselectedColor() { return QColor(0x92, 0x92, 0x92); }

QFont UIStyle::font(qreal pointSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"),
                   QStringLiteral("Noto Color Emoji")});
    f.setPixelSize(qMax(1, qRound(pointSize)));
    f.setBold(bold);
    return f;
}

int UIStyle::textWidth(const QFont &font, const QString &text)
{
    return qCeil(QFontMetricsF(font).horizontalAdvance(text));
}

QString UIStyle::fittedText(const QFont &font, const QString &text, int width, Qt::TextElideMode mode)
{
    if (textWidth(font, text) <= width)
        return text;
    return QFontMetrics(font).elidedText(text, mode, qMax(0, width));
}

QIcon UIStyle::icon(const QString &name)
{
    ensureInstalled();
    const QString path = QStringLiteral(":/zo/ui/icons/%1.svg").arg(name);
    if (!QFile::exists(path))
        return QIcon();
    return QIcon(path);
}

QPixmap UIStyle::iconPixmap(const QString &name, const QSize &size, const QColor &color)
{
    ensureInstalled();
    QSvgRenderer renderer(QStringLiteral(":/zo/ui/icons/%1.svg").arg(name));
    if (!renderer.isValid())
        return QPixmap();
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return color.isValid() ? tinted(pixmap, color) : pixmap;
}

QPixmap UIStyle::tinted(const QPixmap &pixmap, const QColor &color)
{
    if (pixmap.isNull())
        return pixmap;
    QPixmap out(pixmap.size());
    out.setDevicePixelRatio(pixmap.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}
