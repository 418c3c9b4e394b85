#pragma once
// The main menu's rules without widgets: which program buttons are usable
// with which caption and colour, the menu side of the menu handshake with
// its repair of an abnormal end, the texts along the top of the window and
// the screen-width check at activation.
#include <QColor>
#include <QString>

#include <array>

#include "shell/menutable.h"
#include "shell/menuwindowside.h"

namespace shell {

inline const QString kMenuProgramKey = QStringLiteral("mainmenu");
inline const QString kMenuTitle = QStringLiteral("ドルカ53");

// The face of one program button.
struct ButtonFace {
  QString caption;
  QColor colour;  // invalid: the default face
  bool enabled = false;
};

class MainMenuModel {
 public:
  explicit MainMenuModel(MenuWindowSide& window) : window_(window) {}

  // Menu_Setp: the 36 buttons in the order of menuSlots().
  std::array<ButtonFace, kGroupCount * kSlotsPerGroup> menuSetp() const;
  // The colour of a group; invalid when its registry value is empty or
  // not a colour.
  static QColor groupColour(int group);

  QString versionText() const;  // "Ver 5.3"
  QString releaseText() const;
  QString companyText() const;

  // A program button or its business-menu item: startNamed with its key.
  void programButton(const MenuSlot& slot);
  // Start := key, then Prg_Start_p; nothing starts when Start cannot be
  // written (the failed write's box has been shown).
  void startNamed(const QString& key);
  // Prg_Start_p for a program the menu may start (see programstart.h).
  void prgStartP(const QString& key);

  // Form_Activate, after the stored top: true when the window is at least
  // 100 twips wider than the screen; the message has been shown and the
  // program ended.
  bool refusedForScreenWidth(int windowWidthTwips, int screenWidthTwips);

 private:
  bool offerRepair();

  MenuWindowSide& window_;
};

}  // namespace shell
