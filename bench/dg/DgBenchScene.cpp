/*
 * Builds a flat-coloured orthographic scene around some content and times two such scenes against
 * each other in one GL context. The comparison warms both scenes up, draws them in turn inside the
 * benchmark loop while summing each one's seconds, then redraws each once to count its lit pixels.
 * Everything reads and draws in the GL context that is current, so the caller must have made one
 * of the shared size beforehand. Separate helpers make repeatable label texts and turn them into
 * polylines from the stroke font's table.
 */
#include "bench/dg/DgBenchScene.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>

#include <chrono>
#include <vector>

#include "lib/dg/misc/DgQuilletFont.h"

SoSeparator* dgBenchScene(SoNode* content, SoSeparator::CacheEnabled caching, float viewHeight,
                          const SbVec3f& centre)
{
    SoSeparator* root = new SoSeparator;
    // This reference goes to the caller, who ends the scene with one unref.
    root->ref();
    root->renderCaching = caching;
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position = centre + SbVec3f(0, 0, 20);
    camera->height = viewHeight;
    // With the camera 20 above centre, content shows from 19 above it down to 180 below.
    camera->nearDistance = 1.0f;
    camera->farDistance = 200.0f;
    root->addChild(camera);
    SoLightModel* light = new SoLightModel;
    light->model = SoLightModel::BASE_COLOR;
    root->addChild(light);
    // A second separator gives the content a cache of its own, apart from the one at the root that
    // also takes in camera and light model.
    SoSeparator* inner = new SoSeparator;
    inner->renderCaching = caching;
    inner->addChild(content);
    root->addChild(inner);
    return root;
}

double dgBenchDrawSeconds(SoGLRenderAction& action, SoNode* root)
{
    const auto start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    action.apply(root);
    // GL only queues the commands; without this wait the time would leave out most of the drawing.
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double dgBenchCoveredPixels()
{
    std::vector<unsigned char> rgb(size_t(kDgBenchWidth) * kDgBenchHeight * 3);
    // Rows are packed without padding, so the loop can step through the buffer three bytes at a
    // time at any width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kDgBenchWidth, kDgBenchHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int n = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) n += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
    return n;
}

std::string dgBenchLabel(int i)
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    // The 62 characters are stepped through by 13, without the closing zero: label 0 is
    // "ANan0DQd". As i moves the start by 7, the labels repeat after 62.
    for (int k = 0; k < 8; k++) s += chars[(i * 7 + k * 13) % (sizeof chars - 1)];
    return s;
}

void dgBenchStrokes(const std::string& text, const SbVec3f& origin, std::vector<SbVec3f>& points,
                    std::vector<int32_t>& index)
{
    SbVec3f pen = origin;
    for (unsigned char c : text) {
        // A character has at most 18 operations, and fewer when the end mark comes first.
        for (int k = 0; k < 18 && chrtbl[c][k][0] != DG_QUILLET_END; k++) {
            const int* op = chrtbl[c][k];
            // Taken before any translate moves the pen, so the vertices of a character are all
            // offsets from where it began.
            const SbVec3f p = pen + SbVec3f(float(op[1]), float(op[2]), 0.0f);
            if (op[0] == DG_QUILLET_TRANSLATE) pen += SbVec3f(float(op[1]), float(op[2]), 0.0f);
            if (op[0] == DG_QUILLET_BEGIN || op[0] == DG_QUILLET_VERTEX || op[0] == DG_QUILLET_END_STRIP) {
                index.push_back(int32_t(points.size()));
                points.push_back(p);
            }
            // Ends the polyline, so the next stroke is not joined to this one.
            if (op[0] == DG_QUILLET_END_STRIP) index.push_back(-1);
        }
    }
}

void dgBenchCompareDraws(benchmark::State& state, SoNode* subjectRoot, SoNode* baselineRoot,
                         const char* subjectName, const char* baselineName)
{
    SoGLRenderAction action(SbViewportRegion(kDgBenchWidth, kDgBenchHeight));
    // Inventor keys its GL caches by this number; a fresh one keeps lists made in an earlier GL
    // context from being used in this one.
    action.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
    dgBenchCompareDraws(state, action, subjectRoot, baselineRoot, subjectName, baselineName);
}

void dgBenchCompareDraws(benchmark::State& state, SoGLRenderAction& action, SoNode* subjectRoot,
                         SoNode* baselineRoot, const char* subjectName, const char* baselineName)
{
    // Untimed frames let both scenes build their caches first.
    for (int i = 0; i < 3; i++) {
        dgBenchDrawSeconds(action, subjectRoot);
        dgBenchDrawSeconds(action, baselineRoot);
    }
    double subjectTime = 0, baselineTime = 0;
    for (auto _ : state) {
        subjectTime += dgBenchDrawSeconds(action, subjectRoot);
        baselineTime += dgBenchDrawSeconds(action, baselineRoot);
    }
    // The loop ended on the baseline, so the subject is drawn again before its pixels are read.
    dgBenchDrawSeconds(action, subjectRoot);
    state.counters[std::string(subjectName) + "_pixels"] = dgBenchCoveredPixels();
    dgBenchDrawSeconds(action, baselineRoot);
    state.counters[std::string(baselineName) + "_pixels"] = dgBenchCoveredPixels();
    const double frames = double(state.iterations());
    state.counters[std::string(subjectName) + "_fps"] = frames / subjectTime;
    state.counters[std::string(baselineName) + "_fps"] = frames / baselineTime;
    // Above 1 the subject is faster: 2 s against the baseline's 3 s gives 1.5.
    state.counters[std::string(subjectName) + "_vs_" + baselineName] = baselineTime / subjectTime;
}
