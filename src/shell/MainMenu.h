#pragma once
// The main window's commands as one table: menus and their items (caption, the window or action
// behind it, how it opens), the tool bar and the function-key buttons. The rights that disable
// items come from the login's rights table (rightRules), keyed by the same captions.

#include <QString>
#include <vector>

namespace lanxi::shell {

enum class Opens {
    Modal,    // shown modally
    Modeless, // shown without waiting
    Counter,  // a counter window over the picture area
    Action,   // does something without a window of its own
};

struct MenuItemDef {
    const char *caption;
    const char *window; // the class that the command opens, or a short description of the action
    Opens opens;
    bool hidden = false;
    const char *submenu = nullptr; // caption of the submenu the item sits in
};

struct MenuDef {
    const char *title;
    std::vector<MenuItemDef> items;
    bool hidden = false;
};

const std::vector<MenuDef> &mainMenus();

enum class ToolKind {
    Item,         // clicks its item when enabled, else warns
    DropDown,     // only drops down its menu
    Help,         // clicks its item without the test
    Exit,         // closes the main window
    SettingsMenu, // tests the settings menu, which is never disabled: silent when the item is disabled
};

struct ToolButtonDef {
    const char *caption;
    ToolKind kind;
    const char *item = nullptr;             // the item clicked
    std::vector<const char *> dropDown = {}; // items of a drop-down menu
    bool hidden = false;
};

const std::vector<ToolButtonDef> &toolButtons();

// Drop-down items of the tool bar that are not in any menu: caption, window, how it opens.
const std::vector<MenuItemDef> &toolDropDownItems();

struct FunctionKeyDef {
    int key;             // Qt::Key_F1 ..
    const char *caption; // the left-panel button
    const char *item;    // the menu item clicked
};

const std::vector<FunctionKeyDef> &functionKeys();

} // namespace lanxi::shell
