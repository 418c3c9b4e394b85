#pragma once
// Remote support without its window: fetches the maker's remote-control
// tool into registry `PathPrg5`, starts it, deletes it.
//
// The tool is `remotetool` in the maker's web folder, published with its
// `remotetool.sha256`. It is kept only after its hash matched, executable by
// its owner only, with the hash kept beside it as `remotetool.sha256`; it is
// started only while it still matches that kept hash.
#include <QString>

namespace services {

class RemoteHelp {
 public:
  static inline const QString kToolName = QStringLiteral("remotetool");

  // An empty `PathPrg5` becomes the data folder's "Prg" (when the data
  // folder is named in full).
  void defaultToolFolder();
  QString toolFolder() const;
  // The tool folder is named in full (an absolute path); the tool is
  // downloaded and found only there.
  bool toolFolderNamed() const;
  QString toolPath() const;
  bool toolPresent() const;
  // Registry `EnkakuDate`: the day of the last download.
  QString downloadDate() const;

  // BNew_Click: true when the tool is now present.
  bool download();
  // Command2_Click: true when the tool was started (the program then ends).
  bool startTool();
  // 削除_Click: true when the tool was deleted.
  bool deleteTool();

 private:
  QString keptHashPath() const;
};

}  // namespace services
