/*
 * Registers a new member or edits an existing one in a modal dialog whose widgets are all built in
 * the constructor, which ends by calling startRegistration. startEdit refills the dialog for an
 * existing member. Whether m_original is set decides the mode: it makes the card number read-only,
 * disables the password box, stops the date auto-fill, and makes BitBtn1Click call updateMember
 * instead of registerMember. The text inputs live in m_fields keyed by column name, and startEdit,
 * form and focusRefused all find them by that name. Callers read saved and savedCard after exec.
 */
#include "members/TfrmCustomerAddEdit.h"
#include "core/Utf8.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "devices/CounterOrder.h"
#include "goods/TfrmSelectCusType.h"
#include "devices/CardField.h"
#include "members/MemberAccounts.h"
#include "members/MemberReceipts.h"
#include "members/MemberRegistration.h"
#include "ui/FormKit.h"
#include "ui/PickList.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi::members {

namespace {

// This is the birth date shown when none is known. It equals the minimum date each date editor
// accepts.
const QDate noBirthDate(1900, 1, 1);

} // namespace

TfrmCustomerAddEdit::TfrmCustomerAddEdit(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmCustomerAddEdit"));
    setModal(true);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    const auto dateEdit = [group](const char *name) {
        auto *d = new QDateEdit(group);
        d->setObjectName(QString::fromUtf8(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setMinimumDate(QDate(1900, 1, 1));
        return d;
    };
    // Each edit is named after its column and stored in m_fields under that same name, so the name
    // must match the member row's column for startEdit to fill it.
    const auto fieldIn = [this, group](const char *column) {
        QLineEdit *e = ui::lineEdit(group, "");
        e->setObjectName(S(column));
        m_fields.insert(S(column), e);
        return e;
    };

    // Left column: the card, the member, the amounts.
    QLineEdit *card = fieldIn("会员卡号");
    Button1 = ui::button(group, "Button1", QStringLiteral("写卡"));
    grid->addWidget(ui::caption(QStringLiteral("会员卡号："), card), 0, 0);
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(card, 1);
    cardRow->addWidget(Button1);
    grid->addLayout(cardRow, 0, 1);
    ui::addRow(grid, 1, QStringLiteral("会员姓名："), fieldIn("会员姓名"));
    QLineEdit *type = fieldIn("会员类型");
    SpeedButton1 = new QToolButton(group);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setAccessibleName(QStringLiteral("选择会员类型"));
    grid->addWidget(ui::caption(QStringLiteral("会员类型："), type), 2, 0);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(type, 1);
    typeRow->addWidget(SpeedButton1);
    grid->addLayout(typeRow, 2, 1);

    RadioButton1 = new QRadioButton(QStringLiteral("男"), group);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("女"), group);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    grid->addWidget(ui::caption(QStringLiteral("会员性别："), RadioButton1), 3, 0);
    auto *genderRow = new QHBoxLayout;
    genderRow->addWidget(RadioButton1);
    genderRow->addWidget(RadioButton2);
    genderRow->addStretch();
    grid->addLayout(genderRow, 3, 1);

    出生日期 = dateEdit("出生日期");
    ui::addRow(grid, 4, QStringLiteral("出生日期："), 出生日期);
    办卡日期 = dateEdit("办卡日期");
    ui::addRow(grid, 5, QStringLiteral("办卡日期："), 办卡日期);
    // A date change counts as typed only when its editor has focus and the change is not the
    // eventFilter's own fill. Typed dates are not overwritten by later focus-in fills.
    for (QDateEdit *d : {出生日期, 办卡日期}) {
        d->installEventFilter(this);
        connect(d, &QDateEdit::dateChanged, this, [this, d] {
            if (d->hasFocus() && !m_fillingDate)
                m_typedDates.insert(d);
        });
    }
    ui::addRow(grid, 6, QStringLiteral("办卡金额："), fieldIn("开户金额"), QStringLiteral("办卡金额或押金等"));
    ui::addRow(grid, 7, QStringLiteral("可用金额："), fieldIn("卡内金额"), QStringLiteral("卡内的可用金额"));
    ui::addRow(grid, 8, QStringLiteral("会员积分："), fieldIn("会员积分"));
    ui::addRow(grid, 9, QStringLiteral("欠账金额："), fieldIn("欠帐金额"));

    // Right column: expiry, contact, password, photo.
    有无期限 = new QComboBox(group);
    有无期限->setObjectName(QStringLiteral("有无期限"));
    有无期限->addItems({QStringLiteral("无"), QStringLiteral("有")});
    grid->addWidget(ui::caption(QStringLiteral("有无期限："), 有无期限), 0, 3);
    grid->addWidget(有无期限, 0, 4);
    截止日期 = dateEdit("截止日期");
    grid->addWidget(ui::caption(QStringLiteral("截止日期："), 截止日期), 1, 3);
    grid->addWidget(截止日期, 1, 4);
    const auto rightRow = [&](int row, const QString &captionText, QLineEdit *e) {
        grid->addWidget(ui::caption(captionText, e), row, 3);
        grid->addWidget(e, row, 4);
    };
    rightRow(2, QStringLiteral("证件号码："), fieldIn("证件号码"));
    rightRow(3, QStringLiteral("住址/单位："), fieldIn("工作单位"));
    rightRow(4, QStringLiteral("联系电话："), fieldIn("联系电话"));
    rightRow(5, QStringLiteral("备   注："), fieldIn("备注"));

    CheckBox1 = new QCheckBox(QStringLiteral("会员密码"), group);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Edit1 = ui::lineEdit(group, "Edit1", true);
    Edit1->setAccessibleName(QStringLiteral("会员密码"));
    Edit2 = ui::lineEdit(group, "Edit2", true);
    grid->addWidget(CheckBox1, 6, 3);
    grid->addWidget(Edit1, 6, 4);
    rightRow(7, QStringLiteral("密码确认："), Edit2);

    Image1 = new QLabel(group);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("会员照片"));
    Image1->setFixedSize(120, 150);
    Image1->setScaledContents(true);
    Image1->hide();
    Button2 = ui::button(group, "Button2", QStringLiteral("选择图片"));
    Button3 = ui::button(group, "Button3", QStringLiteral("取消图片"));
    auto *photo = new QVBoxLayout;
    photo->addWidget(Image1);
    photo->addWidget(Button2);
    photo->addWidget(Button3);
    photo->addStretch();
    // The photo column spans grid rows 0 to 9 in column 5. Column 2 stays empty as a gap of at
    // least 12 pixels between the left and right groups.
    grid->addLayout(photo, 0, 5, 10, 1);
    grid->setColumnMinimumWidth(2, 12);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存【F3】"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消【F5】"));
    // F3 and F5 are dialog-wide shortcuts that click the save and cancel buttons.
    for (auto [key, button] : {std::pair{Qt::Key_F3, BitBtn1}, std::pair{Qt::Key_F5, BitBtn2}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    // Enter moves on through the record; on the type it opens the pick-list.
    const auto order = [this](const char *from, QWidget *to) {
        QLineEdit *e = m_fields.value(S(from));
        e->installEventFilter(this);
        m_enterOrder.insert(e, to);
    };
    order("会员卡号", field(QStringLiteral("会员姓名")));
    order("会员姓名", field(QStringLiteral("会员类型")));
    // This target is never used, because eventFilter opens the type pick-list for 会员类型 instead.
    order("会员类型", field(QStringLiteral("开户金额")));
    order("开户金额", field(QStringLiteral("卡内金额")));
    order("卡内金额", field(QStringLiteral("会员积分")));
    // Both 会员积分 and 欠帐金额 lead to 证件号码, so Enter from the points field skips the debt field.
    order("会员积分", field(QStringLiteral("证件号码")));
    order("欠帐金额", field(QStringLiteral("证件号码")));
    order("证件号码", field(QStringLiteral("工作单位")));
    order("工作单位", field(QStringLiteral("联系电话")));
    order("联系电话", field(QStringLiteral("备注")));

    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmCustomerAddEdit::pickType);
    connect(有无期限, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { 截止日期->setEnabled(text == QStringLiteral("有")); });
    connect(CheckBox1, &QCheckBox::toggled, this, &TfrmCustomerAddEdit::passwordTicked);
    connect(Button1, &QPushButton::clicked, this, &TfrmCustomerAddEdit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmCustomerAddEdit::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmCustomerAddEdit::Button3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmCustomerAddEdit::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    startRegistration();
}

// Clearing m_original, saved and m_savedCard puts the dialog in registration mode. The amounts
// start at "0", except 欠帐金额, which is left empty. The password box is enabled but unticked, and
// any photo is dropped.
void TfrmCustomerAddEdit::startRegistration()
{
    m_original.reset();
    saved = false;
    m_savedCard.clear();
    setWindowTitle(QStringLiteral("会员登记"));
    for (QLineEdit *e : std::as_const(m_fields))
        e->clear();
    field(QStringLiteral("会员卡号"))->setReadOnly(false);
    field(QStringLiteral("开户金额"))->setText(QStringLiteral("0"));
    field(QStringLiteral("卡内金额"))->setText(QStringLiteral("0"));
    field(QStringLiteral("会员积分"))->setText(QStringLiteral("0"));
    RadioButton1->setChecked(true);
    const QDate today = Clock::today();
    办卡日期->setDate(today);
    出生日期->setDate(noBirthDate);
    有无期限->setCurrentText(QStringLiteral("无"));
    // The expiry date starts at today but stays disabled while 有无期限 is 无.
    截止日期->setDate(today);
    截止日期->setEnabled(false);
    CheckBox1->setEnabled(true);
    CheckBox1->setChecked(false);
    passwordTicked(false);
    m_photo.clear();
    m_photoSource.clear();
    Image1->hide();
    m_typedDates.clear();
    field(QStringLiteral("会员卡号"))->setFocus();
}

// Returns false and leaves the dialog unchanged when the lookup throws (reported by guarded) or
// finds no member, and the caller then skips exec. The fields are first filled from the raw row by
// column name, then the card, amounts and points are overwritten from the typed member values.
bool TfrmCustomerAddEdit::startEdit(const QString &card)
{
    std::optional<members::Member> member;
    if (!ui::guarded(this, [&] { member = members::findByCard(m_ctx.db(), card); }))
        return false;
    if (!member)
        return false;
    m_original = member;
    saved = false;
    m_savedCard.clear();
    setWindowTitle(QStringLiteral("会员资料修改"));
    const QVariantMap &row = member->row;
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        it.value()->setText(row.value(it.key()).toString());
    // The card number is the key of the member's history, loans and packages: it stays.
    field(QStringLiteral("会员卡号"))->setText(member->card);
    field(QStringLiteral("会员卡号"))->setReadOnly(true);
    field(QStringLiteral("开户金额"))->setText(member->openingAmount.plainText());
    field(QStringLiteral("卡内金额"))->setText(member->balance.plainText());
    field(QStringLiteral("欠帐金额"))->setText(member->debt.plainText());
    field(QStringLiteral("会员积分"))->setText(QString::number(member->points));
    // Any other stored gender leaves the radio buttons as they were.
    if (member->gender == QStringLiteral("男"))
        RadioButton1->setChecked(true);
    else if (member->gender == QStringLiteral("女"))
        RadioButton2->setChecked(true);
    // An invalid or null stored date falls back to noBirthDate for the birth date and to today for
    // the issue and expiry dates.
    const auto date = [](const QVariant &v, const QDate &fallback) {
        const QDate d = v.toDate();
        return d.isValid() ? d : fallback;
    };
    出生日期->setDate(date(row.value(QStringLiteral("出生日期")), noBirthDate));
    办卡日期->setDate(date(row.value(QStringLiteral("办卡日期")), Clock::today()));
    截止日期->setDate(date(row.value(QStringLiteral("截止日期")), Clock::today()));
    // Any stored value other than 有 is shown as 无, and the expiry editor is disabled.
    有无期限->setCurrentText(member->hasExpiry == QStringLiteral("有") ? QStringLiteral("有") : QStringLiteral("无"));
    截止日期->setEnabled(member->hasExpiry == QStringLiteral("有"));
    // Passwords are changed in their own windows.
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(false);
    passwordTicked(false);
    // m_photo holds a file name inside the photo folder. An empty m_photoSource means no new
    // picture has been chosen.
    m_photo = row.value(QStringLiteral("图片")).toString();
    m_photoSource.clear();
    if (m_photo.isEmpty())
        Image1->hide();
    else
        showPhoto(QDir(m_ctx.folder().photoDir()).filePath(m_photo));
    field(QStringLiteral("会员姓名"))->setFocus();
    return true;
}

// Both entries are cleared on every toggle, so unticking discards anything typed.
void TfrmCustomerAddEdit::passwordTicked(bool on)
{
    Edit1->clear();
    Edit2->clear();
    Edit1->setEnabled(on);
    Edit2->setEnabled(on);
    if (on)
        Edit1->setFocus();
}

// The focus-in fill applies only when registering, only to the two date editors, and only while
// the operator has not changed that date. It is skipped when focus comes back from window
// activation or the calendar popup, so a date just picked in the popup is not reset.
bool TfrmCustomerAddEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && !m_original && (watched == 办卡日期 || watched == 出生日期)
        && !m_typedDates.contains(watched)) {
        // Entering a date of a registration fills its usual value until the operator changes it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // m_fillingDate stops this setDate from being recorded as a typed date by the
            // dateChanged handler.
            m_fillingDate = true;
            static_cast<QDateEdit *>(watched)->setDate(watched == 办卡日期 ? Clock::today() : noBirthDate);
            m_fillingDate = false;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter in a listed edit is consumed. For 会员类型 it opens the pick-list instead of moving
        // on.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_enterOrder.contains(watched)) {
            if (watched == field(QStringLiteral("会员类型")))
                pickType();
            else
                m_enterOrder.value(watched)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCustomerAddEdit::pickType()
{
    goods::TfrmSelectCusType list(m_ctx.db(), this);
    // The pick-list receives both the type field and the 开户金额 field.
    ui::PickList::pickInto(list, field(QStringLiteral("会员类型")), field(QStringLiteral("开户金额")));
}

// All inputs are read as text, so the amounts reach MemberRegistration unparsed. Any state other
// than 女 ticked counts as 男. withPassword is true only when the box is both enabled and ticked,
// which never happens while editing.
MemberForm TfrmCustomerAddEdit::form() const
{
    members::MemberForm f;
    const auto text = [this](const char *column) { return field(S(column))->text(); };
    f.card = text("会员卡号");
    f.name = text("会员姓名");
    f.type = text("会员类型");
    f.gender = RadioButton2->isChecked() ? QStringLiteral("女") : QStringLiteral("男");
    f.birth = 出生日期->date();
    f.issued = 办卡日期->date();
    f.openingAmount = text("开户金额");
    f.balance = text("卡内金额");
    f.points = text("会员积分");
    f.debt = text("欠帐金额");
    f.hasExpiry = 有无期限->currentText();
    f.expiry = 截止日期->date();
    f.idNumber = text("证件号码");
    f.phone = text("联系电话");
    f.work = text("工作单位");
    f.remark = text("备注");
    f.withPassword = CheckBox1->isEnabled() && CheckBox1->isChecked();
    f.password = Edit1->text();
    f.confirmation = Edit2->text();
    f.photo = m_photo;
    f.photoSource = m_photoSource;
    return f;
}

// The two password names map to Edit1 and Edit2. Any other name is looked up in m_fields, and
// nothing happens if no field has that name. Text is not selected for 密码.
void TfrmCustomerAddEdit::focusRefused(const Refusal &refusal)
{
    const QString name = refusal.field();
    if (name == QStringLiteral("密码")) {
        Edit1->setFocus();
    } else if (name == QStringLiteral("密码确认")) {
        Edit2->setFocus();
        Edit2->selectAll();
    } else if (QLineEdit *e = field(name)) {
        e->setFocus();
        e->selectAll();
    }
}

void TfrmCustomerAddEdit::BitBtn1Click()
{
    const members::MemberForm f = form();
    members::MemberRegistration registration(m_ctx.db(), m_ctx.session, m_ctx.folder().photoDir());
    const auto focus = [this](const Refusal &refusal) { focusRefused(refusal); };
    if (!ui::guarded(
            this,
            [&] {
                // check receives the original member when editing and null when registering. A
                // refusal is thrown so that guarded reports it and passes it to focus.
                if (auto refusal = registration.check(f, m_original ? &*m_original : nullptr))
                    throw *refusal;
            },
            focus))
        return;

    if (m_original) {
        if (!ui::guarded(this, [&] { registration.updateMember(*m_original, f); }, focus))
            return;
        // An edit keeps the original card, because the card number is read-only while editing.
        m_savedCard = m_original->card;
        saved = true;
        ui::Prompts::information(this, QStringLiteral("会员资料修改成功！"));
        accept();
        return;
    }
    // The booking step registers the member, parses the amounts and fills receipt with the card,
    // name, trimmed type and balance. receipt is passed to bookThenDevices by reference.
    const bool registered = ui::guarded(
        this,
        [&] {
            devices::CounterOrder order = devices::CounterOrder::forOperation(m_ctx, ReceiptOperation::会员开户);
            devices::Receipt receipt;
            order.bookThenDevices(this, receipt, [&] {
                // m_savedCard takes the card that registerMember returns rather than the typed
                // text.
                m_savedCard = registration.registerMember(f);
                members::MemberAmounts amounts;
                members::MemberRegistration::parseAmounts(f, amounts);
                receipt = members::openingReceipt(m_ctx.session.PrintTitle, {m_savedCard, f.name, f.type.trimmed()},
                                                  amounts.balance, m_ctx.operatorName());
            });
        },
        focus);
    // On any failure, saved stays false and the dialog stays open for correction.
    if (!registered)
        return;
    saved = true;
    ui::Prompts::information(this, QStringLiteral("会员登记成功！"));
    accept();
}

void TfrmCustomerAddEdit::Button1Click()
{
    // The typed card number is normalized before being written to the card reader. Focus moves to
    // the name field only when writeCardFrom reports success.
    if (devices::writeCardFrom(m_ctx.cardReader, members::normalizedCard(field(QStringLiteral("会员卡号"))->text()), this))
        field(QStringLiteral("会员姓名"))->setFocus();
}

void TfrmCustomerAddEdit::showPhoto(const QString &path)
{
    // A path that fails to load hides the image instead of showing an empty frame.
    const QPixmap picture(path);
    if (picture.isNull()) {
        Image1->hide();
        return;
    }
    Image1->setPixmap(picture);
    Image1->show();
}

void TfrmCustomerAddEdit::Button2Click()
{
    // The photo folder is created if needed so the file dialog can open there.
    QDir().mkpath(m_ctx.folder().photoDir());
    const QString path = ui::Prompts::openFile(this, QStringLiteral("选择图片"), m_ctx.folder().photoDir(),
                                               QStringLiteral("图片 (*.jpg *.jpeg *.bmp *.png *.gif)"));
    if (path.isEmpty())
        return;
    // A picture that cannot be loaded is not taken.
    if (QPixmap(path).isNull()) {
        Image1->hide();
        return;
    }
    // m_photo is left unchanged here. The chosen file reaches form() as photoSource.
    m_photoSource = path;
    showPhoto(path);
}

void TfrmCustomerAddEdit::Button3Click()
{
    // Clearing both names makes form() carry an empty photo and an empty photoSource.
    m_photo.clear();
    m_photoSource.clear();
    Image1->clear();
    Image1->hide();
}

} // namespace lanxi::members
