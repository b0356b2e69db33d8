// Movie object: progress of long operations, as nested layers whose
// fractions combine into one reported fraction.
#include <initializer_list>
#include <cstdlib>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"

namespace {

// The bottom layer's fraction plus each higher layer's fraction times its
// share and the shares of the layers between it and the bottom.
float combined(const MVmovie* movie)
{
    const float* f = movie->_progressFractions;
    const float* s = movie->_progressShares;
    float total = f[0];
    float weight = 1.0f;
    // With fractions 0.5 and 0.5 and a share of 0.25 on layer 1, the total is 0.5 + 0.5 x 0.25 =
    // 0.625. The bottom layer's share is not used.
    for (int i = 1; i < movie->_progressDepth; ++i) {
        weight *= s[i];
        total += f[i] * weight;
    }
    return total;
}

// Doubles both arrays, so the room must start above zero. The new room is stored only after both
// have grown: if the second realloc fails, the old room still fits both arrays and a later call
// can try again.
bool grow(MVmovie* movie)
{
    int room = movie->_progressRoom * 2;
    for (float** array : {&movie->_progressFractions, &movie->_progressShares}) {
        void* bigger = std::realloc(*array, sizeof(float) * size_t(room));
        if (!bigger) {
            __mvSetErrno(MV_NOMEM);
            return false;
        }
        *array = static_cast<float*>(bigger);
    }
    movie->_progressRoom = room;
    return true;
}

}  // namespace

int __mvMV_SetProgFunc(MVmovie* movie, MVprogressFunc func, uintptr_t client)
{
    movie->_progressFunc = func;
    movie->_progressClient = client;
    return 0;
}

int __mvMV_SetCurrentOp(MVmovie* movie, int operation)
{
    movie->_currentOp = operation;
    return 0;
}

// Drops all layers and opens a fresh bottom one. Without a callback nothing is pushed and the
// depth stays 0.
int __mvMV_ResetProgress(MVmovie* movie)
{
    movie->_currentOp = 0;
    movie->_progressDepth = 0;
    return __mvMV_MakeProgressLayer(movie, 1.0f);
}

int __mvMV_MakeProgressLayer(MVmovie* movie, float share)
{
    if (!movie->_progressFunc) return 0;
    if (movie->_progressDepth == movie->_progressRoom && !grow(movie)) return -1;
    movie->_progressFractions[movie->_progressDepth] = 0.0f;
    movie->_progressShares[movie->_progressDepth] = share;
    ++movie->_progressDepth;
    return 0;
}

// Kind 0 starts and kind 2 finishes the top layer; other kinds report a fraction inside it.
int __mvMV_UpdateProgress(MVmovie* movie, int kind, float fraction)
{
    if (!movie->_progressFunc) return 0;
    // A report outside any layer stands for the whole operation.
    if (movie->_progressDepth == 0 && __mvMV_MakeProgressLayer(movie, 1.0f) != 0) return -1;
    int top = movie->_progressDepth - 1;
    movie->_progressFractions[top] = fraction;
    // Taken before the pop below, while a finishing layer still counts.
    float value = combined(movie);
    int reportKind = 1;
    // The callback hears of a start only for the bottom layer; nested starts look like ordinary
    // progress.
    if (kind == 0 && movie->_progressDepth == 1) {
        reportKind = 0;
    } else if (kind == 2) {
        --movie->_progressDepth;
        if (movie->_progressDepth > 0) {
            // Folds the finished layer into its parent, so the total does not drop back: a parent
            // at 0.25 and a share of 0.5 give 0.75.
            movie->_progressFractions[top - 1] += movie->_progressShares[top];
        } else {
            reportKind = 2;
            value = 1.0f;
        }
    }
    MVid id = reinterpret_cast<MVid>(movie);
    // A nonzero answer cancels. A finished layer is already off the stack by then, so cancelling
    // does not leave it behind.
    if (movie->_progressFunc(id, reportKind, movie->_currentOp, value, movie->_progressClient)) {
        __mvSetErrno(MV_CANCELLED);
        return -1;
    }
    return 0;
}
