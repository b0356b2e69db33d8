/*
 * Posts a column warning through SoDebugError after looking for its key among those already
 * posted.
 */
#include "lib/dg/misc/DgWarnOnce.h"

#include <Inventor/errors/SoDebugError.h>
#include <Inventor/fields/SoFieldContainer.h>

#include <algorithm>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgWarnOnce.cpp,v 1.1 $");

void DgWarnOnce::post(const SoFieldContainer* node, const SoField& field, const std::string& column,
                      const char* cause)
{
    SbName fieldName;
    node->getFieldName(&field, fieldName);
    // The column is not part of the key: a second column failing on the same field for the same
    // cause stays silent, while a new cause is posted.
    const std::string key = std::string(fieldName.getString()) + ":" + cause;
    if (std::find(_posted.begin(), _posted.end(), key) != _posted.end()) return;
    _posted.push_back(key);
    SoDebugError::postWarning(node->getTypeId().getName().getString(),
                              "field %s: column %s %s; the rows are not charted", fieldName.getString(),
                              column.c_str(), cause);
}
