// The VRML 2.0 export of the splat, pie and cake glyphs: the text byte for
// byte (prototype declarations of each style, rows last to first with
// their transparency, faint rows left out, null colours in grey, pie
// slices with their rim points and turns, nothing for radius 0 or empty
// slices, nothing at all for cakes), the counts on standard error, and
// the whole export read back through stub prototypes as a user of it
// would read it.
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include <Inventor/nodes/SoMaterial.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/nodes/DgCakeBar.h"
#include "lib/dg/nodes/DgPieBar.h"
#include "lib/dg/nodes/DgSplatBar.h"
#include "tests/lib/dg/nodes/DgPieTestTables.h"
#include "tests/lib/dg/support/DgTestVrml.h"

namespace {

const float kNull = kDgTestNullFloat;

// The export is compared byte for byte, so the trailing spaces and the leading blank line here are
// part of the expected text. Both the CONSTANT and the LINEAR style write this declaration.
const char* const kLinearHeader =
    " \n"
    "EXTERNPROTO LinearSplat [\n"
    "\texposedField SFVec3f position \n"
    "\texposedField SFColor color \n"
    "\texposedField SFFloat trans \n"
    " ] \n"
    "\"protos/splats/LinearSplatProto.wrl\"\n"
    "\n";

const char* const kTextureHeader =
    " \n"
    "EXTERNPROTO TextureSplat [\n"
    "\texposedField SFVec3f position \n"
    "\texposedField SFColor color \n"
    "\texposedField SFFloat trans \n"
    " ] \n"
    "\"protos/splats/TextureSplatProto.wrl\"\n"
    "\n";

// Pie rows need two prototypes, one for the pie and one for its slices, and both are declared
// once, ahead of the first row. The mix of tabs and spaces is compared as it stands.
const char* const kPieHeader =
    " \n"
    "EXTERNPROTO Pie [\n"
    "\t    exposedField        SFVec3f height \n"
    "\t    exposedField        MFString label \n"
    "\t    exposedField        MFNode  slices \n"
    "\t] \"protos/pies/PieProto.wrl#Pie\"\n"
    "\n"
    "EXTERNPROTO Slice [ \n"
    "\t    exposedField        SFFloat\t    prob \n"
    "\t    exposedField        SFNode\t    geom \n"
    "\t    exposedField        SFRotation  rotation  \n"
    "\t    exposedField        SFColor     color  \n"
    "\t] \"protos/pies/SliceProto.wrl#Slice\"\n"
    "\n";

// The opacity scale keeps its default, under which an opacity of 0.5 gives the transparency
// exp(-0.5), 0.606531.
DgSplatBar* splatBar(DgSplatBar::Style style)
{
    DgSplatBar* bar = new DgSplatBar(style);
    bar->colors = "color";
    bar->opacities = "size";
    return bar;
}

DgPieBar* pieBar()
{
    DgPieBar* bar = new DgPieBar;
    bar->slices = "slices";
    bar->radii = "radius";
    bar->heights = "height";
    bar->labels = "label";
    return bar;
}

class DgSplatPieVrmlTest : public DgChartTest {
public:
    //! Exports a pie chart of two rows of three slices (on standard error:
    //! the shared pie's slice count before, then the row count).
    static void exportFirstPieChart()
    {
        // The text is dropped because callers look only at standard error. The last row has three
        // slices, which is the count that the next export in the same process reports.
        exportChart(dgPieTestTable({{0, 0, 0, 1, 1, {1, 1, 1}, "a"}, {1, 0, 0, 1, 1, {1, 2, 3}, "b"}}), {pieBar()});
    }

protected:
    //! Exports a scene charting table with bars (under a material of three
    //! colours) and answers the text written.
    static std::string exportChart(DvTable* table, const std::vector<DgBar*>& bars)
    {
        table->ref();
        DgTestScene scene(10.0f);
        SoMaterial* material = new SoMaterial;
        // Pie slices take their colours from this material by index: in the pie text below, the
        // first slice of a row gets colour 1 and the second colour 2. The components are fractions
        // that print exactly.
        const SbColor colors[3] = {SbColor(1, 0, 0), SbColor(0, 0.5f, 0), SbColor(0, 0, 0.25f)};
        material->diffuseColor.setValues(0, 3, colors);
        // The material has to come before the chart, since only nodes traversed earlier affect the
        // state that the glyphs read.
        scene.add(material);
        scene.add(dgTestChart(table, bars, 0, 1, 2).group);
        // A file of its own: tests run in parallel processes.
        std::string path = ::testing::TempDir() + "dg_splat_pie_vrml_XXXXXX";
        // mkstemp creates the file and replaces the six X characters in place, so it needs the
        // string's writable buffer, and path holds the real name afterwards.
        const int fd = mkstemp(path.data());
        // No expected export equals this text, so the caller's comparison fails and shows the
        // reason.
        if (fd < 0) return "no temporary file";
        close(fd);
        {
            // The inner block destroys the action and then the stream, which flushes and closes
            // the file before it is opened for reading. Without the block the tail of the export
            // could be absent.
            std::ofstream out(path);
            DgWriteVrmlAction vrml(out);
            vrml.apply(scene.root());
        }
        std::ifstream in(path);
        std::stringstream written;
        written << in.rdbuf();
        std::remove(path.c_str());
        table->unref();
        return written.str();
    }
};

TEST_F(DgSplatPieVrmlTest, SplatRowsLastToFirstWithTheirTransparency)
{
    // Opacities: k 50, 2 (left out), 1200 and 100 with a null colour.
    const std::vector<DgChartTestRow> rows = {{1, 2, 3, 0.5f, {1, 0.5f, 0.25f}},
                                              {4, 5, 6, 0.02f, {0, 1, 0}},
                                              {-1.5f, 0, 1e-7f, 12, {0, 0, 1}},
                                              {7, 8, 9, 1, {kNull, 0, 0}}};
    // These are the row blocks without their prototype name, as that depends on the style. Opacity
    // 1 gives exp(-1), 0.367879. Opacity 12 would give about 6.14e-06, so the plain 0 shows that
    // large opacities count as fully opaque. The row of opacity 0.02 has no block.
    const std::string rowsText = " {\n  position \t7 8 9\n  color \t0.2 0.2 0.2\n  trans \t0.367879\n }\n"
                                 " {\n  position \t-1.5 0 1e-07\n  color \t0 0 1\n  trans \t0\n }\n"
                                 " {\n  position \t1 2 3\n  color \t1 0.5 0.25\n  trans \t0.606531\n }\n";
    struct Case {
        DgSplatBar::Style style;
        const char* header;
        const char* name;
    };
    // Four styles share two prototypes: CONSTANT exports as LinearSplat and GAUSSIAN as
    // TextureSplat.
    for (const Case& c : {Case{DgSplatBar::CONSTANT, kLinearHeader, "LinearSplat"},
                          Case{DgSplatBar::LINEAR, kLinearHeader, "LinearSplat"},
                          Case{DgSplatBar::GAUSSIAN, kTextureHeader, "TextureSplat"},
                          Case{DgSplatBar::TEXTURE, kTextureHeader, "TextureSplat"}}) {
        SCOPED_TRACE(int(c.style));
        std::string expected = c.header;
        // Puts the prototype name in front of each block. The search starts at at + 1 to pass over
        // the current block's own opening. For the last block find gives npos, substr then stops
        // at the end of the text, and at = npos ends the loop.
        for (size_t at = 0; at < rowsText.size();) {
            const size_t next = rowsText.find(" {\n", at + 1);
            expected += c.name + rowsText.substr(at, next - at);
            at = next;
        }
        EXPECT_EQ(exportChart(dgChartTestTable(rows), {splatBar(c.style)}), expected);
    }
}

TEST_F(DgSplatPieVrmlTest, SplatGlyphsWithoutVisibleRowsOrColumnsWriteTheirHeaderOnly)
{
    DgSplatBar* faint = splatBar(DgSplatBar::LINEAR);
    // The first row lands just under the limit: 0.059 * 0.5 * 100 is 2.95, which must be cut to 2
    // and left out. Rounded to 3, it would be drawn. The second row's opacity is negative and is
    // left out as well.
    faint->opacityScale = 0.5f;
    EXPECT_EQ(exportChart(dgChartTestTable({{0, 0, 0, 0.059f, {1, 0, 0}}, {1, 0, 0, -3, {1, 0, 0}}}), {faint}),
              kLinearHeader);
    DgSplatBar* broken = splatBar(DgSplatBar::GAUSSIAN);
    // The column exists but holds floats, so the rows are dropped with one warning while the
    // declaration is still written.
    broken->colors = "size";
    DgWarningCatcher warnings;
    EXPECT_EQ(exportChart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}}), {broken}), kTextureHeader);
    EXPECT_EQ(warnings.warnings("does not hold colours").size(), 1u);
}

TEST_F(DgSplatPieVrmlTest, PieRowsWithTheirSlices)
{
    DgPieBar* bar = pieBar();
    bar->offset.setValue(0, 1, 0);
    // The scale applies to heights only: the row of radius 0.5 and height 1.5 is written as 0.5 3
    // 0.5. The offset is added to the position, so 1 2 3 becomes 1 3 3.
    bar->scale = 2;
    // Rim points lie pi / 10 apart and run from +x towards -z. A share of 0.1 is 36 degrees, hence
    // two points after the starting one. The shares are not stretched to fill the circle: the last
    // row sums to 0.1 and keeps that angle.
    const std::string written = exportChart(dgPieTestTable({{5, 5, 5, 0, 1, {0.5f, 0.5f}, "none"},
                                                            {1, 2, 3, 0.5f, 1.5f, {0.25f, 0.75f}, "first"},
                                                            {0, 0, 0, 1, 1, {0, 0.1f}, "second"}}),
                                            {bar});
    // Slices of angles pi / 2 (five rim points, then the line break) and
    // 3 pi / 2 (fifteen), turned by the angles before them, in colours 1
    // and 2; the empty slice and the row of radius 0 left out.
    const std::string rows =
        "Transform {\n"
        "  translation\t1 3 3\n"
        "  children Pie { \n"
        "    height  0.5 3 0.5\n"
        "    label  \"first\"\n"
        "    slices [ \n"
        "      Slice { \n"
        "        prob 0.25\n"
        "        geom IndexedFaceSet{ coord Coordinate { \n"
        "          point [ 0 0 0,  1 0 0 , 0.951057 0 -0.309017, 0.809017 0 -0.587785, 0.587785 0 -0.809017, 0.309017 0 -0.951057, -4.37114e-08 0 -1\n"
        "                  ]\n"
        "          } coordIndex  [ 0 1 2 3 4 5 6 -1] }\n"
        "        rotation 0 1 0 0\n"
        "        color 0 0.5 0 \n"
        "      }\n"
        "      Slice { \n"
        "        prob 0.75\n"
        "        geom IndexedFaceSet{ coord Coordinate { \n"
        "          point [ 0 0 0,  1 0 0 , 0.951057 0 -0.309017, 0.809017 0 -0.587785, 0.587785 0 -0.809017, 0.309017 0 -0.951057, -4.37114e-08 0 -1\n"
        "             , -0.309017 0 -0.951056, -0.587785 0 -0.809017, -0.809017 0 -0.587785, -0.951057 0 -0.309017, -1 0 8.74228e-08, -0.951057 0 0.309017, -0.809017 0 0.587785, -0.587785 0 0.809017, -0.309017 0 0.951056, 1.19249e-08 0 1     ]\n"
        "          } coordIndex  [ 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 -1] }\n"
        "        rotation 0 1 0 1.5708\n"
        "        color 0 0 0.25 \n"
        "      }\n"
        "    ]\n"
        "  }\n"
        "}\n"
        "Transform {\n"
        "  translation\t0 1 0\n"
        "  children Pie { \n"
        "    height  1 2 1\n"
        "    label  \"second\"\n"
        "    slices [ \n"
        "      Slice { \n"
        "        prob 0.1\n"
        "        geom IndexedFaceSet{ coord Coordinate { \n"
        "          point [ 0 0 0,  1 0 0 , 0.951057 0 -0.309017, 0.809017 0 -0.587785     ]\n"
        "          } coordIndex  [ 0 1 2 3 -1] }\n"
        "        rotation 0 1 0 0\n"
        "        color 0 0 0.25 \n"
        "      }\n"
        "    ]\n"
        "  }\n"
        "}\n";
    // Values such as -4.37114e-08 are float rounding of a zero, so a change in how the angles are
    // computed alters this text even when the shape stays the same.
    EXPECT_EQ(written, kPieHeader + rows);
}

// In a process of its own: the shared pie holds its one default slice
// until the first render or export.
void exportFirstPie()
{
    DgSplatPieVrmlTest::exportFirstPieChart();
    // The death test expects an exit with code 0; returning from the function instead would count
    // as a failure.
    std::exit(0);
}

TEST_F(DgSplatPieVrmlTest, PieExportsCountSlicesAndRowsOnStandardError)
{
    // The threadsafe style runs the test binary anew for the child, so the shared pie there is
    // untouched. A plain fork would inherit the slices left by exports made earlier in this
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exportFirstPie(), ::testing::ExitedWithCode(0), "^num slices = 1\nnum rows = 2\n$");
    // Afterwards, the slice count of the last export.
    exportFirstPieChart();
    ::testing::internal::CaptureStderr();
    // The uncaptured export just before this one left three slices in the shared pie, so the count
    // no longer depends on which tests ran earlier.
    exportFirstPieChart();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "num slices = 3\nnum rows = 2\n");
}

TEST_F(DgSplatPieVrmlTest, CakesSayTheyAreNotExportedAndWriteNothing)
{
    DgCakeBar* cake = new DgCakeBar;
    cake->slices = "slices";
    cake->heights = "height";
    ::testing::internal::CaptureStdout();
    // The notice goes to standard output while the export goes to a file, so the two are checked
    // apart. Neither the cake nor the chart around it adds a byte to the file.
    const std::string written = exportChart(dgPieTestTable({{0, 0, 0, 1, 1, {1}, "a"}}), {cake});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "DgCakeBar:writeVrmlCB\nnot implemented yet\n");
    EXPECT_EQ(written, "");
}

TEST_F(DgSplatPieVrmlTest, AnExportedChartReadsBackWithEveryRow)
{
    // Quotes and backslashes must be escaped in a VRML string; unescaped, this label would end
    // early and break the parse.
    const std::string label = "say \"hi\" \\ ok";
    DvTable* table = dgPieTestTable({{1, 2, 3, 0.5f, 1, {0.25f, 0.75f}, label},
                                     {-1, 0, 0.5f, 1, 2, {1, 0}, "plain"},
                                     {0, 4, 0, 0.2f, 3, {0.5f, 0.5f}, "third"}});
    DvTable* colors = dgTestTable({dgTestColors("color", {{1, 0, 0}, {kNull, 0, 0}, {0, 0, 1}})});
    colors->ref();
    // The pie table has no colours for the splat glyph, so a column is borrowed from a second
    // table. That table is released right away, and the column has to stay alive through the table
    // it was added to.
    table->addColumn(colors->column(0));
    colors->unref();
    DgSplatBar* splat = splatBar(DgSplatBar::GAUSSIAN);
    // All three opacities lie above the limit for faint rows, so each row must appear as a splat.
    splat->opacities = "radius";  // k 50, 100 and 20
    DgCakeBar* cake = new DgCakeBar;
    cake->slices = "slices";
    cake->heights = "height";
    // The three glyphs go into one export, which checks that the declarations and rows of one do
    // not disturb those of the next, and that the cake leaves the text readable.
    const std::string text = exportChart(table, {splat, pieBar(), cake});

    std::vector<DgTestVrmlInstance> instances;
    std::string error;
    ASSERT_TRUE(dgTestParseVrml(text, instances, error)) << error << "\n" << text;
    // Instances are sorted by prototype and keep their order in the text within each list. Splats
    // therefore run from the last row to the first, while pies follow the table.
    std::vector<std::map<std::string, std::string>> splats, pies, slices;
    for (const DgTestVrmlInstance& i : instances) {
        if (i.proto == "TextureSplat") splats.push_back(i.fields);
        if (i.proto == "Pie") pies.push_back(i.fields);
        if (i.proto == "Slice") slices.push_back(i.fields);
    }
    ASSERT_EQ(splats.size(), 3u);
    EXPECT_EQ(splats[0]["position"], "0 4 0");
    EXPECT_EQ(splats[0]["color"], "0 0 1");
    // The reader prints the number again, so it is compared as a value: opacity 0.2 gives
    // exp(-0.2), 0.818731.
    EXPECT_NEAR(std::stof(splats[0]["trans"]), 0.818731f, 1e-6);
    EXPECT_EQ(splats[1]["position"], "-1 0 0.5");
    EXPECT_EQ(splats[1]["color"], "0.2 0.2 0.2");
    EXPECT_NEAR(std::stof(splats[1]["trans"]), 0.367879f, 1e-6);
    EXPECT_EQ(splats[2]["position"], "1 2 3");
    EXPECT_EQ(splats[2]["color"], "1 0 0");
    EXPECT_NEAR(std::stof(splats[2]["trans"]), 0.606531f, 1e-6);

    ASSERT_EQ(pies.size(), 3u);
    EXPECT_EQ(pies[0]["height"], "0.5 1 0.5");
    // The field comes back in its written form, with the quotes and escapes still in place.
    EXPECT_EQ(pies[0]["label"], "\"say \\\"hi\\\" \\\\ ok\"");
    EXPECT_EQ(pies[1]["height"], "1 2 1");
    EXPECT_EQ(pies[1]["label"], "\"plain\"");
    EXPECT_EQ(pies[2]["label"], "\"third\"");
    // The middle row has shares 1 and 0, and its empty slice is not written, so it adds one
    // instance instead of two.
    ASSERT_EQ(slices.size(), 2u + 1u + 2u);
    // Turns about y by the angles of the slices before them (the reader
    // prints a turn of 0 about z).
    const float turns[] = {0, 1.5708f, 0, 0, 3.14159f};
    for (size_t k = 0; k < slices.size(); k++) {
        SCOPED_TRACE(k);
        std::istringstream rotation(slices[k]["rotation"]);
        SbVec3f axis;
        // If the axis cannot be read, the stream stays failed and the angle keeps -1, which
        // matches no expected turn.
        float angle = -1;
        rotation >> axis[0] >> axis[1] >> axis[2] >> angle;
        EXPECT_NEAR(angle, turns[k], 1e-5);
        // A turn of 0 has no meaningful axis, so the axis is checked only for real turns.
        if (turns[k] > 0) {
            EXPECT_TRUE(dgNear(axis, SbVec3f(0, 1, 0)));
        }
        EXPECT_NE(slices[k]["geom"].find("IndexedFaceSet"), std::string::npos);
    }
}

}  // namespace
