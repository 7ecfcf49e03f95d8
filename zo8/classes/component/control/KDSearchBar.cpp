/*
 * Runs the search bar's child controls, and reports what the user does to a delegate that may veto
 * editing. The current condition drives the rest: isPersonCondition() checks it against the titles
 * fetched in setDelegate(), and the answer sets the layout, whether selectMan() accepts a person
 * and whether a typed name is looked up. Button actions and text handlers lead to the matching
 * methods here, while focus and key events of the field pass through eventFilter(). A veto counts
 * only when the delegate answers false; no delegate or no answer lets editing go on.
 */
#include "KDSearchBar.h"

#include "utils/ChosenFontScale.h"

#include "KDSearchBarDelegate.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "Database/datastorage/db/QVRRecordClass.h"
#include "UIKit/QVRScreen.h"
#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace {
constexpr int kDropWidth = 80;
// The field starts 5 pixels after the drop-down's 80; layoutSubviews() keeps that gap when the
// drop-down grows.
constexpr int kFieldX = 85;
constexpr int kWideField = 190;
// The 30 pixels between the two widths are the room the person button takes beside the field.
constexpr int kNarrowField = 160;
} // namespace

KDSearchBar::KDSearchBar(QWidget *parent)
    : QWidget(parent)
    , m_btnDownDrop(new Button(this))
    , m_textField(new TextField(this))
    , m_btnCancel(new Button(QStringLiteral("取消"), this))
    , m_btnMan(new Button(this))
    , m_manImage(new QLabel(this))
{
    resize(QVRScreen::width(), kHeight);
    m_btnDownDrop->setTitleFont(ChosenFontScale::font(14));
    m_btnDownDrop->setTitleColor(QColor(0x33, 0x33, 0x33));
    m_textField->setTextFont(ChosenFontScale::font(14));
    m_textField->setPlaceholder(QStringLiteral("搜索"));
    m_btnCancel->setTitleFont(ChosenFontScale::font(15));
    m_btnCancel->setTitleColor(UIStyle::tintColor());
    m_btnMan->setImage(UIStyle::iconPixmap(QStringLiteral("info"), QSize(20, 20)));
    m_manImage->setPixmap(UIStyle::iconPixmap(QStringLiteral("info"), QSize(20, 20), QColor(Qt::gray)));
    m_btnMan->hide();
    m_manImage->hide();

    m_btnDownDrop->setAction([this] { btnDropDownClick(); });
    m_btnCancel->setAction([this] { btnCancelClick(); });
    m_btnMan->setAction([this] { btnManClick(); });
    m_textField->setTextChangedHandler([this](const QString &) { textFieldTextChange(); });
    m_textField->setReturnHandler([this] { textFieldDidSearch(); });
    // The filter sees the field's focus and key events before the field does, which lets the
    // delegate refuse a change before it happens.
    m_textField->installEventFilter(this);
    // Sets the default title and places the children now: Qt may hold back the resize event of a
    // hidden widget until it is shown.
    initBar(QString());
}

KDSearchBar *KDSearchBar::newSearchBar(const QString &condition, QWidget *parent)
{
    auto *bar = new KDSearchBar(parent);
    bar->initBar(condition);
    bar->resize(QVRScreen::width(), kHeight);
    return bar;
}

// The condition and the button title change together, then the layout runs because both the title
// width and the person state may differ. The delegate is not told; only menuItemClick() reports a
// change.
void KDSearchBar::initBar(const QString &condition)
{
    if (!condition.isEmpty()) {
        m_searchCondition = condition;
        m_btnDownDrop->setTitle(condition);
    } else {
        m_searchCondition = QString();
        m_btnDownDrop->setTitle(QStringLiteral("默认条件"));
    }
    layoutSubviews();
}

void KDSearchBar::setDelegate(KDSearchBarDelegate *delegate)
{
    m_delegate = delegate;
    if (!delegate)
        return;
    // Titles are taken once, here. No answer leaves the earlier list in place, whereas an empty
    // list replaces it, so that no condition counts as one naming a person.
    if (const auto titles = delegate->searchBarShouldSelectManTitles(this)) {
        m_shouldSelectManTitles = *titles;
        layoutSubviews();
    }
}

bool KDSearchBar::isPersonCondition() const
{
    if (m_searchCondition.isNull())
        return false;
    for (const QVariant &title : m_shouldSelectManTitles) {
        // Only entries stored as strings can match: a number 5 in the list does not match the
        // condition "5".
        if (title.typeId() == QMetaType::QString && title.toString() == m_searchCondition)
            return true;
    }
    return false;
}

void KDSearchBar::layoutSubviews()
{
    const bool person = isPersonCondition();
    // The condition key and 取消 keep their designed widths until a title
    // grown at the chosen size needs more; the field moves over and keeps
    // its width while the room before 取消 allows.
    const int dropWidth = qMax(kDropWidth, m_btnDownDrop->sizeHint().width());
    const int cancelWidth = qMax(60, m_btnCancel->sizeHint().width());
    const int fieldX = kFieldX + dropWidth - kDropWidth;
    // With a bar 320 wide, an 80 wide drop-down and a 60 wide cancel button, room is 320 - 60 - 5
    // - 85 = 170. The field is then 170 wide, or 140 beside the person button. From a room of 190
    // up, the widths stay 190 and 160.
    const int room = width() - cancelWidth - 5 - fieldX;
    // The lower bound of 30 keeps the narrow width from going below zero when the bar is very
    // small.
    const int wide = room < kWideField ? qMax(kWideField - kNarrowField, room) : kWideField;
    const int narrow = wide - (kWideField - kNarrowField);
    const int fieldWidth = person ? narrow : wide;
    m_btnDownDrop->setGeometry(0, 0, dropWidth, height());
    m_textField->setGeometry(fieldX, (height() - 30) / 2, fieldWidth, 30);
    // Field and person button together fill exactly the wide width, so the button ends where the
    // field would end without it.
    m_btnMan->setGeometry(fieldX + narrow, 0, 30, height());
    m_btnMan->setVisible(person);
    // The grey icon lies inside the field, 4 pixels from its right edge. Only its place is set
    // here; showing it depends on the delegate's answer about editing.
    m_manImage->setGeometry(fieldX + fieldWidth - 24, (height() - 20) / 2, 20, 20);
    m_btnCancel->setGeometry(width() - cancelWidth, 0, cancelWidth, height());
}

void KDSearchBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

bool KDSearchBar::becomeFirstResponder()
{
    // The delegate is asked before focus moves. If the field then gains focus, eventFilter() asks
    // again, so the delegate has to expect the question more than once per attempt.
    const auto answer = m_delegate ? m_delegate->searchBarShouldBeginEditing(this) : std::nullopt;
    if (answer.has_value() && !*answer) {
        m_manImage->show();
        return false;
    }
    m_manImage->hide();
    return m_textField->becomeFirstResponder();
}

bool KDSearchBar::resignFirstResponder()
{
    clearFocus();
    const bool wasEditing = m_textField->hasFocus();
    m_textField->resignFirstResponder();
    // True when the field had no focus at this point, or has given it up.
    return wasEditing ? !m_textField->hasFocus() : true;
}

QString KDSearchBar::displayNameOf(const Contact &contact)
{
    if (!contact)
        return QString();
    const QVariant name = contact->valueForKey(QStringLiteral("displayName"));
    // A displayName that is present wins even if it is empty; mName serves only when the key
    // yields no valid value.
    if (name.isValid())
        return name.toString();
    return contact->valueForKey(QStringLiteral("mName")).toString();
}

// Ignored unless the condition names a person. The field gets the same name textFieldDidSearch()
// compares with, so pressing Return on the untouched text keeps this person and does no lookup. A
// null person empties the field and the contact, and the search is still reported.
void KDSearchBar::selectMan(const Contact &person)
{
    if (!isPersonCondition())
        return;
    m_textField->setText(displayNameOf(person));
    m_contact = person;
    if (m_delegate)
        m_delegate->searchBarSearchButtonClicked(this);
}

KDSearchBar::Contact KDSearchBar::colleagueNamed(const QString &name, const QString &coId) const
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    const QVRRecordClass *cls = QVRRecordClass::forName(QStringLiteral("CompanyContactData"));
    if (!db || !cls) {
        Log::warning(QStringLiteral("search bar: no colleague store to look a typed name up in"));
        return nullptr;
    }
    // Dictionary condition: the values are bound.
    const QVariantMap where{{QStringLiteral("mName"), name}, {QStringLiteral("coId"), coId}};
    // The cast gives null both when no record is found and when the record is not a QVRJsonModel.
    return std::dynamic_pointer_cast<QVRJsonModel>(db->searchSingle(*cls, QVRDBWhere(where)));
}

void KDSearchBar::textFieldDidSearch()
{
    const QString typed = m_textField->text();
    // An edited name no longer stands for the chosen person, so it is looked up by mName in that
    // person's company. Without a match the contact becomes null, and later typed names have no
    // company to search until selectMan() sets a person again. The delegate is told in either
    // case.
    if (typed != displayNameOf(m_contact) && isPersonCondition()) {
        // Without a chosen person there is no company to match in.
        const QString coId = m_contact ? m_contact->valueForKey(QStringLiteral("coId")).toString() : QString();
        m_contact = m_contact ? colleagueNamed(typed, coId) : nullptr;
    }
    if (m_delegate)
        m_delegate->searchBarSearchButtonClicked(this);
}

void KDSearchBar::btnManClick()
{
    if (m_delegate)
        m_delegate->searchBarSelectManButtonClicked(this);
}

void KDSearchBar::btnCancelClick()
{
    if (m_delegate)
        m_delegate->searchBarCancelButtonClicked(this);
}

void KDSearchBar::textFieldTextChange()
{
    if (m_delegate)
        m_delegate->searchBarTextDidChange(this, m_textField->text());
}

void KDSearchBar::btnDropDownClick()
{
    if (!m_delegate)
        return;
    const auto titles = m_delegate->searchBarDropTitles(this);
    if (!titles || titles->size() < 2)
        return;
    QStringList texts;
    for (const QVariant &title : *titles) {
        if (title.typeId() == QMetaType::QString)
            texts.append(title.toString());
    }
    // Counted again after filtering: two entries of which one is a number leave a single text, and
    // no menu opens for that.
    if (texts.size() < 2)
        return;
    QWidget *window = QVRScreen::keyWindow();
    if (!window)
        window = this->window();
    QRect rect(m_btnDownDrop->mapTo(window, QPoint(0, 0)), m_btnDownDrop->size());
    // Moves the menu up over the button: for a button 44 high, its top edge lands 23 pixels below
    // the button's top.
    rect.translate(0, -20);
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(ChosenFontScale::scaled(menu->font()));
    for (const QString &text : std::as_const(texts)) {
        QAction *action = menu->addAction(text);
        // The title is captured by value because popup() returns at once and the local list is
        // gone when an entry is chosen.
        connect(action, &QAction::triggered, this, [this, text] { menuItemClick(text); });
    }
    m_menu = menu;
    menu->popup(window->mapToGlobal(rect.bottomLeft()));
}

void KDSearchBar::menuItemClick(const QString &title)
{
    // Set before the delegate hears of the change, so that searchCondition() already gives the new
    // title inside its callback.
    m_searchCondition = title;
    m_textField->setText(QString());
    m_btnDownDrop->setTitle(title);
    if (m_delegate)
        m_delegate->searchBarConditionChange(this, title);
    const auto answer = m_delegate ? m_delegate->searchBarShouldBeginEditing(this) : std::nullopt;
    if (answer.has_value() && !*answer) {
        resignFirstResponder();
        m_manImage->show();
    } else {
        becomeFirstResponder();
        m_manImage->hide();
    }
    // The new condition may switch the person button on or off, which changes the field's width.
    layoutSubviews();
}

bool KDSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_textField || !m_delegate)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const auto answer = m_delegate->searchBarShouldBeginEditing(this);
        if (answer.has_value() && !*answer) {
            m_manImage->show();
            // Focus is dropped on the next turn of the event loop, since the field is still
            // receiving this event. Using the field as context cancels the call if it is destroyed
            // first.
            QTimer::singleShot(0, m_textField, [field = m_textField] { field->clearFocus(); });
            break;
        }
        m_delegate->searchBarTextDidBeginEditing(this);
        break;
    }
    case QEvent::FocusOut: {
        const auto answer = m_delegate->searchBarShouldEndEditing(this);
        if (answer.has_value() && !*answer) {
            QTimer::singleShot(0, m_textField, [field = m_textField] { field->setFocus(); });
            break;
        }
        m_delegate->searchBarTextDidEndEditing(this);
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Works out the range the key would replace, before the field changes. In "abc" with the
        // cursor at 2, Backspace gives location 1, length 1 and no text; with "ab" selected,
        // typing x gives 0, 2 and "x".
        int location = m_textField->cursorPosition();
        int length = 0;
        if (m_textField->hasSelectedText()) {
            location = m_textField->selectionStart();
            length = m_textField->selectedText().size();
        }
        QString replacement;
        if (key->key() == Qt::Key_Backspace) {
            if (length == 0 && location > 0) {
                location -= 1;
                length = 1;
            }
        } else if (key->key() == Qt::Key_Delete) {
            if (length == 0 && location < m_textField->text().size())
                length = 1;
        } else if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            replacement = key->text();
        } else {
            // Arrows, Return and other keys without printable text go on to the field without a
            // question.
            break;
        }
        // Backspace at the start or Delete at the end changes nothing, so the delegate is not
        // asked.
        if (length == 0 && replacement.isEmpty())
            break;
        const auto answer = m_delegate->searchBarShouldChangeTextInRange(this, location, length, replacement);
        // Returning true swallows the key, and the text stays as it was.
        if (answer.has_value() && !*answer)
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
