/*
 * Checks the reference counting and the run-time type records of objects derived from DvBase. A
 * two-level chain of small classes counts its destructions in one shared counter, which the
 * counting test resets before use. The type test compares that chain with the data types, both by
 * exact type and by ancestry.
 */
#include <gtest/gtest.h>

#include "lib/dv/misc/DvBase.h"
#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"

namespace {

int destroyed = 0;

class Counted : public DvBase {
    DV_BASE_HEADER(Counted)
public:
    ~Counted() override { destroyed++; }
};
// The second argument links the record to its parent class, which isSubClass follows; the third is
// the text that typeName returns.
DV_BASE_SOURCE(Counted, DvBase, "Counted")

class CountedChild : public Counted {
    DV_BASE_HEADER(CountedChild)
};
DV_BASE_SOURCE(CountedChild, Counted, "CountedChild")

}  // namespace

TEST(DvBase, TwoHoldersShareOneObject)
{
    destroyed = 0;
    Counted* obj = new Counted;
    // A new object starts unheld; the unref that takes the count back to zero deletes it.
    EXPECT_EQ(obj->getRefCount(), 0);
    obj->ref();
    obj->ref();
    EXPECT_EQ(obj->getRefCount(), 2);
    obj->unref();
    EXPECT_EQ(destroyed, 0);
    obj->unref();
    EXPECT_EQ(destroyed, 1);
}

TEST(DvBaseDeathTest, ReleasingAnUnheldObjectStops)
{
    // The assertion fires in a child process, so the destruction counter here is untouched.
    EXPECT_DEATH({
        Counted c;
        c.unref();
    }, "Assertion failed: _ref > 0");
}

TEST(DvBase, TypeRecordsFollowTheClassChain)
{
    CountedChild child;
    Counted parent;
    DvBooleanType boolean;
    DvIntType integer;
    EXPECT_STREQ(child.typeName(), "CountedChild");
    EXPECT_STREQ(Counted::classTypeName(), "Counted");
    EXPECT_EQ(child.getTypeId(), CountedChild::getClassTypeId());
    EXPECT_TRUE(child.isSubClass(Counted::getClassTypeId()));
    EXPECT_TRUE(child.isSubClass(DvBase::getClassTypeId()));
    EXPECT_TRUE(boolean.isSubClass(DvBase::getClassTypeId()));
    EXPECT_FALSE(parent.isSubClass(CountedChild::getClassTypeId()));
    EXPECT_FALSE(child.isSubClass(DvIntType::getClassTypeId()));
    EXPECT_TRUE(boolean.isSubClass(DvIntType::getClassTypeId()));
    EXPECT_TRUE(boolean.isSubClass(DvNumberType::getClassTypeId()));
    // A boolean is a subclass of integer, yet isSameType wants the exact class.
    EXPECT_FALSE(boolean.isSameType(&integer));
    EXPECT_FALSE(child.isSameType(&parent));
    EXPECT_TRUE(child.isSameType(&child));
    EXPECT_STREQ(integer.typeName(), "integer");
    EXPECT_STREQ(boolean.typeName(), "boolean");
    EXPECT_STREQ(DvDataType::classTypeName(), "type");
    EXPECT_STREQ(DvNumberType::classTypeName(), "number");
    EXPECT_STREQ(DvDoubleType::classTypeName(), "double");
}
