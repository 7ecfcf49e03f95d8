// Outing list rows: 2,000 loaded sign-ins with notes (emoji, links,
// mentions, some long) and photo grids of one to three pictures, the row
// heights computed cold (every note parsed and laid out, as when the list is
// scrolled back for the first time) against a plain program that lays out
// the same notes with QTextLayout at the note width and sizes the grids with
// the attachment geometry, in the same run. Goal: at most 3x. Then the whole
// list scrolled down and back up in a 375 x 667 window: the record cells
// made stay within two screens' worth.

#include "BenchPlainLayout.h"
#include "BenchMain.h"

#include "Cache/QVRMemoryCache.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/SignIn/Model/SignInData.h"
#include "Profession/SignIn/Screens/AttendSignInRecordCell.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/UIStyle.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kRecords = 2000;
const QString kMe = QStringLiteral("10001");
const QString kCompany = QStringLiteral("20001");

const QList<std::shared_ptr<SignInData>> &records()
{
    static const QList<std::shared_ptr<SignInData>> all = [] {
        const QStringList notes{QStringLiteral("拜访客户，沟通新版合同 https://example.com/contract 😀"),
                                QStringLiteral("送样品"),
                                QString(),
                                QStringLiteral("门店巡检，陈列已调整 👍 @李娜 请看一下"),
                                QStringLiteral("客户培训第二场，反馈不错，下周再约一次演示，资料见 www.example.com/doc/42"),
                                QStringLiteral("出差返程 🚄")};
        QList<std::shared_ptr<SignInData>> list;
        for (int i = 0; i < kRecords; ++i) {
            auto record = std::make_shared<SignInData>();
            record->siId = QString::number(70000 + i);
            record->mid = QString::number(10001 + i % 3);
            record->setSdate(QString::number(1450000000000LL - qint64(i) * 3600000LL));
            QString note = notes.at(i % notes.size());
            if (i % 9 == 0)
                note += QLatin1Char(' ') + note + QLatin1Char(' ') + QString::number(i);
            else if (!note.isEmpty())
                note += QLatin1Char(' ') + QString::number(i);
            record->comm = note;
            record->adName = QStringLiteral("西溪银泰城");
            if (i % 4 == 0)
                record->cmId = QStringLiteral("3001");
            QStringList files;
            for (int n = 0; n < i % 4; ++n)
                files << QStringLiteral(R"({"id":"%1","url":"zo/pictures/office.jpg","name":"office.jpg","mime":"image/jpeg","type":"1","width":"%2","height":"300"})")
                             .arg(i * 10 + n)
                             .arg(300 + (i % 5) * 100);
            if (!files.isEmpty())
                record->files = QLatin1Char('[') + files.join(QLatin1Char(',')) + QLatin1Char(']');
            list << record;
        }
        return list;
    }();
    return all;
}

double heights()
{
    double total = 0;
    for (const auto &record : records())
        total += AttendSignInRecordCell::calculate(*record);
    return total;
}

void BM_SignInRowHeightsCold(benchmark::State &state)
{
    heights();  // grid heights are kept per file list in both runs
    for (auto _ : state) {
        state.PauseTiming();
        QVRCoreLabelString::shareCache().removeAllObjects();
        QVRCoreLabelString::shareHegihtCache().removeAllObjects();
        AttendSignInRecordCell::forgetNoteHeights();
        state.ResumeTiming();
        benchmark::DoNotOptimize(heights());
    }
}
BENCHMARK(BM_SignInRowHeightsCold)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same notes laid out plainly, the grids sized from the attachment
// geometry, with the row's fixed amounts.
void BM_SignInNotesPlainQTextLayout(benchmark::State &state)
{
    QFont font = UIStyle::font(15);
    font.setPointSizeF(AttendSignInRecordCell::noteFontSize());
    const qreal width = QVRScreen::width() - 83;
    for (auto _ : state) {
        double total = 0;
        for (const auto &record : records()) {
            const QString note = record->comm.isEmpty() ? QStringLiteral("签到成功") : record->comm;
            total += 41 + plainLayoutHeight(note, font, width) + 61;
            if (!record->files.toString().isEmpty())
                total += 10 + QVRShowImageControl::heightForFileStr(record->files);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SignInNotesPlainQTextLayout)->Unit(benchmark::kMillisecond)->Repetitions(5);

// A table listing the records as the outing screens do.
class RecordList : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfRowsInSection(TableView *, int) override { return int(records().size()); }
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override
    {
        auto *cell = static_cast<AttendSignInRecordCell *>(table->dequeueReusableCell(AttendSignInRecordCell::kIdentifier));
        cell->configuration(records().at(indexPath.row));
        return cell;
    }
    int heightForRow(TableView *, const IndexPath &indexPath) override
    {
        return int(AttendSignInRecordCell::calculate(*records().at(indexPath.row)) + 0.5);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    PelmoMainModule hub;
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    hub.setDbModule(db);
    PelmoMainModuleProtocol::setMainModule(&hub);
    auto user = std::make_shared<LoginUserData>();
    user->mid = kMe;
    user->setUserMid(kMe);
    user->setCoId(kCompany);
    hub.setLoginUser(user);
    db->createTableWithModelClass<CompanyContactData>();
    const int status = bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("outing rows: heights of 2,000 sign-ins cold / plain QTextLayout of their notes and grid geometry",
                      "BM_SignInRowHeightsCold", "BM_SignInNotesPlainQTextLayout", 3.0);

        // Down to the end and back to the top: cells only for rows in view.
        {
            QWidget window;
            window.resize(375, 667);
            window.show();
            auto *table = new TableView(TableView::Style::Plain, &window);
            table->setGeometry(0, 64, 375, 667 - 64);
            RecordList list;
            int made = 0;
            table->registerCell(AttendSignInRecordCell::kIdentifier, [&made] {
                ++made;
                return new AttendSignInRecordCell();
            });
            table->setDataSource(&list);
            table->setDelegate(&list);
            table->show();
            table->reloadData();
            QCoreApplication::processEvents();
            int mostInView = 0;
            const int step = table->viewport()->height() / 2;
            for (int y = 0; y < table->contentHeight(); y += step) {
                table->setContentOffsetY(y);
                QCoreApplication::processEvents();
                mostInView = std::max(mostInView, int(table->visibleCells().size()));
            }
            for (int y = table->contentHeight(); y >= 0; y -= step) {
                table->setContentOffsetY(y);
                QCoreApplication::processEvents();
            }
            reporter.figureGoal("outing rows: record cells made scrolling 2,000 sign-ins down and back (two screens' worth)",
                                double(made), BenchRatioReporter::AtMost, double(2 * mostInView), " cells");
            delete table;
        }
        std::fflush(stdout);
    });
    PelmoMainModuleProtocol::setMainModule(nullptr);
    return status;
}
