// Field converter: A float list of 3n values to n vectors.
#ifndef DGCONVERTMFFLOATTOMFVEC3F_H
#define DGCONVERTMFFLOATTOMFVEC3F_H

#include <Inventor/engines/SoFieldConverter.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec3f.h>

//! A float list of 3n values to n vectors.
class DgConvertMFFloatToMFVec3f : public SoFieldConverter {
    SO_ENGINE_HEADER(DgConvertMFFloatToMFVec3f);

public:
    //! Registers the engine type and the conversion (once).
    static void initClass();
    DgConvertMFFloatToMFVec3f();

    SoMFFloat input;          //!< the value converted
    SoEngineOutput output;  //!< (SoMFVec3f)

    //! The one input, whatever the type.
    SoField* getInput(SoType type) override;
    //! The one output, whatever the type.
    SoEngineOutput* getOutput(SoType type) override;

protected:
    ~DgConvertMFFloatToMFVec3f() override;

private:
    void evaluate() override;
};

#endif
