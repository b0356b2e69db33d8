// The colour and label legends: entries, their colours read back from the
// window, their texts, titles on two lines and the fixed entry count.
#include <gtest/gtest.h>

#include <Xm/Xm.h>

#include <string>

#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/legends/OvkLabelLegend.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/lib/ovk/OvkTestTables.h"

using namespace ovktest;

namespace {

// Colours as 0xRRGGBB. There are more of them than entries in the tests, and entry i takes colour
// i.
const int kColors[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};

CfColorList* fiveColors()
{
    CfColorList* list = new CfColorList(5);
    list->ref();
    for (int c : kColors) list->addColor(c);
    return list;
}

std::string compact(double v)
{
    // The type lives on the stack, so its reference is dropped with unrefNoDelete(), which must
    // not try to free it.
    DvDoubleType type;
    type.ref();
    std::string text = type.stringValue(&v, DV_STRING_COMPACT, nullptr);
    type.unrefNoDelete();
    return text;
}

class ColorLegendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness = new Harness("legendWindow", 500, 80);
        legend = new OvkColorLegend("colorLegend", harness->form());
        colors = fiveColors();
        legend->show();
    }
    void TearDown() override
    {
        // The legend goes before the colour list it was given and the window it was built in.
        delete legend;
        colors->unref();
        delete harness;
    }
    Harness* harness = nullptr;
    OvkColorLegend* legend = nullptr;
    CfColorList* colors = nullptr;
};

}  // namespace

TEST_F(ColorLegendTest, ValuesGiveOneEntryPerValueInTheColoursOfTheList)
{
    CfColorValueList* values = new CfColorValueList(0);
    values->ref();
    const double numbers[] = {1.5, 20.0, 1234567.0};
    // The indices are 4, 3 and 2, which would pick cyan, yellow and blue. The pixels read below
    // must be red, green and blue, so an entry's colour follows its position and not its index.
    for (unsigned i = 0; i < 3; ++i) values->addValue(numbers[i], 4 - i);  // indices unused
    legend->setLegend("Sales\nper head", colors, values);
    harness->show(legend->labelWidget(2));
    ASSERT_EQ(legend->numLabels(), 3u);
    EXPECT_EQ(compoundText(legend->titleWidget(), XmNlabelString), "Sales\nper head");
    for (unsigned i = 0; i < 3; ++i) {
        Widget label = legend->labelWidget(i);
        EXPECT_STREQ(XtName(label), "colorLegendLabel");
        EXPECT_EQ(compoundText(label, XmNlabelString), compact(numbers[i]));
        EXPECT_EQ(pixelAt(label, 1, 1), static_cast<unsigned long>(kColors[i])) << i;
    }
    // The same legend again, from texts and then from a column.
    const char* texts[] = {"low", "middle", "high", "unused"};
    // The count 3 leaves out the fourth text. It also has to equal the count of the first
    // setLegend() call, because a legend refuses any other.
    legend->setLegend("Texts", colors, texts, 3);
    EXPECT_EQ(compoundText(legend->labelWidget(1), XmNlabelString), "middle");
    DvTable* table = newTable();
    table->ref();
    addIntColumn(table, "n", {7, 8, 9000});
    legend->setLegend("Column", colors, table->column(0));
    // The column's values are formatted for display, so 9000 gets its thousands separator.
    EXPECT_EQ(compoundText(legend->labelWidget(2), XmNlabelString), "9,000");
    EXPECT_EQ(legend->numLabels(), 3u);
    // Setting the legend only changes the widgets; the event loop needs time to repaint them
    // before a pixel is read.
    runFor(100);
    EXPECT_EQ(pixelAt(legend->labelWidget(2), 1, 1), static_cast<unsigned long>(kColors[2]));
    table->unref();
    values->unref();
}

TEST_F(ColorLegendTest, EntryCountNeverChanges)
{
    const char* texts[] = {"a", "b", "c"};
    legend->setLegend("t", colors, texts, 3);
    // The first call fixed the count at three. The call with two dies in a child process, so the
    // legend here stays usable for TearDown.
    EXPECT_DEATH(legend->setLegend("t", colors, texts, 2), "nLabels == _nLabels");
}

TEST(OvkLabelLegend, ShowsTitleAndTextOrLines)
{
    Harness h("labelLegendWindow", 300, 60);
    OvkLabelLegend* legend = new OvkLabelLegend("heightLegend", h.form());
    // The blank default (the resource manager drops leading blanks), not the name.
    EXPECT_EQ(compoundText(legend->baseWidget(), XmNlabelString), "");
    // With two arguments the title and the text are joined by a colon and a blank. With one, as
    // below, the text appears as it is, line breaks included.
    legend->setLegend("Height", "Sales");
    EXPECT_EQ(compoundText(legend->baseWidget(), XmNlabelString), "Height: Sales");
    legend->setLegend("two\nlines");
    EXPECT_EQ(compoundText(legend->baseWidget(), XmNlabelString), "two\nlines");
    std::string longText(2000, 'x');
    legend->setLegend("Long", longText.c_str());
    // The whole label is cut to 1023 characters, title included: "Long: " takes 6 of them, which
    // leaves 1017 of the 2000.
    EXPECT_EQ(compoundText(legend->baseWidget(), XmNlabelString).size(), 1023u);
    delete legend;
}
