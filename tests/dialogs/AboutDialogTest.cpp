#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include "dialogs/AboutDialog.h"
#include "support/WindowChecks.h"

namespace padloom {
namespace {

using testing::Designed;

TEST(AboutDialog, TheCreditLineNamesTheLicenceWithinItsDesignedPlace) {
  testing::MainStandIn main;
  AboutDialog about(&main.window);
  // Each row gives a control's name, then left, top, width and height in twips, 15 to the pixel.
  const Designed places[] = {
      {"lblAbout", 45, 45, 3570, 285},   {"Label1", 45, 360, 3570, 285},
      {"Image1", 1215, 720, 1155, 1200}, {"Label2", 45, 2070, 3570, 285},
      {"cmdOK", 1170, 2430, 1230, 510},
  };
  testing::ExpectDesignedPlaces(about, places);

  auto* credit = testing::Find<QLabel>(about, QStringLiteral("Label1"));
  ASSERT_NE(credit, nullptr);
  EXPECT_TRUE(credit->text().contains(QStringLiteral("MIT licence")))
      << credit->text().toStdString();
  // The label is 3570 / 15 = 238 pixels wide, so longer wording or a wider font can fail here
  // although the text itself is right.
  EXPECT_LE(QFontMetrics(credit->font()).horizontalAdvance(credit->text()), credit->width())
      << "the credit line is one line that the label shows whole";
  EXPECT_FALSE(credit->wordWrap());
  EXPECT_TRUE(
      credit->toolTip().contains(QStringLiteral("Copyright \u00a9 2026 The Padloom developers")))
      << credit->toolTip().toStdString();
  EXPECT_TRUE(credit->toolTip().contains(QStringLiteral("LICENSE")));
}

}  // namespace
}  // namespace padloom
