/*
 * Defines the constructor, which discards the text it is given.
 */
#include "lib/dg/misc/RCSId.h"

static RCSId rcsid("$Id: RCSId.cpp,v 1.1 2026/12/17 20:30:00 orelane Exp $");

RCSId::RCSId(const char*) {}
