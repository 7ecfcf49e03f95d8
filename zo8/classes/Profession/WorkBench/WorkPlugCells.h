#pragma once

// The work-bench cells: the grid cell (seven or more entries, and the plug
// management screen), the list row (up to six entries) and the last row
// with the help-centre and entry-settings buttons. Badge state as the entry
// keeps it: -1 a dot, a positive value its number, 0 nothing.

#include "ui/CollectionViewCell.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class BadgeView;
class Button;
class ImageView;
class Label;
class PelmoModulePlugData;

namespace WorkPlugCellIdentifiers {
inline constexpr const char *kGrid = "WorkPlugInCollectionViewCell";
inline constexpr const char *kList = "WorkPlugInLessQuantityCollectionViewCell";
inline constexpr const char *kAssist = "WorkPlugAssistCenterViewCell";
}

// A plain view filled with one colour (separators, bands, headers).
QWidget *workBenchColouredView(QWidget *parent, const QColor &color);
// Width of the entry grid for a screen width: four cells edge to edge.
int workBenchGridWidth(int screenWidth);

// The entries' names, as their cells show them.
QStringList workPlugNames(const QList<std::shared_ptr<PelmoModulePlugData>> &plugs);

// The icon of an entry: the built-in image of its feature, else the picture
// at its logo address.
void setWorkPlugIcon(ImageView *view, const PelmoModulePlugData &plug);

class WorkPlugInLessQuantityCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
public:
    explicit WorkPlugInLessQuantityCollectionViewCell(QWidget *parent = nullptr);
    ImageView *mLogo = nullptr;
    Label *name = nullptr;
    BadgeView *badge = nullptr;
    BadgeView *redBadge = nullptr;
    void setBadgeValue(int value);
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class WorkPlugInCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr int kFillerTag = 200;

    explicit WorkPlugInCollectionViewCell(QWidget *parent = nullptr);
    ImageView *mLogo = nullptr;
    Label *name = nullptr;
    QWidget *topView = nullptr;
    QWidget *leftView = nullptr;
    QWidget *bottomView = nullptr;
    ImageView *editBtn = nullptr;
    BadgeView *badge = nullptr;
    BadgeView *redBadge = nullptr;
    QWidget *topLine = nullptr;
    QWidget *leftLine = nullptr;
    QWidget *bottomLine = nullptr;
    QWidget *rightLine = nullptr;
    int logoY = 16;
    int nameTop = 8;

    void setBadgeValue(int value);
    // The cells' height for a designed one: higher where a name at the
    // chosen size needs its second line; never below `standard`.
    static int heightFor(int standard, int width, const QStringList &names);
    bool showEditRect() const { return m_showEditRect; }
    void setShowEditRect(bool show);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_showEditRect = false;
    int m_tag = 0;
};

class WorkPlugAssistCenterViewCell;

class WorkPlugAssistCenterViewCellDelete {
public:
    virtual ~WorkPlugAssistCenterViewCellDelete() = default;
    virtual void assistCenterBut(WorkPlugAssistCenterViewCell *cell) { Q_UNUSED(cell) }
    virtual void functionSettingBut(WorkPlugAssistCenterViewCell *cell) { Q_UNUSED(cell) }
};

class WorkPlugAssistCenterViewCell : public CollectionViewCell {
    Q_OBJECT
public:
    explicit WorkPlugAssistCenterViewCell(QWidget *parent = nullptr);
    // Weak: a delegate that went is not called.
    void setAssistCenterDelete(WorkPlugAssistCenterViewCellDelete *target, QObject *owner);
    void assistCenterAction();
    void functionSetting();
    Button *assistButton = nullptr;
    Button *settingButton = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WorkPlugAssistCenterViewCellDelete *m_target = nullptr;
    QPointer<QObject> m_owner;
};
