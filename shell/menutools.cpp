/*
 * Describes both tool menus as rows built by small helpers, finds an item by name and runs it by
 * its action. Each menu is a function-local static built on first use, so the pointer toolItem
 * returns stays valid. Program items close the menu after a start; page items close it only when
 * marked, and only after the page opened.
 */
#include "shell/menutools.h"

#include "common/frame_registry.h"
#include "common/webpage.h"
#include "platform/msgbox.h"
#include "shell/handshake.h"
#include "shell/programstart.h"

namespace shell {
namespace {

using platform::WindowState;

// An empty name marks a separator; toolItem never returns one.
ToolItem separator() { return {}; }

ToolItem other(const char* name, const char* caption, ToolAction action) {
  ToolItem item;
  item.name = QString::fromUtf8(name);
  item.caption = QString::fromUtf8(caption);
  item.action = action;
  return item;
}

// Only the registry key is kept; openPage reads the address each time the item runs.
ToolItem page(const char* name, const char* caption, common::RegKey key, bool closes) {
  ToolItem item = other(name, caption, ToolAction::OpenPage);
  item.address = key;
  item.closesMenu = closes;
  return item;
}

ToolItem program(const char* name, const char* caption, const QString& key, const char* failure,
                 WindowState state = WindowState::Normal) {
  ToolItem item = other(name, caption, ToolAction::StartProgram);
  item.target = key;
  item.closesMenu = true;
  item.failureText = QString::fromUtf8(failure);
  item.state = state;
  return item;
}

// Only http and https addresses open. When nothing opens the user is told,
// and the caller keeps the menu.
bool openPage(const ToolItem& item) { return common::openWebPage(common::regGet(item.address)); }

// The item's failure text is shown for NotFound and Failed; Exposed has already told the user why.
bool startProgram(const ToolItem& item) {
  const Launch launch = startMenuProgram(item.target, item.state);
  if (launch == Launch::Started) return true;
  if (launch != Launch::Exposed) platform::msgBox(item.failureText, platform::mb::OkOnly);
  return false;
}

}  // namespace

const ToolMenu& fileMenu() {
  static const ToolMenu menu{"m_fairu",
                             "ファイル(&F)",
                             {
                                 program("m_backuprestore", "バックアップ処理(&B)", kBackupRestore,
                                         "バックアップ、プログラムなし "),
                                 separator(),
                                 [] {
                                   // The lambda lets this one item set offWhenBeta, which no
                                   // helper takes.
                                   ToolItem end = program(
                                       "m_end", "バックアップ終了(&E)", kAutoBackup,
                                       "バックアップ　プログラムなし ", WindowState::Minimised);
                                   end.offWhenBeta = true;
                                   return end;
                                 }(),
                                 other("m_system", "終了(&Q)", ToolAction::Quit),
                             }};
  return menu;
}

const ToolMenu& helpMenu() {
  static const ToolMenu menu{
      "help",
      "ヘルプ(&H)",
      {
          page("m_help", "はじめにお読み下さい", common::RegKey::WebFirstReadUrl, false),
          separator(),
          page("m_qa35", "よくある質問 （Q＆A)", common::RegKey::WebQAUrl, false),
          separator(),
          page("question", "サポート　質問 内容", common::RegKey::SupportQuestion, true),
          page("bagu", "サポート　バグ 情報", common::RegKey::SupportBagu, true),
          page("Proposal", "サポート　提案 内容", common::RegKey::SupportProposal, true),
          separator(),
          program("m_setup", "セットアップ処理(&S)", kSetup, "セットアップ、プログラムなし "),
          program("m_meint", "ｼｽﾃﾑ ﾒﾝﾃﾅﾝｽ(&M)", kDataMaint, "メンテナンス処理、プログラムなし "),
          separator(),
          page("m_webhelp", "Web ヘルプ情報(&H)", common::RegKey::WebHelp, true),
          page("m_support", "Web サポート情報(&W)", common::RegKey::WebSupport, true),
          separator(),
          program("m_versioncheck", "バージョンチェック(&C)", kVersionCheck,
                  "バージョンチェック、プログラムなし "),
          separator(),
          other("m_ver", "バージョン情報(&V)", ToolAction::VersionBox),
      }};
  return menu;
}

// Searches the file menu before the help menu and returns the first match.
const ToolItem* toolItem(const QString& name) {
  for (const ToolMenu* menu : {&fileMenu(), &helpMenu()})
    for (const ToolItem& item : menu->items)
      if (!item.isSeparator() && item.name == name) return &item;
  return nullptr;
}

void runToolItem(const ToolItem& item, MainMenuModel& menu, MenuWindowSide& window) {
  switch (item.action) {
    case ToolAction::Quit:
      window.closeMenu();
      return;
    case ToolAction::VersionBox:
      menu.startNamed(kAbout);
      return;
    case ToolAction::OpenPage:
      // A page that did not open, or one not marked to close, leaves the handshake and the menu as
      // they are.
      if (!openPage(item) || !item.closesMenu) return;
      handshake::reset();
      window.closeMenu();
      return;
    case ToolAction::StartProgram:
      // While Be-Ta is "True" an offWhenBeta item does nothing, not even the handshake reset.
      if (item.offWhenBeta && common::regGet(common::RegKey::Be_Ta) == QLatin1String("True"))
        return;
      // Reset before the start is tried, so the handshake is idle even when the start fails and
      // the menu stays open.
      handshake::reset();
      if (startProgram(item)) window.closeMenu();
      return;
  }
}

}  // namespace shell
