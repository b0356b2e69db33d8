// Field converter: n vectors to their 3n components in order.
#ifndef DGCONVERTMFVEC3FTOMFFLOAT_H
#define DGCONVERTMFVEC3FTOMFFLOAT_H

#include <Inventor/engines/SoFieldConverter.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoMFFloat.h>

//! n vectors to their 3n components in order.
class DgConvertMFVec3fToMFFloat : public SoFieldConverter {
    SO_ENGINE_HEADER(DgConvertMFVec3fToMFFloat);

public:
    //! Registers the engine type and the conversion (once).
    static void initClass();
    DgConvertMFVec3fToMFFloat();

    SoMFVec3f input;          //!< the value converted
    SoEngineOutput output;  //!< (SoMFFloat)

    //! The one input, whatever the type.
    SoField* getInput(SoType type) override;
    //! The one output, whatever the type.
    SoEngineOutput* getOutput(SoType type) override;

protected:
    ~DgConvertMFVec3fToMFFloat() override;

private:
    void evaluate() override;
};

#endif
