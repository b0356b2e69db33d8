/*
 * Gives ParserHolder and ParserViewer their destructor bodies, both empty, in one place.
 */
#include "terrov/parser/ParserHolder.h"
#include "terrov/parser/ParserViewer.h"

ParserHolder::~ParserHolder() {}

ParserViewer::~ParserViewer() {}
