// Expression nodes of the grammar. Each node is checked for a recorded
// construction error, and trees deeper than MAX_EXP_DEPTH are refused
// before they are made: evaluating and releasing a tree recurse once per
// level.
#include <algorithm>

#include "lib/cf/CfVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/exps/DvBinExp.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/exps/DvDivExp.h"
#include "lib/dv/exps/DvExpList.h"
#include "lib/dv/exps/DvIsNullExp.h"
#include "lib/dv/exps/DvLogicalExp.h"
#include "lib/dv/exps/DvQuestionExp.h"
#include "lib/dv/exps/DvUniExp.h"
#include "lib/dv/exps/DvVectorIndexExp.h"
#include "lib/dv/types/DvVectorType.h"
#include "terrov/parser/Parser.h"

namespace {

// Divide and Modulus made here carry no third operand; makeDivide supplies one. The comparisons
// all pass DV_NULLS_NULL. The new node goes back unchecked and unheld, so the caller must pass it
// straight to holdNode.
DvExp* newBinary(ParserOp op, DvExp* a, DvExp* b)
{
    switch (op) {
    case ParserOp::Add: return new DvAddExp(a, b);
    case ParserOp::Subtract: return new DvSubtractExp(a, b);
    case ParserOp::Multiply: return new DvMultiplyExp(a, b);
    case ParserOp::Divide: return new DvDivideExp(a, b, nullptr);
    case ParserOp::Modulus: return new DvModulusExp(a, b, nullptr);
    case ParserOp::And: return new DvAndExp(a, b);
    case ParserOp::Or: return new DvOrExp(a, b);
    case ParserOp::BitAnd: return new DvBitAndExp(a, b);
    case ParserOp::BitOr: return new DvBitOrExp(a, b);
    case ParserOp::BitXor: return new DvBitXorExp(a, b);
    case ParserOp::Eq: return new DvEqExp(a, b, DV_NULLS_NULL);
    case ParserOp::Ne: return new DvNeExp(a, b, DV_NULLS_NULL);
    case ParserOp::Le: return new DvLeExp(a, b, DV_NULLS_NULL);
    case ParserOp::Lt: return new DvLtExp(a, b, DV_NULLS_NULL);
    case ParserOp::Ge: return new DvGeExp(a, b, DV_NULLS_NULL);
    case ParserOp::Gt: return new DvGtExp(a, b, DV_NULLS_NULL);
    // Reached by the unary operators, which share the enum but belong to newUnary.
    default: break;
    }
    FATAL_ASSERT_TEXT("not a binary operator");
    return nullptr;
}

DvExp* newUnary(ParserOp op, DvExp* a)
{
    switch (op) {
    case ParserOp::Negate: return new DvNegateExp(a);
    case ParserOp::Not: return new DvNotExp(a);
    case ParserOp::BitNot: return new DvBitNotExp(a);
    case ParserOp::IsNull: return new DvIsNullExp(a);
    default: break;
    }
    FATAL_ASSERT_TEXT("not a unary operator");
    return nullptr;
}

}  // namespace

// Gives the depth of a node over these operands: the deepest operand plus one. For a + b * c, the
// product is 2 and the sum 3. An operand of depth 999 still gets a parent, at 1000; one of depth
// 1000 is refused.
unsigned Parser::depthOver(std::initializer_list<ParserExp*> operands)
{
    unsigned depth = 0;
    for (ParserExp* operand : operands) depth = std::max(depth, operand->depth);
    if (depth >= MAX_EXP_DEPTH) error("Expression is nested too deeply (more than 1000 levels).");
    return depth + 1;
}

// The node holds its operands now: their stack references are let go.
ParserExp Parser::holdNode(DvExp* made, unsigned depth, std::initializer_list<ParserExp*> operands)
{
    // Held before anything below can throw, so a node that fails checkExp is released on the way
    // out.
    GeoRef<DvExp> node(made);
    if (_expWatcher) {
        // Three is the most operands a caller passes (makeDivide, makeQuestion); a node with more
        // needs a larger array here. The watcher runs before the error check, so it also sees
        // nodes that are then refused.
        DvExp* children[3] = {nullptr, nullptr, nullptr};
        int n = 0;
        for (ParserExp* operand : operands) children[n++] = operand->exp;
        _expWatcher(made, children, n);
    }
    // Must follow the watcher call, which reads the operand pointers, and the making of the node,
    // which by now keeps the operands alive.
    for (ParserExp* operand : operands) takeHeld(operand->exp);
    checkExp(made);
    return ParserExp{giveHeld(made), depth};
}

// A leaf has no operands to let go and starts the depth count at 1, so it needs no depthOver call.
ParserExp Parser::makeConstant(int value)
{
    return holdNode(new DvConstantExp(value), 1, {});
}

ParserExp Parser::makeConstant(double value)
{
    return holdNode(new DvConstantExp(value), 1, {});
}

ParserExp Parser::makeConstant(const char* text)
{
    return holdNode(new DvConstantExp(text), 1, {});
}

ParserExp Parser::makeNull()
{
    return holdNode(new DvConstantExp(DvConstantExp::null()), 1, {});
}

// Refers to the column by name. In a message or command, an array found in one of the slider lists
// gets its element type instead; other arrays keep their array type.
ParserExp Parser::makeColumnRef(CfVar* var)
{
    DvDataType* type = var->getType();
    // Messages and commands read the table at the sliders' position, where
    // an array indexed by the sliders holds its one value there.
    if (_snapshotExps && type && type->isSubClass(DvVectorType::getClassTypeId())) {
        const DvName name = var->getName();
        for (CfVarList* vars : {_sliderAVars.get(), _sliderBVars.get(), _sliderABVars.get()})
            if (vars && vars->findVar(name)) {
                // One level is removed, and the loop must stop there: a second match would cast a
                // type that may no longer be a vector.
                type = static_cast<DvVectorType*>(type)->getSubType();
                break;
            }
    }
    return holdNode(new DvColumnNameExp(var->getName(), type), 1, {});
}

ParserExp Parser::makeBinary(ParserOp op, ParserExp& left, ParserExp& right)
{
    // Computed in its own statement because depthOver can throw: as an argument beside the new
    // node, it might run after the node was made and leak it.
    unsigned depth = depthOver({&left, &right});
    return holdNode(newBinary(op, left.exp, right.exp), depth, {&left, &right});
}

ParserExp Parser::makeUnary(ParserOp op, ParserExp& operand)
{
    unsigned depth = depthOver({&operand});
    return holdNode(newUnary(op, operand.exp), depth, {&operand});
}

ParserExp Parser::makeDivide(ParserOp op, ParserExp& left, ParserExp& right, ParserExp& zero)
{
    unsigned depth = depthOver({&left, &right, &zero});
    // The cast gives both branches a common pointer type. Any operator other than Divide makes a
    // modulus.
    DvExp* node = op == ParserOp::Divide ? static_cast<DvExp*>(new DvDivideExp(left.exp, right.exp, zero.exp))
                                         : new DvModulusExp(left.exp, right.exp, zero.exp);
    return holdNode(node, depth, {&left, &right, &zero});
}

ParserExp Parser::makeQuestion(ParserExp& condition, ParserExp& whenTrue, ParserExp& whenFalse)
{
    unsigned depth = depthOver({&condition, &whenTrue, &whenFalse});
    return holdNode(new DvQuestionExp(condition.exp, whenTrue.exp, whenFalse.exp), depth,
                    {&condition, &whenTrue, &whenFalse});
}

ParserExp Parser::makeIndex(ParserExp& vector, int index)
{
    DvDataType* type = vector.exp->type();
    // An operand without a type is refused like a scalar, before any node exists.
    if (!type || !type->isSubClass(DvVectorType::getClassTypeId()))
        error("Cannot index a non-array.");
    unsigned depth = depthOver({&vector});
    return holdNode(new DvVectorIndexExp(vector.exp, dvCount(index)), depth, {&vector});
}

ParserExp Parser::makeCast(DvDataType* type, ParserExp& operand)
{
    unsigned depth = depthOver({&operand});
    return holdNode(new DvConvertExp(operand.exp, type, nullptr), depth, {&operand});
}

// Makes no node and keeps the depth, so ((a)) is as deep as a. The reference moves to the result,
// and clearing inner keeps it from having two owners.
ParserExp Parser::parenthesised(ParserExp& inner)
{
    checkExp(inner.exp);
    ParserExp result = inner;
    inner.exp = nullptr;
    return result;
}

// The caller receives the list with a reference of its own; until then the local one releases it
// if appending throws.
DvExpList* Parser::startExpList(ParserExp& first)
{
    GeoRef<DvExpList> list(new DvExpList(0));
    appendExp(list.get(), first);
    return giveHeld(list.get());
}

// Takes over the stack's reference to exp and drops it on return, leaving the list to keep the
// expression alive.
void Parser::appendExp(DvExpList* list, ParserExp& exp)
{
    GeoRef<DvExp> node = takeHeld(exp.exp);
    list->addExp(node.get());
}
