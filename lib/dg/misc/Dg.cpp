/*
 * Gives init an out-of-line body, so calling it needs this object file at link time.
 */
#include "lib/dg/misc/Dg.h"

#include "lib/dg/misc/RCSId.h"

static RCSId rcsid("$Id: Dg.cpp,v 1.1 2026/12/17 20:30:00 orelane Exp $");

void Dg::init() {}
