/*
 * Adds a block and a temporary tint to an ActionSheet from outside the class. The values for a
 * sheet live in a named child object, so they go when the sheet goes. The installed handler runs
 * the block and then restores the tint; a sheet destroyed without that restores it through its
 * destroyed signal. The tint is the highlight colour of the application palette, so it affects the
 * whole application while the sheet is up.
 */
#include "QVREventBlockActionSheet.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>

namespace {

// Without Q_OBJECT the type cannot be matched by findChild, so the object name identifies it.
class SheetValues : public QObject {
public:
    explicit SheetValues(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("qvr_sheet_values"));
    }
    QVREventBlockActionSheet::Block block;
    QColor defaultColor;
    bool restored = false;

    void restoreTint()
    {
        // Restores at most once, and does nothing when no default colour was given.
        if (restored || !defaultColor.isValid())
            return;
        restored = true;
        QVREventBlockActionSheet::setAppearanceTintColor(defaultColor);
    }
};

// Callers that only read pass create as false, so that asking about a sheet adds nothing to it.
SheetValues *valuesOf(ActionSheet *sheet, bool create)
{
    if (auto *values = sheet->findChild<SheetValues *>(QStringLiteral("qvr_sheet_values"), Qt::FindDirectChildrenOnly))
        return values;
    return create ? new SheetValues(sheet) : nullptr;
}

void addBlock(ActionSheet *sheet, QVREventBlockActionSheet::Block block)
{
    SheetValues *values = valuesOf(sheet, true);
    // A sheet holds one block; a new one replaces the last.
    values->block = std::move(block);
    QPointer<ActionSheet> guard(sheet);
    sheet->setHandler([guard](int index, const QString &title) {
        if (!guard)
            return;
        SheetValues *v = valuesOf(guard, false);
        if (!v)
            return;
        // Runs a copy, because the block may set another block on the sheet or destroy the sheet,
        // and either would otherwise free the function while it runs.
        const auto block = v->block;
        if (block)
            block(index, title);
        // Checked again, since the sheet may be gone after the block.
        if (guard) {
            if (SheetValues *after = valuesOf(guard, false))
                after->restoreTint();
        }
    });
}

void showIn(ActionSheet *sheet, QWidget *view)
{
    // Any widget in a window will do as the view, as only its window is passed on.
    sheet->show(view ? view->window() : nullptr);
}

} // namespace

QColor QVREventBlockActionSheet::appearanceTintColor()
{
    return QApplication::palette().color(QPalette::Highlight);
}

void QVREventBlockActionSheet::setAppearanceTintColor(const QColor &color)
{
    // Starts from the current palette, so the other colours are kept.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, color);
    QApplication::setPalette(palette);
}

void QVREventBlockActionSheet::showInView(ActionSheet *sheet, QWidget *view, Block block)
{
    if (!sheet)
        return;
    showIn(sheet, view);
    addBlock(sheet, std::move(block));
}

void QVREventBlockActionSheet::showFromToolbar(ActionSheet *sheet, QWidget *toolbar, Block block)
{
    showInView(sheet, toolbar, std::move(block));
}

void QVREventBlockActionSheet::showFromTabBar(ActionSheet *sheet, QWidget *tabBar, Block block)
{
    showInView(sheet, tabBar, std::move(block));
}

void QVREventBlockActionSheet::showFromRect(ActionSheet *sheet, const QRect &rect, QWidget *view, bool animated,
                                            Block block)
{
    Q_UNUSED(rect)
    Q_UNUSED(animated)
    showInView(sheet, view, std::move(block));
}

void QVREventBlockActionSheet::showInViewTinted(ActionSheet *sheet, QWidget *view, const QColor &tintColor,
                                                const QColor &defaultColor, Block block)
{
    if (!sheet)
        return;
    // The overload without a block does the tinting and showing; this one then adds the handler.
    showInViewTinted(sheet, view, tintColor, defaultColor);
    addBlock(sheet, std::move(block));
}

void QVREventBlockActionSheet::showInViewTinted(ActionSheet *sheet, QWidget *view, const QColor &tintColor,
                                                const QColor &defaultColor)
{
    if (!sheet)
        return;
    // Both colours are required: without a default there would be nothing to go back to, so the
    // sheet is shown untinted.
    if (tintColor.isValid() && defaultColor.isValid()) {
        // Applied before the sheet is shown, so it comes up in the new colour.
        setAppearanceTintColor(tintColor);
        SheetValues *values = valuesOf(sheet, true);
        values->defaultColor = defaultColor;
        // However the sheet goes, the application gets its tint back.
        QPointer<SheetValues> guard(values);
        // The colour is captured by value, so it can be restored even if the values object is
        // already gone. A later setDefautColor does not change it here.
        QObject::connect(sheet, &QObject::destroyed, qApp, [guard, defaultColor] {
            // The values die with the sheet; restore unless a button did.
            if (!guard || !guard->restored)
                setAppearanceTintColor(defaultColor);
        });
    }
    showIn(sheet, view);
}

void QVREventBlockActionSheet::setBlock(ActionSheet *sheet, Block block)
{
    if (sheet)
        addBlock(sheet, std::move(block));
}

QVREventBlockActionSheet::Block QVREventBlockActionSheet::getBlock(ActionSheet *sheet)
{
    SheetValues *values = sheet ? valuesOf(sheet, false) : nullptr;
    // An empty block stands for a null sheet or one without values.
    return values ? values->block : Block();
}

// This colour is applied after a button's block runs, even if the sheet was shown without a tint.
void QVREventBlockActionSheet::setDefautColor(ActionSheet *sheet, const QColor &color)
{
    if (sheet)
        valuesOf(sheet, true)->defaultColor = color;
}

QColor QVREventBlockActionSheet::defautColor(ActionSheet *sheet)
{
    SheetValues *values = sheet ? valuesOf(sheet, false) : nullptr;
    // An invalid colour means that none was set.
    return values ? values->defaultColor : QColor();
}
