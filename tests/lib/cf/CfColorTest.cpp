// Colours without a display: conversions between packed, float and XColor
// forms, colour lists (finding, random fill) and colour-value lists.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "lib/cf/CfColor.h"
#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvIntType.h"

namespace {

// Comparison is exact, without tolerance. That works because the expected components are fractions
// over 256 or 65536, which a float holds exactly.
struct Rgb {
    float r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    // Orders by red, then green, then blue, which std::set needs to tell colours apart.
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};
// Lets the test library print the components when a comparison of two colours fails. It has to be
// in the namespace of Rgb to be found.
std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The index must be below getNumColors(); getColor() stops the program otherwise, which
// BrokenInvariantsStop relies on.
Rgb colorAt(const CfColorList* list, unsigned i)
{
    Rgb c;
    list->getColor(i, c.r, c.g, c.b);
    return c;
}

TEST(CfColor, PackedAndFloatForms)
{
    const struct {
        int packed;
        Rgb floats;
    } cases[] = {
        {0xFF8000, {0.99609375f, 0.5f, 0.0f}},
        {0x000000, {0.0f, 0.0f, 0.0f}},
        {0x010203, {1 / 256.0f, 2 / 256.0f, 3 / 256.0f}},
    };
    // Each case goes to floats and back. A byte is divided by 256, so 0xFF gives 255 / 256 =
    // 0.99609375, and multiplying by 256 returns exactly 255.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        Rgb f;
        CfColor::convertIntToFloats(c.packed, f.r, f.g, f.b);
        EXPECT_EQ(f, c.floats);
        int back = -1;
        CfColor::convertFloatsToInt(f.r, f.g, f.b, back);
        EXPECT_EQ(back, c.packed);
    }
    // Full intensity truncates to the largest component value.
    int packed = 0;
    CfColor::convertFloatsToInt(1.0f, 1.0f, 1.0f, packed);
    EXPECT_EQ(packed, 0xFFFFFF);
    CfColor::convertFloatsToInt(0.5f, 0.25f, 0.001f, packed);
    // Fractions are cut off, not rounded up to the next step: 0.001 * 256 is 0.256, which gives a
    // blue of 0.
    EXPECT_EQ(packed, 0x804000);
}

TEST(CfColor, XColorForms)
{
    XColor x{};
    CfColor::convertFloatsToXColor(1.0f, 1.0f, 1.0f, x);
    // 1.0 * 65536 would not fit in 16 bits, so the largest value is expected, not a wrap to 0.
    EXPECT_EQ(x.red, 65535);
    EXPECT_EQ(x.green, 65535);
    EXPECT_EQ(x.blue, 65535);
    // The flags tell Xlib which components of the structure count; all three together make the 7
    // checked below.
    EXPECT_EQ(x.flags, DoRed | DoGreen | DoBlue);

    CfColor::convertIntToXColor(0x010203, x);
    // A packed byte is repeated in both halves of the 16-bit component: 1 becomes 0x0101 = 257,
    // and 2 becomes 0x0202 = 514.
    EXPECT_EQ(x.red, 257);
    EXPECT_EQ(x.green, 514);
    EXPECT_EQ(x.blue, 771);
    EXPECT_EQ(x.flags, 7);

    XColor high{};
    high.red = 0x12FF;
    int packed = 0;
    CfColor::convertXColorToInt(high, packed);
    // Only the high byte survives: 0x12FF gives 0x12 and is not rounded up to 0x13.
    EXPECT_EQ(packed, 0x120000);

    Rgb f;
    high.green = 0x8000;
    CfColor::convertXColorToFloats(high, f.r, f.g, f.b);
    // The float form keeps the low byte that packing drops, dividing the whole 16-bit value by
    // 65536.
    EXPECT_EQ(f, (Rgb{0x12FF / 65536.0f, 0.5f, 0.0f}));
}

// The second argument is a pattern for the text of the failed assertion. Only one component is out
// of range in each call, so the text names the check that stopped it.
TEST(CfColorDeathTest, FloatComponentsLieBetweenZeroAndOne)
{
    int packed;
    XColor x;
    EXPECT_DEATH(CfColor::convertFloatsToInt(1.5f, 0, 0, packed), "r <= 1.0");
    EXPECT_DEATH(CfColor::convertFloatsToInt(0, -0.1f, 0, packed), "g >= 0.0");
    EXPECT_DEATH(CfColor::convertFloatsToXColor(0, 0, 2.0f, x), "b <= 1.0");
}

// The test library builds a new fixture for each test, so every test starts with an empty list.
// SetUp takes the one reference that TearDown gives back.
class CfColorListTest : public ::testing::Test {
protected:
    void SetUp() override { list->ref(); }
    void TearDown() override { list->unref(); }
    CfColorList* list = new CfColorList(2);
};

TEST_F(CfColorListTest, ColoursInEveryForm)
{
    EXPECT_EQ(list->addColor(0.5f, 0.25f, 0.0f), 0u);
    const float rgb[3] = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(list->addColor(rgb), 1u);
    // The list has to grow here without losing the two colours already in it.
    EXPECT_EQ(list->addColor(0xFF8000), 2u);  // past the initial room
    XColor x{};
    x.green = 0x8000;
    EXPECT_EQ(list->addColor(&x), 3u);
    EXPECT_EQ(list->getNumColors(), 4u);
    EXPECT_EQ(list->getColumn()->name(), DvName("%ColorList%"));

    EXPECT_EQ(colorAt(list, 2), (Rgb{0.99609375f, 0.5f, 0.0f}));
    // 0x8000 / 65536 is 0.5; red and blue are zero from the initialisation of x.
    EXPECT_EQ(colorAt(list, 3), (Rgb{0.0f, 0.5f, 0.0f}));
    float out[3];
    list->getColor(1, out);
    EXPECT_EQ((Rgb{out[0], out[1], out[2]}), (Rgb{0.0f, 0.0f, 1.0f}));
    int packed;
    list->getColor(0, packed);
    EXPECT_EQ(packed, 0x804000);
    list->getColor(2, x);
    // The list holds 0xFF as 0.99609375, and times 65536 that is 0xFF00. The repeated byte that
    // convertIntToXColor() produces does not come back from a list.
    EXPECT_EQ(x.red, 0xFF00);
    EXPECT_EQ(x.green, 0x8000);
}

TEST_F(CfColorListTest, FindColorGivesTheFirstEqualColour)
{
    list->addColor(0xFF0000);
    list->addColor(0x00FF00);
    list->addColor(0xFF0000);
    // Equal colours may be stored twice, and the lower index wins. The 1 adds nothing when the
    // colour is found, so the count stays 3.
    EXPECT_EQ(list->findColor(0xFF0000, 1), 0u);
    EXPECT_EQ(list->findColor(0x00FF00, 0), 1u);
    EXPECT_EQ(list->getNumColors(), 3u);
    // With 0 the search only looks; the count below confirms that nothing was added.
    EXPECT_EQ(list->findColor(0x0000FF, 0), CfColorList::NOT_FOUND);
    // The largest 32-bit unsigned value, so it does not collide with the small indices of real
    // colours.
    EXPECT_EQ(CfColorList::NOT_FOUND, 4294967295u);
    EXPECT_EQ(list->getNumColors(), 3u);
    const float blue[3] = {0.0f, 0.0f, 0.99609375f};
    // 0.99609375 is the float form of 0xFF, so the colour added here as floats is found at the
    // same index by its packed form on the next line.
    EXPECT_EQ(list->findColor(blue, 1), 3u);
    EXPECT_EQ(list->findColor(0x0000FF, 0), 3u);
}

TEST_F(CfColorListTest, RandomColoursFillUpAfterTheGivenOnes)
{
    list->addColor(0x102030);
    list->addColor(0x405060);
    // The argument is the total wanted, not the number to add: two colours are given, so three are
    // made.
    list->generateRandomColors(5);
    ASSERT_EQ(list->getNumColors(), 5u);
    EXPECT_TRUE(list->isRandomized());
    int packed;
    list->getColor(0, packed);
    EXPECT_EQ(packed, 0x102030);
    list->getColor(1, packed);
    EXPECT_EQ(packed, 0x405060);
    std::set<Rgb> distinct;
    for (unsigned i = 0; i < 5; i++) distinct.insert(colorAt(list, i));
    // The set drops equal colours, so five entries mean that no random colour repeats another one
    // or a given one.
    EXPECT_EQ(distinct.size(), 5u);
    // A list that already had colours keeps its column name. Only filling an empty list gives
    // "%randomColors%", as the next test shows.
    EXPECT_EQ(list->getColumn()->name(), DvName("%ColorList%"));
    EXPECT_TRUE(list->getColumn()->type()->isSubClass(DvColorVectorType::getClassTypeId()));
}

TEST_F(CfColorListTest, RandomColoursForAnEmptyList)
{
    list->generateRandomColors(4);
    EXPECT_EQ(list->getNumColors(), 4u);
    EXPECT_EQ(list->getColumn()->name(), DvName("%randomColors%"));
}

TEST_F(CfColorListTest, EnoughColoursAreLeftAlone)
{
    for (int i = 0; i < 7; i++) list->addColor(i * 0x10);
    // Seven colours already exceed the five asked for, so none is added or cut off. The last is
    // still 6 * 0x10 = 0x60.
    list->generateRandomColors(5);
    ASSERT_EQ(list->getNumColors(), 7u);
    int packed;
    list->getColor(6, packed);
    EXPECT_EQ(packed, 0x60);
    // The list counts as randomized even though nothing was generated, and a randomized list
    // accepts no more colours.
    EXPECT_TRUE(list->isRandomized());
}

TEST_F(CfColorListTest, WrapsAColourColumn)
{
    DvColorVectorType* type = new DvColorVectorType;
    DvColumn* column = new DvColumn(DvName("mine"), new DvDataColumnStorage(type, 0));
    CfColorList* wrapped = new CfColorList(column, 0);
    wrapped->ref();
    // The list works on the caller's column itself, not on a copy, so the colour added below shows
    // up in column->nItems().
    EXPECT_EQ(wrapped->getColumn(), column);
    EXPECT_EQ(wrapped->addColor(0x0000FF), 0u);
    EXPECT_EQ(column->nItems(), 1u);
    // The test holds no reference to column, so it reads column only before this release.
    wrapped->unref();
}

TEST_F(CfColorListTest, BrokenInvariantsStop)
{
    list->addColor(0x102030);
    // With one colour stored, index 1 is the first that is out of range. The dying statement runs
    // in a child process, so the list here stays usable.
    EXPECT_DEATH(colorAt(list, 1), "i < getNumColors\\(\\)");
    // From here on the list is closed: both adding a colour and generating again must stop.
    list->generateRandomColors(2);
    EXPECT_DEATH(list->addColor(0x0000FF), "!_randomized");
    EXPECT_DEATH(list->generateRandomColors(3), "!_randomized");
    DvColumn* ints = new DvColumn(DvName("ints"), new DvDataColumnStorage(new DvIntType, 0));
    // Held by the test, so that the column can be used in the death test and is freed by the
    // unref() at the end.
    ints->ref();
    EXPECT_DEATH(CfColorList(ints, 0), "column->type\\(\\)->isSubClass\\(DvColorVectorType::getClassTypeId\\(\\)\\)");
    EXPECT_DEATH(CfColorList(nullptr, 0), "column");
    ints->unref();
}

TEST(CfColorValueList, PairsInTheOrderAdded)
{
    CfColorValueList* values = new CfColorValueList(0);
    values->ref();
    values->addValue(10.0, 2);
    values->addValue(20.0, 1);
    // Counts distinct colour indices, not pairs. Indices 2 and 1 give 2 colours and a highest
    // index of 2.
    EXPECT_EQ(values->getNumColors(), 2u);
    EXPECT_EQ(values->getMaxColorIndex(), 2u);
    // Adds indices 0 to 5 after the counts were already asked for, so they must be worked out
    // anew. The 8 pairs then use 6 distinct colours, as 1 and 2 occur twice.
    for (int i = 0; i < 6; i++) values->addValue(30.0 + i, unsigned(i));
    ASSERT_EQ(values->getNumValues(), 8u);
    double value;
    unsigned index;
    values->getValue(1, value, index);
    EXPECT_EQ(value, 20.0);
    EXPECT_EQ(index, 1u);
    // Pair 7 is the last one, added with i = 5: value 30.0 + 5 and index 5.
    values->getValue(7, value, index);
    EXPECT_EQ(value, 35.0);
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(values->getNumColors(), 6u);
    EXPECT_EQ(values->getMaxColorIndex(), 5u);
    EXPECT_DEATH(values->getValue(8, value, index), "index < _nValues");
    values->unref();
}

TEST(CfColorClasses, ClassTexts)
{
    CfColorList list(1);
    CfColorValueList values(1);
    EXPECT_STREQ(list.typeName(), "CfColorList");
    EXPECT_STREQ(CfColorList::classTypeName(), "CfColorList");
    EXPECT_STREQ(values.typeName(), "CfColorValueList");
    // Value lists descend from DvBase, which is where the class test has to end up.
    EXPECT_TRUE(values.isSubClass(DvBase::getClassTypeId()));
}

}  // namespace
