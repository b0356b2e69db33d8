// The movie views that exist, so that a view reading the shared playback
// event queue can tell another view's events from those of a movie no view
// shows any more.
#ifndef KINETROPE_VIEW_LIVEVIEWS_H
#define KINETROPE_VIEW_LIVEVIEWS_H

#include <set>

#include "movie/api/MVtypes.h"

class VkMoviePreview;

//! Every movie view alive.
std::set<VkMoviePreview*>& liveViews();
//! Whether a live, bound view shows movie.
bool movieHasLiveView(MVid movie);

#endif
