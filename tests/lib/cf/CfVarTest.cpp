// Variables: construction rules, key tables with their null row, the
// conversion wrapped around an expression of another type, array
// variables and dimensions, and the class texts.
#include <gtest/gtest.h>

#include "CfTestTables.h"
#include "lib/cf/CfArrayDimension.h"
#include "lib/cf/CfArrayExpVar.h"
#include "lib/cf/CfArrayVar.h"
#include "lib/cf/CfExpVar.h"
#include "lib/cf/CfInputSpec.h"
#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// Holds an object for the length of a test.
template <typename T>
T* held(T* object)
{
    // Every held() needs one matching unref(), which frees the object if nobody else refers to it.
    object->ref();
    return object;
}

// A vector is judged by its elements: three doubles are numeric, two strings are not. An index
// into a key table is not numeric, even though the keys here are integers.
TEST(CfVar, IsNumericLooksAtTheValueType)
{
    DvTable* keys = held(intKeyTable(3));
    const struct {
        DvDataType* type;
        bool numeric;
    } cases[] = {
        {new DvIntType, true},
        {new DvDoubleType, true},
        {new DvStringType, false},
        {new DvKeyIndexType(keys, "k"), false},
        {new DvFixedVectorType(new DvDoubleType, 3), true},
        {new DvFixedVectorType(new DvStringType, 2), false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type->typeName() : "no type");
        // A variable may lack a type only if it carries an error, so the case without a type
        // passes one. The variable takes over the type object and releases it.
        CfVar* var = held(new CfVar(DvName("v"), c.type, c.type ? 0 : DVE_INCOMPATIBLE_TYPE));
        EXPECT_EQ(bool(var->isNumeric()), c.numeric);
        // Without any other name given, the source name is the variable's own name.
        EXPECT_EQ(var->getSourceName(), DvName("v"));
        var->unref();
    }
    keys->unref();
}

TEST(CfVar, KeyVariableTypeNullTableAndNarrowName)
{
    DvTable* keys = held(intKeyTable({10, 20, 30}));
    CfKeyVar* key = held(new CfKeyVar(DvName("region"), keys, 0, "%d"));
    // The variable has no type of its own making; it uses the type object of the key column, here
    // column 0.
    EXPECT_EQ(key->getType(), keys->column(0)->type());
    EXPECT_STREQ(key->getFormat(), "%d");

    DvTable* nullTable = key->getNullTable();
    // The null table is built once and then handed out again, so the pointers are equal.
    EXPECT_EQ(key->getNullTable(), nullTable);
    // Row 0 is the null row and the keys follow it, so key row i is found at i + 1: the three keys
    // give 4 rows, and 10 is in row 1.
    ASSERT_EQ(nullTable->nRows(), 4u);
    EXPECT_TRUE(nullTable->column(0)->type()->isNull(nullTable->column(0)->datap(0)));
    EXPECT_EQ(nullTable->column(0)->type()->intValue(nullTable->column(0)->datap(1)), 10);

    EXPECT_EQ(key->getNarrowName(), DvName("region"));
    // The narrow name falls back to the variable's name until one is added. Adding it leaves the
    // source name alone.
    key->addNarrowName(DvName("reg"));
    EXPECT_EQ(key->getNarrowName(), DvName("reg"));
    EXPECT_EQ(key->getSourceName(), DvName("region"));
    key->unref();
    // The variable let go of the key table (and of the null table).
    EXPECT_EQ(keys->getRefCount(), 1);
    keys->unref();
}

TEST(CfVar, ExpressionOfTheDeclaredTypeIsHeldAsItIs)
{
    DvExp* exp = held(new DvConstantExp(5));
    CfExpVar* var = held(new CfExpVar(DvName("x"), new DvIntType, exp, 0));
    // The constant's type object cannot be the one created for the variable, so a match here does
    // not need the same object, unlike the duplicate check of variable lists.
    EXPECT_EQ(var->getExp(), exp);
    EXPECT_EQ(var->getError(), 0);
    var->unref();
    exp->unref();
}

TEST(CfVar, ExpressionOfAnotherTypeIsConverted)
{
    DvExp* exp = held(new DvConstantExp(5));
    CfExpVar* var = held(new CfExpVar(DvName("x"), new DvDoubleType, exp, 0));
    // An integer constant in a double variable gets a conversion around it, and the given
    // expression becomes its child. This must hold before the cast below, which checks nothing
    // itself.
    ASSERT_TRUE(var->getExp()->isSubClass(DvConvertExp::getClassTypeId()));
    EXPECT_EQ(static_cast<DvConvertExp*>(var->getExp())->child(), exp);
    EXPECT_TRUE(var->getExp()->type()->isSubClass(DvDoubleType::getClassTypeId()));
    EXPECT_EQ(var->getError(), 0);
    var->unref();
    exp->unref();
}

TEST(CfVar, ExpressionVariableErrors)
{
    // No conversion from a colour to an integer: the conversion's error.
    DvExp* colour = held(new DvColumnNameExp(DvName("c"), new DvColorVectorType));
    CfExpVar* unconvertible = held(new CfExpVar(DvName("x"), new DvIntType, colour, 0));
    // The variable is still created; the failed conversion shows only in its error code, so
    // callers have to ask for it.
    EXPECT_EQ(unconvertible->getError(), DVE_INCOMPATIBLE_TYPE);
    unconvertible->unref();

    // A given error comes first; without one, the expression's own.
    DvExp* number = held(new DvConstantExp(1));
    CfExpVar* given = held(new CfExpVar(DvName("y"), new DvIntType, number, DVE_NOT_ASCENDING));
    // The expression has no error and already the right type, so this code can come only from the
    // constructor argument.
    EXPECT_EQ(given->getError(), DVE_NOT_ASCENDING);
    given->unref();
    DvExp* broken = held(new DvConvertExp(colour, new DvIntType, nullptr));
    ASSERT_NE(broken->getError(), 0);
    CfExpVar* inherited = held(new CfExpVar(DvName("z"), new DvIntType, broken, 0));
    // The broken conversion already yields an integer, so it is not wrapped again and its own
    // error is passed on.
    EXPECT_EQ(inherited->getExp(), broken);
    EXPECT_EQ(inherited->getError(), broken->getError());
    inherited->unref();
    broken->unref();
    number->unref();
    colour->unref();
}

TEST(CfVar, ExpressionListsBorrowFromTheVariables)
{
    CfVarList* list = held(new CfVarList(0));
    DvExp* a = new DvConstantExp(1);
    DvExp* b = new DvConstantExp(2.5);
    // The variable becomes the only owner of its expression, which the count of 1 below depends
    // on.
    list->addVar(new CfExpVar(DvName("a"), new DvIntType, a, 0));
    list->addVar(new CfExpVar(DvName("b"), new DvDoubleType, b, 0));
    DvExp** exps;
    char** names;
    unsigned n;
    CfExpVar::makeExpList(list, exps, names, n);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(exps[0], a);
    EXPECT_EQ(exps[1], b);
    EXPECT_STREQ(names[0], "a");
    EXPECT_STREQ(names[1], "b");
    // Still 1: makeExpList() took no reference. The expressions in the array stay valid only while
    // the variables hold them.
    EXPECT_EQ(a->getRefCount(), 1);
    // Frees the two arrays, not the expressions, and comes before the list is released.
    CfExpVar::freeExpList(exps, names);
    list->unref();
}

TEST(CfVarDeathTest, ExpressionListsTakeOnlyExpressionVariables)
{
    CfVarList* list = held(new CfVarList(0));
    list->addVar(new CfVar(DvName("plain"), new DvIntType, 0));
    DvExp** exps;
    char** names;
    unsigned n;
    // A plain variable has no expression to offer, so the whole call stops instead of skipping it.
    EXPECT_DEATH(CfExpVar::makeExpList(list, exps, names, n),
                 "\\(\\*varList\\)\\[i\\]->isSubClass\\(CfExpVar::getClassTypeId\\(\\)\\)");
    list->unref();
}

TEST(CfVar, ArrayVariablesAndDimensions)
{
    DvTable* twelve = held(intKeyTable(12));
    CfKeyVar* month = held(new CfKeyVar(DvName("month"), twelve, 0, nullptr));

    CfArrayVar* array = held(new CfArrayVar(DvName("sales"), new DvFixedVectorType(new DvDoubleType, 12), 0));
    // The key list exists from the start, empty, so callers need not test for null.
    EXPECT_EQ(array->getKeys()->size(), 0u);
    array->addKey(month);
    ASSERT_EQ(array->getKeys()->size(), 1u);
    EXPECT_EQ((*array->getKeys())[0], month);

    DvExp* exp = held(new DvColumnNameExp(DvName("sales"), new DvFixedVectorType(new DvDoubleType, 12)));
    CfArrayExpVar* computed = held(new CfArrayExpVar(DvName("double"), new DvFixedVectorType(new DvDoubleType, 12), exp, 0));
    computed->addKey(month);
    EXPECT_EQ(computed->getKeys()->size(), 1u);
    // Two separate type objects, each twelve doubles, count as the same type, so no conversion is
    // put around the expression.
    EXPECT_EQ(computed->getExp(), exp);

    CfArrayDimension* byKey = held(new CfArrayDimension(month));
    // A dimension made from a key variable takes its size from the rows of the key table, here 12.
    EXPECT_EQ(byKey->getSize(), 12u);
    EXPECT_EQ(byKey->getKeyVar(), month);
    // The unsigned argument picks the constructor for a bare size, which leaves the key variable
    // null.
    CfArrayDimension* bySize = held(new CfArrayDimension(7u));
    EXPECT_EQ(bySize->getSize(), 7u);
    EXPECT_EQ(bySize->getKeyVar(), nullptr);

    // Users are released before what they use: the dimensions and arrays go first, then month,
    // then its table.
    for (DvBase* o : std::initializer_list<DvBase*>{bySize, byKey, computed, exp, array, month, twelve}) o->unref();
}

TEST(CfVarDeathTest, ConstructionInvariants)
{
    // Either a type or an error must be given; having neither stops the constructor.
    EXPECT_DEATH(CfVar(DvName("v"), nullptr, 0), "type \\|\\| error");
    EXPECT_DEATH(CfVar(DvName(), new DvIntType, 0), "name");
    // The cast gives the null pointer the type of a key variable, so the key constructor is the
    // one tested.
    EXPECT_DEATH(CfArrayDimension(static_cast<CfKeyVar*>(nullptr)), "keyVar");
    // No column is ever added, so the column index 0 passed below is already out of range.
    DvTable* empty = held(DvTable::create(DvName(), 1));
    EXPECT_DEATH(CfKeyVar(DvName("k"), empty, 0, nullptr), "index<_nColumns");
    empty->unref();
}

TEST(CfVar, ClassTexts)
{
    DvTable* keys = held(intKeyTable(2));
    DvExp* exp = held(new DvConstantExp(1));
    const struct {
        DvBase* object;
        const char* text;
    } cases[] = {
        {new CfVar(DvName("v"), new DvIntType, 0), "CfVar"},
        {new CfKeyVar(DvName("k"), keys, 0, nullptr), "CfKeyVar"},
        {new CfExpVar(DvName("e"), new DvIntType, exp, 0), "CfExpVar"},
        {new CfArrayVar(DvName("a"), new DvFixedVectorType(new DvIntType, 2), 0), "CfArrayVar"},
        {new CfArrayExpVar(DvName("ae"), new DvFixedVectorType(new DvIntType, 2), exp, 0), "CfArrayExpVar"},
        {new CfArrayDimension(3u), "CfArrayDimension"},
        {new CfVarList(0), "CfVarList"},
    };
    for (const auto& c : cases) {
        // The objects in the table start without references; this pair takes one and frees each
        // object at the end of its turn.
        c.object->ref();
        EXPECT_STREQ(c.object->typeName(), c.text);
        EXPECT_TRUE(c.object->isSubClass(DvBase::getClassTypeId()));
        c.object->unref();
    }
    CfVar* key = held(new CfKeyVar(DvName("k2"), keys, 0, nullptr));
    EXPECT_TRUE(key->isSubClass(CfVar::getClassTypeId()));
    // The class test follows the line of base classes only: a key variable is a CfVar but not a
    // CfExpVar, which is another branch.
    EXPECT_FALSE(key->isSubClass(CfExpVar::getClassTypeId()));
    key->unref();
    exp->unref();
    keys->unref();
}

}  // namespace
