// The task list's rows: 500 rows (50 groups of ten) configured through the
// row cell with reminder clocks and principal lines (the principal's name
// from the contact store, its colleague list loaded as after login), against
// the same widgets filled from texts and states prepared in memory. The
// reminders are read once per list load; configuring rows reads no table
// (counted).

#include "BenchOfflineHub.h"
#include "BenchMain.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Task/Lists/TaskListClocks.h"
#include "Profession/Task/Lists/TaskListFatherTableViewCell.h"
#include "Profession/Task/Model/TaskAlertData.h"
#include "Profession/Task/Model/TaskArray.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

namespace {

const QString kMe = QStringLiteral("10001");
const QString kPrincipal = QStringLiteral("10002");
const QString kCompany = QStringLiteral("20001");
constexpr int kGroups = 50;
constexpr int kPerGroup = 10;

struct Fixture {
    std::unique_ptr<QVRDBHelper> helper;
    std::shared_ptr<ContactModule> contacts;
    TaskArrayPtr list = TaskArray::newTaskArray(QString(), 0, 1);
    QStringList ids;
    // What the plain side shows, prepared once.
    struct Plain {
        QString title, line;
        QImage check;
        bool clock = false;
    };
    std::vector<Plain> plain;

    Fixture()
    {
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        helper->createTableWithModelClass<TaskAlertData>();
        helper->createTableWithModelClass<CompanyContactData>();
        PelmoMainModule &hub = *PelmoMainModule::mainModule();
        useOfflineHub(hub, helper.get(), kMe);
        QVRDBMapper::Records colleagues;
        for (const auto &[mid, name] : {std::pair{kMe, QStringLiteral("张伟")}, std::pair{kPrincipal, QStringLiteral("李娜")}}) {
            auto colleague = std::make_shared<CompanyContactData>();
            colleague->setUserMid(kMe);
            colleague->mid = mid;
            colleague->setCoId(kCompany);
            colleague->mName = name;
            colleague->status = 1;
            colleagues << colleague;
        }
        helper->insertArrayToDB(colleagues);
        contacts = std::make_shared<ContactModule>([](const auto &) { return nullptr; });
        hub.setContactModule(contacts);
        // As after login: the company's colleague list is in the store's memory.
        if (!hub.contact(kPrincipal, kCompany))
            qFatal("principal not stored");
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QVRDBMapper::Records alerts;
        for (int g = 0; g < kGroups; ++g) {
            auto group = std::make_shared<TaskArray>();
            group->tkId = QString::number(7100000000LL + g * kPerGroup);
            for (int i = 0; i < kPerGroup; ++i) {
                auto task = std::make_shared<TaskData>();
                task->tkId = QString::number(7100000000LL + g * kPerGroup + i);
                task->title = QStringLiteral("任务 %1-%2 周报整理").arg(g).arg(i);
                task->status = 1 + (i % 3);
                task->tType = i % 4 == 0 ? 2 : 1;
                task->cId = i % 2 ? kMe : QStringLiteral("10002");
                task->prinId = kPrincipal;
                task->setCoId(kCompany);
                task->eDate = QString::number(now + 86400000LL * (i + 1));
                task->isRootShow = i == 0;
                group->addObject({nullptr, task});
                ids << task->tkId;
                if (i % 2 == 0) {
                    auto alert = std::make_shared<TaskAlertData>();
                    alert->tkId = task->tkId;
                    alert->rmType = 2;
                    alert->setUserMid(kMe);
                    alerts << alert;
                }
                Plain p;
                p.title = task->title;
                p.line = QStringLiteral("李娜<span style=\"color:#AAAAAA\">&nbsp;&nbsp;待完成</span>&nbsp;<span>%1天</span>").arg(i + 1);
                p.check = PelmoImage::imageNamed(QStringLiteral("btn_uncheck_normal"));
                p.clock = i % 2 == 0;
                plain.push_back(p);
            }
            list->addObject({group, nullptr});
        }
        helper->insertArrayToDB(alerts);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ConfigureTaskRows(benchmark::State &state)
{
    Fixture &f = fixture();
    TaskListFatherTableViewCell cell;
    cell.resize(375, 65);
    TaskListClocks clocks;
    cell.setClocks(&clocks);
    qint64 readsWhileConfiguring = 0;
    for (auto _ : state) {
        clocks.load(kMe, f.ids);
        const qint64 before = QVRDatabase::queryCount();
        const int count = f.list->taskCount();
        for (int row = 0; row < count; ++row)
            if (const TaskDataPtr task = f.list->taskAtIndex(row).task)
                cell.configuration(task);
        readsWhileConfiguring += QVRDatabase::queryCount() - before;
    }
    if (readsWhileConfiguring)
        state.SkipWithError("rows read the database while they were configured");
    if (clocks.size() != kGroups * kPerGroup / 2)
        state.SkipWithError("reminder clocks missing");
    if (!cell.principal()->text().contains(QStringLiteral("李娜")))
        state.SkipWithError("principal name missing");
}
BENCHMARK(BM_ConfigureTaskRows)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PlainTaskRows(benchmark::State &state)
{
    Fixture &f = fixture();
    TaskListFatherTableViewCell cell;
    cell.resize(375, 65);
    for (auto _ : state) {
        for (const Fixture::Plain &p : f.plain) {
            cell.titleLabel()->setText(p.title);
            cell.principal()->setAttributedText(p.line);
            cell.btnComplete()->setImage(QPixmap::fromImage(p.check));
            cell.imageClock()->setVisible(p.clock);
        }
    }
}
BENCHMARK(BM_PlainTaskRows)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("task lists: 500 rows configured with clocks and principal lines / the same rows from prepared texts",
                      "BM_ConfigureTaskRows", "BM_PlainTaskRows", 1.5);
    });
}
