// Aimed taps: the pick among the widgets, what is typed into a field, and
// the watch for what a tap changed.

#include "MonkeyDriverSupport.h"
#include "MonkeyJournal.h"

using namespace MonkeyDriverSupport;

void MonkeyDriver::planAim(double pick, QPointF within, int holdMs)
{
    auto watch = std::make_shared<Watch>();
    auto field = std::make_shared<QPointer<QWidget>>();
    const bool held = holdMs > 100;
    push(holdMs, [this, pick, within, watch, field, held, holdMs] { aimOnce(pick, within, watch, field, held, holdMs, 0); });
    planRelease();
    // A field just tapped gets a few words, as a hand fills a form.
    push(0, [this, field, pick] {
        if (!*field || QApplication::focusWidget() != *field)
            return;
        typeInto(*field, pick);
    });
    planWatch(watch);
}

void MonkeyDriver::typeNow(const QString &text)
{
    for (const char32_t codePoint : text.toUcs4())
        key(monkeyKeyCode(codePoint), QString::fromUcs4(&codePoint, 1));
}

// What would edit the member's password (a word, a space, a backspace): a
// hand types that password there. Return, Tab and Escape still reach it.
bool MonkeyDriver::keepPassword()
{
    QWidget *focused = QApplication::focusWidget();
    if (!monkeyPasswordField(focused))
        return false;
    QPointer<QLineEdit> line(qobject_cast<QLineEdit *>(focused));
    push(20, [this, line] {
        if (!line || QApplication::focusWidget() != line)
            return;
        line->selectAll();
        typeNow(m_login.password);
    });
    return true;
}

void MonkeyDriver::typeInto(QWidget *field, double pick)
{
    const QString text = monkeyTextFor(field, pick, m_login, &m_newNumbers);
    // A number or an address appended to the one a field holds is none: a
    // hand selects what is there and types over it.
    if (monkeyFormField(field))
        qobject_cast<QLineEdit *>(field)->selectAll();
    typeNow(text);
    // A search field gets the keyboard's search key after a word meant to
    // be looked up (the discussions and the companies are looked for only
    // then); the others filter as they are typed.
    const bool lookUp = text == kMonkeyDiscussionWord || text == kMonkeyCompanyNumber;
    for (QWidget *up = field->parentWidget(); lookUp && up; up = up->parentWidget())
        if (qobject_cast<SearchBar *>(up)) {
            if (QApplication::focusWidget() == field)
                key(Qt::Key_Return, QStringLiteral("\r"));
            break;
        }
}

void MonkeyDriver::aimOnce(double pick, QPointF within, const std::shared_ptr<Watch> &watch,
                           const std::shared_ptr<QPointer<QWidget>> &field, bool held, int holdMs, int tries)
{
    {
        QWidget *top = targetTop();
        if (!top)
            return;
        // A hand aims at a button once its layer stands: one tapped while
        // it still rose moved away under the finger (a screen presented
        // from an alert lost its bar's first tap so, and the map took the
        // button for one that does nothing).
        // So does it while the window changes screens (pushed, popped,
        // presented): a press then is dropped, and on the sanitizer build,
        // where changes take several times longer, one aimed press in ten
        // went so.
        if (tries < kMonkeyMovingAimWaits && (layerMoving() || m_window->isChangingScreens())) {
            m_steps.push_front(Step{holdMs, [this, pick, within, watch, field, held, holdMs, tries] {
                aimOnce(pick, within, watch, field, held, holdMs, tries + 1);
            }, SpendEvent});
            m_steps.push_front(Step{kMonkeyMovingAimMs, [] {}, SpendEvent});
            return;
        }
        // The last tap's screen came after its watch was over.
        if (m_lastTapEvent == m_played - 1 && !m_lastPlace.isEmpty())
            if (const QString now = placeKey(); now != m_lastPlace)
                m_map.led(m_lastPlace, m_lastWidget, now);
        if (atMainTabs())
            noteRoots();
        else if (atRoot())
            m_map.atRoot(placeKey(), MonkeyMap::kLoginRoot);
        const QString here = placeKey();
        if (!atRoot() && !m_lastPlace.isEmpty()) {
            // The last tap went on to a place seen before: what is left
            // there is a frontier of its own, reached along its route; this
            // stretch tries the rest of where it came from.
            // One with widgets open in a feature with screens left is as
            // good as a frontier, and here already: it is tried on.
            const bool worth = m_map.openCount(here) > 0 && m_placeWeight
                               && m_placeWeight(monkeyPlaceScreen(here)) > 1.0;
            if (m_lastTapEvent == m_played - 1 && here != m_lastPlace && m_map.wasSeen(here) && !worth
                && layerDepth() > m_lastDepth) {
                MonkeyJournal::shared().note(QStringLiteral("%1 was seen before: back").arg(here));
                m_lastPlace.clear();
                leaveOnce(0);
                return;
            }
            // Taps that keep changing the place on the spot (a picker's
            // days, a grid of options): the rest will mostly do so too.
            m_spotTaps = here == m_lastPlace && m_lastPressable ? m_spotTaps + 1 : (here == m_lastPlace ? m_spotTaps : 0);
            m_lastPressable = false;
            if (m_spotTaps >= kMonkeySpotTaps) {
                MonkeyJournal::shared().note(QStringLiteral("taps on %1 change it on the spot: back").arg(here));
                m_spotTaps = 0;
                m_lastPlace.clear();
                leaveOnce(0);
                return;
            }
        }
        const QList<QWidget *> all = touchablesOn(top);
        if (all.isEmpty()) {
            // A sheet or menu still coming in shows nothing to touch yet: a
            // hand waits for it, else the place would never be seen. One
            // that showed nothing at the last event too is standing: a
            // picture shown whole.
            const bool standing = m_emptyAimEvent == m_played - 1 && m_emptyAimPlace == placeKey();
            if (tries < kMonkeyEmptyAimWaits && !standing) {
                m_steps.push_front(Step{holdMs, [this, pick, within, watch, field, held, holdMs, tries] {
                    aimOnce(pick, within, watch, field, held, holdMs, tries + 1);
                }, SpendEvent});
                m_steps.push_front(Step{kMonkeyEmptyAimMs, [] {}, SpendEvent});
                return;
            }
            // Looked at, with nothing to touch: no frontier of unknown widgets.
            m_map.see(placeKey(), {}, {});
            m_emptyAimEvent = m_played;
            m_emptyAimPlace = placeKey();
            pressOn([this, within](QWidget *on) { return toLocal(on, within); });
            // A hand that tapped a picture shown whole waits to see it go:
            // the viewer closes on a tap only once no second tap follows,
            // and the next finger, sooner, made every tap a double one (a
            // zoom), so a viewer stayed for dozens of events.
            m_settleMs = QApplication::doubleClickInterval() + kMonkeySettleMs;
            return;
        }
        if (m_verbose)
            std::fprintf(stderr, "monkey: on %s, %d touchable, %d open\n", qPrintable(placeKey()), int(all.size()),
                         m_map.openCount(placeKey()));
        // Only the way out left in sight: a long form's rows below the fold
        // are looked at before it is taken (the way out goes last, and the
        // cost project form was left by its back before its lower rows,
        // the speciality and the units, were ever seen).
        const bool tried = allTried(all);
        const bool wayOutLeft = !tried && allTried(all, true);
        if (within.y() < 0.9 && (tried || wayOutLeft)) {
            // What is left open here is out of sight on its list: a hand
            // runs the list on a page (from the top again at its end).
            const QString place = placeKey();
            noteVisit(place);
            // So does one whose list was never run to its end: the rows of a
            // long form below the fold were never seen, so never open.
            QAbstractScrollArea *list = monkeyListOf(all, identities(all));
            QScrollBar *bar = list ? list->verticalScrollBar() : nullptr;
            if (!bar || bar->maximum() <= bar->minimum() || bar->value() >= bar->maximum())
                m_listEnds.insert(place);
            // With the way out in sight, only for rows out of sight: open
            // ones seen before or never seen at all.
            int openInSight = 0;
            if (wayOutLeft)
                for (const QString &id : identities(all))
                    openInSight += m_map.isOpen(place, id) ? 1 : 0;
            const bool runOn = m_map.openCount(place) > openInSight || !m_listEnds.contains(place);
            if (runOn && m_pagedOn >= kMonkeyPagesPerVisit && !m_vainNoted) {
                m_vainNoted = true;
                ++m_vainPagings[place];
            }
            if (runOn && m_pagedOn < kMonkeyPagesPerVisit && m_vainPagings[place] < kMonkeyVainPagings) {
                if (list) {
                    if (bar->maximum() > bar->minimum()) {
                        ++m_pagedOn;
                        const int page = qMax(40, list->viewport()->height() * 3 / 4);
                        bar->setValue(bar->value() >= bar->maximum() ? bar->minimum() : bar->value() + page);
                        if (m_verbose)
                            std::fprintf(stderr, "monkey: %s: the list on a page\n", qPrintable(place));
                        return;
                    }
                }
            }
        }
        // Every place here had a finger on it: a person goes back and tries
        // elsewhere.
        if (within.y() < 0.9 && tried) {
            if (atRoot()) {
                m_enterNext = true;
            } else {
                MonkeyJournal::shared().note(QStringLiteral("everything tried on %1: back").arg(topScreenName()));
                leaveOnce(0);
            }
            return;
        }
        m_lastDepth = layerDepth();
        // A finger held goes to a kind of row never held before: its menu
        // (a discussion's "标签", a message's "转发") shows only so.
        if (held) {
            if (QWidget *row = rowToHold(all)) {
                m_lastPlace.clear();
                if (m_verbose)
                    std::fprintf(stderr, "monkey: hold %s\n", qPrintable(MonkeyAim::describe(row)));
                tapAimed(top, row, MonkeyAim::pointIn(row, top, 0.5, 0.5), nullptr);
                return;
            }
            // No kind of row left to hold here: a tap, and watched as one
            // (held, a button takes it as a tap anyway, 650 ms later).
            held = false;
            schedule(kMonkeyTapMs);
        }
        QWidget *widget = choose(all, pick, within.y());
        m_lastPressable = MonkeyAim::isPressable(widget);
        if (m_verbose)
            std::fprintf(stderr, "monkey: tap %s\n", qPrintable(m_lastWidget));
        if (MonkeyAim::isField(widget))
            *field = widget;
        tapAimed(top, widget, MonkeyAim::pointIn(widget, top, within.x(), within.y()), held ? nullptr : watch);
    }
}

QWidget *MonkeyDriver::rowToHold(const QList<QWidget *> &all)
{
    // A menu's or sheet's rows take a held finger as a tap.
    if (targetTop() != m_window || alertOnTop() || sheetOnTop() || menuShown())
        return nullptr;
    // The row itself: a button on it (a delete, a completion) takes a
    // held finger as a tap. Two rows of a kind: one row's hold may show
    // nothing where another's shows its menu (a discussion in progress
    // offers 标签, a finished one of another's nothing).
    QList<QWidget *> rows;
    QList<std::pair<QString, QString>> kinds;
    for (QWidget *widget : all) {
        const QMetaObject *meta = widget->metaObject();
        if ((qobject_cast<TableViewCell *>(widget) && meta != &TableViewCell::staticMetaObject)
            || (qobject_cast<CollectionViewCell *>(widget) && meta != &CollectionViewCell::staticMetaObject)) {
            rows << widget;
            kinds.append({QString::fromLatin1(meta->className()), MonkeyAim::describe(widget)});
        }
    }
    const int chosen = m_map.rowToHold(kinds, kMonkeyHeldRowsOfAKind);
    return chosen < 0 ? nullptr : rows.at(chosen);
}

MonkeyDriver::Step MonkeyDriver::watchStep(const std::shared_ptr<Watch> &watch, int check)
{
    // No wait after a check that saw the change: the next event at once.
    return Step{0, [this, watch, check] {
        if (!watch->before)
            return;
        const MonkeyAim::Look now =
            MonkeyAim::look(m_window, stateSignature(), m_requestCount ? m_requestCount() : 0, watch->target);
        if (!(now == *watch->before)) {
            // A busy overlay: the tap's request is under way, and a hand
            // waits for its answer (the next screen comes with it); so it
            // does a little while the request is all that changed.
            MonkeyAim::Look asked = now;
            asked.requests = watch->before->requests;
            const bool busy = busyShown();
            if ((busy || asked == *watch->before) && check < (busy ? kMonkeyBusyChecks : kMonkeyAnswerChecks)) {
                m_steps.push_front(watchStep(watch, check + 1));
                m_steps.push_front(Step{100, [] {}, SpendWatch});
                return;
            }
            if (!watch->place.isEmpty())
                m_map.led(watch->place, watch->widget, placeKey());
            return;
        }
        // Not yet: checked again before anything else is played. A place
        // known to do nothing is not waited for as long.
        // The full second only for a widget whose outcome is not known.
        const bool known = !watch->place.isEmpty() && m_map.knows(watch->place, watch->widget);
        const int checks = !known ? kMonkeyWatchChecks
                           : m_map.ledNowhere(watch->place, watch->widget) ? 1
                                                                          : kMonkeyWatchKnownChecks;
        if (check + 1 < checks) {
            m_steps.push_front(watchStep(watch, check + 1));
            m_steps.push_front(Step{100, [] {}, SpendWatch});
            return;
        }
        ++m_deadTaps[watch->where];
        if (!known)
            ++m_verdicts;
        if (!watch->place.isEmpty())
            m_map.led(watch->place, watch->widget, MonkeyMap::kNothing);
        MonkeyJournal::shared().note(QStringLiteral("nothing followed a tap on ") + watch->where);
    }, SpendWatch};
}

void MonkeyDriver::planWatch(const std::shared_ptr<Watch> &watch)
{
    m_steps.push_back(watchStep(watch, 0));
}
