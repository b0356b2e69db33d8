/*
 * Chooses between two branches of one common type, row by row. The constructor settles that type,
 * and evaluation relies on it when it hands back a branch's cell unconverted.
 */
#include "lib/dv/exps/DvQuestionExp.h"

DV_BASE_SOURCE(DvQuestionExp, DvExp, "QuestionExp")

DvQuestionExp::DvQuestionExp(DvExp* condition, DvExp* whenTrue, DvExp* whenFalse)
    : _child1(nullptr), _child2(nullptr), _child3(nullptr)
{
    FATAL_ASSERT(condition);
    FATAL_ASSERT(whenTrue);
    FATAL_ASSERT(whenFalse);
    // Must come before setChild: it may replace a branch with a converting wrapper, or record an
    // error that setChild then inherits.
    makeTypesCompatible(whenTrue, whenFalse);
    DvExp* child2 = whenTrue;
    DvExp* child3 = whenFalse;
    setChild(_child1, condition);
    setChild(_child2, child2);
    setChild(_child3, child3);
    // A branch that failed early may have no type; the error inherited above then keeps the node
    // from being evaluated.
    if (child2->type()) setType(child2->type());
    if (!getError()) FATAL_ASSERT(child2->type()->isSameType(child3->type()) | getError());
}

DvQuestionExp::~DvQuestionExp()
{
    freeChild(_child1);
    freeChild(_child2);
    freeChild(_child3);
}

void* DvQuestionExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    FATAL_ASSERT(_type);
    FATAL_ASSERT(_child2->type()->isSameType(_type));
    FATAL_ASSERT(_child3->type()->isSameType(_type));
    const void* c = _child1->evaluateInternal(state);
    const DvDataType* ct = _child1->type();
    // Null is tested before truth, so neither branch runs for a null condition.
    if (ct->isNull(c)) {
        // Borrowed like any child's value: nothing is made per row.
        copyCellToBuffer(_type->nullOrZerop());
        return _buf;
    }
    return ct->isntZero(c) ? _child2->evaluateInternal(state) : _child3->evaluateInternal(state);
}
