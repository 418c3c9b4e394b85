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
