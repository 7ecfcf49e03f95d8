/*
 * Builds a filter grid and a button bar inside a host widget, keeps what the user picks, and
 * reports it to the delegate. Section 0 offers people, section 1 progress codes, and each later
 * section one information group, so a group's index is its section less 2. Taps change the chosen
 * lists and then reload the grid, which reads titles and colours back from them. Confirm stores
 * the offered people for next time and reports the choices; reset clears the choices and reports
 * none. The grid and bar belong to the host, not to the panel, hence the guarded callbacks.
 */
#include "CRMClientScreeningView.h"

#include "CRMClientScreeningCollectionViewCell.h"

#include "Profession/CRM/Model/CRMClientInformationData.h"
#include "Profession/CRM/Model/CrmEnum.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Foundation/QVRViewControllerToolOwnerDelegate.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

#include <cmath>

namespace {
QString screeningMid()
{
    return PelmoMainModuleProtocol::currentMid();
}

QString screeningCoId()
{
    return PelmoMainModuleProtocol::currentCoId();
}
}  // namespace

CRMClientScreeningView::CRMClientScreeningView(const QRect &frame, ViewController *viewController, QWidget *superView,
                                               const QList<Item> &titlDatas, uint from)
    : QWidget(superView), m_viewController(viewController), m_superView(superView), m_from(from), m_titlDatas(titlDatas)
{
    setObjectName(QStringLiteral("CRMClientScreeningView"));
    setGeometry(frame);
    // The panel shows through its host; its own view stays off screen.
    hide();
    if (superView) {
        superView->setAutoFillBackground(true);
        QPalette palette = superView->palette();
        palette.setColor(QPalette::Window, Qt::white);
        superView->setPalette(palette);
    }
    initView(superView);
}

CRMClientScreeningView::~CRMClientScreeningView()
{
    // The grid lives in the host; it must not call back into a panel gone.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

// Scales a 95-point option on a 320-point screen to the given width and rounds down, so three
// still fit in a row. A width of 375 gives 111: three options, two gaps of 5 and the two insets of
// 5 take 353.
int CRMClientScreeningView::itemWidth(int screenWidth)
{
    return int(std::floor(double(screenWidth) / 320.0 * 95.0));
}

// Built from the current member and company, not from the owner screen's company. initView reads
// this key and makeFollow writes it, so both must keep using this method.
QString CRMClientScreeningView::recentKey() const
{
    return UserDefaultsKeyManager::getCRMScreenMid(screeningMid(), screeningCoId());
}

void CRMClientScreeningView::initView(QWidget *superView)
{
    // Without a host nothing is built.
    if (!superView)
        return;
    const int w = QVRScreen::width();
    const int h = superView->height();
    // Confirm gets two whole thirds and reset the rest, so rounding leaves no gap: at 320 a third
    // is 106, confirm is 212 wide and reset 108.
    const int third = w / 3;
    if (!m_mediaView) {
        m_mediaView = new QWidget(superView);
        m_mediaView->setObjectName(QStringLiteral("mediaView"));
        m_mediaView->setAutoFillBackground(true);
        QPalette palette = m_mediaView->palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_mediaView->setPalette(palette);
        m_mediaView->setGeometry(0, h - kBarBottom, w, 44);
        m_resetBut = new Button(QStringLiteral("重置"), m_mediaView);
        m_resetBut->setObjectName(QStringLiteral("resetBut"));
        m_resetBut->setBackgroundColor(QColor(0x99, 0x99, 0x99));
        m_resetBut->setTitleColor(Qt::white);
        m_resetBut->setGeometry(0, 0, w - 2 * third, 44);
        m_makeBut = new Button(QStringLiteral("确定"), m_mediaView);
        m_makeBut->setObjectName(QStringLiteral("makeBut"));
        m_makeBut->setBackgroundColor(QColor(0x45, 0xAE, 0xFF));
        m_makeBut->setTitleColor(Qt::white);
        m_makeBut->setGeometry(w - 2 * third, 0, 2 * third, 44);
        // The buttons are children of the host and can outlive the panel, so their actions test a
        // guarded pointer.
        QPointer<CRMClientScreeningView> self(this);
        m_resetBut->setAction([self] {
            if (self)
                self->resetFollow();
        });
        m_makeBut->setAction([self] {
            if (self)
                self->makeFollow();
        });
        m_mediaView->show();
    }
    m_collectionView = new CollectionView(superView);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    // The grid ends where the bar begins. The lower bound of 0 keeps the height from going
    // negative in a host shorter than the bar.
    m_collectionView->setGeometry(0, 0, w, qMax(0, h - kBarBottom));
    m_collectionView->setBackgroundColor(Qt::white);
    m_collectionView->setSectionInset(QMargins(5, 5, 5, 5));
    m_collectionView->setMinimumInteritemSpacing(5);
    m_collectionView->setMinimumLineSpacing(8);
    m_collectionView->registerCell(CRMClientScreeningCollectionViewCell::kIdentifier,
                                   [] { return new CRMClientScreeningCollectionViewCell(); });
    // numberOfItemsInSection returns a fixed 5 for this section, so the number of codes here and
    // that value must change together.
    m_followData = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    m_followDatas.clear();
    m_datas.clear();
    // One empty choice list per group keeps m_datas in step with m_titlDatas, and both are indexed
    // by section less 2.
    for (qsizetype i = 0; i < m_titlDatas.size(); ++i)
        m_datas.append(QStringList());

    const QString coId = screeningCoId();
    const QString stored = UserDefaults::standardUserDefaults().stringForKey(recentKey());
    if (!stored.isEmpty()) {
        // Stored people are offered but none is preselected. An id with no contact in the current
        // company is skipped.
        for (const QString &mid : stored.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const Person person = ContactData::getContact(mid, coId))
                m_personData.append(person);
    } else if (const Person me = ContactData::getContact(screeningMid(), coId)) {
        // With nothing stored, the current member is offered and also chosen, so a confirm without
        // any tap reports that member's id.
        m_personData = {me};
        m_personDatas = {me};
        m_fMid = me->mid;
    }
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_collectionView->show();
    m_mediaView->raise();
    reload();
}

void CRMClientScreeningView::reload()
{
    if (m_collectionView)
        m_collectionView->reloadData();
}

// Besides being shown, this text is what identifies a choice in the information groups: isChosen
// and didSelectItem compare it. Two options with the same text in one group are therefore marked
// together. An index out of range gives an empty title.
QString CRMClientScreeningView::itemTitle(int section, int item) const
{
    if (section == 0) {
        const Person person = m_personData.value(item);
        return person ? person->mName : QString();
    }
    if (section == 1)
        return CrmEnum::getCrmBusiStatus(CrmEnum::code(m_followData.value(item)));
    const Item info = m_titlDatas.value(section - 2);
    const auto options = info ? info->getInfoArr() : std::nullopt;
    return options ? options->value(item).toMap().value(QStringLiteral("dictValue")).toString() : QString();
}

bool CRMClientScreeningView::isChosen(const IndexPath &indexPath) const
{
    if (indexPath.section == 0) {
        const Person person = m_personData.value(indexPath.row);
        // People are compared by member id, not by pointer, because the picker may return another
        // object for the same person.
        for (const Person &chosen : m_personDatas)
            if (person && chosen && chosen->mid == person->mid)
                return true;
        return false;
    }
    if (indexPath.section == 1)
        return m_followDatas.contains(m_followData.value(indexPath.row));
    return m_datas.value(indexPath.section - 2).contains(itemTitle(indexPath.section, indexPath.row));
}

int CRMClientScreeningView::numberOfSections(CollectionView *)
{
    return int(m_titlDatas.size()) + 2;
}

int CRMClientScreeningView::numberOfItemsInSection(CollectionView *, int section)
{
    if (section == 0)
        return int(m_personData.size());
    if (section == 1)
        return 5;
    const Item info = m_titlDatas.value(section - 2);
    // A group without options keeps its header and has no items.
    const auto options = info ? info->getInfoArr() : std::nullopt;
    return options ? int(options->size()) : 0;
}

CollectionViewCell *CRMClientScreeningView::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell = static_cast<CRMClientScreeningCollectionViewCell *>(
        collectionView->dequeueReusableCell(CRMClientScreeningCollectionViewCell::kIdentifier));
    cell->text()->setText(itemTitle(indexPath.section, indexPath.row));
    cell->setChosen(isChosen(indexPath));
    return cell;
}

// Options and group titles are as high as their texts need at the chosen
// size (44 and 40 at the standard one).
QSize CRMClientScreeningView::sizeForItem(CollectionView *, const IndexPath &)
{
    return QSize(itemWidth(QVRScreen::width()), ChosenFontScale::rounded(44));
}

int CRMClientScreeningView::heightForHeaderInSection(CollectionView *, int)
{
    return ChosenFontScale::rounded(40);
}

// Makes a new cell on each call and hands it to the grid without a parent. The chosen name is read
// here, so a change of follower shows only after a reload.
QWidget *CRMClientScreeningView::viewForHeaderInSection(CollectionView *, int section)
{
    auto *head = new CRMClientScreeningCollectionViewCell();
    head->setObjectName(QStringLiteral("header%1").arg(section));
    head->setBand(true);
    head->setFillColor(Qt::white);
    head->text()->setTextColor(QColor(0x33, 0x33, 0x33));
    head->text()->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (section == 0) {
        head->text()->setText(QStringLiteral("跟进人"));
        const Person chosen = m_personDatas.value(0);
        head->name()->setText(chosen ? chosen->displayName() : QString(QLatin1String("")));
        head->name()->show();
        head->image()->show();
        QPointer<CRMClientScreeningView> self(this);
        // Only the follower header gets a tap action; it opens the contact picker.
        head->setTapped([self] {
            if (self)
                self->tap();
        });
    } else if (section == 1) {
        head->text()->setText(QStringLiteral("跟进进度"));
    } else if (const Item info = m_titlDatas.value(section - 2)) {
        head->text()->setText(info->dictName);
    }
    return head;
}

// People are a single choice, while codes and group values toggle independently. With A chosen,
// tapping A leaves nobody chosen and tapping B leaves just B.
void CRMClientScreeningView::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        const Person tapped = m_personData.value(indexPath.row);
        // Has to be read before the list is cleared, or a second tap on the chosen person could
        // not be recognised.
        const Person before = m_personDatas.value(0);
        m_fMid = QString(QLatin1String(""));
        m_personDatas.clear();
        if (tapped && !(before && before->mid == tapped->mid)) {
            m_personDatas = {tapped};
            m_fMid = tapped->mid;
        }
    } else if (indexPath.section == 1) {
        const QString code = m_followData.value(indexPath.row);
        // removeOne tells whether the code was chosen; if it was not, it is appended, which keeps
        // the codes in tapping order.
        if (!m_followDatas.removeOne(code))
            m_followDatas.append(code);
    } else if (indexPath.section - 2 < m_datas.size()) {
        const QString value = itemTitle(indexPath.section, indexPath.row);
        QStringList &chosen = m_datas[indexPath.section - 2];
        if (!chosen.removeOne(value))
            chosen.append(value);
    }
    reload();
}

// Opens the single-contact picker over the owner screen and passes the result to pickedFollower.
// Nothing happens when the owner is gone.
void CRMClientScreeningView::tap()
{
    auto *owner = qobject_cast<ViewController *>(m_viewController.data());
    if (!owner)
        return;
    auto tool = std::make_shared<SelectSingleContactTool>();
    // Otherwise only this method's local pointer holds the tool, so an owner that can take it is
    // given it before the picker opens.
    if (auto *holder = dynamic_cast<QVRViewControllerToolOwnerDelegate *>(owner))
        holder->setControlTool(tool);
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto company = hub ? hub->getCoInfoByCoId(screeningCoId()) : nullptr;
    QPointer<CRMClientScreeningView> self(this);
    tool->operate(
        owner,
        [company](SelectSingleContactInitObject &options) {
            options.title = QStringLiteral("选择跟进人");
            options.showType = 8;
            options.scope = 3;
            options.currentCoinfo = company;
        },
        [self](const Person &person, NavContactViewController *picker) {
            // The picker is closed before the panel is tested, so it does not stay open when the
            // panel has died in the meantime.
            if (picker)
                picker->dismissViewController(true);
            if (self)
                self->pickedFollower(person);
        });
}

// Chooses the person and moves them to the front of the offered people, which are kept to three.
// From A, B, C, picking D gives D, A, B, and picking B gives B, A, C. A null person changes
// nothing.
void CRMClientScreeningView::pickedFollower(const Person &person)
{
    if (!person)
        return;
    m_personDatas = {person};
    // An earlier entry of the same person goes first; otherwise they would be listed twice, and
    // the length test below would drop someone needlessly.
    for (qsizetype i = 0; i < m_personData.size(); ++i) {
        if (m_personData.at(i) && m_personData.at(i)->mid == person->mid) {
            m_personData.removeAt(i);
            break;
        }
    }
    // Makes room for the new entry. The test is for exactly three, so it relies on the list not
    // starting out longer.
    if (m_personData.size() == 3)
        m_personData.removeAt(2);
    m_personData.prepend(person);
    m_fMid = person->mid;
    reload();
}

// Clears only the progress codes; people and group values stay, and the delegate is not told.
void CRMClientScreeningView::clearFollowChoice()
{
    m_followDatas.clear();
    reload();
}

// Two values chosen in one group give two entries with the same dictKey. Both lists are reported
// as present even when empty, unlike on a reset.
void CRMClientScreeningView::makeFollow()
{
    QList<QVariantMap> choices;
    for (qsizetype i = 0; i < m_titlDatas.size() && i < m_datas.size(); ++i)
        for (const QString &value : m_datas.at(i))
            choices.append({{QStringLiteral("dictKey"), m_titlDatas.at(i)->dictKey}, {QStringLiteral("dictValue"), value}});
    // Stores everyone offered, in their present order, not just the one chosen. An empty list
    // leaves the stored one alone.
    if (!m_personData.isEmpty()) {
        QStringList ids;
        for (const Person &person : std::as_const(m_personData))
            ids.append(person->mid);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setString(recentKey(), ids.join(QLatin1Char(',')));
        // Written before the report, so a panel made in answer to it already reads the new order.
        defaults.synchronize();
    }
    if (m_delegate)
        m_delegate->MakeSureBut(choices, m_followDatas, m_fMid, 1);
}

// The offered people stay in the grid and the stored list is not touched; only the choices go.
void CRMClientScreeningView::resetFollow()
{
    // Rebuilt with one empty list per group, since didSelectItem ignores a tap on a group that has
    // no list.
    m_datas.clear();
    for (qsizetype i = 0; i < m_titlDatas.size(); ++i)
        m_datas.append(QStringList());
    m_followDatas.clear();
    m_personDatas.clear();
    m_fMid = QString(QLatin1String(""));
    reload();
    // Absent lists and a null id make filterFrom return a filter with chosen false.
    if (m_delegate)
        m_delegate->MakeSureBut(std::nullopt, std::nullopt, QString(), 0);
}
