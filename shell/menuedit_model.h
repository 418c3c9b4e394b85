#pragma once
// The menu registration without widgets: the 36 captions of the menu slots
// and the colours of the three groups, as the user sees and edits them,
// loaded from and saved to the registry.
#include <QColor>
#include <QString>

#include <array>
#include <map>
#include <optional>

#include "shell/menutable.h"

namespace shell {

inline const QString kMenuEditProgramKey = QStringLiteral("menuedit");

class MenuEditModel {
 public:
  // Menu_Getp: every caption and the three colour texts from the registry.
  void load();

  QString caption(const QString& key) const;
  void setCaption(const QString& key, const QString& text);
  // The colour text of a group (1-3); empty: no colour.
  QString colourText(int group) const { return colours_.at(group - 1); }

  // Color_Setp: the background of a caption box; invalid when the box keeps
  // the background it has (no caption, or no colour for its group).
  QColor boxColour(const QString& key) const;
  // The starting colour of the colour dialog for a group; invalid: none.
  QColor dialogStart(int group) const;
  // A colour chosen in the dialog becomes the group's colour text; nothing
  // reaches the registry before save().
  void chooseColour(int group, const QColor& colour);

  // Bpre_Click: writes the 39 values (a blank caption or colour deletes its
  // value) and says "保存が完了しました" only when every write and delete
  // succeeded; else says that saving failed. True on success.
  bool save() const;

 private:
  bool writeAll() const;

  std::map<QString, QString> captions_;
  std::array<QString, kGroupCount> colours_;
};

}  // namespace shell
