// Filling a filter panel (setTable in a realized window, until the window's
// exposures are handled) from a generated 200,000-row table of 30 number
// columns, 5 plain string columns and 2 interned-string columns with
// 20,000 and 50,000 distinct values; against the same widgets made directly
// with Motif (each row's label, two option menus and field; each value
// list filled by one XmListAddItems call) after the same projection and
// unique sort. The program runs its own Xvfb.
#include <benchmark/benchmark.h>

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Vk/VkMsgApp.h"
#include "Vk/VkSimpleWindow.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/ops/DvProjectOp.h"
#include "lib/dv/ops/DvSortedUniqueOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/ovk/filter/OvkFilterPanel.h"

namespace {

// Rows in each generated column, and the capacity asked of its storage.
constexpr unsigned kRows = 200000;

// Stays -1 until the fork; main signals only a positive pid, so a failed fork leaves nothing to
// kill.
pid_t serverPid = -1;

// Xvfb picks a free display itself and writes its number to the pipe. Waiting for that line also
// means the server is ready before anything connects. Must run before app(), which opens the
// display.
void startServer()
{
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    serverPid = fork();
    if (serverPid == 0) {
        close(fds[0]);
        std::freopen("/dev/null", "w", stderr);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // The parent must drop its write end, or the read below would never see end of file if the
    // child died.
    close(fds[1]);
    std::string number;
    // The number may arrive in pieces, so reading goes on to the newline, or stops at end of file
    // or an error.
    while (number.find('\n') == std::string::npos) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, size_t(n));
    }
    close(fds[0]);
    // The text "99" and a newline becomes ":99".
    setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
}

// Created on first use and kept for the whole run. The argument array is static so that it
// outlives the lambda.
VkMsgApp* app()
{
    static VkMsgApp* application = [] {
        static char arg0[] = "ovkbench";
        static char* argv[] = {arg0, nullptr};
        static int argc = 1;
        return new VkMsgApp("OvkBench", &argc, argv);
    }();
    return application;
}

// XSync waits until the server has handled all requests sent, so the events they caused can be
// dispatched here. Handling them may issue new requests, hence more than one round.
void drain()
{
    Display* dpy = app()->display();
    XtAppContext ctx = app()->appContext();
    for (int round = 0; round < 3; ++round) {
        XSync(dpy, False);
        while (XtAppPending(ctx)) XtAppProcessEvent(ctx, XtIMAll);
    }
}

// Calls fill with the address of a cell and the row number; fill must write a value of the
// column's type there.
template <typename Fill>
void addColumn(DvTable* t, const char* name, DvDataType* type, Fill fill)
{
    DvDataColumnStorage* s = new DvDataColumnStorage(type, kRows);
    for (unsigned r = 0; r < kRows; ++r) fill(s->datap(s->nItems()), r);
    t->addColumn(new DvColumn(DvName(name), s));
}

// Built once with 30 + 5 + 2 = 37 columns. The reference taken here is not given back, so the
// table outlasts the users that take and drop their own.
DvTable* table()
{
    static DvTable* t = [] {
        DvTable* t = DvTable::create(DvName(), 40);
        t->ref();
        char name[32];
        for (int c = 0; c < 30; ++c) {
            snprintf(name, sizeof name, "number%d", c);
            DvDoubleType* type = new DvDoubleType;
            addColumn(t, name, type, [c](void* cell, unsigned r) {
                // Gives values from 0 to 9999.9 in steps of 0.1; row 1 of column 0 is 7919 / 10 =
                // 791.9.
                double v = (r * 7919u + unsigned(c) * 104729u) % 100000 / 10.0;
                *static_cast<double*>(cell) = v;
            });
        }
        for (int c = 0; c < 5; ++c) {
            snprintf(name, sizeof name, "text%d", c);
            DvStringType* type = new DvStringType;
            addColumn(t, name, type, [type, c](void* cell, unsigned r) {
                char text[32];
                // Texts repeat every 1,000 rows: row 1234 of column 2 holds "t2-234".
                snprintf(text, sizeof text, "t%d-%u", c, r % 1000);
                type->setFromString(cell, text, 0);
            });
        }
        const unsigned distinct[] = {20000, 50000};
        for (int c = 0; c < 2; ++c) {
            snprintf(name, sizeof name, "key%d", c);
            DvUniqueStringType* type = new DvUniqueStringType;
            unsigned n = distinct[c];
            addColumn(t, name, type, [type, n](void* cell, unsigned r) {
                char text[32];
                // 48271 shares no factor with 20,000 or 50,000, so the first n rows hit each key
                // once, out of order, and all n values occur. Row 1 of the first column gives
                // 48271 % 20000 = 8271, or "k008271". The product wraps in later rows, which only
                // changes the order of the repeats.
                snprintf(text, sizeof text, "k%06u", (r * 48271u) % n);
                type->setFromString(cell, text, 0);
            });
        }
        return t;
    }();
    return t;
}

struct Window {
    VkSimpleWindow* window;
    Widget form;
    Window()
    {
        Arg args[2];
        XtSetArg(args[0], XmNwidth, 630);
        XtSetArg(args[1], XmNheight, 630);
        window = new VkSimpleWindow("benchWindow", args, 2);
        form = XmCreateForm(window->mainWindowWidget(), const_cast<char*>("form"), nullptr, 0);
        window->addView(form);
    }
    ~Window() { delete window; }
    void show()
    {
        window->show();
        drain();
    }
};

void attach(Widget w)
{
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                  XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
}

// Each iteration fills a new panel in a new window that is already on screen, so the time covers
// setTable and the redrawing, not the window's creation.
void BM_FilterPanelSetTable(benchmark::State& state)
{
    DvTable* t = table();
    for (auto _ : state) {
        state.PauseTiming();
        Window* w = new Window;
        OvkFilterPanel* panel = new OvkFilterPanel("ovkFilterPanel", w->form);
        attach(panel->baseWidget());
        panel->show();
        w->show();
        state.ResumeTiming();
        panel->setTable(t);
        drain();
        state.PauseTiming();
        // The panel goes before the window that holds its parent form.
        delete panel;
        delete w;
        // Handles what the teardown left in the queue while the clock is stopped, so it does not
        // count in the next iteration.
        drain();
        state.ResumeTiming();
    }
}

// The pulldown must exist first, because the option menu takes it as its submenu when created.
Widget optionMenu(Widget parent, const char* name, std::initializer_list<const char*> items)
{
    Widget pulldown = XmCreatePulldownMenu(parent, const_cast<char*>("pulldown"), nullptr, 0);
    for (const char* item : items) {
        XtManageChild(XmCreatePushButton(pulldown, const_cast<char*>(item), nullptr, 0));
    }
    Arg args[1];
    XtSetArg(args[0], XmNsubMenuId, pulldown);
    Widget menu = XmCreateOptionMenu(parent, const_cast<char*>(name), args, 1);
    XtManageChild(menu);
    return menu;
}

// The same widgets, made directly.
void BM_MotifBaseline(benchmark::State& state)
{
    DvTable* t = table();
    for (auto _ : state) {
        state.PauseTiming();
        Window* w = new Window;
        Widget rows = XmCreateRowColumn(w->form, const_cast<char*>("rows"), nullptr, 0);
        Widget lists = XmCreateRowColumn(w->form, const_cast<char*>("lists"), nullptr, 0);
        XtVaSetValues(lists, XmNorientation, XmHORIZONTAL, XmNtopAttachment, XmATTACH_WIDGET,
                      XmNtopWidget, rows, nullptr);
        XtManageChild(rows);
        XtManageChild(lists);
        // The empty containers are shown before timing starts, as in the panel's benchmark, so
        // both runs add widgets to a live window.
        w->show();
        state.ResumeTiming();
        for (unsigned c = 0; c < t->nColumns(); ++c) {
            Widget row = XmCreateRowColumn(rows, const_cast<char*>("row"), nullptr, 0);
            XtVaSetValues(row, XmNorientation, XmHORIZONTAL, nullptr);
            XtManageChild(XmCreateLabel(row, const_cast<char*>(static_cast<const char*>(t->column(c)->name())),
                                        nullptr, 0));
            optionMenu(row, "operator", {"=", "!=", ">", "<", ">=", "<=", "Contains", "Matches", "Equals", "Is Null"});
            XtManageChild(XmCreateTextField(row, const_cast<char*>("value"), nullptr, 0));
            optionMenu(row, "andOr", {" ", "And", "Or"});
            XtManageChild(row);
        }
        for (unsigned c = 0; c < t->nColumns(); ++c) {
            // Only the two interned-string columns pass, so two value lists are made.
            if (!t->column(c)->type()->isSubClass(DvUniqueStringType::getClassTypeId())) continue;
            DvProjectOp project(c);
            DvSortedUniqueOp unique(0u, DV_COMPARE_ORDER, DV_ASCENDING);
            // The operators live on the stack. A reference held here keeps their count above zero
            // while they are in use, and unrefNoDelete below gives it back without a delete.
            project.ref();
            unique.ref();
            // The projection leaves column c alone, so it is column 0 of the result. Sorting then
            // drops the repeats: 200,000 rows of the first key column become 20,000.
            DvTable* values = unique.operate(project.operate(t, nullptr), nullptr);
            values->ref();
            DvColumn* column = values->column(0);
            std::vector<XmString> items(column->nItems());
            for (unsigned r = 0; r < column->nItems(); ++r) {
                items[r] = XmStringCreateLocalized(const_cast<char*>(
                    column->type()->stringValue(column->datap(r), DV_STRING_READABLE, nullptr)));
            }
            Widget sw = XmCreateScrolledWindow(lists, const_cast<char*>("sw"), nullptr, 0);
            Widget list = XmCreateList(sw, const_cast<char*>("list"), nullptr, 0);
            // Position 0 appends at the end. The list copies the strings, so they are freed right
            // after.
            XmListAddItems(list, items.data(), static_cast<int>(items.size()), 0);
            for (XmString s : items) XmStringFree(s);
            XtManageChild(list);
            XtManageChild(sw);
            values->unref();
            project.unrefNoDelete();
            unique.unrefNoDelete();
        }
        // Inside the timing, so that both benchmarks include handling the exposures.
        drain();
        state.PauseTiming();
        delete w;
        drain();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_MotifBaseline)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_FilterPanelSetTable)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The order matters: the server sets DISPLAY for app(), and the application and table are made
// before the run so that no benchmark pays for them.
int main(int argc, char** argv)
{
    startServer();
    benchmark::Initialize(&argc, argv);
    app();
    table();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        // Collects the ended server so that no zombie process is left.
        waitpid(serverPid, nullptr, 0);
    }
    return 0;
}
