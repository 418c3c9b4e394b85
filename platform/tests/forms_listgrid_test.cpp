#include <gtest/gtest.h>

#include "platform/forms_listgrid.h"

using namespace platform::forms;

TEST(GridRows, RowsKeepTheirTextsWhatEverTheirLength) {
  GridData data;
  data.columns = {{"番号"}, {"名前"}, {"金額"}};
  data.rows.push_back({"000001", "ｶﾛｰﾗ　ハイブリッド\"'", "1,500,000"});
  data.rows.push_back({"000002"});  // shorter than the columns
  data.rows.addCell(QByteArrayView(""));
  data.rows.addCell(QByteArrayView("𠮷野家"));
  data.rows.endRow();
  data.rows.push_back({});

  ASSERT_EQ(data.rows.size(), 4u);
  EXPECT_EQ(data.rows[0], (QStringList{"000001", "ｶﾛｰﾗ　ハイブリッド\"'", "1,500,000"}));
  EXPECT_EQ(data.text(1, "名前"), "");
  EXPECT_EQ(data.rows.cellCount(1), 1);
  EXPECT_EQ(data.rows[2], (QStringList{"", "𠮷野家"}));
  EXPECT_TRUE(data.rows[3].isEmpty());
  EXPECT_EQ(data.text(0, "金額"), "1,500,000");
  EXPECT_EQ(data.text(4, "番号"), "");
  EXPECT_EQ(data.text(0, "なし"), "");

  GridData copy = data;  // shares the texts
  data.rows.clear();
  EXPECT_TRUE(data.rows.empty());
  EXPECT_EQ(copy.rows[2][1], "𠮷野家");
}

// A list read a page at a time and the grid's copy of it share one buffer;
// rows either copy adds are its own, whichever adds first.
TEST(GridRows, CopiesThatAddRowsKeepTheirOwn) {
  GridRows list;
  list.push_back({"000003", "カローラ"});
  GridRows shown = list;
  list.push_back({"000002", "プリウス"});
  list.addCell(QString("000001"));  // a row being added
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.cellCount(0), 2);
  shown = list;  // the page shown: the row being added is not part of it
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], (QStringList{"000002", "プリウス"}));

  GridRows other = shown;
  other.push_back({"999999", "別の行"});  // past the row `list` is adding
  list.addCell(QString("アクア"));
  list.endRow();
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2], (QStringList{"000001", "アクア"}));
  EXPECT_EQ(other.size(), 3u);
  EXPECT_EQ(other[2], (QStringList{"999999", "別の行"}));
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], (QStringList{"000002", "プリウス"}));

  list.clear();
  EXPECT_EQ(other[0], (QStringList{"000003", "カローラ"}));
}
