// The region outlines of the viewer benchmarks' maps: region i a circle of
// radius 0.45 on a grid `columns` wide, as one line of a ".gfx" file.
#ifndef BENCH_TERROV_BENCHREGIONS_H
#define BENCH_TERROV_BENCHREGIONS_H

#include <cmath>
#include <ostream>

inline void writeRegionOutline(std::ostream& out, unsigned i, unsigned columns, unsigned vertices)
{
    const double cx = i % columns, cy = i / columns;
    out << "r" << i << "\tRegion " << i << "\t" << vertices << "\tconcave\t";
    for (unsigned v = 0; v < vertices; v++) {
        const double a = 2 * M_PI * v / vertices;
        out << (v ? " " : "") << cx + 0.45 * std::cos(a) << " " << cy + 0.45 * std::sin(a);
    }
    out << "\n";
}

#endif
