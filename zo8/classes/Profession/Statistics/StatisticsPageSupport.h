#pragma once

// What the statistics screen and its pages share: the company they work
// on, member names, and the look of their labels and choice buttons.

#include <QString>

class Button;
class Label;
class ScrollView;
class QWidget;
class ViewController;

namespace StatisticsPageSupport {
// The shown name of a member in a company from the contact store; empty
// when the store has none (or the id is empty).
QString displayName(const QString &mid, const QString &coId);
// A page works on the company of its parent screen.
QString companyOf(const ViewController *page);
// A clear page holding a vertical scroll view, and its layout: the scroll
// view fills the page over content of the page's width and 640 high.
ScrollView *clearScrollPage(ViewController *page);
void fillWithScrollPage(ViewController *page, ScrollView *scrollView);
// White centred text over the backdrop.
Label *whiteLabel(QWidget *parent, int pixelSize, const QString &text = QString());
// A page or tab button: dim when not selected, lit when selected.
Button *choiceButton(const QString &title, QWidget *parent);
}
