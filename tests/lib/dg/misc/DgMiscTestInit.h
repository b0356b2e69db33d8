// Start-up registration for the scene-node foundation tests.
#ifndef DG_MISC_TEST_INIT_H
#define DG_MISC_TEST_INIT_H

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoPickAction.h>

#include "lib/dg/misc/DgArtificialPerspectiveElement.h"
#include "lib/dg/misc/DgLODElement.h"
#include "lib/dg/misc/DgLayoutElement.h"
#include "lib/dg/misc/DgMFBar.h"
#include "lib/dg/misc/DgMFTable.h"
#include "lib/dg/misc/DgSFGraphic.h"
#include "lib/dg/misc/DgSFTable.h"
#include "lib/dg/misc/DgSFTableRow.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/DgTableSummaryElement.h"
#include "lib/dg/misc/DgConvertMFFloatToMFVec3f.h"
#include "lib/dg/misc/DgConvertMFFloatToSFVec3f.h"
#include "lib/dg/misc/DgConvertMFSFTable.h"
#include "lib/dg/misc/DgConvertMFVec3fToMFFloat.h"
#include "lib/dg/misc/DgConvertSFVec3fToMFFloat.h"
#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgGraphBaseDetail.h"
#include "lib/dg/misc/DgNewHierarchyDetail.h"
#include "lib/dg/misc/DgSFHierarchy.h"
#include "lib/dg/misc/DgSpotlightDetail.h"
#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/DgInit.h"
#include "lib/dg/nodes/DgBar.h"
#include "lib/dg/nodes/DgGraphBase.h"

// Gives tests one call that runs the library's registration through DgInit::init(), and one header
// that brings in the elements, fields, details and actions they use. It comes first in a test's
// set-up: the path action tests call it before their probe node adds methods to the library's
// actions, and the VRML test before it registers its action and node. Being inline, it can be
// included by several test sources without clashing definitions.
inline void dgMiscTestInit()
{
    DgInit::init();
}

#endif
