// The slider form in a window, driven with the real pointer: scales and
// their multiples, clicks on the grid, the value lines measured in the real
// font, the one-dimension layout, quitting during a run, the summary
// colour resources and the broken invariants.
#include <gtest/gtest.h>

#include <Inventor/Xt/SoXt.h>
#include <X11/Xresource.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cmath>
#include <string>
#include <vector>

#include "Vk/VkMsgApp.h"
#include "Vk/VkSimpleWindow.h"
#include "Vk/VkWarningDialog.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/transport/AvTransport.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/lib/ovk/twoslider/TwoSliderTestSupport.h"

using namespace ovktest;

namespace {

int scaleValue(Widget scale)
{
    int v = 0;
    XmScaleGetValue(scale, &v);
    return v;
}

int scaleMultiple(Widget scale)
{
    int v = 0;
    XtVaGetValues(scale, XmNscaleMultiple, &v, nullptr);
    return v;
}

// The entry goes into the resource database of the application's own screen, so a form built
// afterwards in this process finds it. An entry of the same name is overwritten, and it outlasts
// the test that put it, which is why a test that changes colours has to leave usable ones behind.
void putResource(const char* name, const char* value)
{
    XrmDatabase db = XtScreenDatabase(XtScreen(app()->baseWidget()));
    XrmPutStringResource(&db, name, value);
}

// Every record keeps the previously announced positions in its second and
// fourth floats.
void expectRecordsChained(const std::vector<std::array<float, 4>>& records)
{
    // The comparison starts at the second record, because the first has no predecessor here. With
    // no record or a single one the loop checks nothing, so a caller that needs records has to ask
    // for them itself.
    for (size_t i = 1; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i][1], records[i - 1][0]);
        EXPECT_EQ(records[i][3], records[i - 1][2]);
    }
}

}  // namespace

TEST(TwoSliderForm, ScaleMultiplesAreWholeGridStepsOfAtLeastFifty)
{
    initCoin();
    Harness h("multiples", 300, 600);
    struct Case {
        int points;
        int multiple;
    };
    // The scale runs over 1000 units, so n points lie 1000 / (n - 1) apart. 8 points give 142.86,
    // rounded to 143; 5 give 250 and 2 give 1000, one step each. With 1001 points a step is a
    // single unit, and 50 steps are needed to reach the minimum.
    for (Case c : {Case{21, 50}, Case{8, 143}, Case{1001, 50}, Case{5, 250}, Case{2, 1000}}) {
        SCOPED_TRACE(c.points);
        // The form is built anew in each round and destroyed at its end, so a multiple left over
        // from the previous grid cannot satisfy the check.
        OvkComplexTwoSliderForm form("ovkAnimationPanel", h.form());
        int sizes[2] = {c.points, c.points};
        form.setDimensions(2, sizes);
        EXPECT_EQ(scaleMultiple(form.sliderScale(1)), c.multiple);
        EXPECT_EQ(scaleMultiple(form.sliderScale(2)), c.multiple);
    }
    // The speed scale reads 50; every other scale starts at 0 of 0..1000.
    OvkComplexTwoSliderForm form("ovkAnimationPanel", h.form());
    // This form has been given no dimensions, so the checks see the state that construction alone
    // leaves.
    EXPECT_EQ(scaleValue(form.speedScale()), 50);
    for (Widget s : {form.sliderScale(1), form.sliderScale(2), form.pathScale()}) {
        int max = 0;
        XtVaGetValues(s, XmNmaximum, &max, nullptr);
        EXPECT_EQ(max, 1000);
        EXPECT_EQ(scaleValue(s), 0);
    }
    EXPECT_TRUE(XmToggleButtonGetState(form.dataPointsToggle()));
    EXPECT_STREQ(form.className(), "OvkComplexTwoSliderForm");
}

// Holds button 2 down, searches for the pointer position that gives 430, then lets go. The drag
// must announce the raw value, and the release exactly one more record with the value moved to the
// grid.
TEST(TwoSliderForm, DraggingScaleOneAnnouncesItsValueAndReleasingSnapsToTheGrid)
{
    // A scale wider than 1000 pixels, so that every value has a place.
    SliderWindow w(2, {5, 5}, 1270);
    SliderReceiver r;
    r.listen(w.form());
    Widget scale = w.form()->sliderScale(1);
    XtVaSetValues(scale, XmNwidth, 1200, nullptr);
    w.show();
    // Positions are given within the trough, the child that XmScale names Scrollbar. Its width is
    // asked for because it need not equal the 1200 set on the scale.
    Widget trough = XtNameToWidget(scale, "Scrollbar");
    ASSERT_NE(trough, nullptr);
    Dimension width = 0;
    XtVaGetValues(trough, XmNwidth, &width, nullptr);

    pointerTo(trough, 20, -1);
    runFor(30);
    // In a Motif scroll bar, button 2 in the trough brings the slider to the pointer and starts a
    // drag, whereas button 1 would page by the multiple.
    pointerButton(2, true);
    runFor(50);
    int low = 0, high = width - 1;
    // A binary search over the trough's pixels, which works because the value grows with x. It
    // takes about eleven probes for 1200 pixels. If no pixel gave 430, low would pass high and the
    // assertion after the loop would fail instead of the loop running on.
    while (low <= high && scaleValue(scale) != 430) {
        int x = (low + high) / 2;
        pointerTo(trough, x, -1);
        // The motion has to pass through the event loop before the scale is read, or the search
        // would be steered by the value of the previous position.
        runFor(40);
        if (scaleValue(scale) < 430) {
            low = x + 1;
        } else {
            high = x - 1;
        }
    }
    ASSERT_EQ(scaleValue(scale), 430);
    ASSERT_FALSE(r.records1.empty());
    EXPECT_FLOAT_EQ(r.records1.back()[0], 0.43f);
    // Counted while the button is still down, so that the one extra record can be put down to the
    // release.
    size_t beforeRelease = r.records1.size();
    pointerButton(2, false);
    // Five points lie 250 units apart, and 430 is 70 away from 500 but 180 away from 250, so the
    // release must go up to 500. The record then holds 0.5 with 0.43, the last value of the drag,
    // as the position before it.
    ASSERT_TRUE(runUntil([&] { return scaleValue(scale) == 500; }, 3000));
    ASSERT_EQ(r.records1.size(), beforeRelease + 1);
    EXPECT_EQ(r.records1.back()[0], 0.5f);
    EXPECT_FLOAT_EQ(r.records1.back()[1], 0.43f);
    EXPECT_EQ(w.form()->positions()[1], 0.5f);
    expectRecordsChained(r.records1);
    EXPECT_TRUE(r.records2.empty());
}

TEST(TwoSliderForm, ClicksOnTheGridMoveBothSlidersAndAnnounceTheRecord)
{
    SliderWindow w(2, {5, 5});
    SliderReceiver r;
    r.listen(w.form());
    w.show();
    Widget area = w.glWidget();
    Dimension width = 0, height = 0;
    XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
    struct Case {
        int x, y;
        float p1, p2;
    };
    // Window y runs downwards while position 2 runs upwards, so y 0 stands for 1.0. With five
    // points the positions are 0, 0.25, 0.5, 0.75 and 1, and three quarters of the width and half
    // the height fall on grid points.
    const Case cases[] = {
        {width - 1, 0, 1.0f, 1.0f},   // top right edge
        {0, height - 1, 0.0f, 0.0f},  // bottom left edge
        {width * 3 / 4, height / 2, 0.75f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        pointerTo(area, c.x, c.y);
        runFor(30);
        pointerButton(3, true);
        runFor(30);
        pointerButton(3, false);
        // Waits for the wanted positions and not for a new record as such. Neighbouring cases
        // differ in both positions, so the record of the previous click cannot end the wait early.
        ASSERT_TRUE(runUntil([&] {
            return !r.records1.empty() && r.records1.back()[0] == c.p1 && r.records1.back()[2] == c.p2;
        }, 3000));
        // The cast cuts nothing off, since 0.5, 0.75 and 1 are exact in binary: 0.75 gives exactly
        // 750.
        EXPECT_EQ(scaleValue(w.form()->sliderScale(1)), static_cast<int>(c.p1 * 1000));
        EXPECT_EQ(scaleValue(w.form()->sliderScale(2)), static_cast<int>(c.p2 * 1000));
    }
    expectRecordsChained(r.records1);
    // Button 3 draws no path.
    EXPECT_EQ(w.form()->path().numPoints(), 0);

    // Scale 2 announces through the second callback, with the same record.
    Widget trough = XtNameToWidget(w.form()->sliderScale(2), "Scrollbar");
    // Slider 2 still stands at 0.5 from the last click, so pressing near the top of its trough
    // gives it a real move to announce.
    pointerTo(trough, -1, 12);
    runFor(30);
    pointerButton(2, true);
    runFor(50);
    pointerButton(2, false);
    ASSERT_TRUE(runUntil([&] { return !r.records2.empty(); }, 3000));
    // The wait above ends with the first record, which may come from the press. This pause lets
    // the release be handled too, so that the last record is the snapped one.
    runFor(100);
    // The reference points into the receiver's vector, which a further record could reallocate, so
    // it is taken after the events have been handled. Slider 1 has not moved, hence 0.75 as both
    // its new and its previous position.
    const auto& last = r.records2.back();
    EXPECT_EQ(last[0], 0.75f);
    EXPECT_EQ(last[1], 0.75f);
    EXPECT_EQ(last[2], 1.0f);  // snapped to the top on release
    EXPECT_EQ(scaleValue(w.form()->sliderScale(2)), 1000);
}

TEST(TwoSliderForm, ValueLinesShowNameAndValueCentredInTheirField)
{
    SliderWindow w(2, {5, 5});
    w.show();
    OvkComplexTwoSliderForm* form = w.form();
    Widget field = form->valueField(1);
    XmRenderTable font = nullptr;
    Dimension fieldWidth = 0;
    XtVaGetValues(field, XmNrenderTable, &font, XmNwidth, &fieldWidth, nullptr);
    ASSERT_NE(font, nullptr);
    // Measures in the field's own render table, so the expected widths hold for whichever font the
    // display supplies. The compound string belongs to the caller and is freed after measuring.
    auto widthOf = [&](const std::string& text) {
        XmString s = XmStringCreateLocalized(const_cast<char*>(text.c_str()));
        Dimension d = XmStringWidth(font, s);
        XmStringFree(s);
        return static_cast<int>(d);
    };
    const int blank = widthOf(" ");
    ASSERT_GT(blank, 0);

    // The shortest run of digits for which the whole name is too wide, and
    // one for which even four letters are.
    std::string cut, tooLong;
    // The candidates are 1, 12, 122 and so on. The whole name is wider than its first four
    // letters, so cut is found no later than tooLong, and the loop can end on tooLong alone.
    for (std::string v = "1"; tooLong.empty(); v += "2") {
        if (cut.empty() && widthOf("Seventh: " + v) > fieldWidth) cut = v;
        if (widthOf("Seve: " + v) > fieldWidth) tooLong = v;
    }
    // The name has to be there before the first value: setting a value for a dimension without a
    // name breaks an invariant of the form.
    form->setDimensionName(1, "Seventh");
    for (const std::string& value : {std::string("7"), cut, tooLong}) {
        SCOPED_TRACE(value);
        form->setDimensionValue(1, value.c_str());
        std::string shown = fieldText(field);
        // Centring is done with leading blanks, so counting them gives the indent and the rest is
        // the text proper.
        size_t blanks = shown.find_first_not_of(' ');
        std::string text = shown.substr(blanks);
        size_t colon = text.find(": ");
        ASSERT_NE(colon, std::string::npos);
        std::string name = text.substr(0, colon);
        EXPECT_EQ(text.substr(colon + 2), value);
        EXPECT_GE(name.size(), 4u);
        EXPECT_EQ(std::string("Seventh").compare(0, name.size(), name), 0);
        // A name already at four letters is not cut further, so its line may be wider than the
        // field. Longer names must fit.
        if (name.size() > 4) {
            EXPECT_LE(widthOf(text), fieldWidth);
        }
        // One more letter of the name would have made the line too wide, which shows that the cut
        // is the smallest that works.
        if (name.size() < 7) {
            // Cut no further than needed.
            EXPECT_GT(widthOf(std::string("Seventh").substr(0, name.size() + 1) + ": " + value),
                      fieldWidth);
        }
        // Half the spare width is turned into blanks and rounded to the nearest whole number. In a
        // field of 100 pixels, a text of 40 with blanks of 4 leaves 60, half of which is 7.5
        // blanks, so 8. A text wider than the field gets none.
        int spare = fieldWidth - widthOf(text);
        int expected = spare > 0 ? static_cast<int>(std::lround(spare / 2.0 / blank)) : 0;
        EXPECT_EQ(static_cast<int>(blanks), expected);
    }
    EXPECT_EQ(fieldText(field).find_first_not_of(' '), 0u);  // no room left for blanks

    // A name is cut by characters, to four at the shortest.
    form->setDimensionName(1, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // The name is seven letters of two UTF-8 bytes each, so four characters are eight bytes; a cut
    // by bytes would keep two letters. The added digit makes the value differ from the last one,
    // without which the line would not be written again.
    form->setDimensionValue(1, (tooLong + "2").c_str());
    EXPECT_EQ(fieldText(field), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9: " + tooLong + "2");

    // The same value again changes nothing, not even a text set meanwhile.
    form->setDimensionName(2, "Month");
    form->setDimensionValue(2, "March");
    // The text is put in behind the form's back. It survives as long as the form does not write to
    // the field, which makes a skipped update visible.
    XmTextFieldSetString(form->valueField(2), const_cast<char*>("changed"));
    form->setDimensionValue(2, "March");
    EXPECT_EQ(fieldText(form->valueField(2)), "changed");
    form->setDimensionValue(2, "April");
    EXPECT_NE(fieldText(form->valueField(2)).find("Month: April"), std::string::npos);
    EXPECT_EQ(compoundText(form->nameLabel(2), XmNlabelString), "Month");
}

TEST(TwoSliderForm, OneDimensionLayoutKeepsTheStripsBottomEdge)
{
    SliderWindow two(2, {5, 5});
    SliderWindow one(1, {5});
    two.show();
    one.show();
    // y counts from the parent's top edge, so comparing the two windows relies on their grids
    // sitting in parents that are laid out alike.
    auto bottomOf = [](Widget w) {
        Position y = 0;
        Dimension h = 0;
        XtVaGetValues(w, XmNy, &y, XmNheight, &h, nullptr);
        return y + h;
    };
    Dimension height = 0;
    XtVaGetValues(one.glWidget(), XmNheight, &height, nullptr);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(bottomOf(one.glWidget()), bottomOf(two.glWidget()));
    EXPECT_FALSE(isViewable(one.form()->sliderScale(2)));
    EXPECT_TRUE(isViewable(two.form()->sliderScale(2)));
    EXPECT_EQ(compoundText(one.form()->nameLabel(2), XmNlabelString), "");
    EXPECT_FALSE(XtIsSensitive(one.form()->nameLabel(2)));
    int offset = 0;
    XtVaGetValues(one.form()->legendRow(), XmNleftOffset, &offset, nullptr);
    EXPECT_EQ(offset, 10);
    EXPECT_TRUE(one.form()->hasGLContext());

    // A path drawn up and down the strip stays on y 0.
    Widget area = one.glWidget();
    pointerTo(area, 2, 2);
    runFor(30);
    pointerButton(1, true);
    runFor(30);
    for (int x : {60, 100, 150}) {
        pointerTo(area, x, x % 2 ? 27 : 1);
        runFor(30);
    }
    pointerButton(1, false);
    runFor(50);
    const OvkSliderPath& path = one.form()->path();
    // One point for each of the five columns: the press gives the first and the moves to the right
    // fill in the others.
    ASSERT_EQ(path.numPoints(), 5);
    for (int i = 0; i < path.numPoints(); ++i) EXPECT_EQ(path.y(i), 0.0f);
    EXPECT_EQ(one.form()->positions()[2], 0.0f);
}

TEST(TwoSliderForm, OkToQuitDuringARunStopsItAndEndsSynchronising)
{
    SliderWindow w(2, {21, 21});
    SliderReceiver r;
    r.listen(w.form());
    w.show();
    // From column 0 to column 20 along row 10 there are 21 points, long enough for the run to be
    // still going when quitting is asked for.
    w.dragPath({{{0, 10}}, {{20, 10}}});
    ASSERT_EQ(w.form()->path().numPoints(), 21);
    AvTransport* transport = w.form()->transport();
    // Switched on so that okToQuit has something to end; otherwise the later check of syncEnabled
    // would prove nothing.
    w.form()->enableSyncTerrovSliders(True);
    clickWidget(transport->buttonWidget(AvTransport::PlayForward));
    ASSERT_TRUE(runUntil([&] { return w.form()->path().isRunning(); }, 3000));
    EXPECT_FALSE(transport->getStopState());

    // The state checks follow without a turn of the event loop, so the run must have been stopped
    // by the time okToQuit returns.
    EXPECT_TRUE(w.form()->okToQuit());
    EXPECT_FALSE(w.form()->path().isRunning());
    EXPECT_TRUE(transport->getStopState());
    EXPECT_FALSE(transport->getPlayState());
    EXPECT_FALSE(w.form()->syncEnabled());
    // A timer still ticking would add records within the 300 milliseconds, so an unchanged count
    // shows that the sliders rest.
    size_t records = r.records1.size();
    runFor(300);
    EXPECT_EQ(r.records1.size(), records);
    EXPECT_FALSE(SoXt::isSensorTimeOutArmed());
}

TEST(TwoSliderForm, SummaryColoursComeFromTheResources)
{
    initCoin();
    Harness h("colours", 300, 600);
    const float kFull = 255.0f / 256.0f;  // colour names convert by truncation
    struct Case {
        const char* low;
        const char* high;
        const char* badLow;  // template, or NULL for the built-in one
        float lowRgb[3];
        float highRgb[3];
        const char* warning;  // the last warning expected, or NULL
    };
    // The first case reads both colours. In the second the low colour falls back to white and the
    // warning comes from the resource template, with %s filled in and %% printed as one sign. In
    // the third the high colour falls back to red, and its text must appear in the built-in
    // message letter for letter, not be taken as a format. The fallbacks are exactly 1, unlike the
    // 255/256 of a colour that was read.
    const Case cases[] = {
        {"#0000FF", "#00FF00", nullptr, {0, 0, kFull}, {0, kFull, 0}, nullptr},
        {"no such colour", "#00FF00", "Low colour %s refused (100%%)", {1, 1, 1}, {0, kFull, 0},
         "Low colour no such colour refused (100%)"},
        {"#0000FF", "%s%n", nullptr, {0, 0, kFull}, {1, 0, 0},
         "The colour \"%s%n\" of highSummDataColor cannot be read; red is used."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        // The resources go in before the form is built, because the colours are checked straight
        // after construction.
        putResource("OvkTest.lowSummDataColor", c.low);
        putResource("OvkTest.highSummDataColor", c.high);
        if (c.badLow) putResource("OvkTest.badLowSummDataColor", c.badLow);
        // The dialog keeps its last message from case to case, so a case without a warning is
        // recognised by an unchanged text. The text is copied, as the pointer may not outlast a
        // new message, and NULL counts as empty on both sides.
        const char* before = getTheWarningDialog()->lastMessage();
        std::string previous = before ? before : "";
        OvkComplexTwoSliderForm form("ovkAnimationPanel", h.form());
        const float* low = form.summary().lowColor();
        const float* high = form.summary().highColor();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(low[i], c.lowRgb[i]);
            EXPECT_FLOAT_EQ(high[i], c.highRgb[i]);
        }
        const char* after = getTheWarningDialog()->lastMessage();
        if (c.warning) {
            ASSERT_NE(after, nullptr);
            EXPECT_STREQ(after, c.warning);
        } else {
            EXPECT_EQ(after ? std::string(after) : std::string(), previous);
        }
    }
    // Leaves readable colours in the shared database for the forms that later tests build.
    putResource("OvkTest.lowSummDataColor", "white");
    putResource("OvkTest.highSummDataColor", "red");
}

TEST(TwoSliderForm, SummaryLegendShowsTheRangeOfTheData)
{
    SliderWindow w(2, {2, 2});
    const double sums[] = {7.6e9, 8.0e9, 9.2e9, 8.8e9};
    w.form()->setSummData(sums, "Sum Heights:");
    w.show();
    OvkColorLegend* legend = w.form()->legend();
    ASSERT_EQ(legend->numLabels(), 2u);
    EXPECT_TRUE(isViewable(legend->baseWidget()));
    EXPECT_EQ(compoundText(legend->titleWidget(), XmNlabelString), "Sum Heights:");
    // The smallest sum, though above 2^32, is the low end.
    EXPECT_NE(compoundText(legend->labelWidget(0), XmNlabelString), "4294967296");
    EXPECT_EQ(w.form()->summary().minimum(), 7.6e9);
    EXPECT_EQ(w.form()->summary().maximum(), 9.2e9);
    // The legend is hidden, not destroyed: the pointer fetched earlier is still used for the
    // check.
    w.form()->enableLegend(False);
    EXPECT_FALSE(isViewable(legend->baseWidget()));
}

namespace {

struct Box {
    int x, y, width, height;
};

// Where w lies on the screen.
Box boxOf(Widget w)
{
    Position x = 0, y = 0;
    XtTranslateCoords(w, 0, 0, &x, &y);
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    return {x, y, width, height};
}

// Edges may coincide, so a widget that fills its parent exactly still counts as inside.
bool inside(const Box& in, const Box& out)
{
    return in.x >= out.x && in.y >= out.y && in.x + in.width <= out.x + out.width &&
           in.y + in.height <= out.y + out.height;
}

// The comparisons are strict, so boxes that merely touch do not overlap: one from 0 to 10 and one
// starting at 10 fail 10 < 10.
bool overlap(const Box& a, const Box& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Whether w shows whole: inside every parent up to the form, and under
// none of the form's other children that are shown.
::testing::AssertionResult showsWhole(Widget w, Widget form)
{
    const Box box = boxOf(w);
    Widget child = w;  // ends as the form's child that holds w
    // child follows one level behind p, so at the break it is the form's own child, or w itself
    // when w sits directly in the form. The form is tested before the break and so must hold the
    // box too. w has to be a descendant of the form, otherwise the walk would run past the top
    // shell.
    for (Widget p = XtParent(w);; child = p, p = XtParent(p)) {
        if (!inside(box, boxOf(p)))
            return ::testing::AssertionFailure() << XtName(w) << " is cut by " << XtName(p);
        if (p == form) break;
    }
    WidgetList children = nullptr;
    Cardinal n = 0;
    // The child list belongs to the form and must not be freed or changed.
    XtVaGetValues(form, XmNchildren, &children, XmNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++) {
        Widget other = children[i];
        // The branch that holds w overlaps it by nature, and children that are not shown cannot
        // cover it. Stacking order is not looked at: an overlap with a shown child counts as a
        // failure even if w lies on top.
        if (other == child || !XtIsManaged(other) || !isViewable(other)) continue;
        if (overlap(box, boxOf(other)))
            return ::testing::AssertionFailure() << XtName(w) << " is under " << XtName(other);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// At the width the viewer gives the form, the summary legend shows its
// title and both sums whole, and the second scale runs along the grid.
TEST(TwoSliderForm, LegendAndScalesShowWhole)
{
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        SliderWindow w(n, n == 1 ? std::initializer_list<int>{12} : std::initializer_list<int>{5, 12},
                       295);
        const double sums[] = {1234567890.0, 14814814680.0, 2e9, 3e9, 4e9, 5e9, 6e9, 7e9, 8e9,
                               9e9, 1e10, 1.1e10};
        std::vector<double> values(sums, sums + 12);
        // The grid needs 12 sums in one dimension and 5 x 12 = 60 in two. The filler 1e10 lies
        // between the smallest and largest sum, so the two long numbers in the legend stay the
        // same in both rounds.
        values.resize(n == 1 ? 12 : 60, 1e10);
        w.form()->setSummData(values.data(), "Sum Heights:");
        w.show();
        // Sizes and positions are measured once the layout has come to rest.
        settle();
        Widget form = w.form()->baseWidget();
        OvkColorLegend* legend = w.form()->legend();
        EXPECT_TRUE(showsWhole(legend->titleWidget(), form));
        for (unsigned i = 0; i < legend->numLabels(); i++)
            EXPECT_TRUE(showsWhole(legend->labelWidget(i), form)) << i;
        if (n == 2) {
            const Box scale = boxOf(w.form()->sliderScale(2));
            const Box grid = boxOf(w.glWidget());
            EXPECT_EQ(scale.y, grid.y);
            EXPECT_EQ(scale.height, grid.height);
            EXPECT_TRUE(showsWhole(w.form()->sliderScale(2), form));
        }
    }
}

// Each fatal call runs in a child process, so the form here stays as it was and can serve the next
// check. The patterns are regular expressions matched against the error output, which is why the
// bars and brackets are escaped.
TEST(TwoSliderFormDeathTest, BrokenInvariantsStopTheProgram)
{
    initCoin();
    Harness h("death", 300, 600);
    OvkComplexTwoSliderForm form("ovkAnimationPanel", h.form());
    int sizes[2] = {3, 3};
    EXPECT_DEATH(form.setDimensions(3, sizes), "nDimensions == 1 \\|\\| nDimensions == 2");
    EXPECT_DEATH(form.setDimensionValue(1, "x"), "_dimensionName\\[index\\]");
    EXPECT_DEATH(form.setDimensionName(3, "x"), "dimensionNum == 1 \\|\\| dimensionNum == 2");
    // The legend's entry count is fixed: data given once must be given always.
    form.setDimensions(2, sizes);
    const double values[9] = {};
    // This first call with data settles how many entries the legend has. Leaving the data out
    // afterwards would ask for a different number, which the invariant forbids.
    form.setSummData(values, "t");
    EXPECT_DEATH(form.setSummData(nullptr, "t"), "nLabels == _nLabels");
}
