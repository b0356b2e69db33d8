// Field converter: One vector to its three components as floats.
#ifndef DGCONVERTSFVEC3FTOMFFLOAT_H
#define DGCONVERTSFVEC3FTOMFFLOAT_H

#include <Inventor/engines/SoFieldConverter.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/fields/SoMFFloat.h>

//! One vector to its three components as floats.
class DgConvertSFVec3fToMFFloat : public SoFieldConverter {
    SO_ENGINE_HEADER(DgConvertSFVec3fToMFFloat);

public:
    //! Registers the engine type and the conversion (once).
    static void initClass();
    DgConvertSFVec3fToMFFloat();

    SoSFVec3f input;          //!< the value converted
    SoEngineOutput output;  //!< (SoMFFloat)

    //! The one input, whatever the type.
    SoField* getInput(SoType type) override;
    //! The one output, whatever the type.
    SoEngineOutput* getOutput(SoType type) override;

protected:
    ~DgConvertSFVec3fToMFFloat() override;

private:
    void evaluate() override;
};

#endif
