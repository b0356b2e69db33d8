// Searches of a hierarchy by expressions on the nodes' summary rows and on
// the rows of their data tables.
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvPathList.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"

namespace {

// Carries search's arguments through traverse's void pointer to visit. The pointers are borrowed:
// search holds the references on the expressions and the path until the walk is over.
struct SearchData {
    DvExp* tableExp;
    DvExp* rowExp;
    void (*callback)(DvPath*, void*);
    DvPath* path;
    void* data;
};

// Evaluates tableExp with the path extended by the node's summary row, if the hierarchy has a
// summary table. With no rowExp it also reports the match, before truncating, so the callback sees
// the summary entries on the path.
bool nodeMatches(DvHierarchy* h, DvHierarchyTable* t, SearchData* s)
{
    DvPath* path = s->path;
    unsigned length = path->getLength();
    DvSummaryTable* summary = h->getSummaryTable();
    if (summary) {
        // A node without an index has no summary row to test.
        if (!t->hasHierarchyIndex()) return false;
        path->addEntry(summary);
        path->addEntry(new DvTableRowPathEntry(t->hierarchyIndex()));
    }
    const void* value = s->tableExp->evaluate(path);
    DvDataType* type = s->tableExp->type();
    bool match = type->isntZero(value) && !type->isNull(value);
    if (match && s->rowExp == nullptr) s->callback(path, s->data);
    path->truncate(length);
    return match;
}

void visit(DvHierarchy* h, DvHierarchyTable* t, void*, void* data)
{
    SearchData* s = static_cast<SearchData*>(data);
    s->path->addEntry(t);
    // Without a tableExp every visited node passes, so rowExp alone decides which rows of the data
    // tables are reported.
    bool match = s->tableExp == nullptr || nodeMatches(h, t, s);
    if (match && s->rowExp) {
        DvTableList* tables = h->getDataTables();
        DvTable* dataTable = nullptr;
        // hierarchyIndex asserts that an index is set, so hasHierarchyIndex must be asked first.
        if (tables && t->hasHierarchyIndex() && t->hierarchyIndex() < tables->getLength())
            dataTable = tables->getTable(t->hierarchyIndex());
        if (dataTable) dataTable->search(s->rowExp, s->callback, s->path, s->data);
    }
    s->path->removeLastEntry();
}

void collect(DvPath* path, void* data)
{
    // The walk goes on changing this one path, so each hit is stored as a copy.
    static_cast<DvPathList*>(data)->addPath(path->copy());
}

}  // namespace

void DvHierarchy::search(DvExp* tableExp, DvExp* rowExp, void (*callback)(DvPath*, void*),
                         DvPath* path, void* data)
{
    if (tableExp == nullptr && rowExp == nullptr) return;
    DvRef::refIf(tableExp);
    DvRef::refIf(rowExp);
    if (path == nullptr) path = new DvPath(4);
    path->ref();
    unsigned length = path->getLength();
    auto restore = dvFinally([tableExp, rowExp, path, length] {
        // Cuts off the entries this search added, leaving a caller's path as it came.
        path->truncate(length);
        path->unref();
        DvRef::unrefIf(rowExp);
        DvRef::unrefIf(tableExp);
    });
    path->addEntry(this);
    SearchData s = {tableExp, rowExp, callback, path, data};
    traverse(visit, nullptr, &s);
}

DvPathList* DvHierarchy::searchForPathList(DvExp* tableExp, DvExp* rowExp, DvPath* path)
{
    _pathList = new DvPathList(5);
    DvPathList* list = _pathList;
    // The member points to the list only while the search runs; the local pointer carries the
    // result out.
    auto restore = dvFinally([this] { _pathList = nullptr; });
    auto drop = dvOnThrow([list] { dvDropUnheld(list); });
    search(tableExp, rowExp, collect, path, list);
    return list;
}
