// What the screen shows a hand: the layers over it, its widgets by identity
// on the map, and which of them the pick falls on.

#include "MonkeyDriverSupport.h"
#include "MonkeyJournal.h"

using namespace MonkeyDriverSupport;

AlertView *MonkeyDriver::alertOnTop() const
{
    return monkeyOnTop(m_window.data(), ScreenTestHelpers::visibleAlert(m_window));
}

ActionSheet *MonkeyDriver::sheetOnTop() const
{
    return monkeyOnTop(m_window.data(), ScreenTestHelpers::visibleActionSheet(m_window));
}

QWidget *MonkeyDriver::menuShown() const
{
    if (!m_window)
        return nullptr;
    // One fading out after a choice is going: its rows take no taps, and a
    // tap there taught the map that they lead nowhere.
    for (auto *menu : m_window->findChildren<QVRShortcutsPupopViewController *>())
        if (menu->isVisible() && menu->show())
            return menu;
    return nullptr;
}

QWidget *MonkeyDriver::menuFading() const
{
    if (!m_window)
        return nullptr;
    for (auto *menu : m_window->findChildren<QVRShortcutsPupopViewController *>())
        if (menu->isVisible() && !menu->show())
            return menu;
    return nullptr;
}

QList<QWidget *> MonkeyDriver::touchablesOn(QWidget *top) const
{
    // A bar's menu takes its own rows: while it fades in, the screen under
    // it still answers, but a hand aims at the menu it just opened, and
    // the screen's widgets are already known under the screen's own place.
    if (top == m_window)
        if (QWidget *menu = menuShown())
            return MonkeyAim::touchables(top, menu);
    QList<QWidget *> all = MonkeyAim::touchables(top);
    // The rows of one fading out are no widgets of the screen under it.
    if (QWidget *fading = top == m_window ? menuFading() : nullptr)
        all.removeIf([fading](QWidget *w) { return fading->isAncestorOf(w); });
    return all;
}

QString MonkeyDriver::placeKey() const
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return QString::fromLatin1(popup->metaObject()->className());
    if (QWidget *modal = QApplication::activeModalWidget())
        return QString::fromLatin1(modal->metaObject()->className());
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    const QString screen = top ? monkeyScreenPlace(top) : QStringLiteral("(none)");
    if (AlertView *alert = alertOnTop())
        return screen + QStringLiteral(" > AlertView[") + alert->buttonTitles().join(QLatin1Char('/')) + QLatin1Char(']');
    if (sheetOnTop())
        return screen + QStringLiteral(" > ActionSheet[") + sheetOnTop()->buttonTitles().join(QLatin1Char('/'))
               + QLatin1Char(']');
    // The menu of a bar's "+", laid over the screen.
    if (QWidget *menu = menuShown())
        return screen + QStringLiteral(" > ") + QString::fromLatin1(menu->metaObject()->className());
    // An overlay laid on the window above the screens.
    if (m_window) {
        const QObjectList layers = m_window->children();
        for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
            auto *layer = qobject_cast<QWidget *>(*it);
            if (!layer || !layer->isVisible() || layer->isWindow() || layer->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            if (layer == m_window->topViewController() || qobject_cast<ViewController *>(layer))
                break;
            if (layer->inherits("ProgressHUD"))
                continue;
            return screen + QStringLiteral(" > ") + QString::fromLatin1(layer->metaObject()->className());
        }
    }
    return screen;
}

QString MonkeyDriver::placeUnder() const
{
    if (!m_window)
        return QString();
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    if (!top)
        return QString();
    // A sheet, alert, menu or pop-up goes first: the screen itself.
    const QString here = placeKey();
    if (here.contains(QStringLiteral(" > ")) || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return monkeyScreenPlace(top);
    NavigationController *nav = top->navigationController();
    if (!nav || nav->viewControllers().size() < 2 || m_window->topViewController() != m_window->rootViewController())
        return QString();
    const QList<ViewController *> stack = nav->viewControllers();
    return monkeyScreenPlace(stack.at(stack.size() - 2));
}

bool MonkeyDriver::busyShown() const
{
    if (!m_window)
        return false;
    for (ProgressHUD *hud : m_window->findChildren<ProgressHUD *>())
        if (hud->isVisible() && hud->mode() != ProgressHUD::Mode::Text)
            return true;
    return false;
}

int MonkeyDriver::layerDepth() const
{
    if (!m_window)
        return 0;
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    NavigationController *nav = top ? top->navigationController() : nullptr;
    int depth = nav ? int(nav->viewControllers().size()) : 1;
    if (m_window->topViewController() != m_window->rootViewController())
        depth += 100;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        depth += 1;
    // A sheet, alert, menu or overlay over the screen.
    if (placeKey().contains(QStringLiteral(" > ")))
        depth += 1;
    return depth;
}

QStringList MonkeyDriver::identities(const QList<QWidget *> &all, QStringList *keys) const
{
    QStringList out;
    QHash<QString, int> alike;
    // A list's own cell, by its place in the list.
    const auto rowOf = [](QWidget *widget, QString *kind) -> std::optional<IndexPath> {
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            const QMetaObject *meta = w->metaObject();
            if (auto *cell = qobject_cast<TableViewCell *>(w); cell && meta != &TableViewCell::staticMetaObject) {
                *kind = QString::fromLatin1(meta->className());
                return cell->indexPath();
            }
            if (auto *item = qobject_cast<CollectionViewCell *>(w); item && meta != &CollectionViewCell::staticMetaObject) {
                *kind = QString::fromLatin1(meta->className());
                return item->indexPath();
            }
            if (w->isWindow())
                break;
        }
        return std::nullopt;
    };
    // The conversations reorder as messages come: a row is known by its
    // title there.
    ViewController *screen = ScreenTestHelpers::topScreen(m_window);
    // So do the home tab's groups, and the work bench's entries change
    // between its grid and its list as they are arranged.
    const bool byTitle = screen
                         && (screen->inherits("PelmoMessageViewController") || screen->inherits("PelmoViewController")
                             || screen->inherits("WorkViewController"))
                         && !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
    // A message centre's rows name their sender: one colleague's praise,
    // reply and application to join a discussion are rows of other kinds,
    // told apart by what the row says he did, each kind its own alike rows
    // (two praises that led to the post closed every other row, the join
    // applications' among them).
    const bool byDeed = byTitle && screen->inherits("PelmoMessageViewController");
    for (QWidget *widget : all) {
        QString base;
        QString kind;
        // The rows of a list of one kind, and the buttons on them: by place;
        // the map takes a few of them as all of them when they lead alike.
        if (const std::optional<IndexPath> row = rowOf(widget, &kind)) {
            const bool isCell = QString::fromLatin1(widget->metaObject()->className()) == kind;
            base = QStringLiteral("%1 s%2%3|%4")
                       .arg(kind)
                       .arg(row->section)
                       .arg(isCell ? QString()
                                   : QLatin1Char(' ') + QString::fromLatin1(widget->metaObject()->className())
                                         + QLatin1Char('.') + widget->objectName())
                       .arg(byTitle ? QLatin1Char('t') + monkeyRowTitle(widget)
                                    : QLatin1Char('r') + QString::number(row->row));
            if (byDeed)
                base.insert(base.indexOf(QLatin1Char('|')), QStringLiteral(" ~") + monkeyRowDeed(widget));
        } else if (auto *cell = qobject_cast<TableViewCell *>(widget);
                   cell && widget->metaObject() == &TableViewCell::staticMetaObject
                   && !cell->textLabel()->text().isEmpty()) {
            // A detail's row by its title ("手机"), not what it holds: the
            // same row of the next colleague is the same row.
            base = QStringLiteral("TableViewCell \"%1\"").arg(cell->textLabel()->text().simplified().left(40));
        } else if (const QString caption = monkeyValueRowCaption(widget); !caption.isEmpty()) {
            base = QStringLiteral("TableViewCell \"%1\"").arg(caption);
        } else if (qobject_cast<TabBar *>(widget)) {
            // Its badge counts the unread messages: the same bar.
            base = QStringLiteral("TabBar");
        } else {
            base = monkeyStable(MonkeyAim::describe(widget));
        }
        if (keys)
            keys->append(base.contains(QLatin1Char('|')) ? MonkeyAim::describe(widget) : base);
        const int n = alike[base]++;
        out << (n ? base + QLatin1Char('#') + QString::number(n) : base);
    }
    return out;
}

void MonkeyDriver::noteVisit(const QString &place)
{
    if (place == m_visitPlace)
        return;
    m_visitPlace = place;
    m_visitFilled.clear();
    m_pagedOn = 0;
    m_vainNoted = false;
}

QWidget *MonkeyDriver::choose(const QList<QWidget *> &all, double pick, double fresh)
{
    // Mostly what the map has not had a finger on yet, a list's first row
    // before its others, so that a run goes deep; still by the seed.
    const QString place = placeKey();
    // Labels find a step's widget again; keys tell a text tried elsewhere.
    QStringList keys;
    const QStringList ids = identities(all, &keys);
    QStringList labels;
    for (QWidget *widget : all)
        labels << MonkeyAim::describe(widget);
    // A long form run on a page that shows rows never seen is something
    // new, as a screen is: the stretch ran dry on the cost project form's
    // fields a row before its speciality.
    if (m_visitPlace == place && m_pagedOn > 0 && m_map.unseenCount(place, ids) > 0
        && std::any_of(all.cbegin(), all.cend(), [](QWidget *w) { return MonkeyAim::isField(w); }))
        m_lastNewAt = m_played;
    m_map.see(place, ids, keys);
    noteRevealed(place, ids);
    reopenTwins(place, all, ids);
    reopenForForm(place, all, ids);
    reopenForPage(place, ids);
    reopenChanged(place, all, ids);
    reopenForTicks(place, all, ids);
    // Open ones, then among them a list's first rows, and a text never
    // tried on any place before one tried elsewhere.
    QList<int> open;
    QList<int> first;
    QList<int> novel;
    QList<int> firstNovel;
    // A form's empty fields never tried before its buttons, as a hand
    // fills it first.
    QList<int> fields;
    // Those tried before, filled again (once each time the form is shown,
    // as it comes empty again) only before what sends the form: refilled
    // at every visit, a long form's fields took most of the events of the
    // stretches routed to its rows out of sight.
    QList<int> refill;
    // The way out last: a screen is looked through before it is left.
    QList<int> leaving;
    // What sends a long form, once its rows below the fold were seen: the
    // cost project form was published before its speciality and units
    // were ever in sight.
    QList<int> sending;
    // A form's row around a field: a tap there only puts the cursor in the
    // field, which is tried as a field (on the cost project form they took
    // most of the taps the speciality's row was waiting for).
    QList<int> holders;
    const bool later = sendsLater(place, all, ids);
    // A row swiped to show its actions: a hand taps the one it swiped for
    // next (any other tap closes the row, and the swipe is not drawn again
    // on this place: the task's 移到, the member's 移动 and a discussion's
    // 标签 were missed by most runs so).
    QList<int> swiped;
    noteVisit(place);
    if (fresh < 0.9) {
        for (int i = 0; i < ids.size(); ++i) {
            if (const QString action = swipedFor(place, all.at(i)); !action.isEmpty() && !m_tappedActions.contains(action))
                swiped << i;
            if (monkeyEmptyField(all.at(i)) && !m_visitFilled.contains(ids.at(i)))
                (m_map.isOpen(place, ids.at(i)) ? fields : refill) << i;
            if (!m_map.isOpen(place, ids.at(i)))
                continue;
            if (monkeyLeaves(all.at(i))) {
                leaving << i;
                continue;
            }
            if (later && monkeySends(all.at(i))) {
                sending << i;
                continue;
            }
            if (monkeyHoldsField(all.at(i))) {
                holders << i;
                continue;
            }
            open << i;
            const bool isFirst = m_map.isFresh(place, ids.at(i));
            const bool isNovel = m_map.isNovel(keys.at(i));
            if (isFirst)
                first << i;
            if (isNovel)
                novel << i;
            if (isFirst && isNovel)
                firstNovel << i;
        }
    }
    int index = qMin(int(pick * all.size()), int(all.size()) - 1);
    for (const QList<int> *from : {&swiped, &fields, &firstNovel, &novel, &first, &open, &holders, &sending, &leaving}) {
        if (!from->isEmpty()) {
            index = from->at(qMin(int(pick * from->size()), int(from->size()) - 1));
            break;
        }
    }
    // Its pages found something open: they are run again on later visits.
    if (m_pagedOn > 0 && !m_vainNoted && (open.contains(index) || fields.contains(index) || holders.contains(index)))
        m_vainPagings.erase(place);
    if (!refill.isEmpty() && monkeySends(all.at(index)))
        index = refill.at(qMin(int(pick * refill.size()), int(refill.size()) - 1));
    if (fields.contains(index) || refill.contains(index))
        m_visitFilled.insert(ids.at(index));
    if (const QString action = swipedFor(place, all.at(index)); !action.isEmpty())
        m_tappedActions.insert(action);
    m_map.tried(place, ids.at(index), labels.at(index), keys.at(index));
    m_tappedWidgets[place + QLatin1Char('\n') + ids.at(index)] = all.at(index);
    m_tappedForms[place + QLatin1Char('\n') + ids.at(index)].insert(formOf(all, ids));
    m_reopenedForForm.erase(place + QLatin1Char('\n') + ids.at(index));
    if (monkeySends(all.at(index)))
        m_sentUnderTicks[place + QLatin1Char('\n') + ids.at(index)].insert(ticksOf(all, ids));
    if (ids.at(index).startsWith(QStringLiteral("TableViewCell \"")))
        m_tappedRows[place + QLatin1Char('\n') + ids.at(index)] =
            TappedRow{monkeyScreenOf(all.at(index)), MonkeyAim::describe(all.at(index))};
    if (!ids.at(index).contains(QLatin1Char('|')) && qobject_cast<QAbstractButton *>(all.at(index))
        && !monkeyLeaves(all.at(index)))
        m_reveal = Reveal{place, ids.at(index), QSet<QString>(ids.cbegin(), ids.cend()), m_played};
    m_lastPlace = place;
    m_lastWidget = ids.at(index);
    m_lastTapEvent = m_played;
    return all.at(index);
}

void MonkeyDriver::tapAimed(QWidget *top, QWidget *widget, QPointF at, const std::shared_ptr<Watch> &watch)
{
    ++m_aimed;
    if (watch && MonkeyAim::isPressable(widget)) {
        watch->target = widget;
        watch->where = topScreenName().section(QStringLiteral(" (stack"), 0, 0) + QStringLiteral(": ")
                       + MonkeyAim::describe(widget);
        watch->place = m_lastPlace;
        watch->widget = m_lastWidget;
        watch->before = MonkeyAim::look(m_window, stateSignature(), m_requestCount ? m_requestCount() : 0, widget);
    }
    // A press while the window still changes screens is dropped, as a
    // phone drops it: nothing is to follow it, so it is not watched.
    // So is one on a menu still fading out over the screen: it takes the
    // press, and what lay under it was not reached.
    const bool changing = m_window && (m_window->isChangingScreens() || (top == m_window && menuFading()));
    pressOn([top, at](QWidget *on) { return on == top ? at : QPointF(-1, -1); });
    if (watch && (!m_pressTop || changing))
        watch->before.reset();
    if (changing) {
        ++m_dropped;
        // It never reached the widget: still to be tried.
        if (!m_lastPlace.isEmpty())
            m_map.untried(m_lastPlace, m_lastWidget);
        m_lastPlace.clear();
    }
}

QString MonkeyDriver::swipedFor(const QString &place, QWidget *widget) const
{
    auto *button = widget->objectName() == QLatin1String("swipeAction") ? qobject_cast<Button *>(widget) : nullptr;
    const QString key = button ? place + QLatin1Char('|') + button->currentTitle() : QString();
    return m_swipedActions.contains(key) ? key : QString();
}

bool MonkeyDriver::allTried(const QList<QWidget *> &all, bool besidesWayOut)
{
    const QString place = placeKey();
    const QStringList ids = identities(all);
    reopenTwins(place, all, ids);
    reopenForForm(place, all, ids);
    reopenForPage(place, ids);
    const bool later = besidesWayOut && sendsLater(place, all, ids);
    for (int i = 0; i < ids.size(); ++i)
        if (m_map.isOpen(place, ids.at(i))
            && !(besidesWayOut
                 && (monkeyLeaves(all.at(i)) || qobject_cast<QScrollBar *>(all.at(i))
                     || (later && monkeySends(all.at(i))))))
            return false;
    return true;
}

bool MonkeyDriver::sendsLater(const QString &place, const QList<QWidget *> &all, const QStringList &ids) const
{
    if (m_listEnds.contains(place))
        return false;
    // Only a form: a list of rows of its own kind (messages, contacts) is
    // not read to its end before its bar is used.
    bool fields = false;
    for (QWidget *widget : all)
        fields = fields || MonkeyAim::isField(widget);
    QAbstractScrollArea *list = fields ? monkeyListOf(all, ids) : nullptr;
    QScrollBar *bar = list ? list->verticalScrollBar() : nullptr;
    return bar && bar->maximum() > bar->minimum() && bar->value() < bar->maximum();
}

void MonkeyDriver::noteRevealed(const QString &place, const QStringList &ids)
{
    // Read at the next aimed event on the same screen, once the tap's
    // change is drawn.
    const Reveal reveal = std::exchange(m_reveal, Reveal{});
    if (reveal.place != place || m_played - reveal.event > 2)
        return;
    std::set<QString> &shown = m_revealedBy[place + QLatin1Char('\n') + reveal.widget];
    for (const QString &id : ids)
        if (!reveal.before.contains(id))
            shown.insert(id);
}

void MonkeyDriver::reopenForPage(const QString &place, const QStringList &ids)
{
    constexpr int kPageReopens = 3;
    const QSet<QString> inSight(ids.cbegin(), ids.cend());
    for (const QString &id : ids) {
        const QString key = place + QLatin1Char('\n') + id;
        const auto it = m_revealedBy.find(key);
        if (it == m_revealedBy.end() || m_map.isOpen(place, id))
            continue;
        const bool hiddenOpen = std::any_of(it->second.cbegin(), it->second.cend(), [&](const QString &shown) {
            return !inSight.contains(shown) && m_map.isOpen(place, shown);
        });
        if (hiddenOpen && m_reopenedForPage[key] < kPageReopens) {
            ++m_reopenedForPage[key];
            m_map.untried(place, id);
        }
    }
}


void MonkeyDriver::reopenTwins(const QString &place, const QList<QWidget *> &all, const QStringList &ids)
{
    // The clock-in screen's "打卡" under "下班" is enabled once the one under
    // "上班" hid after its punch: without this it went as tried. A list's
    // rows are left out, as a list reuses its cells.
    for (int i = 0; i < ids.size() && i < all.size(); ++i) {
        if (ids.at(i).contains(QLatin1Char('|')))
            continue;
        const auto it = m_tappedWidgets.find(place + QLatin1Char('\n') + ids.at(i));
        if (it == m_tappedWidgets.end())
            continue;
        QWidget *tapped = it.value();
        if (!tapped) {
            m_tappedWidgets.erase(it);
            continue;
        }
        if (tapped == all.at(i) || tapped->isVisible())
            continue;
        ViewController *was = monkeyScreenOf(tapped);
        if (was && was == monkeyScreenOf(all.at(i))) {
            m_map.untried(place, ids.at(i));
            m_tappedWidgets.erase(it);
        }
    }
}

void MonkeyDriver::reopenChanged(const QString &place, const QList<QWidget *> &all, const QStringList &ids)
{
    // Not on a form: what a picker chose there changes its rows at every
    // choice, and the picker is seen already.
    if (std::any_of(all.cbegin(), all.cend(), [](QWidget *w) { return MonkeyAim::isField(w); }))
        return;
    for (int i = 0; i < ids.size() && i < all.size(); ++i) {
        const QString key = place + QLatin1Char('\n') + ids.at(i);
        const auto it = m_tappedRows.find(key);
        if (it == m_tappedRows.end() || m_reopenedForChange.count(key) || m_map.isOpen(place, ids.at(i)))
            continue;
        // One that did nothing, on another screen of the class: 会议主题
        // edits the title of a discussion he manages only, and tried on
        // another's, it went as tried on every one.
        const bool otherScreen = it->second.screen.data() != monkeyScreenOf(all.at(i));
        if (otherScreen && m_map.ledNowhere(place, ids.at(i))) {
            m_reopenedForChange.insert(key);
            m_map.untried(place, ids.at(i));
            continue;
        }
        if (!it->second.screen || otherScreen)
            continue;
        if (MonkeyAim::describe(all.at(i)) != it->second.shown) {
            m_reopenedForChange.insert(key);
            m_map.untried(place, ids.at(i));
        }
    }
}

QString MonkeyDriver::ticksOf(const QList<QWidget *> &all, const QStringList &ids)
{
    QStringList ticked;
    for (int i = 0; i < ids.size() && i < all.size(); ++i) {
        const auto *own = qobject_cast<Button *>(all.at(i));
        const auto *button = qobject_cast<QAbstractButton *>(all.at(i));
        if ((own && own->isSelected()) || (button && button->isCheckable() && button->isChecked()))
            ticked << ids.at(i);
        // A field left empty is part of it: the code login's 登录 tapped
        // before its code was typed was never tapped again.
        else if (monkeyEmptyField(all.at(i)))
            ticked << QLatin1Char('~') + ids.at(i);
    }
    ticked.sort();
    return ticked.join(QLatin1Char('\n'));
}

void MonkeyDriver::reopenForTicks(const QString &place, const QList<QWidget *> &all, const QStringList &ids)
{
    constexpr std::size_t kTicksTried = 2;
    const QString ticks = ticksOf(all, ids);
    for (int i = 0; i < ids.size() && i < all.size(); ++i) {
        const auto it = m_sentUnderTicks.find(place + QLatin1Char('\n') + ids.at(i));
        if (it == m_sentUnderTicks.end() || it->second.count(ticks) || it->second.size() >= kTicksTried)
            continue;
        m_map.untried(place, ids.at(i));
    }
}

QString MonkeyDriver::formOf(const QList<QWidget *> &all, const QStringList &ids)
{
    // The screen's own buttons, not its rows: an approval in progress shows
    // 撤回 or 同意/驳回, a decided one neither.
    QStringList buttons;
    for (int i = 0; i < ids.size() && i < all.size(); ++i)
        if (!ids.at(i).contains(QLatin1Char('|')) && qobject_cast<QAbstractButton *>(all.at(i)))
            buttons << ids.at(i);
    buttons.sort();
    buttons.removeDuplicates();
    return buttons.join(QLatin1Char('\n'));
}

void MonkeyDriver::reopenForForm(const QString &place, const QList<QWidget *> &all, const QStringList &ids)
{
    // The approval detail's menu holds 修改审批/知会人 only while the approval
    // is in progress: once its button had opened the sheet of a decided one,
    // it went as tried on every other approval. A few forms each, as a
    // form's buttons may name people too.
    constexpr std::size_t kFormsTried = 3;
    if (place.contains(QStringLiteral(" > ")))
        return;
    const QString form = formOf(all, ids);
    const QString layer = place + QStringLiteral(" > ");
    for (const QString &id : ids) {
        if (id.contains(QLatin1Char('|')) || !m_map.outcome(place, id).startsWith(layer))
            continue;
        const QString key = place + QLatin1Char('\n') + id;
        const std::set<QString> &forms = m_tappedForms[key];
        if (forms.count(form)) {
            // Tried on this form: closed again if it was opened for another.
            if (m_reopenedForForm.erase(key))
                m_map.triedAgain(place, id);
            continue;
        }
        if (forms.size() < kFormsTried && !m_map.isOpen(place, id)) {
            m_map.untried(place, id);
            m_reopenedForForm.insert(key);
        }
    }
}
