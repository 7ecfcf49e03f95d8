/*
 * Stateless helpers that let the statistics pages find their company and member names and share
 * one look. A page calls clearScrollPage once while it loads and fillWithScrollPage at each
 * resize. The widgets made here get the passed widget as Qt parent, which then owns and deletes
 * them.
 */
#include "StatisticsPageSupport.h"

#include "Core/Hub/ContactModuleProtocol.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace StatisticsPageSupport {

QString displayName(const QString &mid, const QString &coId)
{
    auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    const auto contacts = hub ? hub->contactModule() : nullptr;
    if (!contacts || mid.trimmed().isEmpty())
        return QString();
    const auto person = contacts->getContact(mid, coId);
    return person ? person->displayName : QString();
}

QString companyOf(const ViewController *page)
{
    // A page without a parent screen falls back to its own company id. The page itself must not be
    // null.
    const ViewController *parent = page->parentViewController();
    return UIViewControllerPelmo::coId(parent ? parent : page);
}

ScrollView *clearScrollPage(ViewController *page)
{
    page->setAttribute(Qt::WA_TranslucentBackground);
    page->setAutoFillBackground(false);
    page->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *scrollView = new ScrollView(page);
    scrollView->setShowsScrollIndicators(false);
    // Viewport and content view fill themselves separately from the page, so each has to stop
    // doing so for the backdrop to show through.
    scrollView->viewport()->setAutoFillBackground(false);
    scrollView->contentView()->setAutoFillBackground(false);
    return scrollView;
}

void fillWithScrollPage(ViewController *page, ScrollView *scrollView)
{
    scrollView->setGeometry(page->rect());
    // The height goes back to 640 at each call, so a page with taller content has to enlarge it
    // afterwards.
    scrollView->setContentSize(QSize(page->width(), 640));
}

Label *whiteLabel(QWidget *parent, int pixelSize, const QString &text)
{
    auto *label = new Label(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(pixelSize));
    label->setText(text);
    return label;
}

Button *choiceButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    // Alpha runs to 255, so the dim title is about two thirds opaque (170) and the selected
    // background about 18 percent (45).
    button->setTitleColor(QColor(255, 255, 255, 170));
    button->setTitleColor(Qt::white, Button::Selected);
    button->setBackgroundColor(QColor(255, 255, 255, 45), Button::Selected);
    button->setCornerRadius(4);
    button->setContentEdgeInsets(QMargins());
    return button;
}

}
