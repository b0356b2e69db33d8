#include "Vr/VrFileSelectionLayout.h"

#include <Xm/FileSBP.h>
#include <Xm/List.h>
#include <Xm/RowColumnP.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

// Motif builds the box's layout as a matrix of rows of child boxes each time
// it lays the box out, through the class's matrix maker; the fix-up of the
// lists' row adjusts their widths when their preferred sizes are read
// (XmGET_PREFERRED_SIZE), just before the children are placed
// (XmGEO_PRE_SET), and undoes that after (XmGEO_POST_SET). The boxes laid
// out here get Motif's matrix with a row added and the lists' fix-up
// wrapped. Other boxes keep Motif's layout unchanged.

namespace {

std::set<Widget>& laidOut()
{
    static std::set<Widget>* boxes = new std::set<Widget>;
    return *boxes;
}

XmGeoCreateProc motifMatrix = nullptr;
XmGeoSegmentFixUpProc motifListFix = nullptr;

// Width given to the directory list while a layout is set, taken back after.
std::map<XmGeoMatrix, int>& moved()
{
    static std::map<XmGeoMatrix, int>* m = new std::map<XmGeoMatrix, int>;
    return *m;
}

XmGeoRowLayout rowsOf(XmGeoMatrix m) { return &m->layouts->row; }

// Calls f(row, its first box) for each row; the boxes of a row end with a
// box without a child.
template <class F>
void forEachRow(XmGeoMatrix m, F f)
{
    XmKidGeometry box = m->boxes;
    for (XmGeoRowLayout row = rowsOf(m); !row->end; ++row) {
        f(row, box);
        while (box->kid) ++box;
        ++box;
    }
}

XmKidGeometry boxOfKid(XmGeoMatrix m, Widget kid)
{
    XmKidGeometry found = nullptr;
    if (!kid) return nullptr;
    forEachRow(m, [&](XmGeoRowLayout, XmKidGeometry box) {
        for (; box->kid; ++box)
            if (box->kid == kid) found = box;
    });
    return found;
}

int preferredWidth(Widget w)
{
    if (!w || !XtIsManaged(w)) return 0;
    XtWidgetGeometry pref{};
    XtQueryGeometry(w, nullptr, &pref);
    return (pref.request_mode & CWWidth) ? pref.width : XtWidth(w);
}

void giveToDirList(XmKidGeometry dir, XmKidGeometry file, int width)
{
    dir->box.width = static_cast<Dimension>(dir->box.width + width);
    file->box.width = static_cast<Dimension>(file->box.width - width);
    if (dir->box.x < file->box.x) {
        file->box.x = static_cast<Position>(file->box.x + width);
    } else {
        dir->box.x = static_cast<Position>(dir->box.x - width);
    }
}

void labelFollows(XmGeoMatrix m, Widget label, XmKidGeometry list)
{
    XmKidGeometry box = label ? boxOfKid(m, label) : nullptr;
    if (!box) return;
    box->box.x = list->box.x;
    box->box.width = list->box.width;
}

// Lists of full paths scrolled past their folder, as Motif does when the box
// changes its children but not when it is resized: a list made narrower
// would otherwise show the folder and cut the names off.
void scrollPastFolder(Widget fsb, Widget list)
{
    XmRenderTable fonts = nullptr;
    XtVaGetValues(list, XmNrenderTable, &fonts, nullptr);
    XmString folder = reinterpret_cast<XmFileSelectionBoxWidget>(fsb)->file_selection_box.directory;
    if (fonts && folder) XmListSetHorizPos(list, XmStringWidth(fonts, folder));
}

void listFix(XmGeoMatrix m, int action, XmGeoMajorLayout layout, XmKidGeometry row)
{
    Widget fsb = m->composite;
    Widget dirList = XmFileSelectionBoxGetChild(fsb, XmDIALOG_DIR_LIST);
    const bool both = row[0].kid && row[1].kid;
    XmKidGeometry dir = row, file = row + 1;
    if (both && dirList && row[0].kid != XtParent(dirList)) std::swap(dir, file);
    if (action == XmGEO_POST_SET && both) {
        auto it = moved().find(m);
        if (it != moved().end()) {
            giveToDirList(dir, file, -it->second);
            moved().erase(it);
        }
    }
    motifListFix(m, action, layout, row);
    if (!both) return;
    if (action == XmGEO_POST_SET) {
        auto* box = reinterpret_cast<XmFileSelectionBoxWidget>(fsb);
        if (box->file_selection_box.path_mode != XmPATH_MODE_FULL) return;
        scrollPastFolder(fsb, dirList);
        if (!(box->file_selection_box.state_flags & XmFS_NO_MATCH))
            scrollPastFolder(fsb, XmFileSelectionBoxGetChild(fsb, XmDIALOG_LIST));
        return;
    }
    Widget dirLabel = XmFileSelectionBoxGetChild(fsb, XmDIALOG_DIR_LIST_LABEL);
    const int labelWidth = preferredWidth(dirLabel);
    if (action == XmGET_PREFERRED_SIZE) {
        const int cap = WidthOfScreen(XtScreen(fsb)) / 2;
        if (file->box.width > cap) file->box.width = static_cast<Dimension>(cap);
        const int least = std::max(labelWidth, file->box.width / 3);
        if (dir->box.width < least) dir->box.width = static_cast<Dimension>(least);
    } else if (action == XmGEO_PRE_SET) {
        const int total = dir->box.width + file->box.width;
        const int least = std::min(std::max(labelWidth, total / 4), total / 2);
        const int width = std::clamp<int>(dir->box.width, least, total - total / 4) - dir->box.width;
        if (width != 0) {
            giveToDirList(dir, file, width);
            moved()[m] = width;
        }
        labelFollows(m, dirLabel, dir);
        labelFollows(m, XmFileSelectionBoxGetChild(fsb, XmDIALOG_LIST_LABEL), file);
    }
}

// In a box that keeps its size, a top row wider than the box is laid out in
// its width, each child as tall as it asks to be at its share of that width
// (a row column wraps), so nothing in it is cut off at the right or bottom.
void topRowFix(XmGeoMatrix m, int action, XmGeoMajorLayout layout, XmKidGeometry row)
{
    Widget box = m->composite;
    if (action != XmGET_PREFERRED_SIZE || !XtIsRealized(box) ||
        reinterpret_cast<XmFileSelectionBoxWidget>(box)->bulletin_board.resize_policy != XmRESIZE_NONE)
        return;
    int count = 0, wanted = 0;
    for (XmKidGeometry b = row; b->kid; ++b, ++count) wanted += b->box.width + 2 * b->box.border_width;
    const int room = XtWidth(box) - 2 * m->margin_w - (count - 1) * layout->row.space_between;
    if (count == 0 || room <= 0 || wanted <= room) return;
    for (XmKidGeometry b = row; b->kid; ++b) {
        XtWidgetGeometry ask{}, answer{};
        ask.request_mode = CWWidth;
        ask.width = static_cast<Dimension>(std::max(1, b->box.width * room / wanted));
        XtGeometryResult result = XtQueryGeometry(b->kid, &ask, &answer);
        b->box.width = ask.width;
        if (result != XtGeometryNo && (answer.request_mode & CWHeight) && answer.height > b->box.height)
            b->box.height = answer.height;
    }
}

bool isMenuBar(Widget w)
{
    return w && XmIsRowColumn(w) && reinterpret_cast<XmRowColumnWidget>(w)->row_column.type == XmMENU_BAR;
}

// A row across the top (below a menu bar) for the managed children Motif
// left out. Motif's matrix has room for XmFSB_MAX_WIDGETS_VERT rows (and the
// end mark) and for that many row ends besides one box per child.
void addTopRow(XmGeoMatrix m)
{
    auto* box = reinterpret_cast<XmFileSelectionBoxWidget>(m->composite);
    std::vector<Widget> extras;
    for (Cardinal i = 0; i < box->composite.num_children; ++i) {
        Widget kid = box->composite.children[i];
        if (XtIsManaged(kid) && !boxOfKid(m, kid)) extras.push_back(kid);
    }
    if (extras.empty()) return;
    size_t rows = 1, boxes = 0;  // the end mark is a row
    forEachRow(m, [&](XmGeoRowLayout, XmKidGeometry b) {
        ++rows;
        while ((b++)->kid) ++boxes;
        ++boxes;
    });
    if (rows + 1 > XmFSB_MAX_WIDGETS_VERT + 1 ||
        boxes + extras.size() + 1 > box->composite.num_children + XmFSB_MAX_WIDGETS_VERT)
        return;
    const bool menuBar = isMenuBar(m->boxes[0].kid);
    XmGeoRowLayout at = rowsOf(m) + (menuBar ? 1 : 0);
    XmKidGeometry first = m->boxes + (menuBar ? 2 : 0);
    const size_t rowsAfter = rows - static_cast<size_t>(at - rowsOf(m));
    const size_t boxesAfter = boxes - static_cast<size_t>(first - m->boxes);
    std::memmove(at + 1, at, rowsAfter * sizeof(XmGeoRowLayoutRec));
    std::memset(static_cast<void*>(at), 0, sizeof(XmGeoRowLayoutRec));
    at->fix_up = topRowFix;
    at->fill_mode = XmGEO_PACK;
    at->space_above = menuBar ? 0 : at[1].space_above;
    at->space_between = box->bulletin_board.margin_width;
    if (menuBar) at[1].space_above = box->bulletin_board.margin_height;
    const size_t n = extras.size();
    std::memmove(first + n + 1, first, boxesAfter * sizeof(XmKidGeometryRec));
    std::memset(static_cast<void*>(first), 0, (n + 1) * sizeof(XmKidGeometryRec));
    for (size_t i = 0; i < n; ++i) first[i].kid = extras[i];
}

XmGeoMatrix matrixCreate(Widget w, Widget instigator, XtWidgetGeometry* desired)
{
    XmGeoMatrix m = motifMatrix(w, instigator, desired);
    if (!m || !laidOut().count(w)) return m;
    addTopRow(m);
    Widget dirList = XmFileSelectionBoxGetChild(w, XmDIALOG_DIR_LIST);
    Widget dirWindow = dirList ? XtParent(dirList) : nullptr;
    forEachRow(m, [&](XmGeoRowLayout row, XmKidGeometry box) {
        bool lists = false;
        for (; box->kid; ++box) lists = lists || box->kid == dirWindow;
        if (!lists || !row->fix_up || row->fix_up == listFix) return;
        motifListFix = row->fix_up;
        row->fix_up = listFix;
    });
    return m;
}

void forget(Widget w, XtPointer, XtPointer) { laidOut().erase(w); }

}  // namespace

void VrInstallFileSelectionLayout(Widget fsb)
{
    if (!fsb || XtClass(fsb) != xmFileSelectionBoxWidgetClass) return;
    XmGeoCreateProc& maker = xmFileSelectionBoxClassRec.bulletin_board_class.geo_matrix_create;
    if (maker != matrixCreate) {
        motifMatrix = maker;
        maker = matrixCreate;
    }
    laidOut().insert(fsb);
    XtAddCallback(fsb, XmNdestroyCallback, forget, nullptr);
}
