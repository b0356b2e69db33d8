// Text-to-text nodes: the child's text is converted into the node's own
// buffer, to which the result cell points. The buffer grows with the text,
// so no length is too long.
#ifndef LIB_DV_EXPS_DVSTRINGEXP_H
#define LIB_DV_EXPS_DVSTRINGEXP_H

#include <cstddef>

#include "lib/dv/exps/DvExp.h"

//! Abstract text conversion expression.
class DvStringExp : public DvExp {
    DV_BASE_HEADER(DvStringExp)

public:
    ~DvStringExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    //! Writes the converted source into target, which has room for
    //! strlen(source) + 1 bytes (conversions never lengthen a text).
    virtual void convertString(const char* source, char* target) = 0;
    //! The operand.
    DvExp* child() const { return _child; }

protected:
    //! A node over child, a text-valued operand.
    explicit DvStringExp(DvExp* child);

private:
    char* _buffer;       //!< counted text (one reference ours); the result cell points here
    size_t _bufferSize;  //!< bytes in _buffer
    DvExp* _child;       //!< referenced operand
};

//! Lower-cases a text.
class DvDowncaseExp : public DvStringExp {
    DV_BASE_HEADER(DvDowncaseExp)

public:
    explicit DvDowncaseExp(DvExp* child);  //!< child lower-cased
    ~DvDowncaseExp() override;

    void convertString(const char* source, char* target) override;
};

#endif
