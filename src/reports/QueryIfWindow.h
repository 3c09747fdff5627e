#pragma once
// A condition window of the member and stock queries: captioned inputs in one group, a date
// range behind a check box, "开始查询(&E)" (F5), "清空文本[F6]" (F6) and "关闭ESC". The query
// opens the window's result window; when that closes, the condition window closes too.

#include "core/NameLists.h"
#include "reports/StockQueries.h"
#include "ui/ModalRunner.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::reports {

// One captioned input and the term it gives.
struct QueryIfInput {
    enum class Kind {
        Edit,      // a line edit, emptied by "清空文本"
        NameList,  // a drop-down of a reference list, filled on show, keeps its choice
        Items,     // a drop-down of fixed items, keeps its choice
        Operators, // the operator names, refilled and emptied by "清空文本"
    };
    const char *objectName;
    QString caption;
    QString column;
    QueryTerm::Match match = QueryTerm::Match::Contains;
    Kind kind = Kind::Edit;
    NameLists::NameList list = NameLists::NameList::GoodsTypes;
    QStringList items;

    // A line edit whose text the column contains (or, for WholeNumber, equals).
    static QueryIfInput edit(const char *objectName, const QString &caption, const QString &column,
                             QueryTerm::Match match = QueryTerm::Match::Contains)
    {
        return {objectName, caption, column, match, Kind::Edit, {}, {}};
    }
    // A drop-down of a reference list or of fixed items; the column equals the choice.
    static QueryIfInput names(const char *objectName, const QString &caption, const QString &column,
                              NameLists::NameList list)
    {
        return {objectName, caption, column, QueryTerm::Match::Equals, Kind::NameList, list, {}};
    }
    static QueryIfInput fixed(const char *objectName, const QString &caption, const QString &column,
                              const QStringList &items)
    {
        return {objectName, caption, column, QueryTerm::Match::Equals, Kind::Items, {}, items};
    }
    // "操作员：" (ComboBox2) on the 操作员 column.
    static QueryIfInput operators()
    {
        return {"ComboBox2", QStringLiteral("操作员："), QStringLiteral("操作员"), QueryTerm::Match::Equals,
                Kind::Operators, {}, {}};
    }
};

// The inputs the sale and rental stock queries share: goods number, name, the four reference
// lists, lead actor and director.
QList<QueryIfInput> goodsInputs();

struct QueryIfSetup {
    QString objectName;
    QString caption;
    QString groupTitle;
    QueryTable table = QueryTable::SaleGoods;
    QList<QueryIfInput> inputs;
    QString dateCaption; // the check box of the date range
    QString dateColumn;
};

class QueryIfWindow : public QDialog {
    Q_OBJECT
public:
    QueryIfWindow(AppContext &ctx, QueryIfSetup setup, QWidget *parent = nullptr);

    AppContext &context() const { return m_ctx; }
    // The control of an input by object name.
    QLineEdit *edit(const char *objectName) const;
    QComboBox *choice(const char *objectName) const;

    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *Button1 = nullptr; // 开始查询(&E)
    QPushButton *Button2 = nullptr; // 清空文本[F6]
    QPushButton *Button3 = nullptr; // 关闭ESC

    // The terms of the inputs as they stand.
    QList<QueryTerm> terms() const;

public slots:
    void clearText();
    void startQuery();

protected:
    void showEvent(QShowEvent *event) override;
    // Opens the result window on the query and waits until it closes.
    virtual void showResult(const GridQuery &query) = 0;
    // The result window R(AppContext &, QWidget *) on the query, shown modally.
    template <class R>
    void openResult(const GridQuery &query)
    {
        R result(m_ctx, this);
        result.showResult(query);
        ui::ModalRunner::exec(result);
    }

private:
    AppContext &m_ctx;
    QueryIfSetup m_setup;
    QList<QWidget *> m_fields; // by input, in order
};

} // namespace lanxi::reports
