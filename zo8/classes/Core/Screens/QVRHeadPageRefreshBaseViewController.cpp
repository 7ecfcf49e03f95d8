/*
 * Ties a table to a load-earlier header that sits in the table's pull space rather than among its
 * rows. The table reports scrolling here, and the metrics go on to the header, which calls
 * refreshControlBeginLoad through its delegate when it wants a page. The header exists only after
 * viewDidLoad, so code that may run earlier checks for null.
 */
#include "QVRHeadPageRefreshBaseViewController.h"

#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRScrollMetrics.h"

#include "ui/TableViewCell.h"

QVRHeadPageRefreshBaseViewController::QVRHeadPageRefreshBaseViewController(QWidget *parent)
    : BaseViewController(parent), m_tableView(new TableView(TableView::Style::Plain, this))
{
    m_tableView->setObjectName(QStringLiteral("tableView"));
}

QVRHeadPageRefreshBaseViewController::~QVRHeadPageRefreshBaseViewController()
{
    if (m_headView)
        m_headView->setDelegate(nullptr);
    // The table is a child widget and is destroyed after this body has run; cleared pointers keep
    // it from calling back into a half-destroyed screen.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void QVRHeadPageRefreshBaseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const int width = QVRScreen::width();
    // Just above the first row, in the room a pull opens there (so it shows
    // only in that room); it keeps the width it was given.
    m_headView = new QVRAutoRefreshHeadControl(QRect(0, -30, width, 30), m_tableView->pullSpace());
    m_headView->setDelegate(this);
    m_headView->show();
    connect(m_tableView, &TableView::didScroll, m_headView, [this] {
        // The header follows the content: at offset 0 it is at -30, out of sight; pulled to -30 it
        // is at 0, fully shown; at 100 it is at -130.
        m_headView->move(0, -30 - m_tableView->contentOffsetY());
    });
    auto *gap = new QWidget();
    gap->setAttribute(Qt::WA_TranslucentBackground);
    // A clear strip 8 points high above the first row.
    gap->setFixedSize(width, 8);
    m_tableView->setTableHeaderView(gap);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void QVRHeadPageRefreshBaseViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    m_tableView->setGeometry(rect());
}

void QVRHeadPageRefreshBaseViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    Q_UNUSED(control)
}

int QVRHeadPageRefreshBaseViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return 0;
}

TableViewCell *QVRHeadPageRefreshBaseViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // Serves only as a fallback, since the row count here is zero; a subclass that returns rows
    // must supply their cells too.
    Q_UNUSED(indexPath)
    return new TableViewCell(TableViewCell::CellStyle::Default, QString(), tableView);
}

void QVRHeadPageRefreshBaseViewController::scrollViewDidScroll(TableView *tableView)
{
    if (m_headView)
        m_headView->scrollViewDidScroll(QVRScrollMetrics::from(tableView));
}
