// Slider steps on a display (DISPLAY; a private Xvfb works), against the
// libraries' own work in the same window. The map: 700 regions of 120
// vertices with a height array over 12 months and one slider. Each step
// runs until the next frame; baseline: the vector table array's derived
// table plus one render. Target: within 1.5x, and well inside the
// animation's 50 ms.
#include <benchmark/benchmark.h>

#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Vk/VkMsgApp.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/dg/misc/DgInit.h"
#include "lib/dv/ops/DvVectorTableArray.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "bench/terrov/BenchRegions.h"
#include "terrov/app/AppHolder.h"
#include "terrov/app/TerrovAppDefaults.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"

namespace {

// Times one slider step in a real viewer window and, separately, the table derivation and render
// beneath it. Both benchmarks get the shared application first, then load a generated map into a
// window and wait for its first frame, so setup stays outside the timed loops. The step benchmark
// moves the slider and runs the event loop until the frame count grows; the baseline calls the
// table array and the renderer directly.
constexpr unsigned kRegions = 700, kColumns = 28, kVertices = 120, kMonths = 12;

// The map's files in a private folder.
class SliderMap {
public:
    SliderMap()
    {
        char dir[] = "/tmp/terrovSliderBenchXXXXXX";
        _dir = mkdtemp(dir);
        std::ostringstream fine, hierarchy, data;
        // A single level: its name, its outline file, then one row per region, using the same r0,
        // r1, ... names as the data rows.
        hierarchy << "fine\nfine.gfx\n";
        for (unsigned i = 0; i < kRegions; i++) {
            writeRegionOutline(fine, i, kColumns, kVertices);
            hierarchy << "r" << i << "\n";
            data << "r" << i;
            // Values stay within 0 to 100 and differ by month: region 20 gives 140 % 101 = 39 in
            // month 0 and 153 % 101 = 52 in month 1.
            for (unsigned m = 0; m < kMonths; m++) data << "\t" << (i * 7 + m * 13) % 101;
            data << "\n";
        }
        write("fine.gfx", fine.str());
        write("map.hierarchy", hierarchy.str());
        write("regions.data", data.str());
        // The literal range 1 to 12 must agree with kMonths, because hm[M] takes one data column
        // per month after the name.
        _config = write("slider.terrov",
                        "input {\n    file \"" + _dir + "/regions.data\";\n"
                        "    key int M from 1 to 12 by 1;\n    string name;\n    double hm[M];\n}\n"
                        "view map {\n    map objects \"" + _dir + "/map.hierarchy\";\n"
                        "    slider M;\n    height hm;\n    message \"%s\", name;\n}\n");
    }
    ~SliderMap() { std::filesystem::remove_all(_dir); }
    const std::string& config() const { return _config; }

private:
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = _dir + "/" + name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(path) << text;
        return path;
    }
    std::string _dir, _config;
};

VkMsgApp* app()
{
    static VkMsgApp* application = nullptr;
    static bool tried = false;
    // A missing display is remembered too: later calls return null without trying again.
    if (!tried) {
        tried = true;
        if (!std::getenv("DISPLAY")) return nullptr;
        static char arg0[] = "terrovSliderBench";
        static char* argv[] = {arg0, nullptr};
        static int argc = 1;
        application = new VkMsgApp(kTerrovAppClass, &argc, argv);
        terrovMergeAppDefaults(application->display());
        // Needs the application's widget and initialises Inventor, hence its place between the
        // application and DgInit.
        SoXt::init(application->baseWidget());
        DgInit::init();
    }
    return application;
}

// One window with the map.
struct OpenMap {
    // Declared first so the files exist before the constructor loads them; they are removed only
    // after the destructor has deleted the holder.
    SliderMap map;
    AppHolder* holder = nullptr;
    TerrovViewer* viewer = nullptr;

    OpenMap()
    {
        holder = new AppHolder("appHolder");
        holder->show();
        // A failed load leaves viewer null, which callers check before using it.
        if (!holder->parseFile(map.config().c_str())) return;
        viewer = static_cast<TerrovViewer*>(holder->child());
        untilFrame(0);
    }
    ~OpenMap() { delete holder; }

    // Returns once the render count exceeds frames, so 0 waits for the first frame.
    // XtAppProcessEvent blocks when nothing is pending, so a redraw must already be on its way.
    void untilFrame(unsigned long frames)
    {
        while (viewer->examinerViewer()->getRenderCount() <= frames) {
            XFlush(app()->display());
            XtAppProcessEvent(app()->appContext(), XtIMAll);
        }
    }
};

void BM_SliderStep(benchmark::State& state)
{
    if (!app()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    OpenMap open;
    if (!open.viewer) {
        state.SkipWithError("no map");
        return;
    }
    OvkComplexTwoSliderForm* sliders = open.viewer->form()->sliderForm();
    float x = 0;
    for (auto _ : state) {
        x += 0.1f;
        if (x > kMonths - 1) x = 0;
        // Read before the slider moves, so a frame drawn during the call itself also counts.
        const unsigned long frames = open.viewer->examinerViewer()->getRenderCount();
        sliders->mapXYtoSliderPositions(x, 0);
        open.untilFrame(frames);
    }
}

void BM_SliderStepBaseline(benchmark::State& state)
{
    if (!app()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    OpenMap open;
    if (!open.viewer) {
        state.SkipWithError("no map");
        return;
    }
    DvTable* active = open.viewer->activeDataTable();
    DvVectorTableArray* array = open.viewer->vectorTableArray(0);
    double x = 0;
    for (auto _ : state) {
        // Same path as the slider benchmark: steps of 0.1, back to 0 once past 11.
        x += 0.1;
        if (x > kMonths - 1) x = 0;
        DvTable* table = array->table(active, &x);
        // The ref and unref pair gives up the derived table within the step, so its release is
        // timed as well.
        table->ref();
        benchmark::DoNotOptimize(table->nRows());
        table->unref();
        // Draws at once, without the event loop; the derived table is not handed to the viewer.
        open.viewer->examinerViewer()->render();
    }
}

}  // namespace

BENCHMARK(BM_SliderStep)->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_SliderStepBaseline)->Unit(benchmark::kMillisecond)->MinTime(4.0);
