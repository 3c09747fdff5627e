/*
 * Edits the rent settings: whether walk-in and member rentals charge once per loan period or every
 * day, and how many days a reservation is held. m_binder ties each widget to a profile key. It
 * fills the widgets on each show made by the application and writes them when 确定 is pressed,
 * refusing a blank or wrong hold-days entry with a warning. Saving shows one more warning and then
 * closes the dialog.
 */
#include "rental/TfrmSetMoney.h"
#include "core/InitSettings.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::rental {

namespace {

// One rent mode: "once" or "every day", each with its example.
QGroupBox *modeGroup(QWidget *parent, const QString &title, const char *groupName, QRadioButton *&once,
                     const char *onceName, QRadioButton *&everyDay, const char *everyDayName)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(groupName));
    once = new QRadioButton(QStringLiteral("期限之内共收取一天的租金  "), box);
    once->setObjectName(QString::fromLatin1(onceName));
    everyDay = new QRadioButton(QStringLiteral("期限之内每天都收取租金"), box);
    everyDay->setObjectName(QString::fromLatin1(everyDayName));
    // "Once" is checked first; fill then sets the stored choice.
    once->setChecked(true);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(once);
    layout->addWidget(new QLabel(QStringLiteral("[例：如果租借期限是5天，每天租金1元，则5天之内共收租金1元]"), box));
    layout->addWidget(everyDay);
    layout->addWidget(new QLabel(QStringLiteral("[例：如果租借期限是5天，每天租金1元，则5天之内共收租金5元]"), box));
    return box;
}

} // namespace

TfrmSetMoney::TfrmSetMoney(InitSettings &init, QWidget *parent) : QDialog(parent), m_binder(this, init.profile())
{
    setObjectName(QStringLiteral("frmSetMoney"));
    setWindowTitle(QStringLiteral("租金计算方式设置"));

    auto *walkIn = modeGroup(this, QStringLiteral("请选择【零租】租金计算方式"), "GroupBox1", RadioButton1, "RadioButton1",
                             RadioButton2, "RadioButton2");
    auto *member = modeGroup(this, QStringLiteral("请选择【会员】租金计算方式"), "GroupBox2", RadioButton3, "RadioButton3",
                             RadioButton4, "RadioButton4");
    auto *reserve = new QGroupBox(QStringLiteral("会员预约"), this);
    reserve->setObjectName(QStringLiteral("GroupBox3"));
    Edit1 = ui::lineEdit(reserve, "Edit1");
    auto *reserveRow = new QGridLayout(reserve);
    ui::addRow(reserveRow, 0, QStringLiteral("预约保留天数："), Edit1, QStringLiteral("天"));
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定(&E)"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("关闭"), ui::ButtonRole::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(walkIn);
    layout->addWidget(member);
    layout->addWidget(reserve);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSetMoney::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Each pair's two keys are written; the second decides, as the counters read it: a missing
    // key "every day" means "once".
    m_binder.writeFailureText(QStringLiteral("无法写入配置文件："))
        .blankMessage(QStringLiteral("请输入预约保留天数！"))
        .invalidMessage(QStringLiteral("预约保留天数输入错误！"))
        .messageBox(Refusal::Box::Warning)
        .field(QStringLiteral("Edit1"), SettingKeys::holdDays, ui::SettingsBinder::Trim | ui::SettingsBinder::Required);
    // For n = 1, RadioButton1 and RadioButton2 go to rentMode(1) and rentMode(2); for n = 3,
    // RadioButton3 and RadioButton4 go to rentMode(3) and rentMode(4). Choosing RadioButton2, for
    // example, writes rentMode(1) false and rentMode(2) true.
    for (int n : {1, 3}) {
        const QString once = QStringLiteral("RadioButton%1").arg(n);
        const QString everyDay = QStringLiteral("RadioButton%1").arg(n + 1);
        m_binder.choice(SettingKeys::rentMode(n), {{once, true}, {everyDay, false}})
            .choice(SettingKeys::rentMode(n + 1), {{everyDay, true}, {once, false}});
    }
}

void TfrmSetMoney::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The stored values are reloaded only on a show made by the application, so edits not yet
    // saved survive a show from the window system.
    if (!event->spontaneous())
        m_binder.fill();
}

void TfrmSetMoney::BitBtn1Click()
{
    // When save refuses or fails to write, the dialog stays open and no warning is shown.
    if (!m_binder.save())
        return;
    ui::Prompts::warning(this, QStringLiteral("设置之后请不要随意修改，否则将影响租金计算的正确性！"));
    accept();
}

} // namespace lanxi::rental
