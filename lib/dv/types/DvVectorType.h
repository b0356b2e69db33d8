// Cells of several values of one element type. Prints the element texts
// joined by a separator and carries the element-wise arithmetic that fixed
// vectors offer (a variable vector's result would have no room for its
// elements).
#ifndef LIB_DV_TYPES_DVVECTORTYPE_H
#define LIB_DV_TYPES_DVVECTORTYPE_H

#include "lib/dv/types/DvDataType.h"

//! Abstract vector cell type.
class DvVectorType : public DvDataType {
    DV_BASE_HEADER(DvVectorType)

public:
    ~DvVectorType() override;

    //! The element type.
    DvDataType* getSubType() const { return _subType; }
    //! Separator of parsed elements (0: the field separator, or TAB).
    char getInputSeparator() const { return _inputSeparator; }
    void setInputSeparator(char c) { _inputSeparator = c; }  //!< sets it
    //! Separator of printed elements (TAB at construction).
    char getOutputSeparator() const { return _outputSeparator; }
    void setOutputSeparator(char c) { _outputSeparator = c; }  //!< sets it

    //! Number of elements of a cell.
    virtual dvCount nElements(const void* cell) const = 0;
    //! Address of element 0 of a cell.
    virtual void* data(const void* cell) const = 0;
    //! Address of element i of a cell.
    void* element(const void* cell, dvCount i) const { return _subType->index(data(cell), i); }

    Boolean isSameType(const DvBase* other) const override;
    dvSize alignTo() const override;
    Boolean isntZero(const void* cell) const override;
    Boolean supportsStringValue() const override;
    const char* stringValue(const void* cell, StringValueFlag flag,
                            const char* format) const override;

    void negateVector(const void* p1, void* pres) const;                      //!< -a
    void addVectors(const void* p1, const void* p2, void* pres) const;        //!< a + b
    void subtractVectors(const void* p1, const void* p2, void* pres) const;   //!< a - b
    void multiplyVectors(const void* p1, const void* p2, void* pres) const;   //!< a * b
    void divideVectors(const void* p1, const void* p2, void* pres) const;     //!< a / b
    void divideVectors0(const void* p1, const void* p2, void* pres, const void* d0) const;   //!< a / b or d0
    void divideVectorByInt(const void* p1, const void* p2, void* pres) const; //!< a / integer
    void modulusVectors(const void* p1, const void* p2, void* pres) const;   //!< a % b
    void modulusVectors0(const void* p1, const void* p2, void* pres, const void* d0) const;  //!< a % b or d0
    void bitNotVector(const void* p1, void* pres) const;                      //!< ~a
    void bitAndVectors(const void* p1, const void* p2, void* pres) const;     //!< a & b
    void bitOrVectors(const void* p1, const void* p2, void* pres) const;      //!< a | b
    void bitXorVectors(const void* p1, const void* p2, void* pres) const;     //!< a ^ b

protected:
    //! Over subType (not null; referenced).
    explicit DvVectorType(DvDataType* subType);

    DvDataType* _subType;    //!< referenced element type
    char _inputSeparator;    //!< 0: field separator or TAB
    char _outputSeparator;   //!< TAB at construction

private:
    void unary(uniFunc func, const void* p1, void* pres) const;
    void binary(binFunc func, const void* p1, const void* p2, void* pres) const;
    void binary0(div0Func func, const void* p1, const void* p2, void* pres, const void* d0) const;
};

#endif
