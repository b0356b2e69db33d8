// The viewer's settings: what may be set once, the types a height or colour
// variable must have, legend labels, the filter, messages and what reaches
// the window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/cf/CfVar.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvExpList.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "terrov/geo/GeoRef.h"
#include "terrov/viewer/TerrovViewerSettings.h"

namespace {

// Checks the viewer settings object directly, without opening a window. The error handler turns
// each report into a Report exception, and reportOf catches it and hands back the text, so a
// refused call can be compared with its exact message. Because the exception leaves the setter at
// the point of the report, the tests can also check that a refused value was not stored. Window
// notifications go to a recording display, whose event list shows what was forwarded and in which
// order. Reference counts show which objects the settings keep hold of.
struct Report : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void throwingHandler(const char* message)
{
    throw Report(message);
}

class RecordingDisplay : public TerrovViewerSettings::Display {
public:
    void showDiscreteDataPointsChanged(char flag) override
    {
        // Turns the flag into one digit, so it suits values 0 to 9: flag 0 gives "datapoints 0".
        events.push_back(std::string("datapoints ") + char('0' + flag));
    }
    // The text is joined to a std::string, so it must not be null.
    void titleStringChanged(const char* text) override { events.push_back(std::string("title ") + text); }
    std::vector<std::string> events;
};

class ViewerSettings : public ::testing::Test {
protected:
    // The handler is global to the process, so the old one is kept here and put back in TearDown.
    // The fixture's members are built before SetUp runs, so a report from their construction would
    // still reach the old handler.
    void SetUp() override { _previous = dvSetErrorHandler(throwingHandler); }
    void TearDown() override { dvSetErrorHandler(_previous); }

    // The report a call makes, or "" when it makes none.
    template <typename F>
    static std::string reportOf(F call)
    {
        try {
            call();
        } catch (const Report& report) {
            // Only a Report is caught; other exceptions pass through and fail the test. A report
            // with an empty text would look the same as none.
            return report.what();
        }
        return "";
    }

    static GeoRef<CfVar> var(const char* name, DvDataType* type)
    {
        return GeoRef<CfVar>(new CfVar(DvName(name), type, 0));
    }

    // Must stay above settings, which takes its address. Members are destroyed in reverse order,
    // so the display outlives the settings.
    RecordingDisplay display;
    TerrovViewerSettings settings{&display};

private:
    DvErrorHandler _previous = nullptr;
};

TEST_F(ViewerSettings, StartsEmpty)
{
    TerrovViewerSettings::heightInfoStruct& h = settings.heightInfo();
    EXPECT_EQ(h._heightVar, nullptr);
    EXPECT_EQ(h._heightColumnIndex, DV_SEARCH_NO_MATCH);
    EXPECT_EQ(h._heightScale, 1.0f);
    EXPECT_STREQ(h._defaultLabel, "height");
    EXPECT_EQ(settings.colorInfo()._colorColumnIndex, DV_SEARCH_NO_MATCH);
    EXPECT_EQ(settings.getShowDiscreteDataPoints(), 1);
    EXPECT_EQ(settings.getTitleString(), nullptr);
}

TEST_F(ViewerSettings, VariablesSetOnce)
{
    GeoRef<CfVar> a = var("a", new DvDoubleType), b = var("b", new DvIntType);
    auto* height = &settings.heightInfo();
    auto* color = &settings.colorInfo();
    EXPECT_EQ(reportOf([&] { settings.setHeightVar(height, a.get()); }), "");
    // Setting the same variable again is accepted quietly; only a different one is refused.
    EXPECT_EQ(reportOf([&] { settings.setHeightVar(height, a.get()); }), "");
    EXPECT_EQ(reportOf([&] { settings.setHeightVar(height, b.get()); }), "Cannot set 'height' multiple times");
    EXPECT_EQ(height->_heightVar, a.get());
    // One reference is held by a and one by the settings, so the repeated call above did not add
    // another.
    EXPECT_EQ(a->getRefCount(), 2);
    // The height and the colour have separate places, so b, refused as a second height, is still
    // accepted as the colour.
    EXPECT_EQ(reportOf([&] { settings.setColorVar(color, b.get()); }), "");
    EXPECT_EQ(reportOf([&] { settings.setColorVar(color, a.get()); }), "Cannot assign multiple color variables");
}

TEST_F(ViewerSettings, VariablesMustTakeDoubles)
{
    // A text, or a vector of texts, cannot be mapped to a height or colour.
    const char* const message = "Variable must be a scalar (not an array)\nor a numerical type.";
    GeoRef<CfVar> text = var("s", new DvUniqueStringType);
    GeoRef<CfVar> texts = var("v", new DvFixedVectorType(new DvStringType, 3));
    GeoRef<CfVar> numbers = var("w", new DvFixedVectorType(new DvDoubleType, 3));
    EXPECT_EQ(reportOf([&] { settings.setHeightVar(&settings.heightInfo(), text.get()); }), message);
    EXPECT_EQ(reportOf([&] { settings.setColorVar(&settings.colorInfo(), texts.get()); }), message);
    // The refused variable must leave the place empty, or the next call would report a second
    // colour variable.
    EXPECT_EQ(settings.colorInfo()._colorVar, nullptr);
    // A vector is judged by its element type: three doubles pass where three texts did not.
    EXPECT_EQ(reportOf([&] { settings.setColorVar(&settings.colorInfo(), numbers.get()); }), "");
}

TEST_F(ViewerSettings, ColorListsSetOnce)
{
    auto* color = &settings.colorInfo();
    GeoRef<CfColorList> colors(new CfColorList(0u));
    GeoRef<CfColorValueList> scale(new CfColorValueList(0)), buckets(new CfColorValueList(0));
    EXPECT_EQ(reportOf([&] { settings.setColorList(color, colors.get()); }), "");
    // Unlike a height variable, the very same list is refused the second time.
    EXPECT_EQ(reportOf([&] { settings.setColorList(color, colors.get()); }),
              "Cannot set color 'colors' multiple times");
    EXPECT_EQ(reportOf([&] { settings.setColorBucketsList(color, buckets.get()); }), "");
    // Buckets and scale exclude each other, so whichever is set first blocks both setters. The
    // checks below confirm that the buckets stayed and the scale is still null.
    EXPECT_EQ(reportOf([&] { settings.setColorScaleList(color, scale.get()); }),
              "Cannot set 'color' multiple times");
    EXPECT_EQ(reportOf([&] { settings.setColorBucketsList(color, buckets.get()); }),
              "Cannot set 'color' multiple times");
    EXPECT_EQ(color->_bucketsList, buckets.get());
    EXPECT_EQ(color->_scaleList, nullptr);
    TerrovViewerSettings other;
    // A fresh object is needed to try the scale first, as the buckets already block it in
    // settings.
    EXPECT_EQ(reportOf([&] { other.setColorScaleList(&other.colorInfo(), scale.get()); }), "");
    EXPECT_EQ(reportOf([&] { other.setColorScaleList(&other.colorInfo(), scale.get()); }),
              "Cannot set 'color' multiple times");
}

TEST_F(ViewerSettings, ElevenLegendLabelsGrowTheRoomTwice)
{
    auto* color = &settings.colorInfo();
    std::vector<int> rooms;
    for (int i = 0; i < 11; i++) {
        // The text belongs to a temporary string that dies with this statement, so the later label
        // checks hold only if the settings keep their own copy.
        settings.addColorLegendLabel(color, std::to_string(i).c_str());
        rooms.push_back(color->_mallocedLabels);
    }
    EXPECT_EQ(rooms.front(), 10);
    EXPECT_EQ(rooms.back(), 20);
    // Stops the test here if labels are missing, before index 10 is read.
    ASSERT_EQ(color->_nLegendLabels, 11);
    EXPECT_STREQ(color->_legendLabels[0], "0");
    EXPECT_STREQ(color->_legendLabels[10], "10");
    settings.setColorLegendTitle(color, "t");
    // Null clears the title, unlike a null filter, which is ignored.
    settings.setColorLegendTitle(color, nullptr);
    EXPECT_EQ(color->_legendTitle, nullptr);
}

TEST_F(ViewerSettings, NullFilterLeavesTheCurrentOne)
{
    GeoRef<DvExp> first(new DvConstantExp(1)), second(new DvConstantExp(2));
    settings.setFilter(first.get());
    settings.setFilter(nullptr);
    EXPECT_EQ(settings.getFilter(), first.get());
    settings.setFilter(second.get());
    EXPECT_EQ(settings.getFilter(), second.get());
    // Only the test's own reference is left, so replacing the filter released the old one.
    EXPECT_EQ(first->getRefCount(), 1);
}

TEST_F(ViewerSettings, CommandsQuoteTheirValues)
{
    GeoRef<DvTable> table(DvTable::create(DvName(), 1));
    GeoRef<DvStringType> text(new DvStringType);
    DvColumn* column = new DvColumn(DvName("name"), new DvDataColumnStorage(text.get(), 1));
    table->addColumn(column);
    text->setFromString(column->datap(0), "a b; rm x", 0);
    // Builds a new list for each setter, so that the quoting of the command cannot show up in the
    // message.
    auto makeList = [&] {
        GeoRef<DvExpList> list(new DvExpList(0));
        list->addExp(new DvConstantExp("echo %s"));
        list->addExp(new DvColumnNameExp(DvName("name"), text.get()));
        return list;
    };
    // The temporary reference ends with this statement, so the settings must hold what they need
    // from the list themselves.
    settings.setExecute(makeList().get());
    settings.setMessage(makeList().get());
    // The command puts the column's value in single quotes, which makes it one word to a shell,
    // spaces and semicolon included. The message below inserts the same value as it is.
    EXPECT_EQ(settings.getExecute()->getMessage(table.get(), 0), "echo 'a b; rm x'");
    EXPECT_EQ(settings.getMessage()->getMessage(table.get(), 0), "echo a b; rm x");
    // A copied viewer shares the messages.
    TerrovViewerSettings copy;
    copy.setExecute(settings.getExecute());
    copy.setMessage(settings.getMessage());
    EXPECT_EQ(copy.getExecute(), settings.getExecute());
    // One reference for each of the two settings objects.
    EXPECT_EQ(settings.getExecute()->getRefCount(), 2);
}

TEST_F(ViewerSettings, TitleAndDataPointsReachTheWindow)
{
    settings.setTitleString("map");
    settings.setTitleString(nullptr);
    EXPECT_EQ(settings.getTitleString(), nullptr);
    settings.setShowDiscreteDataPoints(0);
    EXPECT_EQ(settings.getShowDiscreteDataPoints(), 0);
    // Clearing the title changes the stored value but sends no event, so just two calls are
    // recorded.
    EXPECT_EQ(display.events, (std::vector<std::string>{"title map", "datapoints 0"}));
}

}  // namespace
