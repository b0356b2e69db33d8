// Who releases what a cell holds: counted texts shared by copies, the
// shared null and empty cells, interned texts, element arrays, referenced
// objects and scratch buffers that hold a cell.
#include <cstring>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvValue.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvTablePtrType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

// Takes the first reference to a freshly made object, so that creation and ref() fit in one
// expression. The caller owes the matching unref().
template <typename T>
T* held(T* object)
{
    object->ref();
    return object;
}

// The result points at the text the cell holds and is no copy, so it may be read only while some
// cell still holds that text. A zeroed cell gives null.
const char* textOf(const void* cell) { return DvStringType::text(cell); }

}  // namespace

TEST(DvCellOwnership, CopiesShareOneTextUntilTheLastRelease)
{
    DvStringType* t = held(new DvStringType);
    // The count covers the whole process, so the tests compare against its value at the start
    // instead of zero.
    const size_t base = DvStringType::liveTexts();
    const char* a = nullptr;
    const char* b = nullptr;
    const char* c = nullptr;
    ASSERT_EQ(t->setFromString(&a, "shared", 0), 0);
    EXPECT_EQ(DvStringType::liveTexts(), base + 1);
    t->copyValue(&a, &b);
    // The bulk copy must share the text just as the single copy does.
    t->copyValues(&b, &c, 1);
    EXPECT_EQ(b, a);  // one text, three holders
    EXPECT_EQ(c, a);
    EXPECT_EQ(DvStringType::liveTexts(), base + 1);
    // Releasing also nulls the cell, which is what makes a second release of it harmless. If that
    // one counted again, the text would go while b and c still point at it.
    t->freeData(&a);
    EXPECT_EQ(a, nullptr);
    t->freeData(&a);  // a second release finds nothing
    EXPECT_STREQ(textOf(&b), "shared");
    t->freeData(&b);
    EXPECT_STREQ(textOf(&c), "shared");
    t->freeData(&c);
    EXPECT_EQ(DvStringType::liveTexts(), base);
    t->unref();
}

TEST(DvCellOwnership, SharedAndZeroCellsNeedNoRelease)
{
    DvStringType* t = held(new DvStringType);
    const size_t base = DvStringType::liveTexts();
    const char* cells[3] = {};
    t->copyValue(t->nullp(), &cells[0]);
    t->copyValue(t->safeZerop(), &cells[1]);
    t->copyValue(t->zerop(), &cells[2]);
    EXPECT_TRUE(t->isNull(&cells[0]));
    EXPECT_STREQ(t->stringValue(&cells[1], DV_STRING_PRECISE, nullptr), "");
    EXPECT_STREQ(t->stringValue(&cells[2], DV_STRING_PRECISE, nullptr), "");  // zeroed reads as ""
    // Three copies were made and no counted text came into being, so there is nothing for a
    // release to give back.
    EXPECT_EQ(DvStringType::liveTexts(), base);
    t->releaseValues(cells, 3);
    t->releaseValues(cells, 3);
    EXPECT_TRUE(t->isNull(t->nullp()));  // the shared cells survive their copies
    EXPECT_STREQ(textOf(t->safeZerop()), "");
    // setNull and safeZeroValue allocate owned texts.
    t->setNull(&cells[0]);
    t->safeZeroValue(&cells[1]);
    // Cells 0 and 1 now own a text each while cell 2 is still empty, so the release below has to
    // cope with a mixture.
    EXPECT_EQ(DvStringType::liveTexts(), base + 2);
    t->releaseValues(cells, 3);
    EXPECT_EQ(DvStringType::liveTexts(), base);
    t->unref();
}

TEST(DvCellOwnership, ReplaceValueReleasesWhatTheTargetHeld)
{
    DvStringType* t = held(new DvStringType);
    const size_t base = DvStringType::liveTexts();
    const char* a = nullptr;
    const char* b = nullptr;
    t->setFromString(&a, "old", 0);
    t->setFromString(&b, "new", 0);
    t->replaceValue(&b, &a);
    EXPECT_STREQ(textOf(&a), "new");
    // Two texts were live before. "old" lost its one holder and went, while "new" is now shared by
    // a and b, which leaves one.
    EXPECT_EQ(DvStringType::liveTexts(), base + 1);
    // Releasing the target before taking hold of the source would destroy the text here, since
    // both are the same cell.
    t->replaceValue(&a, &a);  // onto itself: nothing changes
    EXPECT_STREQ(textOf(&a), "new");
    t->freeData(&a);
    t->freeData(&b);
    EXPECT_EQ(DvStringType::liveTexts(), base);
    t->unref();
}

TEST(DvCellOwnership, UniqueTextsAreInternedNotCounted)
{
    DvUniqueStringType* u = held(new DvUniqueStringType);
    const size_t base = DvStringType::liveTexts();
    const char* a = nullptr;
    const char* b = nullptr;
    u->setFromString(&a, "same", 0);
    u->copyValue(&a, &b);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(u->ownsCellData());
    EXPECT_EQ(DvStringType::liveTexts(), base);
    u->freeData(&a);  // owns nothing: the interned text stays
    EXPECT_STREQ(textOf(&b), "same");
    u->unref();
}

TEST(DvCellOwnership, VectorsCopyTheirElements)
{
    const size_t base = DvStringType::liveTexts();
    // Fixed vectors of texts share each element's text.
    DvFixedVectorType* fixed = held(new DvFixedVectorType(new DvStringType, 2));
    EXPECT_TRUE(fixed->ownsCellData());
    // Both arrays start uninitialised, so setFromString and copyValue must fill them without
    // releasing any earlier contents.
    const char* f1[2];
    const char* f2[2];
    // A tab separates the elements: "a" goes to f1[0] and "b" to f1[1].
    ASSERT_EQ(fixed->setFromString(f1, "a\tb", 0), 0);
    fixed->copyValue(f1, f2);
    fixed->freeData(f1);
    EXPECT_STREQ(f2[1], "b");
    fixed->freeData(f2);
    fixed->unref();
    // Whether a fixed vector owns data follows from its element type, and integers hold nothing to
    // release.
    DvFixedVectorType* ints = held(new DvFixedVectorType(new DvIntType, 3));
    EXPECT_FALSE(ints->ownsCellData());
    ints->unref();

    // Variable vectors: each copy owns its own array.
    DvVariableVectorType* var = held(new DvVariableVectorType(new DvStringType));
    DvVariableVectorType::Cell v1, v2;
    ASSERT_EQ(var->setFromString(&v1, "x\ty\tz", 0), 0);
    var->copyValue(&v1, &v2);
    EXPECT_NE(v2.elements, v1.elements);
    EXPECT_EQ(v2.nElements, 3u);
    var->freeData(&v1);
    EXPECT_EQ(v1.elements, nullptr);
    // The array holds text cells side by side, so adding 2 reaches the third element of x, y, z.
    EXPECT_STREQ(textOf(static_cast<const char**>(v2.elements) + 2), "z");
    var->copyValue(var->zerop(), &v1);  // the empty vector copies to an empty one
    EXPECT_EQ(v1.elements, nullptr);
    var->freeData(&v2);
    var->unref();
    EXPECT_EQ(DvStringType::liveTexts(), base);
}

TEST(DvCellOwnership, PointerCopiesTakeAReference)
{
    DvTablePtrType* t = held(new DvTablePtrType);
    DvTable* table = held(DvTable::create(DvName(), 0));
    void* a = nullptr;
    void* b = nullptr;
    // A cell of this type is itself a pointer to the table, hence the address of the variable.
    t->copyValue(&table, &a);
    t->copyValues(&a, &b, 1);
    // One reference from held() and one for each of the cells a and b.
    EXPECT_EQ(table->getRefCount(), 3);
    t->freeData(&a);
    t->freeData(&b);
    EXPECT_EQ(table->getRefCount(), 1);
    table->unref();
    t->unref();
}

TEST(DvCellOwnership, ScratchValueReleasesItsCell)
{
    DvStringType* t = held(new DvStringType);
    const size_t base = DvStringType::liveTexts();
    {
        DvValue v;
        v.holdCell(t);
        EXPECT_EQ(textOf(v.value()), nullptr);  // starts zeroed
        t->setFromString(v.value(), "scratch", 0);
        v.releaseCell();
        EXPECT_EQ(DvStringType::liveTexts(), base);
        // releaseCell() emptied the cell but kept its type, so it can be filled again. This text
        // is left for the destructor at the closing brace.
        t->setFromString(v.value(), "kept until destroyed", 0);
        EXPECT_EQ(v.cellType(), t);
    }
    EXPECT_EQ(DvStringType::liveTexts(), base);
    DvValue raw;
    raw.holdCell(t);
    t->setFromString(raw.value(), "dropped on resize", 0);
    raw.setSize(64);  // back to raw bytes: the cell goes first
    EXPECT_EQ(raw.cellType(), nullptr);
    EXPECT_EQ(DvStringType::liveTexts(), base);
    // raw is destroyed after this line, when the type may be gone. By then it has no cell type
    // left to call for a release.
    t->unref();
}
