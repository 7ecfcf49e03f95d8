/*
 * Builds the cells of the work bench and the small helpers its screens share: coloured views, the
 * grid's width, entry names and entry icons. The list and grid cells turn one badge value into a
 * number or a dot, and put both badges back to 0 when they are reused. The grid cell also has an
 * edit frame, and its layout must agree with heightFor(), which works out the height before a cell
 * exists. The last-row cell forwards its two buttons to a delegate, but only while the delegate's
 * owner lives.
 */
#include "WorkPlugCells.h"

#include "utils/ChosenFontScale.h"

#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Controls/BadgeView.h"

#include "Image/CacheImageView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QGuiApplication>
#include <QScreen>

// Outside any namespace: the resource's initialiser is a global function.
static void initWorkBenchImages()
{
    // The initialiser of a local static runs once, so later calls cost only a check. The cell
    // constructors and setWorkPlugIcon() each call this, so whichever comes first registers the
    // images before a lookup by name.
    static const bool done = [] {
        Q_INIT_RESOURCE(WorkBenchImages);
        return true;
    }();
    Q_UNUSED(done)
}

namespace {
const QColor kNameColor(0x73, 0x73, 0x73);
const QColor kLineColor(0xE5, 0xE5, 0xE5);
const QColor kFrameColor(0x4A, 0x90, 0xE2);
constexpr int kNameLines = 2;
constexpr int kNameBelow = 4;  // room kept under a name's last line

// Half the cell's width, up to 40: a width of 80 gives 40, a width of 60 gives 30. heightFor() and
// resizeEvent() both use it, so measured and drawn icons agree.
int gridLogoSide(int width) { return qMin(40, width / 2); }

// A name's box: its designed line, or the lines the name takes in `width`.
int nameBoxHeight(const Label &name, int width)
{
    return qMax(ChosenFontScale::rounded(20), name.heightForWidth(width));
}

QWidget *line(QWidget *parent, const QColor &color)
{
    return workBenchColouredView(parent, color);
}

void applyBadge(BadgeView *badge, BadgeView *redBadge, int value)
{
    // Both badges are set on every call, so a change from dot to number clears the other one. With
    // -1 the dot gets -1 and the number 0; with 5 the dot gets 0 and the number 5.
    redBadge->setBadgeValue(value == -1 ? -1 : 0);
    badge->setBadgeValue(value == -1 ? 0 : value);
}
}

QWidget *workBenchColouredView(QWidget *parent, const QColor &color)
{
    auto *view = new QWidget(parent);
    // A plain QWidget paints its palette's Window colour only with this switched on.
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
    return view;
}

int workBenchGridWidth(int screenWidth)
{
    // Each cell is rounded up so that four leave no gap at the right: for 375 a cell is int(94.75)
    // = 94 and the grid 376, one more than the screen. At 320 the formula would give 324, hence
    // the exception. WorkBenchLayout::itemSize() uses the same cell width, so the two must change
    // together.
    return qMax(screenWidth, screenWidth == 320 ? 320 : 4 * int(80.0 * screenWidth / 320 + 1));
}

QStringList workPlugNames(const QList<std::shared_ptr<PelmoModulePlugData>> &plugs)
{
    // Null entries are skipped, so the result can be shorter than `plugs` and its indexes need not
    // match.
    QStringList names;
    for (const auto &plug : plugs)
        if (plug)
            names.append(plug->plugName);
    return names;
}

void setWorkPlugIcon(ImageView *view, const PelmoModulePlugData &plug)
{
    initWorkBenchImages();
    const QString builtIn = PelmoModulePlugData::builtInIconName(plug.moduleType());
    // A built-in image wins over a logo address; an entry with neither ends up with an empty
    // image.
    if (!plug.plugLogo.isEmpty() && builtIn.isEmpty()) {
        CacheImageView::setImageWithURL(view, plug.plugLogo);
        return;
    }
    // A reused cell may still wait for another entry's logo: forgetting the
    // address keeps its late answer off this entry's icon.
    CacheImageView::setCurrentURL(view, QVariant());
    view->setImage(builtIn.isEmpty() ? QImage() : PelmoImage::imageNamed(builtIn));
}

// ---- list row ----

WorkPlugInLessQuantityCollectionViewCell::WorkPlugInLessQuantityCollectionViewCell(QWidget *parent)
    : CollectionViewCell(QString::fromLatin1(WorkPlugCellIdentifiers::kList), parent)
{
    initWorkBenchImages();
    mLogo = new ImageView(contentView());
    mLogo->setContentMode(ImageView::ContentMode::AspectFit);
    name = new Label(contentView());
    name->setTextFont(ChosenFontScale::font(16));
    badge = BadgeView::initWithPosition(QPoint(0, 0), contentView());
    redBadge = BadgeView::initWithPosition(QPoint(0, 0), contentView());
    setBadgeValue(0);
}

void WorkPlugInLessQuantityCollectionViewCell::setBadgeValue(int value)
{
    applyBadge(badge, redBadge, value);
}

void WorkPlugInLessQuantityCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // Only the badge is reset here; icon and name stay until the next entry overwrites them.
    setBadgeValue(0);
}

void WorkPlugInLessQuantityCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    const int h = height();
    mLogo->setGeometry(15, (h - 30) / 2, 30, 30);
    // The name ends at width - 62, which leaves 12 before the number badge at width - 50.
    name->setGeometry(58, 0, width() - 120, h);
    badge->move(width() - 50, (h - 18) / 2);
    redBadge->move(width() - 40, (h - 10) / 2);
}

// ---- grid cell ----

WorkPlugInCollectionViewCell::WorkPlugInCollectionViewCell(QWidget *parent) : CollectionViewCell(QString::fromLatin1(WorkPlugCellIdentifiers::kGrid), parent)
{
    initWorkBenchImages();
    mLogo = new ImageView(contentView());
    mLogo->setContentMode(ImageView::ContentMode::AspectFit);
    name = new Label(contentView());
    name->setTextColor(kNameColor);
    name->setTextFont(ChosenFontScale::font(13));
    name->setTextAlignment(Qt::AlignCenter);
    // A name too wide for the cell wraps rather than losing its end.
    name->setNumberOfLines(kNameLines);
    // A new text may need another number of lines while the cell keeps its size, so Qt sends no
    // resize and the layout is run by hand.
    connect(name, &Label::textChanged, this, [this] { resizeEvent(nullptr); });
    topView = line(contentView(), kLineColor);
    leftView = line(contentView(), kLineColor);
    bottomView = line(contentView(), kLineColor);
    topLine = line(contentView(), kFrameColor);
    leftLine = line(contentView(), kFrameColor);
    bottomLine = line(contentView(), kFrameColor);
    rightLine = line(contentView(), kFrameColor);
    editBtn = new ImageView(contentView());
    badge = BadgeView::initWithPosition(QPoint(0, 0), contentView());
    redBadge = BadgeView::initWithPosition(QPoint(0, 0), contentView());
    editBtn->hide();
    // This runs the layout, which touches every child, so all of them must have been created by
    // now.
    setShowEditRect(false);
    setBadgeValue(0);
}

void WorkPlugInCollectionViewCell::setBadgeValue(int value)
{
    applyBadge(badge, redBadge, value);
}

int WorkPlugInCollectionViewCell::heightFor(int standard, int width, const QStringList &names)
{
    // Asked for every item of a layout: the last answer is kept.
    static QString lastKey;
    static int lastHeight = 0;
    // The chosen font size is part of the key, so a change of size measures again. The separator
    // keeps the lists "ab", "c" and "a", "bc" apart.
    const QString key = QStringLiteral("%1 %2 %3 ").arg(standard).arg(width).arg(ChosenFontScale::size()) + names.join(QChar(0x1F));
    if (key == lastKey)
        return lastHeight;
    // The font and line limit must match those the constructor gives to `name`, or the height
    // would not fit the drawn text.
    Label measure;
    measure.setTextFont(ChosenFontScale::font(13));
    measure.setNumberOfLines(kNameLines);
    int tallest = 0;
    for (const QString &n : names) {
        measure.setText(n);
        // The 4 is the margin of 2 on either side of the name in resizeEvent().
        tallest = qMax(tallest, nameBoxHeight(measure, width - 4));
    }
    // The icon's and the name's offsets are the same in and out of edit mode.
    const int nameY = 10 + 6 + gridLogoSide(width) + 5;
    lastKey = key;
    // At width 80 the name starts at 10 + 6 + 40 + 5 = 61. A name 20 high needs 85, so a standard
    // of 90 stays; one 40 high raises the cell to 105.
    lastHeight = qMax(standard, nameY + tallest + kNameBelow);
    return lastHeight;
}

void WorkPlugInCollectionViewCell::setShowEditRect(bool show)
{
    m_showEditRect = show;
    // These replace the initial values from the class. heightFor() repeats them as plain numbers,
    // so a change here needs the same change there.
    logoY = 10;
    nameTop = 5;
    for (QWidget *edge : {topLine, leftLine, bottomLine, rightLine})
        edge->setVisible(show);
    resizeEvent(nullptr);
}

void WorkPlugInCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    setBadgeValue(0);
    editBtn->hide();
    setShowEditRect(false);
    m_tag = 0;
}

void WorkPlugInCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    // Calls from setShowEditRect() and from a text change pass null; the base class gets only real
    // events.
    if (event)
        CollectionViewCell::resizeEvent(event);
    const int w = width(), h = height();
    // One physical pixel.
    const qreal scale = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    // At a ratio of 3 the 0.33 rounds to 0 and is raised to 1, since a line of width 0 would
    // vanish.
    const int px = qMax(1, qRound(1.0 / scale));
    const int logo = gridLogoSide(w);
    mLogo->setGeometry((w - logo) / 2, logoY + 6, logo, logo);
    name->setGeometry(2, logoY + 6 + logo + nameTop, w - 4, nameBoxHeight(*name, w - 4));
    topView->setGeometry(0, 0, w, px);
    // This separator lies along the right edge, whereas leftLine of the edit frame lies along the
    // left.
    leftView->setGeometry(w - px, 0, px, h);
    bottomView->setGeometry(0, h - px, w, px);
    topLine->setGeometry(0, 0, w, px);
    bottomLine->setGeometry(0, h - px, w, px);
    leftLine->setGeometry(0, 0, px, h);
    rightLine->setGeometry(w - px, 0, px, h);
    const int edit = w <= 80 ? 10 : 6;
    editBtn->setGeometry(w - 20 - edit, edit, 20, 20);
    // (w + logo) / 2 is the icon's right edge. At width 80 that is 60, so the number starts at 52
    // and the dot at 56, both overlapping the icon's corner.
    badge->move((w + logo) / 2 - 8, logoY);
    redBadge->move((w + logo) / 2 - 4, logoY + 2);
}

// ---- last row ----

WorkPlugAssistCenterViewCell::WorkPlugAssistCenterViewCell(QWidget *parent) : CollectionViewCell(QString::fromLatin1(WorkPlugCellIdentifiers::kAssist), parent)
{
    initWorkBenchImages();
    assistButton = new Button(QStringLiteral("帮助中心"), contentView());
    assistButton->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("work_help_centre"))));
    settingButton = new Button(QStringLiteral("应用设置"), contentView());
    settingButton->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("work_plug_settings"))));
    for (Button *b : {assistButton, settingButton}) {
        b->setTitleColor(kNameColor);
        b->setTitleFont(ChosenFontScale::font(14));
        b->setImageTitleSpacing(6);
    }
    assistButton->setAction([this] { assistCenterAction(); });
    settingButton->setAction([this] { functionSetting(); });
}

void WorkPlugAssistCenterViewCell::setAssistCenterDelete(WorkPlugAssistCenterViewCellDelete *target, QObject *owner)
{
    // The target is a bare pointer and cannot tell when it dies. The owner must therefore be a
    // QObject that does not outlive it; WorkViewController passes itself for both.
    m_target = target;
    m_owner = owner;
}

void WorkPlugAssistCenterViewCell::assistCenterAction()
{
    if (m_target && m_owner)
        m_target->assistCenterBut(this);
}

void WorkPlugAssistCenterViewCell::functionSetting()
{
    if (m_target && m_owner)
        m_target->functionSettingBut(this);
}

void WorkPlugAssistCenterViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // The second button takes the remainder of an odd width: 375 splits into 187 and 188.
    const int half = width() / 2;
    assistButton->setGeometry(0, 0, half, height());
    settingButton->setGeometry(half, 0, width() - half, height());
}
