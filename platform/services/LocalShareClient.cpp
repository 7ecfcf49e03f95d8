/*
 * Keeps share settings behind a mutex, answers share requests with a "not installed" text, and
 * builds the platform menu as a sheet over a window. showShareMenu copies the settings, lays out
 * the buttons, computes the panel's height and only then places and shows the sheet. A choice goes
 * to the caller's selection callback and shares nothing by itself. Cancel or a press beside the
 * panel closes the sheet without calling back.
 */
#include "LocalShareClient.h"

#include "foundation/Dispatch.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Dims the window; a press outside the panel ends the menu silently.
class ShareSheet : public QWidget {
public:
    // panelOut must not be null; the caller fills the panel it receives and then calls placePanel.
    ShareSheet(QWidget *window, QWidget **panelOut) : QWidget(window)
    {
        setObjectName(QLatin1String(LocalShareClient::kSheetName));
        setGeometry(window->rect());
        m_panel = new QWidget(this);
        m_panel->setObjectName(QStringLiteral("sharePanel"));
        m_panel->setAttribute(Qt::WA_StyledBackground);
        // The #sharePanel selector keeps this background off the buttons inside the panel.
        m_panel->setStyleSheet(QStringLiteral("#sharePanel{background:#F4F4F4;}"));
        *panelOut = m_panel;
    }
    // The parameter hides the widget's own height(), hence this->. In a window 600 high, a panel
    // of 200 starts at y 400.
    void placePanel(int height) { m_panel->setGeometry(0, this->height() - height, width(), height); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 100));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_panel->geometry().contains(event->position().toPoint()))
            deleteLater();
        // Accepted in both cases, so a press never reaches the window underneath.
        event->accept();
    }

private:
    QWidget *m_panel;
};

}  // namespace

QString LocalShareClient::notInstalledText()
{
    // Shown to the user as the share's failure toast.
    return QStringLiteral("未安装分享所需的应用");
}

void LocalShareClient::setLogEnabled(bool) {}

void LocalShareClient::setAppKey(const QString &appKey)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_appKey = appKey;
}

void LocalShareClient::setPlatform(int platform, const PlatformKeys &keys)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Setting a platform again replaces its keys; isRegistered looks only at whether an entry
    // exists.
    m_platforms.insert(platform, keys);
}

bool LocalShareClient::isInstalled(int) const
{
    return false;
}

bool LocalShareClient::handleOpenURL(const QUrl &)
{
    // No platform app can have opened us.
    return false;
}

void LocalShareClient::share(int, const QString &, const QImage &, Completion completion)
{
    if (completion)
        dispatchMainAsync([completion] { completion(notInstalledText()); });
}

void LocalShareClient::setSharePlatforms(const QList<int> &platforms)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_menuPlatforms = platforms;
}

QList<int> LocalShareClient::sharePlatforms() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_menuPlatforms;
}

void LocalShareClient::setMenuSettings(const MenuSettings &settings)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_menuSettings = settings;
}

ShareClient::MenuSettings LocalShareClient::menuSettings() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_menuSettings;
}

void LocalShareClient::showShareMenu(QWidget *window, Selection selected)
{
    if (!window)
        return;
    // An earlier sheet is deleted from the event loop, while m_sheet moves to the new one right
    // away. Being a QPointer, it turns null by itself when its sheet goes.
    if (m_sheet)
        m_sheet->deleteLater();
    // Both getters take m_lock themselves, so it must not be held here.
    const QList<int> platforms = sharePlatforms();
    const MenuSettings settings = menuSettings();
    QWidget *panel = nullptr;
    auto *sheet = new ShareSheet(window, &panel);
    m_sheet = sheet;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(12);
    // The captions take the chosen text size; a key grows with its caption's
    // line, and the menu keeps four keys a row while the widest caption fits.
    const QFont captionFont = UIStyle::scaledFont(13);
    // If the normal line is 17 high and the scaled one 25, a key is 56 + 8 = 64; smaller text
    // never shrinks it below 56.
    const int keyHeight = 56 + qMax(0, QFontMetrics(captionFont).height() - QFontMetrics(UIStyle::font(13)).height());
    int widest = 0;
    for (int platform : platforms)
        widest = qMax(widest, UIStyle::textWidth(captionFont, platformName(platform)));
    // Measured on the sheet, since the panel gets its geometry only at the end; 32 is the two side
    // margins.
    const int room = panel->parentWidget()->width() - 32;
    int columns = 4;
    // With a sheet 375 wide, room is 343 and four columns give (343 - 36) / 4 = 76 each. A widest
    // caption of 80 needs 88, so it drops to three columns of 106. One column is the floor,
    // whatever the caption.
    while (columns > 1 && (room - (columns - 1) * 12) / columns < widest + 8)
        --columns;
    for (int i = 0; i < platforms.size(); ++i) {
        const int platform = platforms.at(i);
        auto *button = new QPushButton(platformName(platform), panel);
        button->setObjectName(QStringLiteral("sharePlatform%1").arg(platform));
        button->setMinimumHeight(keyHeight);
        button->setFont(captionFont);
        button->setStyleSheet(
            QStringLiteral("QPushButton{background:white;border:1px solid #DDDDDD;border-radius:6px;color:#333333;}"));
        // deleteLater keeps the sheet and this lambda alive while selected runs.
        QObject::connect(button, &QPushButton::clicked, sheet, [sheet, platform, selected] {
            sheet->deleteLater();
            if (selected)
                selected(platform, QVariant());
        });
        grid->addWidget(button, i / columns, i % columns);
    }
    // Rounds up: six platforms in four columns make (6 + 3) / 4 = 2 rows, and with 56-high keys
    // the height is 32 + 112 + 12 = 156. No platforms gives 0 rows, which puts cancel in row 0.
    const int rows = (int(platforms.size()) + columns - 1) / columns;
    int height = 32 + rows * keyHeight + qMax(0, rows - 1) * 12;
    if (settings.showCancel) {
        auto *cancel = new QPushButton(QStringLiteral("取消"), panel);
        cancel->setObjectName(QStringLiteral("shareCancel"));
        QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->deleteLater(); });
        grid->addWidget(cancel, rows, 0, 1, columns);
        // 44 for the cancel row and 12 for the spacing above it.
        height += 44 + 12;
    }
    sheet->placePanel(height);
    sheet->show();
    sheet->raise();
}

void LocalShareClient::shareMessage(int, const Message &, QObject *, Completion completion)
{
    // The message is not looked at; the outcome is the same as for share.
    if (completion)
        dispatchMainAsync([completion] { completion(notInstalledText()); });
}

bool LocalShareClient::isRegistered(int platform) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_platforms.contains(platform);
}

QString LocalShareClient::appKey() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_appKey;
}
