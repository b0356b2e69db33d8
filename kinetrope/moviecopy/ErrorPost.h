// Error messages from the application's resources with details filled in.
#ifndef KINETROPE_MOVIECOPY_ERRORPOST_H
#define KINETROPE_MOVIECOPY_ERRORPOST_H

#include <cstdint>

class VkDialogManager;

//! Posts the resource `resourceName` (else `fallback`; neither: nothing)
//! with dialog. With 0 to 3 extra texts each "%s" takes the next one (a
//! null one reads "Unknown Error", "%%" gives "%"); with 4 or more the text
//! is posted as it stands. Other '%' sequences are shown literally.
void postErrorWithExtraText(VkDialogManager* dialog, const char* resourceName,
                            const char* fallback, int32_t count, const char** extraTexts);

#endif
