#pragma once
// The items of the menus "ファイル(&F)" and "ヘルプ(&H)": web pages whose
// addresses setup keeps in the registry, the care and service tools the
// menu starts directly, the two ways of leaving and the version box. Every
// item is a row of data; one routine runs them all.
#include <QString>

#include <vector>

#include "common/settingcatalogue.h"
#include "platform/process.h"
#include "shell/mainmenu_model.h"

namespace shell {

enum class ToolAction {
  OpenPage,      // open the address in the registry key `address`
  StartProgram,  // start the program `target` directly
  Quit,          // close the menu, nothing else
  VersionBox,    // Start := "about", then Prg_Start_p
};

struct ToolItem {
  QString name;     // "m_backuprestore"; empty for a separator
  QString caption;  // "バックアップ処理(&B)"
  ToolAction action = ToolAction::Quit;
  QString target;           // the program key
  common::RegKey address = common::RegKey::WebHelp;  // where OpenPage finds its address
  bool closesMenu = false;  // resets the handshake first, closes the menu after
  QString failureText;      // a failed start
  platform::WindowState state = platform::WindowState::Normal;
  bool offWhenBeta = false;  // does nothing while "Be-Ta" is "True"
  bool isSeparator() const { return name.isEmpty(); }
};

struct ToolMenu {
  QString name;     // "m_fairu"
  QString caption;  // "ファイル(&F)"
  std::vector<ToolItem> items;
};

const ToolMenu& fileMenu();
const ToolMenu& helpMenu();
// The item of a name in either menu; nullptr when there is none.
const ToolItem* toolItem(const QString& name);

// Runs an item for the menu whose model is given.
void runToolItem(const ToolItem& item, MainMenuModel& menu, MenuWindowSide& window);

}  // namespace shell
