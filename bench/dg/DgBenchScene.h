// What the scene-node benchmarks share: an orthographic base-colour view
// of some content with one caching setting, one timed frame, and the
// pixels a frame covered.
#ifndef DG_BENCH_SCENE_H
#define DG_BENCH_SCENE_H

#include <Inventor/SbLinear.h>
#include <benchmark/benchmark.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdint>
#include <string>
#include <vector>

class SoGLRenderAction;
class SoNode;

//! Benchmarks draw at this size.
constexpr int kDgBenchWidth = 512, kDgBenchHeight = 384;

//! A root (held once) looking down -z at centre from 20 above, viewHeight
//! high, with base colours and caching on the root and around content.
SoSeparator* dgBenchScene(SoNode* content, SoSeparator::CacheEnabled caching, float viewHeight,
                          const SbVec3f& centre);
//! Seconds to clear, draw root and wait for the pixels.
double dgBenchDrawSeconds(SoGLRenderAction& action, SoNode* root);
//! The pixels of the last frame that are not black.
double dgBenchCoveredPixels();

//! Draws both roots alternately in one context, so that both see the same
//! machine load, and reports each one's pixels and frame rate and the
//! subject's speed against the baseline ("<subject>_vs_<baseline>").
void dgBenchCompareDraws(benchmark::State& state, SoNode* subjectRoot, SoNode* baselineRoot,
                         const char* subjectName, const char* baselineName);
//! The same through the caller's action (its own transparency, say).
void dgBenchCompareDraws(benchmark::State& state, SoGLRenderAction& action, SoNode* subjectRoot,
                         SoNode* baselineRoot, const char* subjectName, const char* baselineName);

//! Label i of the label benchmarks: eight letters and digits.
std::string dgBenchLabel(int i);
//! Appends the stroke font's segments of text written from origin (font
//! units) as points and line-set indices, one run per stroke.
void dgBenchStrokes(const std::string& text, const SbVec3f& origin, std::vector<SbVec3f>& points,
                    std::vector<int32_t>& index);

#endif
