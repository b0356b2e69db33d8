// Field converter: A float list of three to one vector.
#ifndef DGCONVERTMFFLOATTOSFVEC3F_H
#define DGCONVERTMFFLOATTOSFVEC3F_H

#include <Inventor/engines/SoFieldConverter.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

//! A float list of three to one vector.
class DgConvertMFFloatToSFVec3f : public SoFieldConverter {
    SO_ENGINE_HEADER(DgConvertMFFloatToSFVec3f);

public:
    //! Registers the engine type and the conversion (once).
    static void initClass();
    DgConvertMFFloatToSFVec3f();

    SoMFFloat input;          //!< the value converted
    SoEngineOutput output;  //!< (SoSFVec3f)

    //! The one input, whatever the type.
    SoField* getInput(SoType type) override;
    //! The one output, whatever the type.
    SoEngineOutput* getOutput(SoType type) override;

protected:
    ~DgConvertMFFloatToSFVec3f() override;

private:
    void evaluate() override;
};

#endif
