/*
 * Computes in plain integers where the spring box's children go. The preferred-size functions add
 * up what the children want; vrSpringLayout compares that with the size given and lets share split
 * the difference by weight. Along the box the children divide one common surplus or shortage,
 * while across it each child is fitted by itself.
 */
#include "Vr/VrSpringLayout.h"

#include <algorithm>

namespace {
int weight(int w) { return w > 0 ? w : 0; }

// Shares amount among slots by weight without losing pixels to rounding:
// slot k gets floor(amount * W(k) / W) - floor(amount * W(k-1) / W).
std::vector<long> share(long amount, const std::vector<long>& weights)
{
    long total = 0;
    for (long w : weights) total += w;
    std::vector<long> out(weights.size(), 0);
    // Without any weight nothing is handed out, which leaves spare room unused at the end and
    // avoids dividing by zero.
    if (total <= 0) return out;
    long cum = 0;
    long given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        cum += weights[i];
        // Rounding the running total keeps the sum exact: 10 over weights 1, 1, 1 gives totals 3,
        // 6, 10 and so shares 3, 3, 4.
        long upTo = amount * cum / total;
        out[i] = upTo - given;
        given = upTo;
    }
    return out;
}
}  // namespace

int vrSpringPreferredMain(const std::vector<VrSpringChild>& children, int margin, int spacing)
{
    int total = 2 * margin;
    for (const VrSpringChild& c : children) total += c.prefMain;
    // The guard matters because size() is unsigned and would wrap below zero for an empty list.
    if (!children.empty()) total += spacing * static_cast<int>(children.size() - 1);
    return std::max(total, 1);
}

int vrSpringPreferredCross(const std::vector<VrSpringChild>& children, int margin)
{
    int widest = 0;
    for (const VrSpringChild& c : children) widest = std::max(widest, c.prefCross);
    return std::max(widest + 2 * margin, 1);
}

std::vector<VrSpringPlace> vrSpringLayout(const std::vector<VrSpringChild>& children, int mainSize,
                                          int crossSize, int marginMain, int marginCross,
                                          int spacing)
{
    std::vector<VrSpringPlace> places(children.size());
    if (children.empty()) return places;
    long extra = static_cast<long>(mainSize) - vrSpringPreferredMain(children, marginMain, spacing);
    std::vector<long> gapsBefore(children.size(), 0), grow(children.size(), 0),
        gapsAfter(children.size(), 0);
    if (extra > 0) {
        std::vector<long> weights;
        for (const VrSpringChild& c : children) {
            weights.push_back(weight(c.before));
            weights.push_back(weight(c.own));
            weights.push_back(weight(c.after));
        }
        // The weights form one flat row, three slots per child, and must be pushed in the order in
        // which the loop below reads them back.
        std::vector<long> s = share(extra, weights);
        for (size_t i = 0; i < children.size(); ++i) {
            gapsBefore[i] = s[3 * i];
            grow[i] = s[3 * i + 1];
            gapsAfter[i] = s[3 * i + 2];
        }
    } else if (extra < 0) {
        // Too small: children that may stretch give room first, else all in
        // proportion to their size; none goes below one pixel.
        std::vector<long> weights;
        long own = 0;
        for (const VrSpringChild& c : children) own += weight(c.own);
        for (const VrSpringChild& c : children) weights.push_back(own > 0 ? weight(c.own) : std::max(c.prefMain - 1, 0));
        std::vector<long> s = share(-extra, weights);
        // With preferred sizes 31 and 11, no own weights and 20 pixels missing, the weights are 30
        // and 10, the cuts 15 and 5, and the sizes 16 and 6.
        for (size_t i = 0; i < children.size(); ++i) grow[i] = -std::min<long>(s[i], children[i].prefMain - 1);
    }
    long pos = marginMain;
    for (size_t i = 0; i < children.size(); ++i) {
        const VrSpringChild& c = children[i];
        pos += gapsBefore[i];
        VrSpringPlace& p = places[i];
        p.posMain = static_cast<int>(pos);
        p.sizeMain = static_cast<int>(std::max<long>(c.prefMain + grow[i], 1));
        pos += p.sizeMain + gapsAfter[i] + spacing;

        int room = crossSize - 2 * marginCross;
        int spare = room - c.prefCross;
        // Room 100, preferred size 60 and cross weights 1, 0, 1 put 20 pixels on either side. A
        // child larger than the room is cut down to it and starts at the margin.
        if (spare >= 0) {
            std::vector<long> s = share(spare, {weight(c.crossBefore), weight(c.crossOwn), weight(c.crossAfter)});
            p.posCross = marginCross + static_cast<int>(s[0]);
            p.sizeCross = std::max(c.prefCross + static_cast<int>(s[1]), 1);
        } else {
            p.posCross = marginCross;
            p.sizeCross = std::max(room, 1);
        }
    }
    return places;
}
