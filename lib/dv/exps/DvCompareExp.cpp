/*
 * Evaluates the six comparisons to an integer cell holding 1, 0 or null. The constructor brings
 * the operands to one type and stores that type's compare function. Evaluation calls it on both
 * cells and turns the sign of its result into a truth value through _test, which the subclass
 * constructor sets after the base has run. The compare() methods hold the same tests in virtual
 * form, for a subclass that leaves _test at OTHER.
 */
#include "lib/dv/exps/DvCompareExp.h"

#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvIntType.h"

DV_BASE_SOURCE(DvCompareExp, DvExp, "CompareExp")
DV_BASE_SOURCE(DvEqExp, DvCompareExp, "EqExp")
DV_BASE_SOURCE(DvNeExp, DvCompareExp, "NeExp")
DV_BASE_SOURCE(DvLtExp, DvCompareExp, "LtExp")
DV_BASE_SOURCE(DvLeExp, DvCompareExp, "LeExp")
DV_BASE_SOURCE(DvGtExp, DvCompareExp, "GtExp")
DV_BASE_SOURCE(DvGeExp, DvCompareExp, "GeExp")

DvCompareExp::DvCompareExp(DvExp* child1, DvExp* child2, dvCompareNullsType nullsMode)
    : _child1(nullptr), _child2(nullptr), _compareFunc(nullptr), _test(DvCompareTest::OTHER)
{
    FATAL_ASSERT(child1);
    FATAL_ASSERT(child2);
    makeTypesCompatible(child1, child2);
    setChild(_child1, child1);
    setChild(_child2, child2);
    // The result is boolean whatever the operands are, so the type is set even when they could not
    // be matched.
    setType(new DvBooleanType);
    FATAL_ASSERT(_type->supportsSetFromInt());
    if (getError()) return;
    FATAL_ASSERT(child1->type()->isSameType(child2->type()) || getError());
    // The constructor runs before the subclass exists, so this is always
    // DvCompareExp's own choice, as intended.
    _compareFunc = child1->type()->compareFunc(
        DvCompareExp::compareType(child1->type(), child2->type()), nullsMode);
    if (_compareFunc == nullptr) _error = DVE_INCOMPATIBLE_TYPE;
}

DvCompareExp::~DvCompareExp()
{
    freeChild(_child1);
    freeChild(_child2);
}

Boolean DvCompareExp::isConstant() const
{
    return _child1->isConstant() && _child2->isConstant();
}

dvCompareType DvCompareExp::compareType(DvDataType*, DvDataType*) { return DV_COMPARE_ORDER; }

void* DvCompareExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    const void* a = _child1->evaluateInternal(state);
    const void* b = _child2->evaluateInternal(state);
    int c = _compareFunc(a, b);
    // The result type is the boolean made by this node: an integer cell.
    int32_t r;
    // The integer null in c means the cells could not be ordered. It must be tested before the
    // switch, where it would pass for an ordinary number and yield 0 or 1.
    if (c == DvIntType::nullValue()) {
        r = DvIntType::nullValue();
    } else {
        // Comparing 3 with 5 in ascending order gives a negative c, so NE, LT and LE yield 1 while
        // EQ, GT and GE yield 0.
        switch (_test) {
        case DvCompareTest::EQ: r = c == 0; break;
        case DvCompareTest::NE: r = c != 0; break;
        case DvCompareTest::LT: r = c < 0; break;
        case DvCompareTest::LE: r = c <= 0; break;
        case DvCompareTest::GT: r = c > 0; break;
        case DvCompareTest::GE: r = c >= 0; break;
        default: r = compare(c) ? 1 : 0; break;
        }
    }
    *static_cast<int32_t*>(_buf) = r;
    return _buf;
}

DvEqExp::~DvEqExp() {}
DvNeExp::~DvNeExp() {}
DvLtExp::~DvLtExp() {}
DvLeExp::~DvLeExp() {}
DvGtExp::~DvGtExp() {}
DvGeExp::~DvGeExp() {}

Boolean DvEqExp::compare(int result) { return result == 0; }
Boolean DvNeExp::compare(int result) { return result != 0; }
Boolean DvLtExp::compare(int result) { return result < 0; }
Boolean DvLeExp::compare(int result) { return result <= 0; }
Boolean DvGtExp::compare(int result) { return result > 0; }
Boolean DvGeExp::compare(int result) { return result >= 0; }
