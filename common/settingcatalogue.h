/*
 * Spells each settings key once, in two X-macro lists. It expands them here into the IniKey and
 * RegKey enums, and settingcatalogue.cpp expands them into row tables of the same order, so a
 * key's numeric value is its row's index. Rows are read through setting(key), walked with the
 * count and At functions, and found by name only for ini keys. Numbered runs and print-layout
 * groups turn a number or field into a key by adding an offset to a first key, so each run's keys
 * must stay adjacent and in order in its list.
 */
#pragma once
// The settings catalogue: every key of the settings table `ini` and of the
// registry that the system reads or writes, with its store, default and
// kind. Code names a setting only as an IniKey, a RegKey or a member of a
// catalogued family, so a key that is not listed here does not build; the
// reading and writing routines (common/ini, common/frame_registry) take
// these types, never a free text. Each key is spelled once, below.
//
// The `ini` keys stand in the order in which setup makes the default rows
// of a new main database; the keys setup makes no row for follow them.
#include <QString>

#include <optional>

namespace common {

// What a value holds; every value is stored as text.
enum class SettingKind {
  // Free text with no format of its own. An empty default is allowed, e.g. Syokiti_Na5_1, and
  // leading spaces are part of the text, as in System_Nebiki_Na; holdsNumber is false for it.
  Text,
  // Includes fractions and signs, e.g. System_Tax "0.05", Syokiti_Riritu "6.0" and the "-1" held
  // by every layout group's Zoom key; holdsNumber is true for it.
  Number,   // decimal text
  // The catalogue gives Computed and Absent flags "" as their text, so fixedDefault returns "",
  // not "False", for keys such as Seibi or System_Seibi.
  Flag,     // "True" or "False"
  // Red 1, green 2, blue 3 gives 1 + 512 + 196608 = 197121. The layout groups' _Color field is
  // Number, not Colour; the Colour keys are the Mitumori colours, Master_Color and the three
  // registry menu colours.
  Colour,   // decimal colour number, red + 256 × green + 65536 × blue
  // Jyutyu_Bdate and Jyutyu_Edate are worked out by setup; Tuumon_UserDate, BackupDate and
  // EnkakuDate get no default at all.
  Date,     // "yyyy/mm/dd"
  // Every Stamp key in both lists (StDate, BakDate, SetDate) is Computed.
  Stamp,    // "yyyy/mm/dd hh:mm:ss"
  // Every Path key in both lists is Computed or Absent, and none carries a Fixed default;
  // PictureDir, a bare folder name with a Fixed default, is kept as Text.
  Path,     // a folder or file
  // In the ini list every Address key is Computed or Absent, while in the registry list several
  // carry Fixed defaults.
  Address,  // a web or mail address
  // Six keys hold this kind, all in the ini list and all Fixed. The default is the first number
  // handed out, e.g. Siire_IDenNo starts at 500001 and System_DenNo at 1;
  // RecordWriter::advanceCounter takes the IniKey of one of them.
  Counter,  // the next document number, advanced only through common/counter
  // System_Password is the only Secret in the ini list, with "" as its Fixed default; the registry
  // list holds four Secret keys.
  Secret,   // never shown in the clear or logged
};

// A kind whose text is a number (a count, an amount, a rate, a colour).
inline bool holdsNumber(SettingKind kind) { return kind == SettingKind::Number || kind == SettingKind::Colour; }

// Where a default comes from.
enum class SettingOrigin {
  // Every key of a print-layout group is Fixed, since DOLKA_LAYOUT_KEYS writes its nine rows with
  // this origin. An empty text is still a Fixed default, so setup writes a row holding "" (e.g.
  // Satei_Police), where Absent writes no row.
  Fixed,     // setup writes the catalogue's text
  // Every Computed row in both lists has "" as its catalogue text, and fixedDefault returns "" for
  // it.
  Computed,  // setup works it out for the installation (folders, machine, clock)
  // In the ini list these keys all stand last, so the keys setup writes form an unbroken prefix of
  // IniKey. fixedDefault returns "" for them too, so only the origin tells them from Computed keys
  // or an empty Fixed default.
  Absent,    // setup writes nothing: the key reads as "" until a screen or program writes it
};

// X(identifier, kind, origin, default): the key's text is the identifier.
// XN(identifier, "text", kind, origin, default): for a text that is no identifier.
#define DOLKA_INI_KEYS(X, XN)                                                              \
  X(BackUp, Number, Fixed, "8")                                                            \
  X(PackSuu, Number, Fixed, "1")                                                           \
  X(PackMax, Number, Fixed, "8")                                                           \
  X(System_DenNo, Counter, Fixed, "1")                                                     \
  X(System_Bg, Number, Fixed, "0")                                                         \
  X(System_Dev, Number, Fixed, "0")                                                        \
  X(System_Tax, Number, Fixed, "0.05")                                                     \
  X(System_Taxfr, Number, Fixed, "2")                                                      \
  X(System_TaxSfr, Flag, Fixed, "True")                                                    \
  X(System_Print, Text, Fixed, "?")                                                        \
  X(System_System_no, Number, Fixed, "0")                                                  \
  X(System_Nebiki_Na, Text, Fixed, "            値引き　▲")                                \
  X(System_Picture, Flag, Fixed, "True")                                                   \
  X(System_Picture_Del, Flag, Fixed, "False")                                              \
  X(DayBackup, Flag, Fixed, "True")                                                        \
  X(System_Conversion4, Flag, Fixed, "False")                                              \
  X(MyCompany_MyName, Text, Fixed, "ミナヅ")                                               \
  X(MyCompany_MyTel, Text, Fixed, "012-345-6789")                                          \
  X(MyCompany_MyBank, Text, Fixed, "振込先　日本銀行 東京支店 当座 110110  名義人（有）ミナヅ自動車") \
  X(MyCompany_Sender, Number, Fixed, "1")                                                  \
  X(MyCompany_Company1, Text, Fixed, "132-4657")                                           \
  X(MyCompany_Company2, Text, Fixed, "東京都見本区見本町１－２－３")                      \
  X(MyCompany_Company3, Text, Fixed, "見本ビル１０１号")                                  \
  X(MyCompany_Company4, Text, Fixed, "（株）ミナヅ自動車")                                \
  X(MyCompany_Company5, Text, Fixed, "　代表取締役　見本　太郎")                          \
  X(MyCompany_Company6, Text, Fixed, "　　　　TEL 012-345-6789")                          \
  X(MyCompany_Company7, Text, Fixed, "　　　　FAX 012-345-9876")                          \
  X(MyCompany_Kyoten, Text, Fixed, "本社営業所")                                          \
  DOLKA_LAYOUT_KEYS(X, Mitumori, "200", "200", "200", "200", "1", "-1", "2", "2", "0")     \
  X(Mitumori_HColor, Colour, Fixed, "1749433")                                             \
  X(Mitumori_LColor, Colour, Fixed, "14876413")                                            \
  X(Mitumori_Tax_HColor, Colour, Fixed, "12632256")                                        \
  X(Mitumori_Tax_LColor, Colour, Fixed, "14876413")                                        \
  X(Mitumori_TitleNa1, Text, Fixed, "商　談　メ　モ")                                     \
  X(Mitumori_TitleNa2, Text, Fixed, "見　　積　　書")                                     \
  X(Mitumori_TitleNa3, Text, Fixed, "見　積　書（控）")                                   \
  X(Mitumori_TitleNa4, Text, Fixed, "仮　受　注　書")                                     \
  X(Mitumori_TitleCh2, Flag, Fixed, "False")                                               \
  X(Mitumori_TitleCh3, Flag, Fixed, "False")                                               \
  X(Mitumori_TitleCh4, Flag, Fixed, "False")                                               \
  X(Mitumori_PrintDialog, Flag, Fixed, "False")                                            \
  X(Mitumori_PrintPreview, Flag, Fixed, "True")                                            \
  X(Mitumori_Sama, Flag, Fixed, "True")                                                    \
  X(Mitumori_TitleNa, Text, Fixed, "商　談　メ　モ")                                      \
  X(Mitumori_MPrint, Flag, Fixed, "False")                                                 \
  X(Mitumori_Inkan, Flag, Fixed, "False")                                                  \
  X(Mitumori_Sentaku, Flag, Fixed, "False")                                                \
  X(System_HanNo, Number, Fixed, "2")                                                      \
  X(System_Rentai, Number, Fixed, "0")                                                     \
  X(Syokiti_Na6_1, Text, Fixed, "自動車税種別割")                                         \
  X(Syokiti_Na6_2, Text, Fixed, "軽自動車税種別割")                                       \
  X(Syokiti_DTax, Flag, Fixed, "False")                                                    \
  X(Syokiti_Tantousya, Text, Fixed, "見本太郎")                                           \
  X(Syokiti_Kappu, Flag, Fixed, "True")                                                    \
  X(Syokiti_Riritu, Number, Fixed, "6.0")                                                  \
  X(Syokiti_Suu7_1, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu7_2, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu7_3, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu7_4, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu7_5, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu7_6, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu7_7, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu7_8, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu7_9, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu7_10, Number, Fixed, "0")                                                   \
  X(Syokiti_Suu7_11, Number, Fixed, "0")                                                   \
  X(Syokiti_Suu7_12, Number, Fixed, "0")                                                   \
  X(Syokiti_Suu7_13, Number, Fixed, "0")                                                   \
  X(Syokiti_Suu8_1, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu8_2, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu8_3, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu8_4, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu8_5, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu8_6, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu8_7, Number, Fixed, "0")                                                    \
  X(Syokiti_Suu8_8, Number, Fixed, "0")                                                    \
  X(Syokiti_Na5_1, Text, Fixed, "")                                                        \
  X(Syokiti_Na5_2, Text, Fixed, "")                                                        \
  X(Syokiti_Na5_3, Text, Fixed, "")                                                        \
  X(Syokiti_Na5_4, Text, Fixed, "")                                                        \
  X(Syokiti_Na5_5, Text, Fixed, "")                                                        \
  X(Syokiti_Na5_6, Text, Fixed, "")                                                        \
  X(Syokiti_Na5_7, Text, Fixed, "")                                                        \
  X(Syokiti_Na5_8, Text, Fixed, "")                                                        \
  X(Siire_IDenNo, Counter, Fixed, "500001")                                                \
  X(Siire_ITax, Number, Fixed, "0.05")                                                     \
  X(Siire_ITaxfr, Number, Fixed, "2")                                                      \
  X(Siire_Kin01, Number, Fixed, "0")                                                       \
  X(Siire_Kin02, Number, Fixed, "6000")                                                    \
  X(Siire_Kin03, Number, Fixed, "15000")                                                   \
  X(Siire_Kin04, Number, Fixed, "0")                                                       \
  X(Siire_Kin05, Number, Fixed, "0")                                                       \
  X(Siire_Kin06, Number, Fixed, "0")                                                       \
  X(Siire_Kin07, Number, Fixed, "4500")                                                    \
  X(Siire_Kin08, Number, Fixed, "0")                                                       \
  X(Siire_Kin09, Number, Fixed, "0")                                                       \
  X(Siire_Kin10, Number, Fixed, "200000")                                                  \
  X(Siire_ITax01, Flag, Fixed, "False")                                                    \
  X(Siire_ITax02, Flag, Fixed, "False")                                                    \
  X(Siire_ITax03, Flag, Fixed, "False")                                                    \
  X(Siire_ITax04, Flag, Fixed, "False")                                                    \
  X(Siire_ITax05, Flag, Fixed, "False")                                                    \
  X(Siire_ITax06, Flag, Fixed, "False")                                                    \
  X(Siire_ITax07, Flag, Fixed, "False")                                                    \
  X(Siire_ITax08, Flag, Fixed, "False")                                                    \
  X(Siire_ITax09, Flag, Fixed, "False")                                                    \
  X(Siire_INa01, Text, Fixed, "")                                                          \
  X(Siire_INa02, Text, Fixed, "")                                                          \
  X(Siire_INa03, Text, Fixed, "その他")                                                   \
  DOLKA_LAYOUT_KEYS(X, kobutu, "500", "500", "500", "500", "1", "-1", "1", "2", "0")       \
  X(kobutu_Kakunin, Text, Fixed, "運転免許書")                                            \
  X(kobutu_AllDel, Flag, Fixed, "False")                                                   \
  X(Kensa_Print, Text, Fixed, "?")                                                         \
  DOLKA_LAYOUT_KEYS(X, Kensa, "0", "720", "720", "2880", "1", "-1", "1", "1", "0")         \
  X(Master_Color, Colour, Fixed, "13027837")                                               \
  DOLKA_LAYOUT_KEYS(X, Zaiko, "500", "500", "500", "500", "1", "-1", "1", "2", " 0")       \
  DOLKA_LAYOUT_KEYS(X, Tuumon, "500", "300", "600", "200", "1", "-1", "1", "2", "9")       \
  X(Tuumon_MFont, Flag, Fixed, "False")                                                    \
  X(Tuumon_han, Number, Fixed, "1")                                                        \
  X(Tuumon_Company1, Text, Fixed, "東京都見本区見本町１－２－３")                         \
  X(Tuumon_Company2, Text, Fixed, "見本ビル１０１号")                                     \
  X(Tuumon_Company3, Text, Fixed, "（株）ミナヅ自動車")                                   \
  X(Tuumon_TDenNo, Counter, Fixed, "1")                                                    \
  X(Sinsya_SDenNo, Counter, Fixed, "900001")                                               \
  X(Jyutyu_Bdate, Date, Computed, "")                                                      \
  X(Jyutyu_Edate, Date, Computed, "")                                                      \
  X(kobutu_TDenNo, Counter, Fixed, "1")                                                    \
  DOLKA_LAYOUT_KEYS(X, Satei, "500", "500", "500", "500", "1", "-1", "2", "2", "0")        \
  X(Satei_Police, Text, Fixed, "")                                                         \
  X(Satei_PSuu, Text, Fixed, "")                                                           \
  X(Satei_P2Suu, Text, Fixed, "")                                                          \
  X(Satei_Contact1, Text, Fixed, "")                                                       \
  X(Satei_Contact2, Text, Fixed, "")                                                       \
  X(Satei_Contact3, Text, Fixed, "")                                                       \
  X(Satei_Contact4, Text, Fixed, "")                                                       \
  X(Satei_Wareki, Flag, Fixed, "False")                                                    \
  DOLKA_LAYOUT_KEYS(X, Kaitori, "400", "500", "500", "400", "1", "-1", "2", "2", "0")      \
  X(Kaitori_ADenNo, Counter, Fixed, "800001")                                              \
  DOLKA_LAYOUT_KEYS(X, Tate, "400", "500", "500", "400", "1", "-1", "2", "1", "0")         \
  DOLKA_LAYOUT_KEYS(X, Yoko, "1000", "500", "500", "100", "1", "-1", "2", "2", "0")        \
  X(Ledger_typeFR, Flag, Fixed, "True")                                                    \
  X(AppPrgPath, Path, Computed, "")                                                        \
  X(AppDatPath, Path, Computed, "")                                                        \
  X(StDate, Stamp, Computed, "")                                                           \
  X(AppPath, Path, Computed, "")                                                           \
  X(HanPathName, Path, Computed, "")                                                       \
  X(HanYotPathName, Path, Computed, "")                                                    \
  X(BackupPath, Path, Computed, "")                                                        \
  X(BackUpCompel, Path, Computed, "")                                                      \
  X(BackupTmpPath, Path, Computed, "")                                                     \
  X(BackupUSPath, Path, Computed, "")                                                      \
  X(PictureDir, Text, Fixed, "画像")                                                      \
  X(PicturePath, Path, Computed, "")                                                       \
  X(Odoptions, Flag, Fixed, "False")                                                       \
  X(OdreadOnly, Flag, Fixed, "False")                                                      \
  X(UserId, Text, Computed, "")                                                            \
  X(BakDate, Stamp, Computed, "")                                                          \
  X(SeibiVer, Text, Computed, "")                                                          \
  X(Seibi, Flag, Computed, "")                                                             \
  XN(Be_Ta, "Be-Ta", Flag, Fixed, "False")                                                 \
  X(ServerPath, Path, Computed, "")                                                        \
  X(ClientPath, Path, Computed, "")                                                        \
  X(ClientName, Text, Computed, "")                                                        \
  X(Ver, Text, Fixed, "5.3")                                                               \
  X(Rel, Text, Computed, "")                                                               \
  X(UserName, Text, Computed, "")                                                          \
  X(OSDoubleByte, Flag, Computed, "")                                                      \
  X(OSVersion, Text, Computed, "")                                                         \
  X(Manufacturer, Text, Computed, "")                                                      \
  X(Model, Text, Computed, "")                                                             \
  X(ProductName, Text, Computed, "")                                                       \
  X(ComputerName, Text, Computed, "")                                                      \
  X(RegOwner, Text, Computed, "")                                                          \
  X(SerialNo, Text, Computed, "")                                                          \
  X(OSBuild, Text, Computed, "")                                                           \
  X(WorkAreaHeight, Number, Computed, "")                                                  \
  X(WorkAreaWidth, Number, Computed, "")                                                   \
  X(ScreenHeight, Number, Computed, "")                                                    \
  X(ScreenWidth, Number, Computed, "")                                                     \
  X(Deve, Flag, Computed, "")                                                              \
  X(SetDate, Stamp, Computed, "")                                                          \
  X(System_Password, Secret, Fixed, "")                                                    \
  X(WebHelp, Address, Computed, "")                                                        \
  X(WebSupport, Address, Computed, "")                                                     \
  X(MailAddress, Address, Computed, "")                                                    \
  X(System_Seibi, Flag, Absent, "")                                                        \
  X(System_System_no1, Number, Absent, "")                                                 \
  X(SeibiErrMsg, Flag, Absent, "")                                                         \
  X(Syokiti_KyokuGaku, Number, Absent, "")                                                 \
  X(tyumon_Sentaku, Flag, Absent, "")                                                      \
  X(Tuumon_Tantousya, Text, Absent, "")                                                    \
  X(Tuumon_UserMail, Text, Absent, "")                                                     \
  X(Tuumon_UserDate, Date, Absent, "")                                                     \
  X(Tuumon_UserkEN, Text, Absent, "")                                                      \
  X(Tuumon_UserNen, Text, Absent, "")                                                      \
  X(Tuumon_UserAddres, Text, Absent, "")                                                   \
  X(Tuumon_UserCompany, Text, Absent, "")                                                  \
  X(Tuumon_UserTel, Text, Absent, "")                                                      \
  X(Tuumon_UserFax, Text, Absent, "")                                                      \
  X(Tuumon_UserStaff, Text, Absent, "")                                                    \
  X(Tuumon_UserStaffKana, Text, Absent, "")                                                \
  X(Tuumon_UserEMail, Address, Absent, "")                                                 \
  X(Tuumon_UserSuu, Text, Absent, "")                                                      \
  X(Tuumon_UserMemo, Text, Absent, "")

// The nine keys of a print-layout group: margins in twips, copies, preview
// zoom, colour (1 monochrome, 2 colour), orientation (1 portrait, 2
// landscape), paper code.
#define DOLKA_LAYOUT_KEYS(X, g, top, left, right, bottom, copies, zoom, colour, orient, paper) \
  X(g##_Top, Number, Fixed, top)                                                              \
  X(g##_Left, Number, Fixed, left)                                                            \
  X(g##_Righ, Number, Fixed, right)                                                           \
  X(g##_Bottom, Number, Fixed, bottom)                                                        \
  X(g##_Copies, Number, Fixed, copies)                                                        \
  X(g##_Zoom, Number, Fixed, zoom)                                                            \
  X(g##_Color, Number, Fixed, colour)                                                         \
  X(g##_Orientation, Number, Fixed, orient)                                                   \
  X(g##_Layout, Number, Fixed, paper)

// Registry keys, application "KTW". X(identifier, section, kind, origin,
// default); XN(identifier, "text", section, kind, origin, default). Section
// Main is "Dolka53"; the keys that setup removes and rewrites come first,
// in the order it removes them.
#define DOLKA_REG_KEYS(X, XN)                                                   \
  X(AppPrgPath, Main, Path, Computed, "")                                       \
  X(AppDatPath, Main, Path, Computed, "")                                       \
  X(AppDatTmpPath, Main, Path, Computed, "")                                    \
  X(StDate, Main, Stamp, Computed, "")                                          \
  X(AppPath, Main, Path, Computed, "")                                          \
  X(HanPathName, Main, Path, Computed, "")                                      \
  X(HanDatName, Main, Text, Fixed, "dolka5.mdb")                                \
  X(HanYotPathName, Main, Path, Computed, "")                                   \
  X(HanYotName, Main, Text, Fixed, "dolka5yot.mdb")                             \
  X(HanSFailName, Main, Text, Absent, "")                                       \
  X(BackupPath, Main, Path, Computed, "")                                       \
  X(BackUpCompel, Main, Path, Computed, "")                                     \
  X(BackupTmpPath, Main, Path, Computed, "")                                    \
  X(BackupUSPath, Main, Path, Computed, "")                                     \
  X(PictureDir, Main, Text, Fixed, "画像")                                     \
  X(PicturePath, Main, Path, Computed, "")                                      \
  X(Odoptions, Main, Flag, Fixed, "False")                                      \
  X(OdreadOnly, Main, Flag, Fixed, "False")                                     \
  X(UserId, Main, Text, Computed, "")                                           \
  X(Password, Main, Secret, Absent, "")                                         \
  X(BakDate, Main, Stamp, Computed, "")                                         \
  X(SeibiVer, Main, Text, Computed, "")                                         \
  X(Seibi, Main, Flag, Computed, "")                                            \
  X(SeibiErrMsg, Main, Flag, Fixed, "True")                                     \
  X(MissionsID, Main, Text, Absent, "")                                         \
  X(MDBPassword, Main, Secret, Absent, "")                                      \
  X(Start, Main, Text, Fixed, "Start")                                          \
  X(Rreturn, Main, Text, Fixed, "Menu")                                         \
  X(SubPrg, Main, Text, Fixed, "Menu")                                          \
  X(WebHelp, Main, Address, Computed, "")                                       \
  X(WebSupport, Main, Address, Computed, "")                                    \
  X(WebFirstReadUrl, Main, Address, Computed, "")                               \
  X(WebOLDUrl, Main, Address, Computed, "")                                     \
  X(WebHelpUrl, Main, Address, Computed, "")                                    \
  X(WebHelpKey, Main, Number, Fixed, "112")                                     \
  X(WebQAUrl, Main, Address, Computed, "")                                      \
  X(MailAddress, Main, Address, Fixed, "support@minazu.example")                \
  X(SupportBagu, Main, Address, Computed, "")                                   \
  X(SupportProposal, Main, Address, Computed, "")                               \
  X(SupportQuestion, Main, Address, Computed, "")                               \
  XN(Be_Ta, "Be-Ta", Main, Flag, Fixed, "False")                                \
  X(ClientPath, Main, Path, Computed, "")                                       \
  X(ServerPath, Main, Path, Computed, "")                                       \
  X(ClientName, Main, Text, Computed, "")                                       \
  X(Ver, Main, Text, Fixed, "5.3")                                              \
  X(Rel, Main, Text, Computed, "")                                              \
  X(RelEnd, Main, Text, Computed, "")                                           \
  X(UserName, Main, Text, Computed, "")                                         \
  X(OSVersion, Main, Text, Computed, "")                                        \
  X(OSDoubleByte, Main, Flag, Computed, "")                                     \
  X(Manufacturer, Main, Text, Computed, "")                                     \
  X(Model, Main, Text, Computed, "")                                            \
  X(ProductName, Main, Text, Computed, "")                                      \
  X(ComputerName, Main, Text, Computed, "")                                     \
  X(RegOwner, Main, Text, Computed, "")                                         \
  X(SerialNo, Main, Text, Computed, "")                                         \
  X(OSBuild, Main, Text, Computed, "")                                          \
  X(WorkAreaHeight, Main, Number, Computed, "")                                 \
  X(WorkAreaWidth, Main, Number, Computed, "")                                  \
  X(ScreenHeight, Main, Number, Computed, "")                                   \
  X(ScreenWidth, Main, Number, Computed, "")                                    \
  X(Deve, Main, Flag, Computed, "")                                             \
  X(MyCompany_MyName, Main, Text, Fixed, "ミナヅ")                             \
  X(PackMax, Main, Number, Fixed, "8")                                          \
  X(PackSuu, Main, Number, Fixed, "1")                                          \
  X(BackUp, Main, Number, Fixed, "40")                                          \
  X(DayBackup, Main, Flag, Fixed, "True")                                       \
  X(SetDate, Main, Stamp, Computed, "")                                         \
  X(SetUp, Main, Flag, Absent, "")                                              \
  X(msi, Main, Flag, Absent, "")                                                \
  X(Fast_Msg, Main, Text, Absent, "")                                           \
  X(BackupDate, Main, Date, Absent, "")                                         \
  XN(SevenZipNo, "7ZipNo", Main, Number, Absent, "")                            \
  X(PathPrg5, Main, Path, Absent, "")                                           \
  X(EnkakuDate, Main, Date, Absent, "")                                         \
  X(WebVersionCheckErr, Main, Text, Absent, "")                                 \
  X(MakerWebFolder, Main, Address, Fixed, "https://minazu.example/zolka5/")     \
  X(SetupReleaseUrl, Main, Address, Fixed, "inst_35.txt")                       \
  X(ZipPassword, Main, Secret, Fixed, "86,3(55-97)1")                           \
  X(OrderPopServer, Main, Address, Fixed, "pop.minazu.example")                 \
  X(OrderPopPort, Main, Number, Fixed, "110")                                   \
  X(OrderSmtpServer, Main, Address, Fixed, "smtp.minazu.example")               \
  X(OrderSmtpPort, Main, Number, Fixed, "587")                                  \
  X(OrderMailAccount, Main, Address, Fixed, "order@minazu.example")             \
  X(OrderMailTo, Main, Address, Fixed, "juchu@minazu.example")                  \
  X(OrderMailPassword, Main, Secret, Fixed, "Tqv52Wn")                          \
  X(System_Start, Main, Text, Absent, "")                                       \
  X(system_Rreturn, Main, Text, Absent, "")                                     \
  X(System_SubPrg, Main, Text, Absent, "")                                      \
  X(menu1bc, Main, Colour, Fixed, "11389668")                                   \
  X(menu2bc, Main, Colour, Fixed, "11664120")                                   \
  X(menu3bc, Main, Colour, Fixed, "16777160")                                   \
  XN(Bai_AppDir, "AppDir", Bai, Path, Absent, "")                               \
  XN(Bai_AppPath, "AppPath", Bai, Path, Computed, "")                           \
  XN(Meka74_AppDatPath, "AppDatPath", Meka74, Path, Absent, "")                 \
  XN(Meka73_AppDatPath, "AppDatPath", Meka73, Path, Absent, "")                 \
  XN(Old_Ver, "Ver", Old, Text, Absent, "")                                     \
  XN(Old_Rel, "Rel", Old, Text, Absent, "")                                     \
  XN(Old_AppDatPath, "AppDatPath", Old, Path, Absent, "")                       \
  XN(Old_MyCompany_MyName, "MyCompany_MyName", Old, Text, Absent, "")           \
  XN(Old_Seibi, "Seibi", Old, Flag, Absent, "")                                 \
  XN(Old_SeibiErrMsg, "SeibiErrMsg", Old, Flag, Absent, "")                     \
  XN(Old_SeibiVer, "SeibiVer", Old, Text, Absent, "")

// Keeps only the identifier and a comma, so enumerators are numbered 0, 1, 2 and onward in list
// order; the .cpp tables repeat that order and their static_asserts check it.
#define DOLKA_KEY_ID(id, ...) id,
// Drops the name text too, so an XN row's enumerator is its identifier (Be_Ta) while only the
// table row keeps the stored name ("Be-Ta").
#define DOLKA_KEY_ID_N(id, ...) id,
// DOLKA_INI_KEYS calls DOLKA_LAYOUT_KEYS, which is defined above this point. Each of the nine
// layout groups therefore expands here into nine consecutive enumerators, 81 keys in all.
enum class IniKey { DOLKA_INI_KEYS(DOLKA_KEY_ID, DOLKA_KEY_ID_N) };
// Identifiers shared with IniKey are separate enumerators with their own values, and a shared name
// may carry another default: BackUp is "8" in the ini list and "40" here, and SeibiErrMsg is
// Absent there but Fixed "True" here.
enum class RegKey { DOLKA_REG_KEYS(DOLKA_KEY_ID, DOLKA_KEY_ID_N) };
#undef DOLKA_KEY_ID
#undef DOLKA_KEY_ID_N

// Registry sections of application "KTW".
enum class RegSection {
  // Every RegKey without a Bai_, Meka74_, Meka73_ or Old_ prefix lives in this section.
  Main,      // "Dolka53": this installation
  // Its two keys are stored as "AppDir" (Absent) and "AppPath" (Computed).
  Bai,       // "Dolkabai": an earlier release's section
  // No RegKey row uses this section; its keys come only from the WindowGeometry family.
  Geometry,  // "Dolka53ReSizu": window geometry (the WindowGeometry family)
  // One key, stored as "AppDatPath" and Absent.
  Meka74,    // "Meka74Maint": the sister product 7.4, read only
  // One key, stored as "AppDatPath" and Absent, the same name as in Meka74 and Main.
  Meka73,    // "Meka73Maint": the sister product 7.3, read only
  // All seven of its keys are Absent and stored under names that Main also uses, e.g. Old_Seibi as
  // "Seibi".
  Old,       // "Dolka52": the previous version, read only
};

// Registry keys whose names come from another table of the system: one row
// of the catalogue stands for each family.
enum class RegFamily {
  // Shares section Main with the catalogued RegKey rows but has no RegKey of its own.
  MenuCaption,     // section Main, key = a menu slot's program key (common/menutable)
  // Three keys per program key, one for each suffix; these are the only keys of section Geometry.
  WindowGeometry,  // section Geometry, key = program key & "W", "H" or "T" (common/geometry)
};

// Settings-table rows whose keys are built from data: one row of the
// catalogue stands for each family.
enum class IniFamily {
  // A change of the login password: "PsSet_" & "yyyy/mm/dd" & "_" &
  // "hh:mm:ss"; ini_na the new stored password, ini_mna the one before it
  // (both as hashes, "" for none). Only added, never changed; several rows
  // may share a key.
  PasswordHistory,
};
// The key of a family's row: its prefix followed by `member`.
QString familyKey(IniFamily family, const QString& member);

// One row of the ini table. A plain aggregate whose strings are literals, so the table is built at
// compile time and its rows stay valid for the whole run.
struct IniSetting {
  // Equals, as a number, the row's index in the table, which is checked at compile time.
  IniKey key;
  // The stored key text in UTF-8: the identifier as spelled for X rows, the given text for XN
  // rows; keyName turns it into a QString.
  const char* name;
  SettingKind kind;
  // Decides whether fixedDefault returns `fixed` or "".
  SettingOrigin origin;
  // Non-Fixed rows carry "" here. The text is kept exactly as written, leading spaces included, as
  // with System_Nebiki_Na.
  const char* fixed;  // the default when origin is Fixed
};

// A registry row: the same fields as IniSetting plus the section that holds the value.
struct RegSetting {
  RegKey key;
  // Not unique on its own: "AppDatPath" names four rows, one per section, so name and section
  // together pick a value.
  const char* name;
  // Turned into the section's text by sectionName.
  RegSection section;
  SettingKind kind;
  SettingOrigin origin;
  // Same rule as IniSetting::fixed, and it may differ from the ini row of the same name.
  const char* fixed;
};

// A reference into the static table, valid for the program's life, found by indexing with the
// key's value.
const IniSetting& setting(IniKey key);
// Same as the ini overload, over the registry table.
const RegSetting& setting(RegKey key);
// Every row, in catalogue order.
int iniKeyCount();
// Equals RegKey's enumerator count, through the compile-time order check.
int regKeyCount();
// For an index from 0 to iniKeyCount() − 1 it returns the key with that value, so a loop over the
// count visits every key in list order, with the Absent keys last.
IniKey iniKeyAt(int index);
// Same as iniKeyAt; the registry rows begin with the keys setup removes and rewrites.
RegKey regKeyAt(int index);

// Be_Ta gives "Be-Ta", and kobutu_Top gives "kobutu_Top" with its lower-case first letter kept.
QString keyName(IniKey key);
// The name without its section; Old_Ver gives "Ver", which is read under
// sectionName(RegSection::Old).
QString keyName(RegKey key);
// Returns "" only for a value outside RegSection.
QString sectionName(RegSection section);
// The default setup writes for a Fixed key; "" for the others.
QString fixedDefault(IniKey key);
// BackUp gives "40" and SeibiErrMsg "True", where the ini rows of those names give "8" and "".
QString fixedDefault(RegKey key);

// The catalogue's key of a name, compared without regard to case as both
// stores do; nothing for a name the catalogue lacks. For names that arrive
// as data (a report's layout group); code names keys as IniKey.
std::optional<IniKey> iniKeyNamed(const QString& name);

// A numbered run of keys, e.g. Siire_Kin01 … Siire_Kin10.
template <class Key>
struct KeySeries {
  // The key numbered firstNumber; the rest follow it in the list without gaps, since at() adds an
  // offset to its value.
  Key first;
  // at() accepts firstNumber through firstNumber + count − 1.
  int count;
  // kMitumoriTitleCh starts at 2 because its run begins with Mitumori_TitleCh2.
  int firstNumber = 1;
  // The key numbered `n`; std::out_of_range outside the run.
  Key at(int n) const;
};
using IniSeries = KeySeries<IniKey>;

// The number is the run's own, so at(1) is Siire_Kin01 despite the leading zero in the name.
inline constexpr IniSeries kSiireKin{IniKey::Siire_Kin01, 10};
// Nine keys, one fewer than the Siire_Kin run, so at(10) throws here.
inline constexpr IniSeries kSiireITax{IniKey::Siire_ITax01, 9};
// Siire_INa01 to Siire_INa03, numbered 1 to 3.
inline constexpr IniSeries kSiireINa{IniKey::Siire_INa01, 3};
// Syokiti_Na6_1 and Syokiti_Na6_2.
inline constexpr IniSeries kSyokitiNa6{IniKey::Syokiti_Na6_1, 2};
// Syokiti_Na5_1 to Syokiti_Na5_8, each with "" as its Fixed default.
inline constexpr IniSeries kSyokitiNa5{IniKey::Syokiti_Na5_1, 8};
// Syokiti_Suu7_1 to Syokiti_Suu7_13, all Fixed at "0".
inline constexpr IniSeries kSyokitiSuu7{IniKey::Syokiti_Suu7_1, 13};
// Syokiti_Suu8_1 to Syokiti_Suu8_8, all Fixed at "0".
inline constexpr IniSeries kSyokitiSuu8{IniKey::Syokiti_Suu8_1, 8};
// Mitumori_TitleNa1 to Mitumori_TitleNa4; Mitumori_TitleNa, with no number, stands outside the
// run, later in the list.
inline constexpr IniSeries kMitumoriTitleNa{IniKey::Mitumori_TitleNa1, 4};
// Numbers 2 to 4, so at(1) and at(5) both throw.
inline constexpr IniSeries kMitumoriTitleCh{IniKey::Mitumori_TitleCh2, 3, 2};
// MyCompany_Company1 to MyCompany_Company7.
inline constexpr IniSeries kMyCompanyCompany{IniKey::MyCompany_Company1, 7};
// Tuumon_Company1 to Tuumon_Company3.
inline constexpr IniSeries kTuumonCompany{IniKey::Tuumon_Company1, 3};
// Satei_Contact1 to Satei_Contact4.
inline constexpr IniSeries kSateiContact{IniKey::Satei_Contact1, 4};
// A registry run: at(n) is menu1bc, menu2bc or menu3bc for n from 1 to 3.
inline constexpr KeySeries<RegKey> kMenuColour{RegKey::menu1bc, 3};

// The print-layout groups and the nine fields of each.
enum class LayoutGroup { Mitumori, kobutu, Kensa, Zaiko, Tuumon, Satei, Kaitori, Tate, Yoko };
// In the same order as DOLKA_LAYOUT_KEYS writes the nine rows, since layoutKey adds the field's
// value to the group's Top key; Righ is spelled as the stored key.
enum class LayoutField { Top, Left, Righ, Bottom, Copies, Zoom, Color, Orientation, Layout };
// Equals LayoutField's member count and the number of rows each group expands to.
inline constexpr int kLayoutFieldCount = 9;
// (Tuumon, Copies) is Tuumon_Top + 4, which is Tuumon_Copies.
IniKey layoutKey(LayoutGroup group, LayoutField field);
// "Mitumori", "kobutu", …: the prefix of the group's keys.
QString layoutGroupName(LayoutGroup group);

}  // namespace common
