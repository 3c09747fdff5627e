#include "stock/StockCommands.h"
#include "stock/TfrmCusBack.h"
#include "stock/TfrmDr.h"
#include "stock/TfrmGkth.h"
#include "stock/TfrmHz.h"
#include "stock/TfrmSelth.h"
#include "stock/TfrmselJh.h"
#include "stock/Tfrmseljhfind.h"
#include "stock/Tfrmselthfind.h"
#include "ui/CommandRegistry.h"

#include <QPointer>
#include <memory>
#include <type_traits>

namespace lanxi::stock {

namespace StockCommands {

namespace {

// A modal window made on first use and kept while the commands live, so that it shows what it
// held when it was last closed.
template <class W>
class Kept {
public:
    explicit Kept(ui::CommandRegistry &commands) : m_commands(commands) {}
    ~Kept() { delete m_window.data(); }
    Kept(const Kept &) = delete;
    Kept &operator=(const Kept &) = delete;

    W &window()
    {
        if (!m_window)
            m_window = new W(m_commands.context(), m_commands.parent());
        return *m_window;
    }

private:
    ui::CommandRegistry &m_commands;
    QPointer<W> m_window;
};

// The caption opens the kept window; `todayCaption`, when given, first lists today's rows in it.
template <class W>
void addKept(ui::CommandRegistry &commands, const QString &caption, const QString &todayCaption = {})
{
    auto kept = std::make_shared<Kept<W>>(commands);
    commands.add(caption, [kept] { ui::ModalRunner::exec(kept->window()); });
    if constexpr (std::is_base_of_v<ui::ReportWindow, W>) {
        if (todayCaption.isEmpty())
            return;
        commands.add(todayCaption, [kept] {
            W &w = kept->window();
            w.showToday();
            ui::ModalRunner::exec(w);
        });
    }
}

} // namespace

void addTo(ui::CommandRegistry &commands)
{
    addKept<TfrmselJh>(commands, QStringLiteral("采购进货"));
    addKept<TfrmSelth>(commands, QStringLiteral("采购退货"));
    addKept<Tfrmseljhfind>(commands, QStringLiteral("采购进货查询"), QStringLiteral("今日采购进货盘点"));
    addKept<Tfrmselthfind>(commands, QStringLiteral("采购退货查询"), QStringLiteral("今日采购退货盘点"));
    addKept<TfrmCusBack>(commands, QStringLiteral("顾客退货"));
    addKept<TfrmGkth>(commands, QStringLiteral("顾客退货查询"), QStringLiteral("今日顾客退货查询"));
    commands.addWindow<TfrmHz>(QStringLiteral("销售租赁互转"));
    commands.addWindow<TfrmDr>(QStringLiteral("数据导入管理"));
}

} // namespace StockCommands

} // namespace lanxi::stock
