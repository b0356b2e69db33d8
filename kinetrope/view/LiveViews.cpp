/*
 * Keeps one program-wide set of movie views and searches it for a bound view whose composition
 * holds a given movie.
 */
#include "kinetrope/view/LiveViews.h"

#include "kinetrope/document/Composition.h"
#include "kinetrope/view/VkMoviePreview.h"

std::set<VkMoviePreview*>& liveViews()
{
    // Built on the first call, so it exists before its first use.
    static std::set<VkMoviePreview*> views;
    return views;
}

bool movieHasLiveView(MVid movie)
{
    for (VkMoviePreview* v : liveViews()) {
        if (v->isBound() && v->composition() && v->composition()->getMovie() == movie) return true;
    }
    return false;
}
