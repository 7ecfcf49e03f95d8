#include "FriendInfoEditViewController.h"

#include "utils/ChosenFontScale.h"

#include "FriendRequests.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "UIKit/QVRScreen.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

FriendInfoEditViewController::FriendInfoEditViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setScreenIdentifier(kIdentifier);
}

FriendInfoEditViewController::~FriendInfoEditViewController() = default;

TextField *FriendInfoEditViewController::summaryField() const
{
    return m_summaryField;
}

TextField *FriendInfoEditViewController::labelField() const
{
    return m_labelField;
}

QVariant FriendInfoEditViewController::friendDataValue() const
{
    return QVariant::fromValue(m_friendData);
}

void FriendInfoEditViewController::setFriendDataValue(const QVariant &value)
{
    m_friendData = value.value<std::shared_ptr<FriendContactData>>();
}

QString FriendInfoEditViewController::labelsText(const FriendLabelList &labels)
{
    QStringList titles;
    for (const FriendLabelDataPtr &label : labels)
        titles << (label ? label->title : QString());
    return titles.join(QStringLiteral("、"));
}

void FriendInfoEditViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    m_summaryField = new TextField(this);
    m_summaryField->setObjectName(QStringLiteral("summaryField"));
    m_summaryField->setPlaceholder(QStringLiteral("备注名"));
    m_summaryField->hide();
    m_labelField = new TextField(this);
    m_labelField->setObjectName(QStringLiteral("labelField"));
    m_labelField->setPlaceholder(QStringLiteral("添加标签"));
    m_labelField->setReadOnly(true);
    m_labelField->setFocusPolicy(Qt::NoFocus);
    m_labelField->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_labelField->hide();
    if (m_friendData) {
        // A remark value (even an empty one) shows as is; none: his own name.
        const QString remark = m_friendData->summaryValue();
        m_summaryField->setText(remark.isNull() ? m_friendData->displayName() : remark);
    }
    QPointer<FriendInfoEditViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->editAction();
    });
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("备注及标签"));
    m_labels = m_friendData ? m_friendData->labels() : FriendLabelList();
    update();
    tableView()->reloadData();
}

void FriendInfoEditViewController::update()
{
    if (m_labelField)
        m_labelField->setText(labelsText(m_labels));
}

int FriendInfoEditViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *FriendInfoEditViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    const bool remark = indexPath.section == 0;
    const QString identifier = remark ? QStringLiteral("summaryCell") : QStringLiteral("labelCell");
    TableViewCell *held = tableView()->dequeueReusableCell(identifier);
    auto *cell = held ? held : new TableViewCell(TableViewCell::CellStyle::Default, identifier);
    TextField *field = remark ? m_summaryField.data() : m_labelField.data();
    if (field && field->parentWidget() != cell->contentView()) {
        field->setParent(cell->contentView());
        field->setGeometry(15, 0, QVRScreen::width() - (remark ? 30 : 50), 44);
        field->show();
    }
    if (remark)
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    else
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

namespace {
// A section's caption sits 20 below the header's top, 20 high at 13; both
// grow with the chosen size.
int editCaptionHeight() { return ChosenFontScale::grown(20, 13); }
}  // namespace

int FriendInfoEditViewController::heightForHeaderInSection(TableView *, int)
{
    return 24 + editCaptionHeight();
}

QWidget *FriendInfoEditViewController::viewForHeaderInSection(TableView *, int section)
{
    auto *header = new QWidget();
    auto *caption = new Label(header);
    caption->setObjectName(QStringLiteral("caption%1").arg(section));
    caption->setGeometry(15, 20, 200, editCaptionHeight());
    caption->setTextFont(ChosenFontScale::font(13));
    caption->setTextColor(QColor(0x909095));
    caption->setText(section == 0 ? QStringLiteral("备注名") : QStringLiteral("标签"));
    return header;
}

void FriendInfoEditViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.section != 1 || !m_friendData)
        return;
    const auto current = m_labels;
    const auto record = m_friendData;
    QPointer<FriendInfoEditViewController> self(this);
    ContactRowSupport::pushScreen(this, QStringLiteral("FriendSelectLabelsViewController"),
                                  [self, current, record](ViewController *s) {
                                      s->setProperty("currentLabels", QVariant::fromValue(current));
                                      s->setProperty("currentContact",
                                                     QVariant::fromValue(std::static_pointer_cast<ContactData>(record)));
                                      if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(s))
                                          comm->setFinishActionCallback([self](const QVariant &chosen) {
                                              if (self)
                                                  self->applyLabels(chosen.value<FriendLabelList>());
                                          });
                                  });
}

void FriendInfoEditViewController::applyLabels(const FriendLabelList &chosen)
{
    m_labels = FriendRequests::inServerOrder(chosen);
    update();
    // The record takes them only once the server accepted them.
    m_labelRequest = FriendRequests::sendLabels(m_friendData, m_labels, this);
}

void FriendInfoEditViewController::editAction()
{
    if (!m_friendData || !m_summaryField)
        return;
    const QString text = m_summaryField->text();
    if (text.size() > kRemarkLimit) {
        FriendRequests::toast(this, QStringLiteral("备注长度应少于32位"));
        return;
    }
    auto param = FriendRequests::param(FriendRequests::kRemark);
    param->put(QStringLiteral("fmid"), m_friendData->friendMid());
    param->put(QStringLiteral("summary"), text);
    const auto record = m_friendData;
    QPointer<FriendInfoEditViewController> self(this);
    m_remarkRequest = FriendRequests::send(
        param, this,
        [self, record, text](const QVRResponsePtr &) {
            const auto finish = self ? self->finishActionCallback() : QVRViewControllerCommProtocol::Callback();
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
            record->setsummaryValue(text);
            if (finish)
                finish(QVariant::fromValue(record));
            record->updateToStorage();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
}

void FriendInfoEditViewController::backAction()
{
    const auto callback = backActionCallback();
    const auto record = m_friendData;
    BaseTableViewController::backAction();
    if (callback)
        callback(QVariant::fromValue(record));
}
